/*
 * Tests LireConfigurationServeur, which reads Serveur.conf from a data folder into a
 * LectureServeur holding present, a multi-line erreur and a ConfigurationServeur, and tests
 * NomServeur, which names the server from those fields and the PG* variables. init gives every
 * test function and data row a fresh KadTemp with its data folder, so a file written by one row is
 * never read by the next. The lecture rows give file text and either the expected first error or
 * the five expected fields. The nomServeur rows use Variable to set the PG* variables around each
 * call.
 */
#include "kadtemp.h"
#include "store/serveurconf.h"

#include <QFile>
#include <QTest>

namespace {

// A failing QVERIFY returns only from this helper. The file is closed when f goes out of scope,
// before the caller reads it.
void Ecrire(const QString& chemin, const QByteArray& texte) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texte);
}

// Sets or clears an environment variable for the life of the object.
class Variable {
public:
    // Unlike the Variable in the connection tests, this one takes a QString and stores it as
    // UTF-8. A null QString unsets the variable.
    Variable(const char* nom, const QString& valeur)
        : m_nom(nom)
        , m_avait(qEnvironmentVariableIsSet(nom))
        , m_ancienne(qgetenv(nom)) {
        if (valeur.isNull())
            qunsetenv(nom);
        else
            qputenv(nom, valeur.toUtf8());
    }
    ~Variable() {
        if (m_avait)
            qputenv(m_nom, m_ancienne);
        else
            qunsetenv(m_nom);
    }

private:
    const char* m_nom;
    bool m_avait;
    QByteArray m_ancienne;
};

} // namespace

class TestServeurConf : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before each data row, so every row starts with an empty data folder.
    void init() {
        m_kad = std::make_unique<KadTemp>();
        QDir().mkpath(m_kad->data());
    }
    void cleanup() { m_kad.reset(); }

    // Without a file, the result is absent with no error, and no configuration is applied.
    void sansFichierLesFichiersLocaux() {
        const LectureServeur l = LireConfigurationServeur(m_kad->data());
        QVERIFY(!l.present);
        QVERIFY(l.erreur.isEmpty());
    }

    void lecture_data() {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<QString>("erreur");      // the first line of the message, "" when sound
        QTest::addColumn<QStringList>("attendu"); // hote, port, base, utilisateur, schema

        QTest::newRow("complet") << QByteArray("hote = serveur.bureau\nport = 5433\nbase = kad\n"
                                               "utilisateur = accueil\nschema = agence_2\n")
                                 << QString()
                                 << QStringList{"serveur.bureau", "5433", "kad", "accueil", "agence_2"};
        // An empty file leaves every connection field empty for libpq to fill, and schema gets
        // "kad".
        QTest::newRow("vide") << QByteArray() << QString() << QStringList{"", "", "", "", "kad"};
        // Covers comment lines, indented comments, blank and tab-only lines, spaces around keys
        // and values, CRLF endings and a capitalised key.
        QTest::newRow("commentaires et blancs")
            << QByteArray("# Serveur du bureau\n\n   # décalé\n\t\n  hote=10.0.0.5  \r\nBase =  kad  \r\n")
            << QString() << QStringList{"10.0.0.5", "", "kad", "", "kad"};
        QTest::newRow("clés absentes laissées à libpq")
            << QByteArray("base = compta\n") << QString() << QStringList{"", "", "compta", "", "kad"};
        QTest::newRow("valeurs vides laissées à libpq")
            << QByteArray("hote =\nport=\nschema =\n") << QString() << QStringList{"", "", "", "", "kad"};
        // Keys match regardless of accent and case: "Hôte" sets hote and "SCHÉMA" sets schema.
        QTest::newRow("accents et majuscules des clés")
            << QByteArray("Hôte = srv\nSCHÉMA = kad2\n") << QString()
            << QStringList{"srv", "", "", "", "kad2"};
        QTest::newRow("marque d'ordre des octets")
            << QByteArray("\xEF\xBB\xBFhote = srv\r\n") << QString() << QStringList{"srv", "", "", "", "kad"};
        QTest::newRow("socket dans un dossier") << QByteArray("hote = /var/run/postgresql\n") << QString()
                                                << QStringList{"/var/run/postgresql", "", "", "", "kad"};
        QTest::newRow("mot de passe refusé")
            << QByteArray("hote = srv\nmot_de_passe = secret\n")
            << "ligne 2 : pas de mot de passe dans ce fichier : mettez-le dans .pgpass ou dans le fichier "
               "que nomme PGPASSFILE"
            << QStringList();
        // Only the beginning of the message is checked, because the comparison uses startsWith.
        QTest::newRow("password refusé")
            << QByteArray("password=secret") << "ligne 1 : pas de mot de passe" << QStringList();
        QTest::newRow("clé inconnue") << QByteArray("hote = srv\n\nhotte = srv\n")
                                      << "ligne 3 : clé inconnue « hotte »" << QStringList();
        QTest::newRow("sans égal") << QByteArray("hote srv\n") << "ligne 1 : « clé = valeur » attendu"
                                   << QStringList();
        QTest::newRow("clé deux fois")
            << QByteArray("base = a\nbase = b\n") << "ligne 2 : « base » figure deux fois" << QStringList();
        // A # after a value does not start a comment, so "5432 # défaut" is the whole port and is
        // refused.
        QTest::newRow("port non numérique") << QByteArray("port = 5432 # défaut\n")
                                            << "ligne 1 : port « 5432 # défaut » invalide" << QStringList();
        QTest::newRow("port hors limites")
            << QByteArray("port = 70000\n") << "ligne 1 : port « 70000 » invalide" << QStringList();
        QTest::newRow("schéma en majuscules")
            << QByteArray("schema = Bureau\n") << "ligne 1 : schéma « Bureau » invalide" << QStringList();
        // A schema containing a quote and a semicolon is refused as a whole.
        QTest::newRow("schéma avec guillemet")
            << QByteArray("schema = kad\"; drop\n") << "ligne 1 : schéma « kad\"; drop » invalide"
            << QStringList();
    }
    void lecture() {
        QFETCH(QByteArray, texte);
        QFETCH(QString, erreur);
        QFETCH(QStringList, attendu);
        const QString chemin = m_kad->data() + "/Serveur.conf";
        Ecrire(chemin, texte);
        const LectureServeur l = LireConfigurationServeur(m_kad->data());
        QVERIFY(l.present);
        // startsWith checks only the first line, so a message with several faults still matches
        // its first one.
        if (!erreur.isEmpty()) {
            // The message names the file, so that the administrator knows which one to open.
            QVERIFY2(l.erreur.startsWith(chemin + ", " + erreur), qPrintable(l.erreur));
            return;
        }
        QVERIFY2(l.erreur.isEmpty(), qPrintable(l.erreur));
        const ConfigurationServeur& c = l.configuration;
        QCOMPARE((QStringList{c.hote, c.port, c.base, c.utilisateur, c.schema}), attendu);
    }

    // Every fault is told at once, not one per attempt.
    void toutesLesFautes() {
        Ecrire(m_kad->data() + "/Serveur.conf", "passe = x\nhote = a\nserveur = b\n");
        const LectureServeur l = LireConfigurationServeur(m_kad->data());
        const QStringList lignes = l.erreur.split('\n');
        QCOMPARE(lignes.size(), 2);
        QVERIFY(
            lignes[0].endsWith("ligne 1 : pas de mot de passe dans ce fichier : mettez-le dans .pgpass ou "
                               "dans le fichier que nomme PGPASSFILE"));
        QVERIFY(lignes[1].contains("ligne 3 : clé inconnue « serveur »"));
    }

    void fichierIlisible() {
        const QString chemin = m_kad->data() + "/Serveur.conf";
        Ecrire(chemin, "hote = srv\n");
        // All permissions are removed, but a user such as root can still open the file, so the
        // test skips in that case.
        QFile::setPermissions(chemin, QFileDevice::Permissions{});
        QFile essai(chemin);
        if (essai.open(QIODevice::ReadOnly)) QSKIP("this user reads files without read permission");
        const LectureServeur l = LireConfigurationServeur(m_kad->data());
        QVERIFY(l.present);
        QVERIFY2(l.erreur.startsWith(chemin + " : lecture impossible ("), qPrintable(l.erreur));
    }

    // Read by root too, who opens any file: a folder in its place cannot be read by anyone.
    void dossierAuLieuDuFichier() {
        // A folder named Serveur.conf stands where the file should be.
        QVERIFY(QDir().mkpath(m_kad->data() + "/Serveur.conf"));
        const LectureServeur l = LireConfigurationServeur(m_kad->data());
        QVERIFY(l.present);
        QCOMPARE(l.erreur, m_kad->data() + "/Serveur.conf : lecture impossible (c'est un dossier)");
    }

    void nomServeur_data() {
        QTest::addColumn<QStringList>("fichier"); // hote, port, base, utilisateur
        QTest::addColumn<QStringList>("pg");      // PGHOST, PGPORT, PGDATABASE, PGUSER (null: unset)
        QTest::addColumn<QString>("nom");
        const QString absent;
        QTest::newRow("tout dans le fichier") << QStringList{"srv", "5433", "kad", "accueil"}
                                              << QStringList{"h", "1", "d", "u"} << "srv:5433/kad";
        // Empty file fields fall back to PGHOST, PGPORT and PGDATABASE.
        QTest::newRow("variables PG*")
            << QStringList{"", "", "", ""} << QStringList{"h", "6000", "d", "u"} << "h:6000/d";
        // With no port anywhere the name shows 5432, and with no database the database takes the
        // role's name: "srv:5432/accueil".
        QTest::newRow("base du rôle du fichier")
            << QStringList{"srv", "", "", "accueil"} << QStringList{absent, absent, absent, "u"}
            << "srv:5432/accueil";
        // With no host anywhere the name shows localhost, and the database is PGUSER's role.
        QTest::newRow("base du rôle PGUSER")
            << QStringList{"", "", "", ""} << QStringList{absent, absent, absent, "u"} << "localhost:5432/u";
    }
    void nomServeur() {
        QFETCH(QStringList, fichier);
        QFETCH(QStringList, pg);
        QFETCH(QString, nom);
        // PGHOSTADDR is cleared so that the tester's own value cannot change the name.
        const Variable h("PGHOST", pg[0]), a("PGHOSTADDR", QString()), p("PGPORT", pg[1]),
            d("PGDATABASE", pg[2]), u("PGUSER", pg[3]);
        ConfigurationServeur c;
        c.hote = fichier[0];
        c.port = fichier[1];
        c.base = fichier[2];
        c.utilisateur = fichier[3];
        QCOMPARE(NomServeur(c), nom);
    }

private:
    std::unique_ptr<KadTemp> m_kad;
};

QTEST_GUILESS_MAIN(TestServeurConf)
#include "tst_serveurconf.moc"
