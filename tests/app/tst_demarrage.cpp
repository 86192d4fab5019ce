/*
 * Qt Test cases for Kad's start-up. They cover the installation check (directory name, access, and
 * the lock held by another Kad or by kad-outil), the opening of the frame's files with a key
 * rebuild after an abnormal end, and the once-a-day automatic backup, including how it treats
 * open, missing, empty and damaged files. They also cover the exit confirmation and the migration
 * of a previous version's files. init installs a stop handler that throws ArretApplication, so a
 * stop becomes an exception whose text a case can compare; it also forgets the recorded dialog
 * messages, and cleanup undoes both. HorlogeFixe pins the current date, which decides whether the
 * day's backup runs.
 */
#include "app/cadre.h"
#include "app/demarrage.h"
#include "degats.h"
#include "donneestemp.h"
#include "horlogefixe.h"
#include "kadtemp.h"
#include "punches/dates.h"
#include "serveuressai.h"
#include "store/fichiers.h"
#include "store/migration.h"
#include "store/sqlite.h"
#include "versionprecedente.h"
#include "widgets/espacetravail.h"
#include "widgets/listefenetres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// One run of Kad's start-up in the temporary installation, up to the frame's files; returns
// what the opening did. The key rebuild is counted rather than shown.
struct Lancement {
    // Stays Ok unless VerifierInstallation refused, in which case ouverture keeps its default and
    // reconstructions stays 0.
    IssueInstallation issue = IssueInstallation::Ok;
    OuvertureCadre ouverture;
    int reconstructions = 0;
};

// Returns right after VerifierInstallation when it does not return Ok, leaving donnees untouched.
// Otherwise it replaces donnees with a new Donnees on the paths found. The callers close it with
// FermerFichiersDuCadre before resetting it. The rebuild callback counts into l, which the lambda
// captures by reference.
Lancement demarrer(const QString& repertoire, std::unique_ptr<Donnees>& donnees) {
    Lancement l;
    Chemins chemins;
    l.issue = VerifierInstallation(repertoire, &chemins);
    if (l.issue != IssueInstallation::Ok) return l;
    donnees = std::make_unique<Donnees>(chemins);
    l.ouverture = OuvrirFichiersDuCadre(*donnees, [&] { ++l.reconstructions; });
    return l;
}

// Reads the first ONOFF record through a separate Donnees on the same paths. The cases expect TEST
// to be 1 while a session is open and 0 after FermerFichiersDuCadre.
int onoffTest(const Chemins& chemins) {
    Donnees d(chemins);
    d.acquerir(d.onoff);
    d.lirePremier(d.onoff);
    return d.onoff.tampon.TEST;
}

} // namespace

class TestDemarrage : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Messages left by an earlier case would otherwise be read as this case's first message.
        Dialogue::oublier();
        InstallerArret([](const QString& t) { throw ArretApplication{t}; });
    }
    void cleanup() {
        // An empty handler removes the throwing one, so the next case starts with nothing
        // installed.
        InstallerArret({});
        Dialogue::oublier();
    }

    // The last directory name must be "Kad" in any letter case: the three spellings pass, while a
    // suffix or a prefix is refused.
    void repertoireDInstallation_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("Kad") << "Kad" << true;
        QTest::newRow("kad") << "kad" << true;
        QTest::newRow("KAD") << "KAD" << true;
        QTest::newRow("Kad2") << "Kad2" << false;
        QTest::newRow("MonKad") << "MonKad" << false;
    }
    void repertoireDInstallation() {
        QFETCH(QString, nom);
        QFETCH(bool, accepte);
        QTemporaryDir tmp;
        const QString racine = tmp.path() + "/" + nom;
        QDir().mkpath(racine);
        Chemins c;
        const IssueInstallation issue = VerifierInstallation(racine, &c);
        QCOMPARE(issue == IssueInstallation::Ok, accepte);
        // The three subdirectories exist exactly when the directory is accepted, so a refusal
        // creates none of them.
        QCOMPARE(QDir(racine + "/Data").exists(), accepte);
        QCOMPARE(QDir(racine + "/SaveAuto").exists(), accepte);
        QCOMPARE(QDir(racine + "/SaveManu").exists(), accepte);
        if (!accepte) {
            const MessageBoite m = Dialogue::montres().value(0);
            QCOMPARE(m.titre, QStringLiteral("Installation ou raccourci défectueux"));
            QCOMPARE(m.icone, Icone::Stop);
            // The message is three lines joined by CRLF. The first line shows the canonical form
            // of the refused path, and the second line shows the path under the home directory.
            QCOMPARE(
                m.texte.split("\r\n"),
                QStringList({"Le répertoire ou sous répertoire dans lequel est installé kad doit être …/Kad, "
                             "et non " +
                                 QDir(racine).canonicalPath() + ".",
                             "ORVAK préconise le chemin par défaut suivant: " + QDir::homePath() + "/Kad.",
                             "Vérifiez le chemin ou la ligne \"Démarrer en\" de votre raccourci."}));
        }
    }

    void repertoireInaccessible() {
        QTemporaryDir tmp;
        const QString racine = tmp.path() + "/Kad";
        QDir().mkpath(racine);
        // A plain file named SaveAuto blocks that subdirectory. The check reports AccesImpossible
        // even with a null pointer for the paths.
        QFile(racine + "/SaveAuto").open(QIODevice::WriteOnly); // a file where the directory should be
        QCOMPARE(VerifierInstallation(racine, nullptr), IssueInstallation::AccesImpossible);
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, QStringLiteral("Erreur d'accès"));
        // The message names the canonical path of the entry that could not be reached.
        QCOMPARE(m.texte, "Impossible d'accéder à:\r\n" + QDir(racine).canonicalPath() + "/SaveAuto");
    }

    void premierDemarrageEtDeuxiemeLeMemeJour() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        std::unique_ptr<Donnees> d;
        Lancement l = demarrer(kad.racine(), d);
        QCOMPARE(l.issue, IssueInstallation::Ok);
        QCOMPARE(l.reconstructions, 1); // no ONOFF record yet
        // This is the first start of the fixed day, so the backup runs.
        QVERIFY(l.ouverture.sauvegardeFaite);
        QVERIFY(Dialogue::montres().isEmpty());
        for (const char* f : {"Parametr.kdb", "OnOff.kdb", "DateSave.kdb"})
            QVERIFY2(QFile::exists(kad.data() + "/" + f), f);
        QVERIFY(QFile::exists(kad.racine() + "/SaveAuto/Parametr.kdb"));
        d->lirePremier(d->datesave);
        // DATEAUTO keeps the serial date of the last backup; the later starts compare the clock
        // against it.
        QCOMPARE(d->datesave.tampon.DATEAUTO, DateSerie(16, 4, 2008));
        // ONOFF's TEST is 1 while the session is open.
        QCOMPARE(onoffTest(d->chemins()), 1);

        FermerFichiersDuCadre(*d);
        // A proper close sets TEST back to 0, which is what spares the next start a key rebuild.
        QCOMPARE(onoffTest(d->chemins()), 0);
        d.reset();

        // Second start the same day: no key rebuild, no backup.
        QFile::remove(kad.racine() + "/SaveAuto/Parametr.kdb");
        l = demarrer(kad.racine(), d);
        // TEST was left at 0 by the close, so no rebuild is done.
        QCOMPARE(l.reconstructions, 0);
        QVERIFY(!l.ouverture.sauvegardeFaite);
        QVERIFY(!QFile::exists(kad.racine() + "/SaveAuto/Parametr.kdb"));
        FermerFichiersDuCadre(*d);
        d.reset();

        // Next day, the backup runs again.
        horloge.fixer(QDateTime(QDate(2008, 4, 17), QTime(7, 30)));
        l = demarrer(kad.racine(), d);
        QVERIFY(l.ouverture.sauvegardeFaite);
        QVERIFY(QFile::exists(kad.racine() + "/SaveAuto/Parametr.kdb"));
    }

    void sauvegardeDesFichiersOuverts() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        QDir().mkpath(kad.data());
        {
            // This scoped Donnees commits one record (card 42) and is destroyed before the start.
            Donnees d(Chemins::depuis(kad.racine()));
            d.acquerir(d.personnel);
            d.personnel.tampon.CARTE = 42;
            d.personnel.tampon.NOM = QStringLiteral("Martin");
            d.personnel.ajouter();
        }
        // Raw day files are written for indices 0, 7 and 50, named by NomOrigine. An index not
        // written, such as 1, must not appear in SaveAuto.
        for (int n : {0, 7, 50}) {
            QFile f(kad.data() + "/" + NomOrigine(n));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray("0042,05/03/2008,07.58,03\r\n"));
        }
        // Kad holds PERSONNEL open in the middle of a bulk write while the backup is taken.
        std::unique_ptr<Donnees> d;
        Chemins c = Chemins::depuis(kad.racine());
        Donnees ouvert(c);
        ouvert.acquerir(ouvert.personnel);
        // Record 43 is added inside a lot that stays open, so it is not committed when the backup
        // copies the file.
        ouvert.personnel.commencerLot();
        ouvert.personnel.tampon.CARTE = 43;
        ouvert.personnel.tampon.NOM = QStringLiteral("Pas encore");
        ouvert.personnel.ajouter();
        // The start and its backup run while ouvert still holds PERSONNEL.
        demarrer(kad.racine(), d);

        for (const char* f : {"Personne.kdb", "Origin00.txt", "Origin07.txt", "Origin50.txt"})
            QVERIFY2(QFile::exists(kad.racine() + "/SaveAuto/" + f), f);
        QVERIFY(!QFile::exists(kad.racine() + "/SaveAuto/PointVal.kdb")); // missing: skipped silently
        QVERIFY(!QFile::exists(kad.racine() + "/SaveAuto/Origin01.txt"));
        Chemins copie = c;
        copie.personnel = kad.racine() + "/SaveAuto/Personne.kdb";
        Donnees sauvegarde(copie);
        sauvegarde.acquerir(sauvegarde.personnel);
        QCOMPARE(sauvegarde.personnel.nombre(), 1); // the committed state, whole
        // The lot begun above is emptied with viderLot before ouvert goes out of scope.
        ouvert.personnel.viderLot();
    }

    // A damaged day file at the first start of a day: the last good copy stays in SaveAuto, the
    // operator is told which file is damaged, and the rest of the backup goes on.
    void pointvalEndommageGardeLaSauvegarde_data() {
        QTest::addColumn<Degat>("degat");
        // There are three kinds of damage, and each must leave the previous good copy in place.
        QTest::newRow("autre disposition") << Degat::AutreDisposition;
        QTest::newRow("pages écrasées") << Degat::PagesEcrasees;
        QTest::newRow("pas une base") << Degat::PasUneBase;
    }
    void pointvalEndommageGardeLaSauvegarde() {
        QFETCH(Degat, degat);
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        std::unique_ptr<Donnees> d;
        demarrer(kad.racine(), d);
        // 3000 records make the live file large, so the good copy checked below is over 100000
        // bytes.
        RemplirPointVal(*d, 3000);
        FermerFichiersDuCadre(*d);
        d.reset();
        // The second day's start copies the filled PointVal into SaveAuto; that copy is the one to
        // keep.
        horloge.fixer(QDateTime(QDate(2008, 4, 17), QTime(8, 0)));
        demarrer(kad.racine(), d);
        FermerFichiersDuCadre(*d);
        const Chemins c = d->chemins();
        d.reset();
        const QString copie = c.saveAuto + "/PointVal.kdb";
        QFile bonne(copie);
        QVERIFY(bonne.open(QIODevice::ReadOnly));
        const QByteArray octets = bonne.readAll();
        bonne.close();
        // The size check shows the kept copy holds the filled data, not a newly made empty file.
        QVERIFY(octets.size() > 100000);

        Endommager(c.pointval, degat);
        // A new raw line goes into the day file; the same bytes are expected in
        // SaveAuto/Origin00.txt below.
        QFile brut(c.origine);
        QVERIFY(brut.open(QIODevice::WriteOnly));
        brut.write("0042,18/04/2008,07.58,03\r\n");
        brut.close();
        // Earlier messages are forgotten, so the single message counted below is the backup's.
        Dialogue::oublier();
        horloge.fixer(QDateTime(QDate(2008, 4, 18), QTime(8, 0)));
        const Lancement l = demarrer(kad.racine(), d);

        QVERIFY(l.ouverture.sauvegardeFaite);
        QVERIFY(bonne.open(QIODevice::ReadOnly));
        // The kept copy is byte for byte the one read before the damage.
        QVERIFY(bonne.readAll() == octets);
        // No temporary copy may remain next to the kept one.
        QVERIFY(!QFile::exists(copie + ".tmp"));
        QCOMPARE(Dialogue::montres().size(), 1);
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, QStringLiteral("Erreur sauvegarde"));
        QCOMPARE(m.icone, Icone::Exclamation);
        // The message offers only the OK button.
        QCOMPARE(m.boutons, int(BoutonOK));
        QVERIFY2(m.texte.startsWith("Erreur: ("), qPrintable(m.texte));
        QVERIFY2(m.texte.endsWith(") fichier " + c.pointval + " endommagé. La sauvegarde précédente " +
                                  copie + " a été conservée."),
                 qPrintable(m.texte));
        // The other files were still copied and the day is marked done.
        QFile origine(c.saveAuto + "/Origin00.txt");
        QVERIFY(origine.open(QIODevice::ReadOnly));
        QCOMPARE(origine.readAll(), QByteArray("0042,18/04/2008,07.58,03\r\n"));
        d->lirePremier(d->datesave);
        // The day is marked done even though one file could not be saved.
        QCOMPARE(d->datesave.tampon.DATEAUTO, DateSerie(18, 4, 2008));
    }

    // At the first start of a day the frame shows the backup on a progress line while the copies
    // run in a thread of their own; nothing opens in it, it cannot be closed and the day is not
    // marked done until the start-up has ended; a damaged file is told once the copies are done.
    void sauvegardeDansLeCadre() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        std::unique_ptr<Donnees> d;
        demarrer(kad.racine(), d);
        // The filled PointVal keeps a real copy in the backup, while PERSONNEL is made unreadable.
        RemplirPointVal(*d, 500);
        FermerFichiersDuCadre(*d);
        const Chemins c = d->chemins();
        d.reset();
        Endommager(c.personnel, Degat::PasUneBase);
        Dialogue::oublier();
        // The window list and the workspace are reset so that the counts below start from zero.
        ListeFenetres::instance().reinitialiser();
        EspaceTravail::instance().reinitialiser();
        horloge.fixer(QDateTime(QDate(2008, 4, 17), QTime(8, 0)));

        std::unique_ptr<Cadre> cadre;
        QStringList dits;
        struct Vu {
            bool visible = false;
            QString ligne;
            // The -1 defaults show whether the probe in the frame's thread ever ran.
            int fenetres = -1;
            qint32 dateAuto = -1;
            int messages = -1;
        } pendant;
        d = std::make_unique<Donnees>(c);
        // The first callback (no rebuilds expected) does nothing. The second receives the copy
        // job, builds the frame and hands it the job through sauvegarder.
        const OuvertureCadre o = OuvrirFichiersDuCadre(
            *d, [] {},
            [&](const OuvertureCadre&, const CopiesSauvegarde& copies) {
                cadre = std::make_unique<Cadre>(*d, false);
                cadre->sauvegarder([&](const AvancementSauvegarde& avancement) {
                    // The copies must run off the frame's thread; otherwise the blocking call
                    // below would wait on its own thread forever.
                    QVERIFY(QThread::currentThread() != cadre->thread());
                    // Each file reported is recorded as "name rank/count" and then forwarded to
                    // the frame's progress line.
                    copies([&](const QString& fichier, int rang, int nombre) {
                        dits.append(QStringLiteral("%1 %2/%3").arg(fichier).arg(rang).arg(nombre));
                        avancement(fichier, rang, nombre);
                    });
                    // What the frame shows once the last file is told, seen from its own thread.
                    QMetaObject::invokeMethod(
                        cadre.get(),
                        [&] {
                            pendant.visible = cadre->isVisible();
                            const auto* texte = cadre->findChild<QLabel*>(QStringLiteral("texteSauvegarde"));
                            pendant.ligne = texte ? texte->text() : QString();
                            pendant.fenetres = ListeFenetres::instance().nombre();
                            // A separate Donnees reads DATEAUTO from disk, which shows the day is
                            // not yet marked done while the copies run.
                            Donnees autre(c);
                            autre.acquerir(autre.datesave);
                            autre.lirePremier(autre.datesave);
                            pendant.dateAuto = autre.datesave.tampon.DATEAUTO;
                            pendant.messages = int(Dialogue::montres().size());
                        },
                        Qt::BlockingQueuedConnection);
                });
            });

        QVERIFY(o.sauvegardeFaite);
        // 57 files are reported, with ranks starting at 1, so entry 3 is the fourth file,
        // "PointVal.kdb 4/57".
        QCOMPARE(dits.size(), 57);
        QCOMPARE(dits.value(3), QStringLiteral("PointVal.kdb 4/57"));
        QVERIFY(pendant.visible);
        QCOMPARE(pendant.ligne,
                 QStringLiteral("Sauvegarde automatique des fichiers de données en cours : Origin50.txt"));
        QCOMPARE(pendant.fenetres, 0);
        QCOMPARE(pendant.dateAuto, DateSerie(16, 4, 2008));
        // The damaged PERSONNEL is not told until the copies are done.
        QCOMPARE(pendant.messages, 0);
        // Afterwards: the damaged file told, the day marked done, the line gone.
        QCOMPARE(Dialogue::montres().size(), 1);
        QCOMPARE(Dialogue::montres().value(0).titre, QStringLiteral("Erreur sauvegarde"));
        d->lirePremier(d->datesave);
        QCOMPARE(d->datesave.tampon.DATEAUTO, DateSerie(17, 4, 2008));
        QVERIFY(QFile::exists(c.saveAuto + "/PointVal.kdb"));
        // Once the backup has ended the status bar holding the progress line is gone.
        QVERIFY(!cadre->findChild<QStatusBar*>());
        // Until the start-up has ended the frame stays empty and cannot be closed.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(ListeFenetres::instance().nombre(), 0);
        QVERIFY(!cadre->close());
        // A refused close shows no exit question: the single message is still the backup's.
        QCOMPARE(Dialogue::montres().size(), 1); // not even asked
        // afficher ends the start-up; only then do the two windows appear.
        cadre->afficher();
        QTRY_COMPARE(ListeFenetres::instance().nombre(), 2);
        // The answer is queued before close, so the exit question is answered Oui.
        Dialogue::repondre(BoutonOui);
        QVERIFY(cadre->close());
        cadre.reset();
        // Closing the frame sets TEST back to 0.
        QCOMPARE(onoffTest(c), 0);
    }

    void finAnormaleReconstruitLesCles() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        std::unique_ptr<Donnees> d;
        demarrer(kad.racine(), d);
        d.reset(); // the process dies: nobody sets ONO:TEST back to 0
        // Without a close, TEST stays at 1 on disk.
        QCOMPARE(onoffTest(Chemins::depuis(kad.racine())), 1);
        Lancement l = demarrer(kad.racine(), d);
        // The next start reads the leftover 1 as a session cut short and rebuilds the keys once.
        QCOMPARE(l.reconstructions, 1);
    }

    // On a server every station shares the stop flag: a station starting while another works
    // must not take that for a session cut short and try to rebuild keys the other one holds.
    void deuxStationsSurUnServeur() {
        // The case is skipped when no test server is configured.
        if (!ServeurEssai()) QSKIP("sans serveur d'essai");
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        // The name carries the process id, so runs at the same time get distinct server
        // configurations.
        const QByteArray conf =
            TexteServeurConf(
                ConfigurationEssai(QStringLiteral("demarrage_%1").arg(QCoreApplication::applicationPid())))
                .toUtf8();
        KadTemp posteA;
        KadTemp posteB;
        // Both stations get the same Serveur.conf, so they share one server and one ONOFF.
        for (const KadTemp* poste : {&posteA, &posteB}) {
            QVERIFY(QDir().mkpath(poste->data()));
            QFile f(poste->data() + QStringLiteral("/Serveur.conf"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conf);
        }
        std::unique_ptr<Donnees> a, b;
        const Lancement premier = demarrer(posteA.racine(), a);
        QCOMPARE(int(premier.issue), int(IssueInstallation::Ok));
        const Lancement second = demarrer(posteB.racine(), b);
        QCOMPARE(int(second.issue), int(IssueInstallation::Ok));
        // B finds TEST at 1 because A is working, and still does no rebuild.
        QCOMPARE(second.reconstructions, 0);
        FermerFichiersDuCadre(*b);
        FermerFichiersDuCadre(*a);
    }

    void deuxiemeCopieRefusee() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        std::unique_ptr<Donnees> premiere;
        demarrer(kad.racine(), premiere);
        Dialogue::oublier();

        // The first copy holds the installation, so a second check is refused without touching the
        // first copy's files.
        QCOMPARE(VerifierInstallation(kad.racine(), nullptr), IssueInstallation::DejaEnCours);
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, QStringLiteral("Erreur"));
        QCOMPARE(m.texte, QStringLiteral("Kad est déja en cours d'utilisation"));
        // The first copy is not disturbed.
        QVERIFY(premiere->onoff.estOuvert());
        QCOMPARE(onoffTest(premiere->chemins()), 1);
        FermerFichiersDuCadre(*premiere);
        premiere.reset();
        // Once the first copy has closed, the lock is free again.
        QCOMPARE(VerifierInstallation(kad.racine(), nullptr), IssueInstallation::Ok);
    }

    // Kad and kad-outil share one lock: Kad does not start while the tool works, and says which
    // of the tool's jobs is running; another Kad keeps the usual message.
    void refuseePendantKadOutil_data() {
        QTest::addColumn<QString>("occupant");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("texte");
        const QString attendre =
            QStringLiteral(" Kad ne peut pas démarrer pendant ce temps : réessayez dans un moment.");
        // A kad-outil occupant gets a message naming its job and a "Kad" title; another Kad gets
        // the usual "Erreur".
        QTest::newRow("collecte")
            << "kad-outil collecter"
            << "Kad"
            << "La collecte des pointages de la nuit (kad-outil collecter) est en cours." + attendre;
        QTest::newRow("export") << "kad-outil exporter"
                                << "Kad"
                                << "Un export pour la paie (kad-outil exporter) est en cours." + attendre;
        QTest::newRow("rapport") << "kad-outil rapport"
                                 << "Kad"
                                 << "L'impression d'un rapport en PDF (kad-outil rapport) est en cours." +
                                        attendre;
        QTest::newRow("autre Kad") << "Kad"
                                   << "Erreur"
                                   << "Kad est déja en cours d'utilisation";
    }
    void refuseePendantKadOutil() {
        QFETCH(QString, occupant);
        QFETCH(QString, titre);
        QFETCH(QString, texte);
        KadTemp kad;
        Installation outil(occupant);
        // The tool takes the shared lock first, under the occupant name given.
        QCOMPARE(outil.prendre(kad.racine()), IssueInstallation::Ok);
        Installation tenue(QStringLiteral("Kad"));
        // The third argument gives the check an Installation of its own, which stays released
        // after the refusal.
        QCOMPARE(VerifierInstallation(kad.racine(), nullptr, &tenue), IssueInstallation::DejaEnCours);
        QCOMPARE(Dialogue::montres().size(), 1);
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, titre);
        QCOMPARE(m.texte, texte);
        // Another Kad gets the Stop icon, and a tool job gets Information.
        QCOMPARE(m.icone, occupant == QLatin1String("Kad") ? Icone::Stop : Icone::Information);
        QVERIFY(!tenue.tenue());
        outil.liberer();
        QCOMPARE(VerifierInstallation(kad.racine(), nullptr, &tenue), IssueInstallation::Ok);
        // Held by Kad now: the tool is refused.
        QCOMPARE(outil.prendre(kad.racine()), IssueInstallation::DejaEnCours);
        // While Kad holds the lock, its occupant text starts with "Kad (processus ".
        QVERIFY(outil.occupantActuel().startsWith("Kad (processus "));
    }

    // Files that a start killed while making them left behind: empty data files (older versions)
    // and temporary ones. The next start makes them again, without a word.
    void restesDUneCreationInterrompue() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        QDir().mkpath(kad.data());
        // Empty data files stand in as leftovers of an interrupted creation.
        for (const char* f : {"DateSave.kdb", "OnOff.kdb", "TypModem.kdb", "PointVal.kdb"})
            QVERIFY(QFile(kad.data() + "/" + f).open(QIODevice::WriteOnly));
        // A leftover temporary file whose first bytes are a SQLite header must be removed without
        // a word.
        QFile reste(kad.data() + "/Parametr.kdb.creation");
        QVERIFY(reste.open(QIODevice::WriteOnly));
        reste.write("SQLite format 3");
        reste.close();
        std::unique_ptr<Donnees> d;
        Lancement l;
        QString arret;
        try {
            l = demarrer(kad.racine(), d);
        } catch (const ArretApplication& a) {
            arret = a.texte;
        }
        // An empty stop text means the start went through without calling the stop handler.
        QCOMPARE(arret, QString());
        QCOMPARE(l.issue, IssueInstallation::Ok);
        QVERIFY2(Dialogue::montres().isEmpty(), qPrintable(Dialogue::montres().value(0).texte));
        QVERIFY(l.ouverture.sauvegardeFaite);
        QCOMPARE(onoffTest(d->chemins()), 1);
        QVERIFY(!QFile::exists(reste.fileName()));
        // Nothing worth saving in an empty file: the backup leaves it out.
        QVERIFY(!QFile::exists(kad.racine() + "/SaveAuto/PointVal.kdb"));
        // Both files were made again and can be acquired without a message.
        d->acquerir(d->pointval);
        d->acquerir(d->typmodem);
        QVERIFY(Dialogue::montres().isEmpty());
    }

    // The transaction control file: one that cannot be opened stops the start with a message
    // naming it; a damaged one holds no record and is made again.
    void fichierControle_data() {
        // The flag chooses between a directory in place of the control file and a damaged file.
        QTest::addColumn<bool>("repertoire");
        QTest::newRow("un répertoire à sa place") << true;
        QTest::newRow("endommagé") << false;
    }
    void fichierControle() {
        QFETCH(bool, repertoire);
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        std::unique_ptr<Donnees> d;
        demarrer(kad.racine(), d);
        FermerFichiersDuCadre(*d);
        const Chemins c = d->chemins();
        d.reset();
        // The control file is removed first, so what stands at its path is only what this case
        // puts there.
        QFile::remove(c.controle);
        if (repertoire)
            QVERIFY(QDir().mkpath(c.controle));
        else
            Endommager(c.controle, Degat::PasUneBase);
        QString arret;
        try {
            demarrer(kad.racine(), d);
        } catch (const ArretApplication& a) {
            arret = a.texte;
        }
        if (!repertoire) {
            // A damaged control file is made again in silence, and the start opens DateSave.
            QCOMPARE(arret, QString());
            QVERIFY(Dialogue::montres().isEmpty());
            QVERIFY(d->datesave.estOuvert());
            return;
        }
        // A directory cannot be opened as a file, so the start stops with "Erreur disque" and a
        // message naming the path.
        QCOMPARE(arret, QStringLiteral("Erreur disque"));
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.titre, QStringLiteral("Erreur accès fichier"));
        QVERIFY2(m.texte.startsWith("Ouverture fichier (" + c.controle + ") impossible."),
                 qPrintable(m.texte));
    }

    void fichierEtrangerDansData() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        QDir().mkpath(kad.data());
        QFile f(kad.data() + "/DateSave.kdb");
        f.open(QIODevice::WriteOnly);
        // These bytes are not a database, so DateSave.kdb is rejected instead of being made again.
        f.write("des octets qui ne sont pas une base de données, répétés. ");
        f.close();
        std::unique_ptr<Donnees> d;
        QString arret;
        try {
            demarrer(kad.racine(), d);
        } catch (const ArretApplication& a) {
            arret = a.texte;
        }
        // A foreign file stops the start, with the text "Fichier invalide!".
        QCOMPARE(arret, QStringLiteral("Fichier invalide!"));
        QCOMPARE(Dialogue::montres().value(0).titre, QStringLiteral("Fichier invalide"));
    }

    void sortieConfirmeeOuNon() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        std::unique_ptr<Donnees> d;
        demarrer(kad.racine(), d);
        // The singletons are reset so that the frame's two windows are counted from zero.
        ListeFenetres::instance().reinitialiser();
        EspaceTravail::instance().reinitialiser();
        {
            Cadre cadre(*d, false);
            cadre.show();
            QTRY_COMPARE(ListeFenetres::instance().nombre(), 2);
            QCOMPARE(cadre.windowTitle(), QStringLiteral("Kad (Version 1.20)"));

            // A No answer is queued, so the close is refused and the windows and TEST stay as they
            // were.
            Dialogue::repondre(BoutonNon);
            QVERIFY(!cadre.close());
            QVERIFY(cadre.isVisible());
            QCOMPARE(ListeFenetres::instance().nombre(), 2);
            QCOMPARE(onoffTest(d->chemins()), 1);
            const MessageBoite m = Dialogue::montres().constLast();
            QCOMPARE(m.titre, QStringLiteral("Sortie Kad"));
            QCOMPARE(m.texte, QStringLiteral("Confirmez la sortie !"));
            // Oui is the default button of the exit question.
            QCOMPARE(m.defaut, int(BoutonOui));

            // With Oui queued, the close goes through and both windows go away.
            Dialogue::repondre(BoutonOui);
            QVERIFY(cadre.close());
            QCOMPARE(ListeFenetres::instance().nombre(), 0);
        }
        // After the confirmed exit TEST is 0.
        QCOMPARE(onoffTest(d->chemins()), 0);
    }

    void sommaireADroiteDepuisLesParametres() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
        KadTemp kad;
        std::unique_ptr<Donnees> d;
        demarrer(kad.racine(), d);
        d->acquerir(d->parametre);
        // The buffer is cleared before the record is added, so only POSITIONSOMMAIRE is set to 1.
        d->parametre.effacerTampon();
        d->parametre.tampon.POSITIONSOMMAIRE = 1;
        d->parametre.ajouter();
        FermerFichiersDuCadre(*d);
        d.reset();
        // The next start reads the summary's side from the parameters.
        QVERIFY(demarrer(kad.racine(), d).ouverture.sommaireADroite);
    }

    // An installation of the previous version: the day's backup first, holding the files as they
    // were, then the migration, once; the summary's side is read from the old parameters.
    void versionPrecedenteMigreeApresLaSauvegarde() {
        HorlogeFixe horloge(QDateTime(QDate(2026, 11, 9), QTime(8, 0)));
        KadTemp kad;
        // The files are laid out as the previous version leaves them.
        QVERIFY(versionprecedente::CopierDans(kad.data()));
        const Chemins chemins = Chemins::depuis(kad.racine());
        std::unique_ptr<Donnees> d;
        Lancement l = demarrer(kad.racine(), d);
        QCOMPARE(l.issue, IssueInstallation::Ok);
        QVERIFY(l.ouverture.sauvegardeFaite);
        // migres lists the parameters file as migrated during this start.
        QVERIFY(l.ouverture.migres.contains(chemins.parametre));
        QVERIFY(l.ouverture.sommaireADroite);
        QVERIFY(Dialogue::montres().isEmpty());
        // The backup holds the parameters as the previous version left them, in its layout.
        const QString sauve = kad.racine() + "/SaveAuto/Parametr.kdb";
        // The backup copy is still in the old layout, so it was taken before the migration.
        QCOMPARE(FichiersAnciens({sauve}), QStringList{sauve});
        // The old field read from the saved copy matches the previous version's record.
        QCOMPARE(EntierFichierAncien(sauve, QStringLiteral("PARAMETRE"), QStringLiteral("TABCORRECTION"), -1),
                 qint64(versionprecedente::Parametre().TABCORRECTION));
        // No key file in Data is left in the old layout.
        QVERIFY(FichiersAnciens(FichiersCles(chemins)).isEmpty());
        d->acquerir(d->parametre);
        d->lirePremier(d->parametre);
        // The migrated record equals the previous version's record field for field.
        QCOMPARE(d->parametre.tampon, versionprecedente::Parametre());
        d->liberer(d->parametre);
        FermerFichiersDuCadre(*d);
        d.reset();

        // The next start finds nothing to do.
        horloge.fixer(QDateTime(QDate(2026, 11, 10), QTime(8, 0)));
        l = demarrer(kad.racine(), d);
        // The files are already migrated, so the next start lists none.
        QVERIFY(l.ouverture.migres.isEmpty());
        FermerFichiersDuCadre(*d);
    }

    // A migration that cannot be done stops Kad with a message naming the file; nothing changed.
    void migrationImpossibleArrete() {
        HorlogeFixe horloge(QDateTime(QDate(2026, 11, 9), QTime(8, 0)));
        KadTemp kad;
        QVERIFY(versionprecedente::CopierDans(kad.data()));
        const Chemins chemins = Chemins::depuis(kad.racine());
        QFile fichier(chemins.parametre);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray avant = fichier.readAll();
        fichier.close();
        // Another program reads the file all along: the migration cannot be committed.
        int rc = SQLITE_OK;
        // A second connection opens a read transaction and reads from PARAMETRE, holding a read
        // lock on the file.
        BaseSqlite lecteur = OuvrirBase(chemins.parametre, SQLITE_OPEN_READWRITE, &rc);
        QCOMPARE(Executer(lecteur.get(), QStringLiteral("BEGIN")), SQLITE_OK);
        QCOMPARE(Executer(lecteur.get(), QStringLiteral("SELECT count(*) FROM PARAMETRE")), SQLITE_OK);
        std::unique_ptr<Donnees> d;
        QString arret;
        try {
            demarrer(kad.racine(), d);
        } catch (const ArretApplication& a) {
            arret = a.texte;
        }
        // The reader is closed only after the start has stopped.
        lecteur.reset();
        QVERIFY(!arret.isEmpty());
        const MessageBoite m = Dialogue::montres().value(0);
        QCOMPARE(m.icone, Icone::Stop);
        // The message names the file with the platform's native separators.
        QVERIFY2(m.texte.contains(QDir::toNativeSeparators(chemins.parametre)), qPrintable(m.texte));
        QFile relu(chemins.parametre);
        QVERIFY(relu.open(QIODevice::ReadOnly));
        // The file's bytes are unchanged: the failed migration left nothing behind.
        QCOMPARE(relu.readAll(), avant);
    }
};

QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
