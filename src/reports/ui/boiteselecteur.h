#pragma once

#include <QLabel>

// A coloured box with a clickable label: green for the choice in force, light red for a choice
// available but not chosen, grey for a choice the current report kind does not offer.
class BoiteSelecteur : public QLabel {
    Q_OBJECT

public:
    enum Couleur { Vert, Rouge, Gris };

    BoiteSelecteur(const QString& nom, const QString& texte, QWidget* parent = nullptr);

    Couleur couleur() const { return m_couleur; }
    void definirCouleur(Couleur couleur);
    static QColor Rgb(Couleur couleur);

signals:
    void clique();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Couleur m_couleur = Gris;
};
