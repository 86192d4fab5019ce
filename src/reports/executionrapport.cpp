/*
 * Creates the report procedure for the kind named in the parameters and passes each step of a run
 * on to it. When the kind has no procedure, the run does not start, counts as finished at 100
 * percent and has no pages.
 */
#include "reports/executionrapport.h"

#include "reports/procedurerapport.h"
#include "reports/sortesrapport.h"

std::unique_ptr<ProcedureRapport> CreerProcedure(Donnees& donnees, const ParametresRapport& p) {
    SorteRapport sorte;
    if (!SorteDeNumero(Numero(p.sorte), &sorte)) return nullptr;
    return Definition(sorte).creer(donnees, p);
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

const SourcePages& ExecutionRapport::pages() const {
    // The static empty list gives a reference that outlives the call when there is no procedure.
    static const QList<PageRapport> rien;
    static const ListePages aucune(rien);
    return procedure ? procedure->pages() : aucune;
}

const SourcePages& ExecutionRapport::executer() {
    // Slices of 1000 records until `tranche` reports the end; when `demarrer` fails, no record is
    // printed.
    if (demarrer())
        while (!tranche(1000)) {
        }
    return pages();
}

QList<PageRapport> GenererRapport(Donnees& donnees, const ParametresRapport& parametres) {
    ExecutionRapport execution(donnees, parametres);
    return ToutesLesPages(execution.executer());
}
