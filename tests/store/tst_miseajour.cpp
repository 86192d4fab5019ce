/*
 * Checks the record update routines against real data files. MettreAJourPersonnel carries an
 * identity change into every day record of an employee, and its counterparts are
 * SupprimerPersonnel, MettreAJourParametre, AjouterEnregistrement, ModifierEnregistrement and
 * SupprimerEnregistrement. Each test gets a new DonneesTemp from init, with PERSONNEL, POINTVAL
 * and PARAMETRE acquired, and loses it in cleanup. The boxes shown are read back through
 * Dialogue::montres(), and answers are queued in advance with Dialogue::repondre. Other stations
 * are played either by autreSession() or by a raw SQLite handle opened with baseBrute. Each
 * failure test compares the records before and after, to prove that nothing was half-written.
 */
#include "donneestemp.h"
#include "employes.h"
#include "store/miseajour.h"
#include "store/sqlite.h"

#include <QTest>

namespace {

// Date of the first day record that creer writes; each later record adds one.
constexpr qint32 PremierJour = 39000;

// A day with two pairs, a total and flags that must survive any change of identity.
POINTVAL jour(const PERSONNEL& p, qint32 date) {
    POINTVAL v;
    IdentiteEmploye::de(p).copierDans(v);
    v.DATE = date;
    v.viderPointages();
    // The first punch varies with the date (date % 7) and INACTIF alternates with its parity, so
    // records that moved or swapped would not compare equal.
    v.POINTAGE_ORIGINE[0] = qint16(478 + date % 7);
    v.POINTAGE_ORIGINE[1] = 720;
    v.POINTAGE_PROGRAMME[0] = 480;
    v.POINTAGE_PROGRAMME[1] = 720;
    v.POINTAGE_UTILISATEUR[0] = 480;
    v.POINTAGE_UTILISATEUR[1] = 1470;
    v.TERMINAL[0] = 3;
    v.TOTAL = 990;
    v.MODIF = 1;
    v.INACTIF = quint8(date % 2);
    v.NUM_SEMAINE = 12;
    v.NUM_ANNEE = 2008;
    return v;
}

// Every day record in the order of the primary key.
QList<POINTVAL> journees(Donnees& d) {
    QList<POINTVAL> r;
    // Reading along K_CARTE_DATE gives a fixed order, so lists taken before and after an update
    // compare element by element.
    d.pointval.positionnerCle(POV::K_CARTE_DATE);
    while (d.pointval.suivant() == FichierOk)
        r.append(d.pointval.tampon);
    return r;
}

QList<POINTVAL> journeesDe(Donnees& d, qint16 carte) {
    QList<POINTVAL> r;
    // Filters on the card after reading everything, so it finds records whatever their other
    // identity fields hold.
    for (const POINTVAL& v : journees(d))
        if (v.CARTE == carte) r.append(v);
    return r;
}

// Raw access to one data file, as another program on another station would have it.
BaseSqlite baseBrute(const QString& chemin) {
    int rc = SQLITE_OK;
    BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READWRITE, &rc);
    // On a failed open it returns an empty handle, which the callers' QVERIFY(lecteur) catches.
    return rc == SQLITE_OK ? std::move(db) : BaseSqlite();
}

QStringList textes(const QList<MessageBoite>& messages) {
    QStringList r;
    for (const MessageBoite& m : messages)
        r.append(m.titre + QLatin1String(" | ") + m.texte);
    return r;
}

} // namespace

class TestMiseAJour : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test starts from a new data set, so records, counts and watched versions never leak
        // between tests.
        m_d = std::make_unique<DonneesTemp>();
        d().acquerir(d().personnel);
        d().acquerir(d().pointval);
        d().acquerir(d().parametre);
    }
    void cleanup() { m_d.reset(); }

    void changementDIdentiteReporte_data();
    void changementDIdentiteReporte();
    void sansChangementDIdentiteLesJourneesRestent();
    void echecEnCoursToutEstAnnule_data();
    void echecEnCoursToutEstAnnule();
    void validationRefuseeRienNEstEcrit();
    void transactionImpossible();
    void suppressionDeQuatreCentsJournees();
    void suppressionEchoueeNeSupprimeRien();
    void modifieParUneAutreStation();
    void parametresModifiesParUneAutreStation();
    void parametresEcrits();
    void ajoutDoublonNommeLaPremiereCle_data();
    void ajoutDoublonNommeLaPremiereCle();
    void ajoutRefuseAutrementMessage14();
    void modificationAvecReprise_data();
    void modificationAvecReprise();
    void suppressionAvecConfirmation_data();
    void suppressionAvecConfirmation();

private:
    // The first * reaches the DonneesTemp held by m_d; the second goes through that object's own
    // operator* to the Donnees.
    Donnees& d() { return **m_d; }
    // Adds the employee and n day records from PremierJour on.
    void creer(const PERSONNEL& p, int jours) {
        // One transaction for the lot: a commit a record would make the tests crawl.
        QCOMPARE(d().pointval.commencerLot(), int(FichierOk));
        // The employee is added inside the same lot as its days; with jours at 0 the lot holds
        // only the employee.
        d().personnel.tampon = p;
        QCOMPARE(d().personnel.ajouter(), int(FichierOk));
        for (int i = 0; i < jours; ++i) {
            d().pointval.tampon = jour(p, PremierJour + i);
            QCOMPARE(d().pointval.ajouter(), int(FichierOk));
        }
        QCOMPARE(d().pointval.viderLot(), int(FichierOk));
    }
    bool lireEmploye(qint16 carte) {
        d().personnel.tampon.CARTE = carte;
        // Returns false when no employee has the card, which the deletion tests use to prove that
        // the record is gone.
        if (d().personnel.lire(PER::K_CARTE) != FichierOk) return false;
        // The record just read is watched, so that a later update can tell whether another station
        // rewrote it meanwhile.
        d().personnel.surveiller();
        return true;
    }

    std::unique_ptr<DonneesTemp> m_d;
};

void TestMiseAJour::changementDIdentiteReporte_data() {
    QTest::addColumn<int>("carte");
    QTest::addColumn<QString>("matricule");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");

    // Each row changes one identity field. "casse seule" changes only the letter case of the name,
    // and "les quatre" changes all four fields at once.
    QTest::newRow("nom") << 42 << "0000000042"
                         << "MARTIN"
                         << "Paul";
    QTest::newRow("prénom") << 42 << "0000000042"
                            << "DUPONT"
                            << "Jean-Paul";
    QTest::newRow("matricule") << 42 << "A42"
                               << "DUPONT"
                               << "Paul";
    QTest::newRow("carte") << 4242 << "0000000042"
                           << "DUPONT"
                           << "Paul";
    QTest::newRow("casse seule") << 42 << "0000000042"
                                 << "Dupont"
                                 << "Paul";
    QTest::newRow("les quatre") << 7 << "X7"
                                << "Durand"
                                << "Éloïse";
}

void TestMiseAJour::changementDIdentiteReporte() {
    QFETCH(int, carte);
    QFETCH(QString, matricule);
    QFETCH(QString, nom);
    QFETCH(QString, prenom);

    // A neighbour with the same surname and card 41 must keep its five days untouched.
    const PERSONNEL voisin = Employe(41, "DUPONT", "Anne");
    creer(voisin, 5);
    const PERSONNEL avant = Employe(42, "DUPONT", "Paul");
    creer(avant, 30);
    const QList<POINTVAL> joursAvant = journeesDe(d(), 42);
    const QList<POINTVAL> joursVoisin = journeesDe(d(), 41);

    QVERIFY(lireEmploye(42));
    // The snapshot is taken before any field is edited; MettreAJourPersonnel compares it with the
    // edited buffer to find the old identity.
    const IdentiteEmploye instantane = IdentiteEmploye::de(d().personnel.tampon);
    d().personnel.tampon.CARTE = qint16(carte);
    d().personnel.tampon.MATRICULE = matricule;
    d().personnel.tampon.NOM = nom;
    d().personnel.tampon.PRENOM = prenom;
    QCOMPARE(MettreAJourPersonnel(d(), instantane), int(MiseAJourFaite));
    QVERIFY(Dialogue::montres().isEmpty());

    const QList<POINTVAL> joursApres = journeesDe(d(), qint16(carte));
    // The count matches, so no day was lost or added; the order matches because all 30 days share
    // the new card and keep their dates.
    QCOMPARE(joursApres.size(), joursAvant.size());
    for (int i = 0; i < joursApres.size(); ++i) {
        POINTVAL attendu = joursAvant[i];
        attendu.CARTE = qint16(carte);
        attendu.MATRICULE = matricule;
        attendu.NOM = nom;
        attendu.PRENOM = prenom;
        QCOMPARE(joursApres[i], attendu); // punches, total and flags unchanged
    }
    QCOMPARE(journeesDe(d(), 41), joursVoisin);
    QVERIFY(lireEmploye(qint16(carte)));
    QCOMPARE(d().personnel.tampon.NOM, nom);
    // POINTVAL goes back to its owner's count.
    QCOMPARE(d().compteur(d().pointval), 1);
}

void TestMiseAJour::sansChangementDIdentiteLesJourneesRestent() {
    creer(Employe(42, "DUPONT", "Paul"), 3);
    const QList<POINTVAL> avant = journees(d());
    QVERIFY(lireEmploye(42));
    const IdentiteEmploye instantane = IdentiteEmploye::de(d().personnel.tampon);
    // EXTENSION is outside the identity, so no day record is rewritten and the list of days stays
    // byte for byte the same.
    d().personnel.tampon.EXTENSION = 120;
    QCOMPARE(MettreAJourPersonnel(d(), instantane), int(MiseAJourFaite));
    QCOMPARE(journees(d()), avant);
    QVERIFY(lireEmploye(42));
    QCOMPARE(d().personnel.tampon.EXTENSION, qint16(120));
}

void TestMiseAJour::echecEnCoursToutEstAnnule_data() {
    QTest::addColumn<bool>("lot");
    QTest::newRow("seul") << false;
    QTest::newRow("dans un lot ouvert par le formulaire") << true;
}

void TestMiseAJour::echecEnCoursToutEstAnnule() {
    QFETCH(bool, lot);
    creer(Employe(42, "DUPONT", "Paul"), 10);
    // A day record left by a former MARTIN Jean on the 6th day: renaming DUPONT into MARTIN Jean
    // collides there on the name-and-date key, after five day records were already rewritten.
    POINTVAL orphelin = jour(Employe(77, "MARTIN", "Jean"), PremierJour + 5);
    // The orphan is added outside creer, so card 77 has days but no employee record.
    d().pointval.tampon = orphelin;
    QCOMPARE(d().pointval.ajouter(), int(FichierOk));
    const QList<POINTVAL> avant = journees(d());

    QVERIFY(lireEmploye(42));
    const IdentiteEmploye instantane = IdentiteEmploye::de(d().personnel.tampon);
    d().personnel.tampon.NOM = "MARTIN";
    d().personnel.tampon.PRENOM = "Jean";
    // In the lot row the update runs inside a transaction the caller already opened; it must still
    // undo everything.
    if (lot) QCOMPARE(d().pointval.commencerLot(), int(FichierOk));
    QCOMPARE(MettreAJourPersonnel(d(), instantane), int(MiseAJourEchouee));
    if (lot) QCOMPARE(d().pointval.viderLot(), int(FichierOk));

    const QList<MessageBoite> vus = Dialogue::montres();
    QCOMPARE(vus.size(), 1);
    QCOMPARE(vus[0].titre, QStringLiteral("Erreur en mise à jour"));
    QVERIFY2(vus[0].texte.startsWith(QStringLiteral("Une erreur (")), qPrintable(vus[0].texte));
    QVERIFY2(vus[0].texte.endsWith(QStringLiteral("(40)) s'est produite lors de la mise à jour d'un fichier. "
                                                  "Cause probable : POINTVAL.")),
             qPrintable(vus[0].texte));
    // The five days already rewritten are back as they were: the update is all or nothing.
    QCOMPARE(journees(d()), avant);
    d().personnel.tampon.CARTE = 42;
    QCOMPARE(d().personnel.lire(PER::K_CARTE), int(FichierOk));
    QCOMPARE(d().personnel.tampon.NOM, QStringLiteral("DUPONT"));
    // The lot, if any, has been closed just above, and no transaction is left open.
    QVERIFY(!d().connexion().enTransaction());
}

void TestMiseAJour::validationRefuseeRienNEstEcrit() {
    creer(Employe(42, "DUPONT", "Paul"), 4);
    const QList<POINTVAL> avant = journees(d());
    // Another station is in the middle of reading the day records: the commit cannot take the file.
    BaseSqlite lecteur = baseBrute(d().chemins().pointval);
    QVERIFY(lecteur);
    // A deferred BEGIN takes no lock; the SELECT that follows opens the read that holds the file
    // until COMMIT.
    QCOMPARE(Executer(lecteur.get(), "BEGIN"), SQLITE_OK);
    QCOMPARE(Executer(lecteur.get(), "SELECT count(*) FROM POINTVAL"), SQLITE_OK);

    QVERIFY(lireEmploye(42));
    const IdentiteEmploye instantane = IdentiteEmploye::de(d().personnel.tampon);
    d().personnel.tampon.NOM = "MARTIN";
    QCOMPARE(MettreAJourPersonnel(d(), instantane), int(MiseAJourEchouee));
    QCOMPARE(Dialogue::montres().size(), 1);
    QCOMPARE(Dialogue::montres()[0].titre, QStringLiteral("Erreur en mise à jour"));
    // The failure is reported on PERSONNEL, even though the day records were written first.
    QVERIFY(Dialogue::montres()[0].texte.endsWith(QStringLiteral("Cause probable : PERSONNEL.")));

    // The reader commits before the checks, so the data can be read back.
    Executer(lecteur.get(), "COMMIT");
    QCOMPARE(journees(d()), avant);
    d().personnel.tampon.CARTE = 42;
    QCOMPARE(d().personnel.lire(PER::K_CARTE), int(FichierOk));
    QCOMPARE(d().personnel.tampon.NOM, QStringLiteral("DUPONT"));
}

void TestMiseAJour::transactionImpossible() {
    creer(Employe(42, "DUPONT", "Paul"), 2);
    // Another station is writing: its transaction holds the files past the 2-second limit.
    auto autre = m_d->autreSession();
    autre->acquerir(autre->personnel);
    autre->acquerir(autre->pointval);
    // Both files are acquired before the transaction opens, so it covers PERSONNEL as well as
    // POINTVAL.
    QCOMPARE(autre->connexion().commencer(), int(FichierOk));

    QVERIFY(lireEmploye(42));
    const IdentiteEmploye instantane = IdentiteEmploye::de(d().personnel.tampon);
    d().personnel.tampon.NOM = "MARTIN";
    QCOMPARE(MettreAJourPersonnel(d(), instantane), int(MiseAJourEchouee));
    // Deletion is refused the same way. The boxes come in call order: update first, then delete.
    QCOMPARE(SupprimerPersonnel(d()), int(MiseAJourEchouee));

    const QList<MessageBoite> vus = Dialogue::montres();
    QCOMPARE(vus.size(), 2);
    QCOMPARE(vus[0].titre, QStringLiteral("Erreur transaction"));
    QVERIFY2(vus[0].texte.endsWith(QStringLiteral(
                 "(32)) ouverture de transaction update sur fichier PERSONNEL. Update Transaction annulée.")),
             qPrintable(vus[0].texte));
    QVERIFY2(vus[1].texte.endsWith(QStringLiteral(
                 "(32)) ouverture de transaction delete sur fichier PERSONNEL. Delete Transaction annulée.")),
             qPrintable(vus[1].texte));
    // The other session rolls back and is destroyed, releasing the files before the checks read
    // them.
    autre->connexion().annuler();
    autre.reset();

    d().personnel.tampon.CARTE = 42;
    QCOMPARE(d().personnel.lire(PER::K_CARTE), int(FichierOk));
    QCOMPARE(d().personnel.tampon.NOM, QStringLiteral("DUPONT"));
    QCOMPARE(journees(d()).size(), 2);
}

void TestMiseAJour::suppressionDeQuatreCentsJournees() {
    creer(Employe(41, "DUPONT", "Anne"), 3);
    creer(Employe(42, "DUPONT", "Paul"), 400);
    creer(Employe(43, "DUPONT", "Pierre"), 3);
    // 406 = 3 + 400 + 3 days.
    QCOMPARE(d().pointval.nombre(), qint64(406));

    QVERIFY(lireEmploye(42));
    QCOMPARE(SupprimerPersonnel(d()), int(MiseAJourFaite));
    QVERIFY(Dialogue::montres().isEmpty());
    // Only the six days of cards 41 and 43 remain.
    QCOMPARE(d().pointval.nombre(), qint64(6));
    QVERIFY(journeesDe(d(), 42).isEmpty());
    QCOMPARE(journeesDe(d(), 41).size(), 3);
    QCOMPARE(journeesDe(d(), 43).size(), 3);
    QVERIFY(!lireEmploye(42));
    QCOMPARE(d().personnel.nombre(), qint64(2));
}

void TestMiseAJour::suppressionEchoueeNeSupprimeRien() {
    creer(Employe(42, "DUPONT", "Paul"), 400);
    // The file refuses to lose the 250th day: the deletion fails there, for real, half-way.
    {
        BaseSqlite brute = baseBrute(d().chemins().pointval);
        QVERIFY(brute);
        // The trigger refuses the date PremierJour + 249, which is day 250 (i = 249) of the 400.
        // The block closes the raw handle before the test uses the file again.
        QCOMPARE(
            Executer(brute.get(), QStringLiteral("CREATE TRIGGER garde BEFORE DELETE ON POINTVAL WHEN "
                                                 "old.\"DATE\" = %1 BEGIN SELECT RAISE(ABORT, 'refusé'); END")
                                      .arg(PremierJour + 249)),
            SQLITE_OK);
    }
    const QList<POINTVAL> avant = journees(d());

    QVERIFY(lireEmploye(42));
    QCOMPARE(SupprimerPersonnel(d()), int(MiseAJourEchouee));
    const QList<MessageBoite> vus = Dialogue::montres();
    QCOMPARE(vus.size(), 1);
    QCOMPARE(vus[0].titre, QStringLiteral("Erreur de suppression"));
    QVERIFY2(vus[0].texte.endsWith(QStringLiteral(" lors de la suppression de cet enregistrement POINTVAL.")),
             qPrintable(vus[0].texte));
    // All 400 days are back and the employee is still there: the days deleted before the refusal
    // were restored.
    QCOMPARE(journees(d()), avant);
    QVERIFY(lireEmploye(42));
}

void TestMiseAJour::modifieParUneAutreStation() {
    creer(Employe(42, "DUPONT", "Paul"), 3);
    const QList<POINTVAL> avant = journees(d());
    QVERIFY(lireEmploye(42));
    const IdentiteEmploye instantane = IdentiteEmploye::de(d().personnel.tampon);

    auto autre = m_d->autreSession();
    autre->acquerir(autre->personnel);
    autre->personnel.tampon.CARTE = 42;
    QCOMPARE(autre->personnel.lire(PER::K_CARTE), int(FichierOk));
    autre->personnel.tampon.PRENOM = "Pierre";
    autre->personnel.tampon.NOMBRE = 6;
    QCOMPARE(autre->personnel.reecrire(), int(FichierOk));
    // This copy holds the other station's version, for comparison once the conflict has reloaded
    // it.
    const PERSONNEL versionAutre = autre->personnel.tampon;

    d().personnel.tampon.NOM = "MARTIN";
    // The snapshot was taken before the other station's rewrite, so the watched version no longer
    // matches and the update is refused.
    QCOMPARE(MettreAJourPersonnel(d(), instantane), int(ModifieParAutre));
    QCOMPARE(textes(Dialogue::montres()),
             QStringList{"Erreur en modification | Cet enregistrement a été modifié par une autre station."});
    // The conflict reloads the buffer with the other version: MARTIN is dropped, and PRENOM and
    // NOMBRE hold the other station's values.
    QCOMPARE(d().personnel.tampon, versionAutre);
    QCOMPARE(journees(d()), avant);

    // The other version is watched again: the user's next OK over it goes through.
    d().personnel.tampon.NOMBRE = 8;
    // The same snapshot passes now, because the reloaded version is the one watched; only NOMBRE
    // changes.
    QCOMPARE(MettreAJourPersonnel(d(), instantane), int(MiseAJourFaite));
    autre->personnel.tampon.CARTE = 42;
    QCOMPARE(autre->personnel.lire(PER::K_CARTE), int(FichierOk));
    // The other station's PRENOM survives, while NOMBRE carries the user's 8.
    QCOMPARE(autre->personnel.tampon.PRENOM, QStringLiteral("Pierre"));
    QCOMPARE(autre->personnel.tampon.NOMBRE, quint8(8));
}

void TestMiseAJour::parametresModifiesParUneAutreStation() {
    d().parametre.tampon.MESSAGEGENERALDEFAUT = "Bonjour";
    QCOMPARE(d().parametre.ajouter(), int(FichierOk));
    QVERIFY(d().lirePremier(d().parametre));
    // The parameters are watched after the read, as lireEmploye does for an employee.
    d().parametre.surveiller();

    auto autre = m_d->autreSession();
    autre->acquerir(autre->parametre);
    QVERIFY(autre->lirePremier(autre->parametre));
    autre->parametre.tampon.POSITIONSOMMAIRE = 1;
    QCOMPARE(autre->parametre.reecrire(), int(FichierOk));

    d().parametre.tampon.MESSAGEGENERALDEFAUT = "Salut";
    // The other station changed a different field, yet the whole update is refused: the check
    // works on the record, not field by field.
    QCOMPARE(MettreAJourParametre(d()), int(ModifieParAutre));
    QCOMPARE(textes(Dialogue::montres()),
             QStringList{"Erreur en modification | Cet enregistrement a été modifié par une autre station."});
    QCOMPARE(d().parametre.tampon.POSITIONSOMMAIRE, quint8(1));
    // The buffer now holds the other version, so the user's "Salut" is dropped in favour of
    // "Bonjour".
    QCOMPARE(d().parametre.tampon.MESSAGEGENERALDEFAUT, QStringLiteral("Bonjour"));
    QVERIFY(autre->lirePremier(autre->parametre));
    QCOMPARE(autre->parametre.tampon.MESSAGEGENERALDEFAUT, QStringLiteral("Bonjour"));
}

void TestMiseAJour::parametresEcrits() {
    QCOMPARE(d().parametre.ajouter(), int(FichierOk));
    QVERIFY(d().lirePremier(d().parametre));
    d().parametre.surveiller();
    d().parametre.tampon.TERMINAL[4] = 1;
    d().parametre.tampon.TELEPHONE[4] = "0123456789";
    QCOMPARE(MettreAJourParametre(d()), int(MiseAJourFaite));
    QVERIFY(Dialogue::montres().isEmpty());
    auto autre = m_d->autreSession();
    autre->acquerir(autre->parametre);
    QVERIFY(autre->lirePremier(autre->parametre));
    QCOMPARE(autre->parametre.tampon.TELEPHONE[4], QStringLiteral("0123456789"));
    // The count stays at 1, so the change rewrote the record instead of adding a second one.
    QCOMPARE(autre->parametre.nombre(), qint64(1));
}

void TestMiseAJour::ajoutDoublonNommeLaPremiereCle_data() {
    QTest::addColumn<int>("carte");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("matricule");
    QTest::addColumn<QString>("cle"); // empty: added

    // The rows show which key is named when several collide: the card key first, then the name
    // key, then the matricule key. A name differing only in case ("dupont") or by a trailing blank
    // ("DUPONT ") still collides on the name.
    QTest::newRow("carte et matricule") << 42 << "MARTIN"
                                        << "0000000042"
                                        << "Clé sur nø carte";
    QTest::newRow("carte, nom et matricule") << 42 << "dupont"
                                             << "0000000042"
                                             << "Clé sur nø carte";
    QTest::newRow("nom et matricule") << 43 << "DUPONT "
                                      << "0000000042"
                                      << "Clé sur nom et prénom";
    QTest::newRow("matricule") << 43 << "MARTIN"
                               << "0000000042"
                               << "Clé sur matricule";
    QTest::newRow("aucun") << 43 << "MARTIN"
                           << "0000000043"
                           << "";
}

void TestMiseAJour::ajoutDoublonNommeLaPremiereCle() {
    QFETCH(int, carte);
    QFETCH(QString, nom);
    QFETCH(QString, matricule);
    QFETCH(QString, cle);

    // The employee is created with no day records, so only PERSONNEL can collide.
    creer(Employe(42, "DUPONT", "Paul"), 0);
    d().personnel.tampon = Employe(carte, nom, "Paul", matricule);
    const int code = AjouterEnregistrement(d(), d().personnel);
    if (cle.isEmpty()) {
        QCOMPARE(code, int(FichierOk));
        QVERIFY(Dialogue::montres().isEmpty());
        QCOMPARE(d().personnel.nombre(), qint64(2));
        return;
    }
    QCOMPARE(code, int(CleDupliquee));
    QCOMPARE(textes(Dialogue::montres()),
             QStringList{
                 "Erreur clé dupliquée | L'ajout de cet enregistrement crée un doublon dans la clé :" + cle});
    QCOMPARE(d().personnel.nombre(), qint64(1));
}

void TestMiseAJour::ajoutRefuseAutrementMessage14() {
    d().personnel.fermer(); // the file went away under the form
    d().personnel.tampon = Employe(42, "DUPONT", "Paul");
    // Any code but FichierOk is accepted; the test checks only the box.
    QVERIFY(AjouterEnregistrement(d(), d().personnel) != FichierOk);
    const QList<MessageBoite> vus = Dialogue::montres();
    QCOMPARE(vus.size(), 1);
    QCOMPARE(vus[0].titre, QStringLiteral("Erreur création enregistrement"));
    QVERIFY(vus[0].texte.startsWith(
        QStringLiteral("Une erreur s'est produite pendant la mise à jour. Erreur: ")));
}

void TestMiseAJour::modificationAvecReprise_data() {
    QTest::addColumn<bool>("inchange");
    // The rows use 0 for written, 1 for a failure that asks again, and 2 for a version rewritten
    // by another station.
    QTest::addColumn<QList<int>>("resultats"); // of the update routine, attempt by attempt
    QTest::addColumn<QList<int>>("reponses");  // to message 16, in turn
    QTest::addColumn<int>("issue");

    using I = IssueModification;
    // Nothing changed, so the update routine is never called and the form closes.
    QTest::newRow("rien de changé") << true << QList<int>{} << QList<int>{} << int(I::Fermer);
    QTest::newRow("écrit") << false << QList<int>{0} << QList<int>{} << int(I::Fermer);
    QTest::newRow("autre station") << false << QList<int>{2} << QList<int>{} << int(I::AutreVersion);
    // Two failures are each answered Oui; the third attempt writes.
    QTest::newRow("échec, Oui, écrit")
        << false << QList<int>{1, 1, 0} << QList<int>{BoutonOui, BoutonOui} << int(I::Fermer);
    QTest::newRow("échec, Oui, autre station")
        << false << QList<int>{1, 2} << QList<int>{BoutonOui} << int(I::AutreVersion);
    QTest::newRow("échec, Non") << false << QList<int>{1} << QList<int>{BoutonNon}
                                << int(I::FermerSansEcrire);
    QTest::newRow("échec, Annuler") << false << QList<int>{1} << QList<int>{BoutonAnnuler}
                                    << int(I::ResterOuvert);
}

void TestMiseAJour::modificationAvecReprise() {
    QFETCH(bool, inchange);
    QFETCH(QList<int>, resultats);
    QFETCH(QList<int>, reponses);
    QFETCH(int, issue);

    // Answers are queued before the call and consumed in order, one per box shown.
    for (int r : reponses)
        Dialogue::repondre(r);
    int appels = 0;
    const IssueModification obtenue = ModifierEnregistrement(
        d(), inchange, [&] { return appels < resultats.size() ? resultats[appels++] : (++appels, 0); });
    QCOMPARE(int(obtenue), issue);
    QCOMPARE(appels, resultats.size());
    const QList<MessageBoite> vus = Dialogue::montres();
    QCOMPARE(vus.size(), reponses.size());
    for (const MessageBoite& m : vus) {
        QCOMPARE(m.titre, QStringLiteral("Erreur en mise à jour"));
        // Every retry box defaults to Annuler, so a stray Enter never retries or discards by
        // itself.
        QCOMPARE(m.defaut, int(BoutonAnnuler));
    }
}

void TestMiseAJour::suppressionAvecConfirmation_data() {
    QTest::addColumn<QList<int>>("reponses"); // to message 32, then to each message 18
    QTest::addColumn<QList<int>>("resultats");
    QTest::addColumn<bool>("supprime");

    // Annuler at the confirmation means the deletion routine is never called.
    QTest::newRow("Annuler") << QList<int>{BoutonAnnuler} << QList<int>{} << false;
    QTest::newRow("OK, supprimé") << QList<int>{BoutonOK} << QList<int>{0} << true;
    // Confirmed, the first attempt fails, the retry box is answered Oui, and the second attempt
    // deletes.
    QTest::newRow("OK, échec, Oui, supprimé") << QList<int>{BoutonOK, BoutonOui} << QList<int>{1, 0} << true;
    QTest::newRow("OK, échec, Non") << QList<int>{BoutonOK, BoutonNon} << QList<int>{1} << false;
    QTest::newRow("OK, échec, Annuler") << QList<int>{BoutonOK, BoutonAnnuler} << QList<int>{1} << false;
}

void TestMiseAJour::suppressionAvecConfirmation() {
    QFETCH(QList<int>, reponses);
    QFETCH(QList<int>, resultats);
    QFETCH(bool, supprime);

    for (int r : reponses)
        Dialogue::repondre(r);
    int appels = 0;
    const bool fait = SupprimerEnregistrement(
        d(), [&] { return appels < resultats.size() ? resultats[appels++] : (++appels, 0); });
    QCOMPARE(fait, supprime);
    QCOMPARE(appels, resultats.size());
    const QList<MessageBoite> vus = Dialogue::montres();
    QCOMPARE(vus.size(), reponses.size());
    // Every row has at least one answer, so vus[0] exists, and it is always the confirmation box.
    QCOMPARE(vus[0].titre, QStringLiteral("Confirmer suppression"));
    QCOMPARE(vus[0].defaut, int(BoutonAnnuler));
    // Each box after the first is a retry question with the same fixed text.
    for (int i = 1; i < vus.size(); ++i)
        QCOMPARE(vus[i].texte,
                 QStringLiteral(
                     "Une erreur s'est produite pendant la suppression. Voulez-vous essayer de nouveau?"));
}

// No widgets are built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMiseAJour)
#include "tst_miseajour.moc"
