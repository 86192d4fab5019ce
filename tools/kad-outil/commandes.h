#pragma once

#include "kad-outil/console.h"
#include "kad-outil/options.h"

class Donnees;

// The three commands, on an installation already taken. Each returns its exit code.
int Collecter(const OptionsOutil& options, Donnees& donnees, Console& console);
int Exporter(const OptionsOutil& options, Donnees& donnees, Console& console);
int Rapport(const OptionsOutil& options, Donnees& donnees, Console& console);
