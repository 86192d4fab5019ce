#pragma once

#include "store/dialogue.h"
#include "store/erreurs.h"

// The numbered standard messages through which the data store speaks to the user.

// The error text E of a message: the engine's (or, for code 90, the system's) text without
// trailing blanks, a blank and the code in parentheses; at most 150 characters.
QString TexteErreurMessage(const ErreurFichier& erreur);

// Message n built with E, T1 and T2. Returns an empty caption for an unknown number.
MessageBoite MessageStandard(int numero, const ErreurFichier& erreur, const QString& t1, const QString& t2);

// Halt text of the messages that end the application (1 to 5), empty for the others.
QString TexteArret(int numero);

// A backup copy refused because the data file `fichier` is damaged. With `copiePrecedente` the
// earlier copy `copie` was kept; otherwise there was none and the file has no copy.
MessageBoite MessageCopieRefusee(const ErreurFichier& erreur, const QString& fichier, const QString& copie,
                                 bool copiePrecedente);
