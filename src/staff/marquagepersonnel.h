#pragma once

#include "store/records.h"

#include <QtGlobal>

class Donnees;

// After an employee is created, or his employment dates or inactivity periods change, his recent
// day records are brought into line: from 90 days before today up to his latest day record (or,
// when he has none, the Sunday of the current week), every active day gets its record and every
// record its inactivity flag.

constexpr int JoursAvantMarquage = 90;

struct EtendueMarquage {
    qint32 debut = 0;
    qint32 fin = 0; // before debut when there is nothing to mark
};

// derniereJournee: date of the employee's latest day record, 0 when he has none.
EtendueMarquage EtendueDuMarquage(qint32 aujourdhui, qint32 derniereJournee);

// Date of the latest POINTVAL record of a card, 0 when there is none. Reads through the
// shared POINTVAL buffer.
qint32 DerniereJournee(Donnees& donnees, qint16 carte);

// The days holding punches that a change of the employee's dates or inactivity periods would
// leave out of the reports and exports: his day records with at least one punch on the user line
// (the hours the reports count), active under the record as it stood (`avant`, nullptr for a new
// employee) and inactive under the new one (`apres`).
struct JoursPointesEcartes {
    int jours = 0;
    int pointages = 0;
    qint32 premier = 0; // first and last of those days
    qint32 dernier = 0;
    bool parPeriode = false; // some fall in an inactivity period
    bool parEmploi = false;  // some fall outside the days of work
};

// Reads the day records of card `carte` (the card they carry now) through the shared POINTVAL
// buffer. code, when given, receives FichierOk or the engine code of a read that failed.
JoursPointesEcartes CompterJoursPointesEcartes(Donnees& donnees, qint16 carte, const PERSONNEL* avant,
                                               const PERSONNEL& apres, int* code = nullptr);

// Marks the employee's days over the span, in bulk mode. Returns the number of days whose
// record was created or changed, or -1 when a write failed (message 15 "POINTVAL" shown).
int MarquerJourneesPersonnel(Donnees& donnees, const PERSONNEL& per, qint32 aujourdhui);
