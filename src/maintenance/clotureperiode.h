#pragma once

#include "store/dialogue.h"
#include "store/erreurs.h"

#include <QString>

class Donnees;

// Closing a pay period and reopening it, without the window: PAR:DATE_CLOTURE and the entry of
// the correction log that tells who did it, written together or not at all.

enum class RefusCloture {
    Aucun,
    DejaClose, // on or before the current closing date: that would be a reopening
    Future,    // today or later: punches of that day may still come
};

// Whether the period up to `date` may be closed, given the current closing date and today.
RefusCloture VerifierCloture(qint32 actuelle, qint32 date, qint32 aujourdhui);
// Why it may not, in words.
QString TexteRefusCloture(RefusCloture refus, qint32 actuelle, qint32 date);

// The question asked before closing (default button: Non).
MessageBoite QuestionCloture(qint32 date);
// The question asked before reopening the period closed up to `actuelle`, which then stays
// closed up to `precedente` (0: nothing) (default button: Non).
MessageBoite QuestionReouverture(qint32 actuelle, qint32 precedente);

// The current closing date (0: nothing closed), PARAMETRE being read for it.
qint32 DateCloture(Donnees& donnees);
// The closing date before the current one, as the correction log remembers it: the latest
// closing entry earlier than the current date (0 when none).
qint32 CloturePrecedente(Donnees& donnees);

// Closes the period up to `date`, refused as VerifierCloture says (*refus, engine code 0 and
// nothing written). On a file failure the standard update message names the file and the
// engine code is returned.
int Cloturer(Donnees& donnees, qint32 date, qint32 aujourdhui, RefusCloture* refus = nullptr);
// Reopens the last closed period, back to the closing before it, with the reason (required:
// an empty one is refused with FichierInvalide and nothing written). *nouvelle gets the
// closing date that remains.
int Rouvrir(Donnees& donnees, const QString& motif, qint32* nouvelle = nullptr);
