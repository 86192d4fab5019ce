/*
 * Reads the first parameters record while holding the file, then restores the shared buffer.
 */
#include "punches/parametresenvigueur.h"

#include "store/donnees.h"

PARAMETRE ParametresEnVigueur(Donnees& d) {
    FichiersAcquis acquis(d, {&d.parametre});
    Table<PARAMETRE>& par = d.parametre;
    const PARAMETRE garde = par.tampon;
    PARAMETRE p;
    if (d.lirePremier(par)) p = par.tampon;
    par.tampon = garde;
    return p;
}
