/*
 * Tests PeriodeImpression, the period chosen for a report, built from a fixed day and driven by
 * recorded user choices. A Geste records one calendar choice or one change of report kind; Jouer
 * replays a list of them in order on a period, and the tests then compare weeks, years and dates.
 * The rows check how each limit code clips or swaps the bounds, which modes each code allows, the
 * week label, and the parsing of the /ST command-line switch by OptionsImpression.
 */
#include "employes.h"
#include "punches/dates.h"
#include "reports/optionsimpression.h"
#include "reports/periodeimpression.h"

#include <QTest>

namespace {
// One choice of the user: a calendar button or a new kind.
struct Geste {
    // Decides which PeriodeImpression call Jouer makes; any character other than the four listed
    // is treated as a kind change.
    char quoi; // 'd' start week, 'f' end week, 'D' start date, 'F' end date, 'c' kind code
    // Week for 'd' and 'f', or the date value from D for 'D' and 'F'.
    qint32 a = 0;
    // Year of the week for 'd' and 'f'; not used by the other gestures.
    qint32 b = 0;
    // Kind code for 'c', read through Limite.
    QString code = {};
};

Geste SemDebut(int s, int a) {
    return {'d', s, a};
}
Geste SemFin(int s, int a) {
    return {'f', s, a};
}
Geste DateDebut(const char* t) {
    return {'D', D(t)};
}
Geste DateFin(const char* t) {
    return {'F', D(t)};
}
// The limit written as its code, "1/5s" to "1/xj"; blank for none.
LimitePeriode Limite(const QString& code) {
    // Compares the code with the text of each of the four limits; any other text, the empty one
    // included, gives Aucune.
    for (LimitePeriode l : {LimitePeriode::CinqSemaines, LimitePeriode::UneSemaine,
                            LimitePeriode::TrenteEtUnJours, LimitePeriode::Libre})
        if (Texte(l) == code) return l;
    return LimitePeriode::Aucune;
}

Geste Code(const char* c) {
    return {'c', 0, 0, QString::fromUtf8(c)};
}

void Jouer(PeriodeImpression& p, const QList<Geste>& gestes) {
    for (const Geste& g : gestes)
        switch (g.quoi) {
        case 'd':
            p.choisirSemaineDebut(g.a, g.b);
            break;
        case 'f':
            p.choisirSemaineFin(g.a, g.b);
            break;
        case 'D':
            p.choisirDateDebut(g.a);
            break;
        case 'F':
            p.choisirDateFin(g.a);
            break;
        default:
            p.choisirLimite(Limite(g.code));
        }
}
} // namespace

// Lets a QList<Geste> be stored in a QTest data column.
Q_DECLARE_METATYPE(QList<Geste>)

class TstImpressionPeriode : public QObject {
    Q_OBJECT

private slots:
    void ouverture();
    void regles_data();
    void regles();
    void modes_data();
    void modes();
    void texteSemaine_data();
    void texteSemaine();
    void switchST_data();
    void switchST();
};

void TstImpressionPeriode::ouverture() {
    // Wednesday 16/04/2008: last week is week 15, 07/04 to 13/04.
    PeriodeImpression p(D("16/04/2008"));
    QCOMPARE(p.semaineDebut(), 15);
    QCOMPARE(p.semaineFin(), 15);
    QCOMPARE(p.anneeDebut(), 2008);
    QCOMPARE(p.dateDebut(), D("07/04/2008"));
    QCOMPARE(p.dateFin(), D("13/04/2008"));
    QCOMPARE(p.mode(), ModePeriode::Aucun);
    QVERIFY(!p.avecPeriode());
    QCOMPARE(p.texteSemaineDebut(), QStringLiteral("Sem.: 15/2008"));
}

// Each row replays its gestures from the same starting day and gives the resulting weeks, years
// and dates.
void TstImpressionPeriode::regles_data() {
    QTest::addColumn<QList<Geste>>("gestes");
    QTest::addColumn<int>("semDebut");
    QTest::addColumn<int>("anDebut");
    QTest::addColumn<int>("semFin");
    QTest::addColumn<int>("anFin");
    QTest::addColumn<qint32>("debut");
    QTest::addColumn<qint32>("fin");

    // Week 10 of 2008 runs 03/03 to 09/03; week 14 ends 06/04; week 20 ends 18/05.
    QTest::newRow("1/5s semaines 10-20 -> fin semaine 14")
        << QList<Geste>{Code("1/xj"), SemDebut(10, 2008), SemFin(20, 2008), Code("1/5s")} << 10 << 2008 << 14
        << 2008 << D("03/03/2008") << D("06/04/2008");
    // Exactly five weeks, 10 to 14, are within the limit and are kept unchanged.
    QTest::newRow("1/5s cinq semaines gardees")
        << QList<Geste>{Code("1/xj"), SemDebut(10, 2008), SemFin(14, 2008), Code("1/5s")} << 10 << 2008 << 14
        << 2008 << D("03/03/2008") << D("06/04/2008");
    // With five weeks at most, a start of week 20 pulls an end of week 30 back to week 24, four
    // weeks after the start.
    QTest::newRow("1/5s bouton debut ramene la fin")
        << QList<Geste>{Code("1/5s"), SemFin(30, 2008), SemDebut(20, 2008)} << 20 << 2008 << 24 << 2008
        << D("12/05/2008") << D("15/06/2008");
    // The end button moves the other bound: an end of week 20 brings a start of week 10 forward to
    // week 16.
    QTest::newRow("1/5s bouton fin avance le debut")
        << QList<Geste>{Code("1/5s"), SemDebut(10, 2008), SemFin(20, 2008)} << 16 << 2008 << 20 << 2008
        << D("14/04/2008") << D("18/05/2008");
    // The limit counts across the new year: from end week 6 of 2009, the start becomes week 2 of
    // 2009.
    QTest::newRow("1/5s par-dessus l'an") << QList<Geste>{Code("1/5s"), SemDebut(50, 2008), SemFin(6, 2009)}
                                          << 2 << 2009 << 6 << 2009 << D("05/01/2009") << D("08/02/2009");
    // Free weeks have no limit, but an end before the start swaps the two.
    QTest::newRow("1/xj semaines 20 puis 10 echangees")
        << QList<Geste>{Code("1/xj"), SemFin(40, 2008), SemDebut(20, 2008), SemFin(10, 2008)} << 10 << 2008
        << 20 << 2008 << D("03/03/2008") << D("18/05/2008");
    // The year decides first: week 40 of 2008 is before week 5 of 2009, so they are swapped.
    QTest::newRow("1/xj annee de fin plus petite echangee")
        << QList<Geste>{Code("1/xj"), SemFin(2, 2009), SemDebut(5, 2009), SemFin(40, 2008)} << 40 << 2008 << 2
        << 2009 << D("29/09/2008") << D("11/01/2009");
    QTest::newRow("1/xj sans limite") << QList<Geste>{Code("1/xj"), SemDebut(1, 2008), SemFin(52, 2008)} << 1
                                      << 2008 << 52 << 2008 << D("31/12/2007") << D("28/12/2008");
    // Switching from free dates to one week keeps the start date's week, widened to whole days of
    // that week.
    QTest::newRow("1s apres des dates")
        << QList<Geste>{Code("1/31j"), DateDebut("05/03/2008"), DateFin("20/03/2008"), Code("1s")} << 10
        << 2008 << 10 << 2008 << D("03/03/2008") << D("09/03/2008");
    QTest::newRow("1s bouton fin emmene le debut")
        << QList<Geste>{Code("1s"), SemDebut(10, 2008), SemFin(5, 2008)} << 5 << 2008 << 5 << 2008
        << D("28/01/2008") << D("03/02/2008");
    QTest::newRow("1s bouton debut emmene la fin")
        << QList<Geste>{Code("1s"), SemDebut(20, 2008)} << 20 << 2008 << 20 << 2008 << D("12/05/2008")
        << D("18/05/2008");
    // With 31 days at most, the start moves to the 31st day before the end, counting both ends.
    QTest::newRow("1/31j fin 40 jours apres deplace le debut")
        << QList<Geste>{Code("1/31j"), DateDebut("01/03/2008"), DateFin("10/04/2008")} << 11 << 2008 << 15
        << 2008 << D("11/03/2008") << D("10/04/2008");
    QTest::newRow("1/31j debut 40 jours avant ramene la fin")
        << QList<Geste>{Code("1/31j"), DateFin("10/04/2008"), DateDebut("01/03/2008")} << 9 << 2008 << 14
        << 2008 << D("01/03/2008") << D("31/03/2008");
    // Switching from five weeks to 31 days keeps the start and cuts the end to 31 days.
    QTest::newRow("1/31j choisi sur cinq semaines")
        << QList<Geste>{Code("1/5s"), SemDebut(10, 2008), SemFin(14, 2008), Code("1/31j")} << 10 << 2008 << 14
        << 2008 << D("03/03/2008") << D("02/04/2008");
    QTest::newRow("date de fin avant le debut: echange")
        << QList<Geste>{Code("1/xj"), DateDebut("10/03/2008"), DateFin("20/03/2008"), DateFin("02/03/2008")}
        << 9 << 2008 << 11 << 2008 << D("02/03/2008") << D("10/03/2008");
    QTest::newRow("date de debut apres la fin: echange")
        << QList<Geste>{Code("1/xj"), DateDebut("10/03/2008"), DateFin("20/03/2008"), DateDebut("25/03/2008")}
        << 12 << 2008 << 13 << 2008 << D("20/03/2008") << D("25/03/2008");
    // An empty code gives no limit, and the earlier dates stay as they were, even mid-week.
    QTest::newRow("liste du personnel: rien ne change")
        << QList<Geste>{Code("1/31j"), DateDebut("05/03/2008"), DateFin("20/03/2008"), Code("")} << 10 << 2008
        << 12 << 2008 << D("05/03/2008") << D("20/03/2008");
}

void TstImpressionPeriode::regles() {
    QFETCH(QList<Geste>, gestes);
    PeriodeImpression p(D("16/04/2008"));
    Jouer(p, gestes);
    QTEST(p.semaineDebut(), "semDebut");
    QTEST(p.anneeDebut(), "anDebut");
    QTEST(p.semaineFin(), "semFin");
    QTEST(p.anneeFin(), "anFin");
    QTEST(p.dateDebut(), "debut");
    QTEST(p.dateFin(), "fin");
}

void TstImpressionPeriode::modes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<ModePeriode>("mode");
    QTest::addColumn<bool>("deuxModes");
    QTest::addColumn<bool>("dateSelectionnable");

    QTest::newRow("vide") << QString() << ModePeriode::Aucun << false << false;
    QTest::newRow("1/5s") << QStringLiteral("1/5s") << ModePeriode::Semaines << false << false;
    QTest::newRow("1s") << QStringLiteral("1s") << ModePeriode::Semaines << false << false;
    QTest::newRow("1/31j") << QStringLiteral("1/31j") << ModePeriode::Dates << false << false;
    // Only the free code offers both modes, and only there is a switch to dates accepted.
    QTest::newRow("1/xj") << QStringLiteral("1/xj") << ModePeriode::Semaines << true << true;
}

void TstImpressionPeriode::modes() {
    QFETCH(QString, code);
    QFETCH(bool, dateSelectionnable);
    PeriodeImpression p(D("16/04/2008"));
    p.choisirLimite(Limite(code));
    QTEST(p.mode(), "mode");
    QTEST(p.deuxModes(), "deuxModes");
    QCOMPARE(p.choisirMode(ModePeriode::Dates), dateSelectionnable);
    if (dateSelectionnable) {
        QCOMPARE(p.mode(), ModePeriode::Dates);
        // Dates chosen in the middle of weeks, then back to weeks: whole weeks again.
        p.choisirDateDebut(D("05/03/2008"));
        p.choisirDateFin(D("12/03/2008"));
        QVERIFY(p.choisirMode(ModePeriode::Semaines));
        QCOMPARE(p.dateDebut(), D("03/03/2008"));
        QCOMPARE(p.dateFin(), D("16/03/2008"));
    }
}

void TstImpressionPeriode::texteSemaine_data() {
    QTest::addColumn<int>("semaine");
    QTest::addColumn<int>("annee");
    QTest::addColumn<QString>("texte");
    QTest::newRow("3/2008") << 3 << 2008 << QStringLiteral("Sem.: 3/2008");
    QTest::newRow("53/2009") << 53 << 2009 << QStringLiteral("Sem.: 53/2009");
}

void TstImpressionPeriode::texteSemaine() {
    QFETCH(int, semaine);
    QFETCH(int, annee);
    QTEST(PeriodeImpression::TexteSemaine(semaine, annee), "texte");
    // 13 characters is the length of the widest case, a two-digit week with a four-digit year.
    QVERIFY(PeriodeImpression::TexteSemaine(semaine, annee).size() <= 13);
}

void TstImpressionPeriode::switchST_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("sansTitre");
    // The first argument is the program itself and is never read as a switch; the match on /ST
    // ignores case and must be exact.
    QTest::newRow("rien") << QStringList{"kad"} << false;
    QTest::newRow("/ST") << QStringList{"kad", "/ST"} << true;
    QTest::newRow("/st") << QStringList{"kad", "/st"} << true;
    QTest::newRow("autre") << QStringList{"kad", "/STX"} << false;
    QTest::newRow("programme nomme /ST") << QStringList{"/ST"} << false;
}

void TstImpressionPeriode::switchST() {
    QFETCH(QStringList, arguments);
    QTEST(OptionsImpression::SansTitreDemande(arguments), "sansTitre");
}

QTEST_GUILESS_MAIN(TstImpressionPeriode)
#include "tst_impressionperiode.moc"
