#pragma once

#include "app/fenetresommaire.h"

#include <QMainWindow>
#include <QPointer>

class Donnees;
class FenetreSommaire;

// The application frame: the outer window inside which the summary column and the working
// windows stand. It keeps them placed when it moves or is resized, and closes everything on a
// confirmed exit, marking the run as ended normally.
class Cadre : public QMainWindow {
    Q_OBJECT

public:
    Cadre(Donnees& donnees, bool sommaireADroite, QWidget* parent = nullptr);
    ~Cadre() override;

    FenetreSommaire* sommaire() const { return m_sommaire; }
    // Frame rectangle read again, then reposition posted to every listed window.
    void repositionner();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ouvert();
    void lireRectangle();

    Donnees& m_donnees;
    QPointer<FenetreSommaire> m_sommaire;
    bool m_ouvert = false;
    bool m_ferme = false;
};
