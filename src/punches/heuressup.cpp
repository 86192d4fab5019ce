#include "punches/heuressup.h"

#include "store/donnees.h"

#include <algorithm>

HeuresSemaine RepartirSemaine(int minutesSemaine, const ReglesHeuresSup& regles) {
    HeuresSemaine h;
    const int seuil = std::max(0, regles.seuil);
    h.normales = std::min(minutesSemaine, seuil);
    const int reste = minutesSemaine - h.normales;
    h.bande1 = std::min(reste, std::max(0, regles.bande1));
    h.bande2 = reste - h.bande1;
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

PARAMETRE LireParametreInstallation(Donnees& donnees) {
    FichiersAcquis acquis(donnees, {&donnees.parametre});
    Table<PARAMETRE>& par = donnees.parametre;
    const PARAMETRE garde = par.tampon;
    donnees.lirePremier(par);
    PARAMETRE lu = par.tampon;
    par.tampon = garde;
    return lu;
}
