#include "reports/executionrapport.h"

#include "reports/rapportpointages.h"

std::unique_ptr<ProcedureRapport> CreerProcedure(Donnees& donnees, const ParametresRapport& p) {
    switch (p.sorte) {
    case 1:
        return CreerListePersonnel(donnees, p);
    case 2:
    case 3:
    case 6:
        return CreerPointagesUtilisateur(donnees, p);
    case 4:
    case 5:
        return CreerPointagesOrigineUtilisateur(donnees, p);
    case 7:
        return CreerTotalPeriode(donnees, p);
    case 8:
        return CreerEditionControle(donnees, p);
    default:
        return nullptr;
    }
}

ExecutionRapport::ExecutionRapport(Donnees& donnees, const ParametresRapport& parametres)
    : procedure(CreerProcedure(donnees, parametres)) {}

ExecutionRapport::~ExecutionRapport() = default;

bool ExecutionRapport::demarrer() {
    return procedure && procedure->demarrer();
}

bool ExecutionRapport::tranche(int n) {
    return !procedure || procedure->tranche(n);
}

int ExecutionRapport::pourcentage() const {
    return procedure ? procedure->pourcentage() : 100;
}

bool ExecutionRapport::termine() const {
    return !procedure || procedure->termine();
}

const QList<PageRapport>& ExecutionRapport::pages() const {
    static const QList<PageRapport> aucune;
    return procedure ? procedure->pages() : aucune;
}

QList<PageRapport> GenererRapport(Donnees& donnees, const ParametresRapport& parametres) {
    ExecutionRapport execution(donnees, parametres);
    if (!execution.demarrer()) return {};
    while (!execution.tranche(1000)) {
    }
    return execution.pages();
}
