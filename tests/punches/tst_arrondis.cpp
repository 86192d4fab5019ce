#include "punches/regles.h"
#include "store/records.h"

#include <QRandomGenerator>
#include <QTest>

// Every minute of the two days, for every rounding step, tolerance and offset the employee form
// accepts: each grid time collects exactly the punches it is said to collect.
namespace {
int modulo(int a, int b) {
    return ((a % b) + b) % b;
}

struct Ecart {
    int nombre = 0;
    QString premier;
    void signaler(const QString& quoi) {
        if (nombre++ == 0) premier = quoi;
    }
    QByteArray bilan() const {
        return QStringLiteral("%1 écarts, premier %2").arg(nombre).arg(premier).toUtf8();
    }
};

// Below 01:00 the formulas may divide a negative quantity, which they truncate toward zero;
// the grid property is stated for the punches where that quantity is not negative.
bool quotientPositifEntree(int t, const RegleArrondi& r) {
    return 5 * r.pas + t - 1 - r.tolerance - r.decalage >= 0;
}
bool quotientPositifSortie(int t, const RegleArrondi& r) {
    return 5 * r.pas + t + r.tolerance - r.decalage >= 0;
}
} // namespace

class TstArrondis : public QObject {
    Q_OBJECT

private slots:
    void grilles_data();
    void grilles();
    void sansArrondi();
    void programmeToujoursCroissant();
};

void TstArrondis::grilles_data() {
    QTest::addColumn<int>("pas");
    for (int pas : {5, 10, 15, 30, 60})
        QTest::addRow("%02d", pas) << pas;
}

void TstArrondis::grilles() {
    QFETCH(int, pas);
    Ecart ecart;
    for (int tolerance = 0; tolerance <= 15; ++tolerance) {
        for (int decalage = 0; decalage <= 59; ++decalage) {
            const RegleArrondi r{pas, tolerance, decalage};
            for (int t = 0; t <= 2879; ++t) {
                auto ou = [&](const QString& quoi) {
                    return QStringLiteral("pas %1 tolérance %2 décalage %3 t %4: ")
                               .arg(pas)
                               .arg(tolerance)
                               .arg(decalage)
                               .arg(t) +
                           quoi;
                };
                // From 01:00 on the quotient is never negative.
                if (t >= 60 && (!quotientPositifEntree(t, r) || !quotientPositifSortie(t, r)))
                    ecart.signaler(ou(QStringLiteral("quotient négatif après 01:00")));

                if (quotientPositifEntree(t, r)) {
                    // Entry: g collects g - R + T + 1 .. g + T.
                    const int g = ArrondiEntree(t, r);
                    if (modulo(g - decalage, pas) != 0 || t < g - pas + tolerance + 1 || t > g + tolerance)
                        ecart.signaler(ou(QStringLiteral("entrée %1").arg(g)));
                }
                if (quotientPositifSortie(t, r)) {
                    // Exit: g collects g - T .. g + R - T - 1.
                    const int g = ArrondiSortie(t, r);
                    if (modulo(g - decalage, pas) != 0 || t < g - tolerance || t > g + pas - tolerance - 1)
                        ecart.signaler(ou(QStringLiteral("sortie %1").arg(g)));
                }
            }
        }
    }
    QVERIFY2(ecart.nombre == 0, ecart.bilan().constData());
}

void TstArrondis::sansArrondi() {
    int ecarts = 0;
    for (int tolerance = 0; tolerance <= 15; ++tolerance)
        for (int decalage = 0; decalage <= 59; ++decalage)
            for (int t = 0; t <= 2879; ++t) {
                const RegleArrondi r{0, tolerance, decalage};
                ecarts += ArrondiEntree(t, r) != t;
                ecarts += ArrondiSortie(t, r) != t;
            }
    QCOMPARE(ecarts, 0);
}

// Whatever the rules and however late the punches, the programme line holds as many punches as
// the origin line, strictly ascending, within 00:00 of the day and 23:59 of the next.
void TstArrondis::programmeToujoursCroissant() {
    QRandomGenerator alea(20080416);
    const int pas[] = {0, 5, 10, 15, 30, 60};
    Ecart ecart;
    for (int essai = 0; essai < 200000; ++essai) {
        PERSONNEL per;
        per.ARRONDI_ENTREE = QString::number(pas[alea.bounded(6)]);
        per.ARRONDI_SORTIE = QString::number(pas[alea.bounded(6)]);
        per.TOLERANCE_ENTREE = static_cast<quint8>(alea.bounded(16));
        per.TOLERANCE_SORTIE = static_cast<quint8>(alea.bounded(16));
        per.DECALAGE_ENTREE = static_cast<quint8>(alea.bounded(60));
        per.DECALAGE_SORTIE = static_cast<quint8>(alea.bounded(60));

        // An origin line as the merge leaves it: ascending, at least 3 minutes apart, often
        // crowded near either end of the two days.
        POINTVAL pov;
        pov.viderPointages();
        const int n = 1 + alea.bounded(14);
        const int debut = alea.bounded(2) ? alea.bounded(60) : 2879 - 3 * (n - 1) - alea.bounded(120);
        int t = std::max(0, debut);
        int compte = 0;
        for (int i = 0; i < n && t <= 2879; ++i) {
            pov.POINTAGE_ORIGINE[i] = static_cast<qint16>(t);
            ++compte;
            t += 3 + alea.bounded(alea.bounded(2) ? 5 : 400);
        }

        const int obtenu = CalculProgramme(pov, per);
        const QString ou = QStringLiteral("essai %1").arg(essai);
        if (obtenu != compte)
            ecart.signaler(ou + QStringLiteral(": %1 pointages au lieu de %2").arg(obtenu).arg(compte));
        int dernier = -1;
        for (int i = 0; i < 20; ++i) {
            const int v = pov.POINTAGE_PROGRAMME[i];
            if (i >= compte) {
                if (v != POINTAGE_VIDE) ecart.signaler(ou + QStringLiteral(": créneau %1 rempli").arg(i + 1));
                continue;
            }
            if (v <= dernier || v < 0 || v > 2879)
                ecart.signaler(
                    ou + QStringLiteral(": créneau %1 vaut %2 après %3").arg(i + 1).arg(v).arg(dernier));
            dernier = v;
        }
    }
    QVERIFY2(ecart.nombre == 0, ecart.bilan().constData());
}

QTEST_GUILESS_MAIN(TstArrondis)
#include "tst_arrondis.moc"
