#pragma once

#include "maintenance/initialisejournee.h"
#include "widgets/fenetretravail.h"

#include <QTimer>

class Donnees;
class QProgressBar;
class QPushButton;

// The daily initialisation window, started by the summary at every start of the application:
// on the second tick of its timer it presses "lancer", which brings the day records of every
// employee over the recent weeks in line with his dates, then presses "Fermer" and so closes
// by itself. The close notification is not honoured: the window ends on its own.
class InitialiseJournee : public FenetreTravail {
    Q_OBJECT

public:
    static constexpr int PeriodeMinuterie = 50; // ms; "lancer" is pressed on the second tick

    explicit InitialiseJournee(Donnees& donnees, QWidget* parent = nullptr);
    ~InitialiseJournee() override;

    const InitialiseJourneeLogique& initialisation() const { return m_init; }

    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes() { return {CommandeSommaire::aucune(13, QStringLiteral("Quitter"))}; }
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    void fermer() override {}

private:
    void tic();
    void lancer();
    void apresTranche(bool fini);
    void quitter();

    InitialiseJourneeLogique m_init;
    QTimer m_minuterie;
    int m_tics = 0;
    bool m_lancee = false;

    QProgressBar* m_barre;
    QPushButton* m_boutonLancer;
    QPushButton* m_boutonFermer;
};
