#pragma once
#include "reports/sortesrapport.h"
#include "store/fichiers.h"

#include <QString>

struct ParametresRapport {
    SorteRapport sorte = SorteRapport::ListePersonnel;
    TriRapport tri = TriRapport::Carte;
    QString nomDebut, nomFin;             // PER:NOM bounds (text 20)
    QString matriculeDebut, matriculeFin; // PER:MATRICULE bounds (text 10)
    QString titre;                        // blank with "/ST"; not used by kind 1
    qint16 carteDebut = 0, carteFin = 0;
    qint32 dateDebut = 0, dateFin = 0; // day numbers; not used by kind 1
    bool formatCentiemes = false;      // FormatCentiemes of the print menu
};

// The keys that read the employees and the day records in the order of a sort mode.
inline int CleEmployesDuTri(TriRapport tri) {
    return tri == TriRapport::Nom         ? PER::K_NOM_PRENOM
           : tri == TriRapport::Matricule ? PER::K_MATRICULE
                                          : PER::K_CARTE;
}
inline int CleJourneesDuTri(TriRapport tri) {
    return tri == TriRapport::Nom         ? POV::K_NOM_DATE
           : tri == TriRapport::Matricule ? POV::K_MAT_DATE
                                          : POV::K_CARTE_DATE;
}
