#include "store/reindex.h"

#include "store/donnees.h"

namespace {

void Reconstruire(Fichier* f, const std::function<void(double)>& avancement) {
    const bool dejaOuvert = f->estOuvert();
    const int ouverture = dejaOuvert ? int(AccesRefuse) : f->ouvrir(Acces::ToutRefuse);
    bool reconstruit = false;
    if (ouverture == FichierOk) {
        if (f->verrouiller(2) == FichierOk) {
            f->reconstruireCles(avancement);
            reconstruit = true;
        }
        f->deverrouiller();
        f->fermer();
    }
    // Held by another user, or its keys too damaged to open: rebuilt once all the same,
    // others being allowed to read. A missing file is not created.
    if (!reconstruit && ouverture != FichierAbsent) {
        const bool ouvert = !dejaOuvert && f->ouvrir(Acces::EcritureRefusee) == FichierOk;
        f->reconstruireCles(avancement);
        if (ouvert) f->fermer();
    }
}

} // namespace

void ReindexerFichiers(Donnees& donnees, const std::function<void(int)>& progression,
                       const std::function<void(double)>& avancement) {
    const bool onoffUtilise = donnees.compteur(donnees.onoff) > 0 && donnees.onoff.estOuvert();
    const bool datesaveUtilise = donnees.compteur(donnees.datesave) > 0 && donnees.datesave.estOuvert();
    donnees.onoff.fermer();
    donnees.datesave.fermer();

    int etape = 0;
    for (Fichier* f : donnees.fichiersReindex()) {
        if (progression) progression(++etape);
        Reconstruire(f, avancement);
    }
    // The log's keys are rebuilt too, its entries kept; it adds no step to the six.
    Reconstruire(&donnees.correction, avancement);
    Reconstruire(&donnees.reseau, avancement);

    if (onoffUtilise) donnees.ouvrirStandard(donnees.onoff);
    if (datesaveUtilise) donnees.ouvrirStandard(donnees.datesave);
}
