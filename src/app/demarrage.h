#pragma once

#include "store/chemins.h"
#include "store/dialogue.h"
#include "store/installation.h"
#include "store/sauvegarde.h"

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
    QStringList migres; // the files of an older version brought to the current layouts
};

// The copies of the automatic backup, given to whoever runs them; they show nothing and touch
// nothing but the files they copy, so they may run in a thread of their own.
using CopiesSauvegarde = std::function<void(const AvancementSauvegarde& avancement)>;
// Runs the copies and returns once they are all done (the frame shows them on a progress line);
// `ouverture` is what the opening has found so far (the summary's side).
using ExecutionSauvegarde =
    std::function<void(const OuvertureCadre& ouverture, const CopiesSauvegarde& copies)>;

// Opens DATESAVE, ONOFF and PARAMETRE for the life of the frame, rebuilds the keys (through
// reindexer, which waits until it has finished) when the last run did not end normally, marks
// this run as running, and makes the automatic backup at the first start of the day: its copies
// through executer (here, at once, without one), then the messages of the files refused and the
// date of the backup. A file failure that cannot be mended ends the application (standard
// messages). Files left by an older version are then brought to the current layouts, after the
// backup; a failure of that changes nothing and ends the application after its message.
OuvertureCadre OuvrirFichiersDuCadre(Donnees& donnees, const std::function<void()>& reindexer,
                                     const ExecutionSauvegarde& executer = {});

// Marks a normal end (ONO:TEST = 0) and releases DATESAVE and ONOFF.
void FermerFichiersDuCadre(Donnees& donnees);
