/*
 * Checks the correction log: each save of a week grid, or erase of a user line, that writes a day
 * appends one CORRECTION entry. The entry holds the operator, the moment, the employee and the
 * day's punches and total before and after. Each test runs on an EssaiInstallation whose clock
 * stands at Maintenant. preparer() sets the operator through USER, opens the personnel and
 * pointval tables and adds employee 42, and terminer() releases the tables in reverse order.
 * journal() reads the log back from its own file and requires that read to succeed, while
 * SurLeFichier changes that file from outside so that it refuses writes.
 */
#include "degats.h"
#include "donneestemp.h"
#include "employes.h"
#include "essai.h"
#include "horlogefixe.h"
#include "review/journalcorrections.h"
#include "review/semainecorrection.h"
#include "store/fichiers.h"
#include "store/sqlite.h"

#include <QDir>
#include <QTest>
#include <memory>

namespace {

// Monday 14/04/2008; the clock stands on Wednesday 16/04/2008 at 10:15:42.
const qint32 Lundi = D(QStringLiteral("14/04/2008"));
// Expected moment of every entry written before a test moves the clock;
// entreesAjouteesJamaisReecrites moves it one hour on.
const QDateTime Maintenant(QDate(2008, 4, 16), QTime(10, 15, 42));

using Ligne = std::array<qint16, PointagesParJour>;

// Builds a full punch row in minutes since midnight: every slot starts as POINTAGE_VIDE and the
// given values fill slots from the first, so LigneDe({480, 720}) holds 8.00 and 12.00 followed by
// empty slots.
Ligne LigneDe(std::initializer_list<int> minutes) {
    Ligne l;
    l.fill(POINTAGE_VIDE);
    int i = 0;
    for (int m : minutes)
        l[i++] = qint16(m);
    return l;
}

// Runs one statement on a data file from outside Kad, as another program would.
void SurLeFichier(const QString& chemin, const char* sql) {
    int rc = 0;
    // The file is opened read-write without a create flag, so it must already exist; a failing
    // QCOMPARE returns from this helper only, and the calling test goes on but is marked failed.
    BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READWRITE, &rc);
    QCOMPARE(rc, SQLITE_OK);
    QCOMPARE(Executer(db.get(), sql), SQLITE_OK);
}

} // namespace

class TestJournalCorrections : public EssaiInstallation {
    Q_OBJECT

public:
    TestJournalCorrections()
        : EssaiInstallation(Maintenant) {}

private slots:
    void initTestCase();
    void cleanupTestCase();

    void operateur_data();
    void operateur();
    void uneEntreeParJourEcrit_data();
    void uneEntreeParJourEcrit();
    void entreeAvantApres();
    void entreesAjouteesJamaisReecrites();
    void effacement_data();
    void effacement();
    void journalRefuseLaisseLeJour();
    void journalAbsentLectureVide();
    void journalIllisibleEnMots_data();
    void journalIllisibleEnMots();
    void texteLigne_data();
    void texteLigne();
    void champsCsv();

private:
    void preparer() override;
    void terminer() override;
    void ajouter(const PERSONNEL& p);
    void ajouter(const POINTVAL& p);
    POINTVAL lire(qint16 carte, qint32 date);
    QList<CORRECTION> journal();

    // Values of USER and LOGNAME found at start, put back by cleanupTestCase because the tests
    // overwrite them.
    QByteArray m_user, m_logname;
};

void TestJournalCorrections::initTestCase() {
    m_user = qgetenv("USER");
    m_logname = qgetenv("LOGNAME");
}

void TestJournalCorrections::cleanupTestCase() {
    qputenv("USER", m_user);
    qputenv("LOGNAME", m_logname);
}

void TestJournalCorrections::preparer() {
    // Every entry a test writes records this name as OPERATEUR unless the test sets USER again, as
    // entreesAjouteesJamaisReecrites does.
    qputenv("USER", "inspectrice");
    Donnees& d = this->d();
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
    ajouter(Employe(42, "Martin", "Paul"));
}

void TestJournalCorrections::terminer() {
    Donnees& d = this->d();
    d.liberer(d.pointval);
    d.liberer(d.personnel);
}

void TestJournalCorrections::ajouter(const PERSONNEL& p) {
    Ajouter(d(), p);
}

void TestJournalCorrections::ajouter(const POINTVAL& p) {
    Ajouter(d(), p);
}

POINTVAL TestJournalCorrections::lire(qint16 carte, qint32 date) {
    return Relire(d(), carte, date);
}

QList<CORRECTION> TestJournalCorrections::journal() {
    int code = -1;
    const QList<CORRECTION> entrees = LireJournalCorrections(installation().chemins(), &code);
    // QCOMPARE returns from the function it sits in when it fails, which cannot compile in a
    // function returning a list; the lambda gives it a void function to leave, the failure is
    // still recorded, and the entries are returned anyway.
    [&] { QCOMPARE(code, int(FichierOk)); }();
    return entrees;
}

void TestJournalCorrections::operateur_data() {
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("logname");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("USER") << QByteArray("marie") << QByteArray("autre") << "marie";
    QTest::newRow("LOGNAME quand USER est vide") << QByteArray("") << QByteArray("paul") << "paul";
    QTest::newRow("blancs ôtés") << QByteArray(" jean ") << QByteArray() << "jean";
}

void TestJournalCorrections::operateur() {
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, logname);
    QFETCH(QString, attendu);
    qputenv("USER", user);
    qputenv("LOGNAME", logname);
    // USER wins when it is not empty, LOGNAME stands in for an empty USER, and surrounding blanks
    // are trimmed: " jean " gives "jean".
    QCOMPARE(OperateurSession(), attendu);
}

// Monday and Wednesday are typed; the pass writes (or not, by the answer) and the log gets one
// entry per day written, none for the untouched days.
void TestJournalCorrections::uneEntreeParJourEcrit_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<int>("entrees");
    const int autres = int(ModeSauvegarde::Autres), annulation = int(ModeSauvegarde::Annulation);
    // A row with answer 0 queues no dialogue answer; only the Non answers leave both typed days
    // unwritten and the log empty.
    QTest::newRow("Sauver") << int(ModeSauvegarde::Aucun) << 0 << 2;
    QTest::newRow("autres Oui") << autres << int(BoutonOui) << 2;
    QTest::newRow("autres Ok") << autres << int(BoutonOK) << 2;
    QTest::newRow("autres Non") << autres << int(BoutonNon) << 0;
    QTest::newRow("quitter Oui") << annulation << int(BoutonOui) << 2;
    QTest::newRow("quitter Non") << annulation << int(BoutonNon) << 0;
}

void TestJournalCorrections::uneEntreeParJourEcrit() {
    QFETCH(int, mode);
    QFETCH(int, reponse);
    QFETCH(int, entrees);
    const PERSONNEL per = Employe(42, "Martin", "Paul");
    // Five identical weekdays of 8.00-12.00 13.00-17.00, so only the two typed days differ from
    // what is stored.
    for (int j = 0; j < 5; ++j)
        ajouter(AvecPointages(per, Lundi + j, {480, 720, 780, 1020}));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // Row 1 is Monday and row 3 Wednesday, as the JOUR values checked below show; column 4
    // replaces Monday's 17.00 (1020) with 17.30, and column 1 replaces Wednesday's 8.00 with 7.45.
    QCOMPARE(s.saisir(1, 4, "17.30"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(3, 1, "7.45"), SaisieCellule::Acceptee);
    s.definirMode(ModeSauvegarde(mode));
    if (reponse) Dialogue::repondre(reponse);
    s.sauver();

    const QList<CORRECTION> j = journal();
    QCOMPARE(j.size(), entrees);
    if (entrees == 0) return;
    QCOMPARE(j[0].JOUR, Lundi);
    QCOMPARE(j[1].JOUR, Lundi + 2);
    // Numbers start at 1 and follow the order in which days were written, Monday before Wednesday.
    QCOMPARE(j[0].NUMERO, 1);
    QCOMPARE(j[1].NUMERO, 2);
    // What the log says "after" is what the day record now holds.
    for (const CORRECTION& e : j) {
        const POINTVAL pov = lire(42, e.JOUR);
        QCOMPARE(e.TOTAL_APRES, pov.TOTAL);
        QVERIFY(
            std::equal(e.POINTAGE_APRES.begin(), e.POINTAGE_APRES.end(), pov.POINTAGE_UTILISATEUR.begin()));
    }
    // A second pass with nothing changed adds nothing.
    s.definirMode(ModeSauvegarde::Aucun);
    QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
    QCOMPARE(journal().size(), entrees);
}

void TestJournalCorrections::entreeAvantApres() {
    const PERSONNEL per = Employe(42, "Martin", "Paul");
    ajouter(AvecPointages(per, Lundi + 1, {480, 720, 780, 1020}));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // A night shift replaces the day's four punches.
    for (int c = 3; c <= 4; ++c)
        QCOMPARE(s.saisir(2, c, ""), SaisieCellule::Acceptee);
    // After columns 3 and 4 are emptied, 22 and 6 are typed; the exit after midnight is stored as
    // 1800 minutes (30 h), so the after line is {1320, 1800}.
    QCOMPARE(s.saisir(2, 1, "22"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(2, 2, "6"), SaisieCellule::Acceptee);
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);

    const QList<CORRECTION> j = journal();
    QCOMPARE(j.size(), 1);
    const CORRECTION& e = j[0];
    QCOMPARE(e.NUMERO, 1);
    // MomentCorrection joins the entry's date and time; with the clock fixed it equals Maintenant
    // exactly.
    QCOMPARE(MomentCorrection(e), Maintenant);
    QCOMPARE(e.OPERATEUR, QStringLiteral("inspectrice"));
    QCOMPARE(e.NATURE, quint8(CORRECTION::Grille));
    QCOMPARE(e.CARTE, qint16(42));
    // Name, first name and matricule are copied from employee 42's record into the entry.
    QCOMPARE(e.NOM, QStringLiteral("Martin"));
    QCOMPARE(e.PRENOM, QStringLiteral("Paul"));
    QCOMPARE(e.MATRICULE, QStringLiteral("0000000042"));
    QCOMPARE(e.JOUR, Lundi + 1);
    QCOMPARE(e.POINTAGE_AVANT, LigneDe({480, 720, 780, 1020}));
    // Before: 240 + 240 minutes; after: 1800 - 1320 = 480, so the total is unchanged while the
    // punches differ.
    QCOMPARE(e.TOTAL_AVANT, qint16(480));
    QCOMPARE(e.POINTAGE_APRES, LigneDe({1320, 1800}));
    QCOMPARE(e.TOTAL_APRES, qint16(480));
}

// Later writes of the same day add entries; the earlier ones stay as they were.
void TestJournalCorrections::entreesAjouteesJamaisReecrites() {
    const PERSONNEL per = Employe(42, "Martin", "Paul");
    ajouter(AvecPointages(per, Lundi, {480, 720}));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // Monday's exit 12.00 becomes 12.30 (750), and the total goes from 240 to 270.
    QCOMPARE(s.saisir(1, 2, "12.30"), SaisieCellule::Acceptee);
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    const QList<CORRECTION> premiere = journal();
    QCOMPARE(premiere.size(), 1);

    // A second operator and a clock one hour later set the second entry apart from the first.
    qputenv("USER", "gerard");
    horloge().fixer(Maintenant.addSecs(3600));
    QCOMPARE(s.saisir(1, 2, "13"), SaisieCellule::Acceptee);
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);

    const QList<CORRECTION> j = journal();
    QCOMPARE(j.size(), 2);
    // The whole first entry compares equal to the copy read before the second save, so appending
    // did not touch it.
    QCOMPARE(j[0], premiere[0]);
    QCOMPARE(j[1].NUMERO, 2);
    QCOMPARE(j[1].OPERATEUR, QStringLiteral("gerard"));
    QCOMPARE(MomentCorrection(j[1]), Maintenant.addSecs(3600));
    QCOMPARE(j[1].POINTAGE_AVANT, j[0].POINTAGE_APRES);
    // 270 is 750 - 480 from the first save; typing 13 gives 780 - 480 = 300.
    QCOMPARE(j[1].TOTAL_AVANT, qint16(270));
    QCOMPARE(j[1].TOTAL_APRES, qint16(300));
}

void TestJournalCorrections::effacement_data() {
    QTest::addColumn<int>("reponse");
    QTest::addColumn<bool>("faite");
    QTest::newRow("Oui") << int(BoutonOui) << true;
    QTest::newRow("Annuler") << int(BoutonAnnuler) << false;
}

void TestJournalCorrections::effacement() {
    QFETCH(int, reponse);
    QFETCH(bool, faite);
    ajouter(AvecPointages(Employe(42, "Martin", "Paul"), Lundi, {480, 720, 780, 1020}));
    // Position of the pointval table right after the add, handed to EffacerLigneUtilisateur as the
    // line to erase.
    const Position p = (d()).pointval.position();
    Dialogue::repondre(reponse);
    // Oui lets the erase go on and returns true; Annuler returns false and leaves the log empty.
    QCOMPARE(EffacerLigneUtilisateur(d(), p), faite);

    const QList<CORRECTION> j = journal();
    QCOMPARE(j.size(), faite ? 1 : 0);
    if (!faite) return;
    QCOMPARE(j[0].NATURE, quint8(CORRECTION::Effacement));
    QCOMPARE(j[0].JOUR, Lundi);
    QCOMPARE(j[0].POINTAGE_AVANT, LigneDe({480, 720, 780, 1020}));
    QCOMPARE(j[0].TOTAL_AVANT, qint16(480));
    // An erase logs an all-empty after line and a zero total.
    QCOMPARE(j[0].POINTAGE_APRES, LigneDe({}));
    QCOMPARE(j[0].TOTAL_APRES, qint16(0));
}

// When the log refuses the entry, the day record is not written either, the operator is told
// which file failed, and the typed line stays in the grid to be saved again.
void TestJournalCorrections::journalRefuseLaisseLeJour() {
    ajouter(AvecPointages(Employe(42, "Martin", "Paul"), Lundi, {480, 720}));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisir(1, 2, "12.30"), SaisieCellule::Acceptee);
    // The trigger makes every INSERT into the log's CORRECTION table abort, so the next save fails
    // when it writes to the log.
    SurLeFichier(installation().chemins().correction,
                 "CREATE TRIGGER refus BEFORE INSERT ON CORRECTION BEGIN SELECT RAISE(ABORT, 'refus'); END");

    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Echec);
    // Monday still holds 720 and total 240, not the typed 12.30: the day record is not written
    // without its entry.
    QCOMPARE(lire(42, Lundi).POINTAGE_UTILISATEUR[1], qint16(720));
    QCOMPARE(lire(42, Lundi).TOTAL, qint16(240));
    const QList<MessageBoite> montres = Dialogue::montres();
    QCOMPARE(montres.size(), 1);
    QCOMPARE(montres[0].titre, QStringLiteral("Erreur en mise à jour"));
    QVERIFY2(montres[0].texte.endsWith(QStringLiteral("Cause probable : CORRECTION.")),
             qPrintable(montres[0].texte));
    // Monday stays marked as changed in the grid, and no transaction is left open on the data
    // connection, so the retry below can start a fresh one.
    QVERIFY(s.jourChange(1));
    QVERIFY(!(d()).connexion().enTransaction());

    SurLeFichier(installation().chemins().correction, "DROP TRIGGER refus");
    // With the trigger gone the same pending line saves; the log then holds exactly one entry, so
    // the failed attempt left none.
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    QCOMPARE(lire(42, Lundi).POINTAGE_UTILISATEUR[1], qint16(750));
    QCOMPARE(journal().size(), 1);
}

void TestJournalCorrections::journalAbsentLectureVide() {
    QVERIFY(!QFile::exists(installation().chemins().correction));
    // journal() also checks that the read reported FichierOk, so a missing log reads as an empty
    // log and not as an error.
    QVERIFY(journal().isEmpty());
    // Reading does not create it.
    QVERIFY(!QFile::exists(installation().chemins().correction));
}

// A log that cannot be read is told in words, as the standard messages tell an error: the
// engine's text, then its code in parentheses.
void TestJournalCorrections::journalIllisibleEnMots_data() {
    QTest::addColumn<QString>("degat");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("erreur");
    // Three damages: another table layout, bytes that are not a database, and a directory where
    // the file should be; the first two report FichierInvalide, the directory ErreurSysteme with
    // the system error number.
    QTest::newRow("autre disposition")
        << "autre disposition" << int(FichierInvalide) << "Fichier invalide : disposition différente (47)";
    QTest::newRow("pas une base") << "pas une base" << int(FichierInvalide)
                                  << "Fichier invalide : file is not a database (47)";
    QTest::newRow("un répertoire à sa place")
        << "répertoire" << int(ErreurSysteme) << QStringLiteral(" (%1)").arg(EISDIR);
}

void TestJournalCorrections::journalIllisibleEnMots() {
    QFETCH(QString, degat);
    QFETCH(int, code);
    QFETCH(QString, erreur);
    const QString chemin = installation().chemins().correction;
    if (degat == QStringLiteral("répertoire"))
        QVERIFY(QDir().mkpath(chemin));
    else
        Endommager(chemin,
                   degat == QLatin1String("pas une base") ? Degat::PasUneBase : Degat::AutreDisposition);
    ErreurFichier e;
    // Both overloads are checked: the one filling an ErreurFichier gives code and text, and the
    // one taking a plain int must report the same code.
    QVERIFY(LireJournalCorrections(chemin, &e).isEmpty());
    QVERIFY2(e.code == code, qPrintable(e.texte));
    int seulCode = -1;
    LireJournalCorrections(chemin, &seulCode);
    QCOMPARE(seulCode, code);
    const QString texte = TexteLectureJournalImpossible(chemin, e);
    // The message names the path, then ends with the error text and its code in parentheses; the
    // form "(code n)" must never appear.
    QVERIFY2(texte.startsWith("lecture du journal des corrections " + chemin + " impossible : "),
             qPrintable(texte));
    QVERIFY2(texte.endsWith(erreur), qPrintable(texte));
    QVERIFY(!texte.contains(QLatin1String("(code ")));
}

void TestJournalCorrections::texteLigne_data() {
    QTest::addColumn<Ligne>("ligne");
    QTest::addColumn<QString>("texte");
    // Minutes print as H.MM and each pair as entry-exit, with pairs joined by a space; 1800 prints
    // as 6.00 past midnight, a missing side is left blank, and an empty pair in the middle prints
    // as a lone dash.
    QTest::newRow("vide") << LigneDe({}) << "";
    QTest::newRow("journée") << LigneDe({480, 720, 780, 1020}) << "8.00-12.00 13.00-17.00";
    QTest::newRow("nuit") << LigneDe({1320, 1800}) << "22.00-6.00";
    QTest::newRow("sortie manquante") << LigneDe({480}) << "8.00-";
    QTest::newRow("entrée manquante") << LigneDe({POINTAGE_VIDE, 720}) << "-12.00";
    QTest::newRow("paire vide au milieu")
        << LigneDe({480, 720, POINTAGE_VIDE, POINTAGE_VIDE, 840, 1080}) << "8.00-12.00 - 14.00-18.00";
}

void TestJournalCorrections::texteLigne() {
    QFETCH(Ligne, ligne);
    QFETCH(QString, texte);
    QCOMPARE(TexteLigneCorrection(ligne), texte);
}

void TestJournalCorrections::champsCsv() {
    CORRECTION e;
    e.NUMERO = 7;
    e.DATE = D(QStringLiteral("16/04/2008"));
    // HEURE counts seconds since midnight: 9*3600 + 5*60 + 3 = 32703, printed 09:05:03.
    e.HEURE = 9 * 3600 + 5 * 60 + 3;
    e.OPERATEUR = QStringLiteral("marie");
    e.NATURE = CORRECTION::Effacement;
    e.CARTE = 42;
    e.MATRICULE = QStringLiteral("A12");
    e.NOM = QStringLiteral("Martin");
    e.PRENOM = QStringLiteral("Paul");
    e.JOUR = Lundi;
    e.POINTAGE_AVANT = LigneDe({480, 720});
    e.TOTAL_AVANT = 240;
    e.POINTAGE_APRES = LigneDe({});
    e.TOTAL_APRES = 0;
    // Totals print as H.MM even when zero (240 gives 4.00, 0 gives 0.00), an empty line gives an
    // empty field, and NATURE Effacement prints as its name.
    const QStringList attendus{"7",          "16/04/2008", "09:05:03", "marie", "Effacement",
                               "42",         "A12",        "Martin",   "Paul",  "14/04/2008",
                               "8.00-12.00", "4.00",       "",         "0.00"};
    QCOMPARE(ChampsCorrection(e), attendus);
    // The header list must have as many columns as one entry has fields, 14 here.
    QCOMPARE(EnTetesCorrections().size(), attendus.size());
}

QTEST_GUILESS_MAIN(TestJournalCorrections)
#include "tst_journalcorrections.moc"
