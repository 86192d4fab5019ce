#pragma once

#include "terminal.h"

#include <QString>
#include <memory>
#include <vector>

// Everything the simulator keeps from one run to the next, saved as JSON (README.md).
struct Etat {
    std::unique_ptr<Terminal> local;
    bool modem = false;
    struct Distant {
        QString numero;
        std::unique_ptr<Terminal> terminal;
    };
    std::vector<Distant> distants;
    bool cadence = false;        // output paced at 9600 baud
    int gardeMs = 1000;          // modem escape guard time
    int delaiNumerotationMs = 0; // modem dialling time
    // Modems that answer their set-up differently (not kept in the state file).
    bool echoSansCr = false;    // the echo of a command line lacks its carriage return
    bool ignoreEchoOff = false; // ATE0 leaves the echo on

    Terminal* distant(const QString& numero);
};

bool ChargerEtat(const QString& chemin, Etat& etat, QString* erreur);
// Written to a temporary file then renamed over the old one, so a reader never sees half.
bool SauverEtat(const QString& chemin, const Etat& etat, QString* erreur);

// The text of --dump: the key bytes and the decoded punches of every terminal.
QString DecrireEtat(const Etat& etat);
