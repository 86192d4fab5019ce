/*
 * Turns the commands a window declares into what the summary shows and what a click does.
 * boutonsPour gives each slot's image and whether the quit button appears; actionPour gives the
 * action of a single slot.
 */
#include "app/tableboutons.h"

#include "widgets/notifications.h"

namespace {

// The first command declared for a slot wins here, whereas boutonsPour keeps the image of the last
// one.
const CommandeSommaire* declaree(const CommandesSommaire& commandes, int emplacement) {
    for (const CommandeSommaire& c : commandes) {
        if (c.emplacement == emplacement) return &c;
    }
    return nullptr;
}

} // namespace

BoutonsSommaire boutonsPour(const CommandesSommaire& commandes) {
    BoutonsSommaire b;
    for (const CommandeSommaire& c : commandes) {
        // Slots outside 1 to 13 are skipped.
        if (c.emplacement < 1 || c.emplacement > NombreEmplacements) continue;
        // A QuitterKad command sets the flag instead of an image, whatever its slot.
        if (c.reponse == CommandeSommaire::Reponse::QuitterKad)
            b.quitterKad = true;
        else
            b.sortes[c.emplacement - 1] = c.image;
    }
    return b;
}

ActionBouton actionPour(const CommandesSommaire& commandes, int emplacement) {
    ActionBouton a;
    const CommandeSommaire* c = declaree(commandes, emplacement);
    // An undeclared slot returns the action as it was default-constructed.
    if (!c) return a;
    switch (c->reponse) {
    case CommandeSommaire::Reponse::Aucune:
    case CommandeSommaire::Reponse::QuitterKad: // the summary's own button
        break;
    case CommandeSommaire::Reponse::Demarrer:
        a.type = TypeAction::Demarrer;
        a.fenetre = c->fenetre;
        break;
    case CommandeSommaire::Reponse::Accepter:
        a.type = TypeAction::Accepter;
        break;
    case CommandeSommaire::Reponse::Fermer:
        a.type = TypeAction::Fermer;
        break;
    case CommandeSommaire::Reponse::Commande:
        // Only slots 1 to 7 have a command notification of their own.
        if (emplacement >= Notification::CommandeMin && emplacement <= Notification::CommandeMax) {
            a.type = TypeAction::Commande;
            a.commande = emplacement;
        }
        break;
    }
    return a;
}

CommandesSommaire CommandesSansFenetre() {
    // With no working window, only slot 13 shows the Quitter image, and clicking it does nothing.
    return {CommandeSommaire::aucune(NombreEmplacements, QStringLiteral("Quitter"))};
}
