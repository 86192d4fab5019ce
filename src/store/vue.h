#pragma once

#include "store/fichier.h"

// A read-only view over one open file: the records that pass a fixed filter, in a key's order,
// read one by one into the file's buffer. Filters are built by code from field names of the
// layout and bound values, so no text typed by anybody ever becomes SQL.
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
    // 0 with the next record in the file's buffer, 33 at the end.
    int suivant();
    void fermer();
    const ErreurFichier& erreur() const { return m_erreur; }

private:
    Fichier& m_fichier;
    int m_cle;
    QList<Condition> m_conditions;
    RequeteSqlite m_requete;
    ErreurFichier m_erreur;
};
