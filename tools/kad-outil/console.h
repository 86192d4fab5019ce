#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

// Exit codes of kad-outil, from the best to the worst: a run keeps the worst it met.
enum CodeSortie : int {
    SortieOk = 0,
    SortieOptions = 1,
    SortieInstallation = 2,
    SortieIncomplet = 3,
    SortieErreurFichier = 4,
};

// The tool's two outputs: data on the standard output (CSV, help), every message on the
// standard error, in French, one line each, as UTF-8.
struct Console {
    QIODevice& sortie;
    QIODevice& erreurs;
    // Also receives every message when set (the collection's log file).
    std::function<void(const QString&)> copie;

    void message(const QString& ligne) {
        erreurs.write((ligne + QLatin1Char('\n')).toUtf8());
        if (copie) copie(ligne);
    }
};

// The worse of two exit codes.
inline int Pire(int a, int b) {
    return a > b ? a : b;
}
