#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// One entry of the open-window list.
struct EntreeFenetre {
    // The window itself, in place of a thread number: notifications are posted to it.
    QPointer<QWidget> fenetre;
    QString NOMFENETREACTIVE; // name under which it registered
};

// The open-window list: entry 1 is the summary window, entry 2 FenetrePrincipale, then the
// working windows in the order they opened. The last entry is the window on top, the only
// one shown.
//
// Every window lives in the GUI thread, so a change of the list followed by its show/hide
// pass, made in one function call, is one step for every other window: no lock is needed.
class ListeFenetres {
public:
    // The process-wide list.
    static ListeFenetres& instance();

    // Empties the list (end of the application, tests).
    void reinitialiser() { m_entrees.clear(); }

    void ajouter(QWidget* fenetre, const QString& nom);
    // Removes the window's entry wherever it stands; false when it was not listed.
    bool retirer(const QWidget* fenetre);

    // Append, ask the summary to refresh its buttons, show/hide pass.
    void enregistrer(QWidget* fenetre, const QString& nom);
    // Remove, ask the summary to refresh its buttons, show/hide pass. Nothing happens for a
    // window no longer listed (the list was emptied at the end of the application).
    bool desenregistrer(const QWidget* fenetre);

    const QList<EntreeFenetre>& entrees() const { return m_entrees; }
    int nombre() const { return static_cast<int>(m_entrees.size()); }
    bool contient(const QString& nom) const;
    bool contient(const QWidget* fenetre) const;

    // Entry 1, the summary window; nullptr when the list is empty.
    QWidget* sommaire() const;
    // The top entry; nullptr and an empty name when the list is empty.
    QWidget* dessus() const;
    QString nomDuDessus() const;

    // Hide to entries 2 to n - 1, then show to entry n. Entry 1 is never hidden.
    void passeAfficherMasquer() const;
    void posterAuSommaire(int notification) const;
    void posterAuDessus(int notification) const;
    // Reposition to every entry, first to last (the frame moved or the summary changed sides).
    void repositionnerTout() const;
    // Close to every entry, last to first, then empty the list (end of the application).
    void fermerTout();

private:
    ListeFenetres() = default;

    QList<EntreeFenetre> m_entrees;
};
