#pragma once

class Donnees;

// What an installation holds yet of what the windows of the main menu need: the parameters
// record, a terminal in use, an employee. A fresh installation has none of them.
struct EtatInstallation {
    bool parametres = false;
    bool terminalUtilise = false;
    bool employes = false;
};

// Reads PARAMETRE and PERSONNEL as one more user of each, leaving their buffers as they were.
EtatInstallation LireEtatInstallation(Donnees& donnees);
