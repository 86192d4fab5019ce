#pragma once

#include <QDialog>

class QSpinBox;

// "Sauter à une page": the page to go to, from 1 to the number of pages.
//
// Controls (object names): "page", "ok", "annuler".
class SauterPage : public QDialog {
    Q_OBJECT

public:
    SauterPage(int courante, int total, QWidget* parent = nullptr);
    // The page chosen after "OK", the page it started from otherwise.
    int resultat() const;

private:
    int m_depart;
    QSpinBox* m_page;
};

// "Modifier l'affichage": how many pages across and down the multi-page view shows.
//
// Controls (object names): "horizontal", "vertical", "ok".
class ModifierAffichage : public QDialog {
    Q_OBJECT

public:
    ModifierAffichage(int travers, int bas, QWidget* parent = nullptr);
    int travers() const;
    int bas() const;

private:
    QSpinBox* m_horizontal;
    QSpinBox* m_vertical;
};
