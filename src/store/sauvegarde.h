#pragma once

#include "store/chemins.h"
#include "store/erreurs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Copies of the data files into a backup directory. A keyed file is copied through the
// engine's online backup, so a copy taken while Kad has it open is a consistent file; text
// files are copied as they are. Each copy replaces the earlier one only once it is complete,
// and a keyed file's copy only once it has shown the file's layout and passed SQLite's quick
// check: a damaged data file never takes the place of the last good copy.

enum class IssueCopie { Copiee, Absente, Echouee, Endommagee };

struct CopieFichier {
    IssueCopie issue = IssueCopie::Absente;
    ErreurFichier erreur; // for Endommagee: what is wrong with the file; for Echouee: why it failed
};

// Copies one file. A keyed file (".kdb") of one of the five saved layouts is checked when
// `controler` is set; a copy that fails the check is thrown away and reported Endommagee. The
// copy is on the disk (flushed, renamed, its directory flushed) when Copiee is returned. An
// empty keyed file holds nothing and counts as Absente.
CopieFichier CopierFichierDonnees(const QString& source, const QString& destination, bool controler = true);

// A copy refused because the data file is damaged, or that failed; the earlier copy, if any, was
// kept.
struct CopieRefusee {
    QString source;
    QString copie;
    ErreurFichier erreur;
    bool copiePrecedente = false;
};

struct BilanSauvegarde {
    QStringList copies; // disk names copied, in order
    QList<CopieRefusee> refusees;
    QList<CopieRefusee> echouees; // copies that failed (disk full, file unreadable...)
    // Every file there was to save is in place.
    bool complete() const { return refusees.isEmpty() && echouees.isEmpty(); }
};

// Told before each file is copied: its disk name, its rank from 1 and the number of files.
using AvancementSauvegarde = std::function<void(const QString& fichier, int rang, int nombre)>;

// Copies Parametr.kdb, TypModem.kdb, Personne.kdb, PointVal.kdb, the correction log
// Correct.kdb, the network addresses Reseau.kdb, then Origin00.txt to Origin50.txt into a backup directory. A
// file that is missing or cannot be copied is skipped silently; a damaged keyed file is not copied and the
// operator is told, one message a file.
BilanSauvegarde SauvegarderDonnees(const Chemins& chemins, const QString& repertoire);

// The same copies without a word, so that they can run in a thread of their own; the caller
// then shows the refusals with AfficherCopiesRefusees.
BilanSauvegarde CopierDonnees(const Chemins& chemins, const QString& repertoire,
                              const AvancementSauvegarde& avancement = {});
// One message a damaged file that was not copied, in order.
void AfficherCopiesRefusees(const BilanSauvegarde& bilan);

// The daily automatic backup into the automatic backup directory, as SauvegarderDonnees.
BilanSauvegarde SauvegardeAutomatique(const Chemins& chemins);
