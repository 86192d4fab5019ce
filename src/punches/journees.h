#pragma once

#include "punches/regles.h"
#include "store/fichier.h"
#include "store/records.h"

// Day rules that read and write day records, through POINTVAL's shared record buffer.

// What MarquerJourInactif did.
enum class MarquageJour {
    Rien,     // nothing to change (or an inactive day without a record)
    Cree,     // the empty record of an active day was added
    Inactive, // POV:INACTIF set to 1 and written back
    Reactive, // POV:INACTIF set back to 0 and written back
    Erreur,   // the lookup or the write failed; the engine code is in pointval.erreur()
};

// Brings the employee's day record of date in line with his hire and leave dates and his
// inactivity periods: adds the empty record of an active day that has none, flips POV:INACTIF
// of an existing record, and writes only when something changes.
MarquageJour MarquerJourInactif(Table<POINTVAL>& pointval, const PERSONNEL& per, qint32 date);

// The employee's day record of date into the buffer: the engine's code (CleAbsente when none).
int LireJournee(Table<POINTVAL>& pointval, qint16 carte, qint32 date);

// The day a raw punch belongs to, looking up the employee's record of the day before, and the
// outcome by whether the record it goes to exists. When that record exists the buffer holds it
// on return, as the current record, so it can be merged without another read. code, when
// given, receives FichierOk, or the engine's code of a lookup that failed otherwise than by
// finding no record (the outcome then tells nothing).
JourPointage JourDuPointage(Table<POINTVAL>& pointval, qint16 carte, qint32 date, int heure,
                            const PERSONNEL& per, IssuePointage* issue, int* code = nullptr);
