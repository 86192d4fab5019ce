#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

// The month grid of the date picker: 37 cells in rows of seven, Monday first, and the twelve
// month names. Plain values only, so the grid is checked without a window.

namespace Calendrier {

constexpr int PremiereAnnee = 1980;
constexpr int DerniereAnnee = 2099;
constexpr int NombreCellules = 37;

// "Janvier" ... "Décembre".
const QStringList& NomsDesMois();
// Title of a shown month: the month's name, a blank and the year ("Mars 2008").
QString TitreDuMois(int mois, int annee);

// 31, 30 for April, June, September and November; February has 29 days in years divisible
// by 4 (true for every year the picker shows).
int JoursDansLeMois(int mois, int annee);

// Day number shown by each cell (index 0 is cell 1), 0 for a blank cell.
std::array<int, NombreCellules> CellulesDuMois(int mois, int annee);

// Index (0 to 36) of the cell showing day `jour` of the month, -1 when the month is shorter.
int CelluleDuJour(int jour, int mois, int annee);

} // namespace Calendrier
