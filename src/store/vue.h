#pragma once

#include "store/fichier.h"

// A read-only view over one open file: the records that pass a fixed filter, in a key's order,
// read one by one into the file's buffer. Filters are built by code from field names of the
// layout and bound values, so no text typed by anybody ever becomes SQL.
//
// A view reads forward from the start, or in either direction from a record or from the key
// values in the buffer, so that a list can read a page at a time. Close it (or let it go) once
// the page is read: an open view keeps the file's read lock.
class Vue {
public:
    enum Operateur { Egal, Different, Inferieur, InferieurOuEgal, Superieur, SuperieurOuEgal };
    struct Condition {
        QString champ;
        Operateur operateur = Egal;
        QVariant valeur;
    };

    Vue(Fichier& fichier, int cle, QList<Condition> conditions);
    ~Vue();
    // 0, or the engine's code when the view cannot be set up (message 36 at the caller).
    int ouvrir();
    // From the last record backward.
    int ouvrirArriere();
    // From the record p, forward or backward, p itself included or not.
    int ouvrirDepuis(const Position& p, bool arriere, bool inclus);
    // Forward from the first record whose key is at or after the key values in the buffer.
    int ouvrirDepuisTampon();
    // 0 with the next record in the file's buffer, 33 at the end.
    int suivant();
    void fermer();
    const ErreurFichier& erreur() const { return m_erreur; }

private:
    int preparer(bool arriere, const QVariantList& curseur, const QString& operateur);

    friend class MoteurSqlite;
    friend class MoteurPg;
    friend class CurseurPg;
    Fichier& m_fichier;
    int m_cle;
    QList<Condition> m_conditions;
    std::unique_ptr<CurseurVue> m_curseur;
    ErreurFichier m_erreur;
};
