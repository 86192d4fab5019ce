#pragma once

#include <QString>

// The summer/winter choice that the transfer runs program into the terminals.
enum class EteHiver {
    Laisser, // leave the terminal as it is
    Sans,    // no change
    Ete,     // one hour forward
    Hiver,   // one hour back
};

// The clock-setting choice of a transfer run, as the transfer window's drop list offers it.
enum class MiseAHeure {
    Laisser = 1, // leave the terminals' clocks as they are
    Mettre = 2,  // set them to the PC's clock
};

// The drop list's caption of the choice.
QString Texte(MiseAHeure choix);

// The caption of the choice: "Laisser tel quel", "Sans", "Eté + 1 heure", "Hiver - 1 heure".
QString Texte(EteHiver choix);

// Whether the date and time of the change can be edited with this choice (summer and winter).
bool EteHiverModifiable(EteHiver choix);

// Times allowed for the change, in minutes from midnight: 00:00 to 22:59 for summer, 01:00 to
// 23:59 for winter (the hour that is skipped or repeated must stay within the day); the whole
// day for the other choices.
struct PlageHeure {
    int min = 0;
    int max = 1439;
};
PlageHeure PlageEteHiver(EteHiver choix);

// The time kept when the choice is picked: unchanged inside the range, its start outside.
int HeureEteHiverBornee(EteHiver choix, int minutes);
