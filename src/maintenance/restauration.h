#pragma once

#include "store/dialogue.h"
#include "store/erreurs.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Donnees;
struct Chemins;

// Putting a backup back in the place of the data files, without the window. The five keyed
// files (parameters, modem types, employees, day records and the correction log) go back
// together; the raw punch files stay as they are, since they hold punches no backup has seen.

enum class GenreSauvegarde { Automatique, Manuelle, AvantRestauration };

// One backup directory as the list shows it.
struct SauvegardeListee {
    QString repertoire;
    GenreSauvegarde genre = GenreSauvegarde::Manuelle;
    QDateTime date;         // when its newest keyed file was written
    qint64 employes = -1;   // -1: the employees' file cannot be read
    qint64 jours = -1;      // day records; -1: the day file cannot be read
    qint32 dernierJour = 0; // the latest day of a day record, 0 when none
    bool restaurable() const { return employes >= 0 && jours >= 0; }
    // "Sauvegarde automatique", "Sauvegarde manuelle", "Données avant la restauration du ..."
    QString texteGenre() const;
    // The date as "16/04/2008 à 08:30", "inconnue" when no file tells it.
    QString texteDate() const;
    QString texteDernierJour() const;
};

// The folder below the installation directory where each restore first keeps the data it
// replaces, one subfolder a restore.
QString RepertoireAvantRestauration(const Chemins& chemins);
// The keyed files a restore puts back, by disk name.
QStringList FichiersRestaures();

// The automatic backup, the manual backup, then the data kept before each restore, newest
// first. A directory without any keyed file is left out.
QList<SauvegardeListee> ListerSauvegardes(const Chemins& chemins);
// Reads the counts of one backup directory.
SauvegardeListee DecrireSauvegarde(const QString& repertoire, GenreSauvegarde genre);

enum class IssueRestauration {
    Restauree,
    InstallationOccupee,  // another Kad or a kad-outil holds the installation
    FichiersOccupes,      // a window of this Kad, or another station, has a data file open
    SauvegardeIncomplete, // the employees' or the day file is missing from the backup
    SauvegardeEndommagee, // a file of the backup failed the checks
    CopieImpossible,      // a copy failed (disk full, no access...)
    RemplacementImpossible,
};

struct ResultatRestauration {
    IssueRestauration issue = IssueRestauration::Restauree;
    QString fichier; // the file concerned, or who holds the installation
    ErreurFichier erreur;
    QString sauvegardeAvant; // where the replaced data was kept
    bool reussie() const { return issue == IssueRestauration::Restauree; }
};

// Puts the backup in `repertoire` in the place of the data files. Refused while another
// program holds the installation or any of the five files is open (in this session or
// elsewhere). Every file of the backup is copied beside the data file it will replace and
// checked (layout, quick check); the current files are then kept in a new folder of
// RepertoireAvantRestauration(); only then are the copies renamed into place, all of them or,
// on a failure, none. A file the backup does not hold (it was empty when saved) is removed, so
// that Kad makes it again empty.
ResultatRestauration RestaurerSauvegarde(Donnees& donnees, const QString& repertoire);

// The question asked before a restore (default button: Non).
MessageBoite QuestionRestauration(const SauvegardeListee& sauvegarde, const Chemins& chemins);
// What the operator is told once the restore has been carried out or refused.
MessageBoite MessageRestauration(const ResultatRestauration& resultat, const SauvegardeListee& sauvegarde);
