// kad-outil's command line and its installation checks: refused outside a Kad directory and while
// Kad or another kad-outil holds the installation; the program itself runs without a display.
#include "donneestemp.h"
#include "executionoutil.h"
#include "jeurapports.h"
#include "kad-outil/options.h"
#include "kad-outil/outil.h"
#include "kadtemp.h"
#include "punches/dates.h"
#include "store/installation.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// A valid export over a period. Rows append one option to it so that each row checks a single
// error.
const QStringList Exporter{"exporter", "--du", "02/03/2026", "--au", "15/03/2026"};

} // namespace

class TstOutil : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row.
    void init() { Dialogue::oublier(); }

    // Each row gives the arguments and the exact reason. options() adds the "kad-outil : " prefix
    // and the help line.
    void options_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("raison");
        QTest::newRow("rien") << QStringList{} << "commande manquante";
        QTest::newRow("commande inconnue") << QStringList{"imprimer"} << "commande inconnue « imprimer »";
        QTest::newRow("sans période")
            << QStringList{"exporter"} << "exporter : --du et --au sont obligatoires";
        // A day that does not exist, 31 February, is refused instead of being carried into the
        // next month.
        QTest::newRow("date fausse") << QStringList{"exporter", "--du", "31/02/2026", "--au", "01/03/2026"}
                                     << "--du : date incorrecte « 31/02/2026 » (JJ/MM/AAAA attendu)";
        QTest::newRow("période à l'envers")
            << QStringList{"exporter", "--du", "02/03/2026", "--au", "01/03/2026"}
            << "exporter : la date --au précède la date --du";
        QTest::newRow("regroupement inconnu") << (Exporter + QStringList{"--par", "mois"})
                                              << "--par : « mois » inconnu (jour, semaine ou periode)";
        QTest::newRow("valeur manquante")
            << QStringList{"exporter", "--du"} << "l'option --du attend une valeur";
        // --centiemes belongs to exporter, and collecter refuses it while naming itself.
        QTest::newRow("option d'une autre commande")
            << QStringList{"collecter", "--centiemes"} << "option inconnue pour collecter : « --centiemes »";
        // The bounds are 1 to 9. The values 10 and 0 and the text "3x" all give the same message.
        QTest::newRow("type hors bornes") << QStringList{"rapport", "--type", "10", "--pdf", "r.pdf"}
                                          << "--type : « 10 » incorrect (1 à 9)";
        QTest::newRow("sans pdf") << QStringList{"rapport", "--type", "1"} << "rapport : --pdf manquant";
        QTest::newRow("tri inconnu") << QStringList{"rapport", "--type", "1", "--tri", "X", "--pdf", "r.pdf"}
                                     << "--tri : « X » inconnu (N, A ou M)";
        QTest::newRow("corrections regroupées") << QStringList{"exporter", "--corrections", "--par", "jour"}
                                                << "exporter : --par ne s'applique pas à --corrections";
        QTest::newRow("rapport sans période") << QStringList{"rapport", "--type", "6", "--pdf", "r.pdf"}
                                              << "rapport : --du et --au sont obligatoires";
        // An option where a value is expected: the value was forgotten, never a file named so.
        QTest::newRow("--pdf suivi d'une option")
            << QStringList{"rapport", "--type", "1", "--pdf", "--sans-titre"}
            << "l'option --pdf attend une valeur, pas « --sans-titre »";
        QTest::newRow("--fichier suivi d'une option")
            << (Exporter + QStringList{"--fichier", "--par", "jour"})
            << "l'option --fichier attend une valeur, pas « --par »";
        QTest::newRow("--du suivi d'une option") << QStringList{"exporter", "--du", "--au", "15/03/2026"}
                                                 << "l'option --du attend une valeur, pas « --au »";
        // An option name is also refused as the value given after "=".
        QTest::newRow("--pdf= suivi d'une option")
            << QStringList{"rapport", "--type", "1", "--pdf=--sans-titre"}
            << "l'option --pdf attend une valeur, pas « --sans-titre »";
        QTest::newRow("--tri suivi d'une option")
            << QStringList{"rapport", "--type", "1", "--tri", "--pdf", "r.pdf"}
            << "l'option --tri attend une valeur, pas « --pdf »";
        // A switch takes no value, so the whole token "--centiemes=oui" is an unknown option.
        QTest::newRow("valeur donnée à un interrupteur")
            << (Exporter + QStringList{"--centiemes=oui"})
            << "option inconnue pour exporter : « --centiemes=oui »";
        QTest::newRow("mot en trop") << (Exporter + QStringList{"jour"})
                                     << "option inconnue pour exporter : « jour »";
        QTest::newRow("option courte inconnue")
            << QStringList{"rapport", "-x", "--type", "1", "--pdf", "r.pdf"}
            << "option inconnue pour rapport : « -x »";
        QTest::newRow("option longue écrite avec un tiret")
            << QStringList{"exporter", "-du", "02/03/2026", "--au", "15/03/2026"}
            << "option inconnue pour exporter : « -du »";
        // "--" does not end the options; it is refused like any other word.
        QTest::newRow("fin des options")
            << (Exporter + QStringList{"--"}) << "option inconnue pour exporter : « -- »";
        QTest::newRow("--type= hors bornes")
            << QStringList{"rapport", "--type=0", "--pdf", "r.pdf"} << "--type : « 0 » incorrect (1 à 9)";
        QTest::newRow("--type pas un nombre") << QStringList{"rapport", "--type", "3x", "--pdf", "r.pdf"}
                                              << "--type : « 3x » incorrect (1 à 9)";
        // An empty "--pdf=" is reported as an empty file name, not as a missing value.
        QTest::newRow("--pdf= vide") << QStringList{"rapport", "--type", "1", "--pdf="}
                                     << "--pdf : nom de fichier vide";
        // cloturer wants exactly one of --au or --rouvrir. Giving both or neither gives the same
        // message.
        QTest::newRow("cloturer sans date")
            << QStringList{"cloturer"}
            << "cloturer : --au DATE pour clôturer, ou --rouvrir --motif TEXTE pour rouvrir";
        QTest::newRow("cloturer date fausse") << QStringList{"cloturer", "--au", "31/02/2026"}
                                              << "--au : date incorrecte « 31/02/2026 » (JJ/MM/AAAA attendu)";
        QTest::newRow("cloturer et rouvrir à la fois")
            << QStringList{"cloturer", "--au", "31/03/2026", "--rouvrir", "--motif", "erreur"}
            << "cloturer : --au DATE pour clôturer, ou --rouvrir --motif TEXTE pour rouvrir";
        QTest::newRow("rouvrir sans motif") << QStringList{"cloturer", "--rouvrir"}
                                            << "cloturer : --motif TEXTE est obligatoire pour rouvrir";
        // A reason made only of spaces counts as missing.
        QTest::newRow("rouvrir motif blanc") << QStringList{"cloturer", "--rouvrir", "--motif", "  "}
                                             << "cloturer : --motif TEXTE est obligatoire pour rouvrir";
        QTest::newRow("motif sans rouvrir")
            << QStringList{"cloturer", "--au", "31/03/2026", "--motif", "erreur"}
            << "cloturer : --motif ne s'applique qu'à --rouvrir";
        // 46 characters are refused, so the limit is 45.
        QTest::newRow("motif trop long")
            << QStringList{"cloturer", "--rouvrir", "--motif", QString(46, QLatin1Char('x'))}
            << "cloturer : --motif trop long (45 caractères au plus)";
        QTest::newRow("cloturer --du")
            << QStringList{"cloturer", "--du", "01/03/2026"} << "option inconnue pour cloturer : « --du »";
        // The values of --par are case sensitive, so "Semaine" is refused.
        QTest::newRow("--par en majuscules") << (Exporter + QStringList{"--par=Semaine"})
                                             << "--par : « Semaine » inconnu (jour, semaine ou periode)";
    }

    // What a command line understood gives the commands; the last of a repeated option wins.
    void optionsLues() {
        // One OptionsOutil is reused across the calls.
        OptionsOutil o;
        QString erreur;
        // --par is given twice, first semaine and then periode, and ends up as Periode.
        QVERIFY2(LireOptions({"exporter", "--du=02/03/2026", "--au", "15/03/2026", "--par=semaine",
                              "--centiemes", "--par", "periode", "--fichier", "paie.csv"},
                             &o, &erreur),
                 qPrintable(erreur));
        QCOMPARE(o.commande, OptionsOutil::Commande::Exporter);
        QCOMPARE(o.du, TexteEnDate("02/03/2026"));
        QCOMPARE(o.au, TexteEnDate("15/03/2026"));
        QCOMPARE(o.par, RegroupementTotaux::Periode);
        QVERIFY(o.centiemes);
        QCOMPARE(o.fichier, QStringLiteral("paie.csv"));
        QVERIFY(!o.corrections);

        QVERIFY2(LireOptions({"rapport", "--type=6", "--tri", "A", "--sans-titre", "--du", "02/03/2026",
                              "--au", "15/03/2026", "--pdf", "s.pdf"},
                             &o, &erreur),
                 qPrintable(erreur));
        QCOMPARE(o.type, SorteRapport::TotauxSemaines);
        QCOMPARE(o.tri, TriRapport::Nom);
        QVERIFY(o.sansTitre);
        // centiemes is false and par is Jour after the reused object had them set, so each call
        // starts again from the defaults.
        QVERIFY(!o.centiemes);
        QCOMPARE(o.par, RegroupementTotaux::Jour);

        QVERIFY(LireOptions({"rapport", "--type", "1", "--pdf", "liste.pdf"}, &o, &erreur));
        QCOMPARE(o.type, SorteRapport::ListePersonnel);
        // Without --tri, the sort is by card.
        QCOMPARE(o.tri, TriRapport::Carte);

        QVERIFY(LireOptions({"collecter", "--mettre-a-l-heure"}, &o, &erreur));
        QCOMPARE(o.commande, OptionsOutil::Commande::Collecter);
        QVERIFY(o.mettreALHeure);
        QVERIFY(LireOptions({"collecter"}, &o, &erreur));
        QVERIFY(!o.mettreALHeure);

        // The help wins over a command line that would be refused.
        QVERIFY(LireOptions({"rapport", "--help", "--type", "9"}, &o, &erreur));
        QCOMPARE(o.commande, OptionsOutil::Commande::Aide);
        QVERIFY(LireOptions({"aide"}, &o, &erreur));
        QCOMPARE(o.commande, OptionsOutil::Commande::Aide);
    }
    // A command line not understood is refused before anything is touched.
    void options() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, raison);
        QTemporaryDir tmp;
        const QString racine = tmp.path() + "/Kad";
        QDir().mkpath(racine);
        const Execution e = Executer(arguments, racine);
        QCOMPARE(e.code, 1);
        QCOMPARE(e.erreurs, "kad-outil : " + raison + "\nPour l'aide : kad-outil --help\n");
        // No Data was created, so the command line was refused before the installation was
        // touched.
        QVERIFY(!QDir(racine + "/Data").exists());
    }

    void aide_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("-h") << QStringList{"-h"};
        QTest::newRow("après une commande") << QStringList{"exporter", "--help"};
    }
    void aide() {
        QFETCH(QStringList, arguments);
        // Runs in the temporary directory, not in a Kad directory, so the help works outside any
        // installation.
        const Execution e = Executer(arguments, QDir::tempPath());
        QCOMPARE(e.code, 0);
        const QString texte = QString::fromUtf8(e.sortie);
        QVERIFY(texte.startsWith("Utilisation : kad-outil COMMANDE [OPTIONS]\n"));
        for (const char* mot : {"collecter", "exporter", "rapport", "cloturer", "--rouvrir", "--fichier F",
                                "--pdf FICHIER", "Codes de sortie"})
            QVERIFY2(texte.contains(QString::fromUtf8(mot)), mot);
    }

    // Names that contain or resemble Kad without being exactly Kad.
    void horsDUnRepertoireKad_data() {
        QTest::addColumn<QString>("nom");
        QTest::newRow("Kad2") << "Kad2";
        QTest::newRow("MonKad") << "MonKad";
        QTest::newRow("Orvak") << "Orvak";
    }
    void horsDUnRepertoireKad() {
        QFETCH(QString, nom);
        QTemporaryDir tmp;
        // The path is canonical so that it matches, character for character, the path the tool
        // reports.
        const QString racine = QDir(tmp.path()).canonicalPath() + "/" + nom;
        QDir().mkpath(racine);
        const Execution e = Executer(Exporter, racine);
        QCOMPARE(e.code, 2);
        QCOMPARE(e.erreurs,
                 "kad-outil : « " + racine +
                     " » n'est pas une installation de Kad : le répertoire doit s'appeler Kad. Lancez "
                     "kad-outil depuis le répertoire d'installation (cd …/Kad).\n");
        QVERIFY(e.sortie.isEmpty());
        QVERIFY(!QDir(racine + "/Data").exists());
    }

    void kadEnMinusculesAccepte() {
        QTemporaryDir tmp;
        const QString racine = tmp.path() + "/kad";
        QDir().mkpath(racine);
        // An empty installation exports with code 0, and the run creates Data.
        QCOMPARE(Executer(Exporter, racine).code, 0);
        QVERIFY(QDir(racine + "/Data").exists());
    }

    // occupant is the name given to the holding Installation and nomme the name the message must
    // show. An empty occupant holds ONOFF instead.
    void installationOccupee_data() {
        QTest::addColumn<QString>("occupant");
        QTest::addColumn<QString>("nomme");
        QTest::newRow("Kad") << "Kad"
                             << "Kad";
        QTest::newRow("un autre kad-outil") << "kad-outil collecter"
                                            << "kad-outil collecter";
        // A Kad that only holds ONOFF open, as every Kad does while it runs.
        QTest::newRow("ONOFF ouvert") << ""
                                      << "Kad";
    }
    // Refused while another program holds the installation; nothing is done, and the holder is
    // not disturbed.
    void installationOccupee() {
        QFETCH(QString, occupant);
        QFETCH(QString, nomme);
        DonneesTemp d;
        const QString racine = d.kad().racine();
        // tenue is built in every row but only taken when an occupant is named.
        Installation tenue(occupant);
        if (occupant.isEmpty())
            d->acquerir(d->onoff);
        else
            QCOMPARE(tenue.prendre(racine), IssueInstallation::Ok);

        const Execution e = Executer(Exporter, racine);
        QCOMPARE(e.code, 2);
        QVERIFY(e.sortie.isEmpty());
        QVERIFY2(e.erreurs.startsWith("kad-outil : l'installation « " + racine +
                                      " » est en cours d'utilisation par " + nomme),
                 qPrintable(e.erreurs));
        // The message ends by saying nothing was done.
        QVERIFY(e.erreurs.endsWith("rien n'a été fait. Réessayez quand il aura terminé.\n"));
        // The holder still holds the installation after the refusal.
        if (!occupant.isEmpty()) QVERIFY(tenue.tenue());

        // Once the holder has gone, the tool works.
        tenue.liberer();
        // In the ONOFF row, the hold to release is on ONOFF, not on tenue.
        if (occupant.isEmpty()) d->liberer(d->onoff);
        QCOMPARE(Executer(Exporter, racine).code, 0);
    }

    // A question of the files is answered for the operator with the answer the box proposes,
    // and said; the run then goes on, but its exit code tells that something was wrong.
    void questionReponduePourLOperateur() {
        DonneesTemp d;
        RemplirJeu(*d);
        sqlite3* db = nullptr;
        // Dropping the index K_NOM_DATE from PointVal's SQLite file makes its key invalid, which
        // makes the tool ask its question.
        QCOMPARE(sqlite3_open(QFile::encodeName(d.chemins().pointval).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "DROP INDEX K_NOM_DATE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        const Execution e = Executer(Exporter + QStringList{"--par", "periode"}, d.kad().racine());
        // Exit code 4 even though the export went on.
        QCOMPARE(e.code, 4);
        QVERIFY2(e.erreurs.startsWith("kad-outil : Clé invalide : " + d.chemins().pointval +
                                      " : clé invalide.  Voulez-vous reconstruire les clés?\n"
                                      "kad-outil : réponse donnée : Oui\n"),
                 qPrintable(e.erreurs));
        // Card 7 totals 1468 minutes. That is 24,47 in hundredths of an hour (1468 / 60 =
        // 24.466...) and 24:28 in hours and minutes, and each line ends with CRLF.
        QVERIFY(e.sortie.contains(
            "\r\n7;DUPONT;Jean;M0007;02/03/2026;15/03/2026;1468;24,47;24:28;0;0,00;0:00;0;0,00;0:00\r\n"));
    }

    // Each row gives the target as typed and the file it reaches. The row using ".." resolves to
    // the file in Data.
    void pasDeFichierDansLesDonnees_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fichier");
        QTest::newRow("export sur PointVal.kdb")
            << (Exporter + QStringList{"--fichier", "Data/PointVal.kdb"}) << "Data/PointVal.kdb";
        QTest::newRow("export sur Origin00.txt par un détour")
            << (Exporter + QStringList{"--fichier", "SaveManu/../Data/Origin00.txt"}) << "Data/Origin00.txt";
        QTest::newRow("rapport dans SaveAuto")
            << QStringList{"rapport", "--type", "1", "--pdf", "SaveAuto/Personne.kdb"}
            << "SaveAuto/Personne.kdb";
        QTest::newRow("export sur le journal de la collecte")
            << (Exporter + QStringList{"--fichier", "Collecte.log"}) << "Collecte.log";
        QTest::newRow("rapport sur l'état du simulateur")
            << QStringList{"rapport", "--type", "1", "--pdf", "kt2200-sim.json"} << "kt2200-sim.json";
    }
    // A typing slip must not replace a data file, a backup or any other file Kad keeps with an
    // export.
    void pasDeFichierDansLesDonnees() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fichier);
        DonneesTemp d;
        RemplirJeu(*d);
        // SaveAuto is created so that the file inside it can be made.
        QDir().mkpath(d.kad().chemin("SaveAuto"));
        {
            QFile f(d.kad().chemin(fichier));
            QVERIFY(f.open(QIODevice::Append));
            // Appending a byte creates the file when needed and makes it non-empty, so a
            // replacement would show.
            f.write("x");
        }
        const QByteArray avant = [&] {
            QFile f(d.kad().chemin(fichier));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const Execution e = Executer(arguments, d.kad().racine());
        // Exit code 1, like the other command-line errors, and the file keeps its bytes.
        QCOMPARE(e.code, 1);
        QVERIFY2(
            e.erreurs.endsWith(" est un fichier que Kad tient lui-même (données, sauvegardes, journal de la "
                               "collecte) : choisissez un autre fichier.\n"),
            qPrintable(e.erreurs));
        QFile f(d.kad().chemin(fichier));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), avant);
    }

    // The program itself: its exit code while Kad holds the installation, and a command that
    // paints (a report) on a machine without any display.
    void programme() {
#ifndef KAD_OUTIL
        QSKIP("kad-outil is not built");
#else
        DonneesTemp d;
        const QString racine = d.kad().racine();
        QProcessEnvironment sansEcran = QProcessEnvironment::systemEnvironment();
        // Removing these variables leaves Qt with no display to find, so a report that paints
        // proves it works without one.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            sansEcran.remove(QString::fromLatin1(v));
        const auto lancer = [&](const QStringList& arguments) {
            QProcess p;
            p.setWorkingDirectory(racine);
            p.setProcessEnvironment(sansEcran);
            p.start(QStringLiteral(KAD_OUTIL), arguments);
            // The wait lasts at most 120000 ms, two minutes. On a timeout lancer returns -1, so
            // the comparison of the code fails.
            if (!p.waitForFinished(120000)) return std::pair{-1, QString()};
            return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
        };

        {
            // kad holds the installation until the end of the block, and releases it there.
            Installation kad(QStringLiteral("Kad"));
            QCOMPARE(kad.prendre(racine), IssueInstallation::Ok);
            const auto [code, erreurs] = lancer(Exporter);
            QCOMPARE(code, 2);
            QVERIFY2(erreurs.contains("est en cours d'utilisation par Kad"), qPrintable(erreurs));
        }
        // With no employee there is nothing to print.
        {
            // With the installation empty, the report ends with code 3 and writes no PDF.
            const auto [code, erreurs] = lancer({"rapport", "--type", "1", "--pdf", "liste.pdf"});
            QCOMPARE(code, 3);
            QCOMPARE(erreurs,
                     QStringLiteral("kad-outil : aucun employé : rien à imprimer, aucun PDF écrit.\n"));
        }
        RemplirJeu(*d);
        const auto [code, erreurs] = lancer(
            {"rapport", "--type", "7", "--du", "02/03/2026", "--au", "15/03/2026", "--pdf", "total.pdf"});
        QCOMPARE(code, 0);
        QVERIFY2(erreurs.endsWith("total.pdf : 1 page(s) écrite(s).\n"), qPrintable(erreurs));
        // The relative name resolves against the working directory, which is the installation
        // root.
        QVERIFY(QFile::exists(racine + "/total.pdf"));
#endif
    }
};

// The test runs on a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstOutil)
#include "tst_outil.moc"
