/*
 * Decides whether an edited list of absence codes may replace the current one. The new list is
 * checked on its own first; then each code it drops is looked up in the day records, and the first
 * one still carried, or whose count could not be read, refuses the change.
 */
#include "staff/grilleabsences.h"

QString RefusListeAbsences(Donnees& donnees, const ListeAbsences& avant, const ListeAbsences& apres,
                           int* ligne) {
    const VerificationAbsences v = VerifierListeAbsences(apres);
    if (!v.ok()) {
        if (ligne) *ligne = v.ligne;
        return TexteVerificationAbsences(v, apres);
    }
    for (const QString& code : CodesRetires(avant, apres)) {
        const qint32 n = JourneesAvecAbsence(donnees, code);
        if (n == 0) continue;
        if (ligne) {
            *ligne = 0;
            // No break: a code found in several entries gives the last one; 0 stays when none
            // matches.
            for (int i = 0; i < NombreAbsences; ++i)
                if (CodeAbsenceNormalise(avant[size_t(i)].code) == code) *ligne = i;
        }
        // Unreadable day records (message already shown): nothing is taken out on a guess.
        if (n < 0)
            return QStringLiteral(
                       "Le code d'absence « %1 » n'a pas pu être vérifié : il reste dans la liste.")
                .arg(code);
        // Example: 1 gives "1 journée", 3 gives "3 journées".
        return QStringLiteral(
                   "Le code d'absence « %1 » est porté par %2 : il ne peut pas être retiré de la "
                   "liste.\r\nRetirez d'abord ces absences dans la grille de correction ; son libellé "
                   "peut changer.")
            .arg(code, n == 1 ? QStringLiteral("1 journée") : QStringLiteral("%1 journées").arg(n));
    }
    // -1: no entry to go to.
    if (ligne) *ligne = -1;
    return {};
}
