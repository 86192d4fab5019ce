#pragma once

#include <QString>
#include <array>

// What the summary window shows and does for each window that can stand on top of the
// open-window list. Plain data, no window: the summary window reads it, tests check it.

constexpr int NombreEmplacements = 13;

struct BoutonsSommaire {
    // sortes[k - 1]: image kind of slot k, empty when slot k stays hidden.
    std::array<QString, NombreEmplacements> sortes;
    // The application quit button stands where slot 13 stands, instead of it.
    bool quitterKad = false;
};

// Slots for the window on top; an empty name (empty list) shows nothing.
BoutonsSommaire boutonsPour(const QString& fenetreDuDessus);

enum class TypeAction { Rien, Demarrer, Accepter, Fermer, Commande };

struct ActionBouton {
    TypeAction type = TypeAction::Rien;
    int commande = 0; // 1 to 7 for TypeAction::Commande
    QString fenetre;  // window to start for TypeAction::Demarrer
};

// What a click on slot `emplacement` (1 to 13) does while `fenetreDuDessus` is on top.
ActionBouton actionPour(const QString& fenetreDuDessus, int emplacement);
