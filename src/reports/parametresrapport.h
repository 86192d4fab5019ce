#pragma once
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
