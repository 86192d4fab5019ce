// kad-outil collecter against the terminal simulator: the same raw file, archive, journal lines
// and day records as the transfer window's work (CycleTransfert, then the import) on the same
// terminals; rejected punches kept; a terminal that cannot be found makes the run incomplete.
// The simulator runs inside this process on its own clock (simulateurinterne.h).
#include "donneestemp.h"
#include "executionoutil.h"
#include "horlogefixe.h"
#include "kad-outil/outil.h"
#include "punches/importorigine.h"
#include "simulateurinterne.h"
#include "simulateurtcp.h"
#include "store/fichiers.h"
#include "store/reseaux.h"
#include "terminal/commlnk.h"
#include "terminal/cycletransfert.h"
#include "terminal/journal.h"
#include "tst_simulation.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace simulation;

namespace {

// The same number is given to the simulator's remote terminal, to terminal 2 in the parameters and
// to the simulator's "[remote …]" name, so the modem terminal the tool dials is the one the
// simulator answers as.
const QString Telephone = QStringLiteral("0123456789");

// The simulator's terminals: the local one and one behind the modem, their clocks standing
// still so that two runs read the same times.
QStringList Options(const QStringList& local, const QStringList& distant) {
    // Both terminals get these arguments and read 16/04/2008 09.58, while the tests fix the
    // program's own clock at 10:00 that day.
    const QStringList horloge{"--clock", "16/04/2008,09.58", "--freeze-clock"};
    // Each --punch is placed after the terminal option it goes with: for Options({"a"}, {}) the
    // list is --local, the clock arguments, --punch a, then --remote 0123456789 and the clock
    // arguments again.
    QStringList options = QStringList{"--local"} + horloge;
    for (const QString& p : local)
        options << "--punch" << p;
    options << "--remote" << Telephone << horloge;
    for (const QString& p : distant)
        options << "--punch" << p;
    return options;
}

void Preparer(Donnees& d) {
    // Terminal 1 has no telephone and is shown as "Local com 1"; terminal 2 has Telephone and is
    // shown as "Modem com 2" in the run's lines.
    const PARAMETRE parametre = Parametre({{1, {}}, {2, Telephone}});
    // Only cards 42 and 43 exist, so a punch for 0099 is refused as "Numéro inconnu".
    InstallerSite(d, &parametre, {Employe(42, "DUPONT", "Jean"), Employe(43, "MARTIN", "Zoé")});
}

QByteArray Contenu(const QString& chemin) {
    QFile f(chemin);
    // A missing file reads as "(absent)", not as an empty array, so a comparison with QByteArray()
    // passes only for a file that exists and is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

// Every day record, in card and date order.
QStringList Journees(Donnees& d) {
    FichiersAcquis fichiers(d, {&d.pointval});
    QStringList lignes;
    // With the card-then-date key, the order of the lines does not depend on the order in which
    // the records were written, so two installations can be compared list to list.
    d.pointval.positionnerCle(POV::K_CARTE_DATE);
    while (d.pointval.suivant() == FichierOk) {
        const POINTVAL& v = d.pointval.tampon;
        // Every punch of the three rows and every terminal number is joined in, so any difference
        // between two day records shows up in the comparison.
        QStringList champs{
            QString::number(v.CARTE), DateEnTexte(v.DATE),      v.NOM,
            QString::number(v.TOTAL), QString::number(v.MODIF), QString::number(v.NUM_SEMAINE)};
        for (const auto* ligne : {&v.POINTAGE_ORIGINE, &v.POINTAGE_PROGRAMME, &v.POINTAGE_UTILISATEUR})
            for (qint16 p : *ligne)
                champs.append(QString::number(p));
        for (auto t : v.TERMINAL)
            champs.append(QString::number(t));
        lignes.append(champs.join(QLatin1Char(' ')));
    }
    return lignes;
}

Execution Collecter(const QString& racine) {
    return Executer({"collecter"}, racine);
}

// The journal lines of the log file, without their time.
QStringList LignesDuJournal(const QString& racine, const QString& sorte) {
    QStringList lignes;
    const QString marque = QLatin1Char(' ') + sorte + QStringLiteral(" : ");
    // mid(8) skips the first eight characters, the time; for a line such as "10:00:00 Action :
    // Appel", the marker " Action : " is ten characters long and "Appel" is kept.
    for (const QString& l : QString::fromUtf8(Contenu(racine + "/Collecte.log")).split('\n'))
        if (l.mid(8).startsWith(marque)) lignes.append(l.mid(8 + marque.size()));
    return lignes;
}

} // namespace

class TstCollecter : public QObject {
    Q_OBJECT

private slots:
    // Called before each test function, the same as in TstCloturer.
    void init() { Dialogue::oublier(); }

    void memesResultatsQueLaFenetre() {
        // This clock gives the time in the log's first line, "Collecte du 16/04/2008 à 10:00:00".
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        // Card 42 has four punches on 14/04, split across both terminals, and card 43 has two on
        // 15/04, so six lines make two days.
        const QStringList options =
            Options({"0042,14/04/2008,07.58", "0042,14/04/2008,12.02", "0043,15/04/2008,08.00"},
                    {"0042,14/04/2008,13.30", "0042,14/04/2008,17.45", "0043,15/04/2008,17.00"});

        // The tool on one installation.
        DonneesTemp outil;
        Preparer(*outil);
        Execution e;
        {
            // The simulator lives only inside these braces, so it is gone before the window part
            // starts its own with the same options; both installations then collect the same
            // terminals holding the same punches.
            SimulateurInterne sim;
            QVERIFY2(sim.demarrer(options), qPrintable(sim.erreurs()));
            e = Collecter(outil.kad().racine());
            // Once collected, both terminals are left with no punches.
            QVERIFY(sim.pointages("[local]").isEmpty());
            QVERIFY(sim.pointages("[remote " + Telephone + "]").isEmpty());
        }
        QCOMPARE(e.code, 0);
        // Three punches per terminal give 0.30 %; the final newline leaves the empty last item
        // after split.
        QCOMPARE(
            e.erreurs.split('\n'),
            (QStringList{"Pointeuse 1 « Pointeuse 1 » (Local com 1) : terminée, mémoire occupée 0.30 %",
                         "Pointeuse 2 « Pointeuse 2 » (Modem com 2) : terminée, mémoire occupée 0.30 %",
                         "Intégration : 6 ligne(s) lue(s), 2 journée(s) créée(s), 0 journée(s) modifiée(s), "
                         "0 déjà intégrée(s), 0 ignorée(s).",
                         "Intégration : fichier des pointages archivé.", ""}));

        // What the transfer window drives, on another installation and the same terminals.
        DonneesTemp fenetre;
        Preparer(*fenetre);
        // The journal's signals are gathered so they can be compared with the Action and Erreur
        // lines the tool writes to Collecte.log.
        Journal journal;
        QStringList actions, erreurs;
        QObject::connect(&journal, &Journal::actionAjoutee, [&](const QString& l) { actions.append(l); });
        QObject::connect(&journal, &Journal::erreurAjoutee, [&](const QString& l) { erreurs.append(l); });
        {
            SimulateurInterne sim;
            QVERIFY2(sim.demarrer(options), qPrintable(sim.erreurs()));
            Donnees& d = *fenetre;
            // The parameters are read first because CycleTransfert takes the record buffer; the
            // steps then go preparerComposant, rechercher, transferer and fermerLiaison, in that
            // order.
            FichiersAcquis parametre(d, {&d.parametre});
            QVERIFY(d.lirePremier(d.parametre));
            CommLnk comm;
            CycleTransfert cycle(comm, journal, d, d.parametre.tampon);
            cycle.preparerComposant();
            QVERIFY(cycle.rechercher());
            QVERIFY(cycle.transferer({}));
            cycle.fermerLiaison();
        }
        // The window part runs the import as a separate step; Archive is the outcome expected from
        // it.
        QCOMPARE(ImportOrigine::importer(*fenetre), ImportOrigine::Issue::Archive);

        const Chemins a = outil.chemins(), b = fenetre.chemins();
        // Generation 1 is the archived raw file, which must match byte for byte.
        QCOMPARE(Contenu(a.origineGeneration(1)), Contenu(b.origineGeneration(1)));
        // The remote terminal's punch is archived with 02 after its time.
        QVERIFY(Contenu(a.origineGeneration(1)).contains("0043,15/04/2008,17.00,02\r\n"));
        // The raw file is left in place and empty on both sides, not removed.
        QCOMPARE(Contenu(a.origine), QByteArray());
        QCOMPARE(Contenu(b.origine), QByteArray());
        const QStringList journees = Journees(*outil);
        QCOMPARE(journees.size(), 2);
        QCOMPARE(journees, Journees(*fenetre));
        // Each journal line the window would show must appear in the log, in the same order and
        // with nothing extra.
        QCOMPARE(LignesDuJournal(outil.kad().racine(), "Action"), actions);
        QCOMPARE(LignesDuJournal(outil.kad().racine(), "Erreur"), erreurs);
        QVERIFY(Contenu(outil.kad().racine() + "/Collecte.log")
                    .startsWith("=== Collecte du 16/04/2008 à 10:00:00 ===\n"));
    }

    // One line for each terminal: those the run took as it leaves them, done or abandoned, then
    // those it never took.
    void lignesDesPointeuses_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("lignes");
        const QString distante = "Pointeuse 2 « Pointeuse 2 » (Modem com 2) : ";
        // "--drop all" is given only after the remote terminal's options, so the local terminal
        // alone answers; with its one punch it reports 0.13 %.
        QTest::newRow("pointeuse distante muette")
            << Options({"0042,14/04/2008,07.58"}, {"0043,15/04/2008,08.00"}) + QStringList{"--drop", "all"}
            << QStringList{"Pointeuse 1 « Pointeuse 1 » (Local com 1) : terminée, mémoire occupée 0.13 %",
                           distante + "abandonnée (connexion : Non), voir les erreurs du journal"};
        // With no --local option there is no local terminal; it is reported last, with com 0,
        // after terminal 2, which was taken.
        QTest::newRow("pointeuse locale introuvable")
            << QStringList{"--remote", Telephone, "--punch", "0043,15/04/2008,08.00"}
            << QStringList{distante + "terminée, mémoire occupée 0.13 %",
                           "Pointeuse 1 « Pointeuse 1 » (Local com 0) : non traitée, pointeuse introuvable"};
    }
    void lignesDesPointeuses() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, lignes);
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        DonneesTemp kad;
        Preparer(*kad);
        SimulateurInterne sim;
        QVERIFY2(sim.demarrer(options), qPrintable(sim.erreurs()));
        const Execution e = Collecter(kad.kad().racine());
        // Both rows leave a terminal uncollected, which gives code 3.
        QCOMPARE(e.code, 3);
        // Only lines that begin with "Pointeuse" and a digit are kept; the summary lines and "Ni
        // la pointeuse…" are filtered out.
        const QStringList pointeuses = e.erreurs.split('\n').filter(QRegularExpression("^Pointeuse \\d"));
        QCOMPARE(pointeuses, lignes);
    }

    // Each day counts once in the collection's summary, however many of its punches were filed:
    // as created when the collection made it, as modified when it was there before. The raw
    // file is put in place by hand: with no parameters, no terminal is collected, and the
    // import runs on what is there.
    void journeesCompteesUneFois_data() {
        QTest::addColumn<QStringList>("avant"); // filed by an earlier import
        QTest::addColumn<QStringList>("brut");
        QTest::addColumn<QString>("bilan");
        QTest::newRow("deux journées nouvelles")
            << QStringList{}
            << QStringList{"0042,14/04/2008,07.58", "0042,14/04/2008,12.02", "0042,14/04/2008,13.30",
                           "0042,14/04/2008,17.45", "0043,15/04/2008,08.00", "0043,15/04/2008,17.00"}
            << "6 ligne(s) lue(s), 2 journée(s) créée(s), 0 journée(s) modifiée(s), 0 déjà intégrée(s)";
        // Each existing day gets two new punches but counts once as modified: 4 lines, 2 modified.
        QTest::newRow("deux journées existantes, deux pointages chacune")
            << QStringList{"0042,14/04/2008,07.58", "0043,15/04/2008,08.00"}
            << QStringList{"0042,14/04/2008,12.02", "0042,14/04/2008,13.30", "0043,15/04/2008,12.00",
                           "0043,15/04/2008,17.00"}
            << "4 ligne(s) lue(s), 0 journée(s) créée(s), 2 journée(s) modifiée(s), 0 déjà intégrée(s)";
        // 07.58 for card 42 is filed again and counts as already filed, 42's day gains two punches
        // and is modified, and 43's day is created: 5 lines, 1 created, 1 modified, 1 already
        // filed.
        QTest::newRow("une créée, une modifiée, un doublon")
            << QStringList{"0042,14/04/2008,07.58"}
            << QStringList{"0042,14/04/2008,07.58", "0042,14/04/2008,12.02", "0042,14/04/2008,13.30",
                           "0043,15/04/2008,08.00", "0043,15/04/2008,17.00"}
            << "5 ligne(s) lue(s), 1 journée(s) créée(s), 1 journée(s) modifiée(s), 1 déjà intégrée(s)";
    }
    void journeesCompteesUneFois() {
        QFETCH(QStringList, avant);
        QFETCH(QStringList, brut);
        QFETCH(QString, bilan);
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        DonneesTemp kad;
        {
            // Only the staff file is filled, so card numbers are known but there are no parameters
            // and therefore no terminals.
            FichiersAcquis fichiers(*kad, {&kad->personnel});
            for (const PERSONNEL& e : {Employe(42, "DUPONT", "Jean"), Employe(43, "MARTIN", "Zoé")}) {
                kad->personnel.tampon = e;
                QCOMPARE(kad->personnel.ajouter(), int(FichierOk));
            }
        }
        // The file is truncated, so the brut lines replace whatever the earlier import left; each
        // line gets ",01\r\n", the same layout as the archived lines.
        const auto ecrireBrut = [&](const QStringList& lignes) {
            QFile f(kad.chemins().origine);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (const QString& l : lignes)
                f.write((l + ",01\r\n").toLatin1());
        };
        if (!avant.isEmpty()) {
            ecrireBrut(avant);
            // The earlier import is run directly, not through the tool, so the tool's summary
            // counts only what it files itself.
            QCOMPARE(ImportOrigine::importer(*kad), ImportOrigine::Issue::Archive);
        }
        ecrireBrut(brut);
        const Execution e = Collecter(kad.kad().racine());
        // The newline before and ", 0 ignorée(s).\n" after mean the whole summary line must match,
        // not only a part of it.
        QVERIFY2(e.erreurs.contains("\nIntégration : " + bilan + ", 0 ignorée(s).\n"), qPrintable(e.erreurs));
        QVERIFY(e.erreurs.contains("\nIntégration : fichier des pointages archivé.\n"));
        // Every row ends with one day for card 42 and one for card 43.
        QCOMPARE(Journees(*kad).size(), 2);
    }

    // Punches the import rejects stay in the raw file, which is not archived; the others are filed.
    void pointagesRejetesGardes() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        DonneesTemp kad;
        Preparer(*kad);
        SimulateurInterne sim;
        // Card 99 belongs to no employee, and the remote terminal has no punches.
        QVERIFY2(sim.demarrer(Options({"0042,14/04/2008,07.58", "0099,14/04/2008,08.10"}, {})),
                 qPrintable(sim.erreurs()));
        const Execution e = Collecter(kad.kad().racine());
        QCOMPARE(e.code, 3);
        // The text must match exactly, double space included.
        const QString probleme = "Pointage non traité : Numéro inconnu: 99 le 14/04/2008 à  8.10";
        QVERIFY2(e.erreurs.contains(probleme + "\n"), qPrintable(e.erreurs));
        QVERIFY(e.erreurs.endsWith(
            "Intégration : 1 pointage(s) non traité(s) ; le fichier des pointages est gardé, "
            "à traiter dans Kad (écran de transfert).\n"));
        const Chemins c = kad.chemins();
        // Both lines stay in the raw file, including the one for card 42 that was filed.
        QCOMPARE(Contenu(c.origine), QByteArray("0042,14/04/2008,07.58,01\r\n0099,14/04/2008,08.10,01\r\n"));
        // No archive is made while a punch is still refused.
        QVERIFY(!QFile::exists(c.origineGeneration(1)));
        // Only card 42's day is created.
        QCOMPARE(Journees(*kad).size(), 1);
        const QString log = QString::fromUtf8(Contenu(kad.kad().racine() + "/Collecte.log"));
        QVERIFY(log.contains(probleme));
        // Code 3 is written at the end of the log as well as returned.
        QVERIFY(log.endsWith("=== Fin de la collecte, code de sortie 3 ===\n"));
    }

    // Nothing answers on any port: the run says which terminal was not collected, writes the
    // search's results out, keeps no port, and does not claim success.
    void pointeuseIntrouvable() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        DonneesTemp kad;
        Preparer(*kad);
        {
            FichiersAcquis f(*kad, {&kad->parametre});
            kad->lirePremier(kad->parametre);
            kad->parametre.tampon.TERMINAL[1] = 0; // the local terminal only
            QCOMPARE(kad->parametre.reecrire(), int(FichierOk));
        }
        SimulateurInterne sim; // not started: every port names a device that does not exist
        const Execution e = Collecter(kad.kad().racine());
        QCOMPARE(e.code, 3);
        // The search's results are written to standard error and, as the check further on shows,
        // also to the log.
        QVERIFY2(e.erreurs.contains(
                     "kad-outil : Impossible de détecter la pointeuse ! : Résultats de la recherche\n"),
                 qPrintable(e.erreurs));
        QVERIFY(e.erreurs.contains(
            "Pointeuse 1 « Pointeuse 1 » (Local com 0) : non traitée, pointeuse introuvable\n"));
        // This line shows that neither the local terminal nor the modem was collected.
        QVERIFY(e.erreurs.contains(
            "Ni la pointeuse locale ni le modem n'ont répondu : aucune pointeuse collectée.\n"));
        const QString log = QString::fromUtf8(Contenu(kad.kad().racine() + "/Collecte.log"));
        QVERIFY(
            log.contains(" kad-outil : Impossible de détecter la pointeuse ! : Résultats de la recherche\n"));
        QVERIFY(log.endsWith("=== Fin de la collecte, code de sortie 3 ===\n"));
        // The parameters are read again after the run, so the port checked is the one the tool
        // left on disk.
        FichiersAcquis f(*kad, {&kad->parametre});
        kad->lirePremier(kad->parametre);
        QCOMPARE(kad->parametre.tampon.PORTLOCAL, quint8(0));
    }

    // Terminal 2 behind a device server on this machine: collected without a modem, its line
    // naming the server; when nobody answers there the run says so and is incomplete.
    void pointeuseEnReseau_data() {
        QTest::addColumn<bool>("serveur");
        QTest::newRow("serveur à l'écoute") << true;
        QTest::newRow("connexion refusée") << false;
    }
    void pointeuseEnReseau() {
        QFETCH(bool, serveur);
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        // Here the terminal is reached over TCP, not through the in-process serial simulator.
        SimulateurTcp sim;
        QVERIFY2(sim.demarrer({"--clock", "16/04/2008,09.58", "--freeze-clock", "--punch",
                               "0042,14/04/2008,07.58", "--punch", "0042,14/04/2008,12.02"}),
                 qPrintable(sim.erreurs()));
        // Without a server the tool is pointed at a free port where nothing listens, while the
        // simulator still runs and keeps its punches.
        const quint16 port = serveur ? sim.port() : SimulateurTcp::PortLibre();
        DonneesTemp kad;
        Preparer(*kad);
        {
            FichiersAcquis f(*kad, {&kad->parametre});
            kad->lirePremier(kad->parametre);
            kad->parametre.tampon.TERMINAL[0] = 0; // terminal 2 alone, and no modem to find
            kad->parametre.tampon.NOM_MODEM.clear();
            QCOMPARE(kad->parametre.reecrire(), int(FichierOk));
        }
        AdressesReseau adresses;
        // The entry in slot 1 names terminal 2 and gives the loopback address and the port chosen
        // above.
        adresses[1] = {2, QStringLiteral("127.0.0.1"), port, RESEAU::Brut};
        QVERIFY(EcrireReseaux(*kad, adresses));

        const Execution e = Collecter(kad.kad().racine());
        // For a networked terminal, the line names the address and port instead of a modem and com
        // port.
        const QString debut =
            QStringLiteral("Pointeuse 2 « Pointeuse 2 » (Réseau 127.0.0.1:%1) : ").arg(port);
        const QString log = QString::fromUtf8(Contenu(kad.kad().racine() + "/Collecte.log"));
        if (serveur) {
            QCOMPARE(e.code, 0);
            QVERIFY2(e.erreurs.startsWith(debut + "terminée, mémoire occupée"), qPrintable(e.erreurs));
            // A successful collection empties the simulator, and card 42's two punches make one
            // day.
            QVERIFY(sim.pointages().isEmpty());
            QCOMPARE(Journees(*kad).size(), 1);
        } else {
            QCOMPARE(e.code, 3);
            QVERIFY2(e.erreurs.startsWith(debut + "abandonnée"), qPrintable(e.erreurs));
            // The log names the refused address and port.
            QVERIFY2(log.contains(
                         QStringLiteral(" Erreur : (R2) 8005 connexion refusée : 127.0.0.1:%1\n").arg(port)),
                     qPrintable(log));
            // Nothing was collected, so both punches are still on the simulator.
            QCOMPARE(sim.pointages().size(), 2);
        }
    }
};

// Runs the private slots as test functions without a GUI application.
QTEST_GUILESS_MAIN(TstCollecter)
#include "tst_collecter.moc"
