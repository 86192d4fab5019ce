#pragma once

#include "store/records.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// An employee's day rules: entry and exit rounding with tolerance and offset, the day a punch
// belongs to, the programme and user lines of a day record, the weekly rounding and whether
// the employee is expected on a day. Pure functions over plain values and records.
//
// Times are minutes from the day record's midnight (1440 and more: after the next midnight).

// One rounding grid: the times decalage + k * pas, with a tolerance; pas 0 is no rounding.
struct RegleArrondi {
    int pas = 0;
    int tolerance = 0;
    int decalage = 0;
};

// Numeric value of a rounding code ("00" ... "60"); 0 for a blank, negative or unreadable code.
int PasArrondi(const QString& code);
RegleArrondi RegleEntree(const PERSONNEL& per);
RegleArrondi RegleSortie(const PERSONNEL& per);

// Entry: from 01:00 on, the first grid time at or after t - tolerance (a punch up to the
// tolerance late goes back to the grid time it just passed). Each grid time g collects the
// punches from g - pas + tolerance + 1 to g + tolerance. Earlier in the night the formula's
// quotient may be negative and is truncated toward zero, as the formula has always done.
int ArrondiEntree(int t, const RegleArrondi& regle);
// Exit: from 01:00 on, the last grid time at or before t + tolerance. Each grid time g collects
// the punches from g - tolerance to g + pas - tolerance - 1.
int ArrondiSortie(int t, const RegleArrondi& regle);
int ArrondiEntree(int t, const PERSONNEL& per);
int ArrondiSortie(int t, const PERSONNEL& per);

// Rebuilds POINTAGE_PROGRAMME from POINTAGE_ORIGINE: entries (odd slots) and exits (even
// slots) rounded, then made strictly ascending and kept within 0 .. 2879. Returns the number
// of punches in the programme line; with no punch in the origin line nothing is written and
// 0 is returned.
int CalculProgramme(POINTVAL& pov, const PERSONNEL& per);

// 1 when slots 1 to 14 of the programme and user lines differ (the operator corrected the
// day), else 0. Taken on the record as it stood before a new punch is merged.
quint8 LigneModifiee(const POINTVAL& pov);
// After CalculProgramme returned n: unless the day was corrected (MODIF 1), the user line's
// slots 1 to n take the programme values; TOTAL then becomes the user line's pairs total.
void RafraichirUtilisateur(POINTVAL& pov, int n);

// Which day record a raw punch (date, heure 0 .. 1439) belongs to.
struct JourPointage {
    qint32 jour = 0;     // the punch's date, or the day before
    qint16 heure = 0;    // heure, or heure + 1440 in the day before's record
    bool veille = false; // true when it goes to the day before
};
// veille: the employee's day record of date - 1, or nullptr when there is none.
JourPointage JourDuPointage(qint32 date, int heure, const PERSONNEL& per, const POINTVAL* veille);

// The four outcomes, by day and by whether its record already exists.
enum class IssuePointage { VeilleACreer, VeilleExistante, JourACreer, JourExistant };
IssuePointage IssueDuPointage(const JourPointage& jour, bool enregistrementExiste);
// "j-1=oui", "j-1=non", "j=oui", "j=non".
QString TexteIssue(IssuePointage issue);

// Weekly total rounded by PER:ARRONDI_SEMAINE: "+NN" up and "-NN" down to a multiple of NN;
// "000" and any code outside the list keep the total.
qint32 ArrondiSemaine(qint32 total, const QString& code);

// The three rounding lists as the employee form offers them; the stored code is the first
// two (entry, exit) or three (weekly) characters of an entry.
const QStringList& ArrondisEntree();
const QStringList& ArrondisSortie();
const QStringList& ArrondisSemaine();
// The entry of a list whose code is code (trailing blanks ignored); empty when none.
QString LibelleArrondi(const QStringList& liste, const QString& code);

// Index 0 to 9 of the first inactivity period holding the date, -1 when none.
int PeriodeInactivite(const PERSONNEL& per, qint32 date);
// The date lies from the hire date to the leave date, both included.
bool EstEmbauche(const PERSONNEL& per, qint32 date);
// The employee is not expected that day: inside an inactivity period or not employed.
bool JourInactif(const PERSONNEL& per, qint32 date);
// The empty day record of an active day: identity copied from the employee, the date with
// its ISO week, totals and flags 0, terminals 1, every punch slot empty.
POINTVAL JourVide(const PERSONNEL& per, qint32 date);
