#pragma once

#include "store/records.h"

#include <QtGlobal>

// Merging one raw punch into the origin line of an existing day record.

// A punch less than this many minutes after the last one kept is dropped.
constexpr int ECART_MINIMUM = 3;

enum class Fusion {
    Doublon,   // the same minute is already in the origin line: nothing changed
    Fusionnee, // the origin line was rebuilt (the punch may still have been dropped)
};

// Whether slots 1 to 14 of the origin line hold this time.
bool ContientPointage(const POINTVAL& pov, qint16 heure);

// POV:MODIF is first recomputed from the record as read (whether the operator corrected it).
// Then the punch joins the origin line's punches, sorted by time: of punches less than 3
// minutes apart the earliest stays, and only the first 14 are kept, so the latest of a full
// day goes. The origin line and its terminals are rewritten from slot 1 without gaps; the
// programme line is emptied for CalculProgramme to rebuild.
Fusion FusionnerPointage(POINTVAL& pov, qint16 heure, quint8 terminal);
