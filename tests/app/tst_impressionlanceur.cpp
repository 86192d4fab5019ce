/*
 * Tests how the launcher starts the print menu registered by EnregistrerImpression. With no
 * employee on file, nothing opens and the home window stays on top. With one employee, the menu
 * opens once, a second start is refused, the report parameters follow m_options, and closing the
 * menu brings the home window back. init() builds a fresh temporary data set and a 1000x700 zone
 * holding plain summary and home widgets, then registers the print factory. cleanup() tears all of
 * this down again.
 */
#include "app/fenetres.h"
#include "app/lanceur.h"
#include "donneestemp.h"
#include "horlogefixe.h"
#include "reports/optionsimpression.h"
#include "reports/ui/impression.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"

#include <QPointer>
#include <QTest>
#include <memory>

// Main-menu button 3 starts the print menu through the launcher, once at a time, handed the
// options the frame keeps.
class TestImpressionLanceur : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sansEmployeRienNeSOuvre();
    void unSeulMenu();

private:
    // Double dereference of m_d to reach the Donnees. It is only usable between init() and
    // cleanup(), while m_d is set.
    Donnees& d() { return **m_d; }
    void ajouterEmploye();

    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;
    std::unique_ptr<QWidget> m_zone;
    // unSeulMenu changes sansTitre after init() has registered the factory and expects the built
    // menu to see the change.
    OptionsImpression m_options;
};

void TestImpressionLanceur::init() {
    ListeFenetres::instance().reinitialiser();
    Lanceur::instance().reinitialiser();
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
    m_d = std::make_unique<DonneesTemp>();
    m_zone = std::make_unique<QWidget>();
    m_zone->resize(1000, 700);
    FenetreTravail::definirZone(m_zone.get());
    // Plain widgets listed under the summary and home names. A refused start must leave
    // FenetrePrincipale on top of these two entries.
    ListeFenetres::instance().ajouter(new QWidget(m_zone.get()), QStringLiteral("FenetreSommaire"));
    ListeFenetres::instance().ajouter(new QWidget(m_zone.get()), QStringLiteral("FenetrePrincipale"));
    m_options = OptionsImpression{};
    EnregistrerImpression(d(), m_options);
}

void TestImpressionLanceur::cleanup() {
    m_zone.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ListeFenetres::instance().reinitialiser();
    Lanceur::instance().reinitialiser();
    // Cleared so that no later test places windows in the deleted zone.
    FenetreTravail::definirZone(nullptr);
    m_d.reset();
    m_horloge.reset();
}

void TestImpressionLanceur::ajouterEmploye() {
    // acquerir and liberer bracket the write to the personnel file; ajouter() must return 0 here.
    d().acquerir(d().personnel);
    d().personnel.tampon = PERSONNEL{};
    d().personnel.tampon.CARTE = 5;
    d().personnel.tampon.NOM = QStringLiteral("Martin");
    QCOMPARE(d().personnel.ajouter(), 0);
    d().liberer(d().personnel);
}

void TestImpressionLanceur::sansEmployeRienNeSOuvre() {
    QVERIFY(Lanceur::instance().aUneFabrique(QStringLiteral("Impression")));
    // A factory exists, yet demarrer returns null while no employee is recorded.
    QVERIFY(!Lanceur::instance().demarrer(QStringLiteral("Impression")));
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
}

void TestImpressionLanceur::unSeulMenu() {
    ajouterEmploye();
    m_options.sansTitre = true;
    QPointer<FenetreTravail> menu = Lanceur::instance().demarrer(QStringLiteral("Impression"));
    QVERIFY(qobject_cast<Impression*>(menu.data()));
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("Impression"));
    // A second start while the menu is open returns null rather than a second menu.
    QVERIFY(!Lanceur::instance().demarrer(QStringLiteral("Impression")));
    QCoreApplication::sendPostedEvents();
    auto* impression = qobject_cast<Impression*>(menu.data());
    // Choosing a report kind fills parametres(). Because sansTitre was set, the title must stay
    // empty.
    impression->choisirSorte(SorteRapport::PointagesUtilisateur);
    QVERIFY(impression->parametres().titre.isEmpty()); // the frame's "/ST"
    menu->close();
    // close() alone does not null the QPointer; flushing DeferredDelete must delete the menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!menu);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
}

QTEST_MAIN(TestImpressionLanceur)
#include "tst_impressionlanceur.moc"
