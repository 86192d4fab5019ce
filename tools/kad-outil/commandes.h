#pragma once

#include "kad-outil/console.h"
#include "kad-outil/options.h"

class Donnees;
struct Chemins;

// The commands, on an installation already taken. Each returns its exit code.
int Collecter(const OptionsOutil& options, Donnees& donnees, Console& console);
int Exporter(const OptionsOutil& options, Donnees& donnees, Console& console);
int Rapport(const OptionsOutil& options, Donnees& donnees, Console& console);
// cloturer: closes the pay period, or reopens the last one.
int Cloture(const OptionsOutil& options, Donnees& donnees, Console& console);

// Files left by an older version are brought to the current layouts before any command, as Kad
// does at its start: after the day's automatic backup when it has not been taken yet today. A
// failure changes nothing and is told; returns the exit code.
int MettreANiveau(Donnees& donnees, Console& console);
// Moves the installation's data between its files and a server; it opens every file itself.
int Migrer(const OptionsOutil& options, const Chemins& chemins, Console& console);
