#pragma once

#include "store/records.h"

#include <QString>
#include <QtGlobal>
#include <array>

// The cells of a day's punch line in the correction grid: fourteen times of day in the h.mm
// form, blank for an empty slot. The line is read in order: the first value that is not
// greater than the one before crosses midnight and counts 1440 minutes more, as do all after
// it; a line may cross midnight once.

constexpr int CasesParJour = PointagesParJour;
using CellulesJour = std::array<QString, CasesParJour>;
using MinutesJour = std::array<qint16, CasesParJour>;

// A stored slot as the grid shows it: 0 to 1439 as it is, 1440 to 2879 less 1440, anything
// else blank.
QString TexteCellule(qint16 valeur);

// A typed cell: blank, or up to five spaces, points and digits 0 to 9 read as hours and two
// decimals of minutes ("8" 8.00, ".3" 0.30, ".01" 0.01), hours 0 to 23 and minutes 0 to 59. On
// success *texte gets the cell as the grid writes it (h.mm, or empty).
bool LireCellule(const QString& saisie, QString* texte);

// Why LireCellule refuses a text.
enum class RefusCellule {
    Aucun,     // taken
    Caractere, // a character other than a space, a point or an ASCII digit ("8h3", full-width digits)
    Forme,     // not hours and at most two decimals ("8.3.1", "1.234", ".", "8 3", six characters)
    Heures,    // hours above 23
    Minutes,   // minutes above 59
};
// *caractere gets the first character refused (both halves of a surrogate pair).
RefusCellule MotifRefusCellule(const QString& saisie, QString* caractere = nullptr);

// The day and the slot as the operator reads them: "Mardi 15/04/2008, sortie 2". Odd slots are
// entries, even slots exits, numbered by pair.
QString NomCase(qint32 date, int s);
// The grid's red line for a refused cell: which cell, why, and what is allowed.
QString AvisCelluleRefusee(qint32 date, int s, const QString& saisie);
// The same for a line that would cross midnight a second time at slot s.
QString AvisDoubleMinuit(qint32 date, int s);

// The minutes of a cell holding 0.00 to 23.59; -1 for a blank cell or any other text.
int MinutesCellule(const QString& cellule);

// Index (0-based) of the cell where the line crosses midnight a second time, -1 when it does
// not. Cells that do not hold a valid time are skipped.
int SecondPassageMinuit(const CellulesJour& cellules);

// The line as stored: -9999 for a cell that is blank or does not hold 0.00 to 23.59, else its
// minutes with 1440 added for each crossing of midnight before it.
MinutesJour MinutesLigne(const CellulesJour& cellules);

// Total of the complete pairs (1-2, 3-4 ... 13-14), exits and entries taken with the midnight
// rule.
qint32 TotalCellules(const CellulesJour& cellules);
