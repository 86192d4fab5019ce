/*
 * Checks BoutonImage, an image button with three looks shown through its "image" property,
 * nomImage() and pixmap(): at rest (etat 0, bt0_ plus the sort), hovered (1, bt1_) and pressed (2,
 * bt2_). A click emits actionne on release, either at once or after the delay set by definirDelai.
 * Events reach the button through sendEvent, which delivers them before returning, so each check
 * can follow the event straight away. init builds a fresh window and button for every test, and
 * cleanup deletes them.
 */
#include "widgets/boutonimage.h"
#include "widgets/ressources.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// The local and scene positions are (2, 2), and the global one is mapped from the button, so all
// three name the same point inside it.
void entrer(QWidget* w) {
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(w, &e);
}

// A plain Leave event is enough, because a leave carries no position.
void sortir(QWidget* w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// Mouse events straight to the button, so that no enter or leave from the window system
// interferes with the ones the tests send.
void souris(QWidget* w, QEvent::Type type, QPoint pos) {
    // buttons() holds the left button only on the press; after a release no button is held any
    // longer.
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The default (5, 5) lies inside the button, so the release counts as a click on it.
void cliquer(QWidget* w, QPoint pos = QPoint(5, 5)) {
    souris(w, QEvent::MouseButtonPress, pos);
    souris(w, QEvent::MouseButtonRelease, pos);
}

// QPixmap::cacheKey matches only for the same pixmap data, so the comparisons pass only if
// Ressources::pixmap returns the same pixmap for a name on each call.
qint64 cle(const QString& nom) {
    return Ressources::pixmap(nom).cacheKey();
}

} // namespace

class TestBoutonImage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void survolPuisSortie();
    void clicMontreLImageEnfonceeJusquALaSortie();
    void relacheHorsDuBoutonSansAction();
    void sansSorteSansAction();
    void actionDiffereeParLeDelai();
    void sortieAvantLActionRevientAuRepos();
    void changerDeSorteRevientAuRepos();
    void apparuSousLePointeurResteAuRepos_data();
    void apparuSousLePointeurResteAuRepos();

private:
    // The window is the parent of m_bouton, so deleting m_fenetre in cleanup also deletes the
    // button.
    QWidget* m_fenetre = nullptr;
    BoutonImage* m_bouton = nullptr;
};

void TestBoutonImage::init() {
    m_fenetre = new QWidget;
    m_fenetre->resize(300, 100);
    // The button is built inside the window, so it is deleted with it and its positions map
    // through the window.
    m_bouton = new BoutonImage(m_fenetre);
    // Away from the corner where the window system may believe the pointer stands.
    m_bouton->move(40, 30);
    m_bouton->definirSorte("Transferer");
    // A delay of 0 makes a click act on release; the delay tests set 20 ms themselves.
    m_bouton->definirDelai(0);
    m_fenetre->show();
}

void TestBoutonImage::cleanup() {
    delete m_fenetre;
}

void TestBoutonImage::survolPuisSortie() {
    // At rest, without any event yet, the button shows the bt0_ image of the sort it was given.
    QCOMPARE(m_bouton->property("image").toString(), QStringLiteral("bt0_Transferer.gif"));
    QCOMPARE(m_bouton->pixmap().cacheKey(), cle("bt0_Transferer.gif"));
    entrer(m_bouton);
    QCOMPARE(m_bouton->property("image").toString(), QStringLiteral("bt1_Transferer.gif"));
    QCOMPARE(m_bouton->pixmap().cacheKey(), cle("bt1_Transferer.gif"));
    sortir(m_bouton);
    QCOMPARE(m_bouton->property("image").toString(), QStringLiteral("bt0_Transferer.gif"));
    QCOMPARE(m_bouton->pixmap().cacheKey(), cle("bt0_Transferer.gif"));
}

void TestBoutonImage::clicMontreLImageEnfonceeJusquALaSortie() {
    QSignalSpy action(m_bouton, &BoutonImage::actionne);
    entrer(m_bouton);
    souris(m_bouton, QEvent::MouseButtonPress, QPoint(5, 5));
    QCOMPARE(m_bouton->nomImage(), QStringLiteral("bt2_Transferer.gif"));
    QCOMPARE(action.count(), 0);
    // The action comes on the release and not on the press.
    souris(m_bouton, QEvent::MouseButtonRelease, QPoint(5, 5));
    QCOMPARE(action.count(), 1);
    // After the action the pressed image stays; only the leave takes the button back to rest, and
    // to bt0_ rather than bt1_.
    QCOMPARE(m_bouton->pixmap().cacheKey(), cle("bt2_Transferer.gif"));
    sortir(m_bouton);
    QCOMPARE(m_bouton->nomImage(), QStringLiteral("bt0_Transferer.gif"));
}

void TestBoutonImage::relacheHorsDuBoutonSansAction() {
    QSignalSpy action(m_bouton, &BoutonImage::actionne);
    souris(m_bouton, QEvent::MouseButtonPress, QPoint(5, 5));
    // The release lands 20 px past the right edge, so the click is dropped and the button goes
    // back to rest.
    souris(m_bouton, QEvent::MouseButtonRelease, QPoint(m_bouton->width() + 20, 5));
    QCOMPARE(action.count(), 0);
    QCOMPARE(m_bouton->etat(), 0);
}

void TestBoutonImage::sansSorteSansAction() {
    QSignalSpy action(m_bouton, &BoutonImage::actionne);
    // An empty sort leaves the button with no image, and a click then emits nothing.
    m_bouton->definirSorte(QString());
    QVERIFY(m_bouton->property("image").toString().isEmpty());
    cliquer(m_bouton);
    QCOMPARE(action.count(), 0);
}

void TestBoutonImage::actionDiffereeParLeDelai() {
    QSignalSpy action(m_bouton, &BoutonImage::actionne);
    m_bouton->definirDelai(20);
    entrer(m_bouton);
    cliquer(m_bouton);
    // The pressed image first; the action only once the delay is over.
    QCOMPARE(action.count(), 0);
    QCOMPARE(m_bouton->etat(), 2);
    // A second click while the first waits does not act twice.
    cliquer(m_bouton);
    // wait runs the event loop until the 20 ms delay fires; the count of 1 shows that the second
    // click started no second action.
    QVERIFY(action.wait(5000));
    QCOMPARE(action.count(), 1);
    QCOMPARE(m_bouton->etat(), 2);
}

void TestBoutonImage::sortieAvantLActionRevientAuRepos() {
    QSignalSpy action(m_bouton, &BoutonImage::actionne);
    m_bouton->definirDelai(20);
    entrer(m_bouton);
    cliquer(m_bouton);
    sortir(m_bouton);
    // The leave arrives while the click waits, so the pressed state is kept and the return to rest
    // comes only after the action.
    QCOMPARE(m_bouton->etat(), 2); // kept while the click waits
    QVERIFY(action.wait(5000));
    QCOMPARE(m_bouton->etat(), 0);
}

void TestBoutonImage::changerDeSorteRevientAuRepos() {
    entrer(m_bouton);
    cliquer(m_bouton);
    // A new sort drops the pressed state, and the button resizes itself to its new rest image.
    m_bouton->definirSorte("Accepter");
    QCOMPARE(m_bouton->property("image").toString(), QStringLiteral("bt0_Accepter.gif"));
    QCOMPARE(m_bouton->size(), Ressources::pixmap("bt0_Accepter.gif").size());
}

void TestBoutonImage::apparuSousLePointeurResteAuRepos_data() {
    // The four rows cross the two ways of putting the button under a still pointer with a pointer
    // that either stays put or moves.
    QTest::addColumn<bool>("changerDeSorte"); // else hidden and shown again
    QTest::addColumn<bool>("bouger");
    QTest::newRow("autre sorte, pointeur immobile") << true << false;
    QTest::newRow("autre sorte, pointeur qui bouge") << true << true;
    QTest::newRow("réapparu, pointeur immobile") << false << false;
    QTest::newRow("réapparu, pointeur qui bouge") << false << true;
}

// When the windows change, the window system tells the button that has just appeared under the
// pointer that the pointer entered it: it stays at rest until the pointer really moves.
void TestBoutonImage::apparuSousLePointeurResteAuRepos() {
    QFETCH(bool, changerDeSorte);
    QFETCH(bool, bouger);
    const QPoint dessus = m_bouton->mapToGlobal(QPoint(5, 5));
    QCursor::setPos(dessus);
    // QCursor::setPos has no effect on some platforms, and the test needs the pointer to be really
    // over the button.
    if (QCursor::pos() != dessus) QSKIP("this platform does not move the pointer");
    if (changerDeSorte) {
        m_bouton->definirSorte("Corriger");
    } else {
        m_bouton->hide();
        m_bouton->show();
    }
    // This enter stands in for the one the window system sends to a button that appears under the
    // pointer.
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(dessus));
    QCoreApplication::sendEvent(m_bouton, &entree);
    QCOMPARE(m_bouton->etat(), 0);
    if (bouger) {
        // A move of (3, 1) from (5, 5) gives (8, 6), and the global point moves by the same
        // amount.
        QMouseEvent mouvement(QEvent::MouseMove, QPointF(8, 6), QPointF(dessus + QPoint(3, 1)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_bouton, &mouvement);
    }
    QCOMPARE(m_bouton->etat(), bouger ? 1 : 0);
}

QTEST_MAIN(TestBoutonImage)
#include "tst_boutonimage.moc"
