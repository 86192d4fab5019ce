#pragma once

#include "store/records.h"

#include <QString>
#include <initializer_list>

// Dates and employees the tests share. Each test states what it needs beyond these.

// A date written dd/mm/yyyy, as a serial day.
qint32 D(const QString& jjmmaaaa);

// Employee of card `carte`: matricule the card on 10 digits unless given, hired 01/01/2000 and never gone
// (31/12/2099), no rounding ("00", "000"), 4 punches a day, a 10-hour extension, every
// terminal allowed, no inactivity.
PERSONNEL Employe(int carte, const QString& nom = QStringLiteral("Dupont"),
                  const QString& prenom = QStringLiteral("Jean"), const QString& matricule = {});

// His empty day record of `date` with these punches (minutes) on its three lines, from
// terminal 3, and their total.
POINTVAL AvecPointages(const PERSONNEL& per, qint32 date, std::initializer_list<int> heures);
