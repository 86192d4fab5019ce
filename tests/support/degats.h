#pragma once

#include <QMetaType>
#include <QString>

class Donnees;

// Damage done to a data file from outside, as a disk or a careless hand would.
enum class Degat {
    AutreDisposition, // a sound SQLite database of another schema
    PagesEcrasees,    // 4 KB of random bytes written over the middle of the file
    PasUneBase,       // bytes that are no database at all
};

Q_DECLARE_METATYPE(Degat)

// Applies the damage to the file at `chemin` (which must exist for PagesEcrasees).
void Endommager(const QString& chemin, Degat degat);

// Adds `nombre` day records (cards 1 to 50, consecutive days) to POINTVAL in bulk mode.
void RemplirPointVal(Donnees& donnees, int nombre);
