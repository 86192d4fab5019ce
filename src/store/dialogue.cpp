/*
 * Keeps the message-box state shared by all threads behind one mutex: the installed presenter, the
 * answers queued by tests and every message shown. afficher() records the message first, then uses
 * a queued answer, else calls the presenter outside the lock, else returns the default button.
 */
#include "store/dialogue.h"

#include <QMutex>
#include <cstdio>
#include <cstdlib>

namespace {
QMutex g_verrou;
Dialogue::Presentateur g_presentateur;
QList<int> g_reponses;
QList<MessageBoite> g_montres;
std::function<void(const QString&)> g_arret;
} // namespace

int Dialogue::afficher(const MessageBoite& message) {
    Presentateur presentateur;
    {
        QMutexLocker garde(&g_verrou);
        g_montres.append(message);
        if (!g_reponses.isEmpty()) return g_reponses.takeFirst();
        // The presenter is copied under the lock and called after the lock is released, so a
        // presenter running a modal box does not hold the mutex against other threads.
        presentateur = g_presentateur;
    }
    return presentateur ? presentateur(message) : message.defaut;
}

int Dialogue::afficher(Icone icone, const QString& titre, const QString& texte, int boutons, int defaut) {
    // With no default given, the first button present in the order OK, Oui, Non, Annuler becomes
    // the default: boutons 6 (Oui + Non) gives BoutonOui, and boutons 0 keeps BoutonOK.
    int premier = BoutonOK;
    for (int b : {BoutonOK, BoutonOui, BoutonNon, BoutonAnnuler})
        if (boutons & b) {
            premier = b;
            break;
        }
    return afficher(MessageBoite{icone, titre, texte, boutons, defaut ? defaut : premier});
}

void Dialogue::installerPresentateur(Presentateur presentateur) {
    QMutexLocker garde(&g_verrou);
    g_presentateur = std::move(presentateur);
}

void Dialogue::repondre(int bouton) {
    QMutexLocker garde(&g_verrou);
    g_reponses.append(bouton);
}

QList<MessageBoite> Dialogue::montres() {
    QMutexLocker garde(&g_verrou);
    return g_montres;
}

void Dialogue::oublier() {
    QMutexLocker garde(&g_verrou);
    g_montres.clear();
    g_reponses.clear();
}

void ArreterApplication(const QString& texte) {
    // A handler that throws leaves before the exit; otherwise the text goes to stderr and _Exit
    // ends the process without atexit handlers or static destructors.
    if (g_arret) g_arret(texte);
    std::fprintf(stderr, "Kad: %s\n", texte.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void InstallerArret(std::function<void(const QString&)> gestionnaire) {
    g_arret = std::move(gestionnaire);
}
