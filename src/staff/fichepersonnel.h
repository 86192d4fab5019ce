#pragma once

#include "store/records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The rules of the employee form that need no window: the defaults of a new employee, the
// employee-number rule, the narrowing of tolerances, the hours.minutes entries, the rounding
// examples and the inactivity periods.

// Leave date of an employee who has not left: 31/12/2099.
qint32 DateDebaucheOuverte();

// A new employee: card 1, 4 punches a day, no rounding, day extension 10.00, message shown
// from today to tomorrow, hired today and not leaving, allowed on every terminal.
void PreparerNouvelEmploye(PERSONNEL& per, qint32 aujourdhui);

// The card number written with ten digits, zero-filled: 42 gives "0000000042".
QString MatriculeDeCarte(int carte);
// A blank employee number takes the card's; true when it did.
bool CompleterMatricule(PERSONNEL& per);

// Highest tolerance and offset a rounding step allows: none without rounding, less than the
// step for steps up to 15 minutes, 15 (offset 59) above.
int ToleranceMaximale(int pas);
int DecalageMaximal(int pas);

// Maximum of the two hours.minutes entries, in minutes.
constexpr int DecalageMinuitMaximal = 720; // 12.00
constexpr int ExtensionMaximale = 840;     // 14.00

// "0.00", "10.00": how the form shows such a value.
QString HeuresMinutesEnTexte(int minutes);

// The example of a rounding rule around 8 h (entry) or 17 h (exit): five ranges of punch
// times and the five values they are rounded to.
struct ExempleArrondi {
    QString titre;
    QStringList plages;  // "7.21-7.35"
    QStringList valeurs; // "7.30"
};
// code: the rounding code ("00" counts as a step of 1 minute).
ExempleArrondi ExempleEntree(const QString& code, int tolerance, int decalage);
ExempleArrondi ExempleSortie(const QString& code, int tolerance, int decalage);

// One inactivity period, both days included.
struct Periode {
    qint32 debut = 0;
    qint32 fin = 0;
    bool operator==(const Periode&) const = default;
};
constexpr int PeriodesMaximum = 10;

// The used periods of the record (both ends set), in the order of the lists.
QList<Periode> PeriodesDe(const PERSONNEL& per);
// Latest end first, then latest start first.
void TrierPeriodes(QList<Periode>& periodes);
// Adds a period and sorts again; past ten, the one with the earliest end goes.
void AjouterPeriode(QList<Periode>& periodes, const Periode& periode);
// Both arrays cleared, then filled from element 1 with the periods in their order (ten at most).
void EcrirePeriodes(PERSONNEL& per, const QList<Periode>& periodes);

// Puts two dates in order: the later one last.
void OrdonnerDates(qint32& premier, qint32& dernier);
