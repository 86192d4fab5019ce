#pragma once

#include "store/records.h"

#include <QString>
#include <array>

class Donnees;

// The network addresses of the sixteen terminals, index n - 1 for terminal n. An element whose
// HOTE is blank is a terminal reached as before: terminal 1 on its serial port, the others by
// modem.
using AdressesReseau = std::array<RESEAU, 16>;

// Reads the network addresses (Reseau.kdb, acquired for the time of it; an installation made
// before it existed gets it empty). Only terminals 2 to 16 with a host and a port 1 to 65535
// are kept.
AdressesReseau LireReseaux(Donnees& donnees);

// Replaces the addresses kept by those given: a record per terminal with a host, none for the
// others, in one transaction. False, the file left as it was, when the engine refuses.
bool EcrireReseaux(Donnees& donnees, const AdressesReseau& adresses);

// "atelier.local:4001", as the journal and the terminal's column name it.
QString TexteAdresse(const RESEAU& adresse);
