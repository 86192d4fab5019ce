#pragma once

#include <QString>
#include <QStringList>

// Punches dated outside the dates Kad files (a terminal whose clock lost its date stamps them
// years off) are kept in a text file of the data directory, in the raw punch file's layout,
// rather than lost with the terminal's memory or the archived raw file.
inline const QString NomHorsDates = QStringLiteral("HorsDates.txt");

// Appends the lines the file does not hold yet (a raw file kept and read again must not add
// them twice), each with CR LF, and flushes them to the disk itself. False, with the reason,
// when they could not be written.
bool GarderHorsDates(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);
