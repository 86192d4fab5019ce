/*
 * Reads and rewrites the terminals' network addresses in the reseau table, acquiring it for each
 * call. Reading numbers every slot, then overlays each valid record. Writing deletes every record
 * and adds back the valid entries for terminals 2 to 16, all in one transaction.
 */
#include "store/reseaux.h"

#include "store/donnees.h"
#include "store/fichiers.h"
#include "store/texte1252.h"

namespace {

// Terminal 1 never passes. Only terminals 2 to 16 with a non-blank host and a port from 1 to 65535
// do.
bool Valide(const RESEAU& r) {
    return r.TERMINAL >= 2 && r.TERMINAL <= 16 && !r.HOTE.trimmed().isEmpty() && r.PORT >= 1 &&
           r.PORT <= 65535;
}

} // namespace

AdressesReseau LireReseaux(Donnees& donnees) {
    AdressesReseau adresses;
    // Each slot carries its terminal number even when no record fills it.
    for (int n = 1; n <= 16; ++n)
        adresses[size_t(n - 1)].TERMINAL = quint8(n);
    FichiersAcquis fichiers(donnees, {&donnees.reseau});
    Table<RESEAU>& table = donnees.reseau;
    if (!table.estOuvert()) return adresses;
    table.positionnerDebut();
    while (table.suivant() == FichierOk) {
        RESEAU r = table.tampon;
        r.HOTE = r.HOTE.trimmed();
        // A later valid record for the same terminal overwrites an earlier one.
        if (Valide(r)) adresses[size_t(r.TERMINAL - 1)] = r;
    }
    return adresses;
}

bool EcrireReseaux(Donnees& donnees, const AdressesReseau& adresses) {
    FichiersAcquis fichiers(donnees, {&donnees.reseau});
    Table<RESEAU>& table = donnees.reseau;
    Connexion& connexion = donnees.connexion();
    if (!table.estOuvert() || connexion.commencer() != FichierOk) return false;
    bool fait = true;
    // Every record goes, then those wanted come back: a file damaged by hand holds no stray one.
    table.positionnerDebut();
    while (fait && table.suivant() == FichierOk)
        fait = table.supprimer() == FichierOk;
    for (int n = 2; fait && n <= 16; ++n) {
        RESEAU r = adresses[size_t(n - 1)];
        // The slot's index sets the terminal number, whatever TERMINAL the caller left there.
        r.TERMINAL = quint8(n);
        r.HOTE = ClipTexte(r.HOTE.trimmed(), 60);
        if (!Valide(r)) continue;
        table.tampon = r;
        fait = table.ajouter() == FichierOk;
    }
    if (fait && connexion.valider() == FichierOk) return true;
    donnees.sauverErreur(fait ? connexion.derniereErreur() : table.erreur()); // rolls back
    return false;
}

QString TexteAdresse(const RESEAU& adresse) {
    return QStringLiteral("%1:%2").arg(adresse.HOTE.trimmed()).arg(adresse.PORT);
}
