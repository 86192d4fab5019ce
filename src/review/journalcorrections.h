#pragma once

#include "store/donnees.h"
#include "store/records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The correction log (Data/Correct.kdb): every day record that the correction grid writes, and
// every delete request carried out, leaves one entry saying when, who, which card and day, and
// the user line and day total before and after. Entries are appended, never rewritten; the
// purge of day records does not touch them.

// Login name of the session: USER, else LOGNAME, else the account of the process.
QString OperateurSession();

// Keeps the log open for the life of its owner and writes day records together with their entry.
class JournalCorrections {
public:
    explicit JournalCorrections(Donnees& donnees);

    // Rewrites the day record last read in POINTVAL (its buffer holding the new values) and
    // appends its entry, in one transaction: both are written or neither. `avant` is the
    // record as read. On failure the standard update message names the file at fault and the
    // engine code is returned; 0 when written.
    int reecrireJour(const POINTVAL& avant, CORRECTION::Nature nature);
    // Adds the day record in POINTVAL's buffer, a day that had none, the same way; its entry
    // has an empty line before.
    int ajouterJour(CORRECTION::Nature nature);

private:
    int ecrire(const POINTVAL& avant, CORRECTION::Nature nature, bool ajout);
    int ajouter(const POINTVAL& avant, const POINTVAL& apres, CORRECTION::Nature nature);

    Donnees& m_donnees;
    FichiersAcquis m_acquis;
};

// Appends `entree` to the log (held by the caller, inside the caller's transaction), with the
// next number, the clock's moment and the session's login. Returns the engine code.
int AjouterEntreeJournal(Donnees& donnees, CORRECTION entree);

// The reason of a closing or reopening entry, kept in its matricule, name and first name: at most
// LongueurMotif characters.
constexpr int LongueurMotif = 45;
void EcrireMotif(CORRECTION& entree, const QString& motif);
QString MotifCorrection(const CORRECTION& entree);

// Every entry of the log at `chemin` in the order they were written; empty when the log does
// not exist yet. *erreur gets the engine's outcome (code and text).
QList<CORRECTION> LireJournalCorrections(const QString& chemin, ErreurFichier* erreur);
// As above; *code gets 0 or the engine code of a failure.
QList<CORRECTION> LireJournalCorrections(const QString& chemin, int* code = nullptr);
inline QList<CORRECTION> LireJournalCorrections(const Chemins& chemins, int* code = nullptr) {
    return LireJournalCorrections(chemins.correction, code);
}
// Why the log at `chemin` could not be read, in words as the standard messages give them:
// "lecture du journal des corrections <chemin> impossible : Fichier invalide : disposition
// différente (47)".
QString TexteLectureJournalImpossible(const QString& chemin, const ErreurFichier& erreur);

// When the entry was written.
QDateTime MomentCorrection(const CORRECTION& entree);
// A user line as the grid shows it, by pairs of entry and exit: "8.00-12.00 13.30-17.30"; an
// empty side stays empty ("8.00-"), an empty pair before a filled one is "-", empty pairs at
// the end are left out.
QString TexteLigneCorrection(const std::array<qint16, PointagesParJour>& ligne);

// The log as rows of text for a CSV export: the captions, then one row per entry.
QStringList EnTetesCorrections();
QStringList ChampsCorrection(const CORRECTION& entree);
