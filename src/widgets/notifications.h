#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Notifications that windows post to one another. The numbers are those the windows have
// always exchanged; a "thread" is the window object itself, so posting to a thread is posting
// an event to that window.
namespace Notification {

constexpr int Accepter = 1024;          // the summary's button 1 of a form: accept
constexpr int Fermer = 1025;            // close, as the window's own Cancel or Close button
constexpr int Afficher = 1026;          // make yourself visible
constexpr int Masquer = 1027;           // make yourself invisible
constexpr int RafraichirBoutons = 1028; // to the summary window only: rebuild the buttons
constexpr int CommandeMin = 1;
constexpr int CommandeMax = 7;

// Reposition: the frame moved or was resized, or the summary changed sides.
constexpr int Repositionner = QEvent::User + 2000;

// Command k (1 to 7) of the summary's buttons: events of their own, so that no command is
// ever taken for another notification (command 1 once shared 1028 with "refresh buttons").
constexpr int CommandeBase = QEvent::User + 2100;
constexpr int commande(int k) {
    return CommandeBase + k;
}

// Command number carried by an event type, or 0 when it is not a command.
constexpr int numeroCommande(int type) {
    return type >= commande(CommandeMin) && type <= commande(CommandeMax) ? type - CommandeBase : 0;
}

inline void poster(QObject* cible, int notification) {
    if (cible) QCoreApplication::postEvent(cible, new QEvent(QEvent::Type(notification)));
}

} // namespace Notification
