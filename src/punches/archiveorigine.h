#pragma once

#include "store/chemins.h"

#include <QString>

// Generations of the raw punch file kept after an import: Origin01.txt (newest) to Origin50.txt.
constexpr int GENERATIONS_ORIGINE = 50;

// Moves the raw punch file (closed beforehand) into its history: for k = 50 down to 1,
// Origin<k>.txt is deleted and Origin<k-1>.txt renamed Origin<k>.txt, so the oldest is dropped
// and Origin00.txt becomes Origin01.txt. When Origin00.txt cannot be moved it is left in place
// and false is returned with the reason: its punches are then read again by the next import
// instead of being lost.
bool DecalerGenerations(const Chemins& chemins, QString* erreur = nullptr);
