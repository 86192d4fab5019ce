#pragma once
#include "reports/pagerapport.h"
#include "reports/parametresrapport.h"

#include <memory>
class Donnees;
class ProcedureRapport;
// One report run, driven by the progress window's timer (or by a loop in tests and tools).
class ExecutionRapport {
public:
    ExecutionRapport(Donnees& donnees, const ParametresRapport& parametres);
    ~ExecutionRapport(); // releases the files it acquired
    // Acquires the files and reads up to the first selected record (kind 7 counts first). False when no
    // record is selected or a file could not be read: the run ends silently (messages already shown).
    bool demarrer();
    // Prints up to `n` selected records; true once the end of the file is reached and the pages are closed.
    bool tranche(int n = 1000);
    int pourcentage() const; // 0..100 of the bytes read
    bool termine() const;
    // The pages, read one at a time (they carry their footers once the run is over).
    const SourcePages& pages() const;
    // The whole run at once; the pages stay here.
    const SourcePages& executer();

private:
    std::unique_ptr<ProcedureRapport> procedure;
};
// The whole run without a window: empty when nothing is selected.
QList<PageRapport> GenererRapport(Donnees& donnees, const ParametresRapport& parametres);
