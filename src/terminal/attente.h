#pragma once

#include <functional>

// The pauses of the terminal dialogue, in hundredths of a second. They all go through one
// function so that tests can install one that never sleeps.
//
// laisserTravailler: other work of the application may run during the pause (events of the
// calling thread are processed), as before hanging up a modem.
void Attendre(int centiemes, bool laisserTravailler = false);

using FonctionAttente = std::function<void(int centiemes, bool laisserTravailler)>;
// Installs the function that carries out the pauses; an empty function restores the real wait.
// Returns the function installed before.
FonctionAttente InstallerAttente(FonctionAttente attente);
