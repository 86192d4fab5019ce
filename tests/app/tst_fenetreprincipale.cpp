/*
 * Tests the home window FenetrePrincipale. The data-driven case checks that, after a frame change
 * and a Repositionner notification, the window fills the work rectangle of EspaceTravail and shows
 * its logo at the pixmap's own size, centred inside. A second case checks that the Masquer and
 * Afficher notifications hide and show the window. Both reset the ListeFenetres singleton first,
 * because its entries would otherwise carry over from earlier test functions.
 */
#include "app/fenetreprincipale.h"
#include "widgets/espacetravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QLabel>
#include <QTest>

class TestFenetrePrincipale : public QObject {
    Q_OBJECT

private slots:
    void logoCentre_data();
    void logoCentre();
    void suitAfficherMasquer();
};

// The frames are two ordinary sizes, one with the summary column on the left and one on the right,
// and a short frame only 120 pixels high. The same centring formula must hold for all three.
void TestFenetrePrincipale::logoCentre_data() {
    QTest::addColumn<QSize>("cadre");
    QTest::addColumn<bool>("droite");
    QTest::newRow("1000x700 gauche") << QSize(1000, 700) << false;
    QTest::newRow("1280x960 droite") << QSize(1280, 960) << true;
    QTest::newRow("plus petit que le logo") << QSize(500, 120) << false;
}

void TestFenetrePrincipale::logoCentre() {
    QFETCH(QSize, cadre);
    QFETCH(bool, droite);
    ListeFenetres::instance().reinitialiser();
    // The window starts in a fixed 900x600 frame. The frame that is actually measured is set
    // later, so the test sees the window move.
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), QSize(900, 600)));
    QWidget zone;
    zone.resize(cadre);
    zone.show();
    FenetrePrincipale f(&zone);
    f.demarrer();
    // Cleared after demarrer() so that the final close() cannot delete f, which lives on the stack
    // and is destroyed when the function returns.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    // Delivers any posted events, so the window list is settled before its top entry is read.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));

    // The frame changes: the logo follows the new work rectangle.
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), cadre));
    EspaceTravail::instance().definirSommaireADroite(droite);
    // Nothing moves until the following sendPostedEvents() delivers this notification.
    Notification::poster(&f, Notification::Repositionner);
    QCoreApplication::sendPostedEvents();

    const QRect travail = EspaceTravail::instance().rectangleTravail();
    QCOMPARE(f.geometry(), travail);
    const QLabel* logo = f.logo();
    QVERIFY(!logo->pixmap().isNull());
    QCOMPARE(logo->size(), logo->pixmap().size());
    // Integer centring: with an 800x600 work rectangle and a 200x100 logo, the expected position
    // is (300, 250).
    QCOMPARE(logo->pos(),
             QPoint((travail.width() - logo->width()) / 2, (travail.height() - logo->height()) / 2));
    // EspaceTravail is a singleton, so its frame and side setting would carry into the next data
    // row without this reset.
    EspaceTravail::instance().reinitialiser();
    f.close();
}

void TestFenetrePrincipale::suitAfficherMasquer() {
    ListeFenetres::instance().reinitialiser();
    QWidget zone;
    zone.show();
    FenetrePrincipale f(&zone);
    f.show();
    Notification::poster(&f, Notification::Masquer);
    QCoreApplication::sendPostedEvents();
    QVERIFY(f.isHidden());
    Notification::poster(&f, Notification::Afficher);
    QCoreApplication::sendPostedEvents();
    QVERIFY(f.isVisible());
}

QTEST_MAIN(TestFenetrePrincipale)
#include "tst_fenetreprincipale.moc"
