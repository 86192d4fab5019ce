/*
 * Maps a window name and the installation state to the first requirement that is missing, checking
 * parameters before terminals or employees.
 */
#include "app/motifrefus.h"

#include "staff/etatinstallation.h"
#include "widgets/nomsfenetres.h"

namespace {

QString SansParametres(const QString& bouton) {
    return bouton + QStringLiteral(" : les paramètres n'ont pas encore été enregistrés. Cliquez sur "
                                   "Paramètres, vérifiez-les puis cliquez sur OK.");
}

QString SansEmploye(const QString& bouton) {
    return bouton + QStringLiteral(" : aucun employé n'est enregistré. Créez d'abord les employés avec le "
                                   "bouton Personnel.");
}

} // namespace

QString MotifRefus(const QString& fenetre, const EtatInstallation& etat) {
    if (fenetre == NomFenetre::FenetreTransfert) {
        // Transfer needs saved parameters first, then a time clock marked as used.
        if (!etat.parametres) return SansParametres(QStringLiteral("Transférer"));
        if (!etat.terminalUtilise)
            return QStringLiteral("Transférer : aucune pointeuse n'est utilisée. Cochez-en une dans "
                                  "Paramètres, puis cliquez sur OK.");
    } else if (fenetre == NomFenetre::TablePersonnel) {
        // Personnel needs only the parameters, and Corriger needs the parameters and then at least
        // one employee.
        if (!etat.parametres) return SansParametres(QStringLiteral("Personnel"));
    } else if (fenetre == NomFenetre::TablePointage) {
        if (!etat.parametres) return SansParametres(QStringLiteral("Corriger"));
        if (!etat.employes) return SansEmploye(QStringLiteral("Corriger"));
    } else if (fenetre == QLatin1String("Impression")) {
        if (!etat.employes) return SansEmploye(QStringLiteral("Imprimer"));
    }
    // Any other window, or one whose requirements are all met, gets an empty reason.
    return {};
}
