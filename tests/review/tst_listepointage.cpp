/*
 * Checks the punch listing. SelectionPointage holds the chosen dates, weeks, cards, status filter
 * and sort tab, and keeps each range in order. LecteurPointage reads pages of day records from the
 * pointval table through that selection, using the personnel table for each employee's planned
 * count NOMBRE. The first group tests the selection and formatting helpers on values in memory;
 * the second fills both tables through ajouter() and reads pages forward, backward, from a given
 * record and from either end. EchellePointage, tested last, maps a step from 0 to 99 onto key
 * values between a first and a last record, and back.
 */
#include "donneestemp.h"
#include "employes.h"
#include "essai.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "punches/regles.h"
#include "review/lecteurpointage.h"
#include "review/selectionpointage.h"
#include "store/fichiers.h"

#include <QTest>
#include <memory>

namespace {

// One day of two pairs, 8.00-12.00 and 13.00-17.00, in minutes since midnight; Trou is the same
// day with -9999 in its third slot.
const QList<int> Journee{480, 720, 780, 1020};
const QList<int> Trou{480, 720, -9999, 1020};

} // namespace

class TestListePointage : public EssaiInstallation {
    Q_OBJECT

public:
    TestListePointage()
        : EssaiInstallation(QDateTime(QDate(2008, 4, 16), QTime(10, 0))) {}

private slots:
    void ouverture_data();
    void ouverture();
    void datesInversees();
    void semainesInversees();
    void cartesInversees();
    void filtres_data();
    void filtres();
    void totalBlancPourZero_data();
    void totalBlancPourZero();
    void jourCourt();

    void inactifsJamaisListes_data();
    void inactifsJamaisListes();
    void plagesDeDatesEtDeCartes();
    void filtreAvecNombreDeLEmploye();
    void pagesDansLesDeuxSens();
    void premierePageNeLitQueLaPage();
    void ordresDesOnglets_data();
    void ordresDesOnglets();
    void echelle_data();
    void echelle();

private:
    void preparer() override;
    void terminer() override;
    void ajouter(const PERSONNEL& p);
    void ajouter(const POINTVAL& p);
    SelectionPointage tout() const;
};

void TestListePointage::preparer() {
    d().acquerir(d().personnel);
    d().acquerir(d().pointval);
}

void TestListePointage::terminer() {
    d().liberer(d().pointval);
    d().liberer(d().personnel);
}

void TestListePointage::ajouter(const PERSONNEL& p) {
    Ajouter(d(), p);
}

void TestListePointage::ajouter(const POINTVAL& p) {
    Ajouter(d(), p);
}

// Selection covering all of 2008 and cards 1 to 9999, so only the filter, tab or narrower bounds a
// test sets decide what is listed.
SelectionPointage TestListePointage::tout() const {
    SelectionPointage s;
    s.dateDebut = DateSerie(1, 1, 2008);
    s.dateFin = DateSerie(31, 12, 2008);
    s.carteDebut = 1;
    s.carteFin = 9999;
    return s;
}

// --- selection ---------------------------------------------------------------------------------

void TestListePointage::ouverture_data() {
    QTest::addColumn<QDate>("aujourdhui");
    QTest::addColumn<QDate>("debut");
    QTest::addColumn<QString>("semaine");
    // Opening on a day starts the range at the Monday of its week and ends it on that day;
    // 1/1/2010 belongs to week 53 of 2009, which began on 28/12/2009, so both labels read 53/2009.
    QTest::newRow("lundi") << QDate(2008, 4, 14) << QDate(2008, 4, 14) << "Sem.: 16/2008";
    QTest::newRow("mercredi") << QDate(2008, 4, 16) << QDate(2008, 4, 14) << "Sem.: 16/2008";
    QTest::newRow("dimanche") << QDate(2008, 4, 20) << QDate(2008, 4, 14) << "Sem.: 16/2008";
    QTest::newRow("1er janvier 2010") << QDate(2010, 1, 1) << QDate(2009, 12, 28) << "Sem.: 53/2009";
}

void TestListePointage::ouverture() {
    QFETCH(QDate, aujourdhui);
    QFETCH(QDate, debut);
    QFETCH(QString, semaine);
    SelectionPointage s;
    s.ouvrir(DateDe(aujourdhui));
    QCOMPARE(s.dateDebut, DateDe(debut));
    QCOMPARE(s.dateFin, DateDe(aujourdhui));
    QCOMPARE(s.texteSemaineDebut(), semaine);
    QCOMPARE(s.texteSemaineFin(), semaine);
    QCOMPARE(s.filtre, FiltreStatut::Tous);
}

void TestListePointage::datesInversees() {
    SelectionPointage s;
    s.ouvrir(DateSerie(16, 4, 2008));
    // An end date before the start swaps the range: the old start 14/04 becomes the end and 2/04
    // the start, weeks 14 to 16.
    s.choisirDateFin(DateSerie(2, 4, 2008));
    QCOMPARE(s.dateDebut, DateSerie(2, 4, 2008));
    QCOMPARE(s.dateFin, DateSerie(14, 4, 2008));
    QCOMPARE(s.texteSemaineDebut(), QStringLiteral("Sem.: 14/2008"));
    QCOMPARE(s.texteSemaineFin(), QStringLiteral("Sem.: 16/2008"));
    // A start after the end swaps likewise: 14/04 stays as start and 1/05 becomes the end, in week
    // 18.
    s.choisirDateDebut(DateSerie(1, 5, 2008));
    QCOMPARE(s.dateDebut, DateSerie(14, 4, 2008));
    QCOMPARE(s.dateFin, DateSerie(1, 5, 2008));
    QCOMPARE(s.texteSemaineDebut(), QStringLiteral("Sem.: 16/2008"));
    QCOMPARE(s.texteSemaineFin(), QStringLiteral("Sem.: 18/2008"));
}

void TestListePointage::semainesInversees() {
    SelectionPointage s;
    s.ouvrir(DateSerie(16, 4, 2008));
    // A start week after the end week 16 swaps them; the dates then run from Monday of week 16
    // (14/04) to Sunday of week 20 (18/05).
    s.choisirSemaineDebut(20, 2008);
    QCOMPARE(s.semaineDebut, 16);
    QCOMPARE(s.semaineFin, 20);
    QCOMPARE(s.dateDebut, DateSerie(14, 4, 2008));
    QCOMPARE(s.dateFin, DateSerie(18, 5, 2008));
    // Across a year: week 1 of 2009 runs from 29/12/2008.
    s.choisirSemaineFin(1, 2009);
    s.choisirSemaineDebut(52, 2008);
    QCOMPARE(s.dateDebut, DateSerie(22, 12, 2008));
    QCOMPARE(s.dateFin, DateSerie(4, 1, 2009));
    // End week 50 now falls before start week 52, so the weeks swap to 50-52, Monday 8/12 to
    // Sunday 28/12.
    s.choisirSemaineFin(50, 2008);
    QCOMPARE(s.texteSemaineDebut(), QStringLiteral("Sem.: 50/2008"));
    QCOMPARE(s.texteSemaineFin(), QStringLiteral("Sem.: 52/2008"));
    QCOMPARE(s.dateDebut, DateSerie(8, 12, 2008));
    QCOMPARE(s.dateFin, DateSerie(28, 12, 2008));
}

void TestListePointage::cartesInversees() {
    SelectionPointage s;
    s.choisirEmployeDebut(5, "5 A");
    s.choisirEmployeFin(40, "40 B");
    // Card 50 as start lies past the end 40, so the bounds swap and each label follows its card.
    s.choisirEmployeDebut(50, "50 C");
    QCOMPARE(s.carteDebut, qint16(40));
    QCOMPARE(s.carteFin, qint16(50));
    QCOMPARE(s.texteCarteDebut, QStringLiteral("40 B"));
    QCOMPARE(s.texteCarteFin, QStringLiteral("50 C"));
    PERSONNEL p = Employe(7, QStringLiteral("Durand"));
    // The label is card, name and first name; the Employe helper supplies Jean as first name here.
    QCOMPARE(TexteEmploye(p), QStringLiteral("7 Durand Jean"));
}

void TestListePointage::filtres_data() {
    QTest::addColumn<QList<int>>("ligne");
    QTest::addColumn<int>("nombre");
    QTest::addColumn<QList<FiltreStatut>>("passent");
    using F = FiltreStatut;
    // Each row lists exactly the filters that accept the line for the planned count nombre. With 0
    // planned, an empty day passes Egal and a full day passes Different; the line {480, -9999,
    // -9999, 1020} passes none of Egal, Different or Impairs.
    QTest::newRow("4 pointages, 4 prevus") << Journee << 4 << QList<F>{F::Tous, F::Presence, F::Egal};
    QTest::newRow("4 pointages, 6 prevus") << Journee << 6 << QList<F>{F::Tous, F::Presence, F::Different};
    QTest::newRow("un trou") << Trou << 4 << QList<F>{F::Tous, F::Presence, F::Impairs};
    QTest::newRow("absence") << QList<int>{} << 4 << QList<F>{F::Tous, F::Absence};
    QTest::newRow("absence, employe absent") << QList<int>{} << 0 << QList<F>{F::Tous, F::Absence, F::Egal};
    QTest::newRow("pairs sans paire complete")
        << QList<int>{480, -9999, -9999, 1020} << 4 << QList<F>{F::Tous, F::Presence};
    QTest::newRow("nuit") << QList<int>{1320, 1800} << 2 << QList<F>{F::Tous, F::Presence, F::Egal};
    QTest::newRow("employe absent") << Journee << 0 << QList<F>{F::Tous, F::Presence, F::Different};
}

void TestListePointage::filtres() {
    QFETCH(QList<int>, ligne);
    QFETCH(int, nombre);
    QFETCH(QList<FiltreStatut>, passent);
    const POINTVAL pov = AvecPointages(Employe(1, "A"), DateSerie(14, 4, 2008), ligne, Lignes::Utilisateur);
    // Every filter is tried, not only the listed ones, so a filter that passes too much fails just
    // as one that passes too little.
    for (const FiltreStatut f : FiltresStatut)
        QVERIFY2(PasseFiltre(pov, f, nombre) == passent.contains(f), qPrintable(Texte(f)));
}

void TestListePointage::totalBlancPourZero_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("texte");
    // Zero prints blank; other totals are right-aligned on five characters as H.MM, so 1000
    // minutes gives 16.40.
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("8.00") << 480 << " 8.00";
    QTest::newRow("1 minute") << 1 << " 0.01";
    QTest::newRow("nuit longue") << 1000 << "16.40";
}

void TestListePointage::totalBlancPourZero() {
    QFETCH(int, total);
    QFETCH(QString, texte);
    QCOMPARE(TexteTotalListe(qint16(total)), texte);
}

void TestListePointage::jourCourt() {
    const QStringList attendus{"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
    // 14/04/2008 is a Monday, so the seven dates from it run Lun to Dim.
    for (int j = 0; j < 7; ++j)
        QCOMPARE(JourCourt(DateSerie(14 + j, 4, 2008)), attendus[j]);
}

// --- reading -----------------------------------------------------------------------------------

void TestListePointage::inactifsJamaisListes_data() {
    QTest::addColumn<FiltreStatut>("filtre");
    // One data row per filter, named by Texte(f).
    for (const FiltreStatut f : FiltresStatut)
        QTest::newRow(qPrintable(Texte(f))) << f;
}

void TestListePointage::inactifsJamaisListes() {
    QFETCH(FiltreStatut, filtre);
    const PERSONNEL per = Employe(1, "Adam");
    ajouter(per);
    for (const QList<int>& ligne :
         {Journee, Trou, QList<int>{}, QList<int>{480, 720, 780, 1020, 1080, 1140}}) {
        // Being static, the counter survives across data rows, so each filter's run adds its four
        // records on days after those of the previous run.
        static int jour = 0;
        POINTVAL pov = AvecPointages(per, DateSerie(1, 3, 2008) + jour++, ligne, Lignes::Utilisateur);
        // Every record is inactive, including lines that would pass each filter, so the first and
        // last pages must both come back empty whatever the filter.
        pov.INACTIF = 1;
        ajouter(pov);
    }
    LecteurPointage l(d().pointval, d().personnel);
    SelectionPointage s = tout();
    s.filtre = filtre;
    l.definirSelection(s);
    PagePointage page;
    QCOMPARE(l.premierePage(10, &page), int(FichierOk));
    QVERIFY(page.isEmpty());
    QCOMPARE(l.dernierePage(10, &page), int(FichierOk));
    QVERIFY(page.isEmpty());
}

void TestListePointage::plagesDeDatesEtDeCartes() {
    // Three employees with five days each from 14/04; the selection keeps days 15-16 and cards
    // 2-3, listed date by date, then card by card.
    for (int c : {1, 2, 3}) {
        const PERSONNEL per = Employe(c, QStringLiteral("E%1").arg(c));
        ajouter(per);
        for (int j = 0; j < 5; ++j)
            ajouter(AvecPointages(per, DateSerie(14, 4, 2008) + j, Journee, Lignes::Utilisateur));
    }
    LecteurPointage l(d().pointval, d().personnel);
    SelectionPointage s = tout();
    s.dateDebut = DateSerie(15, 4, 2008);
    s.dateFin = DateSerie(16, 4, 2008);
    s.carteDebut = 2;
    s.carteFin = 3;
    l.definirSelection(s);
    PagePointage page;
    QCOMPARE(l.premierePage(20, &page), int(FichierOk));
    QStringList vus;
    for (const LignePointage& ligne : page)
        vus << QStringLiteral("%1-%2").arg(DateEnTexte(ligne.pov.DATE)).arg(ligne.pov.CARTE);
    QCOMPARE(vus, QStringList({"15/04/2008-2", "15/04/2008-3", "16/04/2008-2", "16/04/2008-3"}));
}

void TestListePointage::filtreAvecNombreDeLEmploye() {
    const PERSONNEL quatre = Employe(1, "Quatre");
    PERSONNEL six = Employe(2, "Six");
    six.NOMBRE = 6;
    ajouter(quatre);
    ajouter(six);
    ajouter(AvecPointages(quatre, DateSerie(14, 4, 2008), Journee, Lignes::Utilisateur));
    ajouter(AvecPointages(six, DateSerie(14, 4, 2008), Journee, Lignes::Utilisateur));
    // Card 3 has no employee record; it is still listed and counts as Different below.
    ajouter(AvecPointages(Employe(3, "Parti"), DateSerie(14, 4, 2008), Journee,
                          Lignes::Utilisateur)); // no employee record
    ajouter(AvecPointages(six, DateSerie(15, 4, 2008), Trou, Lignes::Utilisateur));
    LecteurPointage l(d().pointval, d().personnel);
    SelectionPointage s = tout();
    auto cartes = [&](FiltreStatut f) {
        s.filtre = f;
        l.definirSelection(s);
        PagePointage page;
        l.premierePage(20, &page);
        QList<int> r;
        for (const LignePointage& ligne : page)
            r << ligne.pov.CARTE;
        return r;
    };
    // Card 1 matches its 4 planned punches, card 2's Journee differs from its 6 and its Trou day
    // is Impairs only, and Tous lists all four records.
    QCOMPARE(cartes(FiltreStatut::Egal), QList<int>{1});
    QCOMPARE(cartes(FiltreStatut::Different), QList<int>({2, 3}));
    QCOMPARE(cartes(FiltreStatut::Impairs), QList<int>{2});
    QCOMPARE(cartes(FiltreStatut::Tous).size(), 4);
}

void TestListePointage::pagesDansLesDeuxSens() {
    const PERSONNEL per = Employe(1, "Adam");
    ajouter(per);
    const qint32 d0 = DateSerie(1, 4, 2008);
    // Every third day from d0 is empty, so the present days are d0+1, 2, 4, 5, 7, 8, 10 and so on
    // up to d0+29.
    for (int j = 0; j < 30; ++j)
        ajouter(AvecPointages(per, d0 + j, j % 3 == 0 ? QList<int>{} : Journee, Lignes::Utilisateur));
    LecteurPointage l(d().pointval, d().personnel);
    SelectionPointage s = tout();
    s.filtre = FiltreStatut::Presence; // 20 days of 30
    l.definirSelection(s);
    PagePointage page;
    QCOMPARE(l.premierePage(6, &page), int(FichierOk));
    QCOMPARE(page.size(), 6);
    QCOMPARE(page.first().pov.DATE, d0 + 1);
    // The first page of 6 holds d0+1, 2, 4, 5, 7 and 8.
    QCOMPARE(page.last().pov.DATE, d0 + 8);
    PagePointage suite;
    // apres starts after the given record and skips the empty d0+9, so the next page begins at
    // d0+10.
    QCOMPARE(l.apres(page.last().position, 6, &suite), int(FichierOk));
    QCOMPARE(suite.first().pov.DATE, d0 + 10);
    PagePointage avant;
    // avant reads the 2 filtered rows just before d0+10 and returns them in ascending order: d0+7,
    // then d0+8.
    QCOMPARE(l.avant(suite.first().position, 2, &avant), int(FichierOk));
    QCOMPARE(avant.size(), 2);
    QCOMPARE(avant.first().pov.DATE, d0 + 7);
    QCOMPARE(avant.last().pov.DATE, d0 + 8);
    // The last page of 4 ends on d0+29 and, because d0+27 is empty, starts on d0+25.
    QCOMPARE(l.dernierePage(4, &page), int(FichierOk));
    QCOMPARE(page.last().pov.DATE, d0 + 29);
    QCOMPARE(page.first().pov.DATE, d0 + 25);
    // From a record near the end the page is filled with rows before it.
    int indice = -1;
    QCOMPARE(l.pageDepuis(page.last().position, 4, &page, &indice), int(FichierOk));
    QCOMPARE(page.size(), 4);
    // The given record is the last one, so the 3 rows before it fill the page and it sits at index
    // 3.
    QCOMPARE(indice, 3);
    POINTVAL premier, dernier;
    int code = -1;
    // The extremes follow the filter: d0 itself is empty, so the first is d0+1.
    QVERIFY(l.extremites(&premier, &dernier, &code));
    QCOMPARE(premier.DATE, d0 + 1);
    QCOMPARE(dernier.DATE, d0 + 29);
}

void TestListePointage::premierePageNeLitQueLaPage() {
    const PERSONNEL per = Employe(1, "Adam");
    ajouter(per);
    for (int j = 0; j < 200; ++j)
        ajouter(AvecPointages(per, DateSerie(1, 1, 2008) + j, Journee, Lignes::Utilisateur));
    LecteurPointage l(d().pointval, d().personnel);
    l.definirSelection(tout());
    PagePointage page;
    QCOMPARE(l.premierePage(15, &page), int(FichierOk));
    QCOMPARE(page.size(), 15);
    // Of 200 matching records only the 15 on the page are read, as lus() counts them.
    QCOMPARE(l.lus(), qint64(15));
}

void TestListePointage::ordresDesOnglets_data() {
    QTest::addColumn<int>("onglet");
    QTest::addColumn<QStringList>("ordre");
    // adam, card 9, comes before Zola, card 2, in name order, so names are not compared by plain
    // character codes, where Z comes before a.
    QTest::newRow("date et carte") << 1 << QStringList{"14-2", "14-9", "15-2", "15-9"};
    QTest::newRow("carte et date") << 2 << QStringList{"14-2", "15-2", "14-9", "15-9"};
    QTest::newRow("date et nom") << 3 << QStringList{"14-9", "14-2", "15-9", "15-2"};
    QTest::newRow("nom et date") << 4 << QStringList{"14-9", "15-9", "14-2", "15-2"};
}

void TestListePointage::ordresDesOnglets() {
    QFETCH(int, onglet);
    QFETCH(QStringList, ordre);
    const PERSONNEL zola = Employe(2, "Zola"), adam = Employe(9, "adam");
    for (const PERSONNEL& p : {zola, adam}) {
        ajouter(p);
        for (int j : {14, 15})
            ajouter(AvecPointages(p, DateSerie(j, 4, 2008), Journee, Lignes::Utilisateur));
    }
    LecteurPointage l(d().pointval, d().personnel);
    SelectionPointage s = tout();
    s.onglet = onglet;
    l.definirSelection(s);
    PagePointage page;
    QCOMPARE(l.premierePage(10, &page), int(FichierOk));
    QStringList vus;
    for (const LignePointage& ligne : page)
        vus << QStringLiteral("%1-%2").arg(DateEnTexte(ligne.pov.DATE).left(2)).arg(ligne.pov.CARTE);
    QCOMPARE(vus, ordre);
}

void TestListePointage::echelle_data() {
    QTest::addColumn<int>("cle");
    QTest::addColumn<int>("etape");
    QTest::addColumn<int>("carte");
    QTest::addColumn<int>("jour");
    QTest::addColumn<QString>("nom");
    // Date key: 100 days at one per step, so step 50 is the 51st day. Card key: (1000 - 10) / 99 =
    // 10 cards per step, so step 50 gives 10 + 500 = 510. Name key: only the first letter is
    // checked, A at step 0 and Z at step 99.
    QTest::newRow("date debut") << int(POV::K_DATE_CARTE) << 0 << 0 << 1 << "";
    QTest::newRow("date milieu") << int(POV::K_DATE_CARTE) << 50 << 0 << 51 << "";
    QTest::newRow("date fin") << int(POV::K_DATE_CARTE) << 99 << 0 << 100 << "";
    QTest::newRow("carte milieu") << int(POV::K_CARTE_DATE) << 50 << 510 << 0 << "";
    QTest::newRow("nom debut") << int(POV::K_NOM_DATE) << 0 << 0 << 0 << "A";
    QTest::newRow("nom fin") << int(POV::K_NOM_DATE) << 99 << 0 << 0 << "Z";
}

void TestListePointage::echelle() {
    QFETCH(int, cle);
    QFETCH(int, etape);
    QFETCH(int, carte);
    QFETCH(int, jour);
    QFETCH(QString, nom);
    POINTVAL premier, dernier;
    premier.DATE = DateSerie(1, 1, 2008);
    dernier.DATE = premier.DATE + 99;
    premier.CARTE = 10;
    dernier.CARTE = 1000;
    premier.NOM = QStringLiteral("Adam");
    dernier.NOM = QStringLiteral("Zola");
    const EchellePointage e(cle, premier, dernier);
    const POINTVAL v = e.valeurs(etape);
    // jour counts from 1, so the expected date is premier.DATE + jour - 1.
    if (cle == POV::K_DATE_CARTE) QCOMPARE(v.DATE, premier.DATE + jour - 1);
    if (cle == POV::K_CARTE_DATE) QCOMPARE(int(v.CARTE), carte);
    if (cle == POV::K_NOM_DATE) QVERIFY2(v.NOM.startsWith(nom), qPrintable(v.NOM));
    // Every row must round-trip: the step computed back from the values equals the step asked for.
    QCOMPARE(e.etape(v), etape);
}

QTEST_GUILESS_MAIN(TestListePointage)
#include "tst_listepointage.moc"
