/*
 * Attendre copies the installed function under the mutex and calls it after the lock is released,
 * so a long pause never blocks InstallerAttente. An empty function falls back to AttenteReelle,
 * which sleeps outright or, when other work may run, alternates event processing and short sleeps
 * until the deadline.
 */
#include "terminal/attente.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <utility>

namespace {
QMutex g_verrou;
FonctionAttente g_attente;

void AttenteReelle(int centiemes, bool laisserTravailler) {
    if (centiemes <= 0) return;
    if (!laisserTravailler) {
        QThread::msleep(static_cast<unsigned long>(centiemes) * 10);
        return;
    }
    // For example, 50 hundredths is a 500 ms deadline. Each turn processes events for up to 10 ms,
    // then sleeps at most 10 ms or what remains.
    QDeadlineTimer fin(static_cast<qint64>(centiemes) * 10);
    while (!fin.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(qMin<qint64>(10, qMax<qint64>(0, fin.remainingTime())));
    }
}
} // namespace

void Attendre(int centiemes, bool laisserTravailler) {
    FonctionAttente attente;
    {
        QMutexLocker verrou(&g_verrou);
        attente = g_attente;
    }
    if (attente)
        attente(centiemes, laisserTravailler);
    else
        AttenteReelle(centiemes, laisserTravailler);
}

FonctionAttente InstallerAttente(FonctionAttente attente) {
    QMutexLocker verrou(&g_verrou);
    return std::exchange(g_attente, std::move(attente));
}
