/*
 * A QLabel used as a clickable coloured selector: the colour sets its background through a style
 * sheet, and a left-button release inside the enabled box emits clique.
 */
#include "reports/ui/boiteselecteur.h"

#include <QMouseEvent>

BoiteSelecteur::BoiteSelecteur(const QString& nom, const QString& texte, QWidget* parent)
    : QLabel(texte, parent) {
    setObjectName(nom);
    setAlignment(Qt::AlignCenter);
    setMargin(3);
    setMinimumWidth(fontMetrics().horizontalAdvance(texte) + 24);
    setCursor(Qt::PointingHandCursor);
    definirCouleur(Gris);
}

// Any value other than Vert and Rouge gives grey.
QColor BoiteSelecteur::Rgb(Couleur couleur) {
    switch (couleur) {
    case Vert:
        return QColor(128, 255, 128);
    case Rouge:
        return QColor(255, 128, 128);
    default:
        return QColor(128, 128, 128);
    }
}

// Each call replaces the whole style sheet; disabled text turns dark grey.
void BoiteSelecteur::definirCouleur(Couleur couleur) {
    m_couleur = couleur;
    const QColor c = Rgb(couleur);
    setStyleSheet(
        QStringLiteral("QLabel { background-color: rgb(%1, %2, %3); border: 1px solid rgb(64, 64, 64); }"
                       "QLabel:disabled { color: rgb(72, 72, 72); }")
            .arg(c.red())
            .arg(c.green())
            .arg(c.blue()));
}

// The release must be inside the box, so dragging out cancels the click. The base handler still
// runs.
void BoiteSelecteur::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        emit clique();
    QLabel::mouseReleaseEvent(e);
}
