/*
 * Qt Test suite that drives FenetreTravail through its life in the shared ListeFenetres and
 * EspaceTravail singletons. The Sonde subclass counts every hook a window offers (accepter,
 * peutFermer, repositionnee, summary commands and sliced work), so each test can check which hooks
 * a notification reached. init resets both singletons, builds a 1000x700 zone that parents each
 * new window, and registers a Sommaire as the list's first entry. Most tests call demarrer() and
 * then Traiter(), so the posted notifications arrive before the checks; cleanup deletes the zone
 * and with it the summary and any window still alive.
 */
#include "essaifenetres.h"
#include "widgets/espacetravail.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

class Sonde : public FenetreTravail {
public:
    explicit Sonde(const QString& nom)
        : FenetreTravail(nom) {}
    // Counts accepter() calls; notificationsVersLesCrochets expects 1 only for the Accepter
    // notification.
    int acceptations = 0;
    // Command numbers in the order their slots ran, compared whole against each data row.
    QList<int> commandes;
    // When true, peutFermer() answers false, so a Fermer notification leaves the window open and
    // listed.
    bool refuserFermeture = false;
    // Incremented by each repositionnee() call; the repositionnement test only requires at least
    // two.
    int repositionnements = 0;

    // Slots 1 to 7 record their command.
    CommandesSommaire commandesSommaire() const override {
        CommandesSommaire c;
        // Slots 1 to 7 exist, so Notification::commande(7) + 1 falls outside them and records
        // nothing.
        for (int k = 1; k <= 7; ++k)
            c << CommandeSommaire::commande<Sonde>(k, QStringLiteral("Divers"),
                                                   [k](Sonde& f) { f.commandes << k; });
        return c;
    }

protected:
    void accepter() override { ++acceptations; }
    bool peutFermer() override { return !refuserFermeture; }
    void repositionnee() override { ++repositionnements; }

public:
    // Work of `etapes` steps in slices; records the steps done and each slice's end.
    int pas = 0;
    QList<bool> tranches;
    void travailler(int etapes) {
        // The step lambda raises pas and reports done once pas reaches etapes: with etapes 20 it
        // first returns true on its 20th call. The second lambda logs each slice's end flag, so
        // exactly one true, in last place, is expected.
        travaillerParTranches([this, etapes] { return ++pas >= etapes; },
                              [this](bool fini) { tranches << fini; });
    }
};

} // namespace

class TestFenetreTravail : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enregistrementDansLOrdre();
    void seuleLaDerniereEstVisible();
    void fermetureRemontreLaPrecedente();
    void notificationsVersLesCrochets_data();
    void notificationsVersLesCrochets();
    void fermetureRefuseeResteListee();
    void appelerAttendLaFermeture();
    void appelImbrique();
    void repositionnement();
    void destructionSansFermeture();
    void fermetureApresListeVidee();
    void travailParTranches_data();
    void travailParTranches();

private:
    // Handed to FenetreTravail::definirZone, so each Sonde created afterwards has it as parent
    // widget.
    QWidget* m_zone = nullptr;
    Sommaire* m_sommaire = nullptr;
};

void TestFenetreTravail::init() {
    // Both singletons outlive each test, so entries and the frame left by the previous test are
    // cleared first.
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
    m_zone = new QWidget;
    m_zone->resize(1000, 700);
    m_zone->show();
    // The frame matches the zone, so rectangleTravail() is derived from 1000x700 until a test
    // changes it.
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), m_zone->size()));
    FenetreTravail::definirZone(m_zone);
    m_sommaire = new Sommaire(m_zone);
    m_sommaire->show();
    // The summary is the first entry, so counts include it: nombre() is 3 with two started
    // windows.
    ListeFenetres::instance().ajouter(m_sommaire, "FenetreSommaire");
}

void TestFenetreTravail::cleanup() {
    // Deleting the zone destroys its child summary and any surviving windows before the list is
    // reset.
    delete m_zone;
    Traiter();
    ListeFenetres::instance().reinitialiser();
}

void TestFenetreTravail::enregistrementDansLOrdre() {
    QPointer<Sonde> f = new Sonde("TablePersonnel");
    QCOMPARE(f->parentWidget(), m_zone);
    // demarrer() lists and places the window at once, while showing it and refreshing the summary
    // wait for the posted notification.
    f->demarrer();

    // Listed, placed and still hidden until the show notification arrives.
    QVERIFY(f->estDemarree());
    QVERIFY(f->estOuverte());
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePersonnel"));
    QCOMPARE(ListeFenetres::instance().dessus(), f.data());
    QVERIFY(f->isHidden());
    QCOMPARE(f->geometry(), EspaceTravail::instance().rectangleTravail());
    QCOMPARE(m_sommaire->rafraichissements, 0);

    Traiter();
    QVERIFY(f->isVisible());
    QCOMPARE(m_sommaire->rafraichissements, 1);
}

void TestFenetreTravail::seuleLaDerniereEstVisible() {
    auto* principale = new Sonde("FenetrePrincipale");
    auto* liste = new Sonde("TablePersonnel");
    principale->demarrer();
    Traiter();
    liste->demarrer();
    Traiter();

    // Only the top working window stays shown; earlier ones are hidden, the summary excepted.
    QVERIFY(principale->isHidden());
    QVERIFY(liste->isVisible());
    QVERIFY(m_sommaire->isVisible());
    QCOMPARE(ListeFenetres::instance().nombre(), 3);
}

void TestFenetreTravail::fermetureRemontreLaPrecedente() {
    auto* principale = new Sonde("FenetrePrincipale");
    QPointer<Sonde> liste = new Sonde("TablePersonnel");
    principale->demarrer();
    liste->demarrer();
    Traiter();
    const int avant = m_sommaire->rafraichissements;

    // close() succeeds because refuserFermeture is false by default.
    QVERIFY(liste->close());
    Traiter();

    QVERIFY(liste.isNull()); // a started window is deleted when it closes
    QCOMPARE(ListeFenetres::instance().nombre(), 2);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
    QVERIFY(principale->isVisible());
    // Closing the top window refreshes the summary exactly once.
    QCOMPARE(m_sommaire->rafraichissements, avant + 1);
}

void TestFenetreTravail::notificationsVersLesCrochets_data() {
    QTest::addColumn<int>("notification");
    QTest::addColumn<int>("acceptations");
    QTest::addColumn<QList<int>>("commandes");
    QTest::addColumn<bool>("fermee");

    QTest::newRow("accepter") << Notification::Accepter << 1 << QList<int>{} << false;
    QTest::newRow("fermer") << Notification::Fermer << 0 << QList<int>{} << true;
    QTest::newRow("commande 1") << Notification::commande(1) << 0 << QList<int>{1} << false;
    QTest::newRow("commande 4") << Notification::commande(4) << 0 << QList<int>{4} << false;
    QTest::newRow("commande 7") << Notification::commande(7) << 0 << QList<int>{7} << false;
    // One past the last command slot: no command runs and the window stays open.
    QTest::newRow("au-dela des commandes") << Notification::commande(7) + 1 << 0 << QList<int>{} << false;
    // Refreshing the summary's buttons is no command, whoever receives it.
    QTest::newRow("rafraichir les boutons") << Notification::RafraichirBoutons << 0 << QList<int>{} << false;
    QTest::newRow("masquer") << Notification::Masquer << 0 << QList<int>{} << false;
}

void TestFenetreTravail::notificationsVersLesCrochets() {
    QFETCH(int, notification);
    QFETCH(int, acceptations);
    QFETCH(QList<int>, commandes);
    QFETCH(bool, fermee);

    Sonde f("SaisieParametre");
    // Spy created before demarrer(), so a fermee emission during the test is counted.
    QSignalSpy fermeture(&f, &FenetreTravail::fermee);
    f.demarrer();
    f.setAttribute(Qt::WA_DeleteOnClose, false); // kept on the stack for the checks
    Traiter();

    Notification::poster(&f, notification);
    Traiter();
    QCOMPARE(f.acceptations, acceptations);
    QCOMPARE(f.commandes, commandes);
    QCOMPARE(fermeture.count(), fermee ? 1 : 0);
    // Only the Fermer row removes the window from the list.
    QCOMPARE(ListeFenetres::instance().contient(&f), !fermee);
}

void TestFenetreTravail::fermetureRefuseeResteListee() {
    Sonde f("SaisiePersonnel");
    f.refuserFermeture = true;
    f.demarrer();
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    Traiter();

    Notification::poster(&f, Notification::Fermer);
    Traiter();
    QVERIFY(f.estOuverte());
    QVERIFY(f.isVisible());
    QCOMPARE(ListeFenetres::instance().dessus(), &f);

    f.refuserFermeture = false;
    QVERIFY(f.close());
    // Once refusal is lifted, a direct close() unlists the window at once, with no event delivery
    // needed.
    QVERIFY(!ListeFenetres::instance().contient(&f));
}

void TestFenetreTravail::appelerAttendLaFermeture() {
    auto* liste = new Sonde("TablePersonnel");
    liste->demarrer();
    Traiter();

    Sonde formulaire("SaisiePersonnel");
    QStringList pendant;
    bool listeMasquee = false;
    bool formulaireVisible = false;
    // The zero timer can fire only while appeler() processes events, so this lambda sees the form
    // as the top window while the call is still in progress.
    QTimer::singleShot(0, this, [&] {
        Traiter();
        pendant << ListeFenetres::instance().nomDuDessus();
        listeMasquee = liste->isHidden();
        formulaireVisible = formulaire.isVisible();
        Notification::poster(&formulaire, Notification::Fermer);
    });
    formulaire.appeler();

    // appeler() came back only once the form had closed.
    QCOMPARE(pendant, QStringList{"SaisiePersonnel"});
    QVERIFY(listeMasquee);
    QVERIFY(formulaireVisible);
    // After appeler() returns the form is unlisted and neither started nor open, yet still visible
    // until the posted hide is delivered.
    QVERIFY(!formulaire.estDemarree());
    QVERIFY(!formulaire.estOuverte());
    QVERIFY(!ListeFenetres::instance().contient(&formulaire));
    Traiter();
    QVERIFY(liste->isVisible());
    QVERIFY(formulaire.isHidden());
}

// A called window that calls another: each caller waits for its own callee.
void TestFenetreTravail::appelImbrique() {
    Sonde transfert("FenetreTransfert");
    Sonde horloge("Heure_ordinateur");
    QStringList ordre;
    // The outer timer fires inside transfert.appeler() and starts horloge.appeler(); the inner one
    // fires inside that call and counts summary, transfert and horloge as 3 entries. Each
    // appeler() returns only after its own window closes, giving the expected order.
    QTimer::singleShot(0, this, [&] {
        QTimer::singleShot(0, this, [&] {
            ordre << QStringLiteral("%1 entrees").arg(ListeFenetres::instance().nombre());
            horloge.close();
        });
        horloge.appeler();
        ordre << "horloge fermee";
        transfert.close();
    });
    transfert.appeler();
    ordre << "transfert ferme";

    QCOMPARE(ordre, (QStringList{"3 entrees", "horloge fermee", "transfert ferme"}));
    // Only the summary remains once both called windows have closed.
    QCOMPARE(ListeFenetres::instance().nombre(), 1);
}

void TestFenetreTravail::repositionnement() {
    auto* principale = new Sonde("FenetrePrincipale");
    auto* liste = new Sonde("TablePersonnel");
    principale->demarrer();
    liste->demarrer();
    Traiter();

    m_zone->resize(1200, 800);
    // A 1200x800 frame with origin (40,30) replaces the 1000x700 one before every entry is
    // repositioned.
    EspaceTravail::instance().definirCadre(QRect(QPoint(40, 30), m_zone->size()));
    ListeFenetres::instance().repositionnerTout();
    Traiter();

    const QRect attendu = EspaceTravail::instance().rectangleTravail();
    // The working rectangle leaves enPixels(1) off the frame height: 800 - enPixels(1).
    QCOMPARE(attendu.height(), 800 - EspaceTravail::enPixels(1));
    QCOMPARE(principale->geometry(), attendu);
    QCOMPARE(liste->geometry(), attendu);
    QVERIFY(principale->repositionnements >= 2);
    QVERIFY(principale->isHidden());
    QVERIFY(liste->isVisible());
}

void TestFenetreTravail::destructionSansFermeture() {
    auto* principale = new Sonde("FenetrePrincipale");
    auto* liste = new Sonde("TablePersonnel");
    principale->demarrer();
    liste->demarrer();
    Traiter();

    // Destroyed without close(): the list still drops it, and after Traiter the previous window is
    // shown again.
    delete liste;
    Traiter();
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
    QVERIFY(principale->isVisible());
}

// At the end of the application the list is emptied before the windows close: they only close.
void TestFenetreTravail::fermetureApresListeVidee() {
    QPointer<Sonde> principale = new Sonde("FenetrePrincipale");
    QPointer<Sonde> liste = new Sonde("TablePersonnel");
    principale->demarrer();
    liste->demarrer();
    Traiter();
    const int avant = m_sommaire->rafraichissements;

    // fermerTout() empties the list before the windows close, so their closing neither refreshes
    // the summary nor changes the list.
    ListeFenetres::instance().fermerTout();
    Traiter();
    // Both windows are gone, deleted when they closed.
    QVERIFY(principale.isNull());
    QVERIFY(liste.isNull());
    QCOMPARE(ListeFenetres::instance().nombre(), 0);
    QCOMPARE(m_sommaire->rafraichissements, avant);
}

// Every step runs once, the last slice alone says finished, and nothing runs afterwards.
void TestFenetreTravail::travailParTranches_data() {
    QTest::addColumn<int>("etapes");
    QTest::newRow("une étape") << 1;
    QTest::newRow("plusieurs") << 20;
    // Enough steps to need many slices; the 60-second limit below allows for them.
    QTest::newRow("beaucoup") << 200000;
}

void TestFenetreTravail::travailParTranches() {
    QFETCH(int, etapes);
    QPointer<Sonde> f = new Sonde("InitialiseJournee");
    f->demarrer();
    Traiter();
    f->travailler(etapes);
    // Polls while processing events until a slice reports finished.
    QTRY_VERIFY_WITH_TIMEOUT(!f->tranches.isEmpty() && f->tranches.last(), 60000);
    QCOMPARE(f->pas, etapes);
    QCOMPARE(f->tranches.count(true), 1);
    // Extra event passes must not run another step or slice once the work has finished.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(f->pas, etapes);
    QCOMPARE(f->tranches.count(true), 1);
    // The window deletes itself when it closes; the QPointer notes its removal.
    f->close();
}

QTEST_MAIN(TestFenetreTravail)
#include "tst_fenetretravail.moc"
