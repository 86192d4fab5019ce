/*
 * Tests the migrer command of kad-outil, which moves an installation's keyed files into a server
 * schema and back again. Each test fills a temporary installation through Remplir and takes a
 * snapshot of every record with Lire. It then runs the tool with Executer from the installation
 * root and checks the snapshots, the marker files and the schema afterwards. init gives every test
 * function and data row its own schema name, and cleanup drops that schema. ecrireConf and sql
 * both work on that schema, so they only make sense after init. Without a test server, init skips
 * the test.
 */
#include "donneestemp.h"
#include "employes.h"
#include "executionoutil.h"
#include "serveuressai.h"
#include "store/copiefichiers.h"
#include "store/sauvegarde.h"
#include "store/serveur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>

namespace {

// Every record of every keyed file, as the application reads them.
struct Contenu {
    QList<PARAMETRE> parametre;
    QList<TYPMODEM> typmodem;
    QList<PERSONNEL> personnel;
    QList<POINTVAL> pointval;
    QList<DATESAVE> datesave;
    QList<CORRECTION> correction;
    QList<RESEAU> reseau;
    // The defaulted equality compares the lists element by element, so a QCOMPARE of two Contenu
    // fails on any difference in count, order or field.
    bool operator==(const Contenu&) const = default;
};

// Opens the file named by d inside data and returns its records in read order. A file that fails
// to open reads as an empty list, so a file that does not exist compares equal to an empty one.
template <class R> QList<R> Tous(Connexion& cx, const QString& data, const DescriptionFichier& d) {
    Table<R> t(cx, d);
    t.changerChemin(data + QLatin1Char('/') + d.disque);
    QList<R> r;
    if (t.ouvrir() != FichierOk) return r;
    // Files without a key are read in stored order, and keyed files in the order of their first
    // key. Both snapshots of a comparison therefore read in the same order.
    if (d.cles.isEmpty())
        t.positionnerDebut();
    else
        t.positionnerCle(0);
    // The loop stops at the first status other than FichierOk, whether that is the end of the file
    // or an error.
    while (t.suivant() == FichierOk)
        r.append(t.tampon);
    t.fermer();
    return r;
}

// What the installation in `data` holds, on whichever backend its Data chooses.
Contenu Lire(const QString& data) {
    Connexion cx;
    // The installation decides the backend, so the same call reads SQLite files before a migration
    // and the server schema after it.
    cx.choisirInstallation(data);
    cx.choisirFichierControle(data + QStringLiteral("/Kad.tcf"));
    return {Tous<PARAMETRE>(cx, data, DescriptionParametre()),
            Tous<TYPMODEM>(cx, data, DescriptionTypModem()),
            Tous<PERSONNEL>(cx, data, DescriptionPersonnel()),
            Tous<POINTVAL>(cx, data, DescriptionPointVal()),
            Tous<DATESAVE>(cx, data, DescriptionDateSave()),
            Tous<CORRECTION>(cx, data, DescriptionCorrection()),
            Tous<RESEAU>(cx, data, DescriptionReseau())};
}

// A failing QCOMPARE here records the failure and returns from Ecrire only. The calling test keeps
// running and ends up failed.
template <class R> void Ecrire(Table<R>& t, const R& r) {
    t.tampon = r;
    QCOMPARE(t.ajouter(), int(FichierOk));
}

// Each data set contains the previous one. Accents has the 4 employees, Journees adds 5 days of
// punches for each of them (20 POINTVAL), and Parametres adds one record to each of the five
// remaining files.
enum class Jeu { Vide, Accents, Journees, Parametres };

void Remplir(Donnees& d, Jeu jeu) {
    // Vide returns before FichiersAcquis, so no file is opened or created at all.
    if (jeu == Jeu::Vide) return;
    // The seven files stay acquired until Remplir returns, when acquis is destroyed.
    FichiersAcquis acquis(
        d, {&d.personnel, &d.pointval, &d.parametre, &d.typmodem, &d.correction, &d.reseau, &d.datesave});
    // The names differ only by accents, case, an apostrophe or a double space ("ÉTIENNE" versus
    // "Etienne", "Gaëlle" versus "gaelle"), which a migration must keep exactly. The cards 7, 12,
    // 3 and 40 are not in key order.
    const QList<PERSONNEL> employes{Employe(7, QStringLiteral("Lefèvre"), QStringLiteral("Zoé")),
                                    Employe(12, QStringLiteral("ÉTIENNE"), QStringLiteral("Gaëlle")),
                                    Employe(3, QStringLiteral("d'Aubigné"), QStringLiteral("Noël  Ça")),
                                    Employe(40, QStringLiteral("Etienne"), QStringLiteral("gaelle"))};
    for (const PERSONNEL& p : employes)
        Ecrire(d.personnel, p);
    if (jeu == Jeu::Accents) return;
    for (const PERSONNEL& p : employes)
        for (int j = 0; j < 5; ++j)
            Ecrire(d.pointval, AvecPointages(p, D(QStringLiteral("02/03/2026")) + j,
                                             {480 + j, 720, 780, 1020 - p.CARTE}));
    if (jeu == Jeu::Journees) return;
    PARAMETRE par;
    par.NOM_MODEM = QStringLiteral("Modem télé");
    // Index 2 of the array fields is set rather than index 0, so a copy that kept only the first
    // element would show.
    par.TERMINAL[2] = 1;
    par.TELEPHONE[2] = QStringLiteral("0102030405");
    par.MESSAGEGENERAL[5] = QStringLiteral("Bonne journée");
    Ecrire(d.parametre, par);
    TYPMODEM modem;
    modem.TERMINAL = QStringLiteral("3");
    modem.NOM_MODEM = QStringLiteral("Hayès");
    Ecrire(d.typmodem, modem);
    CORRECTION cor;
    cor.NUMERO = 1;
    cor.CARTE = 7;
    cor.NOM = QStringLiteral("Lefèvre");
    cor.OPERATEUR = QStringLiteral("hélène");
    cor.TOTAL_AVANT = 470;
    cor.TOTAL_APRES = 480;
    Ecrire(d.correction, cor);
    RESEAU res;
    res.TERMINAL = 4;
    res.HOTE = QStringLiteral("10.0.0.4");
    res.PORT = 4001;
    Ecrire(d.reseau, res);
    // sauvegardeDUnServeur expects a backup to leave this record out.
    DATESAVE ds;
    ds.DATEAUTO = D(QStringLiteral("01/03/2026"));
    Ecrire(d.datesave, ds);
}

} // namespace

class TestMigrer : public QObject {
    Q_OBJECT

private slots:
    void init() {
        if (!ServeurEssai()) QSKIP("pas de serveur d'essai");
        // The process id plus a counter that grows on every init gives each data row and each
        // concurrent run of the binary its own schema.
        static int numero = 0;
        m_schema = QStringLiteral("migrer_%1_%2").arg(QCoreApplication::applicationPid()).arg(++numero);
    }
    void cleanup() {
        // IF EXISTS covers tests that never created the schema, and CASCADE drops the tables with
        // it.
        if (ServeurEssai()) sql(QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(m_schema));
    }

    // There and back: every record as it was, field by field; the installation switches each time.
    void allerRetour_data() {
        QTest::addColumn<Jeu>("jeu");
        QTest::newRow("vide") << Jeu::Vide;
        QTest::newRow("employés accentués") << Jeu::Accents;
        QTest::newRow("journées") << Jeu::Journees;
        QTest::newRow("paramètres") << Jeu::Parametres;
    }
    void allerRetour() {
        QFETCH(Jeu, jeu);
        DonneesTemp d;
        Remplir(*d, jeu);
        // d.kad().data() is the Data directory, where Serveur.conf and the keyed files live.
        const QString data = d.kad().data();
        const Contenu avant = Lire(data);
        // The configuration is written in the installation root, outside Data, and names the
        // per-test schema.
        const QString conf = ecrireConf(d.kad());

        const Execution aller = Executer({"migrer", "vers-serveur", "--serveur", conf}, d.kad().racine());
        QVERIFY2(aller.code == 0, qPrintable(aller.erreurs));
        // On the server, Serveur.conf marks the switch and the SQLite files are gone.
        QVERIFY(QFileInfo::exists(data + "/Serveur.conf"));
        QVERIFY(!QFileInfo::exists(data + "/Personne.kdb"));
        // This read goes through the server, since Serveur.conf now exists.
        QCOMPARE(Lire(data), avant);

        const Execution retour = Executer({"migrer", "vers-fichiers"}, d.kad().racine());
        QVERIFY2(retour.code == 0, qPrintable(retour.erreurs));
        QVERIFY(!QFileInfo::exists(data + "/Serveur.conf"));
        // Migration.tmp must not outlive a successful run.
        QVERIFY(!QFileInfo::exists(data + "/Migration.tmp"));
        QCOMPARE(Lire(data), avant);
        // Vide is skipped because Remplir wrote nothing for it, so there is no employee to find in
        // the rebuilt file.
        if (jeu != Jeu::Vide) QVERIFY(QFileInfo(data + "/Personne.kdb").size() > 0);
    }

    // A file another session holds: refused, nothing written anywhere.
    void refuseQuandUnFichierEstOuvert() {
        DonneesTemp d;
        Remplir(*d, Jeu::Journees);
        const QString conf = ecrireConf(d.kad());
        auto station = d.autreSession();
        // The other session holds PointVal, one of the files the migration must read.
        station->acquerir(station->pointval);
        const Execution e = Executer({"migrer", "vers-serveur", "--serveur", conf}, d.kad().racine());
        QCOMPARE(e.code, 2);
        QVERIFY2(e.erreurs.contains("utilisé par une autre station"), qPrintable(e.erreurs));
        QVERIFY(!QFileInfo::exists(d.kad().data() + "/Serveur.conf"));
        // An empty schema shows that the refusal came before any table was created.
        QCOMPARE(
            sql(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = '%1'")
                    .arg(m_schema)),
            QByteArray("0"));
        // Releasing the other session's hold lets the next migration succeed.
        station.reset();

        // And on the server: a station working there holds the move back.
        QVERIFY(Executer({"migrer", "vers-serveur", "--serveur", conf}, d.kad().racine()).code == 0);
        Connexion autre;
        autre.choisirInstallation(d.kad().data());
        Table<PERSONNEL> per(autre, DescriptionPersonnel());
        // This open PERSONNEL table on the server is what vers-fichiers must detect.
        QCOMPARE(per.ouvrir(), int(FichierOk));
        const Execution r = Executer({"migrer", "vers-fichiers"}, d.kad().racine());
        QCOMPARE(r.code, 2);
        QVERIFY(QFileInfo::exists(d.kad().data() + "/Serveur.conf"));
        QVERIFY(!QFileInfo::exists(d.kad().data() + "/Personne.kdb"));
        // The table is closed before the ONOFF case, so only posteB remains to hold the migration
        // back.
        per.fermer();

        // A Kad idle on another station holds only its own ONOFF, which no exclusive open sees.
        Table<ONOFF> posteB(autre, DescriptionOnOff());
        // The path names another station's ONOFF, so the tool sees a session that is not its own
        // installation.
        posteB.changerChemin("/poste-b/Kad/Data/OnOff.kdb");
        QCOMPARE(posteB.creer(), int(FichierOk));
        QCOMPARE(posteB.ouvrir(), int(FichierOk));
        const Execution b = Executer({"migrer", "vers-fichiers"}, d.kad().racine());
        QCOMPARE(b.code, 2);
        QVERIFY2(b.erreurs.contains("autre(s) session(s) travaillent"), qPrintable(b.erreurs));
        QVERIFY(QFileInfo::exists(d.kad().data() + "/Serveur.conf"));
        posteB.fermer();
        // After posteB closes, the same command succeeds, which shows the refusal came from that
        // ONOFF.
        const Execution fin = Executer({"migrer", "vers-fichiers"}, d.kad().racine());
        QVERIFY2(fin.code == 0, qPrintable(fin.erreurs));
    }

    // Data already in the schema are never overwritten.
    void refuseUnSchemaNonVide() {
        DonneesTemp d;
        Remplir(*d, Jeu::Accents);
        const QString conf = ecrireConf(d.kad());
        {
            Connexion cx;
            cx.choisirServeur(ConfigurationEssai(m_schema));
            Table<PERSONNEL> per(cx, DescriptionPersonnel());
            QCOMPARE(per.creer(), int(FichierOk));
            QCOMPARE(per.ouvrir(), int(FichierOk));
            Ecrire(per, Employe(99, QStringLiteral("Déjà")));
        }
        const Execution e = Executer({"migrer", "vers-serveur", "--serveur", conf}, d.kad().racine());
        QCOMPARE(e.code, 2);
        QVERIFY2(e.erreurs.contains("contient déjà des données"), qPrintable(e.erreurs));
        // Only card 99 is present, so the migration added no employee to the existing table.
        QCOMPARE(sql(QStringLiteral("SELECT string_agg(\"CARTE\"::text, ',') FROM \"%1\".\"PERSONNEL\"")
                         .arg(m_schema)),
                 QByteArray("99"));
        QVERIFY(!QFileInfo::exists(d.kad().data() + "/Serveur.conf"));
        // The four employees written by Remplir are still in the files.
        QCOMPARE(Lire(d.kad().data()).personnel.size(), 4);
    }

    // A write refused by the server half-way (the correction log's table refuses every row):
    // the tables written before it are gone with the transaction, the files untouched.
    void echecEnCoursDeRoute() {
        DonneesTemp d;
        Remplir(*d, Jeu::Parametres);
        const Contenu avant = Lire(d.kad().data());
        const QString conf = ecrireConf(d.kad());
        {
            Connexion cx;
            cx.choisirServeur(ConfigurationEssai(m_schema));
            Table<CORRECTION> cor(cx, DescriptionCorrection());
            // The table is created outside the migration, so it survives the rollback and shows
            // what the migration tried to write.
            QCOMPARE(cor.creer(), int(FichierOk));
        }
        // The CHECK rejects the correction with NUMERO 1, which is written after other tables.
        sql(QStringLiteral("ALTER TABLE \"%1\".\"CORRECTION\" ADD CONSTRAINT refus CHECK (\"NUMERO\" < 0)")
                .arg(m_schema));
        const Execution e = Executer({"migrer", "vers-serveur", "--serveur", conf}, d.kad().racine());
        QCOMPARE(e.code, 4);
        QVERIFY2(e.erreurs.contains("migration abandonnée"), qPrintable(e.erreurs));
        // CORRECTION, created before the run, is the only table left, so the tables the migration
        // made disappeared with its transaction.
        QCOMPARE(sql(QStringLiteral("SELECT string_agg(table_name, ',') FROM information_schema.tables WHERE "
                                    "table_schema = '%1'")
                         .arg(m_schema)),
                 QByteArray("CORRECTION"));
        QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM \"%1\".\"CORRECTION\"").arg(m_schema)),
                 QByteArray("0"));
        QVERIFY(!QFileInfo::exists(d.kad().data() + "/Serveur.conf"));
        QVERIFY(!QFileInfo::exists(d.kad().data() + "/Serveur.conf.tmp"));
        QCOMPARE(Lire(d.kad().data()), avant);
    }

    // A server that does not answer: told and named, nothing changed on either side.
    void serveurInjoignable() {
        DonneesTemp d;
        Remplir(*d, Jeu::Accents);
        const Contenu avant = Lire(d.kad().data());
        ConfigurationServeur c = ConfigurationEssai(m_schema);
        // The existing comment already explains port 1.
        c.port = QStringLiteral("1"); // no server listens there
        const QString conf = d.kad().chemin("ailleurs.conf");
        {
            QFile f(conf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(TexteServeurConf(c).toUtf8());
        }
        const Execution e = Executer({"migrer", "vers-serveur", "--serveur", conf}, d.kad().racine());
        QCOMPARE(e.code, 4);
        // Either wording names the failure: the tool's own message, or one containing the port
        // written as ":1/".
        QVERIFY2(e.erreurs.contains("Serveur de données injoignable") || e.erreurs.contains(":1/"),
                 qPrintable(e.erreurs));
        QVERIFY(e.erreurs.contains("migration abandonnée"));
        QVERIFY(!QFileInfo::exists(d.kad().data() + "/Serveur.conf"));
        QVERIFY(!QFileInfo::exists(d.kad().data() + "/Serveur.conf.tmp"));
        QCOMPARE(Lire(d.kad().data()), avant);
    }

    // A backup of a server installation: SQLite files that open without the server and hold the
    // same records.
    void sauvegardeDUnServeur() {
        // The installation is created with a server configuration, so it lives on the server from
        // the start.
        DonneesTemp d(TexteServeurConf(ConfigurationEssai(m_schema)));
        Remplir(*d, Jeu::Parametres);
        const Contenu surServeur = Lire(d.kad().data());
        // 4 employees times 5 days gives 20 records.
        QCOMPARE(surServeur.pointval.size(), 20);
        const BilanSauvegarde bilan = CopierDonnees(d.chemins(), d.chemins().saveManu);
        QVERIFY(bilan.complete());
        QVERIFY(bilan.copies.contains("Personne.kdb"));
        QVERIFY(bilan.copies.contains("PointVal.kdb"));
        const QString copie = d.chemins().saveManu;
        // The copy holds no Serveur.conf, so Lire reads its SQLite files without the server, and
        // no .tmp is left behind.
        QVERIFY(!QFileInfo::exists(copie + "/Serveur.conf"));
        QVERIFY(!QFileInfo::exists(copie + "/Personne.kdb.tmp"));
        Contenu relu = Lire(copie);
        // The backup leaves out the dates of the backups, as on files.
        QVERIFY(relu.datesave.isEmpty());
        // datesave is replaced by the server's records so that the comparison covers only the
        // other files.
        relu.datesave = surServeur.datesave;
        QCOMPARE(relu, surServeur);

        // A second backup replaces the first one with what the server holds now.
        {
            // The block releases PERSONNEL before the backup reads it.
            FichiersAcquis acquis(*d, {&d->personnel});
            Ecrire(d->personnel, Employe(55, QStringLiteral("Nouveau")));
        }
        QVERIFY(CopierDonnees(d.chemins(), copie).complete());
        // The 4 original employees plus card 55 gives 5, so the second copy replaced the first.
        QCOMPARE(Lire(copie).personnel.size(), 5);

        // Put back into the Data of a server installation, the stations would never see it.
        const QString place = d.kad().data() + "/Personne.kdb.restauration";
        const CopieFichier retour = CopierFichierDonnees(copie + "/Personne.kdb", place);
        // The copy is refused with AccesRefuse and leaves no file at the target.
        QCOMPARE(int(retour.issue), int(IssueCopie::Echouee));
        QCOMPARE(retour.erreur.code, int(AccesRefuse));
        QVERIFY(!QFileInfo::exists(place));
    }

    // The copy tells how far it is, from 0 to 1, never going back; files to files too.
    void avancement() {
        DonneesTemp d;
        Remplir(*d, Jeu::Journees);
        KadTemp vers;
        QVERIFY(QDir().mkpath(vers.data()));
        Connexion de, a;
        // Each side has its own control file, so this copies files to files without any server.
        de.choisirFichierControle(d.chemins().controle);
        a.choisirFichierControle(vers.data() + "/Kad.tcf");
        QList<double> etapes;
        const BilanCopie b =
            CopierFichiers({de, d.kad().data()}, {a, vers.data()}, [&](double f) { etapes.append(f); });
        QVERIFY2(b.reussie, qPrintable(b.message));
        QCOMPARE(etapes.first(), 0.0);
        QCOMPARE(etapes.last(), 1.0);
        // is_sorted accepts equal steps, so the progress may repeat a value but must never go
        // down.
        QVERIFY(std::is_sorted(etapes.begin(), etapes.end()));
        QCOMPARE(b.fichiers.size(), 7); // those Remplir opened; ONOFF was never made
        // The copy holds the same records as the source.
        QCOMPARE(Lire(vers.data()), Lire(d.kad().data()));
    }

private:
    // The configuration is written in the installation root and its path is returned even when the
    // file could not be opened.
    QString ecrireConf(const KadTemp& kad) {
        const QString chemin = kad.chemin("serveur-a-utiliser.conf");
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly)) f.write(TexteServeurConf(ConfigurationEssai(m_schema)).toUtf8());
        return chemin;
    }
    // A statement on the server; its first value.
    QByteArray sql(const QString& texte) {
        ErreurFichier e;
        ConnexionPg c = ConnecterServeur(ConfigurationEssai(m_schema), &e);
        if (!c) return "pas de connexion";
        ResultatPg r(PQexec(c.get(), texte.toUtf8().constData()));
        if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) > 0)
            return QByteArray(PQgetvalue(r.get(), 0, 0));
        return PQresultStatus(r.get()) == PGRES_COMMAND_OK ? QByteArray()
                                                           : QByteArray(PQerrorMessage(c.get()));
    }
    QString m_schema;
};

// The test runs on a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestMigrer)
#include "tst_migrer.moc"
