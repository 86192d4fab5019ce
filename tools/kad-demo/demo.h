#pragma once

#include "store/records.h"

#include <QList>
#include <QString>
#include <QStringList>

// The demonstration's small office: three terminals (the local one at the reception, two
// reached through the modem) and six employees who badge on them.
namespace demo {

struct Employe {
    int carte;
    const char* nom;
    const char* prenom;
    int terminal; // where the employee badges
};
const QList<Employe>& Employes();

// Telephone numbers of terminals 2 and 3 (terminal 1 is the local one).
QString Telephone(int terminal);

// The PARAMETRE record of the demonstration, written over what `actuel` holds: terminals 1 to
// 3 in use with their names and numbers, the local terminal on COM1, the modem on COM2.
PARAMETRE Parametre(const PARAMETRE& actuel);
PERSONNEL Personnel(const Employe& e, qint32 aujourdhui);

// The punches terminal `terminal` holds: four a day for each of its employees over the
// `jours` working days before `aujourdhui`, as CARD,DD/MM/YYYY,HH.MM in the order of time.
// The same day always gives the same punches.
QStringList Pointages(int terminal, qint32 aujourdhui, int jours);

} // namespace demo
