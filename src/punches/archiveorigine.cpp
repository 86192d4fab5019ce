#include "punches/archiveorigine.h"

#include <QFile>

bool DecalerGenerations(const Chemins& chemins, QString* erreur) {
    for (int k = GENERATIONS_ORIGINE; k >= 1; --k) {
        const QString cible = chemins.origineGeneration(k);
        const QString source = chemins.origineGeneration(k - 1);
        if (QFile::exists(cible)) QFile::remove(cible);
        if (!QFile::exists(source)) continue;
        QFile fichier(source);
        if (!fichier.rename(cible) && k == 1) {
            if (erreur) *erreur = fichier.errorString();
            return false;
        }
    }
    return true;
}
