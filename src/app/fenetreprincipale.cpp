#include "app/fenetreprincipale.h"

#include "widgets/nomsfenetres.h"
#include "widgets/ressources.h"

#include <QLabel>
#include <QPainter>

FenetrePrincipale::FenetrePrincipale(QWidget* parent)
    : FenetreTravail(NomFenetre::FenetrePrincipale, parent)
    , m_logo(new QLabel(this))
    , m_papierPeint(Ressources::pixmap(QStringLiteral("kad_2.bmp"))) {
    setAutoFillBackground(false);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setPixmap(Ressources::pixmap(QStringLiteral("Sigle.gif")));
    m_logo->adjustSize();
    m_logo->setProperty("image", QStringLiteral("Sigle.gif"));
    setProperty("papierPeint", QStringLiteral("kad_2.bmp"));
}

void FenetrePrincipale::paintEvent(QPaintEvent*) {
    QPainter p(this);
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
    m_logo->move((width() - m_logo->width()) / 2, (height() - m_logo->height()) / 2);
}
