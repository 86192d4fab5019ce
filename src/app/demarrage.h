#pragma once

#include "store/chemins.h"
#include "store/dialogue.h"
#include "store/installation.h"

#include <functional>

class Donnees;

// What happens before the frame is shown: the installation checks, then the opening of the
// files the frame keeps.

// Takes the installation directory (its last component must be Kad, in any case), creates
// Data, SaveAuto and SaveManu when missing, builds the file paths and refuses to run while
// another Kad or kad-outil holds the installation. Each refusal has shown its message; the
// application must then end. tenue, when given, keeps the installation for its own life;
// without it the installation is only checked.
IssueInstallation VerifierInstallation(const QString& repertoireCourant, Chemins* chemins,
                                       Installation* tenue = nullptr);

// Why Kad does not start while the installation is held: "Kad est déja en cours d'utilisation"
// for another Kad (or a holder it cannot name); for kad-outil, which of its jobs is running and
// to try again in a moment. occupant: the holder as the lock file names it.
MessageBoite MessageDejaEnCours(const QString& occupant);

struct OuvertureCadre {
    bool sommaireADroite = false;
    bool clesReconstruites = false;
    bool sauvegardeFaite = false;
};

// Opens DATESAVE, ONOFF and PARAMETRE for the life of the frame, rebuilds the keys (through
// reindexer, which waits until it has finished) when the last run did not end normally, marks
// this run as running, and makes the automatic backup at the first start of the day. A file
// failure that cannot be mended ends the application (standard messages).
OuvertureCadre OuvrirFichiersDuCadre(Donnees& donnees, const std::function<void()>& reindexer);

// Marks a normal end (ONO:TEST = 0) and releases DATESAVE and ONOFF.
void FermerFichiersDuCadre(Donnees& donnees);
