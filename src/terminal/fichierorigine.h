#pragma once

#include <QString>
#include <QStringList>

// Appends lines to the raw punch file, each followed by CR LF, and forces them to disk before
// returning, so that a terminal's memory is never reset while its punches exist only in memory.
// Returns false, with the reason in erreur, when the file cannot be written.
bool AjouterAOrigine(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);
