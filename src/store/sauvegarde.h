#pragma once

#include "store/chemins.h"

#include <QString>
#include <QStringList>

// Copies of the data files into a backup directory. A keyed file is copied through the
// engine's online backup, so a copy taken while Kad has it open is a consistent file; text
// files are copied as they are. Each copy replaces the earlier one only once it is complete.

// Copies one file; false when the source is missing or the copy failed (nothing replaced then).
bool CopierFichierDonnees(const QString& source, const QString& destination);

// Copies Parametr.kdb, TypModem.kdb, Personne.kdb, PointVal.kdb, then Origin00.txt to
// Origin50.txt into a backup directory; a file that is missing or cannot be copied is skipped.
// Returns the names copied.
QStringList SauvegarderDonnees(const Chemins& chemins, const QString& repertoire);

// The daily automatic backup: Parametr.kdb, TypModem.kdb, Personne.kdb, PointVal.kdb, then
// Origin00.txt to Origin50.txt, into the automatic backup directory. A file that is missing or
// cannot be copied is skipped. Returns the names copied.
QStringList SauvegardeAutomatique(const Chemins& chemins);
