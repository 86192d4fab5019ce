#pragma once
#include <QString>
#include <QtGlobal>

// How the reports write their values.

// A punch slot: 0 to 1439 as MinutesEnTexte, 1440 to 2879 as the time after midnight, anything
// else (an empty slot) blank.
QString TextePointage(qint16 valeur, bool centiemes);
// A day total: MinutesEnTexte (the texts of 0 to 1439 minutes are shared).
QString TexteDuree(qint16 minutes, bool centiemes);
// A week, employee or grand total: MinutesEnDecimal with two decimals, right-aligned in
// `positions` (a wider value keeps all its digits).
QString TexteTotal(qint32 minutes, bool centiemes, int positions = 6);
// Week number on two digits.
QString TexteSemaine(int semaine);
// Labels of the rounding codes; a code outside the list reads as no rounding.
QString LibelleArrondiSemaine(const QString& code);
QString LibelleArrondiEntree(const QString& code);
QString LibelleArrondiSortie(const QString& code);
