/*
 * Closes and reopens the pay period by moving PAR:DATE_CLOTURE and logging each move in the
 * correction log. VerifierCloture and the text and question builders only compute. DateCloture and
 * CloturePrecedente read the stored state. Cloturer and Rouvrir check first and then hand the
 * write to Ecrire, which changes the parameter record and appends the log entry inside one
 * transaction. The closing before the current one is not kept in PARAMETRE: it is found again
 * among the log's closing entries.
 */
#include "maintenance/clotureperiode.h"

#include "punches/dates.h"
#include "review/journalcorrections.h"
#include "store/donnees.h"
#include "store/fichiers.h"

// Example with current closing 100 and today 110: a date of 100 or less gives DejaClose, 110 or
// more gives Future, and 101 to 109 give Aucun.
RefusCloture VerifierCloture(qint32 actuelle, qint32 date, qint32 aujourdhui) {
    if (date <= actuelle) return RefusCloture::DejaClose;
    if (date >= aujourdhui) return RefusCloture::Future;
    return RefusCloture::Aucun;
}

QString TexteRefusCloture(RefusCloture refus, qint32 actuelle, qint32 date) {
    switch (refus) {
    case RefusCloture::Aucun:
        break;
    case RefusCloture::DejaClose:
        return QStringLiteral("La période est déjà close jusqu'au %1 : le %2 est déjà dans la période close. "
                              "Pour modifier une période close, rouvrez-la d'abord.")
            .arg(DateEnTexte(actuelle), DateEnTexte(date));
    case RefusCloture::Future:
        return QStringLiteral(
                   "Le %1 n'est pas encore passé : des pointages peuvent encore arriver pour ce jour. "
                   "Seuls les jours jusqu'à hier peuvent être clôturés.")
            .arg(DateEnTexte(date));
    }
    // Reached only for Aucun, which needs no explanation, so the text is empty.
    return {};
}

MessageBoite QuestionCloture(qint32 date) {
    return {Icone::Question, QStringLiteral("Clôturer"),
            QStringLiteral(
                "Clôturer la période jusqu'au %1 inclus ?\n\n"
                "Les journées de pointages jusqu'à cette date ne pourront plus être modifiées, ni dans "
                "la grille de correction ni par un transfert : les pointages qui arriveront pour ces "
                "journées resteront dans les pointages bruts et seront signalés « période close ».\n\n"
                "La période pourra être rouverte, avec un motif noté dans le journal des corrections.")
                .arg(DateEnTexte(date)),
            BoutonOui | BoutonNon, BoutonNon};
}

MessageBoite QuestionReouverture(qint32 actuelle, qint32 precedente) {
    // A previous date of 0 means that reopening leaves no period closed.
    const QString reste =
        precedente > 0 ? QStringLiteral("La période restera close jusqu'au %1.").arg(DateEnTexte(precedente))
                       : QStringLiteral("Aucune période ne restera close.");
    return {
        Icone::Question, QStringLiteral("Rouvrir"),
        QStringLiteral("Rouvrir la période close jusqu'au %1 ?\n\n"
                       "Les journées de pointages jusqu'à cette date pourront de nouveau être modifiées. %2")
            .arg(DateEnTexte(actuelle), reste),
        BoutonOui | BoutonNon, BoutonNon};
}

qint32 DateCloture(Donnees& donnees) {
    FichiersAcquis acquis(donnees, {&donnees.parametre});
    donnees.lirePremier(donnees.parametre);
    return donnees.parametre.tampon.DATE_CLOTURE;
}

qint32 CloturePrecedente(Donnees& donnees) {
    const qint32 actuelle = DateCloture(donnees);
    qint32 precedente = 0;
    // Example: log closings on days 10, 20 and 30 with the current date 30 give 20, the latest one
    // before it; with the current date 10 none qualifies and 0 is returned.
    for (const CORRECTION& e : LireJournalCorrections(donnees.chemins()))
        if (e.NATURE == CORRECTION::Cloture && e.JOUR < actuelle) precedente = std::max(precedente, e.JOUR);
    return precedente;
}

namespace {

// PAR:DATE_CLOTURE becomes `date` and the entry is appended, in one transaction.
int Ecrire(Donnees& donnees, qint32 date, const CORRECTION& entree) {
    // Both files are held for the whole transaction, because the parameter record and the log
    // entry must be written together.
    FichiersAcquis acquis(donnees, {&donnees.parametre, &donnees.correction});
    Connexion& connexion = donnees.connexion();
    Table<PARAMETRE>& par = donnees.parametre;
    ErreurFichier erreur;
    // The file named in the error message defaults to PARAMETRE and switches to the correction log
    // only when the append fails.
    QString label = par.description().label;
    if (connexion.commencer() != FichierOk) {
        erreur = connexion.derniereErreur();
    } else {
        // The existing parameter record is rewritten, or one is added when the file has none yet.
        const bool existe = donnees.lirePremier(par);
        par.tampon.DATE_CLOTURE = date;
        if ((existe ? par.reecrire() : par.ajouter()) != FichierOk) {
            erreur = par.erreur();
        } else if (AjouterEntreeJournal(donnees, entree) != FichierOk) {
            erreur = donnees.correction.erreur();
            label = donnees.correction.description().label;
        } else if (connexion.valider() != FichierOk) {
            erreur = connexion.derniereErreur();
        }
    }
    // A failure at any step saves the error and shows standard message 15 naming the file
    // involved.
    if (erreur.ok()) return FichierOk;
    donnees.sauverErreur(erreur);
    donnees.messageStandard(15, label);
    return erreur.code;
}

} // namespace

int Cloturer(Donnees& donnees, qint32 date, qint32 aujourdhui, RefusCloture* refus) {
    const RefusCloture r = VerifierCloture(DateCloture(donnees), date, aujourdhui);
    if (refus) *refus = r;
    // A refusal returns FichierOk with nothing written; the caller can tell it from a success only
    // through *refus.
    if (r != RefusCloture::Aucun) return FichierOk;
    CORRECTION e;
    e.NATURE = CORRECTION::Cloture;
    e.JOUR = date;
    return Ecrire(donnees, date, e);
}

int Rouvrir(Donnees& donnees, const QString& motif, qint32* nouvelle) {
    const qint32 actuelle = DateCloture(donnees);
    const qint32 precedente = CloturePrecedente(donnees);
    // *nouvelle is set to the current date first, so after a refusal or a failed write it reports
    // the date still in force.
    if (nouvelle) *nouvelle = actuelle;
    // A current date of 0 means nothing is closed, so there is nothing to reopen.
    if (motif.trimmed().isEmpty() || actuelle == 0) return FichierInvalide;
    CORRECTION e;
    e.NATURE = CORRECTION::Reouverture;
    // The entry records the date being reopened, while PAR:DATE_CLOTURE goes back to the previous
    // closing.
    e.JOUR = actuelle;
    EcrireMotif(e, motif.trimmed());
    const int code = Ecrire(donnees, precedente, e);
    if (code == FichierOk && nouvelle) *nouvelle = precedente;
    return code;
}
