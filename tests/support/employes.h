#pragma once

#include "store/records.h"

#include <QList>
#include <QString>

// Dates, employees and day records the tests share. Each test states what it needs beyond these.

// A date written dd/mm/yyyy, as a serial day. Read through QDate, not through the application's
// own reading of dates, so that the tests of that reading can use it too; 0 when not a date.
qint32 D(const QString& jjmmaaaa);

// Employee of card `carte`: matricule the card on 10 digits unless given, hired 01/01/2000 and never gone
// (31/12/2099), no rounding ("00", "000"), 4 punches a day, a 10-hour extension, every
// terminal allowed, no inactivity.
PERSONNEL Employe(int carte, const QString& nom = QStringLiteral("Dupont"),
                  const QString& prenom = QStringLiteral("Jean"), const QString& matricule = {});

// Which lines of a day record get the punches.
enum class Lignes {
    Toutes,     // origin, programme and user lines alike, as a terminal's punches leave them
    Utilisateur // the user line only, as typed in the correction grid over an empty day
};

// His empty day record of `date` (JourVide) with these punches (minutes) in its first slots on
// the lines asked for, those of all lines from `terminal` (0 for none), and the total of the
// user line.
POINTVAL AvecPointages(const PERSONNEL& per, qint32 date, const QList<int>& heures,
                       Lignes lignes = Lignes::Toutes, int terminal = 3);

class Donnees;

// Writes the record into its file, which the caller holds; the test fails when it is refused.
void Ajouter(Donnees& d, const PERSONNEL& per);
void Ajouter(Donnees& d, const POINTVAL& pov);
// The day record of card and date from the file the caller holds; an empty record (POINTVAL{})
// when there is none.
POINTVAL Relire(Donnees& d, qint16 carte, qint32 date);
// The cards of every employee record, in ascending order; the file is held while it reads.
QList<int> CartesEmployes(Donnees& d);
