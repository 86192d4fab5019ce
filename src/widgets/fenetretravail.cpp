/*
 * Base of the working windows. Opening registers the window in the open-window list, asks the
 * summary to rebuild its buttons, places it on the work rectangle and runs the show/hide pass;
 * closing undoes the listing and emits fermee. Show, hide, reposition, accept, close and the
 * summary's commands all arrive as posted events that event() turns into calls. demarrer opens and
 * returns, deleting the window on close, while appeler waits in a local event loop that closeEvent
 * or the destructor quits. s_zone is shared by every instance as the default parent.
 */
#include "widgets/fenetretravail.h"

#include "widgets/espacetravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

// A QPointer reads as null once the zone is deleted, so later windows are then built without a
// parent.
QPointer<QWidget> FenetreTravail::s_zone;

FenetreTravail::FenetreTravail(const QString& nom, QWidget* parent)
    : QWidget(parent ? parent : s_zone.data())
    , m_nom(nom) {
    setObjectName(nom);
    // A child widget is shown with its parent unless told otherwise; stay hidden until the
    // show/hide pass says so.
    setVisible(false);
    setAutoFillBackground(true);
}

FenetreTravail::~FenetreTravail() {
    // A window destroyed without closing must not leave a dead entry on top of the list.
    if (m_ouverte) ListeFenetres::instance().desenregistrer(this);
    // Ends the wait in appeler when a called window is destroyed without a close.
    if (m_boucle) m_boucle->quit();
}

void FenetreTravail::definirZone(QWidget* zone) {
    s_zone = zone;
}

QWidget* FenetreTravail::zone() {
    return s_zone.data();
}

void FenetreTravail::demarrer() {
    m_demarree = true;
    // Qt deletes the widget after an accepted close, so a started window must not be used once
    // fermee has been emitted.
    setAttribute(Qt::WA_DeleteOnClose);
    ouvrir();
}

void FenetreTravail::appeler() {
    m_demarree = false;
    QEventLoop boucle;
    m_boucle = &boucle;
    // The window may be destroyed while the loop runs; the guard keeps that case from writing into
    // freed memory.
    QPointer<FenetreTravail> garde(this);
    ouvrir();
    // The loop runs only while the window is open; closeEvent and the destructor quit it.
    if (m_ouverte) boucle.exec();
    if (garde) m_boucle = nullptr;
}

// The order matters: the window is hidden and marked open before it is listed, and placed before
// the pass, so the posted Afficher shows it with its final geometry.
void FenetreTravail::ouvrir() {
    if (m_ouverte) return;
    ListeFenetres& liste = ListeFenetres::instance();
    hide();
    m_ouverte = true;
    liste.ajouter(this, m_nom);
    liste.posterAuSommaire(Notification::RafraichirBoutons);
    placer();
    liste.passeAfficherMasquer();
}

void FenetreTravail::placer() {
    setGeometry(EspaceTravail::instance().rectangleTravail());
    repositionnee();
}

bool FenetreTravail::event(QEvent* e) {
    const int type = e->type();
    switch (type) {
    case Notification::Afficher:
        show();
        raise();
        return true;
    case Notification::Masquer:
        hide();
        return true;
    case Notification::Repositionner:
        placer();
        ListeFenetres::instance().passeAfficherMasquer();
        return true;
    case Notification::Accepter:
        accepter();
        return true;
    case Notification::Fermer:
        fermer();
        return true;
    default:
        break;
    }
    // Command k arrives as type CommandeBase + k (k from 1 to 7). The first declared command on
    // slot k with a Commande reply runs. The event counts as handled even when no command matches.
    if (const int k = Notification::numeroCommande(type)) {
        const CommandesSommaire commandes = commandesSommaire();
        for (const CommandeSommaire& c : commandes) {
            if (c.emplacement == k && c.reponse == CommandeSommaire::Reponse::Commande && c.action) {
                c.action(*this);
                break;
            }
        }
        return true;
    }
    return QWidget::event(e);
}

void FenetreTravail::closeEvent(QCloseEvent* e) {
    // A window that is not open, never opened or already closed, closes without asking peutFermer.
    if (!m_ouverte) {
        e->accept();
        return;
    }
    if (!peutFermer()) {
        e->ignore();
        return;
    }
    e->accept();
    // Clearing the flag first keeps the destructor from removing the entry a second time. fermee
    // comes last, once the list is updated.
    m_ouverte = false;
    ListeFenetres::instance().desenregistrer(this);
    if (m_boucle) m_boucle->quit();
    emit fermee();
}

void FenetreTravail::travaillerParTranches(std::function<bool()> pas,
                                           std::function<void(bool fini)> apresTranche) {
    // One timer per window is reused across calls.
    if (!m_tranches) {
        // A real timer, not posted calls, which would starve the repaint and the layouts.
        m_tranches = new QTimer(this);
        m_tranches->setInterval(1);
    }
    // Drops the lambda of any earlier work, so only the latest pas runs.
    m_tranches->disconnect(this);
    connect(m_tranches, &QTimer::timeout, this,
            [this, pas = std::move(pas), apres = std::move(apresTranche)] {
                if (!estOuverte()) { // closed while the work ran (end of the application)
                    m_tranches->stop();
                    return;
                }
                QElapsedTimer montre;
                montre.start();
                bool fini = false;
                // Example: when pas takes 15 ms, one slice makes three calls, with 15 and 30 ms
                // elapsed before the third call and 45 ms after it.
                do {
                    fini = pas();
                } while (!fini && montre.elapsed() < DureeTranche);
                if (fini) m_tranches->stop();
                apres(fini);
            });
    m_tranches->start();
}

void FenetreTravail::arreterTranches() {
    if (m_tranches) m_tranches->stop();
}

void FenetreTravail::centrerPanneau(QLayout* panneau, const QString& titre) {
    auto* cadre = new QFrame(this);
    cadre->setObjectName(QStringLiteral("panneau"));
    cadre->setFrameShape(QFrame::StyledPanel);
    cadre->setFrameShadow(QFrame::Raised);
    auto* titreFenetre = new QLabel(titre, cadre);
    titreFenetre->setObjectName(QStringLiteral("titreFenetre"));
    QFont gras = titreFenetre->font();
    gras.setBold(true);
    gras.setPointSizeF(gras.pointSizeF() * 1.25);
    titreFenetre->setFont(gras);
    auto* trait = new QFrame(cadre);
    trait->setFrameShape(QFrame::HLine);
    trait->setFrameShadow(QFrame::Sunken);
    // The caller's layout ends up inside the frame, under the title and the sunken rule.
    auto* dansCadre = new QVBoxLayout(cadre);
    dansCadre->setContentsMargins(16, 10, 16, 12);
    dansCadre->addWidget(titreFenetre);
    dansCadre->addWidget(trait);
    dansCadre->addSpacing(4);
    dansCadre->addLayout(panneau);

    // Stretches on both sides centre the frame. The fixed top spacing, with a stretch below it,
    // keeps the frame MargeHautPanneau pixels from the top.
    auto* ligne = new QHBoxLayout;
    ligne->addStretch();
    ligne->addWidget(cadre);
    ligne->addStretch();
    auto* colonne = new QVBoxLayout(this);
    colonne->addSpacing(MargeHautPanneau);
    colonne->addLayout(ligne);
    colonne->addStretch();
}

void FenetreTravail::detacherControles() {
    // findChildren is recursive, so this covers the controls nested at every depth.
    for (QObject* enfant : findChildren<QObject*>())
        enfant->disconnect(this);
}
