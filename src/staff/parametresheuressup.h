#pragma once

#include "store/records.h"

#include <QString>

// The overtime rules of the parameters window and the employee's own threshold of the employee
// form, without their controls: how the durations are typed and shown, the checks, the texts.

// The longest threshold or band a week can be given: 99.59.
constexpr int DureeHebdoMaximale = 99 * 60 + 59;
constexpr int TauxMaximal = 200;

// A weekly duration as the windows show it: "35.00".
QString DureeHebdoEnTexte(int minutes);
// Hours and minutes typed "35.00", "35:00" or "35", hours 0 to 99 and minutes 0 to 59; false for
// anything else. A blank text reads 0.
bool LireDureeHebdo(const QString& texte, int* minutes);

// The four entries of the parameters window, as typed.
struct SaisieHeuresSup {
    QString seuil, bande1, taux1, taux2;
};
enum class ChampHeuresSup { Aucun, Seuil, Bande1, Taux1, Taux2 };
// The entries as the window shows them for a record.
SaisieHeuresSup SaisieDe(const PARAMETRE& p);
// Checks the entries and writes them into p. On a refusal p is left alone, *champ names the
// field and the text says what to type; an empty text when all four are right.
QString AppliquerHeuresSup(const SaisieHeuresSup& saisie, PARAMETRE& p, ChampHeuresSup* champ = nullptr);

// What the rules in force mean, for the parameters window: the threshold, the two bands with their
// rates, and how an employee's own threshold takes the place of the installation's.
QString ExplicationHeuresSup(const PARAMETRE& p);

// The employee's own threshold typed in the employee form: blank (or 0) for the installation's,
// else 0.01 to 99.59. False when refused.
bool LireSeuilPersonnel(const QString& texte, qint16* seuil);
QString SeuilPersonnelEnTexte(qint16 seuil);
// The form's message for a refused threshold.
QString MessageSeuilPersonnel();
