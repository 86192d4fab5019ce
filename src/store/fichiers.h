#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The keyed files: label, field prefix, disk name below Data, and keys in their order (the
// first one is the primary key). Key numbers below index these lists.

namespace TYPMOD {
enum Cle { K_TERMINAL_NOM };
}
namespace PER {
enum Cle { K_CARTE, K_NOM_PRENOM, K_MATRICULE, K_RELATION_POINTVAL };
}
namespace POV {
enum Cle { K_CARTE_DATE, K_DATE_CARTE, K_NOM_DATE, K_DATE_NOM, K_MAT_DATE, K_DATE_MAT, K_RELATION_PERSONNEL };
}
namespace RES {
enum Cle { K_TERMINAL };
}
namespace COR {
enum Cle { K_NUMERO, K_CARTE_JOUR };
}

struct DescriptionCle {
    QString nom; // e.g. "K_CARTE"
    QStringList composants;
    bool unique = false;
    QString description; // how the employee form names a duplicate on this key
};

struct DescriptionFichier {
    QString label;   // "PERSONNEL"
    QString prefixe; // "PER"
    QString disque;  // "Personne.kdb"
    QList<DescriptionCle> cles;
};

const DescriptionFichier& DescriptionParametre();
const DescriptionFichier& DescriptionTypModem();
const DescriptionFichier& DescriptionPersonnel();
const DescriptionFichier& DescriptionPointVal();
const DescriptionFichier& DescriptionDateSave();
const DescriptionFichier& DescriptionOnOff();
// The correction log: one entry per day record written by the correction grid.
const DescriptionFichier& DescriptionCorrection();
// The network addresses of the terminals reached through a device server.
const DescriptionFichier& DescriptionReseau();

// Disk name of the raw punch file and of its archived generation n (0 to 50): "Origin07.txt".
QString NomOrigine(int generation = 0);
