#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class FenetreTravail;

// One button of the summary column as a window declares it: the slot, the image kind (the
// images are bt0_/bt1_/bt2_<image>.gif) and what a click does. A window lists its buttons once;
// the summary shows them while the window is on top and forwards their clicks to it.
struct CommandeSommaire {
    enum class Reponse {
        Aucune,     // shown, does nothing
        Demarrer,   // the summary starts `fenetre` (main menu)
        Accepter,   // the summary posts accept; the window runs accepter()
        Fermer,     // the summary posts close; the window runs fermer()
        Commande,   // the summary posts command k (k = slot); the window runs `action`
        QuitterKad, // the application quit button stands in this slot instead
    };

    int emplacement = 0; // 1 to 13
    QString image;
    Reponse reponse = Reponse::Aucune;
    std::function<void(FenetreTravail&)> action; // Reponse::Commande
    QString fenetre;                             // Reponse::Demarrer

    static CommandeSommaire aucune(int emplacement, const QString& image) {
        return {emplacement, image, Reponse::Aucune, {}, {}};
    }
    static CommandeSommaire demarrer(int emplacement, const QString& image, const QString& fenetre) {
        return {emplacement, image, Reponse::Demarrer, {}, fenetre};
    }
    static CommandeSommaire accepter(int emplacement, const QString& image) {
        return {emplacement, image, Reponse::Accepter, {}, {}};
    }
    static CommandeSommaire fermer(int emplacement, const QString& image) {
        return {emplacement, image, Reponse::Fermer, {}, {}};
    }
    static CommandeSommaire quitterKad(int emplacement) {
        return {emplacement, {}, Reponse::QuitterKad, {}, {}};
    }
    // `action` is a member function of F or anything callable with an F&; it only ever runs on
    // the window that declared it.
    template <class F, class Action>
    static CommandeSommaire commande(int emplacement, const QString& image, Action action) {
        return {emplacement,
                image,
                Reponse::Commande,
                [action = std::move(action)](FenetreTravail& f) { std::invoke(action, static_cast<F&>(f)); },
                {}};
    }
};

using CommandesSommaire = QList<CommandeSommaire>;

// What a window that declares nothing offers: slot 13 "Quitter", which closes it.
inline CommandesSommaire CommandesParDefaut() {
    return {CommandeSommaire::fermer(13, QStringLiteral("Quitter"))};
}

// A form's buttons: slot 1 accepts, slot 13 closes.
inline CommandesSommaire CommandesFormulaire(const QString& accepter, const QString& fermer) {
    return {CommandeSommaire::accepter(1, accepter), CommandeSommaire::fermer(13, fermer)};
}
