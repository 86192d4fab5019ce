#pragma once

#include "store/chemins.h"
#include "store/erreurs.h"

#include <QString>
#include <QStringList>

// Files written by an older Kad hold the first fields of a record's layout, those it knew, in
// the same order: the later fields are added at the end, with the values of a default-made
// record, once and for every file concerned in one transaction. SQLite adds a column by its
// definition only, without rewriting the rows, so even a large day file takes no visible time.

// The paths of an installation's keyed files, in the order they are migrated.
QStringList FichiersCles(const Chemins& chemins);

// Those of `chemins` that hold an older layout (a missing, damaged or foreign file is not one of
// them: its opening reports it as always). The layout of a file is the one of its disk name, or
// of the disk name its name begins with (a restore's copy "Personne.kdb.restauration"). A file
// another user holds alone cannot be looked at: it goes to *tenus when given.
QStringList FichiersAnciens(const QStringList& chemins, QStringList* tenus = nullptr);

struct BilanMigration {
    QStringList migres;   // the files brought to the current layouts
    QString fichier;      // on a failure, the file concerned
    ErreurFichier erreur; // on a failure, what went wrong; nothing was changed
    bool reussie() const { return erreur.ok(); }
};

// Brings the files of `chemins` that hold an older layout to the current layouts, through the
// transaction control file `controle`: all of them, or on any failure (a file in use, a full
// disk) none. Each file is held alone meanwhile.
BilanMigration MigrerFichiers(const QStringList& chemins, const QString& controle);

// The same for the keyed files of an installation.
BilanMigration MigrerDonnees(const Chemins& chemins);

// The message that stops Kad or kad-outil when the migration failed, naming the file.
QString TexteEchecMigration(const BilanMigration& bilan);

// SQLite's quick check of a file of an older layout, which cannot be opened as a keyed file until
// migrated: nothing when sound, else the damage (ClesInvalides) or why it cannot be read.
ErreurFichier VerifierFichierAncien(const QString& chemin);

// An integer field of the first record of a file of an older layout (the summary's side before
// the migration has run); `defaut` when it cannot be read.
qint64 EntierFichierAncien(const QString& chemin, const QString& table, const QString& champ, qint64 defaut);
