#pragma once

#include "etat.h"
#include "terminal.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// An option that concerns one terminal, kept in the order given.
struct OptionTerminal {
    QString nom;    // without the leading dashes
    QString valeur; // empty for a switch
};

// The command line. Terminal options apply to the terminal declared last (--local or
// --remote NUMBER); given before any such declaration they apply to every terminal.
struct Options {
    QString etat;
    bool dump = false;
    bool aide = false;
    bool local = false;
    bool modem = false;
    QStringList distants;
    std::optional<bool> cadence;
    std::optional<int> gardeMs;
    std::optional<int> delaiNumerotationMs;
    QString lienLocal, lienModem;
    bool trace = false;
    bool echoSansCr = false;
    bool ignoreEchoOff = false;
    // The local terminal behind a device server on this TCP port of localhost (0: any free one)
    // instead of a pseudo-terminal, raw or with RFC 2217, and the server's faults.
    std::optional<int> tcp;
    bool rfc2217 = false;
    int tcpCouperApres = -1;
    int tcpBloquerApres = -1;
    int tcpRefuser = 0;
    QList<OptionTerminal> communes;
    QList<OptionTerminal> pourLocal;
    QMap<QString, QList<OptionTerminal>> pourDistant;
};

bool LireOptions(const QStringList& arguments, Options& options, QString* erreur);

// Applies terminal options in order. The first fault option of a run replaces the faults kept
// in the state (*defautsRemis remembers it across calls for one terminal).
bool AppliquerOptions(Terminal& terminal, const QList<OptionTerminal>& options, bool* defautsRemis,
                      QString* erreur);

// What to simulate, from the command line over the state loaded from the state file: the
// terminals declared, the modem, its settings and every terminal option. False, with the
// reason, for a command line that does not fit (nothing to simulate, a punch that does not fit).
bool PreparerEtat(const Options& options, Etat& etat, QString* erreur);

extern const char* const TexteAide;
