/*
 * Keeps the process-wide list of open windows as guarded pointers paired with names, in opening
 * order. The first entry is the summary and the last is the one shown. Windows are never called
 * directly: they are told to show, hide, reposition or close by posted notifications, which take
 * effect when the event loop delivers them.
 */
#include "widgets/listefenetres.h"

#include "widgets/notifications.h"

// Built on the first call and kept for the life of the process.
ListeFenetres& ListeFenetres::instance() {
    static ListeFenetres liste;
    return liste;
}

void ListeFenetres::ajouter(QWidget* fenetre, const QString& nom) {
    m_entrees.append({fenetre, nom});
}

bool ListeFenetres::retirer(const QWidget* fenetre) {
    // From the top down: the entry of a closing window is normally the last one.
    for (qsizetype i = m_entrees.size() - 1; i >= 0; --i) {
        if (m_entrees[i].fenetre == fenetre) {
            // Only the highest match goes, so a window listed twice keeps its lower entry.
            m_entrees.removeAt(i);
            return true;
        }
    }
    return false;
}

void ListeFenetres::enregistrer(QWidget* fenetre, const QString& nom) {
    ajouter(fenetre, nom);
    posterAuSommaire(Notification::RafraichirBoutons);
    passeAfficherMasquer();
}

bool ListeFenetres::desenregistrer(const QWidget* fenetre) {
    // An absent window triggers no refresh and no pass.
    if (!retirer(fenetre)) return false;
    posterAuSommaire(Notification::RafraichirBoutons);
    passeAfficherMasquer();
    return true;
}

bool ListeFenetres::contient(const QString& nom) const {
    for (const EntreeFenetre& e : m_entrees)
        if (e.NOMFENETREACTIVE == nom) return true;
    return false;
}

bool ListeFenetres::contient(const QWidget* fenetre) const {
    for (const EntreeFenetre& e : m_entrees)
        if (e.fenetre == fenetre) return true;
    return false;
}

QWidget* ListeFenetres::sommaire() const {
    // data() is null for a deleted window, and poster ignores a null target.
    return m_entrees.isEmpty() ? nullptr : m_entrees.first().fenetre.data();
}

QWidget* ListeFenetres::dessus() const {
    return m_entrees.isEmpty() ? nullptr : m_entrees.last().fenetre.data();
}

QString ListeFenetres::nomDuDessus() const {
    return m_entrees.isEmpty() ? QString() : m_entrees.last().NOMFENETREACTIVE;
}

void ListeFenetres::passeAfficherMasquer() const {
    // Example: with four entries, entries 1 and 2 get Masquer and entry 3 gets Afficher. With one
    // or two entries, nothing is hidden.
    for (qsizetype i = 1; i + 1 < m_entrees.size(); ++i)
        Notification::poster(m_entrees[i].fenetre, Notification::Masquer);
    if (!m_entrees.isEmpty()) Notification::poster(m_entrees.last().fenetre, Notification::Afficher);
}

void ListeFenetres::posterAuSommaire(int notification) const {
    Notification::poster(sommaire(), notification);
}

void ListeFenetres::posterAuDessus(int notification) const {
    Notification::poster(dessus(), notification);
}

void ListeFenetres::repositionnerTout() const {
    for (const EntreeFenetre& e : m_entrees)
        Notification::poster(e.fenetre, Notification::Repositionner);
}

void ListeFenetres::fermerTout() {
    for (qsizetype i = m_entrees.size() - 1; i >= 0; --i)
        Notification::poster(m_entrees[i].fenetre, Notification::Fermer);
    // The list is cleared before the posted Fermer events arrive, so the closing windows find no
    // entry and desenregistrer posts nothing more.
    m_entrees.clear();
}
