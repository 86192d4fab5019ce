#include "donneestemp.h"
#include "employes.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "store/fichiers.h"
#include "store/miseajour.h"
#include "store/serveur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <unistd.h>

// A server that stops, and servers Kad must not use. The test starts a cluster of its own with
// scripts/pg-essai (never the one the other tests share), stops and starts it again with pg_ctl,
// and removes it at the end.

namespace {

const qint32 Lundi = DateSerie(14, 4, 2008);

QString Dossier() {
    return QStringLiteral("/tmp/kad-pgp-%1").arg(QCoreApplication::applicationPid());
}
QString Port() {
    return QString::number(40000 + (QCoreApplication::applicationPid() + 7) % 20000);
}

ConfigurationServeur Configuration(const QString& schema = QStringLiteral("kad")) {
    ConfigurationServeur c;
    c.hote = Dossier();
    c.port = Port();
    c.base = QStringLiteral("kad_essai");
    c.utilisateur = QStringLiteral("kad_essai");
    c.schema = schema;
    return c;
}

QString ServeurConf(const ConfigurationServeur& c) {
    return QStringLiteral("hote = %1\nport = %2\nbase = %3\nutilisateur = %4\nschema = %5\n")
        .arg(c.hote, c.port, c.base, c.utilisateur, c.schema);
}

// pg_ctl on the test's own cluster, as the user the cluster runs as.
bool PgCtl(const QStringList& arguments) {
    QString pgCtl = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"),
                                                   {QStringLiteral("/usr/lib/postgresql/15/bin")});
    if (pgCtl.isEmpty()) pgCtl = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    QString programme = pgCtl;
    QStringList tous = arguments;
    // As pg-essai does: run as root, the cluster belongs to the system user postgres.
    if (::geteuid() == 0) {
        programme = QStringLiteral("runuser");
        tous = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), pgCtl} +
               arguments;
    }
    QProcess p;
    p.setWorkingDirectory(QStringLiteral("/"));
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(programme, tous);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ArreterServeur() {
    return PgCtl({QStringLiteral("stop"), QStringLiteral("-D"), Dossier() + QStringLiteral("/donnees"),
                  QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w")});
}

bool DemarrerServeur() {
    return PgCtl({QStringLiteral("start"), QStringLiteral("-D"), Dossier() + QStringLiteral("/donnees"),
                  QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-l"),
                  Dossier() + QStringLiteral("/serveur.log"), QStringLiteral("-o"),
                  QStringLiteral("-p %1 -c listen_addresses='' -c unix_socket_directories='%2' -c fsync=off")
                      .arg(Port(), Dossier())});
}

bool Script(const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(KAD_PG_ESSAI), arguments);
    return p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What the server holds that Kad could create or change: databases, schemas, tables and
// indexes with their columns, roles.
QStringList Catalogue() {
    QStringList r;
    ErreurFichier e;
    ConfigurationServeur c = Configuration();
    c.base = QStringLiteral("postgres");
    ConnexionPg bases = ConnecterServeur(c, &e);
    if (!bases) return {QStringLiteral("injoignable: ") + e.texte};
    auto lire = [&r](PGconn* cx, const char* sql) {
        ResultatPg q(PQexec(cx, sql));
        if (PQresultStatus(q.get()) != PGRES_TUPLES_OK) {
            r.append(QString::fromUtf8(PQresultErrorMessage(q.get())));
            return;
        }
        for (int i = 0; i < PQntuples(q.get()); ++i)
            r.append(QString::fromUtf8(PQgetvalue(q.get(), i, 0)));
    };
    lire(bases.get(), "select 'base ' || datname from pg_database order by 1");
    lire(bases.get(), "select 'rôle ' || rolname from pg_roles order by 1");
    ConnexionPg kad = ConnecterServeur(Configuration(), &e);
    if (!kad) return r << QStringLiteral("injoignable: ") + e.texte;
    lire(kad.get(), "select 'schéma ' || nspname from pg_namespace order by 1");
    lire(kad.get(), "select 'relation ' || n.nspname || '.' || c.relname || ' ' || c.relkind from pg_class c "
                    "join pg_namespace n on n.oid = c.relnamespace where n.nspname not in ('pg_catalog', "
                    "'information_schema') and n.nspname not like 'pg_toast%' order by 1");
    lire(kad.get(), "select 'colonne ' || table_schema || '.' || table_name || '.' || column_name || ' ' || "
                    "data_type from information_schema.columns where table_schema not in ('pg_catalog', "
                    "'information_schema') order by 1");
    return r;
}

bool Executer(const char* sql) {
    ErreurFichier e;
    ConnexionPg c = ConnecterServeur(Configuration(), &e);
    if (!c) return false;
    ResultatPg r(PQexec(c.get(), sql));
    return PQresultStatus(r.get()) == PGRES_COMMAND_OK || PQresultStatus(r.get()) == PGRES_TUPLES_OK;
}

// Sets an environment variable for the life of the object.
class Variable {
public:
    Variable(const char* nom, const QByteArray& valeur)
        : m_nom(nom)
        , m_avait(qEnvironmentVariableIsSet(nom))
        , m_ancienne(qgetenv(nom)) {
        qputenv(nom, valeur);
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

QString DernierMessage() {
    const QList<MessageBoite> m = Dialogue::montres();
    return m.isEmpty() ? QString() : m.last().titre + QLatin1Char('|') + m.last().texte;
}

// The files Kad left in Data besides the connection file.
QStringList FichiersData(const DonneesTemp& d) {
    QStringList f = QDir(d.kad().data()).entryList(QDir::Files | QDir::Hidden);
    f.removeAll(QStringLiteral("Serveur.conf"));
    return f;
}

} // namespace

class TestPannes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(Script({QStringLiteral("start"), Dossier(), Port()}), "scripts/pg-essai start failed");
        m_demarre = true;
    }
    void cleanupTestCase() {
        if (m_demarre) QVERIFY(Script({QStringLiteral("stop"), Dossier()}));
    }
    void init() { m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(10, 0))); }
    void cleanup() {
        // A failed case may have left the server stopped.
        if (!Executer("select 1")) DemarrerServeur();
        Executer("DROP SCHEMA IF EXISTS kad CASCADE");
        m_horloge.reset();
    }

    // Kad starting while the server is down: the message names the server and what to check,
    // Kad ends without writing anything beside the connection file; started again once the
    // server is back, it works.
    void serveurArreteAuDemarrage() {
        QVERIFY(ArreterServeur());
        {
            DonneesTemp d(ServeurConf(Configuration()));
            bool arrete = false;
            try {
                d->acquerir(d->datesave); // the first file the start-up opens
            } catch (const ArretApplication&) {
                arrete = true;
            }
            QVERIFY(arrete);
            QCOMPARE(
                DernierMessage(),
                QStringLiteral("Erreur accès fichier|Ouverture fichier (%1) impossible.  Erreur: Serveur de "
                               "données injoignable : %2 : vérifiez que le serveur est démarré et "
                               "joignable (91).")
                    .arg(d->datesave.nom(), NomServeur(Configuration())));
            QCOMPARE(FichiersData(d), QStringList());
        }
        QVERIFY(DemarrerServeur());
        DonneesTemp d(ServeurConf(Configuration()));
        d->acquerir(d->datesave);
        QVERIFY(d->datesave.estOuvert());
        QCOMPARE(FichiersData(d), QStringList());
        d->liberer(d->datesave);
    }

    // The server stopping between two operations: the update that meets it fails as a whole
    // with the message naming the server, and the same session does it once the server is back.
    void serveurArreteEntreDeuxOperations() {
        DonneesTemp d(ServeurConf(Configuration()));
        const FichiersAcquis acquis(*d, {&d->personnel, &d->pointval});
        const PERSONNEL martin = Employe(42, QStringLiteral("Martin"));
        Ajouter(*d, martin);
        for (int j = 0; j < 3; ++j)
            Ajouter(*d, AvecPointages(martin, Lundi + j, {480, 720}));

        Table<PERSONNEL>& per = d->personnel;
        per.tampon.CARTE = 42;
        QCOMPARE(per.lire(PER::K_CARTE), int(FichierOk));
        per.surveiller();
        const IdentiteEmploye instantane = IdentiteEmploye::de(per.tampon);
        per.tampon.NOM = QStringLiteral("Durand");

        QVERIFY(ArreterServeur());
        Dialogue::oublier();
        QCOMPARE(MettreAJourPersonnel(*d, instantane), int(MiseAJourEchouee));
        QVERIFY2(
            DernierMessage().contains(QStringLiteral("Serveur de données injoignable : %1 : vérifiez que le "
                                                     "serveur est démarré et joignable")
                                          .arg(NomServeur(Configuration()))),
            qPrintable(DernierMessage()));
        QVERIFY(!d->connexion().enTransaction());

        QVERIFY(DemarrerServeur());
        // The form still holds what the operator typed: OK again.
        QCOMPARE(MettreAJourPersonnel(*d, instantane), int(MiseAJourFaite));
        per.effacerTampon();
        per.tampon.CARTE = 42;
        QCOMPARE(per.lire(PER::K_CARTE), int(FichierOk));
        QCOMPARE(per.tampon.NOM, QStringLiteral("Durand"));
        for (int j = 0; j < 3; ++j)
            QCOMPARE(Relire(*d, 42, Lundi + j).NOM, QStringLiteral("Durand"));
    }

    // The server stopping in the middle of a transaction: nothing of it is written, the session
    // is told so until it ends the transaction, and then works again.
    void serveurArretePendantUneTransaction() {
        DonneesTemp d(ServeurConf(Configuration()));
        const FichiersAcquis acquis(*d, {&d->personnel, &d->pointval});
        const PERSONNEL martin = Employe(42, QStringLiteral("Martin"));
        Ajouter(*d, martin);
        Connexion& cx = d->connexion();
        QCOMPARE(cx.commencer(), int(FichierOk));
        d->pointval.tampon = AvecPointages(martin, Lundi, {480, 720});
        QCOMPARE(d->pointval.ajouter(), int(FichierOk));

        QVERIFY(ArreterServeur());
        QVERIFY(DemarrerServeur());
        d->pointval.tampon = AvecPointages(martin, Lundi + 1, {480, 720});
        QCOMPARE(d->pointval.ajouter(), int(ServeurInjoignable));
        QVERIFY2(d->pointval.erreur().texte.contains(NomServeur(Configuration())),
                 qPrintable(d->pointval.erreur().texte));
        // Nothing goes on writing on its own, as if the first half had been kept.
        d->pointval.tampon = AvecPointages(martin, Lundi + 2, {480, 720});
        QCOMPARE(d->pointval.ajouter(), int(ServeurInjoignable));
        QVERIFY(cx.valider() != FichierOk);
        cx.annuler();

        QCOMPARE(d->pointval.nombre(), qint64(0));
        QCOMPARE(cx.commencer(), int(FichierOk));
        d->pointval.tampon = AvecPointages(martin, Lundi, {480, 720});
        QCOMPARE(d->pointval.ajouter(), int(FichierOk));
        QCOMPARE(cx.valider(), int(FichierOk));
        QCOMPARE(d->pointval.nombre(), qint64(1));
    }

    // Servers and schemas Kad must not use: a clear message at the start, and nothing created
    // or changed on the server.
    void configurationRefusee_data() {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("attendu"); // in the message shown
        QTest::newRow("mauvais mot de passe") << "mdp"
                                              << "mot de passe refusé pour « kad_mdp »";
        QTest::newRow("base absente") << "base"
                                      << "la base « kad_absente » n'existe pas";
        QTest::newRow("rôle absent") << "role"
                                     << "rôle « personne » inconnu";
        QTest::newRow("tables d'une autre disposition") << "disposition"
                                                        << "DATESAVE";
        QTest::newRow("schéma d'une autre application") << "etranger"
                                                        << "autre_appli";
    }
    void configurationRefusee() {
        QFETCH(QString, cas);
        QFETCH(QString, attendu);
        ConfigurationServeur c = Configuration();
        if (cas == QLatin1String("mdp")) {
            c.utilisateur = QStringLiteral("kad_mdp");
        } else if (cas == QLatin1String("base")) {
            c.base = QStringLiteral("kad_absente");
        } else if (cas == QLatin1String("role")) {
            c.utilisateur = QStringLiteral("personne");
        } else if (cas == QLatin1String("disposition")) {
            c.schema = QStringLiteral("autre_disposition");
            QVERIFY(Executer("CREATE SCHEMA IF NOT EXISTS autre_disposition; CREATE TABLE IF NOT EXISTS "
                             "autre_disposition.\"DATESAVE\" (jour date, note text)"));
        } else {
            c.schema = QStringLiteral("autre_appli");
            QVERIFY(Executer("CREATE SCHEMA IF NOT EXISTS autre_appli; CREATE TABLE IF NOT EXISTS "
                             "autre_appli.clients (n int primary key, nom text)"));
        }
        KadTemp mots;
        const QString fichierMdp = mots.chemin(QStringLiteral(".pgpass"));
        {
            QFile f(fichierMdp);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("*:*:*:kad_mdp:pas-le-bon\n");
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        const Variable passe("PGPASSFILE", fichierMdp.toUtf8());

        const QStringList avant = Catalogue();
        DonneesTemp d(ServeurConf(c));
        bool arrete = false;
        try {
            // As the start-up opens them.
            d->acquerir(d->datesave);
            d->acquerir(d->onoff);
            d->acquerir(d->parametre);
            d->acquerir(d->personnel);
            d->acquerir(d->pointval);
        } catch (const ArretApplication&) {
            arrete = true;
        }
        QVERIFY2(arrete, "Kad went on");
        QVERIFY2(DernierMessage().contains(attendu), qPrintable(DernierMessage()));
        QCOMPARE(Catalogue(), avant);
        QCOMPARE(FichiersData(d), QStringList());
    }

private:
    bool m_demarre = false;
    std::unique_ptr<HorlogeFixe> m_horloge;
};

QTEST_GUILESS_MAIN(TestPannes)
#include "tst_pannes.moc"
