/*
 * Tests the store's PostgreSQL connection code against a live server whose host, port, database
 * and role come from the KAD_ESSAI_PG* environment variables. Essai builds the base configuration
 * and each test overrides only the fields it needs. It then opens its own connections with
 * ConnecterServeur, or sends libpq calls directly, and checks the ErreurFichier codes and texts
 * that ConnecterServeur and TraduirePg produce. Variable sets PGPASSFILE and PGPASSWORD for one
 * case and restores them afterwards, so a password never carries over to the next case. The last
 * test checks that sort keys from CleDeTri, stored as bytea, come back from the server in the same
 * order as ComparerCles.
 */
#include "kadtemp.h"
#include "store/cletri.h"
#include "store/serveur.h"
#include "store/texte1252.h"

#include <QFile>
#include <QTest>
#include <algorithm>

// Runs against the throw-away cluster the test command starts (scripts/pg-essai).

namespace {

// qEnvironmentVariable gives an empty string when the variable is unset, and initTestCase relies
// on that.
QString Env(const char* nom) {
    return qEnvironmentVariable(nom);
}

// Only the four connection fields are filled; every other field, such as schema, keeps its
// default.
ConfigurationServeur Essai() {
    ConfigurationServeur c;
    c.hote = Env("KAD_ESSAI_PGHOST");
    c.port = Env("KAD_ESSAI_PGPORT");
    c.base = Env("KAD_ESSAI_PGBASE");
    c.utilisateur = Env("KAD_ESSAI_PGUSER");
    return c;
}

// PQexec accepts several statements separated by semicolons, which the lock cases in
// erreursDesRequetes rely on.
ResultatPg Executer(PGconn* c, const char* sql) {
    return ResultatPg(PQexec(c, sql));
}

// Sets or clears an environment variable for the life of the object.
class Variable {
public:
    // The old state is read in the initialisers, before the constructor body changes anything. A
    // null valeur unsets the variable, while an empty but non-null valeur sets it to the empty
    // string.
    Variable(const char* nom, const QByteArray& valeur)
        : m_nom(nom)
        , m_avait(qEnvironmentVariableIsSet(nom))
        , m_ancienne(qgetenv(nom)) {
        if (valeur.isNull())
            qunsetenv(nom);
        else
            qputenv(nom, valeur);
    }
    // A variable that was set, even to an empty value, is set back. One that was absent is removed
    // again.
    ~Variable() {
        if (m_avait)
            qputenv(m_nom, m_ancienne);
        else
            qunsetenv(m_nom);
    }

private:
    // Only the pointer is kept; every caller passes a string literal, which outlives the object.
    const char* m_nom;
    bool m_avait;
    QByteArray m_ancienne;
};

} // namespace

class TestServeur : public QObject {
    Q_OBJECT

private slots:
    // Fails instead of skipping, so a run outside ctest cannot pass without ever reaching a
    // server.
    void initTestCase() {
        if (Env("KAD_ESSAI_PGHOST").isEmpty())
            QFAIL("KAD_ESSAI_PGHOST unset: run through ctest, which starts the test server");
    }

    void connexion_data() {
        QTest::addColumn<QString>("port"); // "" : the server's
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("utilisateur"); // "mdp": the role that gives a password
        QTest::addColumn<QByteArray>("pgpass");   // its password file, null for none
        QTest::addColumn<QString>("attendu");     // "" : connected; else the text after the server's name

        // ok is a null string, so isEmpty() is true and the row expects a successful connection.
        // aucun is a null byte array, so no password file is written.
        const QString ok;
        const QString mdp = QStringLiteral("mdp");
        const QByteArray aucun;
        // Wildcards for host, port and database let the line match whatever server the test uses,
        // for the role named by KAD_ESSAI_PGUSER_MDP.
        const QByteArray bon =
            "*:*:*:" + qgetenv("KAD_ESSAI_PGUSER_MDP") + ":" + qgetenv("KAD_ESSAI_PGMDP") + "\n";
        const QByteArray faux = "*:*:*:" + qgetenv("KAD_ESSAI_PGUSER_MDP") + ":pas-le-bon\n";
        QTest::newRow("bonne connexion") << ""
                                         << ""
                                         << "" << aucun << ok;
        QTest::newRow("mot de passe par .pgpass") << ""
                                                  << "" << mdp << bon << ok;
        // Port 1 has no server listening, so the connection fails before any authentication.
        QTest::newRow("mauvais port") << "1"
                                      << ""
                                      << "" << aucun << " : vérifiez que le serveur est démarré et joignable";
        QTest::newRow("mauvais mot de passe")
            << ""
            << "" << mdp << faux
            << " : mot de passe refusé pour « kad_mdp » : vérifiez .pgpass ou PGPASSFILE";
        QTest::newRow("sans mot de passe")
            << ""
            << "" << mdp << aucun
            << " : aucun mot de passe pour « kad_mdp » : mettez-le dans .pgpass ou PGPASSFILE";
        QTest::newRow("base absente")
            << ""
            << "kad_absente"
            << "" << aucun << " : la base « kad_absente » n'existe pas : vérifiez Serveur.conf ou créez-la";
        QTest::newRow("rôle absent")
            << ""
            << ""
            << "personne" << aucun
            << " : rôle « personne » inconnu ou refusé : vérifiez Serveur.conf et pg_hba.conf du serveur";
    }
    void connexion() {
        QFETCH(QString, port);
        QFETCH(QString, base);
        QFETCH(QString, utilisateur);
        QFETCH(QByteArray, pgpass);
        QFETCH(QString, attendu);

        // The temporary folder gives each row its own .pgpass path.
        KadTemp kad;
        const QString fichierMdp = kad.chemin(".pgpass");
        // When no file is written, PGPASSFILE still points at the missing path, so libpq finds no
        // password at all.
        if (!pgpass.isNull()) {
            QFile f(fichierMdp);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pgpass);
            f.close();
            // libpq ignores a password file others can read.
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        // Only the file of the case gives a password, never the tester's own.
        const Variable passe("PGPASSFILE", fichierMdp.toUtf8()), motDePasse("PGPASSWORD", QByteArray());

        ConfigurationServeur c = Essai();
        if (!port.isEmpty()) c.port = port;
        if (!base.isEmpty()) c.base = base;
        // "mdp" selects the password role from KAD_ESSAI_PGUSER_MDP. The expected messages name «
        // kad_mdp », so that variable must hold that role.
        if (utilisateur == QLatin1String("mdp"))
            c.utilisateur = Env("KAD_ESSAI_PGUSER_MDP");
        else if (!utilisateur.isEmpty())
            c.utilisateur = utilisateur;

        // e starts out as an error, so the later e.ok() proves that a successful ConnecterServeur
        // clears it.
        ErreurFichier e = ErreurFichier::de(ErreurSysteme);
        ConnexionPg connexion = ConnecterServeur(c, &e);
        if (attendu.isEmpty()) {
            QVERIFY2(connexion, qPrintable(e.texte + " / " + e.texteSysteme));
            QVERIFY(e.ok());
            QCOMPARE(QString::fromUtf8(PQparameterStatus(connexion.get(), "application_name")), "Kad");
            QCOMPARE(QString::fromUtf8(PQparameterStatus(connexion.get(), "client_encoding")), "UTF8");
            ResultatPg r = Executer(connexion.get(), "select current_user");
            QCOMPARE(PQresultStatus(r.get()), PGRES_TUPLES_OK);
            // Comparing current_user with the requested role shows that the .pgpass rows logged in
            // as that role, not as the tester.
            QCOMPARE(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)), c.utilisateur);
            return;
        }
        QVERIFY(!connexion);
        QCOMPARE(e.code, int(ServeurInjoignable));
        // Every failure has the code ServeurInjoignable and differs only in its tail. For "base
        // absente", the expected text is the common prefix, then NomServeur(c), then " : la base «
        // kad_absente » n'existe pas …".
        QCOMPARE(e.texte, "Serveur de données injoignable : " + NomServeur(c) + attendu);
        // The server's own message must be kept alongside the translated text.
        QVERIFY(!e.texteSysteme.isEmpty());
    }

    // A value cannot slip another parameter into the connection.
    void valeurSansEffetDeBord() {
        ConfigurationServeur c = Essai();
        // If the value were pasted into a connection string, " user=kad_mdp" would switch the
        // role. The expected "n'existe pas" shows that the whole text is taken as one database
        // name.
        c.base = Env("KAD_ESSAI_PGBASE") + " user=kad_mdp";
        ErreurFichier e;
        QVERIFY(!ConnecterServeur(c, &e));
        QVERIFY2(e.texte.endsWith("n'existe pas : vérifiez Serveur.conf ou créez-la"), qPrintable(e.texte));
    }

    void erreursDesRequetes_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<int>("code");
        // Each row pairs a failing statement with the ErreurFichier code that TraduirePg must give
        // for it.
        QTest::newRow("clé dupliquée") << QByteArray("insert into doublon values (1)") << int(CleDupliquee);
        QTest::newRow("table absente") << QByteArray("select * from kad_nulle_part") << int(FichierAbsent);
        // With a 1 ms lock_timeout, the exclusive lock fails almost at once against b's share lock
        // instead of waiting.
        QTest::newRow("verrou non obtenu")
            << QByteArray("set lock_timeout = '1ms'; lock table tenue in access exclusive mode")
            << int(FichierVerrouille);
        QTest::newRow("autre faute") << QByteArray("select 1/0") << int(ErreurSysteme);
    }
    void erreursDesRequetes() {
        QFETCH(QByteArray, sql);
        QFETCH(int, code);
        ErreurFichier e;
        // Two sessions are needed: a runs the statement under test and b plays the other station.
        ConnexionPg a = ConnecterServeur(Essai(), &e);
        ConnexionPg b = ConnecterServeur(Essai(), &e);
        QVERIFY2(a && b, qPrintable(e.texte));
        // The table is temporary, so it exists only in session a, and row 1 is already there, so
        // the "clé dupliquée" insert collides.
        Executer(a.get(),
                 "create temporary table doublon (n int primary key); insert into doublon values (1)");
        // Another session holds the table, as another station would.
        Executer(b.get(), "create table if not exists tenue (n int)");
        // begin leaves b's transaction open, so the share lock on tenue lasts until the rollback
        // at the end of the test.
        Executer(b.get(), "begin; lock table tenue in access share mode");
        ResultatPg r = Executer(a.get(), sql.constData());
        QCOMPARE(PQresultStatus(r.get()), PGRES_FATAL_ERROR);
        // The third argument is the name that texteSysteme must begin with, followed by " : ".
        const ErreurFichier t = TraduirePg(a.get(), r.get(), QStringLiteral("PERSONNEL"));
        QCOMPARE(t.code, code);
        QVERIFY2(t.texteSysteme.startsWith("PERSONNEL : "), qPrintable(t.texteSysteme));
        Executer(b.get(), "rollback");
    }

    // A session the server ends is told as the server gone, naming it, not as a faulty statement.
    void connexionPerdue() {
        ErreurFichier e;
        ConnexionPg a = ConnecterServeur(Essai(), &e);
        ConnexionPg b = ConnecterServeur(Essai(), &e);
        QVERIFY2(a && b, qPrintable(e.texte));
        // b ends a's backend by its process id, as the server would when it drops a session.
        const QByteArray fin =
            "select pg_terminate_backend(" + QByteArray::number(PQbackendPID(a.get())) + ")";
        ResultatPg arret = Executer(b.get(), fin.constData());
        QCOMPARE(PQresultStatus(arret.get()), PGRES_TUPLES_OK);
        // a's next statement fails because its backend is gone, not because the statement is
        // faulty.
        ResultatPg r = Executer(a.get(), "select 1");
        const ErreurFichier t = TraduirePg(a.get(), r.get(), QStringLiteral("POINTVAL"));
        QCOMPARE(t.code, int(ServeurInjoignable));
        // The expected name is host:port/base, built from the same variables that Essai used.
        QCOMPARE(t.texte,
                 QStringLiteral("Serveur de données injoignable : %1:%2/%3 : vérifiez que le serveur est "
                                "démarré et joignable")
                     .arg(Env("KAD_ESSAI_PGHOST"), Env("KAD_ESSAI_PGPORT"), Env("KAD_ESSAI_PGBASE")));
    }

    // The server orders the sort keys of a bytea column as Kad orders the names.
    void ordreKadSurLeServeur() {
        // The names differ by case, accents, ligatures, spacing, punctuation and digits, and
        // include empty and blank strings, so both equal and distinct keys are exercised.
        const QStringList noms = {
            "Dupont", "DUPONT",     "dupont  ",  "Du Pont",  "Du  Pont",  "Du-Pont", "Dupond",   "Dupontel",
            "Dupon",  "D'Artagnan", "Dartagnan", "Éric",     "eric",      "Èric",    "Erica",    "Ëric",
            "Zoé",    "Zoe",        "ZOÉ",       "Zoë",      "Œuvre",     "oeuvre",  "Oeuvre",   "œuvre",
            "Ouvre",  "Šimon",      "Simon",     "šimon",    "Ÿvette",    "Yvette",  "ÿvette",   "Ça va",
            "Cava",   "Ñuñez",      "Nunez",     "Ångström", "Angstrom",  "Øre",     "Ore",      "Müller",
            "Muller", "Mueller",    "Žofia",     "Zofia",    "Agent 007", "Agent 7", "Agent 10", "Agent10",
            "10",     "9",          "009",       "A.B.",     "A B",       "AB",      "A_B",      "€uro",
            "Euro",   "Þorn",       "Ðan",       "Dan",      " espace",   "espace",  "a",        "à",
            "À",      "á",          "aa",        "àa",       "aà",        "",        "   "};
        ErreurFichier e;
        ConnexionPg c = ConnecterServeur(Essai(), &e);
        QVERIFY2(c, qPrintable(e.texte));
        ResultatPg r = Executer(c.get(), "create temporary table noms (n int, nom text, tri bytea not null)");
        QCOMPARE(PQresultStatus(r.get()), PGRES_COMMAND_OK);
        for (int i = 0; i < noms.size(); ++i) {
            const QByteArray numero = QByteArray::number(i);
            const QByteArray nom = noms[i].toUtf8();
            const QByteArray cle = CleDeTri(noms[i]);
            // The key goes as a binary parameter with an explicit length, so every byte reaches
            // the bytea column unchanged, including any zero byte that would end a text parameter.
            const char* valeurs[3] = {numero.constData(), nom.constData(), cle.constData()};
            // Lengths are ignored for the two text parameters, which end at their terminating
            // zero.
            const int longueurs[3] = {0, 0, int(cle.size())};
            // Only the third parameter is binary; the final 0 asks for results in text form.
            const int binaires[3] = {0, 0, 1};
            ResultatPg ins(PQexecParams(c.get(), "insert into noms values ($1, $2, $3)", 3, nullptr, valeurs,
                                        longueurs, binaires, 0));
            QVERIFY2(PQresultStatus(ins.get()) == PGRES_COMMAND_OK, PQresultErrorMessage(ins.get()));
        }
        // Ties keep the order of insertion on both sides.
        ResultatPg lus = Executer(c.get(), "select nom from noms order by tri, n");
        QCOMPARE(PQresultStatus(lus.get()), PGRES_TUPLES_OK);
        QStringList parLeServeur;
        for (int i = 0; i < PQntuples(lus.get()); ++i)
            parLeServeur.append(QString::fromUtf8(PQgetvalue(lus.get(), i, 0)));
        QStringList parKad = noms;
        std::stable_sort(parKad.begin(), parKad.end(),
                         [](const QString& a, const QString& b) { return ComparerCles(a, b) < 0; });
        QCOMPARE(parLeServeur, parKad);

        // Equal keys group exactly the names Kad holds equal: a unique index refuses the same ones.
        ResultatPg groupes = Executer(c.get(), "select count(distinct tri) from noms");
        // Counts runs of equal names in Kad's order. For example, sorted names x, y, z where only
        // x and y compare equal give 2, which must match the number of distinct keys on the
        // server.
        int distincts = 0;
        for (int i = 0; i < parKad.size(); ++i)
            if (i == 0 || ComparerCles(parKad[i - 1], parKad[i]) != 0) ++distincts;
        QCOMPARE(QString::fromLatin1(PQgetvalue(groupes.get(), 0, 0)).toInt(), distincts);
    }
};

QTEST_GUILESS_MAIN(TestServeur)
#include "tst_serveur.moc"
