/*
 * Runs the update routines that change or delete an employee or a parameter record, each inside
 * one transaction of the connection, and the loops forms use around them. The routines start the
 * transaction, write, and commit. On any failure they go through Echec, which saves the error and
 * shows a standard message. An employee's day records are reached by ParcourirJournees: it walks
 * the relation key from the employee's identity and stops at the first record of another identity.
 * AjouterEnregistrement, ModifierEnregistrement and SupprimerEnregistrement turn the routines'
 * results into messages, retries and what the form does next.
 */
#include "store/miseajour.h"

#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/texte1252.h"

namespace {

// Saves the error, shows `message` naming `t1`, and returns MiseAJourEchouee, so a routine can end
// in one return on any failure.
int Echec(Donnees& d, const ErreurFichier& erreur, int message, const QString& t1) {
    d.sauverErreur(erreur); // also rolls the transaction back
    d.messageStandard(message, t1);
    return MiseAJourEchouee;
}

int Echec(Donnees& d, const Fichier& fichier, int message, const QString& t1) {
    return Echec(d, fichier.erreur(), message, t1);
}

// For a transaction that cannot start: the connection's own last error is saved, and message 34
// names both the operation and the file.
int EchecTransaction(Donnees& d, const QString& operation, const QString& fichier) {
    d.sauverErreur(d.connexion().derniereErreur());
    d.messageStandard(34, operation, fichier);
    return MiseAJourEchouee;
}

// Walks the day records of one identity in the order of the relation key and hands each to
// `traiter`, which returns 0 or the engine code of its failure. Returns 0 at the end of the
// records, or the message to show (35 for a read, `messageEcriture` for a write) on failure.
int ParcourirJournees(Donnees& d, const IdentiteEmploye& identite, int messageEcriture,
                      const std::function<int()>& traiter) {
    // The buffer is cleared and filled with the identity only, then positioned on the relation
    // key, so the first suivant gives the first day record at or after that identity.
    Table<POINTVAL>& pov = d.pointval;
    pov.effacerTampon();
    identite.copierDans(pov.tampon);
    pov.positionnerCleTampon(POV::K_RELATION_PERSONNEL);
    for (;;) {
        const int code = pov.suivant();
        if (code == PasDEnregistrement) return 0;
        if (code != FichierOk) return 35;
        // Records of one identity are contiguous in the key's order, so the first one with another
        // key ends the walk; memeCle is used so that records differing only in letter case or
        // trailing blanks still count as this employee's.
        if (!IdentiteEmploye::de(pov.tampon).memeCle(identite)) return 0;
        if (traiter() != FichierOk) return messageEcriture;
    }
}

} // namespace

// CARTE is compared exactly, the three texts through ComparerCles as the key compares them.
bool IdentiteEmploye::memeCle(const IdentiteEmploye& autre) const {
    return CARTE == autre.CARTE && ComparerCles(MATRICULE, autre.MATRICULE) == 0 &&
           ComparerCles(NOM, autre.NOM) == 0 && ComparerCles(PRENOM, autre.PRENOM) == 0;
}

void IdentiteEmploye::copierDans(POINTVAL& p) const {
    p.CARTE = CARTE;
    p.MATRICULE = MATRICULE;
    p.NOM = NOM;
    p.PRENOM = PRENOM;
}

int MettreAJourPersonnel(Donnees& d, const IdentiteEmploye& instantane) {
    // Held until the routine returns, early returns included.
    const FichiersAcquis acquis(d, {&d.pointval});
    Table<PERSONNEL>& per = d.personnel;
    if (d.connexion().commencer() != FichierOk)
        return EchecTransaction(d, QStringLiteral("Update"), QStringLiteral("PERSONNEL"));

    // Taken before the write so that, when another station changed the record, that version can be
    // read back at the same position.
    const Position position = per.position();
    if (per.reecrire() != FichierOk) {
        if (per.code() != ModifieAilleurs) return Echec(d, per, 15, QStringLiteral("PERSONNEL"));
        d.sauverErreur(per);
        d.messageStandard(15);
        // Show the other station's version, watched again so the next attempt can succeed.
        if (per.relire(position) != FichierOk)
            return MiseAJourEchouee; // deleted meanwhile: there is no version to show
        per.surveiller();
        return ModifieParAutre;
    }

    // The identity as now written; compared with the snapshot by ==, so a change of letter case
    // alone is still carried into the day records.
    const IdentiteEmploye nouvelle = IdentiteEmploye::de(per.tampon);
    if (!(nouvelle == instantane)) {
        // The walk finds the day records by the snapshot's identity, the old one, and rewrites
        // each with the new; a failed rewrite gives message 15.
        const int message = ParcourirJournees(d, instantane, 15, [&] {
            nouvelle.copierDans(d.pointval.tampon);
            return d.pointval.reecrire();
        });
        if (message != 0) return Echec(d, d.pointval, message, QStringLiteral("POINTVAL"));
    }

    // A commit refused (another station still reading) must not pass for a write.
    if (d.connexion().valider() != FichierOk)
        return Echec(d, d.connexion().derniereErreur(), 15, QStringLiteral("PERSONNEL"));
    return MiseAJourFaite;
}

int SupprimerPersonnel(Donnees& d) {
    Table<PERSONNEL>& per = d.personnel;
    // Taken before the transaction starts; the record is read again inside it, so the identity
    // whose day records are deleted is the row's current one.
    const Position position = per.position();
    const FichiersAcquis acquis(d, {&d.pointval});
    if (d.connexion().commencer() != FichierOk)
        return EchecTransaction(d, QStringLiteral("Delete"), QStringLiteral("PERSONNEL"));

    if (per.relire(position) != FichierOk) return Echec(d, per, 17, QStringLiteral("PERSONNEL"));

    // Day records go first, then the employee, all in the same transaction: a failure at any step
    // leaves all of them in place.
    const int message =
        ParcourirJournees(d, IdentiteEmploye::de(per.tampon), 17, [&] { return d.pointval.supprimer(); });
    if (message != 0) return Echec(d, d.pointval, message, QStringLiteral("POINTVAL"));

    if (per.supprimer() != FichierOk) return Echec(d, per, 17, QStringLiteral("PERSONNEL"));
    if (d.connexion().valider() != FichierOk)
        return Echec(d, d.connexion().derniereErreur(), 17, QStringLiteral("PERSONNEL"));
    return MiseAJourFaite;
}

// The same sequence as the employee's update, without day records to carry.
int MettreAJourParametre(Donnees& d) {
    Table<PARAMETRE>& par = d.parametre;
    if (d.connexion().commencer() != FichierOk)
        return EchecTransaction(d, QStringLiteral("Update"), QStringLiteral("PARAMETRE"));

    const Position position = par.position();
    if (par.reecrire() != FichierOk) {
        if (par.code() != ModifieAilleurs) return Echec(d, par, 15, QStringLiteral("PARAMETRE"));
        d.sauverErreur(par);
        d.messageStandard(15);
        if (par.relire(position) != FichierOk) return MiseAJourEchouee;
        par.surveiller();
        return ModifieParAutre;
    }
    if (d.connexion().valider() != FichierOk)
        return Echec(d, d.connexion().derniereErreur(), 15, QStringLiteral("PARAMETRE"));
    return MiseAJourFaite;
}

// Only a duplicate is worth naming. The unique keys are tried in their declared order, and the
// first one the buffer duplicates is named by its description, or by its name when that is empty.
// If none is found, message 14 is shown as for any other failure.
int AjouterEnregistrement(Donnees& d, Fichier& fichier) {
    const int code = fichier.ajouter();
    if (code == FichierOk) return code;
    d.sauverErreur(fichier);
    if (code == CleDupliquee) {
        const QList<DescriptionCle>& cles = fichier.description().cles;
        for (int i = 0; i < cles.size(); ++i) {
            if (cles[i].unique && fichier.doublon(i)) {
                d.messageStandard(24, cles[i].description.isEmpty() ? cles[i].nom : cles[i].description);
                return code;
            }
        }
    }
    d.messageStandard(14);
    return code;
}

// Any result other than MiseAJourFaite or ModifieParAutre, MiseAJourEchouee included, leads to
// message 16. Yes runs the routine again, No closes without writing, and any other button leaves
// the form open.
IssueModification ModifierEnregistrement(Donnees& d, bool inchange, const std::function<int()>& miseAJour) {
    if (inchange) return IssueModification::Fermer;
    for (;;) {
        switch (miseAJour()) {
        case MiseAJourFaite:
            return IssueModification::Fermer;
        case ModifieParAutre:
            return IssueModification::AutreVersion;
        default:
            break;
        }
        switch (d.messageStandard(16)) {
        case BoutonOui:
            continue;
        case BoutonNon:
            return IssueModification::FermerSansEcrire;
        default:
            return IssueModification::ResterOuvert;
        }
    }
}

bool SupprimerEnregistrement(Donnees& d, const std::function<int()>& suppression,
                             const QString& designation) {
    // Anything but OK on the confirmation leaves the record untouched; after a failed delete, only
    // Yes on message 18 tries again.
    if (d.messageStandard(32, designation) != BoutonOK) return false;
    for (;;) {
        if (suppression() == MiseAJourFaite) return true;
        if (d.messageStandard(18) != BoutonOui) return false;
    }
}
