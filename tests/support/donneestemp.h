#pragma once

#include "kadtemp.h"
#include "store/dialogue.h"
#include "store/donnees.h"

#include <memory>

// Thrown in tests where the application would end at once.
struct ArretApplication {
    QString texte;
};

// A temporary Kad installation with its Data directory and a data set over it. The files are
// created on first use like the application does; messages answer their default unless a test
// answers in advance, and a halt throws ArretApplication.
class DonneesTemp {
public:
    // serveur: the text of a Data/Serveur.conf written before the data set is made (its files are
    // then the tables of that server's schema); none: SQLite files.
    explicit DonneesTemp(const QString& serveur = {});
    ~DonneesTemp();
    Donnees& operator*() { return *m_donnees; }
    Donnees* operator->() { return m_donnees.get(); }
    const KadTemp& kad() const { return m_kad; }
    Chemins chemins() const { return Chemins::depuis(m_kad.racine()); }
    // A second, independent session on the same files (another station, or another thread).
    std::unique_ptr<Donnees> autreSession() const { return std::make_unique<Donnees>(chemins()); }

private:
    KadTemp m_kad;
    std::unique_ptr<Donnees> m_donnees;
};
