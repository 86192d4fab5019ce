#pragma once

#include "store/miseajour.h"
#include "store/records.h"

#include <QString>
#include <QStringList>
#include <array>

class Donnees;

// What the parameters window decides without its controls: captions, the record written on a
// new installation, the enabling rules, the modem list and the choice in it, and the save.

constexpr int NombreTerminaux = 16;

// "( 1) &J'utilise une pointeuse KT2200 en local nommée", "( 2) &J'utilise cette pointeuse nommée"...
QString LibelleTerminal(int n);
// "( 1) &Utiliser le message général par défaut" ... "(16) ..."
QString LibelleMessageDefaut(int n);

// The parameters record into *parametre (cleared when PARAMETRE holds none), leaving the shared
// PARAMETRE buffer as it was for the windows that use it. False when there is none.
bool LireParametres(Donnees& donnees, PARAMETRE* parametre);

// The record the window creates when PARAMETRE holds none.
PARAMETRE ParametresInitiaux();

// Which controls are usable for a record (index n - 1 for terminal n), the terminals ticked
// "par le réseau" given apart: such a terminal has no telephone number and needs no modem.
struct Activation {
    std::array<bool, NombreTerminaux> terminal{};      // name, telephone, message line of terminal n
    std::array<bool, NombreTerminaux> messagePropre{}; // message entry of terminal n
    std::array<bool, NombreTerminaux> telephone{};     // telephone of terminal n
    std::array<bool, NombreTerminaux> adresse{};       // host, TCP port and protocol of terminal n
    bool modem = false;                                // the modem list and its prompt
};
Activation ReglesActivation(const PARAMETRE& p, const std::array<bool, NombreTerminaux>& parReseau = {});

// "( 2) par le réseau, hôte" ... "(16) ...": the network way of terminal n, on the line under
// its telephone number.
QString LibelleReseau(int n);

// Names of the KT2200 modem types in key order, read through a filtered view of the open
// TYPMODEM file. A view that cannot be opened gives message 36 and a plain read of the file;
// a failed read gives message 35 and false (the window then closes).
bool LireModems(Donnees& donnees, QStringList* noms);

// The modem selected at opening: none when the list is empty (the name is cleared), the first
// entry when no name is set (and the name takes it), else the entry of that name (none when it
// is not in the list). Returns the index selected, -1 for none.
int ChoisirModem(PARAMETRE& p, const QStringList& noms);

// OK: with the record built from the controls in the PARAMETRE buffer, adds it (creation) or
// runs the update of the parameters unless it equals the copy taken at opening.
IssueModification EnregistrerParametres(Donnees& donnees, bool creation, const PARAMETRE& copie);
