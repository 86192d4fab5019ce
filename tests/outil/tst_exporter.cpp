// The payroll export: the CSV writer, the totals by day, week and period byte for byte, and the
// same totals as reports 6 and 7 for the same selection.
#include "donneestemp.h"
#include "executionoutil.h"
#include "horlogefixe.h"
#include "jeurapports.h"
#include "kad-outil/outil.h"
#include "punches/dates.h"
#include "reports/executionrapport.h"
#include "reports/exportcsv.h"
#include "reports/formatsrapport.h"
#include "review/semainecorrection.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

namespace {

// Byte order mark expected at the head of every CSV the export writes, whether to standard output
// or to a file; LignesCsv and versUnFichier both start from it.
const QByteArray Bom("\xEF\xBB\xBF");

// A CSV file as the export writes it: the byte order mark, then each line ended by CR LF.
QByteArray LignesCsv(std::initializer_list<const char*> lignes) {
    // The mark goes in once, before the first line, so an empty list still gives a three-byte
    // file.
    QByteArray octets = Bom;
    for (const char* l : lignes)
        octets += QByteArray(l) + "\r\n";
    return octets;
}

// The totals of a report's pages that follow a label, in order, over every page.
QStringList Valeurs(const QList<PageRapport>& pages, const QString& libelle, bool finDeRangee = false) {
    // For each page the index restarts at 0, and the first empty value ends that page; a label
    // whose value prints empty would hide every later occurrence on the same page.
    QStringList valeurs;
    for (const PageRapport& page : pages)
        for (int i = 0;; ++i) {
            // finDeRangee switches to FinDeRangee for labels such as "Du" and "Total général de:",
            // whose total comes at the end of the row.
            const QString v = finDeRangee ? FinDeRangee(page, libelle, i) : ValeurApres(page, libelle, i);
            if (v.isEmpty()) break;
            valeurs.append(v);
        }
    return valeurs;
}

// Formats minutes the way the reports print a total, in h.mm or in hundredths. The text is trimmed
// so that it can be compared with the values Valeurs reads from the pages.
QString Total(qint32 minutes, bool centiemes) {
    return TexteTotal(minutes, centiemes, 0).trimmed();
}

} // namespace

// Export tests on the data set EssaiJeuRapports provides through d() and racine(). Several tests
// add records to that set before running the tool, and the tool then reads them from the
// installation.
class TstExporter : public EssaiJeuRapports {
    Q_OBJECT

private:
    // kad-outil exporter on the data set, in-process; its standard output.
    QByteArray exporter(const QStringList& options, int* code) {
        // The period 02/03/2026 to 15/03/2026 always comes first, and the test's options follow
        // it. aucuneJournee and journalDesCorrections call Executer themselves to choose other
        // dates.
        const Execution e =
            Executer(QStringList{"exporter", "--du", "02/03/2026", "--au", "15/03/2026"} + options, racine());
        *code = e.code;
        // Printing the tool's errors makes a failing test show why the tool stopped, not only
        // which code it returned.
        if (e.code != 0) qWarning("%s", qPrintable(e.erreurs));
        return e.sortie;
    }

private slots:
    // Quoting rules: a field is quoted when it holds a semicolon, a double quote, a line end or a
    // leading blank, and inner quotes are doubled. A leading =, +, -, @ or tab gets an apostrophe
    // in front so a spreadsheet reads text, not a formula.
    void champTexte_data() {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("champ");
        QTest::newRow("simple") << "DUPONT"
                                << "DUPONT";
        QTest::newRow("accents") << "Zoé"
                                 << "Zoé";
        QTest::newRow("point-virgule") << "A;B"
                                       << "\"A;B\"";
        QTest::newRow("guillemets") << "dit \"Jo\""
                                    << "\"dit \"\"Jo\"\"\"";
        QTest::newRow("fin de ligne") << "A\r\nB"
                                      << "\"A\r\nB\"";
        QTest::newRow("blanc devant") << " A"
                                      << "\" A\"";
        QTest::newRow("formule =") << "=SOMME(A1)"
                                   << "'=SOMME(A1)";
        QTest::newRow("formule +") << "+33 1"
                                   << "'+33 1";
        QTest::newRow("formule -") << "-2+3"
                                   << "'-2+3";
        QTest::newRow("formule @") << "@A1"
                                   << "'@A1";
        QTest::newRow("tabulation devant") << "\t=1+1"
                                           << "'\t=1+1";
        // A leading CR gets the apostrophe and, being a line end, also the quotes; the leading tab
        // two rows above is prefixed but not quoted.
        QTest::newRow("retour chariot devant") << "\r=1+1"
                                               << "\"'\r=1+1\"";
        // An empty value stays empty: no quotes and no apostrophe.
        QTest::newRow("vide") << ""
                              << "";
    }
    void champTexte() {
        QFETCH(QString, valeur);
        QTEST(EcrivainCsv::Texte(valeur), "champ");
    }

    // Every duration in three columns: exact minutes, decimal hours to the nearest hundredth,
    // hours:minutes as a spreadsheet reads a duration. Never hours.minutes with a comma.
    void durees_data() {
        // Worked rounding: 478 / 60 = 7.966… gives 7,97, and 2182 / 60 = 36.366… gives 36,37. One
        // minute is 0.016… and still shows as 0,02.
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QStringList>("champs");
        QTest::newRow("8h30") << 510 << QStringList{"510", "8,50", "8:30"};
        QTest::newRow("7h58, centièmes arrondis") << 478 << QStringList{"478", "7,97", "7:58"};
        QTest::newRow("36h22") << 2182 << QStringList{"2182", "36,37", "36:22"};
        QTest::newRow("13h31") << 811 << QStringList{"811", "13,52", "13:31"};
        QTest::newRow("une minute") << 1 << QStringList{"1", "0,02", "0:01"};
        QTest::newRow("zéro") << 0 << QStringList{"0", "0,00", "0:00"};
        QTest::newRow("plus de 100 h") << 6030 << QStringList{"6030", "100,50", "100:30"};
        // A negative duration keeps its sign in all three forms: -5 / 60 = -0.083… gives -0,08,
        // and h:mm gives -0:05.
        QTest::newRow("négatif") << -5 << QStringList{"-5", "-0,08", "-0:05"};
    }
    void durees() {
        QFETCH(int, minutes);
        QFETCH(QStringList, champs);
        // Durees must give the same three fields as the three single-column functions, in the
        // order minutes, decimal hours, h:mm.
        QCOMPARE(EcrivainCsv::Durees(minutes), champs);
        QCOMPARE(EcrivainCsv::Minutes(minutes), champs[0]);
        QCOMPARE(EcrivainCsv::HeuresDecimales(minutes), champs[1]);
        QCOMPARE(EcrivainCsv::HeuresMinutes(minutes), champs[2]);
    }

    void ecrivainEcritLeBomUneFois() {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        EcrivainCsv csv(b);
        QVERIFY(csv.ligne({"a", "b"}));
        QVERIFY(csv.ligne({"c"}));
        // The mark comes once, before "a;b", not again before "c". Each field is joined by ";" and
        // each line ends with CR LF.
        QCOMPARE(b.data(), Bom + "a;b\r\nc\r\n");
    }

    void ecritureRefusee() {
        QBuffer b; // not open: every write fails
        EcrivainCsv csv(b);
        // ligne reports the failed write, and ok() keeps the failure afterwards.
        QVERIFY(!csv.ligne({"a"}));
        QVERIFY(!csv.ok());
    }

    void csvOctetPourOctet_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("attendu");
        // Day grouping: one row per employee and worked day. The four absence columns stay empty
        // on days with no absence.
        const QByteArray jour = LignesCsv({
            "Carte;Nom;Prénom;Matricule;Date;Total (minutes);Total (heures décimales);Total (h:mm)"
            ";Absence;Absence (minutes);Absence (heures décimales);Absence (h:mm)",
            "7;DUPONT;Jean;M0007;02/03/2026;478;7,97;7:58;;;;",
            "7;DUPONT;Jean;M0007;03/03/2026;480;8,00;8:00;;;;",
            "7;DUPONT;Jean;M0007;11/03/2026;510;8,50;8:30;;;;",
            "12;MARTIN;Paul;M0012;02/03/2026;478;7,97;7:58;;;;",
            "12;MARTIN;Paul;M0012;04/03/2026;480;8,00;8:00;;;;",
            "12;MARTIN;Paul;M0012;13/03/2026;180;3,00;3:00;;;;",
            "30;BERNARD;Luc;B0030;09/03/2026;240;4,00;4:00;;;;",
        });
        // With no --par the output equals --par jour byte for byte, so days are the default
        // grouping.
        QTest::newRow("jour") << QStringList{} << jour;
        // Decimal hours are always hundredths: the option changes nothing.
        QTest::newRow("jour --centiemes") << QStringList{"--par", "jour", "--centiemes"} << jour;
        const QByteArray semaine = LignesCsv({
            "Carte;Nom;Prénom;Matricule;Semaine;Année;Du;Au;Total normal (minutes);Total normal (heures "
            "décimales);Total normal (h:mm);Total arrondi (minutes);Total arrondi (heures décimales);Total "
            "arrondi (h:mm);Heures normales (minutes);Heures normales (heures décimales);Heures normales "
            "(h:mm);Heures sup. 1re tranche (minutes);Heures sup. 1re tranche (heures décimales);Heures sup. "
            "1re tranche (h:mm);Heures sup. 2e tranche (minutes);Heures sup. 2e tranche (heures "
            "décimales);Heures sup. 2e tranche (h:mm);Total réparti (minutes);Total réparti (heures "
            "décimales);Total réparti (h:mm)"
            ";Absences comptées (minutes);Absences comptées (heures décimales);Absences comptées "
            "(h:mm);Absences non comptées (minutes);Absences non comptées (heures décimales);Absences non "
            "comptées (h:mm)",
            "7;DUPONT;Jean;M0007;10;2026;02/03/2026;08/03/"
            "2026;958;15,97;15:58;960;16,00;16:00;960;16,00;16:00;0;"
            "0,00;0:00;0;0,00;0:00;960;16,00;16:00;0;0,00;0:00;0;0,00;0:00",
            "7;DUPONT;Jean;M0007;11;2026;09/03/2026;15/03/"
            "2026;510;8,50;8:30;510;8,50;8:30;510;8,50;8:30;0;0,00;0:"
            "00;0;0,00;0:00;510;8,50;8:30;0;0,00;0:00;0;0,00;0:00",
            "12;MARTIN;Paul;M0012;10;2026;02/03/2026;08/03/"
            "2026;958;15,97;15:58;945;15,75;15:45;945;15,75;15:45;0;"
            "0,00;0:00;0;0,00;0:00;945;15,75;15:45;0;0,00;0:00;0;0,00;0:00",
            "12;MARTIN;Paul;M0012;11;2026;09/03/2026;15/03/"
            "2026;180;3,00;3:00;180;3,00;3:00;180;3,00;3:00;0;0,00;0:"
            "00;0;0,00;0:00;180;3,00;3:00;0;0,00;0:00;0;0,00;0:00",
            "30;BERNARD;Luc;B0030;11;2026;09/03/2026;15/03/"
            "2026;240;4,00;4:00;240;4,00;4:00;240;4,00;4:00;0;0,00;0:"
            "00;0;0,00;0:00;240;4,00;4:00;0;0,00;0:00;0;0,00;0:00",
        });
        // Week rows carry the week number and year, and Du/Au are the week's dates. The normal
        // total is rounded per employee: DUPONT's 958 becomes 960, MARTIN's 958 becomes 945.
        QTest::newRow("semaine") << QStringList{"--par", "semaine"} << semaine;
        // Options written before --par, and --par=value in one word, give the same bytes.
        QTest::newRow("semaine --centiemes") << QStringList{"--centiemes", "--par=semaine"} << semaine;
        // Period totals add up the day minutes, not the rounded weeks. DUPONT: 478 + 480 + 510 =
        // 1468 (24,47), where his weeks give 960 + 510 = 1470. MARTIN: 478 + 480 + 180 = 1138, not
        // 945 + 180 = 1125.
        const QByteArray periode = LignesCsv({
            "Carte;Nom;Prénom;Matricule;Du;Au;Total (minutes);Total (heures décimales);Total (h:mm)"
            ";Absences comptées (minutes);Absences comptées (heures décimales);Absences comptées "
            "(h:mm);Absences non comptées (minutes);Absences non comptées (heures décimales);Absences non "
            "comptées (h:mm)",
            "7;DUPONT;Jean;M0007;02/03/2026;15/03/2026;1468;24,47;24:28;0;0,00;0:00;0;0,00;0:00",
            "12;MARTIN;Paul;M0012;02/03/2026;15/03/2026;1138;18,97;18:58;0;0,00;0:00;0;0,00;0:00",
            "30;BERNARD;Luc;B0030;02/03/2026;15/03/2026;240;4,00;4:00;0;0,00;0:00;0;0,00;0:00",
        });
        QTest::newRow("periode") << QStringList{"--par", "periode"} << periode;
        QTest::newRow("periode --centiemes") << QStringList{"--par", "periode", "--centiemes"} << periode;
    }
    void csvOctetPourOctet() {
        QFETCH(QStringList, options);
        int code = -1;
        const QByteArray csv = exporter(options, &code);
        QCOMPARE(code, 0);
        // QTEST compares the whole output with the "attendu" column, byte order mark and CR LF
        // included.
        QTEST(csv, "attendu");
    }

    // Weeks beyond the threshold, one of them of a part-timer: the three parts and their total
    // come after the columns that were there before, in minutes, decimal hours (comma) and h:mm,
    // and add up to the rounded week.
    void heuresSupParSemaine() {
        {
            // The new employees and punches are written through d() inside this block, so the tool
            // run below finds them in the installation.
            Donnees& d = this->d();
            FichiersAcquis fichiers(d, {&d.personnel, &d.pointval});
            PERSONNEL plein =
                Employe(80, QStringLiteral("ROUX"), QStringLiteral("Ana"), QStringLiteral("R0080"));
            // ROUX works 5 × 545 = 2725 minutes (45 h 25), and "+15" brings the week to 2730. The
            // expected split is 2100 + 480 + 150 = 2730.
            plein.ARRONDI_SEMAINE = QStringLiteral("+15");
            PERSONNEL partiel =
                Employe(81, QStringLiteral("SIMON"), QStringLiteral("Eli"), QStringLiteral("S0081"));
            // SIMON's threshold is 1440 minutes. Three days of 480 and one of 481 make 1921, split
            // as 1440 + 480 + 1.
            partiel.SEUIL_HEBDO = 24 * 60;
            Ajouter(d, plein);
            Ajouter(d, partiel);
            // 45 h 25 rounded up to 45 h 30; 32 h 01 against 24 h.
            for (int j = 0; j < 5; ++j)
                Ajouter(d, AvecPointages(plein, D("09/03/2026") + j, {480, 480 + 545}));
            for (int j = 0; j < 4; ++j)
                Ajouter(d, AvecPointages(partiel, D("09/03/2026") + j, {480, 480 + (j == 3 ? 481 : 480)}));
        }
        int code = -1;
        const QStringList lignes =
            QString::fromUtf8(exporter({"--par", "semaine"}, &code)).split(QStringLiteral("\r\n"));
        QCOMPARE(code, 0);
        // The first line starts with the byte order mark, which decodes to one character; mid(1)
        // drops it so the first column name reads "Carte".
        const QStringList entete = lignes.first().mid(1).split(u';'); // after the byte order mark
        QCOMPARE(entete.size(), 32);                                  // the absences' six columns come last
        const auto colonnes = [&](const QString& debut) {
            for (const QString& l : lignes)
                if (l.startsWith(debut)) return l.split(u';').mid(14, 12);
            return QStringList();
        };
        QCOMPARE(colonnes("80;ROUX;Ana;R0080;11;2026;"),
                 (QStringList{"2100", "35,00", "35:00", "480", "8,00", "8:00", "150", "2,50", "2:30", "2730",
                              "45,50", "45:30"}));
        QCOMPARE(colonnes("81;SIMON;Eli;S0081;11;2026;"),
                 (QStringList{"1440", "24,00", "24:00", "480", "8,00", "8:00", "1", "0,02", "0:01", "1921",
                              "32,02", "32:01"}));
        // The total split is the rounded total of the week.
        for (const QString& l : lignes.mid(1, lignes.size() - 2)) {
            const QStringList c = l.split(u';');
            QCOMPARE(c[23], c[11]);
            // In each week, the minutes of normal hours plus the two bands equal the split total
            // (column 23). The line above shows the split total equals the rounded total (column
            // 11).
            QCOMPARE(c[14].toInt() + c[17].toInt() + c[20].toInt(), c[23].toInt());
        }
    }

    // A week cut by the period counts only its days within the period, as in the reports.
    void semaineCoupeeParLaPeriode() {
        ParametresRapport p = Parametres(6);
        // Starting on 03/03 leaves DUPONT's 02/03 day (478 minutes) out of week 10. Only 03/03
        // remains, with 480 minutes, and the week's du is the period start rather than the Monday.
        p.dateDebut = D("03/03/2026");
        QList<LigneTotaux> lignes;
        QVERIFY(CalculerTotaux(d(), p, RegroupementTotaux::Semaine, &lignes));
        QCOMPARE(lignes.first().du, D("03/03/2026"));
        QCOMPARE(lignes.first().au, D("08/03/2026"));
        QCOMPARE(lignes.first().normal, 480);
        QCOMPARE(lignes.first().total, 480); // already a multiple of 15
    }

    // Three days of 22 minutes: each is 0,37 h, their period 1,10 h (66 minutes), never the 1,11
    // of the rounded days added up. Report 7 prints the same, and its grand total too is made
    // from the minutes (48.53, where its rounded lines add up to 48.54).
    void totauxCalculesSurLesMinutes() {
        {
            // The three days go straight into the punch file, with TOTAL set to 22 minutes (480 to
            // 502). This gives PETIT a period total of 66 minutes.
            Donnees& d = this->d();
            FichiersAcquis fichiers(d, {&d.pointval});
            for (const char* date : {"09/03/2026", "10/03/2026", "11/03/2026"}) {
                POINTVAL v;
                v.CARTE = 60;
                v.NOM = QStringLiteral("PETIT");
                v.PRENOM = QStringLiteral("Léa");
                v.MATRICULE = QStringLiteral("P0060");
                v.DATE = D(date);
                SemaineDeDate(v.DATE, &v.NUM_SEMAINE, &v.NUM_ANNEE);
                v.viderPointages();
                v.POINTAGE_UTILISATEUR[0] = 480;
                v.POINTAGE_UTILISATEUR[1] = 502;
                // The original, program and user punches are all made identical, so the day
                // carries no correction.
                v.POINTAGE_ORIGINE = v.POINTAGE_PROGRAMME = v.POINTAGE_UTILISATEUR;
                v.TOTAL = 22;
                d.pointval.tampon = v;
                // Each day is written through the buffer and must be accepted before the next one
                // replaces it.
                QCOMPARE(d.pointval.ajouter(), int(FichierOk));
            }
        }
        int code = -1;
        const QString jours = QString::fromUtf8(exporter({"--par", "jour"}, &code));
        QCOMPARE(code, 0);
        for (const char* date : {"09/03/2026", "10/03/2026", "11/03/2026"})
            QVERIFY(
                jours.contains(QStringLiteral("\r\n60;PETIT;Léa;P0060;%1;22;0,37;0:22;;;;\r\n").arg(date)));
        const QString periode = QString::fromUtf8(exporter({"--par", "periode"}, &code));
        QCOMPARE(code, 0);
        // PETIT sorts after BERNARD (card 60 after 30), so her period row is the last line of the
        // output.
        QVERIFY2(periode.endsWith(
                     "\r\n60;PETIT;Léa;P0060;02/03/2026;15/03/2026;66;1,10;1:06;0;0,00;0:00;0;0,00;0:00\r\n"),
                 qPrintable(periode));

        ParametresRapport sept = Parametres(7);
        sept.formatCentiemes = true;
        const QList<PageRapport> pages = GenererRapport(d(), sept);
        // These are report 7's period totals in hundredths. Added up they give 48.54, while the
        // grand total below comes from 1468 + 1138 + 240 + 66 = 2912 minutes, which is 48.53.
        QCOMPARE(Valeurs(pages, "Du", true), (QStringList{"24.47", "18.97", "4.00", "1.10"}));
        QCOMPARE(Valeurs(pages, "Total général de l'édition:"), QStringList{"48.53"});
    }

    void versUnFichier() {
        const QString chemin = installation().kad().chemin("paie.csv");
        int code = -1;
        // With --fichier nothing goes to standard output; the CSV goes only to the file.
        QVERIFY(exporter({"--par", "periode", "--fichier", chemin}, &code).isEmpty());
        QCOMPARE(code, 0);
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith(Bom + "Carte;Nom;"));
    }

    // A file that cannot be written is reported, and nothing half-written is left.
    void fichierImpossible() {
        const QString chemin = installation().kad().chemin("absent/paie.csv");
        int code = -1;
        // The "absent" folder does not exist. The tool ends with code 4, and no file is created at
        // that path.
        exporter({"--fichier", chemin}, &code);
        QCOMPARE(code, 4);
        QVERIFY(!QFile::exists(chemin));
    }

    void memesTotauxQueLesRapports_data() {
        QTest::addColumn<bool>("centiemes");
        QTest::newRow("h.mm") << false;
        QTest::newRow("h.cc") << true;
    }
    void memesTotauxQueLesRapports() {
        QFETCH(bool, centiemes);
        Donnees& d = this->d();

        ParametresRapport six = Parametres(6);
        six.formatCentiemes = centiemes;
        const QList<PageRapport> pages6 = GenererRapport(d, six);
        QVERIFY(!pages6.isEmpty());
        QList<LigneTotaux> semaines;
        QVERIFY(CalculerTotaux(d, six, RegroupementTotaux::Semaine, &semaines));
        QStringList normaux, arrondis, employes;
        // Report 6 prints one general total per employee in order of appearance. parEmploye adds
        // the rounded week totals by card, and ordre records first appearance, since the map
        // iterates in card order instead.
        QMap<qint16, qint32> parEmploye;
        QList<qint16> ordre;
        for (const LigneTotaux& l : semaines) {
            normaux.append(Total(l.normal, centiemes));
            arrondis.append(Total(l.total, centiemes));
            if (!parEmploye.contains(l.carte)) ordre.append(l.carte);
            parEmploye[l.carte] += l.total;
        }
        for (qint16 carte : ordre)
            employes.append(Total(parEmploye[carte], centiemes));
        QCOMPARE(normaux, Valeurs(pages6, "Total normal de la semaine:"));
        QCOMPARE(arrondis, Valeurs(pages6, "Total arrondi de la semaine:"));
        // Each employee's general total in report 6 must be the sum of that employee's rounded
        // weeks.
        QCOMPARE(employes, Valeurs(pages6, "Total général de:", true));

        ParametresRapport sept = Parametres(7);
        sept.formatCentiemes = centiemes;
        const QList<PageRapport> pages7 = GenererRapport(d, sept);
        QVERIFY(!pages7.isEmpty());
        QList<LigneTotaux> periode;
        QVERIFY(CalculerTotaux(d, sept, RegroupementTotaux::Periode, &periode));
        QStringList totaux;
        qint32 general = 0;
        for (const LigneTotaux& l : periode) {
            totaux.append(Total(l.total, centiemes));
            // The report 7 grand total is compared with the sum of the period totals, each
            // computed from minutes.
            general += l.total;
        }
        QCOMPARE(totaux, Valeurs(pages7, "Du", true));
        QCOMPARE(QStringList{Total(general, centiemes)}, Valeurs(pages7, "Total général de l'édition:"));

        // By day: the day totals the detail lines of report 3 print.
        QList<LigneTotaux> jours;
        QVERIFY(CalculerTotaux(d, sept, RegroupementTotaux::Jour, &jours));
        qint32 somme = 0;
        for (const LigneTotaux& l : jours)
            somme += l.total;
        // Day totals, summed, must give the same grand total as the periods, in either number
        // format.
        QCOMPARE(somme, general);
    }

    // The correction log: one line per day the grid wrote, the totals with the decimal comma;
    // --du and --au keep the changes made between them (the change below is made on 16/03).
    void journalDesCorrections_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("attendu");
        const char* entete =
            "Numéro;Date;Heure;Opérateur;Nature;Carte;Matricule;Nom;Prénom;Jour;"
            "Ligne avant;Total avant (minutes);Total avant (heures décimales);Total avant (h:mm);"
            "Ligne après;Total après (minutes);Total après (heures décimales);Total après (h:mm)";
        // The logged change moves DUPONT's end of day on 02/03 from 16.58 to 17.00, so the total
        // goes from 478 to 480. The entry is dated 16/03.
        const char* ligne = "1;16/03/2026;10:30:00;marie;Correction;7;M0007;DUPONT;Jean;02/03/2026;"
                            "8.00-12.00 13.00-16.58;478;7,97;7:58;8.00-12.00 13.00-17.00;480;8,00;8:00";
        QTest::newRow("tout") << QStringList{} << LignesCsv({entete, ligne});
        // An --au of 15/03 leaves out the change dated 16/03, so only the header remains.
        QTest::newRow("avant le changement")
            << QStringList{"--du", "02/03/2026", "--au", "15/03/2026"} << LignesCsv({entete});
        QTest::newRow("depuis le changement")
            << QStringList{"--du", "16/03/2026"} << LignesCsv({entete, ligne});
    }
    void journalDesCorrections() {
        QFETCH(QStringList, options);
        // The operator column is read from USER. The test sets it to marie for the save and writes
        // the earlier value back afterwards.
        const QByteArray user = qgetenv("USER");
        qputenv("USER", "marie");
        {
            // The grid objects and acquired files live only in this block, so they are gone before
            // the tool reads the log.
            Donnees& d = this->d();
            FichiersAcquis acquis(d, {&d.personnel, &d.pointval});
            QVERIFY(acquis.acquis());
            SemaineCorrection s(d);
            QVERIFY(s.choisirEmploye(7));
            s.chargerSemaine(D("02/03/2026"));
            // The edit must be accepted before saving; the save must then complete, leaving
            // exactly one log entry for the day.
            QCOMPARE(s.saisir(1, 4, "17.00"), SaisieCellule::Acceptee);
            s.definirMode(ModeSauvegarde::Aucun);
            QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
        }
        qputenv("USER", user);
        const Execution e = Executer(QStringList{"exporter", "--corrections"} + options, racine());
        QCOMPARE(e.code, 0);
        QTEST(e.sortie, "attendu");
    }

    void aucuneJournee() {
        // No day is recorded in January 2020. The export still succeeds and writes the header of
        // the day grouping alone.
        const Execution e = Executer({"exporter", "--du", "01/01/2020", "--au", "31/01/2020"}, racine());
        QCOMPARE(e.code, 0);
        QCOMPARE(e.sortie, LignesCsv({"Carte;Nom;Prénom;Matricule;Date;Total (minutes);Total (heures "
                                      "décimales);Total (h:mm);Absence;"
                                      "Absence (minutes);Absence (heures décimales);Absence (h:mm)"}));
    }
};

// Builds a main that runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TstExporter)
#include "tst_exporter.moc"
