/*
 * Tests the day-record helpers against a real table in a fresh DonneesTemp, one per test slot.
 * MarquerJourInactif creates, flags or unflags a POINTVAL day according to the employee's hire,
 * leave and inactivity dates. JourDuPointage decides whether a punch belongs to its day or to the
 * day before, using the stored records. PremierEtDernier reads the lowest and highest value of a
 * key. init acquires both tables on an empty store and cleanup drops it, so every check starts
 * from zero records.
 */
#include "donneestemp.h"
#include "employes.h"
#include "punches/dates.h"
#include "punches/journees.h"
#include "punches/premieretdernier.h"
#include "store/fichiers.h"

#include <QTest>
#include <memory>

namespace {
// Hired on 01/01/2008, with neither rounding nor extension nor punch count.
PERSONNEL Embauche2008(int carte, const QString& nom, const QString& prenom) {
    // Only the hire date is fixed here; callers set any other field they need. Leave date, card
    // and names come from Employe.
    PERSONNEL per = Employe(carte, nom, prenom);
    per.DATE_EMBAUCHE = D("01/01/2008");
    per.EXTENSION = 0;
    per.NOMBRE = 0;
    per.ARRONDI_ENTREE = per.ARRONDI_SORTIE = per.ARRONDI_SEMAINE = QString();
    return per;
}

// Hired 01/01/2008, away from 07/04/2008 to 13/04/2008 (period 1).
PERSONNEL Absent() {
    PERSONNEL per = Embauche2008(42, QStringLiteral("Dupont"), QStringLiteral("Jean"));
    // Index 0 holds period 1; both ends count as inactive days, as marquerSansEnregistrement_data
    // shows.
    per.PERIODE_INACTIVITE_DEBUT[0] = D("07/04/2008");
    per.PERIODE_INACTIVITE_FIN[0] = D("13/04/2008");
    return per;
}

// The buffer is cleared first so no field from an earlier read ends up in the card-date key. On
// FichierOk the record found is left in tampon.
bool lireJour(Table<POINTVAL>& pointval, qint16 carte, qint32 date) {
    pointval.effacerTampon();
    pointval.tampon.CARTE = carte;
    pointval.tampon.DATE = date;
    return pointval.lire(POV::K_CARTE_DATE) == FichierOk;
}

} // namespace

// Registered so MarquageJour can be a QTest data column and compared by QCOMPARE.
Q_DECLARE_METATYPE(MarquageJour)

class TstJournees : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void marquerSansEnregistrement_data();
    void marquerSansEnregistrement();
    void marquerBasculeDansLesDeuxSens();
    void marquerEcritSeulementQuandCaChange();
    void marquerDeuxFoisMemeResultat();
    void jourDuPointage_data();
    void jourDuPointage();
    void premierEtDernier();
    void premierEtDernierFichierVide();

private:
    Table<POINTVAL>& pointval() { return (*m_d)->pointval; }
    Table<PERSONNEL>& personnel() { return (*m_d)->personnel; }
    void ajouterJour(const POINTVAL& pov) {
        pointval().tampon = pov;
        QCOMPARE(pointval().ajouter(), int(FichierOk));
    }
    std::unique_ptr<DonneesTemp> m_d;
};

void TstJournees::init() {
    m_d = std::make_unique<DonneesTemp>();
    (*m_d)->acquerir(personnel());
    (*m_d)->acquerir(pointval());
}

void TstJournees::cleanup() {
    m_d.reset();
}

void TstJournees::marquerSansEnregistrement_data() {
    QTest::addColumn<qint32>("date");
    QTest::addColumn<MarquageJour>("attendu");

    // Dates around Absent's period (07/04 to 13/04) and hire (01/01/2008). With no record, a day
    // is created only when active; an inactive day without a record stays absent, hence Rien and a
    // count of 0.
    QTest::newRow("jour actif") << D("16/04/2008") << MarquageJour::Cree;
    QTest::newRow("premier jour de la période") << D("07/04/2008") << MarquageJour::Rien;
    QTest::newRow("dans la période") << D("10/04/2008") << MarquageJour::Rien;
    QTest::newRow("dernier jour de la période") << D("13/04/2008") << MarquageJour::Rien;
    QTest::newRow("lendemain de la période") << D("14/04/2008") << MarquageJour::Cree;
    QTest::newRow("veille de l'embauche") << D("31/12/2007") << MarquageJour::Rien;
    QTest::newRow("jour de l'embauche") << D("01/01/2008") << MarquageJour::Cree;
}

void TstJournees::marquerSansEnregistrement() {
    QFETCH(qint32, date);
    QFETCH(MarquageJour, attendu);
    const PERSONNEL per = Absent();

    QCOMPARE(MarquerJourInactif(pointval(), per, date), attendu);
    QCOMPARE(pointval().nombre(), attendu == MarquageJour::Cree ? 1 : 0);
    if (attendu == MarquageJour::Cree) {
        QVERIFY(lireJour(pointval(), per.CARTE, date));
        POINTVAL relu = pointval().tampon;
        // The created day is exactly JourVide and carries the employee's name and matricule.
        QCOMPARE(relu, JourVide(per, date));
        QCOMPARE(relu.NOM, QStringLiteral("Dupont"));
        QCOMPARE(relu.MATRICULE, QStringLiteral("0000000042"));
    }
}

void TstJournees::marquerBasculeDansLesDeuxSens() {
    PERSONNEL per = Absent();
    const qint32 jour = D("09/04/2008");
    // Punches at 480 and 720 minutes, 08:00 and 12:00, inside the period.
    ajouterJour(AvecPointages(per, jour, {480, 720}));

    QCOMPARE(MarquerJourInactif(pointval(), per, jour), MarquageJour::Inactive);
    QVERIFY(lireJour(pointval(), per.CARTE, jour));
    QCOMPARE(int(pointval().tampon.INACTIF), 1);
    POINTVAL attendu = AvecPointages(per, jour, {480, 720});
    attendu.INACTIF = 1;
    QCOMPARE(pointval().tampon, attendu); // the punches stay as they were

    // The period is removed from the employee: the day counts again.
    per.PERIODE_INACTIVITE_DEBUT[0] = 0;
    per.PERIODE_INACTIVITE_FIN[0] = 0;
    // Zero start and end remove period 1, so 09/04 counts again and only the INACTIF flag is
    // cleared.
    QCOMPARE(MarquerJourInactif(pointval(), per, jour), MarquageJour::Reactive);
    QVERIFY(lireJour(pointval(), per.CARTE, jour));
    QCOMPARE(pointval().tampon, AvecPointages(per, jour, {480, 720}));

    // Leaving the company makes it inactive again; nothing is ever added or removed.
    per.DATE_DEBAUCHE = D("08/04/2008");
    // A leave date of 08/04, before 09/04, flags the same record again without creating a second
    // one.
    QCOMPARE(MarquerJourInactif(pointval(), per, jour), MarquageJour::Inactive);
    QCOMPARE(pointval().nombre(), 1);
}

// A second station watches the record: its rewrite fails only if the marking wrote in between.
void TstJournees::marquerEcritSeulementQuandCaChange() {
    const PERSONNEL per = Absent();
    const qint32 actif = D("16/04/2008");
    const qint32 inactif = D("10/04/2008");
    ajouterJour(AvecPointages(per, actif, {480}));
    POINTVAL dejaMarque = AvecPointages(per, inactif, {480});
    dejaMarque.INACTIF = 1;
    ajouterJour(dejaMarque);

    // The second session on the same store watches one record. Its rewrite succeeds only if
    // MarquerJourInactif did not write that record in between.
    auto autre = (*m_d).autreSession();
    autre->acquerir(autre->pointval);
    auto surveiller = [&](qint32 date) {
        QVERIFY(lireJour(autre->pointval, per.CARTE, date));
        autre->pointval.surveiller();
    };

    // An active day already unflagged and an inactive day already flagged both give Rien, with no
    // write.
    for (qint32 date : {actif, inactif}) {
        surveiller(date);
        QCOMPARE(MarquerJourInactif(pointval(), per, date), MarquageJour::Rien);
        QCOMPARE(autre->pointval.reecrire(), int(FichierOk));
    }

    PERSONNEL parti = per;
    parti.DATE_DEBAUCHE = D("15/04/2008");
    surveiller(actif);
    // Leaving on 15/04 makes 16/04 inactive; that write makes the watcher's rewrite return
    // ModifieAilleurs.
    QCOMPARE(MarquerJourInactif(pointval(), parti, actif), MarquageJour::Inactive);
    QCOMPARE(autre->pointval.reecrire(), int(ModifieAilleurs));
    autre->liberer(autre->pointval);
}

// The daily initialisation runs over the same days at every start: the second run changes nothing.
void TstJournees::marquerDeuxFoisMemeResultat() {
    const PERSONNEL per = Absent();
    qint32 lundi = 0, dimanche = 0;
    // 09/04/2008 is a Wednesday, so the week is Monday 07/04 to Sunday 13/04, exactly the period.
    // The loops cover 31/03 to 20/04, 21 days.
    BornesSemaineDeDate(D("09/04/2008"), &lundi, &dimanche);
    ajouterJour(AvecPointages(per, D("08/04/2008"), {480, 720}));

    for (qint32 j = lundi - 7; j <= dimanche + 7; ++j)
        MarquerJourInactif(pointval(), per, j);
    // Seven days before and after the period are created; the period's own days are not,
    // except the one that already had a record, now marked.
    QCOMPARE(pointval().nombre(), 15);
    QVERIFY(lireJour(pointval(), per.CARTE, D("08/04/2008")));
    QCOMPARE(int(pointval().tampon.INACTIF), 1);
    // Marking keeps the 08:00–12:00 total of 240 minutes.
    QCOMPARE(int(pointval().tampon.TOTAL), 240);

    for (qint32 j = lundi - 7; j <= dimanche + 7; ++j)
        QCOMPARE(MarquerJourInactif(pointval(), per, j), MarquageJour::Rien);
    // The second pass reports Rien for every day (checked in the loop above), and the count stays
    // 15.
    QCOMPARE(pointval().nombre(), 15);
}

void TstJournees::jourDuPointage_data() {
    QTest::addColumn<int>("decalageMinuit");
    QTest::addColumn<int>("extension");
    QTest::addColumn<QList<int>>("veille"); // origin line of d - 1; empty: no record
    QTest::addColumn<bool>("jourExiste");   // a record of d exists
    QTest::addColumn<int>("heure");
    QTest::addColumn<QString>("issue");
    QTest::addColumn<int>("stockee");

    // d is 16/04/2008 and times are minutes. "oui" means the record must be created, "non" that it
    // exists. A punch sent back is stored at heure + 1440: 360 becomes 1800, 300 becomes 1740.
    // Here 22:00 (1320) is open on d-1, and 1800 - 1320 = 480 ≤ 600.
    QTest::newRow("nuit fermée la veille")
        << 0 << 600 << QList<int>{1320} << false << 360 << "j-1=non" << 1800;
    // With extension 420 the gap of 480 is too long, so the punch stays on d.
    QTest::newRow("extension trop courte, jour à créer")
        << 0 << 420 << QList<int>{1320} << false << 360 << "j=oui" << 360;
    QTest::newRow("extension trop courte, jour existant")
        << 0 << 420 << QList<int>{1320} << true << 360 << "j=non" << 360;
    // Midnight shifted to 06:00 sends 06:00 back even without a record on d-1.
    QTest::newRow("minuit décalé, veille à créer")
        << 360 << 0 << QList<int>{} << false << 360 << "j-1=oui" << 1800;
    QTest::newRow("minuit décalé, veille existante")
        << 360 << 0 << QList<int>{480, 1020} << false << 300 << "j-1=non" << 1740;
    QTest::newRow("sans veille") << 0 << 600 << QList<int>{} << false << 480 << "j=oui" << 480;
    QTest::newRow("veille complète, jour existant")
        << 0 << 600 << QList<int>{480, 1020} << true << 480 << "j=non" << 480;
}

void TstJournees::jourDuPointage() {
    QFETCH(int, decalageMinuit);
    QFETCH(int, extension);
    QFETCH(QList<int>, veille);
    QFETCH(bool, jourExiste);
    QFETCH(int, heure);
    QFETCH(QString, issue);
    QFETCH(int, stockee);

    PERSONNEL per = Embauche2008(7, QStringLiteral("Martin"), QStringLiteral("Paul"));
    per.DECALAGE_MINUIT = static_cast<qint16>(decalageMinuit);
    per.EXTENSION = static_cast<qint16>(extension);
    const qint32 d = D("16/04/2008");
    if (!veille.isEmpty()) {
        POINTVAL v = JourVide(per, d - 1);
        for (int i = 0; i < veille.size(); ++i)
            v.POINTAGE_ORIGINE[i] = static_cast<qint16>(veille[i]);
        ajouterJour(v);
    }
    if (jourExiste) ajouterJour(AvecPointages(per, d, {1000}));
    // Another employee's records never count.
    ajouterJour(AvecPointages(Embauche2008(8, "Autre", "Un"), d - 1, {1320}));

    // The open 22:00 record of card 8 on d-1 must not pull card 7's punch back, as in the "sans
    // veille" row.
    IssuePointage obtenue{};
    const JourPointage j = JourDuPointage(pointval(), per.CARTE, d, heure, per, &obtenue);
    QCOMPARE(TexteIssue(obtenue), issue);
    QCOMPARE(int(j.heure), stockee);
    // The day is d - 1 exactly when veille is set.
    QCOMPARE(j.jour, j.veille ? d - 1 : d);
    // For an existing record, the buffer holds it, positioned so a rewrite with MODIF = 1 succeeds
    // and reads back.
    if (obtenue == IssuePointage::VeilleExistante || obtenue == IssuePointage::JourExistant) {
        // The record found is in the buffer, current for a rewrite.
        QCOMPARE(pointval().tampon.CARTE, per.CARTE);
        QCOMPARE(pointval().tampon.DATE, j.jour);
        pointval().tampon.MODIF = 1;
        QCOMPARE(pointval().reecrire(), int(FichierOk));
        QVERIFY(lireJour(pointval(), per.CARTE, j.jour));
        QCOMPARE(int(pointval().tampon.MODIF), 1);
    }
}

void TstJournees::premierEtDernier() {
    // Cards 42, 7, 9999 and 300 are added out of order.
    for (const PERSONNEL& p : {Embauche2008(42, "martin", "Paul"), Embauche2008(7, "Zola", "Émile"),
                               Embauche2008(9999, "Abel", "Anne"), Embauche2008(300, "Dupont", "Jean")}) {
        personnel().tampon = p;
        QCOMPARE(personnel().ajouter(), int(FichierOk));
    }
    qint16 premiere = 0, derniere = 0;
    QCOMPARE(PremierEtDernier(personnel(), PER::K_CARTE, &PERSONNEL::CARTE, &premiere, &derniere),
             int(FichierOk));
    // The lowest and highest card come from the K_CARTE order, whatever the insertion order.
    QCOMPARE(int(premiere), 7);
    QCOMPARE(int(derniere), 9999);

    QString premierNom, dernierNom;
    PremierEtDernier(personnel(), PER::K_NOM_PRENOM, &PERSONNEL::NOM, &premierNom, &dernierNom);
    QCOMPARE(premierNom, QStringLiteral("Abel"));
    // Sorted by byte value, lowercase "martin" would come after "Zola"; the expected values rule
    // that out.
    QCOMPARE(dernierNom, QStringLiteral("Zola")); // "martin" sorts without regard to case

    QString premierMat, dernierMat;
    PremierEtDernier(personnel(), PER::K_MATRICULE, &PERSONNEL::MATRICULE, &premierMat, &dernierMat);
    // The expected matricules are the cards zero-padded to ten digits.
    QCOMPARE(premierMat, QStringLiteral("0000000007"));
    QCOMPARE(dernierMat, QStringLiteral("0000009999"));

    // Dates are added out of order too; K_DATE_CARTE gives 02/01 first and 16/04 last.
    ajouterJour(JourVide(Embauche2008(42, "martin", "Paul"), D("02/01/2008")));
    ajouterJour(JourVide(Embauche2008(7, "Zola", "Émile"), D("16/04/2008")));
    ajouterJour(JourVide(Embauche2008(7, "Zola", "Émile"), D("03/01/2008")));
    qint32 debut = 0, fin = 0;
    PremierEtDernier(pointval(), POV::K_DATE_CARTE, &POINTVAL::DATE, &debut, &fin);
    QCOMPARE(DateEnTexte(debut), QStringLiteral("02/01/2008"));
    QCOMPARE(DateEnTexte(fin), QStringLiteral("16/04/2008"));
}

void TstJournees::premierEtDernierFichierVide() {
    // Whatever an earlier read left in the buffer does not leak into the results.
    personnel().tampon = Embauche2008(42, "Dupont", "Jean");
    // Both outputs start at -1, so the zeros checked below must come from PremierEtDernier on an
    // empty table.
    qint16 premiere = -1, derniere = -1;
    QVERIFY(PremierEtDernier(personnel(), PER::K_CARTE, &PERSONNEL::CARTE, &premiere, &derniere) !=
            FichierOk);
    QCOMPARE(int(premiere), 0);
    QCOMPARE(int(derniere), 0);
    QString nom = "x";
    // A null last output is accepted, and the first is still cleared to an empty string.
    PremierEtDernier(personnel(), PER::K_NOM_PRENOM, &PERSONNEL::NOM, &nom, static_cast<QString*>(nullptr));
    QCOMPARE(nom, QString());
}

QTEST_GUILESS_MAIN(TstJournees)
#include "tst_journees.moc"
