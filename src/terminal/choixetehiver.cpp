#include "terminal/choixetehiver.h"

bool EteHiverModifiable(const QString& choix) {
    return choix == QLatin1String("E") || choix == QLatin1String("H");
}

PlageHeure PlageEteHiver(const QString& choix) {
    if (choix == QLatin1String("E")) return {0, 22 * 60 + 59};
    if (choix == QLatin1String("H")) return {60, 23 * 60 + 59};
    return {};
}

int HeureEteHiverBornee(const QString& choix, int minutes) {
    const PlageHeure plage = PlageEteHiver(choix);
    return minutes < plage.min || minutes > plage.max ? plage.min : minutes;
}
