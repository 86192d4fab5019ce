// kad-outil rapport: the print menu's report written to a PDF whose text holds the totals, the
// period brought within the kind's limits.
#include "donneestemp.h"
#include "executionoutil.h"
#include "horlogefixe.h"
#include "jeurapports.h"
#include "kad-outil/outil.h"
#include "textepdf.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TstRapport : public EssaiJeuRapports {
    Q_OBJECT

private:
    // Runs the tool on the test installation's root and returns its exit code. What the run
    // printed on the error stream is copied into erreurs, which must not be null; the tests check
    // it for the period line and the closing message.
    int executer(const QStringList& arguments, QString* erreurs) {
        const Execution e = Executer(arguments, racine());
        *erreurs = e.erreurs;
        return e.code;
    }

private slots:
    // Each row gives the command options, the period line the run must print first, and texts that
    // must all appear in the text taken from the PDF. For kind 6 asked from Wednesday 04/03 to
    // Tuesday 10/03, the period becomes 02/03 to 15/03, the Monday and Sunday of the two whole
    // weeks it touches.
    void pdfAvecLesTotaux_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QStringList>("textes");
        QTest::newRow("6 totaux semaines")
            << QStringList{"--type", "6", "--du", "02/03/2026", "--au", "15/03/2026"}
            << "Période retenue : du 02/03/2026 au 15/03/2026\n"
            << QStringList{"Totaux semaines et employés", "16.00", "24.30", "15.45", "18.45"};
        // In hundredths, 30 minutes is half an hour, so 24.30 becomes 24.50 and 15.45 becomes
        // 15.75; 16.00 stays the same.
        QTest::newRow("6 en centièmes")
            << QStringList{"--type", "6", "--du", "02/03/2026", "--au", "15/03/2026", "--centiemes"}
            << "Période retenue : du 02/03/2026 au 15/03/2026\n"
            << QStringList{"16.00", "24.50", "15.75", "18.75"};
        QTest::newRow("7 total de la période")
            << QStringList{"--type", "7", "--du", "02/03/2026", "--au", "15/03/2026"}
            << "Période retenue : du 02/03/2026 au 15/03/2026\n"
            << QStringList{"Total général de l'édition:", "47.26", "24.28", "18.58", "4.00"};
        // Whole weeks only: a period that starts on a Wednesday starts on its Monday.
        QTest::newRow("6 ramené aux semaines")
            << QStringList{"--type", "6", "--du", "04/03/2026", "--au", "10/03/2026"}
            << "Période retenue : du 02/03/2026 au 15/03/2026 (limites du rapport 6 : 1/5s)\n"
            << QStringList{"24.30"};
        // One week exactly.
        QTest::newRow("8 une semaine")
            << QStringList{"--type", "8", "--du", "02/03/2026", "--au", "15/03/2026"}
            << "Période retenue : du 02/03/2026 au 08/03/2026 (limites du rapport 8 : 1s)\n"
            << QStringList{"Edition de contrôle", "Enregistrement inactif"};
        // Whole weeks, the week totals split at the threshold.
        QTest::newRow("9 heures supplémentaires")
            << QStringList{"--type", "9", "--du", "04/03/2026", "--au", "10/03/2026"}
            << "Période retenue : du 02/03/2026 au 15/03/2026 (limites du rapport 9 : 1/5s)\n"
            << QStringList{"Heures normales et supplémentaires", "+25 %",
                           "Total général de l'édition:", "47.15"};
        // Kind 1 takes no period, so the expected prefix is empty and any error text passes the
        // prefix check.
        QTest::newRow("1 liste du personnel sans période") << QStringList{"--type", "1", "--tri", "A"} << ""
                                                           << QStringList{"Edition du personnel", "AUBERT"};
    }
    void pdfAvecLesTotaux() {
        QFETCH(QStringList, options);
        QFETCH(QString, periode);
        QFETCH(QStringList, textes);
        const QString pdf = installation().kad().chemin("rapport.pdf");
        QString erreurs;
        // The PDF path lies inside the installation's kad directory, and the run must end with
        // exit code 0.
        QCOMPARE(executer(QStringList{"rapport"} + options + QStringList{"--pdf", pdf}, &erreurs), 0);
        QVERIFY2(erreurs.startsWith(periode), qPrintable(erreurs));
        QVERIFY(erreurs.endsWith(" page(s) écrite(s).\n"));
        // No .part file may be left beside the PDF after a run that succeeds.
        QVERIFY(!QFile::exists(pdf + ".part"));
        const QString texte = TexteDuPdf(pdf);
        // An empty extraction is taken to mean pdftotext is missing, so the text checks are
        // skipped rather than failed.
        if (texte.isEmpty()) QSKIP("pdftotext is not installed");
        for (const QString& t : textes)
            QVERIFY2(texte.contains(t), qPrintable(t + " absent de :\n" + texte));
    }

    // With --sans-titre the heading text must be absent from the PDF, while the period total 47.26
    // must still be there.
    void sansTitre() {
        const QString pdf = installation().kad().chemin("rapport.pdf");
        QString erreurs;
        QCOMPARE(executer({"rapport", "--type", "7", "--du", "02/03/2026", "--au", "15/03/2026",
                           "--sans-titre", "--pdf", pdf},
                          &erreurs),
                 0);
        const QString texte = TexteDuPdf(pdf);
        if (texte.isEmpty()) QSKIP("pdftotext is not installed");
        QVERIFY(!texte.contains("Total de la période par employé"));
        QVERIFY(texte.contains("47.26"));
    }

    // Nothing selected: no file, and the run says so.
    void rienASelectionner() {
        const QString pdf = installation().kad().chemin("rapport.pdf");
        QString erreurs;
        // A period with no recorded data makes the run end with exit code 3.
        QCOMPARE(
            executer({"rapport", "--type", "7", "--du", "01/01/2020", "--au", "31/01/2020", "--pdf", pdf},
                     &erreurs),
            3);
        QVERIFY(
            erreurs.endsWith("kad-outil : aucune donnée ne correspond à la sélection : aucun PDF écrit.\n"));
        QVERIFY(!QFile::exists(pdf));
    }

    // The directory "absent" does not exist under the kad directory, so the PDF cannot be written.
    // The run ends with code 4 and leaves no file at that path.
    void pdfImpossible() {
        const QString pdf = installation().kad().chemin("absent/rapport.pdf");
        QString erreurs;
        QCOMPARE(
            executer({"rapport", "--type", "7", "--du", "02/03/2026", "--au", "15/03/2026", "--pdf", pdf},
                     &erreurs),
            4);
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TstRapport)
#include "tst_rapport.moc"
