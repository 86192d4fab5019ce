#pragma once

#include "reports/sortesrapport.h"

#include <QList>
#include <QString>
#include <QStringList>

class Donnees;

// The employees offered by the print menu's drop-down lists, one list per sort.
struct LigneEmploye {
    qint16 carte = 0;
    QString nom;
    QString prenom;
    QString matricule;
};

// The display text of a row in a list of the sort (52 characters at most).
QString TexteEmploye(TriRapport tri, const LigneEmploye& ligne);
// The columns of a row in the order of its list.
QStringList ColonnesEmploye(TriRapport tri, const LigneEmploye& ligne);
// Whether the value of the sort in `debut` comes after the one in `fin`: numerically for cards,
// as texts of 20 or 10 characters, in the order of the file's keys, for surnames and numbers.
bool ValeursInversees(TriRapport tri, const LigneEmploye& debut, const LigneEmploye& fin);
// Whether two rows hold the same value of the sort.
bool MemeValeur(TriRapport tri, const LigneEmploye& a, const LigneEmploye& b);

// The first and last employees of each sort, as the print menu opens with them.
// Indexed by IndiceTri.
struct BornesEmployes {
    LigneEmploye debut[3];
    LigneEmploye fin[3];
};

// Reads the first and last employee of each key through the shared buffer of PERSONNEL, which
// the caller has acquired; false when the file holds no record.
bool LireBornesEmployes(Donnees& donnees, BornesEmployes* bornes);

// The rows of a sort, read from the start of its key to the end through a view of their own, so
// that the shared reading position does not move. When the view cannot be set up, standard
// message 36 is shown and the rows are read through the shared handle. A read error other than the
// end of the file shows standard message 35 naming "PERSONNEL" and returns false.
bool LireEmployes(Donnees& donnees, TriRapport tri, QList<LigneEmploye>* lignes);
