#pragma once
#include "store/fichiers.h"

#include <QString>

struct ParametresRapport {
    int sorte = 1;                        // report kind 1..8 (row of the print menu)
    char tri = 'N';                       // 'N' card, 'A' surname, 'M' employee number
    QString nomDebut, nomFin;             // PER:NOM bounds (text 20)
    QString matriculeDebut, matriculeFin; // PER:MATRICULE bounds (text 10)
    QString titre;                        // blank with "/ST"; not used by kind 1
    qint16 carteDebut = 0, carteFin = 0;
    qint32 dateDebut = 0, dateFin = 0; // day numbers; not used by kind 1
    bool formatCentiemes = false;      // FormatCentiemes of the print menu
};

// The keys that read the employees and the day records in the order of a sort mode.
inline int CleEmployesDuTri(char tri) {
    return tri == 'A' ? PER::K_NOM_PRENOM : tri == 'M' ? PER::K_MATRICULE : PER::K_CARTE;
}
inline int CleJourneesDuTri(char tri) {
    return tri == 'A' ? POV::K_NOM_DATE : tri == 'M' ? POV::K_MAT_DATE : POV::K_CARTE_DATE;
}
