/*
 * Paints the home window as a tiled wallpaper, with the logo centred on it and an announcement
 * label, hidden at first, near the foot. centrerLogo lays out the logo and the label again on
 * every resize, every reposition and every new announcement, because the label's height follows
 * its wrapped text.
 */
#include "app/fenetreprincipale.h"

#include "widgets/nomsfenetres.h"
#include "widgets/ressources.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

FenetrePrincipale::FenetrePrincipale(QWidget* parent)
    : FenetreTravail(NomFenetre::FenetrePrincipale, parent)
    , m_logo(new QLabel(this))
    , m_annonce(new QLabel(this))
    , m_papierPeint(Ressources::pixmap(QStringLiteral("kad_2.bmp"))) {
    // The background comes from paintEvent alone, not from the palette fill.
    setAutoFillBackground(false);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setPixmap(Ressources::pixmap(QStringLiteral("Sigle.gif")));
    m_logo->adjustSize();
    m_logo->setProperty("image", QStringLiteral("Sigle.gif"));
    setProperty("papierPeint", QStringLiteral("kad_2.bmp"));
    m_annonce->setObjectName(QStringLiteral("annonce"));
    m_annonce->setWordWrap(true);
    m_annonce->setAlignment(Qt::AlignCenter);
    // The label fills its own background, so its text is not drawn straight over the wallpaper.
    m_annonce->setAutoFillBackground(true);
    m_annonce->setFrameShape(QFrame::Box);
    m_annonce->setMargin(6);
    m_annonce->hide();
}

CommandesSommaire FenetrePrincipale::commandes() {
    using C = CommandeSommaire;
    // Slots 1 to 6 each start one window and slot 13 holds the quit button; slots 7 to 12 are left
    // empty.
    return {C::demarrer(1, QStringLiteral("Transferer"), NomFenetre::FenetreTransfert),
            C::demarrer(2, QStringLiteral("Corriger"), NomFenetre::TablePointage),
            C::demarrer(3, QStringLiteral("Imprimer"), NomFenetre::Impression),
            C::demarrer(4, QStringLiteral("Personnel"), NomFenetre::TablePersonnel),
            C::demarrer(5, QStringLiteral("Parametres"), NomFenetre::SaisieParametre),
            C::demarrer(6, QStringLiteral("Utilitaires"), NomFenetre::Utilitaires),
            C::quitterKad(13)};
}

void FenetrePrincipale::annoncer(const QString& texte) {
    m_annonce->setText(texte);
    // Layout is redone here because the label's height changes with its text.
    m_annonce->setVisible(!texte.isEmpty());
    centrerLogo();
}

QString FenetrePrincipale::annonce() const {
    return m_annonce->text();
}

void FenetrePrincipale::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The wallpaper is repeated over the whole window rather than stretched.
    p.drawTiledPixmap(rect(), m_papierPeint);
}

void FenetrePrincipale::resizeEvent(QResizeEvent* e) {
    FenetreTravail::resizeEvent(e);
    centrerLogo();
}

void FenetrePrincipale::repositionnee() {
    centrerLogo();
}

void FenetrePrincipale::centrerLogo() {
    // Integer halves: a width of 800 and a logo 200 wide give x = 300.
    m_logo->move((width() - m_logo->width()) / 2, (height() - m_logo->height()) / 2);
    // Under the logo, across most of the window.
    const int marge = 24;
    // On a window narrower than 48 pixels the width is clamped at 0.
    const int largeur = std::max(0, width() - 2 * marge);
    const int hauteur = m_annonce->heightForWidth(largeur);
    // The label sits 24 pixels above the bottom edge and is as tall as its wrapped text. For
    // example, a height of 600 and a text height of 40 give y = 536; y never goes below 0.
    m_annonce->setGeometry(marge, std::max(0, height() - marge - hauteur), largeur, hauteur);
}
