#pragma once

#include "widgets/commandesommaire.h"

#include <QString>
#include <array>

// What the summary window shows and does for the buttons the window on top declares. Plain
// data, no window: the summary window reads it, tests check it.

constexpr int NombreEmplacements = 13;

struct BoutonsSommaire {
    // sortes[k - 1]: image kind of slot k, empty when slot k stays hidden.
    std::array<QString, NombreEmplacements> sortes;
    // The application quit button stands where slot 13 stands, instead of it.
    bool quitterKad = false;
};

// Slots for a window's declared buttons; an empty declaration (empty list) shows nothing.
BoutonsSommaire boutonsPour(const CommandesSommaire& commandes);

enum class TypeAction { Rien, Demarrer, Accepter, Fermer, Commande };

struct ActionBouton {
    TypeAction type = TypeAction::Rien;
    int commande = 0; // 1 to 7 for TypeAction::Commande
    QString fenetre;  // window to start for TypeAction::Demarrer
};

// What a click on slot `emplacement` (1 to 13) does with these buttons.
ActionBouton actionPour(const CommandesSommaire& commandes, int emplacement);

// The buttons while no working window is on top (the summary alone, at start-up): slot 13
// only, which does nothing, as for the daily initialisation.
CommandesSommaire CommandesSansFenetre();
