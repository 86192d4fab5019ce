/*
 * Builds the summary column: thirteen slot buttons, a quit button and a logo button, stacked top
 * to bottom over a fixed background colour. The buttons shown come from the window on top of
 * ListeFenetres, through boutonsPour. A click goes through actionPour and becomes either a start
 * by the Lanceur or a notification posted to that top window. Posted notifications make the column
 * refresh, reposition, show or close, and requests to hide it are swallowed. ouvrir takes the
 * parent widget as the working zone when none is set yet.
 */
#include "app/fenetresommaire.h"

#include "app/apropos.h"
#include "app/fenetreprincipale.h"
#include "app/lanceur.h"
#include "app/tableboutons.h"
#include "widgets/boutonimage.h"
#include "widgets/espacetravail.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"
#include "widgets/nomsfenetres.h"
#include "widgets/notifications.h"
#include "widgets/ressources.h"

#include <algorithm>

namespace {

// Vertical spacing of the column, in pixels; GardeBoutons is in milliseconds.
constexpr int MargeHaut = 10;
constexpr int EcartLogo = 14;
constexpr int EcartBoutons = 6;
constexpr int MargeBas = 10;
constexpr int GardeBoutons = 500;

} // namespace

FenetreSommaire::FenetreSommaire(QWidget* parent)
    : QWidget(parent)
    , m_quitterKad(new BoutonImage(this))
    , m_logo(new BoutonImage(this)) {
    setObjectName(NomFenetre::FenetreSommaire);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(Ressources::FondColonne));
    setPalette(p);

    // Each slot's click passes its 1-based k to clicEmplacement. Every slot starts hidden until
    // rafraichirBoutons shows it.
    for (int k = 1; k <= NombreEmplacements; ++k) {
        auto* b = new BoutonImage(this);
        b->setObjectName(QStringLiteral("emplacement%1").arg(k));
        b->hide();
        connect(b, &BoutonImage::actionne, this, [this, k] { clicEmplacement(k); });
        m_emplacements[k - 1] = b;
    }
    m_quitterKad->setObjectName(QStringLiteral("quitterKad"));
    m_quitterKad->definirSorte(QStringLiteral("Quitter_Orvak_Kad"));
    m_quitterKad->hide();
    connect(m_quitterKad, &BoutonImage::actionne, this, &FenetreSommaire::quitterDemande);

    m_logo->setObjectName(QStringLiteral("logoOrvak"));
    m_logo->definirSorte(QStringLiteral("ORVAK"));
    connect(m_logo, &BoutonImage::actionne, this, &FenetreSommaire::ouvrirAPropos);
    // The buttons change under the pointer when a window opens or closes: a second click meant
    // for the button before (Quitter of the transfer window) must not press the new one
    // (Supprimer of the import window).
    definirGardeBoutons(GardeBoutons);
}

void FenetreSommaire::definirGardeBoutons(int ms) {
    for (BoutonImage* b : m_emplacements)
        b->definirGarde(ms);
    m_quitterKad->definirGarde(ms);
    m_logo->definirGarde(ms);
}

void FenetreSommaire::ouvrir() {
    ListeFenetres& liste = ListeFenetres::instance();
    // The summary must be entry 1 before the home window registers behind it.
    if (liste.nombre() == 0) liste.ajouter(this, NomFenetre::FenetreSommaire);
    // Unless a zone already exists, the parent widget becomes the zone that hosts the working
    // windows.
    if (!FenetreTravail::zone()) FenetreTravail::definirZone(parentWidget());

    placer();
    show();

    // The home window is kept through a QPointer, so fenetrePrincipale returns null once that
    // window is destroyed.
    auto* principale = new FenetrePrincipale(FenetreTravail::zone());
    m_principale = principale;
    principale->demarrer();
    // The daily initialisation is then started by name; without a registered factory this starts
    // nothing.
    Lanceur::instance().demarrer(NomFenetre::InitialiseJournee);
}

void FenetreSommaire::definirDelaiBoutons(int ms) {
    for (BoutonImage* b : m_emplacements)
        b->definirDelai(ms);
    m_quitterKad->definirDelai(ms);
    m_logo->definirDelai(ms);
}

FenetrePrincipale* FenetreSommaire::fenetrePrincipale() const {
    return qobject_cast<FenetrePrincipale*>(m_principale.data());
}

bool FenetreSommaire::event(QEvent* e) {
    // Each notification handled here is consumed by returning true; every other event goes to
    // QWidget.
    switch (static_cast<int>(e->type())) {
    case Notification::RafraichirBoutons:
        rafraichirBoutons();
        return true;
    case Notification::Repositionner:
        placer();
        return true;
    case Notification::Afficher:
        show();
        return true;
    case Notification::Masquer:
        // The summary is never hidden.
        return true;
    case Notification::Fermer:
        close();
        return true;
    default:
        return QWidget::event(e);
    }
}

void FenetreSommaire::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    disposer();
}

void FenetreSommaire::placer() {
    setGeometry(EspaceTravail::instance().rectangleSommaire());
    disposer();
}

void FenetreSommaire::disposer() {
    // Every slot takes the size of the Quitter button image, so all slot buttons are the same
    // size.
    const QSize bouton = Ressources::pixmap(Ressources::nomBouton(0, QStringLiteral("Quitter"))).size();
    const auto centre = [this](int largeur) { return (width() - largeur) / 2; };

    m_logo->move(centre(m_logo->width()), MargeHaut);
    int y = m_logo->y() + m_logo->height() + EcartLogo;
    // Slots 1 to 12 are stacked under the logo; slot 13 is placed apart, below.
    for (int k = 1; k < NombreEmplacements; ++k) {
        m_emplacements[k - 1]->setGeometry(centre(bouton.width()), y, bouton.width(), bouton.height());
        y += bouton.height() + EcartBoutons;
    }
    // Slot 13 and the quit button share the foot of the column, below slot 7 at least.
    const int pied = std::max(height() - MargeBas - bouton.height(),
                              m_emplacements[6]->y() + bouton.height() + EcartBoutons);
    m_emplacements[NombreEmplacements - 1]->setGeometry(centre(bouton.width()), pied, bouton.width(),
                                                        bouton.height());
    m_quitterKad->move(centre(m_quitterKad->width()), pied);
}

void FenetreSommaire::rafraichirBoutons() {
    // Everything is hidden first, so a slot that the new top window leaves empty does not keep the
    // previous image.
    for (BoutonImage* b : m_emplacements)
        b->hide();
    m_quitterKad->hide();

    const BoutonsSommaire boutons = boutonsPour(commandesDuDessus());
    for (int k = 1; k <= NombreEmplacements; ++k) {
        BoutonImage* b = m_emplacements[k - 1];
        b->definirSorte(boutons.sortes[k - 1]);
        // A slot is shown only when it has an image name.
        if (!boutons.sortes[k - 1].isEmpty()) b->show();
    }
    if (boutons.quitterKad) {
        // The quit button is reset to its resting image before it is shown.
        m_quitterKad->auRepos();
        m_quitterKad->show();
    }
}

CommandesSommaire FenetreSommaire::commandesDuDessus() const {
    ListeFenetres& liste = ListeFenetres::instance();
    // An empty list gives no buttons at all. A top entry that is not a FenetreTravail gives only
    // the Quitter image in slot 13.
    if (liste.nombre() == 0) return {};
    if (auto* fenetre = qobject_cast<FenetreTravail*>(liste.dessus())) return fenetre->commandesSommaire();
    return CommandesSansFenetre();
}

void FenetreSommaire::clicEmplacement(int k) {
    ListeFenetres& liste = ListeFenetres::instance();
    // The commands are read again at click time from the same top window that supplied the buttons
    // shown.
    const ActionBouton action = actionPour(commandesDuDessus(), k);
    switch (action.type) {
    case TypeAction::Rien:
        break;
    case TypeAction::Demarrer:
        // Told before the start: a window that cannot work closes at once without a word.
        if (FenetrePrincipale* principale = fenetrePrincipale())
            principale->annoncer(Lanceur::instance().motifRefus(action.fenetre));
        Lanceur::instance().demarrer(action.fenetre);
        break;
    case TypeAction::Accepter:
        liste.posterAuDessus(Notification::Accepter);
        break;
    case TypeAction::Fermer:
        liste.posterAuDessus(Notification::Fermer);
        break;
    case TypeAction::Commande:
        liste.posterAuDessus(Notification::commande(action.commande));
        break;
    }
}

void FenetreSommaire::ouvrirAPropos() {
    // exec keeps the dialog modal until it is closed.
    APropos apropos(this);
    apropos.exec();
}
