/*
 * Resets the window-list and work-space singletons between cases, counts refresh notifications on
 * Sommaire, and delivers posted events.
 */
#include "essaifenetres.h"

#include "widgets/espacetravail.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QCoreApplication>
#include <QEvent>

void EssaiFenetres::viderProcessus() {
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
}

bool Sommaire::event(QEvent* e) {
    // The refresh notification is consumed and counted; every other event goes on to QWidget.
    if (e->type() == Notification::RafraichirBoutons) {
        ++rafraichissements;
        return true;
    }
    return QWidget::event(e);
}

void Traiter(int tours) {
    for (int i = 0; i < tours; ++i) {
        QCoreApplication::sendPostedEvents();
        // Deferred deletes need their own call, because the plain call leaves them pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
