#pragma once

#include "kad-outil/console.h"
#include "kad-outil/options.h"

class Donnees;
struct Chemins;

// The commands, on an installation already taken. Each returns its exit code.
int Collecter(const OptionsOutil& options, Donnees& donnees, Console& console);
int Exporter(const OptionsOutil& options, Donnees& donnees, Console& console);
int Rapport(const OptionsOutil& options, Donnees& donnees, Console& console);
// Moves the installation's data between its files and a server; it opens every file itself.
int Migrer(const OptionsOutil& options, const Chemins& chemins, Console& console);
