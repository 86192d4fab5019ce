#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <span>

// Serial day numbers, ISO weeks and durations in minutes.
//
// A date is a signed 32-bit day number: consecutive days differ by 1 and 0 means "no date".
// Day 0 is Sunday 28/12/1800, so 01/01/1801 is day 4, every date from 29/12/1800 on is
// positive, and a number divisible by 7 is a Sunday (the weekday is the non-negative
// remainder mod 7, 0 = Sunday ... 6 = Saturday).
//
// Output parameters are pointers; any of them may be null when the caller does not want it.

// Day number of jour/mois/annee. Days and months out of range carry into the neighbouring
// month or year: DateSerie(0, 3, 2008) is 29/02/2008, DateSerie(32, 1, 2008) is 01/02/2008,
// DateSerie(1, 13, 2008) is 01/01/2009. A day a 32-bit number cannot hold gives 0, no date.
qint32 DateSerie(int jour, int mois, int annee);
void DateEnJMA(qint32 date, int* jour, int* mois, int* annee);
int AnneeDe(qint32 date);
// DD/MM/YYYY; empty text for 0.
QString DateEnTexte(qint32 date);
// DD/MM/YYYY (blanks around the numbers and one-digit day or month accepted); 0 when the text
// is not a calendar date from 1801 to 9999.
qint32 TexteEnDate(const QString& texte);
// 0 for a null or invalid QDate; QDateDe(0) is a null QDate.
qint32 DateDe(const QDate& date);
QDate QDateDe(qint32 date);
// 0 = Sunday, 1 = Monday ... 6 = Saturday.
int JourSemaine(qint32 date);
// Today from the application clock (Horloge::courante()).
qint32 Aujourdhui();

// ISO 8601 week number (1 to 53) and the year that week belongs to.
void SemaineDeDate(qint32 date, qint32* semaine, qint32* annee);
// Same, in the widths of POV:NUM_SEMAINE and POV:NUM_ANNEE.
void SemaineDeDate(qint32 date, quint8* semaine, qint16* annee);
// Monday and Sunday of an ISO week. The week is not checked: 0 is the week before week 1,
// and a week past the year's last one runs on into the next year. Any week and year an int
// holds are accepted; when the Monday or the Sunday is beyond a 32-bit date (years in the
// millions, week numbers in the hundreds of millions) both are 0, no date.
void BornesSemaine(int semaine, int annee, qint32* lundi, qint32* dimanche);
// Monday and Sunday of the week holding the date; both 0 for the weeks that straddle the
// limits of a 32-bit date.
void BornesSemaineDeDate(qint32 date, qint32* lundi, qint32* dimanche);
// First (always 1) and last (52 or 53) ISO week of a year.
void SemainesDeLAnnee(int annee, int* premiere, int* derniere);
// "Sem.: " week "/" year: "Sem.: 3/2008"; the week right-aligned in `largeur` positions when
// given ("Sem.:  3/2008" for 2).
QString TexteSemaine(int semaine, int annee, int largeur = 0);
// "Dimanche", "Lundi" ... "Samedi".
QString NomDuJour(qint32 date);

// Durations in minutes as text: hours right-aligned in two positions, a point, then two digits
// of minutes (h.mm) or, with centiemes, of hundredths of an hour (h.cc): 510 gives " 8.30" or
// " 8.50". Hundredths are rounded to the nearest (half up: 22 minutes are 0.37, 31 are 0.52),
// the same way in the text and the decimal form; 59 minutes give 0.98, never a full hour. A sum
// of durations is converted once from its minutes, never added up from rounded values. A
// negative duration is its opposite with a leading "-" before the hours ("-1.05", "-1.08");
// 100 hours or more take as many positions as they need.
QString MinutesEnTexte(qint16 minutes, bool centiemes);
// The same value as a number: 510 gives 8.30 (8.50 with centiemes), to two decimals.
double MinutesEnDecimal(qint32 minutes, bool centiemes);
inline void MinutesEnDecimal(qint32 minutes, bool centiemes, double* destination) {
    if (destination) *destination = MinutesEnDecimal(minutes, centiemes);
}
// Reads h.mm text: "8.30" and "8.3" give 510, "8" 480, ".1" 10, ".01" 1. A comma is taken as
// the point. The value is rounded to two decimals and held within -99.99 .. 99.99; the two
// decimals are not checked against 60 ("8.75" gives 555). Text that is not a number gives 0.
qint32 TexteEnMinutes(const QString& texte);
// Reads an h.mm entry ("10.30", "8", "8.5" is 8.50). Valid when it is a number from 0 up to
// `maximum` minutes, without sign, with a minutes part of at most .59; an empty entry is 0.00.
bool LireHeuresMinutes(const QString& texte, int maximum, int* minutes);

// Sum of the complete pairs (slots 1-2, 3-4 ... 13-14) of a punch line, in minutes; a pair
// with an empty side counts for nothing. Slots beyond 14 are never read.
qint16 TotalDesPaires(std::span<const qint16> ligne);
