#include "punches/heuressup.h"
#include "store/records.h"

#include <QTest>

namespace {

// "hh:mm" to minutes.
int M(const char* hhmm) {
    const QStringList p = QString::fromLatin1(hhmm).split(u':');
    return p[0].toInt() * 60 + p[1].toInt();
}

const ReglesHeuresSup Usuelles{M("35:00"), M("8:00"), 25, 50};

} // namespace

class TestHeuresSup : public QObject {
    Q_OBJECT

private slots:
    // Weeks around the two limits: the first minute past each one goes to the next part.
    void repartir_data() {
        QTest::addColumn<int>("seuil");
        QTest::addColumn<int>("bande1");
        QTest::addColumn<int>("semaine");
        QTest::addColumn<int>("normales");
        QTest::addColumn<int>("premiere");
        QTest::addColumn<int>("seconde");

        const int s = Usuelles.seuil, b = Usuelles.bande1;
        QTest::newRow("empty week") << s << b << 0 << 0 << 0 << 0;
        QTest::newRow("34:59") << s << b << M("34:59") << M("34:59") << 0 << 0;
        QTest::newRow("35:00") << s << b << M("35:00") << M("35:00") << 0 << 0;
        QTest::newRow("35:01") << s << b << M("35:01") << M("35:00") << 1 << 0;
        QTest::newRow("43:00") << s << b << M("43:00") << M("35:00") << M("8:00") << 0;
        QTest::newRow("43:01") << s << b << M("43:01") << M("35:00") << M("8:00") << 1;
        QTest::newRow("60:30") << s << b << M("60:30") << M("35:00") << M("8:00") << M("17:30");
        // A part-time contract of 24 h: the bands begin at his threshold.
        const int t = M("24:00");
        QTest::newRow("part-time 24:00") << t << b << M("24:00") << M("24:00") << 0 << 0;
        QTest::newRow("part-time 24:01") << t << b << M("24:01") << M("24:00") << 1 << 0;
        QTest::newRow("part-time 32:01") << t << b << M("32:01") << M("24:00") << M("8:00") << 1;
        // Other bands: 39 h with 4 h in the first band; no first band at all.
        QTest::newRow("39h, band 4h, 43:00")
            << M("39:00") << M("4:00") << M("43:00") << M("39:00") << M("4:00") << 0;
        QTest::newRow("39h, band 4h, 43:30")
            << M("39:00") << M("4:00") << M("43:30") << M("39:00") << M("4:00") << 30;
        QTest::newRow("no first band") << s << 0 << M("36:00") << M("35:00") << 0 << M("1:00");
        // A negative week (never expected) keeps its minutes rather than losing them.
        QTest::newRow("negative") << s << b << -30 << -30 << 0 << 0;
    }
    void repartir() {
        QFETCH(int, seuil);
        QFETCH(int, bande1);
        QFETCH(int, semaine);
        QFETCH(int, normales);
        QFETCH(int, premiere);
        QFETCH(int, seconde);
        const HeuresSemaine h = RepartirSemaine(semaine, {seuil, bande1, 25, 50});
        QCOMPARE(h.normales, normales);
        QCOMPARE(h.bande1, premiere);
        QCOMPARE(h.bande2, seconde);
        QCOMPARE(h.total(), semaine);
    }

    // Whatever the week, no minute is counted twice or lost, and each part stays in its range.
    void aucuneMinutePerdue() {
        for (const ReglesHeuresSup& r :
             {Usuelles, ReglesHeuresSup{M("24:00"), M("8:00"), 25, 50}, ReglesHeuresSup{1, 0, 10, 20}}) {
            for (int m = 0; m <= M("99:59"); m += 7) {
                const HeuresSemaine h = RepartirSemaine(m, r);
                QCOMPARE(h.total(), m);
                QVERIFY(h.normales >= 0 && h.normales <= r.seuil);
                QVERIFY(h.bande1 >= 0 && h.bande1 <= r.bande1);
                QVERIFY(h.bande2 >= 0);
                if (h.bande1 > 0) QCOMPARE(h.normales, r.seuil);
                if (h.bande2 > 0) QCOMPARE(h.bande1, r.bande1);
            }
        }
    }

    // The installation's rules, an employee's own threshold in their place, and a record that
    // holds no threshold yet.
    void regles() {
        PARAMETRE par;
        QCOMPARE(ReglesPour(par, PERSONNEL{}), Usuelles);

        par.SEUIL_HEBDO = qint16(M("39:00"));
        par.BANDE1_DUREE = qint16(M("4:00"));
        par.BANDE1_TAUX = 10;
        par.BANDE2_TAUX = 30;
        PERSONNEL per;
        QCOMPARE(ReglesPour(par, per), (ReglesHeuresSup{M("39:00"), M("4:00"), 10, 30}));
        per.SEUIL_HEBDO = qint16(M("24:00"));
        QCOMPARE(ReglesPour(par, per), (ReglesHeuresSup{M("24:00"), M("4:00"), 10, 30}));

        PARAMETRE vide;
        vide.SEUIL_HEBDO = 0;
        QCOMPARE(ReglesPour(vide, PERSONNEL{}).seuil, M("35:00"));
    }

    void libelleTaux() {
        QCOMPARE(LibelleTaux(25), QStringLiteral("+25 %"));
        QCOMPARE(LibelleTaux(0), QStringLiteral("+0 %"));
    }
};

QTEST_GUILESS_MAIN(TestHeuresSup)
#include "tst_heuressup.moc"
