/*
 * Appends punch lines to the raw file in a single write, then flushes Qt's buffer and calls fsync
 * on the descriptor, so true means the bytes reached the disk. Each stage that can fail leaves its
 * own wording in erreur when one is given.
 */
#include "terminal/fichierorigine.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool AjouterAOrigine(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (erreur)
            *erreur = fichier.errorString();
        return false;
    }
    QByteArray texte;
    for (const QString& ligne : lignes)
        texte += ligne.toLatin1() + "\r\n";
    if (fichier.write(texte) != texte.size() || !fichier.flush()) {
        if (erreur)
            *erreur = fichier.errorString();
        return false;
    }
    // QFile knows nothing of fsync, so its failure is worded from errno.
    if (::fsync(fichier.handle()) != 0) {
        if (erreur)
            *erreur = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
