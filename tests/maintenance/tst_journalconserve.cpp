/*
 * Checks that the correction log comes through four operations unchanged: the purge of old day
 * records, the manual backup, the automatic backup, and a key rebuild after an index was dropped.
 * Each row first makes two log entries by editing a week in the correction grid, then runs its
 * operation. It then reads the log from the folder the row names and from the live data, and
 * compares both with what was there before. No dialog may be shown along the way.
 */
#include "donneestemp.h"
#include "employes.h"
#include "essai.h"
#include "horlogefixe.h"
#include "maintenance/utilitaires_logique.h"
#include "review/journalcorrections.h"
#include "review/semainecorrection.h"
#include "store/fichiers.h"
#include "store/reindex.h"
#include "store/sauvegarde.h"
#include "store/sqlite.h"

#include <QTest>
#include <memory>

// The correction log outlives what the utilities and the start-up do to the data files: the
// purge of day records leaves it whole, both backups copy it, a key rebuild keeps its entries.
class TestJournalConserve : public EssaiInstallation {
    Q_OBJECT

public:
    TestJournalConserve()
        : EssaiInstallation(QDateTime(QDate(2008, 4, 16), QTime(8, 0))) {}

private slots:
    void journalSurvit_data();
    void journalSurvit();

private:
    void preparer() override;
};

void TestJournalConserve::preparer() {
    // The log records the login from USER as the operator of each correction.
    qputenv("USER", "inspectrice");
}

enum class Operation { Purge, SauvegardeManuelle, SauvegardeAutomatique, Reindex };

void TestJournalConserve::journalSurvit_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("lu"); // where the log is read afterwards
    QTest::newRow("purge") << int(Operation::Purge) << "Data";
    QTest::newRow("sauvegarde manuelle") << int(Operation::SauvegardeManuelle) << "SaveManu";
    QTest::newRow("sauvegarde automatique") << int(Operation::SauvegardeAutomatique) << "SaveAuto";
    QTest::newRow("reconstruction des clés") << int(Operation::Reindex) << "Data";
}

void TestJournalConserve::journalSurvit() {
    QFETCH(int, operation);
    QFETCH(QString, lu);
    // Two January days of card 42, corrected in the grid in April.
    const PERSONNEL per = Employe(42, "Martin", "Paul");
    const qint32 lundi = D(QStringLiteral("07/01/2008"));
    {
        FichiersAcquis acquis(d(), {&d().personnel, &d().pointval});
        d().personnel.tampon = per;
        QCOMPARE(d().personnel.ajouter(), int(FichierOk));
        // Monday and Tuesday of the same week, each punched at 480 and 720.
        for (int j : {0, 1}) {
            d().pointval.tampon = AvecPointages(per, lundi + j, {480, 720});
            QCOMPARE(d().pointval.ajouter(), int(FichierOk));
        }
        SemaineCorrection s(d());
        QVERIFY(s.choisirEmploye(42));
        s.chargerSemaine(lundi);
        // Two cells on two different days, changed and saved, give the two log entries counted
        // below.
        QCOMPARE(s.saisir(1, 2, "12.30"), SaisieCellule::Acceptee);
        QCOMPARE(s.saisir(2, 1, "7.30"), SaisieCellule::Acceptee);
        QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    }
    const Chemins& c = d().chemins();
    const QList<CORRECTION> avant = LireJournalCorrections(c);
    QCOMPARE(avant.size(), 2);

    switch (Operation(operation)) {
    case Operation::Purge:
        // Purging up to the end of January removes at least the two January day records, but no
        // log entry.
        QVERIFY(PurgerPointages(d(), D(QStringLiteral("31/01/2008"))) >= 2);
        break;
    case Operation::SauvegardeManuelle:
        QVERIFY(SauvegardeManuelle(d(), D(QStringLiteral("16/04/2008")))
                    .contains(DescriptionCorrection().disque));
        break;
    case Operation::SauvegardeAutomatique:
        QVERIFY(SauvegardeAutomatique(c).copies.contains(DescriptionCorrection().disque));
        break;
    case Operation::Reindex: {
        // A key lost from outside is made again.
        int rc = 0;
        BaseSqlite db = OuvrirBase(c.correction, SQLITE_OPEN_READWRITE, &rc);
        // Drops an index of the correction file directly through SQLite; the handle is closed
        // before the rebuild runs.
        QCOMPARE(Executer(db.get(), "DROP INDEX K_CARTE_JOUR"), SQLITE_OK);
        db.reset();
        ReindexerFichiers(d());
        // After the rebuild, the log file must open through the normal path again.
        d().acquerir(d().correction);
        QVERIFY(d().correction.estOuvert());
        d().liberer(d().correction);
        break;
    }
    }
    QVERIFY(Dialogue::montres().isEmpty());

    int code = -1;
    // The path joins the installation folder, the row's folder and the log's file name, so the
    // backup rows read their copy and the other rows read the live data.
    const QList<CORRECTION> apres = LireJournalCorrections(
        c.installation + QLatin1Char('/') + lu + QLatin1Char('/') + DescriptionCorrection().disque, &code);
    QCOMPARE(code, int(FichierOk));
    QCOMPARE(apres, avant);
    QCOMPARE(LireJournalCorrections(c), avant);
}

QTEST_GUILESS_MAIN(TestJournalConserve)
#include "tst_journalconserve.moc"
