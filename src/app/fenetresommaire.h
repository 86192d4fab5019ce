#pragma once

#include "widgets/commandesommaire.h"

#include <QPointer>
#include <QWidget>
#include <array>

class BoutonImage;
class FenetrePrincipale;

// The summary window: the column of image buttons beside the working windows. It shows the
// buttons of the window on top of the open-window list and forwards their clicks to it; while
// the home window is on top its buttons are the main menu, which starts the working windows.
//
// The frame creates it, lists it first as "FenetreSommaire", then calls `ouvrir`.
class FenetreSommaire : public QWidget {
    Q_OBJECT

public:
    explicit FenetreSommaire(QWidget* parent = nullptr);

    // Places the column, shows it, then starts FenetrePrincipale and InitialiseJournee.
    void ouvrir();

    // Delay between a button's pressed image and its action (0.4 s; 0 acts at once).
    void definirDelaiBoutons(int ms);
    // Clicks on a button that appeared less than this ago are ignored (0.5 s; 0 ignores none).
    void definirGardeBoutons(int ms);

    // Slot k, 1 to 13 (object names "emplacement1" to "emplacement13").
    BoutonImage* emplacement(int k) const { return m_emplacements.at(k - 1); }
    BoutonImage* boutonQuitterKad() const { return m_quitterKad; }
    BoutonImage* boutonLogo() const { return m_logo; }
    FenetrePrincipale* fenetrePrincipale() const;

signals:
    // The quit button was clicked: the frame asks for confirmation and closes.
    void quitterDemande();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The buttons the window on top declares.
    CommandesSommaire commandesDuDessus() const;
    void rafraichirBoutons();
    void placer();
    void disposer();
    void clicEmplacement(int k);
    void ouvrirAPropos();

    std::array<BoutonImage*, 13> m_emplacements{};
    BoutonImage* m_quitterKad;
    BoutonImage* m_logo;
    QPointer<QWidget> m_principale;
};
