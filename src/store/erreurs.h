#pragma once

#include <QString>

// Codes of the keyed file engine. Every operation leaves one of them (0 on success) with a text;
// callers test the code after each call.
enum CodeFichier : int {
    FichierOk = 0,
    FichierAbsent = 2,       // file not found
    AccesRefuse = 5,         // access denied (another user holds it exclusively)
    FichierVerrouille = 32,  // file locked
    PasDEnregistrement = 33, // no record available: end of a read loop
    CleAbsente = 35,         // no record with that key
    CleDupliquee = 40,       // duplicate key
    ClesInvalides = 46,      // keys damaged
    FichierInvalide = 47,    // file not matching its layout
    DejaOuvert = 52,         // file already open
    ModifieAilleurs = 89,    // record changed by another station
    ErreurSysteme = 90,      // error of the system below
    ServeurInjoignable = 91, // database server down, unreachable or connection lost
};

// An engine outcome: the code, its text and, for code 90, the system's own code and text.
struct ErreurFichier {
    int code = FichierOk;
    QString texte;
    int codeSysteme = 0;
    QString texteSysteme;

    bool ok() const { return code == FichierOk; }
    static ErreurFichier de(int code, const QString& detail = {});
    static ErreurFichier systeme(int errnoValue, const QString& contexte = {});
};

// The engine's wording of a code.
QString TexteErreurFichier(int code);
