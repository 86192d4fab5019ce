#include "kadtemp.h"
#include "store/chemins.h"
#include "store/connexion.h"
#include "store/fichier.h"
#include "store/fichiers.h"
#include "store/migration.h"
#include "store/sauvegarde.h"
#include "store/sqlite.h"
#include "versionprecedente.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/file.h>

namespace {

QByteArray Octets(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QHash<QString, QByteArray> OctetsDe(const QStringList& chemins) {
    QHash<QString, QByteArray> r;
    for (const QString& c : chemins)
        r.insert(c, Octets(c));
    return r;
}

// Every record of the file, in the file's own order; the test fails when it cannot be opened.
template <class R> QList<R> Lire(const QString& chemin, const DescriptionFichier& description) {
    Connexion connexion;
    Table<R> t(connexion, description);
    t.changerChemin(chemin);
    QList<R> r;
    const int code = t.ouvrir();
    if (code != FichierOk) {
        qWarning() << chemin << t.erreur().texte;
        return r;
    }
    t.positionnerDebut();
    while (t.suivant() == FichierOk)
        r.append(t.tampon);
    t.fermer();
    return r;
}

int Executer(const QString& chemin, const QString& sql) {
    int rc = SQLITE_OK;
    BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READWRITE, &rc);
    return rc == SQLITE_OK ? Executer(db.get(), sql) : rc;
}

} // namespace

class TestMigration : public QObject {
    Q_OBJECT

    std::unique_ptr<KadTemp> m_kad;
    Chemins m_chemins;

private slots:
    void init() {
        m_kad = std::make_unique<KadTemp>();
        QVERIFY(versionprecedente::CopierDans(m_kad->data()));
        m_chemins = Chemins::depuis(m_kad->racine());
    }
    void cleanup() { m_kad.reset(); }

    // The files of the previous version are recognised as such, not refused as foreign ones.
    void dispositionAncienneReconnue() {
        Connexion connexion;
        Table<PARAMETRE> par(connexion, DescriptionParametre());
        par.changerChemin(m_chemins.parametre);
        QCOMPARE(par.ouvrir(), int(DispositionAncienne));
        QVERIFY(!par.estOuvert());
        QVERIFY(FichiersAnciens(FichiersCles(m_chemins)).contains(m_chemins.parametre));
    }

    // Every record of every file comes out as the previous version wrote it, the new fields
    // holding the values of a default-made record.
    void champsAjoutesValeursGardees() {
        const BilanMigration bilan = MigrerDonnees(m_chemins);
        QVERIFY2(bilan.reussie(), qPrintable(bilan.erreur.texte));
        QVERIFY(bilan.migres.contains(m_chemins.parametre));
        QVERIFY(FichiersAnciens(FichiersCles(m_chemins)).isEmpty());

        namespace v = versionprecedente;
        QCOMPARE(Lire<PARAMETRE>(m_chemins.parametre, DescriptionParametre()),
                 QList<PARAMETRE>{v::Parametre()});
        QCOMPARE(Lire<PARAMETRE>(m_chemins.parametre, DescriptionParametre()).value(0).DATE_CLOTURE, 0);
        QCOMPARE(Lire<TYPMODEM>(m_chemins.typmodem, DescriptionTypModem()), QList<TYPMODEM>{v::TypModem()});
        QCOMPARE(Lire<PERSONNEL>(m_chemins.personnel, DescriptionPersonnel()), v::Personnel());
        QCOMPARE(Lire<POINTVAL>(m_chemins.pointval, DescriptionPointVal()), v::Journees());
        QCOMPARE(Lire<DATESAVE>(m_chemins.datesave, DescriptionDateSave()), QList<DATESAVE>{v::DateSave()});
        QCOMPARE(Lire<ONOFF>(m_chemins.onoff, DescriptionOnOff()), QList<ONOFF>{ONOFF{}});
        QCOMPARE(Lire<CORRECTION>(m_chemins.correction, DescriptionCorrection()),
                 QList<CORRECTION>{v::Correction()});
        QCOMPARE(Lire<RESEAU>(m_chemins.reseau, DescriptionReseau()), QList<RESEAU>{v::Reseau()});
    }

    // A migrated file is written like any other afterwards, its new fields included.
    void fichierMigreEcrit() {
        QVERIFY(MigrerDonnees(m_chemins).reussie());
        Connexion connexion;
        Table<PARAMETRE> par(connexion, DescriptionParametre());
        par.changerChemin(m_chemins.parametre);
        QCOMPARE(par.ouvrir(), int(FichierOk));
        par.positionnerDebut();
        QCOMPARE(par.suivant(), int(FichierOk));
        par.tampon.DATE_CLOTURE = versionprecedente::Lundi + 6;
        QCOMPARE(par.reecrire(), int(FichierOk));
        par.fermer();
        QCOMPARE(Lire<PARAMETRE>(m_chemins.parametre, DescriptionParametre()).value(0).DATE_CLOTURE,
                 versionprecedente::Lundi + 6);
    }

    // Once done, nothing is left to do: a second run touches no byte.
    void uneSeuleFois() {
        QVERIFY(MigrerDonnees(m_chemins).reussie());
        const auto avant = OctetsDe(FichiersCles(m_chemins));
        const BilanMigration second = MigrerDonnees(m_chemins);
        QVERIFY(second.reussie());
        QVERIFY(second.migres.isEmpty());
        QCOMPARE(OctetsDe(FichiersCles(m_chemins)), avant);
    }

    // A file another user reads while the migration commits makes it fail: every file, the
    // ones migrated before it too, is left as it was, and the failure names it.
    void echecAnnuleTout() {
        // A second file of an older layout, after PARAMETRE in the order of the migration.
        QCOMPARE(Executer(m_chemins.correction,
                          QStringLiteral("ALTER TABLE CORRECTION DROP COLUMN POINTAGE_APRES")),
                 SQLITE_OK);
        const QStringList anciens = FichiersAnciens(FichiersCles(m_chemins));
        QVERIFY(anciens.contains(m_chemins.parametre));
        QVERIFY(anciens.contains(m_chemins.correction));
        const auto avant = OctetsDe(FichiersCles(m_chemins));

        int rc = SQLITE_OK;
        BaseSqlite lecteur = OuvrirBase(m_chemins.correction, SQLITE_OPEN_READWRITE, &rc);
        QCOMPARE(Executer(lecteur.get(), QStringLiteral("BEGIN")), SQLITE_OK);
        QCOMPARE(Executer(lecteur.get(), QStringLiteral("SELECT count(*) FROM CORRECTION")), SQLITE_OK);
        const BilanMigration bilan = MigrerDonnees(m_chemins);
        Executer(lecteur.get(), QStringLiteral("COMMIT"));
        lecteur.reset();

        QVERIFY(!bilan.reussie());
        QCOMPARE(bilan.fichier, m_chemins.correction);
        QVERIFY(bilan.migres.isEmpty());
        QVERIFY(TexteEchecMigration(bilan).contains(QStringLiteral("Correct.kdb")));
        QCOMPARE(OctetsDe(FichiersCles(m_chemins)), avant);
        QCOMPARE(FichiersAnciens(FichiersCles(m_chemins)), anciens);
        // Once the reader has gone, it goes through.
        QVERIFY(MigrerDonnees(m_chemins).reussie());
        CORRECTION sansLigneApres = versionprecedente::Correction();
        sansLigneApres.POINTAGE_APRES = CORRECTION{}.POINTAGE_APRES; // the column dropped above
        QCOMPARE(Lire<CORRECTION>(m_chemins.correction, DescriptionCorrection()),
                 QList<CORRECTION>{sansLigneApres});
    }

    // A file held alone by another user cannot be looked at: it is left for a later start, and
    // nothing is touched meanwhile.
    void fichierTenuAilleurs() {
        const auto avant = OctetsDe(FichiersCles(m_chemins));
        QFile f(m_chemins.parametre);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(::flock(f.handle(), LOCK_EX | LOCK_NB) == 0);
        const BilanMigration bilan = MigrerDonnees(m_chemins);
        QVERIFY(bilan.migres.isEmpty());
        QCOMPARE(OctetsDe(FichiersCles(m_chemins)), avant);
        f.close();
        QVERIFY(MigrerDonnees(m_chemins).migres.contains(m_chemins.parametre));
    }

    // Only the first columns of the layout, in order, make an older layout; anything else is a
    // foreign file, refused as before and never changed.
    void dispositionEtrangere_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("colonne inconnue en plus") << "ALTER TABLE PARAMETRE ADD COLUMN INTRUS INTEGER";
        QTest::newRow("colonne renommée") << "ALTER TABLE PARAMETRE RENAME COLUMN TABPERSONNEL TO AUTRE";
        QTest::newRow("colonne retirée au milieu") << "ALTER TABLE PARAMETRE DROP COLUMN NOM_MODEM";
        QTest::newRow("index inconnu") << "CREATE INDEX INTRUS ON PARAMETRE(PORTLOCAL)";
    }
    void dispositionEtrangere() {
        QFETCH(QString, sql);
        QCOMPARE(Executer(m_chemins.parametre, sql), SQLITE_OK);
        const QByteArray avant = Octets(m_chemins.parametre);
        Connexion connexion;
        Table<PARAMETRE> par(connexion, DescriptionParametre());
        par.changerChemin(m_chemins.parametre);
        QCOMPARE(par.ouvrir(), int(FichierInvalide));
        QVERIFY(!FichiersAnciens(FichiersCles(m_chemins)).contains(m_chemins.parametre));
        const BilanMigration bilan = MigrerDonnees(m_chemins);
        QVERIFY(!bilan.migres.contains(m_chemins.parametre));
        QCOMPARE(Octets(m_chemins.parametre), avant);
    }

    // The backup keeps a file of the previous version as it is: sound, not refused as damaged.
    void sauvegardeGardeLAncienne() {
        const QString copie = m_kad->chemin(QStringLiteral("SaveAuto/Parametr.kdb"));
        QDir().mkpath(m_kad->chemin(QStringLiteral("SaveAuto")));
        const CopieFichier c = CopierFichierDonnees(m_chemins.parametre, copie);
        QCOMPARE(int(c.issue), int(IssueCopie::Copiee));
        QCOMPARE(FichiersAnciens({copie}), QStringList{copie});
    }
};

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
