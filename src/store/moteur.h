#pragma once

#include "store/erreurs.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class Vue;

// Open modes: normal use lets other users read and write; the single-instance test and the key
// rebuild deny every other access; filtered views deny writing.
enum class Acces { RienRefuse, ToutRefuse, EcritureRefusee };

// What a view reads through: the records that pass its filter, one at a time, into the file's
// buffer.
class CurseurVue {
public:
    virtual ~CurseurVue() = default;
    // 0 with the next record in the buffer, 33 at the end, else the engine's code with *erreur.
    virtual int suivant(ErreurFichier* erreur) = 0;
};

// Transactions rolled back on any session. A rollback takes rows back to what they held before,
// versions included, so what a file kept of its record last read may no longer be what the row
// holds even where the version says so.
quint64 Annulations();
void NoterAnnulation();

// The version of the SQLite library the files are kept with, for the About window.
QString VersionSqlite();

// Where a keyed file's records live: a SQLite file, or a table on a database server. A Fichier
// keeps the buffer, the reading order and the rules every backend shares; its backend runs the
// statements. One call a record at most, never one a column.
class MoteurFichier {
public:
    virtual ~MoteurFichier() = default;
    virtual bool surServeur() const = 0;

    virtual int ouvrir(Acces acces) = 0;
    virtual int fermer() = 0;
    virtual int creer() = 0;
    virtual int reconstruireCles(const std::function<void(double)>& avancement) = 0;
    virtual int verifierIntegrite() = 0;

    // The next record of the file's reading order into the buffer, the reading order moved on.
    virtual int lireSuivant(bool arriere) = 0;
    virtual int lire(int cle) = 0;
    // Record id into the buffer, or only its key values into the reading order.
    virtual int lireId(qint64 id, bool versTampon) = 0;
    // The reading order was set anew: nothing read ahead may be served.
    virtual void oublierLecture() {}

    virtual int ajouter() = 0;
    virtual int mettreAJour(quint64 masque, bool version, int* lignes) = 0;
    virtual int supprimer() = 0;
    virtual bool doublon(int cle, bool horsCourant) = 0;
    virtual qint64 nombre() = 0;

    virtual int verrouiller(int secondes) = 0;
    virtual int deverrouiller() = 0;

    // A view's records from the start (empty curseur) or from key values then id compared with
    // operateur; nullptr with *erreur when it cannot be set up.
    virtual std::unique_ptr<CurseurVue> ouvrirVue(const Vue& vue, bool arriere, const QVariantList& curseur,
                                                  const QString& operateur, ErreurFichier* erreur) = 0;
};
