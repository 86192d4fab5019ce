/*
 * Checks how Donnees opens the program's SQLite data files and how it handles each kind of
 * failure. Each test gets a fresh DonneesTemp in init, which cleanup drops. Dialogue records the
 * messages that would have been shown and gives scripted answers to questions. A halt is seen as a
 * thrown ArretApplication carrying its text. The helpers read the SQLite change counter and schema
 * straight from a file, and run a file's creation in a forked child with a size limit, so that
 * ReindexerFichiers, the key checks and the message texts can be checked against what is really on
 * disk.
 */
#include "degats.h"
#include "donneestemp.h"
#include "store/messages.h"
#include "store/reindex.h"
#include "store/sqlite.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// SQLite's file change counter (header bytes 24 to 27): one more for every write transaction.
quint32 changements(const QString& chemin) {
    QFile f(chemin);
    // A missing file, or one too short to seek to 24, gives 0.
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24)) return 0;
    const QByteArray b = f.read(4);
    // The four bytes are big-endian: the bytes 00 00 01 02 give 258.
    return b.size() == 4 ? (quint32(quint8(b[0])) << 24 | quint32(quint8(b[1])) << 16 |
                            quint32(quint8(b[2])) << 8 | quint32(quint8(b[3])))
                         : 0;
}

// The first column of every row a query of the file's schema gives.
QStringList schema(const QString& chemin, const char* requete) {
    int rc = 0;
    BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READONLY, &rc);
    sqlite3_stmt* st = nullptr;
    // If preparing fails, st stays null, the loop is skipped and the list comes back empty.
    sqlite3_prepare_v2(db.get(), requete, -1, &st, nullptr);
    RequeteSqlite garde(st);
    QStringList r;
    while (st && sqlite3_step(st) == SQLITE_ROW)
        r.append(ValeurColonne(st, 0).toString());
    return r;
}

QStringList index(const QString& chemin) {
    return schema(chemin, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
}

// Creates the day file in a child process that the system kills (SIGXFSZ) at its first write
// past `limite` bytes, as a kill or a power cut would stop it halfway; -1: no limit. Returns
// whether the child was killed.
bool creerInterrompu(const QString& chemin, qint64 limite) {
    // The child only creates the file and ends, so the limits it sets never reach the test
    // process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With SIGXFSZ ignored, a write past the limit would only fail with EFBIG; the default
        // action kills the child, as a sudden stop would.
        std::signal(SIGXFSZ, SIG_DFL);
        // A killed child would otherwise leave a core dump beside the tests.
        const rlimit sansCoeur{0, 0};
        ::setrlimit(RLIMIT_CORE, &sansCoeur);
        if (limite >= 0) {
            // Soft and hard limits are both set; with 0, the first byte written is already past
            // the limit.
            const rlimit taille{rlim_t(limite), rlim_t(limite)};
            ::setrlimit(RLIMIT_FSIZE, &taille);
        }
        Connexion connexion;
        Table<POINTVAL> pov(connexion, DescriptionPointVal());
        pov.changerChemin(chemin);
        ::_exit(pov.creer() == FichierOk ? 0 : 1);
    }
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    // True only for a death by signal: a normal exit with 0 or 1, as with no limit, gives false.
    return WIFSIGNALED(statut);
}

// Acquires the file as a window would; the halt text when the application would have ended.
QString arretEnAcquerant(Donnees& d, Fichier& f) {
    try {
        // An empty string back means the acquire went through without halting.
        d.acquerir(f);
    } catch (const ArretApplication& a) {
        return a.texte;
    }
    return {};
}

// The schema objects of a file, as "type name".
QStringList objets(const QString& chemin) {
    return schema(chemin, "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1");
}

} // namespace

class TestOuverture : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from new files and an empty record of shown messages.
    void init() { m_d = std::make_unique<DonneesTemp>(); }
    void cleanup() { m_d.reset(); }

    // A missing file is made on its first acquire, with no message shown.
    void fichierAbsentCreeSansMessage() {
        auto& d = **m_d;
        QVERIFY(!QFile::exists(d.chemins().personnel));
        d.acquerir(d.personnel);
        QVERIFY(d.personnel.estOuvert());
        QVERIFY(QFile::exists(d.chemins().personnel));
        QVERIFY(Dialogue::montres().isEmpty());
    }

    // Acquires are counted: the file stays open until the count falls back to 0.
    void compteursDUtilisation() {
        auto& d = **m_d;
        d.acquerir(d.pointval);
        d.acquerir(d.pointval);
        QCOMPARE(d.compteur(d.pointval), 2);
        d.liberer(d.pointval);
        QVERIFY(d.pointval.estOuvert());
        d.liberer(d.pointval);
        QVERIFY(!d.pointval.estOuvert());
        // The count does not go below 0.
        d.liberer(d.pointval); // one too many changes nothing
        QCOMPARE(d.compteur(d.pointval), 0);
    }

    void clesAbimees_data() {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("arret");
        // Answering yes rebuilds the keys and the file opens; answering no halts with the text
        // "Clé invalide!".
        QTest::newRow("reconstruire") << int(BoutonOui) << QString();
        QTest::newRow("terminer") << int(BoutonNon) << QStringLiteral("Clé invalide!");
    }
    void clesAbimees() {
        QFETCH(int, reponse);
        QFETCH(QString, arret);
        auto& d = **m_d;
        d.acquerir(d.personnel);
        // The file is released, so the next acquire opens it again and checks its keys.
        d.liberer(d.personnel);
        {
            int rc = 0;
            BaseSqlite db = OuvrirBase(d.chemins().personnel, SQLITE_OPEN_READWRITE, &rc);
            // A missing index is one form of damaged key.
            QCOMPARE(Executer(db.get(), "DROP INDEX \"K_NOM_PRENOM\""), SQLITE_OK);
        }
        // The answer is queued before the question is asked.
        Dialogue::repondre(reponse);
        QString arrete;
        try {
            d.acquerir(d.personnel);
        } catch (const ArretApplication& a) {
            arrete = a.texte;
        }
        QCOMPARE(arrete, arret);
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, QStringLiteral("Clé invalide"));
        QCOMPARE(m.texte, d.chemins().personnel + " : clé invalide.  Voulez-vous reconstruire les clés?");
        // The file is open only when the user chose to rebuild.
        QCOMPARE(d.personnel.estOuvert(), arret.isEmpty());
    }

    void fichierEtrangerTermineLApplication() {
        auto& d = **m_d;
        QFile f(d.chemins().parametre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content has no SQLite header, so it is taken as a foreign file, not a damaged one.
        f.write("MZ pas une base");
        f.close();
        QString arrete;
        try {
            d.acquerir(d.parametre);
        } catch (const ArretApplication& a) {
            arrete = a.texte;
        }
        QCOMPARE(arrete, QStringLiteral("Fichier invalide!"));
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, QStringLiteral("Fichier invalide"));
        QVERIFY(m.texte.startsWith("Erreur: (Fichier invalide"));
        // The message gives error 47 and the path, and opening ends the application rather than
        // making the file again.
        QVERIFY(m.texte.endsWith("(47)) accès fichier " + d.chemins().parametre +
                                 ". Cliquez OK pour terminer l'application."));
        // The file is left as it was: nothing of the user's is replaced.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("MZ pas une base"));
    }

    void repertoireOuLOnNePeutCreer() {
        auto& d = **m_d;
        // Read-only for an ordinary user; for root (who may write anyway) a file stands where the
        // directory should be, which nobody can create files in.
        const bool root = ::geteuid() == 0;
        // Either way, making the file in the data directory must fail.
        if (root) {
            QDir(d.chemins().data).removeRecursively();
            QFile bouchon(d.chemins().data);
            QVERIFY(bouchon.open(QIODevice::WriteOnly));
        } else {
            QFile::setPermissions(d.chemins().data, QFile::ReadOwner | QFile::ExeOwner);
        }
        QString arrete;
        try {
            d.acquerir(d.personnel);
        } catch (const ArretApplication& a) {
            arrete = a.texte;
        }
        // Write access comes back before the checks, since a failed QCOMPARE returns at once and
        // the directory must stay removable.
        if (!root)
            QFile::setPermissions(d.chemins().data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(arrete, QStringLiteral("Erreur création fichier !"));
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, QStringLiteral("Erreur création fichier"));
        QVERIFY(m.texte.endsWith(") à la création " + d.chemins().personnel +
                                 ".  Cliquez OK pour terminer l'application."));
    }

    void texteDErreur_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("codeSysteme");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        // Trailing spaces are cut, then the code is added in brackets.
        QTest::newRow("moteur") << 40 << 0 << "Création d'une clé dupliquée   "
                                << "Création d'une clé dupliquée (40)";
        // With a system code set, the number shown is that code, 13, not the file code 90.
        QTest::newRow("système") << 90 << 13 << "Permission non accordée  "
                                 << "Permission non accordée (13)";
        // The text is cut to 150 characters, and the code is dropped along with the rest.
        QTest::newRow("150 au plus") << 46 << 0 << QString(200, 'x') << QString(150, 'x');
    }
    void texteDErreur() {
        QFETCH(int, code);
        QFETCH(int, codeSysteme);
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        ErreurFichier e = ErreurFichier::de(code);
        e.texte = texte;
        e.codeSysteme = codeSysteme;
        e.texteSysteme = texte;
        QCOMPARE(TexteErreurMessage(e), attendu);
    }

    void messagesStandard_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("boutons");
        QTest::addColumn<int>("defaut");
        // The text that TexteErreurMessage gives for code 5.
        const QString e = "Accès refusé (5)";
        // Message 15 depends on the error: code 89 gives the other-station text, any other code
        // the general update error.
        QTest::newRow("15 autre station")
            << 15 << 89 << "Erreur en modification"
            << "Cet enregistrement a été modifié par une autre station." << 1 << 1;
        QTest::newRow("15 autre erreur") << 15 << 5 << "Erreur en mise à jour"
                                         << "Une erreur (" + e +
                                                ") s'est produite lors de la mise à jour d'un "
                                                "fichier. Cause probable : PERSONNEL."
                                         << 1 << 1;
        // A question: boutons is a mask of three buttons, and defaut is one of its bits.
        QTest::newRow("16")
            << 16 << 5 << "Erreur en mise à jour"
            << "Une erreur s'est produite lors de la mise à jour de cet enregistrement. Voulez-vous "
               "essayer de nouveau?"
            << (2 | 4 | 64) << 64;
        // The name is passed as "PERSONNEL " and is trimmed where it is shown.
        QTest::newRow("24") << 24 << 40 << "Erreur clé dupliquée"
                            << "L'ajout de cet enregistrement crée un doublon dans la clé :PERSONNEL" << 1
                            << 1;
        QTest::newRow("30") << 30 << 5 << "Erreur accès fichier"
                            << "Ouverture fichier (PERSONNEL) impossible.  Erreur: " + e + "." << 1 << 1;
        QTest::newRow("32")
            << 32 << 0 << "Confirmer suppression"
            << "L'enregistrement sélectionné (PERSONNEL) va être supprimé. Cliquez OK pour confirmer "
               "votre intention."
            << (1 | 64) << 64;
        // Message 34 names the file twice, once in lower case, and puts the second name, POINTVAL,
        // in the middle.
        QTest::newRow("34") << 34 << 5 << "Erreur transaction"
                            << "Erreur: (" + e +
                                   ") ouverture de transaction personnel sur fichier POINTVAL. "
                                   "PERSONNEL Transaction annulée."
                            << 1 << 1;
        QTest::newRow("35") << 35 << 5 << "Erreur de lecture"
                            << "Erreur: (" + e +
                                   ") lors de la lecture du fichier PERSONNEL. Retour à la fenêtre "
                                   "précédente."
                            << 1 << 1;
    }
    void messagesStandard() {
        QFETCH(int, numero);
        QFETCH(int, code);
        QFETCH(QString, titre);
        QFETCH(QString, texte);
        QFETCH(int, boutons);
        QFETCH(int, defaut);
        const MessageBoite m = MessageStandard(numero, ErreurFichier::de(code), QStringLiteral("PERSONNEL "),
                                               QStringLiteral("POINTVAL"));
        QCOMPARE(m.titre, titre);
        QCOMPARE(m.texte, texte);
        QCOMPARE(m.boutons, boutons);
        QCOMPARE(m.defaut, defaut);
    }

    void erreurSauveeUtiliseeUneFois() {
        auto& d = **m_d;
        // A saved error is used in place of the connection's last error, and only for the next
        // message.
        d.sauverErreur(ErreurFichier::de(ModifieAilleurs));
        d.connexion().noterErreur(ErreurFichier::de(AccesRefuse));
        // The first message shows the saved error, giving the other-station title; the second
        // shows the connection's error.
        d.messageStandard(15, "PERSONNEL");
        d.messageStandard(15, "PERSONNEL");
        const auto montres = Dialogue::montres();
        QCOMPARE(montres[0].titre, QStringLiteral("Erreur en modification"));
        QCOMPARE(montres[1].titre, QStringLiteral("Erreur en mise à jour"));
    }

    void reindexSixEtapesEtFichiersGardesOuverts() {
        auto& d = **m_d;
        // Files held open before a rebuild must still be open after it.
        d.acquerir(d.onoff);
        d.acquerir(d.datesave);
        d.acquerir(d.personnel);
        d.liberer(d.personnel);
        QList<int> etapes;
        // The callback gets each step number as it starts.
        ReindexerFichiers(d, [&](int e) { etapes.append(e); });
        // The rebuild always goes through steps 1 to 6, in that order, even when most files are
        // absent.
        QCOMPARE(etapes, QList<int>({1, 2, 3, 4, 5, 6}));
        QVERIFY(d.onoff.estOuvert());
        QVERIFY(d.datesave.estOuvert());
        // A released file is closed again after its keys are rebuilt.
        QVERIFY(!d.personnel.estOuvert());
        // Files that did not exist are not created by it.
        QVERIFY(!QFile::exists(d.chemins().pointval));
        QVERIFY(Dialogue::montres().isEmpty());
    }

    // Every key of every file is rebuilt from scratch, and each file with keys is written once:
    // one transaction a file, whether it is free or held by another user.
    void reindexUneFoisParFichier_data() {
        QTest::addColumn<bool>("personnelTenu");
        QTest::newRow("fichiers libres") << false;
        QTest::newRow("PERSONNEL tenu par une autre station") << true;
    }
    void reindexUneFoisParFichier() {
        QFETCH(bool, personnelTenu);
        auto& d = **m_d;
        // Acquiring and releasing makes every file, so each has a change counter to compare.
        for (Fichier* f : d.fichiersReindex()) {
            d.acquerir(*f);
            d.liberer(*f);
        }
        RemplirPointVal(d, 500);
        {
            int rc = 0;
            BaseSqlite db = OuvrirBase(d.chemins().pointval, SQLITE_OPEN_READWRITE, &rc);
            // Only this index is dropped, yet the rebuild must still write the file once.
            QCOMPARE(Executer(db.get(), "DROP INDEX K_NOM_DATE"), SQLITE_OK);
        }
        std::unique_ptr<Donnees> autre = m_d->autreSession();
        // A second session holding PERSONNEL must not stop its rebuild or add a write to it.
        if (personnelTenu) autre->acquerir(autre->personnel);
        QHash<QString, quint32> avant;
        for (Fichier* f : d.fichiersReindex())
            avant[f->chemin()] = changements(f->chemin());

        ReindexerFichiers(d);

        for (Fichier* f : d.fichiersReindex()) // a file without keys has nothing to write
            QCOMPARE(changements(f->chemin()),
                     avant[f->chemin()] + (f->description().cles.isEmpty() ? 0 : 1));
        QStringList cles;
        for (const DescriptionCle& c : DescriptionPointVal().cles)
            cles.append(c.nom);
        cles.sort();
        // After the rebuild the index names match the layout's key names exactly, with none
        // missing and none extra.
        QCOMPARE(index(d.chemins().pointval), cles);
        QCOMPARE(d.pointval.ouvrir(), int(FichierOk));
        // All 500 records survive the rebuild.
        QCOMPARE(d.pointval.nombre(), qint64(500));
        d.pointval.fermer();
        QVERIFY(Dialogue::montres().isEmpty());
    }

    // A data file killed while it was made: either no file is left (made again at the next open)
    // or a whole one; never a file that every later open refuses.
    void creationInterrompue_data() {
        QTest::addColumn<qint64>("limite");
        QTest::newRow("avant la première écriture") << qint64(0);
        QTest::newRow("après 1 Ko") << qint64(1024);
        QTest::newRow("après 4 Ko") << qint64(4096);
        QTest::newRow("après 12 Ko") << qint64(12288);
        QTest::newRow("menée à son terme") << qint64(-1);
    }
    void creationInterrompue() {
        QFETCH(qint64, limite);
        auto& d = **m_d;
        const QString chemin = d.chemins().pointval;
        // A limit, even 0, always kills the child; with no limit it ends normally.
        QCOMPARE(creerInterrompu(chemin, limite), limite >= 0);
        // An empty file must not be left, since a file of size 0 is no base at all.
        QVERIFY2(!QFile::exists(chemin) || QFileInfo(chemin).size() > 0, "fichier vide laissé");
        // Whatever the kill left, opening works without a halt or a message.
        QCOMPARE(arretEnAcquerant(d, d.pointval), QString());
        QVERIFY(d.pointval.estOuvert());
        QVERIFY(Dialogue::montres().isEmpty());
        d.pointval.tampon = POINTVAL{};
        d.pointval.tampon.CARTE = 7;
        // The file takes a record, so it is a whole base and not a shell.
        QCOMPARE(d.pointval.ajouter(), int(FichierOk));
        d.liberer(d.pointval);
        // The pattern also matches a leftover ".creation" or journal file; only the data file
        // itself may remain.
        QCOMPARE(QDir(d.chemins().data).entryList({"PointVal.kdb*"}, QDir::Files),
                 QStringList{"PointVal.kdb"});
    }

    // What an older version left when killed while making a file, and what a kill leaves now: an
    // empty file holds no record and is made again; a temporary file left over goes.
    void restesDUneCreation_data() {
        QTest::addColumn<bool>("vide");
        QTest::addColumn<bool>("temporaire");
        QTest::newRow("fichier vide") << true << false;
        QTest::newRow("temporaire restant") << false << true;
        QTest::newRow("fichier vide et temporaire") << true << true;
    }
    void restesDUneCreation() {
        QFETCH(bool, vide);
        QFETCH(bool, temporaire);
        auto& d = **m_d;
        const QString chemin = d.chemins().datesave;
        // Opening for writing leaves an empty file at the data path.
        if (vide) QVERIFY(QFile(chemin).open(QIODevice::WriteOnly));
        if (temporaire) {
            QFile t(chemin + ".creation");
            QVERIFY(t.open(QIODevice::WriteOnly));
            // The temporary file holds only the start of a header, not a whole base.
            t.write("SQLite format 3");
            QFile j(chemin + ".creation-journal");
            QVERIFY(j.open(QIODevice::WriteOnly));
        }
        ReindexerFichiers(d); // an empty file is left for its users to make
        // Acquiring after the rebuild makes the file silently.
        QCOMPARE(arretEnAcquerant(d, d.datesave), QString());
        QVERIFY(d.datesave.estOuvert());
        QVERIFY(Dialogue::montres().isEmpty());
        // The new file starts empty: there is no first record to read.
        QVERIFY(!d.lirePremier(d.datesave));
        QCOMPARE(d.datesave.ajouter(), int(FichierOk));
        d.liberer(d.datesave);
        // The temporary file and its journal are gone, and only the data file remains.
        QCOMPARE(QDir(d.chemins().data).entryList({"DateSave.kdb*"}, QDir::Files),
                 QStringList{"DateSave.kdb"});
    }

    // Index, view and trigger SQL comes from the file: the key rebuild never runs it nor pastes
    // a name read there into its own SQL, and a file holding anything its layout does not
    // define is a damaged file, left as it is.
    void objetEtranger_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<QString>("enMots");
        // The doubled quote makes the name itself hold SQL; sqlite_master lists it with a single
        // quote, as objet shows.
        QTest::newRow("nom d'index piégé")
            << "CREATE INDEX \"K_CARTE_DATE\"\"; DELETE FROM POINTVAL; --\" ON POINTVAL(TOTAL)"
            << "index K_CARTE_DATE\"; DELETE FROM POINTVAL; --"
            << "index inconnu";
        QTest::newRow("index en plus") << "CREATE INDEX etranger ON POINTVAL(TOTAL)"
                                       << "index etranger"
                                       << "index inconnu";
        QTest::newRow("déclencheur")
            << "CREATE TRIGGER efface AFTER UPDATE ON POINTVAL BEGIN DELETE FROM POINTVAL; END"
            << "trigger efface"
            << "déclencheur inconnu";
        QTest::newRow("vue") << "CREATE VIEW tout AS SELECT * FROM POINTVAL"
                             << "view tout"
                             << "vue inconnue";
        QTest::newRow("table") << "CREATE TABLE notes (texte TEXT)"
                               << "table notes"
                               << "table inconnue";
    }
    void objetEtranger() {
        QFETCH(QString, sql);
        QFETCH(QString, objet);
        QFETCH(QString, enMots);
        auto& d = **m_d;
        // 200 records are written so that any loss would show in the count.
        RemplirPointVal(d, 200);
        const QString chemin = d.chemins().pointval;
        {
            int rc = 0;
            BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READWRITE, &rc);
            QCOMPARE(Executer(db.get(), sql), SQLITE_OK);
        }
        // The whole schema is listed as "type name", so that any change made by the rebuild shows.
        const QStringList avant = objets(chemin);
        QVERIFY(avant.contains(objet));

        ReindexerFichiers(d);
        // The rebuild leaves a file with an unknown object as it is, and shows nothing.
        QCOMPARE(objets(chemin), avant);
        QVERIFY(Dialogue::montres().isEmpty());

        // Opening then refuses the file and halts.
        QCOMPARE(arretEnAcquerant(d, d.pointval), QStringLiteral("Fichier invalide!"));
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, QStringLiteral("Fichier invalide"));
        // The object's kind, in words, goes inside the error text, before code 47.
        QCOMPARE(m.texte, "Erreur: (Fichier invalide : " + enMots + " (47)) accès fichier " + chemin +
                              ". Cliquez OK pour terminer l'application.");
        // The file is closed before the check reads it directly.
        d.pointval.fermer();
        int rc = 0;
        BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READONLY, &rc);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM POINTVAL", -1, &st, nullptr);
        RequeteSqlite garde(st);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(st, 0), 200); // no day record lost
    }

    // A key limited to part of the records (a WHERE of the file's own) lets duplicates in: it is a
    // damaged key, made again whole.
    void clePartielle() {
        auto& d = **m_d;
        d.acquerir(d.personnel);
        d.liberer(d.personnel);
        {
            int rc = 0;
            BaseSqlite db = OuvrirBase(d.chemins().personnel, SQLITE_OPEN_READWRITE, &rc);
            // K_CARTE keeps its name, but as a partial index it now covers only cards above 100.
            QCOMPARE(Executer(db.get(), "DROP INDEX K_CARTE"), SQLITE_OK);
            QCOMPARE(Executer(db.get(), "CREATE UNIQUE INDEX K_CARTE ON PERSONNEL(CARTE COLLATE BINARY) "
                                        "WHERE CARTE > 100"),
                     SQLITE_OK);
        }
        // The partial index is taken as a damaged key, so the rebuild question is asked and
        // answered yes.
        Dialogue::repondre(BoutonOui);
        d.acquerir(d.personnel);
        QCOMPARE(Dialogue::montres().value(0).titre, QStringLiteral("Clé invalide"));
        d.personnel.tampon = PERSONNEL{};
        // Card 5 is below 100, so the partial index would have let a second card 5 in.
        d.personnel.tampon.CARTE = 5;
        d.personnel.tampon.NOM = QStringLiteral("Un");
        d.personnel.tampon.MATRICULE = QStringLiteral("1");
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
        d.personnel.tampon.NOM = QStringLiteral("Deux");
        d.personnel.tampon.MATRICULE = QStringLiteral("2");
        // The index made again covers every record, so the same card is refused as a duplicate.
        QCOMPARE(d.personnel.ajouter(), int(CleDupliquee));
    }

    // Without its transaction control file no file opens: the day record and its correction
    // entry could no longer be written together. The message names the control file.
    void fichierControleInaccessible_data() {
        QTest::addColumn<bool>("fichierExiste");
        QTest::newRow("fichier présent") << true;
        QTest::newRow("fichier à créer") << false;
    }
    void fichierControleInaccessible() {
        QFETCH(bool, fichierExiste);
        auto& d = **m_d;
        // In one case the control file is there and must be opened, in the other it is still to be
        // made.
        if (fichierExiste) {
            d.acquerir(d.personnel);
            d.liberer(d.personnel);
        }
        std::unique_ptr<Donnees> autre = m_d->autreSession();
        QFile::remove(d.chemins().controle);
        // A directory at the control file's path makes its opening fail with EISDIR.
        QVERIFY(QDir().mkpath(d.chemins().controle));
        // The open fails on the control file itself, so the halt is a disk error, not a file
        // error.
        QCOMPARE(arretEnAcquerant(*autre, autre->personnel), QStringLiteral("Erreur disque"));
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, QStringLiteral("Erreur accès fichier"));
        QVERIFY2(m.texte.startsWith("Ouverture fichier (" + d.chemins().controle + ") impossible.  Erreur: "),
                 qPrintable(m.texte));
        // The message ends with the system code in brackets.
        QVERIFY2(m.texte.endsWith(QStringLiteral(" (%1).").arg(EISDIR)), qPrintable(m.texte));
        QVERIFY(!autre->personnel.estOuvert());
    }

    // The control file holds no record: a damaged one is made again, and transactions over
    // several files work at once.
    void fichierControleEndommage() {
        auto& d = **m_d;
        d.acquerir(d.personnel);
        d.liberer(d.personnel);
        QVERIFY(QFile::exists(d.chemins().controle));
        // The control file is turned into something that is no SQLite base.
        Endommager(d.chemins().controle, Degat::PasUneBase);
        std::unique_ptr<Donnees> autre = m_d->autreSession();
        // Both files open with no halt or message, so the control file was made again.
        QCOMPARE(arretEnAcquerant(*autre, autre->personnel), QString());
        QCOMPARE(arretEnAcquerant(*autre, autre->pointval), QString());
        QVERIFY(Dialogue::montres().isEmpty());
        // One transaction covers records in two files, and both are there after valider.
        QCOMPARE(autre->connexion().commencer(), int(FichierOk));
        autre->personnel.tampon = PERSONNEL{};
        autre->personnel.tampon.CARTE = 9;
        QCOMPARE(autre->personnel.ajouter(), int(FichierOk));
        autre->pointval.tampon = POINTVAL{};
        autre->pointval.tampon.CARTE = 9;
        QCOMPARE(autre->pointval.ajouter(), int(FichierOk));
        QCOMPARE(autre->connexion().valider(), int(FichierOk));
        QCOMPARE(autre->personnel.nombre(), qint64(1));
        QCOMPARE(autre->pointval.nombre(), qint64(1));
    }

    // The progress moves through the day records' keys before the next file is taken.
    void reindexAvanceDansLeFichier() {
        auto& d = **m_d;
        RemplirPointVal(d, 2000);
        QList<QPair<int, double>> suivi;
        int etape = 0;
        ReindexerFichiers(
            d,
            [&](int e) {
                etape = e;
                suivi.append({e, 0.0});
            },
            [&](double f) {
                // Each fraction is tagged with the step that is running.
                suivi.append({etape, f});
            });
        QList<double> pointval;
        for (const auto& [e, f] : suivi)
            if (e == 1 && f > 0) pointval.append(f);
        // There must be at least one report for each POINTVAL key, so the progress moves within
        // the file.
        QVERIFY2(pointval.size() >= DescriptionPointVal().cles.size(),
                 qPrintable(QString::number(pointval.size())));
        QVERIFY(std::is_sorted(pointval.begin(), pointval.end()));
        // Sorted with no equal neighbours means that each fraction is strictly greater than the
        // one before.
        QVERIFY(std::adjacent_find(pointval.begin(), pointval.end()) == pointval.end());
        QCOMPARE(pointval.constLast(), 1.0);
        // The last entry belongs to step 6, so the day records' progress ends before the later
        // steps.
        QCOMPARE(suivi.constLast().first, 6);
    }

private:
    // Made anew in init and dropped in cleanup.
    std::unique_ptr<DonneesTemp> m_d;
};

QTEST_MAIN(TestOuverture)
#include "tst_ouverture.moc"
