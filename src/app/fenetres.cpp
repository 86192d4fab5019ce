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

void EnregistrerFenetres(Donnees& donnees) {
    Q_UNUSED(donnees);
    // Each working window of the main menu is plugged in here as it is built.
    Lanceur::instance().enregistrer(QStringLiteral("InitialiseJournee"),
                                    [&donnees] { return new InitialiseJournee(donnees); });
    Lanceur::instance().enregistrer(QStringLiteral("SaisieParametre"),
                                    [&donnees] { return new SaisieParametre(donnees); });
    Lanceur::instance().enregistrer(QStringLiteral("FenetreTransfert"),
                                    [&donnees] { return new FenetreTransfert(donnees); });
    Lanceur::instance().enregistrer(QStringLiteral("TablePersonnel"),
                                    [&donnees] { return TablePersonnel::nouvelle(donnees); });
    Lanceur::instance().enregistrer(QStringLiteral("TablePointage"),
                                    [&donnees] { return TablePointage::nouvelle(donnees); });
    Lanceur::instance().enregistrer(QStringLiteral("Utilitaires"),
                                    [&donnees] { return new Utilitaires(donnees); });
    Lanceur::instance().definirMotif(
        [&donnees](const QString& nom) { return MotifRefus(nom, LireEtatInstallation(donnees)); });
}

void EnregistrerImpression(Donnees& donnees, OptionsImpression& options) {
    Lanceur::instance().enregistrer(QStringLiteral("Impression"),
                                    [&donnees, &options] { return Impression::nouvelle(donnees, options); });
}
