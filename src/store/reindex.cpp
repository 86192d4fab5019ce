#include "store/reindex.h"

#include "store/donnees.h"

void ReindexerFichiers(Donnees& donnees, const std::function<void(int)>& progression) {
    const bool onoffUtilise = donnees.compteur(donnees.onoff) > 0 && donnees.onoff.estOuvert();
    const bool datesaveUtilise = donnees.compteur(donnees.datesave) > 0 && donnees.datesave.estOuvert();
    donnees.onoff.fermer();
    donnees.datesave.fermer();

    int etape = 0;
    for (Fichier* f : donnees.fichiersReindex()) {
        if (progression) progression(++etape);
        f->envoyer(QStringLiteral("recover=1"));
        const bool dejaOuvert = f->estOuvert();
        if (!dejaOuvert) f->ouvrir(Acces::EcritureRefusee);
        f->reconstruireCles();
        f->envoyer(QStringLiteral("FULLBUILD=ON"));
        if (!dejaOuvert) f->fermer();
        // The second pass needs the file to itself; one that another user holds keeps the first.
        if (!dejaOuvert && f->ouvrir(Acces::ToutRefuse) == FichierOk) {
            if (f->verrouiller(2) == FichierOk) {
                f->envoyer(QStringLiteral("FULLBUILD=ON"));
                f->reconstruireCles();
            }
            f->deverrouiller();
            f->fermer();
        }
        f->envoyer(QStringLiteral("recover=1"));
    }

    if (onoffUtilise) donnees.ouvrirStandard(donnees.onoff);
    if (datesaveUtilise) donnees.ouvrirStandard(donnees.datesave);
}
