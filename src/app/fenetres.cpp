/*
 * Registers with the Lanceur singleton one factory per window name, each building its window over
 * the shared Donnees, together with the refusal reason drawn from the installation's state. The
 * lambdas capture donnees, and options, by reference, so both must outlive every later start.
 */
#include "app/fenetres.h"

#include "app/lanceur.h"
#include "app/motifrefus.h"
#include "maintenance/ui/initialisejournee.h"
#include "maintenance/ui/utilitaires.h"
#include "reports/optionsimpression.h"
#include "reports/ui/impression.h"
#include "review/ui/tablepointage.h"
#include "staff/etatinstallation.h"
#include "staff/ui/saisieparametre.h"
#include "staff/ui/tablepersonnel.h"
#include "store/donnees.h"
#include "terminal/ui/fenetretransfert.h"
#include "widgets/nomsfenetres.h"

void EnregistrerFenetres(Donnees& donnees) {
    Q_UNUSED(donnees);
    // Each working window of the main menu is plugged in here as it is built.
    Lanceur::instance().enregistrer(NomFenetre::InitialiseJournee,
                                    [&donnees] { return new InitialiseJournee(donnees); });
    Lanceur::instance().enregistrer(NomFenetre::SaisieParametre,
                                    [&donnees] { return new SaisieParametre(donnees); });
    Lanceur::instance().enregistrer(NomFenetre::FenetreTransfert,
                                    [&donnees] { return new FenetreTransfert(donnees); });
    Lanceur::instance().enregistrer(NomFenetre::TablePersonnel,
                                    [&donnees] { return TablePersonnel::nouvelle(donnees); });
    Lanceur::instance().enregistrer(NomFenetre::TablePointage,
                                    [&donnees] { return TablePointage::nouvelle(donnees); });
    Lanceur::instance().enregistrer(NomFenetre::Utilitaires, [&donnees] { return new Utilitaires(donnees); });
    // The installation state is read afresh at each call, so the reason follows any change to the
    // parameters or the staff made after registration.
    Lanceur::instance().definirMotif(
        [&donnees](const QString& nom) { return MotifRefus(nom, LireEtatInstallation(donnees)); });
}

// Impression is registered separately because it also needs the print options. Until this runs,
// its button starts nothing, since a name with no factory starts nothing.
void EnregistrerImpression(Donnees& donnees, OptionsImpression& options) {
    Lanceur::instance().enregistrer(NomFenetre::Impression,
                                    [&donnees, &options] { return Impression::nouvelle(donnees, options); });
}
