#include "punches/heuressup.h"

#include <algorithm>

HeuresSemaine RepartirSemaine(int minutesTravaillees, const ReglesHeuresSup& regles, int minutesAbsences) {
    HeuresSemaine h;
    if (minutesTravaillees <= 0) {
        h.normales = minutesTravaillees;
        return h;
    }
    // The worked minutes run from the end of the absences; each part is what of them falls in it.
    const int debut = std::max(0, minutesAbsences);
    const int fin = debut + minutesTravaillees;
    const int seuil = std::max(0, regles.seuil);
    const int finBande1 = seuil + std::max(0, regles.bande1);
    const auto dans = [&](int de, int a) { return std::max(0, std::min(fin, a) - std::max(debut, de)); };
    h.normales = dans(0, seuil);
    h.bande1 = dans(seuil, finBande1);
    h.bande2 = std::max(0, fin - std::max(debut, finBande1));
    return h;
}

ReglesHeuresSup ReglesPour(const PARAMETRE& parametre, const PERSONNEL& employe) {
    ReglesHeuresSup r;
    // A record written before the fields existed reads 0: the usual 35 h then.
    r.seuil = parametre.SEUIL_HEBDO > 0 ? parametre.SEUIL_HEBDO : SeuilHebdoParDefaut;
    if (employe.SEUIL_HEBDO > 0) r.seuil = employe.SEUIL_HEBDO;
    r.bande1 = std::max<int>(0, parametre.BANDE1_DUREE);
    r.taux1 = parametre.BANDE1_TAUX;
    r.taux2 = parametre.BANDE2_TAUX;
    return r;
}

QString LibelleTaux(int taux) {
    return QStringLiteral("+%1 %").arg(taux);
}
