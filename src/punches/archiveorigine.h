#pragma once

#include "store/chemins.h"

#include <QString>
#include <functional>

// Generations of the raw punch file kept after an import: Origin01.txt (newest) to Origin50.txt.
constexpr int GENERATIONS_ORIGINE = 50;

// Moves the raw punch file (closed beforehand) into its history: Origin50.txt is deleted and
// Origin<k-1>.txt renamed Origin<k>.txt for k = 50 down to 1, so the oldest is dropped and
// Origin00.txt becomes Origin01.txt.
//
// The rotation can be stopped at any point (the process killed) and done again: a missing
// generation below Origin50.txt is where a rotation stopped, the generations above it are
// already shifted, so the next one carries on from there without deleting anything. Every
// generation ends up in order, exactly once. When a step fails the rotation stops there,
// Origin00.txt stays in place and false is returned with the reason: its punches are read
// again by the next import, whose archiving resumes the rotation.
//
// etape(n), when given, is called before the n-th change of the directory (0 first), so that
// tests can stop the rotation exactly there.
bool DecalerGenerations(const Chemins& chemins, QString* erreur = nullptr,
                        const std::function<void(int)>& etape = {});
