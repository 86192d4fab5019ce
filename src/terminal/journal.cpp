/*
 * Keeps both bounded lists behind one mutex, so the worker thread appending and a window taking
 * copies never meet a half-changed list. Each append cuts the line, stores it under the lock, then
 * emits its signal and calls Attendre with the current pause after the lock is released.
 */
#include "terminal/journal.h"

#include "terminal/attente.h"

Journal::Journal(QObject* parent)
    : QObject(parent) {}

void Journal::ajouter(QStringList& liste, const QString& ligne) {
    QMutexLocker verrou(&m_verrou);
    // At 200 lines the oldest goes before the new one is added, so the 201st line leaves the size
    // at 200.
    if (liste.size() >= LignesMax) liste.removeFirst();
    liste.append(ligne);
}

void Journal::AjouterAction(const QString& ligne) {
    const QString texte = ligne.left(LargeurLigne);
    ajouter(m_actions, texte);
    emit actionAjoutee(texte);
    // pause() takes the lock again; ajouter has already released it, so the non-recursive mutex is
    // not held twice.
    Attendre(pause());
}

void Journal::AjouterErreur(const QString& ligne) {
    const QString texte = ligne.left(LargeurLigne);
    ajouter(m_erreurs, texte);
    emit erreurAjoutee(texte);
    Attendre(pause());
}

QStringList Journal::actions() const {
    QMutexLocker verrou(&m_verrou);
    return m_actions;
}

QStringList Journal::erreurs() const {
    QMutexLocker verrou(&m_verrou);
    return m_erreurs;
}

int Journal::pause() const {
    QMutexLocker verrou(&m_verrou);
    return m_pause;
}

void Journal::setPause(int centiemes) {
    QMutexLocker verrou(&m_verrou);
    m_pause = centiemes;
}
