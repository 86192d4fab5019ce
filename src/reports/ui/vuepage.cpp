/*
 * Paints a report page on a white sheet centred in the widget and emits clique on a left click
 * released inside it. rectFeuille gives the sheet's place to paintEvent, which hands it to
 * PeindrePage as the area to draw the page in. CurseurZoom draws the magnifying-glass cursor as a
 * 32×32 pixmap.
 */
#include "reports/ui/vuepage.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

VuePage::VuePage(QWidget* parent)
    : QWidget(parent) {
    // paintEvent fills the whole widget itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VuePage::definirPage(std::shared_ptr<const PageRapport> page) {
    m_page = std::move(page);
    update();
}

QRect VuePage::rectFeuille() const {
    // The sheet first takes the full width and is narrowed only when that makes it too tall: with
    // an aspect of 1.5, a 400×500 widget gives 400×600, too tall, so the sheet becomes 333×500.
    const double aspect = double(HauteurFeuille) / LargeurFeuille;
    int largeur = width();
    int hauteur = qRound(largeur * aspect);
    if (hauteur > height()) {
        hauteur = height();
        largeur = qRound(hauteur / aspect);
    }
    return QRect((width() - largeur) / 2, (height() - hauteur) / 2, largeur, hauteur);
}

void VuePage::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    const QRect feuille = rectFeuille();
    // Around the sheet, the background of the page area.
    peintre.fillRect(rect(), palette().color(QPalette::Dark));
    peintre.fillRect(feuille, Qt::white);
    if (m_page) {
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setRenderHint(QPainter::TextAntialiasing);
        PeindrePage(peintre, *m_page, QRectF(feuille));
    }
    peintre.setPen(QColor(96, 96, 96));
    peintre.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so the right and bottom edges of the frame fall on the sheet and not
    // just beyond it.
    peintre.drawRect(feuille.adjusted(0, 0, -1, -1));
}

void VuePage::mouseReleaseEvent(QMouseEvent* e) {
    // A press dragged off the widget and released outside emits nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clique();
    QWidget::mouseReleaseEvent(e);
}

QCursor CurseurZoom() {
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A wide white stroke under the thin black one keeps the glass visible on both dark and light
    // backgrounds.
    p.setPen(QPen(Qt::white, 5));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    p.drawLine(QPointF(12, 8), QPointF(12, 16));
    p.end();
    // The hot spot is the centre of the lens.
    return QCursor(image, 12, 12);
}
