/*
 * Checks the closing of a pay period against a clock fixed on a Thursday morning. It covers which
 * days count as closed, which new closing dates are refused, and how closing and reopening write
 * the stored closing date and a log entry. JourClos and VerifierCloture are checked on values
 * passed in directly. Cloturer, Rouvrir and the log readers work on the installation the fixture
 * provides. USER is set before each write because the log records it as the operator.
 */
#include "essai.h"
#include "maintenance/clotureperiode.h"
#include "punches/cloture.h"
#include "punches/dates.h"
#include "review/journalcorrections.h"
#include "store/fichiers.h"

#include <QTest>

namespace {

// Thursday 17/04/2008.
const qint32 Aujourdhui17 = DateSerie(17, 4, 2008);

} // namespace

class TestCloturePeriode : public EssaiInstallation {
    Q_OBJECT

public:
    // The clock is fixed at 9:30 on the day Aujourdhui17 names, and the log's DATE and HEURE
    // checks below depend on it.
    TestCloturePeriode()
        : EssaiInstallation(QDateTime(QDate(2008, 4, 17), QTime(9, 30))) {}

private slots:
    void jourClos_data() {
        QTest::addColumn<qint32>("cloture");
        QTest::addColumn<qint32>("jour");
        QTest::addColumn<bool>("clos");
        // A closing date of 0 closes nothing, however old the day.
        QTest::newRow("rien de clos") << 0 << Aujourdhui17 - 400 << false;
        // A day is closed when it falls on or before the closing date: under a closing 10 days
        // back, days 11 and 10 back are closed and day 9 back is not.
        QTest::newRow("la veille de la clôture") << Aujourdhui17 - 10 << Aujourdhui17 - 11 << true;
        QTest::newRow("le jour de la clôture") << Aujourdhui17 - 10 << Aujourdhui17 - 10 << true;
        QTest::newRow("le lendemain") << Aujourdhui17 - 10 << Aujourdhui17 - 9 << false;
    }
    void jourClos() {
        QFETCH(qint32, cloture);
        QFETCH(qint32, jour);
        QFETCH(bool, clos);
        PARAMETRE p;
        p.DATE_CLOTURE = cloture;
        QCOMPARE(JourClos(p, jour), clos);
    }

    // Closing goes forward only, and never over a day whose punches may still come.
    void bornes_data() {
        QTest::addColumn<qint32>("actuelle");
        QTest::addColumn<qint32>("date");
        QTest::addColumn<int>("refus");
        // A date is accepted only when it is strictly after the current closing and strictly
        // before today; 0 means nothing is closed yet.
        QTest::newRow("première clôture") << 0 << DateSerie(31, 3, 2008) << int(RefusCloture::Aucun);
        QTest::newRow("hier") << DateSerie(31, 3, 2008) << Aujourdhui17 - 1 << int(RefusCloture::Aucun);
        // Today itself already counts as Future, not only the days after it.
        QTest::newRow("aujourd'hui") << 0 << Aujourdhui17 << int(RefusCloture::Future);
        QTest::newRow("demain") << 0 << Aujourdhui17 + 1 << int(RefusCloture::Future);
        QTest::newRow("la date déjà close")
            << DateSerie(31, 3, 2008) << DateSerie(31, 3, 2008) << int(RefusCloture::DejaClose);
        QTest::newRow("avant la clôture")
            << DateSerie(31, 3, 2008) << DateSerie(29, 2, 2008) << int(RefusCloture::DejaClose);
    }
    void bornes() {
        QFETCH(qint32, actuelle);
        QFETCH(qint32, date);
        QFETCH(int, refus);
        QCOMPARE(int(VerifierCloture(actuelle, date, Aujourdhui17)), refus);
    }

    // The date is written with its entry in the log, who and when; a refused one writes nothing.
    void cloturerNoteLeJournal() {
        qputenv("USER", "paie");
        RefusCloture refus = RefusCloture::Aucun;
        // A refused closing still returns FichierOk, and the refusal only comes back through the
        // out-parameter, so both must be checked.
        QCOMPARE(Cloturer(d(), DateSerie(31, 3, 2008), Aujourdhui17, &refus), int(FichierOk));
        QCOMPARE(int(refus), int(RefusCloture::Aucun));
        QCOMPARE(LireDateCloture(d().chemins()), DateSerie(31, 3, 2008));
        // A date earlier than the one already closed is refused as DejaClose, and the stored date
        // and the log stay as they were.
        QCOMPARE(Cloturer(d(), DateSerie(15, 3, 2008), Aujourdhui17, &refus), int(FichierOk));
        QCOMPARE(int(refus), int(RefusCloture::DejaClose));
        QCOMPARE(LireDateCloture(d().chemins()), DateSerie(31, 3, 2008));

        const QList<CORRECTION> journal = LireJournalCorrections(d().chemins());
        QCOMPARE(journal.size(), 1);
        QCOMPARE(journal[0].NATURE, quint8(CORRECTION::Cloture));
        QCOMPARE(journal[0].JOUR, DateSerie(31, 3, 2008));
        QCOMPARE(journal[0].OPERATEUR, QStringLiteral("paie"));
        QCOMPARE(journal[0].DATE, Aujourdhui17);
        // HEURE is seconds after midnight: 9*3600 + 30*60 = 34200, the fixture's 9:30.
        QCOMPARE(journal[0].HEURE, 9 * 3600 + 30 * 60);
        // Field 4 of the rendered entry is the label of its nature.
        QCOMPARE(ChampsCorrection(journal[0]).at(4), QStringLiteral("Clôture"));
    }

    // Reopening needs a reason, writes it with the login, and goes back to the closing before.
    void rouvrirAvecMotif() {
        qputenv("USER", "paie");
        // Two closings give Rouvrir an earlier closing to fall back to; each adds one log entry,
        // hence the count of 2 below.
        QCOMPARE(Cloturer(d(), DateSerie(29, 2, 2008), Aujourdhui17), int(FichierOk));
        QCOMPARE(Cloturer(d(), DateSerie(31, 3, 2008), Aujourdhui17), int(FichierOk));
        QCOMPARE(CloturePrecedente(d()), DateSerie(29, 2, 2008));

        qint32 nouvelle = -1;
        // A reason made only of blanks is refused, and neither the date nor the log changes.
        QVERIFY(Rouvrir(d(), QStringLiteral("   "), &nouvelle) != FichierOk);
        QCOMPARE(LireDateCloture(d().chemins()), DateSerie(31, 3, 2008));
        QCOMPARE(LireJournalCorrections(d().chemins()).size(), 2);

        qputenv("USER", "responsable");
        const QString motif = QStringLiteral("Oubli de la prime de nuit de M. Durand en mars");
        QCOMPARE(Rouvrir(d(), motif, &nouvelle), int(FichierOk));
        QCOMPARE(nouvelle, DateSerie(29, 2, 2008));
        QCOMPARE(LireDateCloture(d().chemins()), DateSerie(29, 2, 2008));
        const QList<CORRECTION> journal = LireJournalCorrections(d().chemins());
        QCOMPARE(journal.size(), 3);
        const CORRECTION& e = journal.last();
        QCOMPARE(e.NATURE, quint8(CORRECTION::Reouverture));
        QCOMPARE(e.OPERATEUR, QStringLiteral("responsable"));
        // JOUR records the closing date that was undone, not the one now in force; CARTE stays 0
        // because no card is concerned.
        QCOMPARE(e.JOUR, DateSerie(31, 3, 2008));
        QCOMPARE(e.CARTE, qint16(0));
        // The stored reason is cut to LongueurMotif characters, both when read back and in field 7
        // of the rendered entry.
        QCOMPARE(MotifCorrection(e), motif.left(LongueurMotif));
        QCOMPARE(ChampsCorrection(e).at(7), motif.left(LongueurMotif));

        // Once more: nothing closed before February's.
        QCOMPARE(Rouvrir(d(), QStringLiteral("Erreur de clôture"), &nouvelle), int(FichierOk));
        // With no earlier closing left, reopening falls back to 0, which closes nothing.
        QCOMPARE(nouvelle, 0);
        QCOMPARE(LireDateCloture(d().chemins()), 0);
    }

    // A reason keeps its blanks wherever they fall between the texts that hold it.
    void motifEntier_data() {
        QTest::addColumn<QString>("motif");
        QTest::newRow("blanc en fin de la première part")
            << QStringLiteral("123456789 abcdefghijklmnopqrs tuvwxyz");
        QTest::newRow("accents") << QStringLiteral("Réouverture demandée par la comptabilité");
        QTest::newRow("court") << QStringLiteral("Erreur");
    }
    void motifEntier() {
        QFETCH(QString, motif);
        CORRECTION e;
        EcrireMotif(e, motif);
        // Holds the correction file for the write; the first entry read back must then give the
        // reason unchanged, blanks included.
        FichiersAcquis acquis(d(), {&d().correction});
        QCOMPARE(AjouterEntreeJournal(d(), e), int(FichierOk));
        QCOMPARE(MotifCorrection(LireJournalCorrections(d().chemins()).value(0)), motif);
    }
};

QTEST_GUILESS_MAIN(TestCloturePeriode)
#include "tst_clotureperiode.moc"
