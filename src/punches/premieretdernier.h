#pragma once

#include "store/fichier.h"

// The value of one field in the first and in the last record of a file in the order of a key:
//   qint16 premiere, derniere;
//   PremierEtDernier(donnees.personnel, PER::K_CARTE, &PERSONNEL::CARTE, &premiere, &derniere);
// Reads through the file's shared buffer, which holds the last record afterwards. When a read
// fails (an empty file) the result is the field of a cleared record (0 or blank), never a value
// left in the buffer by an earlier read. Returns the engine code of the last read.
template <class R, class T>
int PremierEtDernier(Table<R>& fichier, int cle, T R::*champ, T* premier, T* dernier) {
    int code = fichier.positionnerCle(cle);
    if (code == FichierOk) code = fichier.suivant();
    if (premier) *premier = code == FichierOk ? fichier.tampon.*champ : R{}.*champ;

    code = fichier.positionnerCle(cle);
    if (code == FichierOk) code = fichier.precedent();
    if (dernier) *dernier = code == FichierOk ? fichier.tampon.*champ : R{}.*champ;
    return code;
}
