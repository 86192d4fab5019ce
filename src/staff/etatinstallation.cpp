/*
 * Tells which of the parameters record, a terminal in use and at least one employee the
 * installation already holds. Both files are acquired first; when that fails, all three answers
 * stay false.
 */
#include "staff/etatinstallation.h"

#include "staff/parametres.h"
#include "store/donnees.h"

#include <algorithm>

EtatInstallation LireEtatInstallation(Donnees& donnees) {
    FichiersAcquis fichiers(donnees, {&donnees.parametre, &donnees.personnel});
    EtatInstallation etat;
    if (!fichiers.acquis()) return etat;
    PARAMETRE par;
    etat.parametres = LireParametres(donnees, &par);
    // True only when the record was read and one of its TERMINAL entries equals 1.
    etat.terminalUtilise = etat.parametres && std::any_of(par.TERMINAL.begin(), par.TERMINAL.end(),
                                                          [](quint8 t) { return t == 1; });
    etat.employes = donnees.personnel.nombre() > 0;
    return etat;
}
