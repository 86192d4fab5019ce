/*
 * Tests the single-instance rule of the launcher. demarrer() builds a window through the factory
 * registered under a name and returns null while a window of that name is listed. Once the
 * previous window has been closed and deleted, it calls the factory again. The tests also cover a
 * name with no factory, a factory returning null, and a name already listed by other means. Each
 * time, m_fabriquees and the window count show that nothing extra was built or listed.
 */
#include "app/lanceur.h"
#include "essaifenetres.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"

#include <QPointer>
#include <QTest>

class TestLanceur : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void auPlusUneFois();
    void denouveauApresFermeture();
    void sansFabrique();
    void fabriqueSansFenetre();
    void nomDejaListe();

private:
    QWidget* m_zone = nullptr;
    QWidget* m_sommaire = nullptr;
    // Incremented by the TablePersonnel factory, so each test can tell how many times it was
    // called.
    int m_fabriquees = 0;
};

void TestLanceur::init() {
    ListeFenetres::instance().reinitialiser();
    Lanceur::instance().reinitialiser();
    m_zone = new QWidget;
    m_zone->resize(800, 600);
    m_zone->show();
    FenetreTravail::definirZone(m_zone);
    m_sommaire = new QWidget(m_zone);
    // This listed entry makes nombre() start at 1, so a started window raises it to 2.
    ListeFenetres::instance().ajouter(m_sommaire, "FenetreSommaire");
    m_fabriquees = 0;
    Lanceur::instance().enregistrer("TablePersonnel", [this] {
        ++m_fabriquees;
        return new FenetreTravail("TablePersonnel");
    });
}

void TestLanceur::cleanup() {
    // Deleting the zone deletes the summary widget and the zone's other children before the
    // singletons are cleared.
    delete m_zone;
    Traiter();
    ListeFenetres::instance().reinitialiser();
    Lanceur::instance().reinitialiser();
}

void TestLanceur::auPlusUneFois() {
    QPointer<FenetreTravail> premiere = Lanceur::instance().demarrer("TablePersonnel");
    QVERIFY(premiere);
    // The launcher hands back a window that is already started, not one that is merely built.
    QVERIFY(premiere->estDemarree());
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePersonnel"));
    Traiter();

    // A second request while the first window is open returns null and does not call the factory.
    QCOMPARE(Lanceur::instance().demarrer("TablePersonnel"), nullptr);
    QCOMPARE(m_fabriquees, 1);
    QCOMPARE(ListeFenetres::instance().nombre(), 2);
}

void TestLanceur::denouveauApresFermeture() {
    QPointer<FenetreTravail> premiere = Lanceur::instance().demarrer("TablePersonnel");
    premiere->close();
    // The window must be deleted after close(), and the QPointer nulled, before the launcher will
    // build another.
    Traiter();
    QVERIFY(premiere.isNull());

    QVERIFY(Lanceur::instance().demarrer("TablePersonnel"));
    QCOMPARE(m_fabriquees, 2);
    QCOMPARE(ListeFenetres::instance().nombre(), 2);
}

void TestLanceur::sansFabrique() {
    QVERIFY(!Lanceur::instance().aUneFabrique("Impression"));
    QCOMPARE(Lanceur::instance().demarrer("Impression"), nullptr);
    // Still 1, because only the summary widget is listed.
    QCOMPARE(ListeFenetres::instance().nombre(), 1);
}

void TestLanceur::fabriqueSansFenetre() {
    Lanceur::instance().enregistrer("Utilitaires", [] { return nullptr; });
    // A null from the factory is passed on, and nothing is listed.
    QCOMPARE(Lanceur::instance().demarrer("Utilitaires"), nullptr);
    QCOMPARE(ListeFenetres::instance().nombre(), 1);
}

// A window listed under that name by another road counts as open.
void TestLanceur::nomDejaListe() {
    // A stack object, so it is taken off the list before the test returns and destroys it.
    FenetreTravail deja("TablePersonnel");
    ListeFenetres::instance().ajouter(&deja, "TablePersonnel");
    QCOMPARE(Lanceur::instance().demarrer("TablePersonnel"), nullptr);
    QCOMPARE(m_fabriquees, 0);
    ListeFenetres::instance().retirer(&deja);
}

QTEST_MAIN(TestLanceur)
#include "tst_lanceur.moc"
