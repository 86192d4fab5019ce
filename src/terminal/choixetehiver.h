#pragma once

#include <QString>

// The rules of the summer/winter choice that the transfer runs program into the terminals:
// "L" leave as is, "S" none, "E" summer (one hour forward), "H" winter (one hour back).

// Whether the date and time of the change can be edited with this choice ("E" and "H").
bool EteHiverModifiable(const QString& choix);

// Times allowed for the change, in minutes from midnight: 00:00 to 22:59 for summer, 01:00 to
// 23:59 for winter (the hour that is skipped or repeated must stay within the day); the whole
// day for the other choices.
struct PlageHeure {
    int min = 0;
    int max = 1439;
};
PlageHeure PlageEteHiver(const QString& choix);

// The time kept when the choice is picked: unchanged inside the range, its start outside.
int HeureEteHiverBornee(const QString& choix, int minutes);
