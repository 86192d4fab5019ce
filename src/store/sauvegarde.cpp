#include "store/sauvegarde.h"

#include "store/fichiers.h"
#include "store/sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

bool copierBase(const QString& source, const QString& temporaire) {
    int rc = SQLITE_OK;
    BaseSqlite depuis = OuvrirBase(source, SQLITE_OPEN_READONLY, &rc);
    if (rc != SQLITE_OK) return false;
    BaseSqlite vers = OuvrirBase(temporaire, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
    if (rc != SQLITE_OK) return false;
    sqlite3_backup* copie = sqlite3_backup_init(vers.get(), "main", depuis.get(), "main");
    if (!copie) return false;
    do {
        rc = sqlite3_backup_step(copie, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(copie);
    return rc == SQLITE_DONE;
}

} // namespace

bool CopierFichierDonnees(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isFile()) return false;
    const QString temporaire = destination + QStringLiteral(".tmp");
    QFile::remove(temporaire);
    const bool base = source.endsWith(QLatin1String(".kdb"), Qt::CaseInsensitive);
    const bool copie = base ? copierBase(source, temporaire) : QFile::copy(source, temporaire);
    if (!copie) {
        QFile::remove(temporaire);
        return false;
    }
    // rename() replaces the earlier copy in one step.
    if (std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(destination).constData()) !=
        0) {
        QFile::remove(temporaire);
        return false;
    }
    return true;
}

QStringList SauvegarderDonnees(const Chemins& chemins, const QString& repertoire) {
    QStringList noms{DescriptionParametre().disque, DescriptionTypModem().disque,
                     DescriptionPersonnel().disque, DescriptionPointVal().disque};
    for (int n = 0; n <= 50; ++n)
        noms.append(NomOrigine(n));
    QStringList copies;
    for (const QString& nom : noms)
        if (CopierFichierDonnees(chemins.data + QLatin1Char('/') + nom, repertoire + QLatin1Char('/') + nom))
            copies.append(nom);
    return copies;
}

QStringList SauvegardeAutomatique(const Chemins& chemins) {
    return SauvegarderDonnees(chemins, chemins.saveAuto);
}
