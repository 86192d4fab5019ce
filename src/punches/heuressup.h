#pragma once

#include "store/records.h"

// Overtime per ISO week: the minutes of a week split into normal hours up to the weekly
// threshold, a first band of overtime and the rest beyond it. Pure functions over plain values.

// Threshold of an installation whose record holds none: 35 h.
constexpr int SeuilHebdoParDefaut = 2100;

// The rules in force for one employee: threshold and first band in minutes, the two rates in
// per cent added.
struct ReglesHeuresSup {
    int seuil = SeuilHebdoParDefaut;
    int bande1 = 480;
    int taux1 = 25;
    int taux2 = 50;
    bool operator==(const ReglesHeuresSup&) const = default;
};

// One week split in three; the parts always add up to the minutes given.
struct HeuresSemaine {
    int normales = 0;
    int bande1 = 0;
    int bande2 = 0;
    int total() const { return normales + bande1 + bande2; }
    bool operator==(const HeuresSemaine&) const = default;
};

// minutesTravaillees: the rounded week total. Up to the threshold the minutes are normal, the
// next `bande1` minutes go to the first band, the rest to the second. The paid absences that
// count towards the threshold (minutesAbsences) take the first minutes of the week, so that the
// worked minutes reach the bands sooner; the three parts always add up to the worked total. A
// total at or below zero stays whole in the normal hours.
HeuresSemaine RepartirSemaine(int minutesTravaillees, const ReglesHeuresSup& regles, int minutesAbsences = 0);

// The installation's rules, the employee's own threshold (PER:SEUIL_HEBDO above 0, a part-time
// contract) replacing the installation's. The bands then begin at his threshold: the hours a
// part-timer works beyond his contract count as overtime, not apart.
ReglesHeuresSup ReglesPour(const PARAMETRE& parametre, const PERSONNEL& employe);

// "+25 %": the caption of a band's rate.
QString LibelleTaux(int taux);
