/*
 * Runs the cloturer command: it reads the current closing date, then either reopens the last
 * period through Rouvrir with the given reason, or closes up to --au through Cloturer with today's
 * date. Each outcome becomes one console message and an exit code: nothing to reopen and a refused
 * closing give SortieIncomplet, a file error SortieErreurFichier, success SortieOk.
 */
#include "kad-outil/commandes.h"
#include "maintenance/clotureperiode.h"
#include "punches/dates.h"
#include "store/donnees.h"

int Cloture(const OptionsOutil& options, Donnees& donnees, Console& console) {
    // 0 means no period is closed.
    const qint32 actuelle = DateCloture(donnees);
    if (options.rouvrir) {
        if (actuelle == 0) {
            console.message(QStringLiteral("kad-outil : aucune période n'est close ; rien n'a été fait."));
            return SortieIncomplet;
        }
        qint32 nouvelle = 0;
        if (Rouvrir(donnees, options.motif, &nouvelle) != FichierOk) return SortieErreurFichier;
        // After a reopening, nouvelle is the new closing date, 0 when nothing stays closed; the
        // reopened span is shown from the day after nouvelle up to the former closing date.
        console.message(
            nouvelle > 0 ? QStringLiteral("kad-outil : période du %1 au %2 rouverte ; close jusqu'au %3.")
                               .arg(DateEnTexte(nouvelle + 1), DateEnTexte(actuelle), DateEnTexte(nouvelle))
                         : QStringLiteral("kad-outil : période rouverte ; aucune période n'est plus close."));
        return SortieOk;
    }
    RefusCloture refus = RefusCloture::Aucun;
    // A file error is checked first; only a completed call's refusal reason is then looked at.
    if (Cloturer(donnees, options.au, Aujourdhui(), &refus) != FichierOk) return SortieErreurFichier;
    if (refus != RefusCloture::Aucun) {
        // The former closing date and --au are both passed so the reason can name them.
        console.message(QStringLiteral("kad-outil : clôture refusée : ") +
                        TexteRefusCloture(refus, actuelle, options.au));
        return SortieIncomplet;
    }
    console.message(QStringLiteral("kad-outil : période close jusqu'au %1.").arg(DateEnTexte(options.au)));
    return SortieOk;
}
