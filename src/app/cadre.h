#pragma once

#include "app/demarrage.h"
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
    // Shows the frame with a progress line and runs the copies of the automatic backup in a
    // thread of their own, returning once they are all done. From then until afficher() the
    // start-up goes on: the summary does not open and the frame cannot be closed.
    void sauvegarder(const CopiesSauvegarde& copies);
    // Shows the frame once the start-up has ended; the summary opens.
    void afficher();
    void definirSommaireADroite(bool aDroite);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ouvert();
    void avancementSauvegarde(const QString& fichier, int rang, int nombre);
    void lireRectangle();

    Donnees& m_donnees;
    QPointer<FenetreSommaire> m_sommaire;
    bool m_ouvert = false;
    bool m_demarrage = false;       // shown before the start-up has ended
    bool m_sommaireAttendu = false; // the summary opens once it has
    bool m_ferme = false;
};
