/*
 * Tests a record-table engine against two backends: local SQLite files, and a fresh schema on a
 * test server for each test. Before every test, `init` builds a new `DonneesTemp` for the chosen
 * engine and acquires the personnel and pointval tables. `cleanup` destroys it and drops the
 * schema. Each test fills a table's `tampon` buffer and then calls `ajouter`, `lire`, `reecrire`,
 * `suivant`, `precedent` or a `Vue`, and checks the returned codes and the buffer read back.
 * `autreSession` opens a second session on the same data, so tests can check what another station
 * sees, locks and overwrites. Tests that depend on one engine skip themselves on the other row.
 */
#include "donneestemp.h"
#include "employes.h"
#include "serveuressai.h"
#include "store/sqlite.h"
#include "store/texte1252.h"
#include "store/vue.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <algorithm>

namespace {

// Builds the day record of an employee for one date. Card, names and registration number are
// copied from the employee and the punches are emptied, so records made from one employee differ
// only by `DATE`.
POINTVAL jour(const PERSONNEL& p, qint32 date) {
    POINTVAL v;
    v.CARTE = p.CARTE;
    v.NOM = p.NOM;
    v.PRENOM = p.PRENOM;
    v.MATRICULE = p.MATRICULE;
    v.DATE = date;
    v.viderPointages();
    return v;
}

// Selects the key, then reads forward until `suivant` returns anything other than `FichierOk`,
// collecting "NOM PRENOM" from the buffer. An error code also ends the loop, so it shows up as a
// shorter list. The table is left past its last record.
QStringList nomsDansLOrdre(Table<PERSONNEL>& t, int cle) {
    QStringList r;
    t.positionnerCle(cle);
    while (t.suivant() == FichierOk)
        r.append(t.tampon.NOM + QLatin1Char(' ') + t.tampon.PRENOM);
    return r;
}

} // namespace

// Each private slot is one QtTest test, run once per row of the global data. The tests share only
// the three members set up by `init`.
class TestMoteur : public QObject {
    Q_OBJECT

private slots:
    // Every test runs on both engines: SQLite files, and the tables of a schema of its own on the
    // throw-away server (skipped where the test command started none).
    void initTestCase_data() {
        // `init` reads this global column with `QFETCH_GLOBAL` to choose the engine for the row.
        QTest::addColumn<bool>("serveur");
        QTest::newRow("sqlite") << false;
        QTest::newRow("serveur") << true;
    }
    void init() {
        QFETCH_GLOBAL(bool, serveur);
        m_serveur = serveur;
        m_schema.clear();
        if (serveur) {
            if (!ServeurEssai()) QSKIP("pas de serveur d'essai");
            // The static counter grows across all tests in the process. Together with the process
            // id it gives each test a schema of its own, even alongside another run of the suite.
            // For example, the third server test of process 4321 uses `essai_4321_3`.
            static int numero = 0;
            m_schema = QStringLiteral("essai_%1_%2").arg(QCoreApplication::applicationPid()).arg(++numero);
            // The server configuration for that schema is turned into text and handed to
            // `DonneesTemp`. The default-built one on the SQLite row is the one whose file paths
            // `chemins()` gives to the file-level tests.
            m_d = std::make_unique<DonneesTemp>(TexteServeurConf(ConfigurationEssai(m_schema)));
        } else {
            m_d = std::make_unique<DonneesTemp>();
        }
        (*m_d)->acquerir((*m_d)->personnel);
        (*m_d)->acquerir((*m_d)->pointval);
    }
    // `m_d` is destroyed ahead of the DROP. On the SQLite row `m_schema` stays empty, so nothing
    // is sent to a server there.
    void cleanup() {
        m_d.reset();
        if (!m_schema.isEmpty())
            QCOMPARE(surServeur(QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(m_schema)), int(FichierOk));
    }

    // Compares computed record byte sizes, which needs no open table; this is why the server row
    // is skipped. For `PARAMETRE` the sum is 1283 + 10 + 12 × 28 = 1629; for `PERSONNEL` it is 201
    // and for `POINTVAL` 203.
    void tailleDesEnregistrements() {
        if (m_serveur) QSKIP("sans moteur");
        // The layouts as they were, and the fields added since: the closing date, the weekly
        // threshold and bands, the absence list and the day's absence.
        QCOMPARE(disposition::tailleEnregistrement<PARAMETRE>(),
                 1283 + 4 + 2 + 2 + 1 + 1 + 12 * (3 + 24 + 1));
        QCOMPARE(disposition::tailleEnregistrement<TYPMODEM>(), 3667);
        QCOMPARE(disposition::tailleEnregistrement<PERSONNEL>(), 199 + 2);
        QCOMPARE(disposition::tailleEnregistrement<POINTVAL>(), 198 + 3 + 2);
        QCOMPARE(disposition::tailleEnregistrement<DATESAVE>(), 8);
        QCOMPARE(disposition::tailleEnregistrement<ONOFF>(), 1);
    }

    // A full round trip of one employee record, including array members and a negative value at
    // index 9. Any field the engine stores or reads wrongly makes the whole-record comparison
    // fail.
    void champsRelusTelsQuEcrits() {
        auto& per = (*m_d)->personnel;
        PERSONNEL p = Employe(42, QStringLiteral("Lefèvre"), QStringLiteral("Zoé"));
        p.EXTENSION = 600;
        p.DATE_DEBAUCHE = 73048;
        p.PERIODE_INACTIVITE_DEBUT[9] = -5;
        p.AUTORISATION.fill(1);
        p.MESSAGE = QStringLiteral("Bon anniversaire € ✓ et encore du texte");
        per.tampon = p;
        QCOMPARE(per.ajouter(), int(FichierOk));
        // The buffer is emptied before the read, so every value compared afterwards comes from
        // storage and not from what was left in memory.
        per.effacerTampon();
        per.tampon.CARTE = 42;
        QCOMPARE(per.lire(PER::K_CARTE), int(FichierOk));
        // Texts keep what Windows-1252 holds, cut to their length.
        p.MESSAGE = QStringLiteral("Bon anniversaire");
        // The expected record has `MESSAGE` replaced by what survives the cut. Every other field
        // must come back identical to `p`.
        QCOMPARE(per.tampon, p);

        // Twenty characters survive: "Nom beaucoup trop lo".
        per.tampon.NOM = QStringLiteral("Nom beaucoup trop long pour vingt");
        // `Œ` exists in Windows-1252 and survives. `✓` has no code there and reads back as '?'.
        // The two trailing spaces are dropped.
        per.tampon.PRENOM = QStringLiteral("Œuvre ✓  ");
        QCOMPARE(per.reecrire(), int(FichierOk));
        per.lire(PER::K_CARTE);
        QCOMPARE(per.tampon.NOM, QStringLiteral("Nom beaucoup trop lo"));
        QCOMPARE(per.tampon.PRENOM, QStringLiteral("Œuvre ?"));
    }

    // Eight employees are added out of order, and the `NOM_PRENOM` key must read them back sorted
    // without regard to case or accents.
    void ordreDesClesSansCasseNiAccents() {
        auto& per = (*m_d)->personnel;
        const QList<PERSONNEL> entree = {
            Employe(1, "martin", "Paul"), Employe(2, "Émile", "Anne"),  Employe(3, "EMIL", "Bob"),
            Employe(4, "Eric", "Zoé"),    Employe(5, "Durand", "éloi"), Employe(6, "DURAND", "Eloise"),
            Employe(7, "Zorro", "A"),     Employe(8, "Ecole", "X"),
        };
        for (const PERSONNEL& p : entree) {
            per.tampon = p;
            QCOMPARE(per.ajouter(), int(FichierOk));
        }
        // "Ecole" sorts before "EMIL" (c < m), and "EMIL" before "Émile" because it is a prefix of
        // it. The two Durands are ordered by first name: "éloi" comes before "Eloise".
        QCOMPARE(nomsDansLOrdre(per, PER::K_NOM_PRENOM),
                 QStringList({"Durand éloi", "DURAND Eloise", "Ecole X", "EMIL Bob", "Émile Anne", "Eric Zoé",
                              "martin Paul", "Zorro A"}));

        // Case and trailing blanks do not make a different key; an accent does.
        per.tampon = Employe(9, "MARTIN  ", "paul");
        // `doublon` tests the buffer's key against the stored records without writing. "MARTIN  "
        // / "paul" matches the stored "martin" / "Paul".
        QVERIFY(per.doublon(PER::K_NOM_PRENOM));
        QCOMPARE(per.ajouter(), int(CleDupliquee));
        per.tampon = Employe(9, "Martín", "Paul");
        QVERIFY(!per.doublon(PER::K_NOM_PRENOM));

        // Start at the buffer's values, then read backwards from there.
        per.tampon.NOM = QStringLiteral("e");
        per.tampon.PRENOM.clear();
        per.positionnerCleTampon(PER::K_NOM_PRENOM);
        QCOMPARE(per.suivant(), int(FichierOk));
        QCOMPARE(per.tampon.NOM, QStringLiteral("Ecole"));
        per.tampon.NOM = QStringLiteral("e");
        per.positionnerCleTampon(PER::K_NOM_PRENOM);
        QCOMPARE(per.precedent(), int(FichierOk));
        QCOMPARE(per.tampon.PRENOM, QStringLiteral("Eloise"));
    }

    // Each row describes a second employee that collides with the stored one (card 42, Dupont
    // Jean, M1) on at most one key, named in `cleDupliquee`. A value of -1 means the second
    // employee is new. The "matricule" row uses "m1", so that key also ignores case.
    void doublonRefuseSurLaBonneCle_data() {
        QTest::addColumn<int>("carte");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("matricule");
        QTest::addColumn<int>("cleDupliquee");
        QTest::newRow("carte") << 42 << "Autre"
                               << "M2" << int(PER::K_CARTE);
        QTest::newRow("nom et prénom") << 43 << "DUPONT"
                                       << "M2" << int(PER::K_NOM_PRENOM);
        QTest::newRow("matricule") << 43 << "Autre"
                                   << "m1" << int(PER::K_MATRICULE);
        QTest::newRow("aucune") << 43 << "Autre"
                                << "M2" << -1;
    }
    void doublonRefuseSurLaBonneCle() {
        QFETCH(int, carte);
        QFETCH(QString, nom);
        QFETCH(QString, matricule);
        QFETCH(int, cleDupliquee);
        auto& per = (*m_d)->personnel;
        per.tampon = Employe(42, "Dupont", "Jean", "M1");
        QCOMPARE(per.ajouter(), int(FichierOk));
        per.tampon = Employe(carte, nom, "jean", matricule);
        int premiere = -1;
        // The keys are tried in a fixed order and the first one reporting a duplicate is kept.
        // Each row collides on at most one key, so the order only matters if the engine reports
        // extra ones.
        for (int cle : {PER::K_CARTE, PER::K_NOM_PRENOM, PER::K_MATRICULE})
            if (premiere < 0 && per.doublon(cle)) premiere = cle;
        QCOMPARE(premiere, cleDupliquee);
        // A refused add must leave the table untouched: the count stays at 1 unless the second
        // record was accepted.
        QCOMPARE(per.ajouter(), cleDupliquee < 0 ? int(FichierOk) : int(CleDupliquee));
        QCOMPARE(per.nombre(), cleDupliquee < 0 ? 2 : 1);
    }

    // Covers a rewrite that checks whether the record changed since it was read (`surveiller`) and
    // one that does not.
    void reecritureSurveilleeApresUneAutreStation() {
        auto& per = (*m_d)->personnel;
        per.tampon = Employe(7, "Bernard", "Luc");
        per.ajouter();

        per.lire(PER::K_CARTE);
        // Watching starts from the version just read. The other session's rewrite below is what
        // makes this one's next rewrite fail.
        per.surveiller();

        auto autre = m_d->autreSession();
        autre->acquerir(autre->personnel);
        autre->personnel.tampon.CARTE = 7;
        QCOMPARE(autre->personnel.lire(PER::K_CARTE), int(FichierOk));
        autre->personnel.tampon.PRENOM = QStringLiteral("Lucien");
        QCOMPARE(autre->personnel.reecrire(), int(FichierOk));

        per.tampon.NOM = QStringLiteral("Bernardin");
        // The watched rewrite is refused, and the other station's "Lucien" must still be stored.
        QCOMPARE(per.reecrire(), int(ModifieAilleurs));
        // Read again, the other station's version is there and ours can go over it.
        per.relire(per.position());
        QCOMPARE(per.tampon.PRENOM, QStringLiteral("Lucien"));
        // Watching has to be started again after the re-read. Only then does the retry succeed
        // against the version now stored.
        per.surveiller();
        per.tampon.NOM = QStringLiteral("Bernardin");
        QCOMPARE(per.reecrire(), int(FichierOk));
        // Without watching, a rewrite simply wins.
        autre->personnel.lire(PER::K_CARTE);
        per.tampon.NOM = QStringLiteral("B");
        per.reecrire();
        autre->personnel.tampon.NOM = QStringLiteral("C");
        QCOMPARE(autre->personnel.reecrire(), int(FichierOk));
    }

    // A rewrite not watched writes the whole buffer, whatever happened to the record since it
    // was read: changed by another station, or by this one in a transaction rolled back since.
    void reecritureNonSurveilleeEcritToutLeTampon() {
        // The other session changes `PRENOM` and `EXTENSION`. Writing `per`'s stale buffer puts
        // both back to the values `per` read, as the comparison with a fresh `Employe` plus
        // `NOMBRE` 6 shows.
        auto& per = (*m_d)->personnel;
        per.tampon = Employe(7, "Bernard", "Luc");
        per.ajouter();
        per.lire(PER::K_CARTE);

        auto autre = m_d->autreSession();
        autre->acquerir(autre->personnel);
        autre->personnel.tampon.CARTE = 7;
        QCOMPARE(autre->personnel.lire(PER::K_CARTE), int(FichierOk));
        autre->personnel.tampon.PRENOM = QStringLiteral("Lucien");
        autre->personnel.tampon.EXTENSION = 120;
        QCOMPARE(autre->personnel.reecrire(), int(FichierOk));

        per.tampon.NOMBRE = 6;
        QCOMPARE(per.reecrire(), int(FichierOk));
        PERSONNEL attendu = Employe(7, "Bernard", "Luc");
        attendu.NOMBRE = 6;
        autre->personnel.lire(PER::K_CARTE);
        QCOMPARE(autre->personnel.tampon, attendu);

        // "Grand" is written inside a transaction that is rolled back. The later rewrite, which
        // changes only `DECALAGE_MINUIT`, must still store "Grand" from the buffer. This shows the
        // engine does not treat rolled-back values as already stored.
        QCOMPARE((*m_d)->connexion().commencer(), int(FichierOk));
        per.tampon.NOM = QStringLiteral("Grand");
        QCOMPARE(per.reecrire(), int(FichierOk));
        QCOMPARE((*m_d)->connexion().annuler(), int(FichierOk));
        per.tampon.DECALAGE_MINUIT = 30;
        QCOMPARE(per.reecrire(), int(FichierOk));
        attendu.NOM = QStringLiteral("Grand");
        attendu.DECALAGE_MINUIT = 30;
        autre->personnel.lire(PER::K_CARTE);
        QCOMPARE(autre->personnel.tampon, attendu);
    }

    // A rewrite sets only the fields that changed, so the keys made of the others are left
    // alone; the record read back is the whole buffer all the same.
    void reecritureLaisseLesAutresChamps() {
        // Installs an SQLite trigger straight into the pointval file, so it runs only on the
        // SQLite row. The trigger adds a row to `touchees` each time an UPDATE names a key column,
        // which makes writes to key columns countable.
        if (m_serveur) QSKIP("déclencheur SQLite");
        auto& d = **m_d;
        const PERSONNEL per = Employe(5, "Petit", "Marc");
        d.pointval.tampon = jour(per, 1000);
        QCOMPARE(d.pointval.ajouter(), int(FichierOk));
        {
            int rc = 0;
            BaseSqlite db = OuvrirBase(d.chemins().pointval, SQLITE_OPEN_READWRITE, &rc);
            QCOMPARE(Executer(db.get(), "CREATE TABLE touchees (colonnes TEXT)"), SQLITE_OK);
            QCOMPARE(Executer(db.get(),
                              "CREATE TRIGGER cles AFTER UPDATE OF CARTE, MATRICULE, NOM, PRENOM, DATE "
                              "ON POINTVAL BEGIN INSERT INTO touchees VALUES ('cles'); END"),
                     SQLITE_OK);
        }
        // Opens the file read-only for each count, so the count reflects what has been written. It
        // returns -1 if the query yields no row.
        auto touchees = [&] {
            int rc = 0;
            BaseSqlite db = OuvrirBase(d.chemins().pointval, SQLITE_OPEN_READONLY, &rc);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM touchees", -1, &st, nullptr);
            RequeteSqlite garde(st);
            return sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        };

        // The three rewrites change only non-key fields: a punch and total, then `MODIF` without a
        // read in between, then `NOM` with blanks that vanish once stored. None of them may touch
        // a key column, so the trigger count must stay 0.
        d.pointval.tampon.CARTE = 5;
        d.pointval.tampon.DATE = 1000;
        QCOMPARE(d.pointval.lire(POV::K_CARTE_DATE), int(FichierOk));
        d.pointval.tampon.POINTAGE_ORIGINE[0] = d.pointval.tampon.POINTAGE_UTILISATEUR[0] = 480;
        d.pointval.tampon.TOTAL = 60;
        QCOMPARE(d.pointval.reecrire(), int(FichierOk));
        d.pointval.tampon.MODIF = 1; // twice in a row, without reading in between
        QCOMPARE(d.pointval.reecrire(), int(FichierOk));
        d.pointval.tampon.NOM = QStringLiteral("Petit  "); // the same once stored
        QCOMPARE(d.pointval.reecrire(), int(FichierOk));
        QCOMPARE(touchees(), 0);
        const POINTVAL ecrit = d.pointval.tampon;

        d.pointval.effacerTampon();
        d.pointval.tampon.CARTE = 5;
        d.pointval.tampon.DATE = 1000;
        QCOMPARE(d.pointval.lire(POV::K_CARTE_DATE), int(FichierOk));
        // The record read back is the last buffer with its `NOM` trailing blanks removed.
        POINTVAL attendu = ecrit;
        attendu.NOM = QStringLiteral("Petit");
        QCOMPARE(d.pointval.tampon, attendu);

        // A real change of `NOM` fires the trigger once and a change of `DATE` fires it once more,
        // making the count 2.
        d.pointval.tampon.NOM = QStringLiteral("Grand");
        QCOMPARE(d.pointval.reecrire(), int(FichierOk));
        QCOMPARE(touchees(), 1);
        d.pointval.tampon.DATE = 1001;
        QCOMPARE(d.pointval.reecrire(), int(FichierOk));
        QCOMPARE(touchees(), 2);
        d.pointval.tampon.CARTE = 5;
        // Reading by `DATE_NOM` with date 1001 and "Grand" succeeds only if both key changes
        // reached storage.
        QCOMPARE(d.pointval.lire(POV::K_DATE_NOM), int(FichierOk));
        QCOMPARE(d.pointval.tampon.NOM, QStringLiteral("Grand"));
    }

    // The collation decides on the bytes while it can; it always agrees with the full comparison
    // of the texts.
    void collationCommeComparerCles_data() {
        QTest::addColumn<QStringList>("noms");
        QTest::newRow("casse") << QStringList{"dupont", "DUPONT", "Dupont", "DuPont", "dupond", "DUPONTE",
                                              "dupon",  "d",      "",       "Z",      "z",      "a"};
        QTest::newRow("accents") << QStringList{
            "Émile",   "emile",   "EMILE",    "Émilie",   "Èmile", "éMILE", "Lefèvre",
            "Lefevre", "LEFÈVRE", "Lefébvre", "Lefebvre", "Zoé",   "ZOE",   "Zoë",
            "Œuvre",   "OEuvre",  "Ødegård",  "Odegard",  "ÿves",  "Ÿves",  "yves",
            "Ç",       "ç",       "c",        "Ñ",        "n",     "ß",     "SS"};
        QTest::newRow("blancs") << QStringList{"Martin",  "Martin ",  "Martin   ", " Martin",
                                               "Mar tin", "Martin\t", "",          " ",
                                               "   ",     "Martín ",  "Martín",    "MARTÍN  "};
        QTest::newRow("chiffres et signes") << QStringList{
            "0042",     "42",  "042", "Nom1", "Nom10", "Nom2", "nom2", "O'Hara", "d'Arc", "Jean-Luc",
            "Jean Luc", "[x]", "_x",  "`x",   "{x}",   "~",    "€uro", "Euro",   "‰",     "Nom9é"};
        QTest::newRow("préfixes accentués")
            << QStringList{"Prénom", "Prénom3", "PRÉNOM", "prénoms", "Prenom", "Prènom",  "Prénon",
                           "Préno",  "Pré",     "Pr",     "PRÉ",     "prê",    "Prénom ", "Prénomé"};
    }
    // Compares every ordered pair in a row, self-pairs included, so the 28 names of "accents" give
    // 784 comparisons. `ComparerKad` works on the UTF-8 bytes and `ComparerCles` on the strings.
    // Only the signs must agree, since the two may return different magnitudes. The server row is
    // skipped because this is SQLite's collation.
    void collationCommeComparerCles() {
        if (m_serveur) QSKIP("collation de SQLite");
        QFETCH(QStringList, noms);
        const auto signe = [](int v) { return (v > 0) - (v < 0); };
        for (const QString& a : noms) {
            for (const QString& b : noms) {
                const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
                const int octets =
                    ComparerKad(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
                const int textes = ComparerCles(a, b);
                if (signe(octets) != signe(textes))
                    QFAIL(qPrintable(QStringLiteral("\"%1\" et \"%2\": %3 au lieu de %4")
                                         .arg(a, b)
                                         .arg(octets)
                                         .arg(textes)));
            }
        }
    }

    // One employee and three of his days are stored. A transaction then renames him in both files
    // before an add fails.
    void transactionAnnuleeSurLesDeuxFichiers() {
        auto& d = **m_d;
        d.personnel.tampon = Employe(5, "Petit", "Marc");
        d.personnel.ajouter();
        for (int i = 0; i < 3; ++i) {
            d.pointval.tampon = jour(d.personnel.tampon, 1000 + i);
            QCOMPARE(d.pointval.ajouter(), int(FichierOk));
        }

        QCOMPARE(d.connexion().commencer(), int(FichierOk));
        d.personnel.tampon.CARTE = 5;
        d.personnel.lire(PER::K_CARTE);
        d.personnel.tampon.NOM = QStringLiteral("Grand");
        QCOMPARE(d.personnel.reecrire(), int(FichierOk));
        d.pointval.positionnerCle(POV::K_CARTE_DATE);
        QCOMPARE(d.pointval.suivant(), int(FichierOk));
        d.pointval.tampon.NOM = QStringLiteral("Grand");
        QCOMPARE(d.pointval.reecrire(), int(FichierOk));
        // Half-way, a write fails: a day that already exists.
        d.pointval.tampon.DATE = 1001;
        // Day 1001 already exists for card 5, so the add is refused with a duplicate key.
        QCOMPARE(d.pointval.ajouter(), int(CleDupliquee));
        // After `sauverErreur` the connection must no longer be in a transaction. The reads below
        // then show that nothing written since `commencer` was kept.
        d.sauverErreur(d.pointval);
        QVERIFY(!d.connexion().enTransaction());

        // Neither file kept anything, seen from this session and from another one.
        auto autre = m_d->autreSession();
        // Both sessions must see the state from before the transaction: one employee "Petit Marc"
        // and three days all still named "Petit".
        for (Donnees* s : {&d, autre.get()}) {
            s->acquerir(s->personnel);
            s->acquerir(s->pointval);
            QCOMPARE(nomsDansLOrdre(s->personnel, PER::K_CARTE), QStringList{"Petit Marc"});
            s->pointval.positionnerCle(POV::K_CARTE_DATE);
            int n = 0;
            while (s->pointval.suivant() == FichierOk) {
                QCOMPARE(s->pointval.tampon.NOM, QStringLiteral("Petit"));
                ++n;
            }
            QCOMPARE(n, 3);
        }
    }

    // What another station's transaction holds is waited for 2 seconds, then refused: SQLite
    // holds the whole file from the start of a transaction, a server the rows written.
    void transactionAttendDeuxSecondesPuisEchoue() {
        // The other session holds an uncommitted rewrite of card 1. `code` collects the first
        // failure on whichever step the engine refuses: `commencer` itself on SQLite, or the
        // rewrite of the held row on the server.
        auto& d = **m_d;
        d.personnel.tampon = Employe(1, "A", "B");
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
        auto autre = m_d->autreSession();
        autre->acquerir(autre->personnel);
        QCOMPARE(autre->connexion().commencer(), int(FichierOk));
        autre->personnel.tampon.CARTE = 1;
        QCOMPARE(autre->personnel.lire(PER::K_CARTE), int(FichierOk));
        autre->personnel.tampon.PRENOM = QStringLiteral("C");
        QCOMPARE(autre->personnel.reecrire(), int(FichierOk));

        int code = d.connexion().commencer();
        if (code == FichierOk) {
            d.personnel.tampon.CARTE = 1;
            QCOMPARE(d.personnel.lire(PER::K_CARTE), int(FichierOk));
            // Reading is not blocked by the other transaction and still sees the committed "B".
            QCOMPARE(d.personnel.tampon.PRENOM, QStringLiteral("B")); // not yet written for others
            d.personnel.tampon.PRENOM = QStringLiteral("D");
            code = d.personnel.reecrire();
            // Called after the refused rewrite so this session's transaction is ended before the
            // retry further down.
            d.sauverErreur(d.personnel);
        }
        QCOMPARE(code, int(FichierVerrouille));
        QCOMPARE(autre->connexion().valider(), int(FichierOk));
        // Once the other transaction is committed, a new transaction starts and reads its "C".
        QCOMPARE(d.connexion().commencer(), int(FichierOk));
        d.personnel.tampon.CARTE = 1;
        QCOMPARE(d.personnel.lire(PER::K_CARTE), int(FichierOk));
        QCOMPARE(d.personnel.tampon.PRENOM, QStringLiteral("C"));
        QCOMPARE(d.connexion().valider(), int(FichierOk));
    }

    // Six days are added in the date order 30, 10, 20, each for cards 2 and 1. Any order read back
    // must therefore come from the key and not from insertion.
    void positionsEtParcours() {
        auto& pov = (*m_d)->pointval;
        const PERSONNEL a = Employe(2, "B", "b"), b = Employe(1, "A", "a");
        for (qint32 date : {30, 10, 20}) {
            for (const PERSONNEL& p : {a, b}) {
                pov.tampon = jour(p, date);
                QCOMPARE(pov.ajouter(), int(FichierOk));
            }
        }
        QCOMPARE(pov.nombre(), 6);
        QList<QPair<int, int>> ordre;
        pov.positionnerCle(POV::K_DATE_CARTE);
        Position milieu;
        while (pov.suivant() == FichierOk) {
            ordre.append({pov.tampon.DATE, pov.tampon.CARTE});
            // The third record in `DATE_CARTE` order is (20, 1); its position is kept for the
            // steps below.
            if (ordre.size() == 3) milieu = pov.position();
        }
        QCOMPARE(ordre, (QList<QPair<int, int>>{{10, 1}, {10, 2}, {20, 1}, {20, 2}, {30, 1}, {30, 2}}));
        // Reading past the end keeps returning `PasDEnregistrement`.
        QCOMPARE(pov.suivant(), int(PasDEnregistrement));

        // Restart the order at a saved position: the next record is that one.
        QCOMPARE(pov.repositionner(POV::K_DATE_CARTE, milieu), int(FichierOk));
        pov.suivant();
        QCOMPARE(pov.tampon.DATE, 20);
        QCOMPARE(pov.tampon.CARTE, 1);
        pov.suivant();
        QCOMPARE(pov.tampon.CARTE, 2);

        // Deleting while reading goes on with the next record.
        pov.positionnerCle(POV::K_CARTE_DATE);
        pov.suivant();
        QCOMPARE(pov.supprimer(), int(FichierOk));
        pov.suivant();
        QCOMPARE(pov.tampon.DATE, 20);
        // The saved position still points at (20, 1), which the delete did not touch.
        QCOMPARE(pov.relire(milieu), int(FichierOk));
        QCOMPARE(pov.tampon.DATE, 20);

        // The start of a key read backwards gives the last record.
        pov.positionnerCle(POV::K_CARTE_DATE);
        pov.precedent();
        QCOMPARE(pov.tampon.CARTE, 2);
        QCOMPARE(pov.tampon.DATE, 30);

        // Card 9 with day 30 still in the buffer has no record.
        pov.tampon.CARTE = 9;
        QCOMPARE(pov.lire(POV::K_CARTE_DATE), int(CleAbsente));
    }

    // Fifty adds in batch mode, days 1 to 50 for one employee. The other session counts none of
    // them until `viderLot` returns.
    void modeLotPuisVidage() {
        auto& pov = (*m_d)->pointval;
        QCOMPARE(pov.commencerLot(), int(FichierOk));
        for (int i = 0; i < 50; ++i) {
            pov.tampon = jour(Employe(1, "A", "a"), i + 1);
            QCOMPARE(pov.ajouter(), int(FichierOk));
        }
        auto autre = m_d->autreSession();
        autre->acquerir(autre->pointval);
        QCOMPARE(autre->pointval.nombre(), 0); // not yet written for other users
        QCOMPARE(pov.viderLot(), int(FichierOk));
        QCOMPARE(autre->pointval.nombre(), 50);
    }

    // Four modems, three of them on "KT2200", are added in an order that is not their name order.
    void vueFiltreeEtOrdonnee() {
        auto& d = **m_d;
        d.acquerir(d.typmodem);
        const QList<QPair<QString, QString>> lignes = {
            {"KT2200", "Zyxel"}, {"KT1000", "Autre"}, {"KT2200", "Hayes standard"}, {"KT2200", "Alpha"}};
        for (const auto& [terminal, nom] : lignes) {
            d.typmodem.effacerTampon();
            d.typmodem.tampon.TERMINAL = terminal;
            d.typmodem.tampon.NOM_MODEM = nom;
            QCOMPARE(d.typmodem.ajouter(), int(FichierOk));
        }
        // The view keeps the rows whose `TERMINAL` equals "KT2200" and returns them in
        // `TERMINAL_NOM` key order, so the names come back sorted.
        Vue vue(d.typmodem, TYPMOD::K_TERMINAL_NOM, {{"TERMINAL", Vue::Egal, QStringLiteral("KT2200")}});
        QCOMPARE(vue.ouvrir(), int(FichierOk));
        QStringList noms;
        while (vue.suivant() == FichierOk)
            noms.append(d.typmodem.tampon.NOM_MODEM);
        QCOMPARE(noms, QStringList({"Alpha", "Hayes standard", "Zyxel"}));

        // A filter on a key's text compares as the key does: case and accents aside.
        Vue casse(
            d.typmodem, TYPMOD::K_TERMINAL_NOM,
            {{"TERMINAL", Vue::Egal, QStringLiteral("kt2200")}, {"NOM_MODEM", Vue::Superieur, "ALPHA"}});
        QCOMPARE(casse.ouvrir(), int(FichierOk));
        noms.clear();
        while (casse.suivant() == FichierOk)
            noms.append(d.typmodem.tampon.NOM_MODEM);
        QCOMPARE(noms, QStringList({"Hayes standard", "Zyxel"}));

        // The field name is not one of the table's fields. The test requires only that `ouvrir`
        // does not return `FichierOk`.
        Vue inconnue(d.typmodem, TYPMOD::K_TERMINAL_NOM, {{"TERMINAL'; DROP TABLE x; --", Vue::Egal, 1}});
        QVERIFY(inconnue.ouvrir() != FichierOk);
    }

    // `init` left `personnel` open in `d`. Exclusive access is refused to the other session until
    // `d` closes it. While the other session holds it exclusively, `d`'s plain open is refused
    // too. A second open of a table already open gives `DejaOuvert`.
    void accesExclusif() {
        auto& d = **m_d;
        auto autre = m_d->autreSession();
        QCOMPARE(autre->personnel.ouvrir(Acces::ToutRefuse), int(AccesRefuse));
        d.personnel.fermer();
        QCOMPARE(autre->personnel.ouvrir(Acces::ToutRefuse), int(FichierOk));
        QCOMPARE(d.personnel.ouvrir(), int(AccesRefuse));
        autre->personnel.fermer();
        QCOMPARE(d.personnel.ouvrir(), int(FichierOk));
        QCOMPARE(d.personnel.ouvrir(), int(DejaOuvert));
    }

    // Contents written over the personnel file before it is opened, each with the code `ouvrir`
    // must return.
    void fichiersAbimesOuEtrangers_data() {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("code");
        QTest::newRow("texte") << QByteArray("ceci n'est pas une base de données\n").repeated(200)
                               << int(FichierInvalide);
        // An empty file holds no record: it is a file to make, like a missing one.
        QTest::newRow("vide") << QByteArray() << int(FichierAbsent);
    }
    // The table is closed first so the file can be overwritten. After the refused open it must not
    // be left half open.
    void fichiersAbimesOuEtrangers() {
        if (m_serveur) QSKIP("contenu d'un fichier");
        QFETCH(QByteArray, contenu);
        QFETCH(int, code);
        auto& d = **m_d;
        d.personnel.fermer();
        QFile f(d.chemins().personnel);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenu);
        f.close();
        QCOMPARE(d.personnel.ouvrir(), code);
        QVERIFY(!d.personnel.estOuvert());
    }

    // Builds 2000 days: card 1 + i % 50 and day 1 + i / 50, so 50 cards × 40 days. For example, i
    // = 1999 gives card 50, day 40. The file is then cut to half its size.
    void fichierTronque() {
        if (m_serveur) QSKIP("contenu d'un fichier");
        auto& d = **m_d;
        d.pointval.commencerLot();
        for (int i = 0; i < 2000; ++i) {
            d.pointval.tampon = jour(Employe(1 + i % 50, QStringLiteral("N%1").arg(i % 50), "p"), 1 + i / 50);
            d.pointval.ajouter();
        }
        d.pointval.viderLot();
        d.pointval.fermer();
        QFile f(d.chemins().pointval);
        QVERIFY(f.resize(f.size() / 2));
        // Whatever the engine makes of it, it answers with a code and never crashes.
        const int code = d.pointval.ouvrir();
        // Either the open is refused with one of the two codes, or reading in key order runs until
        // some code other than `FichierOk` ends it.
        if (code == FichierOk) {
            d.pointval.positionnerCle(POV::K_DATE_CARTE);
            int n = 0, rc;
            while ((rc = d.pointval.suivant()) == FichierOk)
                ++n;
            QVERIFY(rc != FichierOk);
        } else {
            QVERIFY(code == ClesInvalides || code == FichierInvalide);
        }
    }

    // Drops the `MATRICULE` index behind the engine's back. The server names it within the schema
    // as "PERSONNEL.K_MATRICULE", and SQLite as "K_MATRICULE".
    void cleManquanteReparee() {
        auto& d = **m_d;
        d.personnel.tampon = Employe(3, "Roux", "Léa");
        d.personnel.ajouter();
        d.personnel.fermer();
        if (m_serveur) {
            QCOMPARE(surServeur(QStringLiteral("DROP INDEX \"%1\".\"PERSONNEL.K_MATRICULE\"").arg(m_schema)),
                     int(FichierOk));
        } else {
            int rc = 0;
            BaseSqlite db = OuvrirBase(d.chemins().personnel, SQLITE_OPEN_READWRITE, &rc);
            QCOMPARE(Executer(db.get(), "DROP INDEX \"K_MATRICULE\""), SQLITE_OK);
        }
        // The open reports the missing key. After `reconstruireCles` the table opens, and reading
        // by `MATRICULE` finds the single record again.
        QCOMPARE(d.personnel.ouvrir(), int(ClesInvalides));
        QCOMPARE(d.personnel.reconstruireCles(), int(FichierOk));
        QCOMPARE(d.personnel.ouvrir(), int(FichierOk));
        d.personnel.tampon.MATRICULE = d.personnel.tampon.MATRICULE;
        QCOMPARE(nomsDansLOrdre(d.personnel, PER::K_MATRICULE), QStringList{"Roux Léa"});
    }

    // Only spaces are blanks; what comes before them stays as it is.
    void sansBlancsFinaux_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("vide") << QString() << QString();
        QTest::newRow("blancs seuls") << QStringLiteral("   ") << QString();
        QTest::newRow("aucun") << QStringLiteral("DUPONT") << QStringLiteral("DUPONT");
        QTest::newRow("finaux") << QStringLiteral(" DU PONT  ") << QStringLiteral(" DU PONT");
        QTest::newRow("tabulation") << QStringLiteral("A\t ") << QStringLiteral("A\t");
    }
    // The same trimming is checked on a view, on a string, and through `ClipTexte`. Two spaces are
    // appended before clipping to 20, so the clip must trim them as well. For example, " DU PONT
    // " becomes " DU PONT".
    void sansBlancsFinaux() {
        if (m_serveur) QSKIP("sans moteur");
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(SansBlancsFinaux(QStringView(texte)).toString(), attendu);
        QCOMPARE(SansBlancsFinaux(texte), attendu);
        QCOMPARE(ClipTexte(texte + QStringLiteral("  "), 20), attendu.left(20));
    }

    // The KAD order of a key on every engine: the order of ComparerCles, equal texts in the order
    // they were written.
    void ordreKadDesNoms() {
        // The 49 names all go to card 1 with days 1 to 49 in list order. Names whose keys are
        // equal are therefore told apart by day, which is write order. `std::stable_sort` keeps
        // that same order for the expectation.
        auto& pov = (*m_d)->pointval;
        const QStringList noms{"dupont",  "DUPONT", "Dupont", "dupond",   "DUPONTE",  "d",       "",
                               "Émile",   "emile",  "EMILE",  "Émilie",   "Èmile",    "Lefèvre", "Lefevre",
                               "LEFÈVRE", "Zoé",    "ZOE",    "Zoë",      "Œuvre",    "OEuvre",  "Ç",
                               "c",       "ß",      "SS",     "Martin",   "Martin ",  " Martin", "Mar tin",
                               "Martín",  "0042",   "42",     "042",      "Nom1",     "Nom10",   "Nom2",
                               "nom2",    "O'Hara", "d'Arc",  "Jean-Luc", "Jean Luc", "[x]",     "_x",
                               "€uro",    "Euro",   "Nom9é",  "Prénom",   "PRÉNOM",   "Prenom",  "Pré"};
        pov.commencerLot();
        for (qsizetype i = 0; i < noms.size(); ++i) {
            PERSONNEL p = Employe(1, noms[i], "p");
            pov.tampon = jour(p, qint32(i + 1));
            QCOMPARE(pov.ajouter(), int(FichierOk));
        }
        QCOMPARE(pov.viderLot(), int(FichierOk));
        QStringList attendus = noms;
        std::stable_sort(attendus.begin(), attendus.end(),
                         [](const QString& a, const QString& b) { return ComparerCles(a, b) < 0; });
        // The expected names are clipped to 20 characters because that is what `NOM` holds once
        // stored.
        for (QString& n : attendus)
            n = ClipTexte(n, 20);
        QStringList lus;
        pov.positionnerCle(POV::K_NOM_DATE);
        while (pov.suivant() == FichierOk)
            lus.append(pov.tampon.NOM);
        QCOMPARE(lus, attendus);

        // Backward, the same order turned round; and a key whose text is equal once case and
        // accents are set aside finds the first of them.
        std::reverse(attendus.begin(), attendus.end());
        lus.clear();
        pov.positionnerCle(POV::K_NOM_DATE);
        while (pov.precedent() == FichierOk)
            lus.append(pov.tampon.NOM);
        QCOMPARE(lus, attendus);
        pov.effacerTampon();
        // The seek starts at "LEFEVRE" and must land on the first stored name in key order that
        // equals it aside from case and accents.
        pov.tampon.NOM = QStringLiteral("LEFEVRE");
        pov.positionnerCleTampon(POV::K_NOM_DATE);
        QCOMPARE(pov.suivant(), int(FichierOk));
        QCOMPARE(pov.tampon.NOM, QStringLiteral("Lefevre"));
    }

    // Reads over many records, in the order of a key and through a view, with writes in between:
    // a write shows in what is read after it, whatever was read ahead.
    void longuesLecturesEtEcrituresEntre() {
        // Stores 700 days: card 1 + i % 7 and even day 2 × (1 + i / 7), so 7 cards × 100 days from
        // 2 to 200. Odd days added later cannot collide with them.
        auto& d = **m_d;
        auto& pov = d.pointval;
        pov.commencerLot();
        for (int i = 0; i < 700; ++i) {
            pov.tampon = jour(Employe(1 + i % 7, QStringLiteral("N%1").arg(i % 7), "p"), 2 * (1 + i / 7));
            QCOMPARE(pov.ajouter(), int(FichierOk));
        }
        QCOMPARE(pov.viderLot(), int(FichierOk));

        QList<QPair<int, int>> lus;
        pov.positionnerCle(POV::K_DATE_CARTE);
        int code;
        while ((code = pov.suivant()) == FichierOk) {
            lus.append({pov.tampon.DATE, pov.tampon.CARTE});
            // The 300th record in `DATE_CARTE` order is index 299: day 2 × (1 + 299 / 7) = 86,
            // card 1 + 299 % 7 = 6. Day 151 lies ahead of the reading, day 1 behind it, and (86,
            // card 7) is the next record, which gets deleted.
            if (lus.size() == 300) {
                // A day ahead of the reading, one behind it, and the next one deleted.
                const POINTVAL ici = pov.tampon;
                pov.tampon = jour(Employe(9, "N9", "p"), 151);
                QCOMPARE(pov.ajouter(), int(FichierOk));
                pov.tampon = jour(Employe(9, "N9", "p"), 1);
                QCOMPARE(pov.ajouter(), int(FichierOk));
                pov.tampon = ici;
                pov.tampon.CARTE = ici.CARTE + 1;
                QCOMPARE(pov.lire(POV::K_CARTE_DATE), int(FichierOk));
                QCOMPARE(pov.supprimer(), int(FichierOk));
            }
        }
        QCOMPARE(code, int(PasDEnregistrement));
        // One record deleted and one added ahead of the reading, 700 − 1 + 1. The day-1 record
        // went in behind the reading and must not appear.
        QCOMPARE(lus.size(), 700 - 1 + 1);
        QVERIFY(std::is_sorted(lus.begin(), lus.end()));
        QVERIFY(lus.contains(qMakePair(151, 9)));
        QVERIFY(!lus.contains(qMakePair(1, 9)));

        // A view over more rows than one batch, forward and backward from a record.
        Vue vue(pov, POV::K_DATE_CARTE, {{"CARTE", Vue::InferieurOuEgal, 3}});
        QCOMPARE(vue.ouvrir(), int(FichierOk));
        QList<QPair<int, int>> parVue;
        while (vue.suivant() == FichierOk)
            parVue.append({pov.tampon.DATE, pov.tampon.CARTE});
        QList<QPair<int, int>> attendus;
        // Day 1 is added to the expectation here because the view starts from the beginning. Its
        // card 9 fails the filter all the same.
        lus.append({1, 9});
        std::sort(lus.begin(), lus.end());
        for (const auto& l : lus)
            if (l.second <= 3) attendus.append(l);
        QCOMPARE(parVue, attendus);

        // With these arguments, `ouvrirDepuis` starts at the record (100, 2) and reads towards the
        // start of the key. Days 2 to 98 give 49 × 3 = 147 records for cards 1–3, then (100, 1).
        // That puts (100, 2) at index 148, so 149 records are read.
        pov.tampon.DATE = 100;
        pov.tampon.CARTE = 2;
        QCOMPARE(pov.lire(POV::K_DATE_CARTE), int(FichierOk));
        QCOMPARE(vue.ouvrirDepuis(pov.position(), true, true), int(FichierOk));
        int avant = 0;
        QPair<int, int> premier;
        while (vue.suivant() == FichierOk) {
            if (avant++ == 0) premier = {pov.tampon.DATE, pov.tampon.CARTE};
        }
        QCOMPARE(premier, qMakePair(100, 2));
        QCOMPARE(avant, int(attendus.indexOf(qMakePair(100, 2))) + 1);
    }

    // A table or file that is not of the file's layout is refused as it is, and left alone.
    void dispositionEtrangereRefusee() {
        // `acquerir` then `liberer` makes the table exist and leaves it closed, so a column can be
        // added to it from outside.
        auto& d = **m_d;
        d.acquerir(d.datesave);
        d.liberer(d.datesave);
        if (m_serveur) {
            QCOMPARE(
                surServeur(
                    QStringLiteral("ALTER TABLE \"%1\".\"DATESAVE\" ADD COLUMN autre bigint").arg(m_schema)),
                int(FichierOk));
        } else {
            int rc = 0;
            BaseSqlite db = OuvrirBase(d.chemins().datesave, SQLITE_OPEN_READWRITE, &rc);
            QCOMPARE(Executer(db.get(), "ALTER TABLE DATESAVE ADD COLUMN autre INTEGER"), SQLITE_OK);
        }
        // The extra column makes `ouvrir` fail. `reconstruireCles` returns `FichierOk` but does
        // not make the layout acceptable, so the open fails again.
        QCOMPARE(d.datesave.ouvrir(), int(FichierInvalide));
        QVERIFY(!d.datesave.estOuvert());
        QCOMPARE(d.datesave.reconstruireCles(), int(FichierOk));
        QCOMPARE(d.datesave.ouvrir(), int(FichierInvalide));
    }

    // Two stations, each with its installation, on one server: the files are the same, each
    // station's single-instance test is its own.
    void deuxStationsSurUnServeur() {
        // A second `DonneesTemp` on the same schema acts as another station. It is refused
        // exclusive access to `personnel`, which `d` holds, but gets exclusive access to its own
        // `onoff`. A second session of `d`'s own station is refused that `onoff`, which `d`
        // acquired.
        if (!m_serveur) QSKIP("plusieurs stations sur un serveur");
        auto& d = **m_d;
        d.acquerir(d.onoff);
        DonneesTemp station(TexteServeurConf(ConfigurationEssai(m_schema)));
        QCOMPARE(station->personnel.ouvrir(Acces::ToutRefuse), int(AccesRefuse));
        QCOMPARE(station->onoff.ouvrir(Acces::ToutRefuse), int(FichierOk));
        station->onoff.fermer();
        auto memeStation = m_d->autreSession();
        QCOMPARE(memeStation->onoff.ouvrir(Acces::ToutRefuse), int(AccesRefuse));

        // A record written by one station is read by the other, because the data tables are
        // shared.
        d.personnel.tampon = Employe(8, "Vidal", "Rémi");
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
        station->acquerir(station->personnel);
        station->personnel.tampon.CARTE = 8;
        QCOMPARE(station->personnel.lire(PER::K_CARTE), int(FichierOk));
        QCOMPARE(station->personnel.tampon.PRENOM, QStringLiteral("Rémi"));
    }

    // A connection lost in the middle of a transaction: nothing of it is written, not even by a
    // new connection the next write would make; once the caller has ended it, work goes on.
    void connexionPerdueEnTransaction() {
        // The session kills its own server backend in the middle of a transaction, so every later
        // call on that connection fails with `ServeurInjoignable` until `annuler`.
        if (!m_serveur) QSKIP("connexion à un serveur");
        auto& d = **m_d;
        d.personnel.tampon = Employe(4, "Avant", "A");
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
        QCOMPARE(d.connexion().commencer(), int(FichierOk));
        d.personnel.tampon = Employe(5, "Pendant", "B");
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
        QCOMPARE(d.connexion().executerPg("SELECT pg_terminate_backend(pg_backend_pid())"),
                 int(ServeurInjoignable));
        d.personnel.tampon = Employe(6, "Apres", "C");
        // The next add fails as well. It does not go through on a new connection, which would
        // write part of the transaction.
        QCOMPARE(d.personnel.ajouter(), int(ServeurInjoignable));
        QCOMPARE(d.connexion().valider(), int(ServeurInjoignable));
        QVERIFY(d.connexion().derniereErreur().texte.contains(QStringLiteral("rien de celle-ci")));
        QCOMPARE(d.connexion().annuler(), int(FichierOk));
        // Only the record committed before the transaction remains. The later add succeeds, so
        // work goes on after `annuler`.
        QCOMPARE(nomsDansLOrdre(d.personnel, PER::K_CARTE), QStringList{"Avant A"});
        d.personnel.tampon = Employe(6, "Apres", "C");
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
    }

    // A server nobody answers on: the error names it, and nothing is made.
    void serveurInjoignable() {
        if (!m_serveur) QSKIP("connexion à un serveur");
        ConfigurationServeur c = ConfigurationEssai(m_schema + QStringLiteral("_autre"));
        c.port = QString::number(c.port.toInt() + 1);
        Connexion connexion;
        connexion.choisirServeur(c);
        Table<PERSONNEL> per(connexion, DescriptionPersonnel());
        QCOMPARE(per.ouvrir(), int(ServeurInjoignable));
        QVERIFY(per.erreur().texte.contains(NomServeur(c)));
        QCOMPARE(per.creer(), int(ServeurInjoignable));
        QVERIFY(!per.estOuvert());
    }

private:
    // Runs SQL on the test's server as its superuser.
    int surServeur(const QString& sql) {
        // A new connection is made for each call, and the code from `executerPg` is returned as it
        // is.
        Connexion c;
        c.choisirServeur(ConfigurationEssai(m_schema));
        return c.executerPg(sql.toUtf8().constData());
    }

    // Set by `init` from the global data row; tests read it to skip what one engine cannot do.
    bool m_serveur = false;
    // Empty on the SQLite row; `cleanup` drops the schema only when it is set.
    QString m_schema;
    // Replaced in every `init` and destroyed in `cleanup`; `autreSession` on it gives the second
    // sessions.
    std::unique_ptr<DonneesTemp> m_d;
};

// Creates a `QCoreApplication` without a GUI, which `init` needs for `applicationPid`.
QTEST_GUILESS_MAIN(TestMoteur)
#include "tst_moteur.moc"
