#include "punches/archiveorigine.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString texteErreur(int e) {
    return QString::fromLocal8Bit(std::strerror(e));
}

// The renames must reach the disk in the order made; one flush of the directory at the end.
void synchroniserRepertoire(const QString& repertoire) {
    const int fd = ::open(QFile::encodeName(repertoire).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool DecalerGenerations(const Chemins& chemins, QString* erreur, const std::function<void(int)>& etape) {
    auto existe = [&](int k) { return QFileInfo::exists(chemins.origineGeneration(k)); };
    // Nothing to archive, or a rotation that stopped after its last rename.
    if (!existe(0)) return true;

    int pas = 0;
    auto avant = [&] {
        if (etape) etape(pas++);
    };
    int trou = 1;
    while (trou <= GENERATIONS_ORIGINE && existe(trou))
        ++trou;
    if (trou > GENERATIONS_ORIGINE) {
        // A complete history: the oldest generation leaves to make room.
        avant();
        QFile plusAncienne(chemins.origineGeneration(GENERATIONS_ORIGINE));
        if (!plusAncienne.remove()) {
            if (erreur) *erreur = plusAncienne.errorString();
            return false;
        }
        trou = GENERATIONS_ORIGINE;
    }
    // Each rename fills the gap and leaves one just below it; rename() never copies, so a stop
    // between two steps leaves every generation under exactly one name.
    for (int k = trou; k >= 1; --k) {
        avant();
        const QByteArray source = QFile::encodeName(chemins.origineGeneration(k - 1));
        const QByteArray cible = QFile::encodeName(chemins.origineGeneration(k));
        if (std::rename(source.constData(), cible.constData()) != 0) {
            if (erreur) *erreur = texteErreur(errno);
            return false;
        }
    }
    synchroniserRepertoire(chemins.data);
    return true;
}
