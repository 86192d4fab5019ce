// kad-outil cloturer, and the migration of an older version's files before any command.
#include "executionoutil.h"
#include "horlogefixe.h"
#include "kadtemp.h"
#include "punches/cloture.h"
#include "punches/dates.h"
#include "review/journalcorrections.h"
#include "store/chemins.h"
#include "store/connexion.h"
#include "store/dialogue.h"
#include "store/fichier.h"
#include "store/fichiers.h"
#include "store/migration.h"
#include "versionprecedente.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TstCloturer : public QObject {
    Q_OBJECT

    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<KadTemp> m_kad;

private slots:
    void init() {
        Dialogue::oublier();
        m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2026, 4, 2), QTime(6, 0)));
        m_kad = std::make_unique<KadTemp>();
    }
    void cleanup() {
        m_kad.reset();
        m_horloge.reset();
    }

    // Each run as a night job would see it: what it says, its exit code, the date it leaves.
    void codesDeSortie() {
        const auto cloture = [&] { return LireDateCloture(Chemins::depuis(m_kad->racine())); };
        Execution e = Executer({"cloturer", "--au", "31/03/2026"}, m_kad->racine());
        QCOMPARE(e.code, 0);
        QCOMPARE(e.erreurs, QStringLiteral("kad-outil : période close jusqu'au 31/03/2026.\n"));
        QCOMPARE(cloture(), DateSerie(31, 3, 2026));

        // Already closed, today, the future: refused, nothing changed.
        for (const char* date : {"15/03/2026", "31/03/2026", "02/04/2026", "30/04/2026"}) {
            e = Executer({"cloturer", "--au", date}, m_kad->racine());
            QCOMPARE(e.code, 3);
            QVERIFY2(e.erreurs.startsWith(QStringLiteral("kad-outil : clôture refusée : ")),
                     qPrintable(e.erreurs));
            QCOMPARE(cloture(), DateSerie(31, 3, 2026));
        }

        qputenv("USER", "admin");
        e = Executer({"cloturer", "--rouvrir", "--motif", "Prime oubliée"}, m_kad->racine());
        QCOMPARE(e.code, 0);
        QCOMPARE(e.erreurs,
                 QStringLiteral("kad-outil : période rouverte ; aucune période n'est plus close.\n"));
        QCOMPARE(cloture(), 0);
        const QList<CORRECTION> journal = LireJournalCorrections(Chemins::depuis(m_kad->racine()));
        QCOMPARE(journal.size(), 2);
        QCOMPARE(journal.last().OPERATEUR, QStringLiteral("admin"));
        QCOMPARE(MotifCorrection(journal.last()), QStringLiteral("Prime oubliée"));

        e = Executer({"cloturer", "--rouvrir", "--motif", "Encore"}, m_kad->racine());
        QCOMPARE(e.code, 3);
        QCOMPARE(e.erreurs, QStringLiteral("kad-outil : aucune période n'est close ; rien n'a été fait.\n"));
    }

    // The tool does not refuse an installation of the previous version: the day's automatic
    // backup is taken first, holding the files as they were, then the files are migrated.
    void versionPrecedenteMigree() {
        QVERIFY(versionprecedente::CopierDans(m_kad->data()));
        const Chemins chemins = Chemins::depuis(m_kad->racine());
        const Execution e = Executer({"cloturer", "--au", "31/03/2026"}, m_kad->racine());
        QCOMPARE(e.code, 0);
        QVERIFY2(e.erreurs.contains(QStringLiteral("sauvegarde automatique")), qPrintable(e.erreurs));
        QVERIFY(FichiersAnciens(FichiersCles(chemins)).isEmpty());
        const QString sauve = m_kad->chemin(QStringLiteral("SaveAuto/Parametr.kdb"));
        QCOMPARE(FichiersAnciens({sauve}), QStringList{sauve});
        QCOMPARE(LireDateCloture(chemins), DateSerie(31, 3, 2026));

        Connexion connexion;
        Table<DATESAVE> datesave(connexion, DescriptionDateSave());
        datesave.changerChemin(chemins.datesave);
        QCOMPARE(datesave.ouvrir(), int(FichierOk));
        datesave.positionnerDebut();
        QCOMPARE(datesave.suivant(), int(FichierOk));
        QCOMPARE(datesave.tampon.DATEAUTO, DateSerie(2, 4, 2026));
        datesave.fermer();

        // Nothing more to do the next time.
        const Execution second = Executer({"cloturer", "--rouvrir", "--motif", "Essai"}, m_kad->racine());
        QCOMPARE(second.code, 0);
        QVERIFY(!second.erreurs.contains(QStringLiteral("version précédente")));
    }
};

QTEST_GUILESS_MAIN(TstCloturer)
#include "tst_cloturer.moc"
