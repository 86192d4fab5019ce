#pragma once

#include "punches/absences.h"

#include <QString>

class Donnees;

// What the parameters window checks before it writes a list of absences the operator changed.

// Why the list `apres` cannot replace `avant`, as the window says it; empty when it can. *ligne
// gets the entry (0-based) to go to. A code that day records carry is never taken out of the
// list: those days would lose their label and stop counting towards the weekly threshold
// without anybody seeing it. Its label and its threshold flag may change.
QString RefusListeAbsences(Donnees& donnees, const ListeAbsences& avant, const ListeAbsences& apres,
                           int* ligne);
