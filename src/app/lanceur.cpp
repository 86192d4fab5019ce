/*
 * Keeps the factories, and the windows already started, by name in one process-wide instance.
 * demarrer refuses a name with no factory, a window still open, or a name already in
 * ListeFenetres; otherwise it builds the window and starts it.
 */
#include "app/lanceur.h"

#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"

Lanceur& Lanceur::instance() {
    static Lanceur lanceur;
    return lanceur;
}

void Lanceur::enregistrer(const QString& nom, Fabrique fabrique) {
    // Registering a name again replaces its factory.
    m_fabriques.insert(nom, std::move(fabrique));
}

void Lanceur::reinitialiser() {
    m_fabriques.clear();
    m_motif = nullptr;
    m_demarrees.clear();
}

FenetreTravail* Lanceur::demarrer(const QString& nom) {
    const auto fabrique = m_fabriques.constFind(nom);
    if (fabrique == m_fabriques.constEnd() || !*fabrique) return nullptr;
    const QPointer<FenetreTravail> ancienne = m_demarrees.value(nom);
    if ((ancienne && ancienne->estOuverte()) || ListeFenetres::instance().contient(nom)) return nullptr;
    FenetreTravail* fenetre = (*fabrique)();
    if (!fenetre) return nullptr;
    m_demarrees.insert(nom, fenetre);
    fenetre->demarrer();
    return fenetre;
}
