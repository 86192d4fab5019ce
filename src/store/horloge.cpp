/*
 * Provides the one process-wide clock. A static system clock is current until installer swaps in
 * another. courante hands out whichever one is installed, so every read and every setting of the
 * time goes through a single pointer.
 */
#include "store/horloge.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {
Horloge g_systeme;
Horloge* g_courante = &g_systeme;
} // namespace

QDateTime Horloge::maintenant() const {
    return QDateTime::currentDateTime();
}

bool Horloge::regler(const QDateTime& moment, QString* erreur) {
    // Only whole seconds are set: the nanosecond part is always zero, so the milliseconds of
    // moment are dropped.
    const timespec ts{static_cast<time_t>(moment.toSecsSinceEpoch()), 0};
    if (clock_settime(CLOCK_REALTIME, &ts) == 0) return true;
    // errno is copied before any other call can change it. EPERM gets the explanation about
    // administrator rights; any other code gets the system text alone.
    const int code = errno;
    if (erreur)
        *erreur = code == EPERM ? QStringLiteral("Le système refuse de changer l'heure : il faut les droits "
                                                 "d'administrateur (%1).")
                                      .arg(QString::fromLocal8Bit(std::strerror(code)))
                                : QString::fromLocal8Bit(std::strerror(code));
    return false;
}

Horloge& Horloge::courante() {
    return *g_courante;
}

void Horloge::installer(Horloge* horloge) {
    g_courante = horloge ? horloge : &g_systeme;
}
