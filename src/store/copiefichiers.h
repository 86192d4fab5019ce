#pragma once

#include "store/connexion.h"
#include "store/erreurs.h"
#include "store/fichiers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Copies of an installation's keyed files from one session to another: SQLite files to a
// server's schema, a schema to SQLite files, a server's table to a backup file. Records are
// copied as the application reads and writes them (each file through its own record type),
// so that a copy holds what Kad would read, whichever backend it came from.

// One side of a copy: a session (SQLite files or a server, as chosen on it beforehand) and the
// directory its SQLite files live in (unused on a server).
struct CoteCopie {
    Connexion& connexion;
    QString dossier;
};

// What a file holds, taken the same way on every backend: its records, and a SHA-256 over
// their stored forms read in the order of its first key (its own order when it has none).
struct ResumeFichier {
    QString label;
    qint64 nombre = 0;
    QByteArray empreinte;
    bool operator==(const ResumeFichier&) const = default;
};

struct BilanCopie {
    bool reussie = false;
    // Refused before anything was written: a file in use, another session on the schema, a
    // destination holding data (code AccesRefuse).
    bool refusee = false;
    ErreurFichier erreur;
    QString message;               // why it failed, in French, naming the file
    QList<ResumeFichier> fichiers; // the files copied, as checked on both sides
};

// The keyed files of an installation, in the order they are copied.
const QList<const DescriptionFichier*>& FichiersCopies();

// Copies every keyed file of `fichiers` (all of them by default) that exists on the source into
// the destination: each destination file is made anew, or must be empty. Every file of both
// sides is opened for exclusive use first, so that no station works meanwhile; a destination
// file holding a record refuses the whole copy before anything is written. All records go in
// one transaction on the destination and are checked (count and SHA-256 per file, see
// ResumeFichier) before it commits: on any failure the transaction is rolled back and the
// SQLite files the copy made are removed, leaving the destination as it was. On a server
// source, every file is read from one snapshot. avancement(f): f from 0 to 1 over the records.
BilanCopie CopierFichiers(const CoteCopie& source, const CoteCopie& destination,
                          const std::function<void(double)>& avancement = {},
                          const QList<const DescriptionFichier*>& fichiers = FichiersCopies());

// Whether the files of `fichiers` on that side can take a copy: none of them in use by another
// station, none holding a record (missing or empty files pass). reussie false with the message
// when not.
BilanCopie VerifierVide(const CoteCopie& cote,
                        const QList<const DescriptionFichier*>& fichiers = FichiersCopies());

// A backup of one file read from a server in shared use (stations keep working), written to
// the SQLite file `destination`, which must not exist yet. Read from one snapshot; checked as
// the copy above. *existe tells whether the file was there to copy (false: nothing written).
BilanCopie CopierVersFichier(Connexion& source, const DescriptionFichier& description,
                             const QString& destination, bool* existe);
