/*
 * Decides whether a day lies in the closed pay period, and reads the closing date from the
 * parameters file. LireDateCloture opens a connection and PARAMETRE table of its own, reads only
 * the first record, closes, and returns 0 on any failure.
 */
#include "punches/cloture.h"

#include "punches/dates.h"
#include "store/chemins.h"
#include "store/connexion.h"
#include "store/fichier.h"
#include "store/fichiers.h"

bool JourClos(const PARAMETRE& parametre, qint32 jour) {
    return JourClos(parametre.DATE_CLOTURE, jour);
}

QString TextePeriodeClose(qint32 dateCloture) {
    // A date of 0 or below means nothing is closed, as in JourClos.
    if (dateCloture <= 0) return {};
    return QStringLiteral("Période close jusqu'au %1").arg(DateEnTexte(dateCloture));
}

qint32 LireDateCloture(const Chemins& chemins) {
    Connexion connexion;
    connexion.choisirFichierControle(chemins.controle);
    Table<PARAMETRE> parametre(connexion, DescriptionParametre());
    parametre.changerChemin(chemins.parametre);
    // A file that cannot be opened reads as 0, the same as nothing closed.
    if (parametre.ouvrir(Acces::RienRefuse) != FichierOk) return 0;
    qint32 date = 0;
    if (parametre.positionnerDebut() == FichierOk && parametre.suivant() == FichierOk)
        date = parametre.tampon.DATE_CLOTURE;
    parametre.fermer();
    return date;
}
