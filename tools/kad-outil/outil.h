#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

// Runs kad-outil with its arguments (the program's name left out) on the installation in
// `repertoire` (the current directory for the program), writing data to `sortie` and messages
// to `erreurs`. Returns the exit code (see console.h). Message boxes of the logic are written to
// `erreurs` with the answer taken (the safe default), so that nothing ever waits for a person.
int ExecuterOutil(const QStringList& arguments, const QString& repertoire, QIODevice& sortie,
                  QIODevice& erreurs);
