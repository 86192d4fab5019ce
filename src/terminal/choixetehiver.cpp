/*
 * Captions, editability and allowed change times for the summer/winter and clock-setting choices
 * of a transfer run.
 */
#include "terminal/choixetehiver.h"

QString Texte(EteHiver choix) {
    switch (choix) {
    case EteHiver::Laisser:
        break;
    case EteHiver::Sans:
        return QStringLiteral("Sans");
    case EteHiver::Ete:
        return QStringLiteral("Eté + 1 heure");
    case EteHiver::Hiver:
        return QStringLiteral("Hiver - 1 heure");
    }
    // Laisser leaves the switch and gets the caption after it.
    return QStringLiteral("Laisser tel quel");
}

QString Texte(MiseAHeure choix) {
    return choix == MiseAHeure::Mettre
               ? QStringLiteral("Mettre à l'heure les pointeuses pendant le transfert")
               : QStringLiteral("Ne pas mettre à l'heure les pointeuses pendant le transfert");
}

bool EteHiverModifiable(EteHiver choix) {
    return choix == EteHiver::Ete || choix == EteHiver::Hiver;
}

PlageHeure PlageEteHiver(EteHiver choix) {
    if (choix == EteHiver::Ete) return {0, 22 * 60 + 59};
    if (choix == EteHiver::Hiver) return {60, 23 * 60 + 59};
    return {};
}

int HeureEteHiverBornee(EteHiver choix, int minutes) {
    const PlageHeure plage = PlageEteHiver(choix);
    // Outside the range the start is kept. For example, winter at 00:30 (30) gives 60, and summer
    // at 23:30 (1410 > 1379) gives 0.
    return minutes < plage.min || minutes > plage.max ? plage.min : minutes;
}
