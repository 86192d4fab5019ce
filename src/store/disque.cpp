/*
 * Flushes files and directories with fsync through POSIX descriptors. A file is replaced by
 * flushing the temporary file, renaming it over the destination, then flushing the destination's
 * directory.
 */
#include "store/disque.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int SynchroniserSurDisque(const QString& chemin) {
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int erreur = 0;
    // fsync interrupted by a signal is retried; any other outcome ends the loop.
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        // Some file systems cannot flush a directory; the rename is still in order there.
        if (errno != EINVAL) erreur = errno;
        break;
    }
    ::close(fd);
    return erreur;
}

int RemplacerSurDisque(const QString& temporaire, const QString& destination) {
    // A failure to flush stops the replacement before the rename.
    if (const int e = SynchroniserSurDisque(temporaire)) return e;
    if (std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(destination).constData()) !=
        0)
        return errno;
    return SynchroniserSurDisque(QFileInfo(destination).absolutePath());
}
