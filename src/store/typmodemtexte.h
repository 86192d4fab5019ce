#pragma once

#include "store/fichier.h"
#include "store/records.h"

#include <QList>
#include <QString>
#include <QStringList>

// The modem types delivered with the installation are kept as text (resources/typmodem.txt)
// and loaded into TYPMODEM by the kad-typmodem tool; Kad itself only reads TYPMODEM.
//
// Text format, UTF-8, one "key = value" a line; blank lines and lines starting with "#" are
// ignored. A row starts at "nom" and takes the lines that follow until the next "nom":
//   nom = Modem standard Hayes        (TYPMOD:NOM_MODEM, 1 to 60 characters)
//   terminal = KT2200                 (TYPMOD:TERMINAL, at most 7)
//   commande 1 = ATZ[13]              (TYPMOD:COMMANDE element N, N = 1 to 30, at most 60)
//   reponse 1 = *                     (TYPMOD:REPONSE element N; "réponse" is accepted too)
// Values are taken from the first non-blank character after "=" to the end of the line, trailing
// blanks dropped; they are stored as written ("[13]" and "!" comments are read by the link
// layer). Elements not given stay blank.

struct LectureTypModem {
    QList<TYPMODEM> lignes;
    QStringList erreurs; // "ligne N : why", empty when the text is sound
    bool ok() const { return erreurs.isEmpty(); }
};

LectureTypModem LireTypModemTexte(const QString& texte);
LectureTypModem LireTypModemFichier(const QString& chemin);

// Writes the rows into the open TYPMODEM file in one transaction: a row whose key (terminal,
// name) exists replaces it, the others are added. Returns 0 or the engine's code, nothing being
// written then.
int ChargerTypModem(Table<TYPMODEM>& fichier, const QList<TYPMODEM>& lignes, int* ajoutees = nullptr,
                    int* remplacees = nullptr);
