#pragma once

#include "store/records.h"

#include <QString>
#include <functional>

class Donnees;
class Fichier;

// Changing or deleting an employee touches his day records too, since they carry a copy of his
// identity: each routine runs in one transaction and either writes everything or nothing.

// Outcome of an update routine.
enum ResultatMiseAJour : int {
    MiseAJourFaite = 0,   // written (or deleted)
    MiseAJourEchouee = 1, // failed; nothing written, the message was shown
    ModifieParAutre = 2,  // changed by another station; the buffer holds that station's version
};

// The four fields an employee shares with his day records.
struct IdentiteEmploye {
    qint16 CARTE = 0;
    QString MATRICULE;
    QString NOM;
    QString PRENOM;

    static IdentiteEmploye de(const PERSONNEL& p) { return {p.CARTE, p.MATRICULE, p.NOM, p.PRENOM}; }
    static IdentiteEmploye de(const POINTVAL& p) { return {p.CARTE, p.MATRICULE, p.NOM, p.PRENOM}; }
    // Exactly the same values (a change of letter case is a change).
    bool operator==(const IdentiteEmploye&) const = default;
    // The same for the relation's keys, which ignore letter case and trailing blanks.
    bool memeCle(const IdentiteEmploye& autre) const;
    void copierDans(POINTVAL& p) const;
};

// Writes the PERSONNEL buffer over the employee last read and, when his identity differs from
// the snapshot taken when the form opened, carries the new identity into every day record that
// holds the snapshot's.
int MettreAJourPersonnel(Donnees& donnees, const IdentiteEmploye& instantane);

// Deletes the employee last read into the PERSONNEL buffer with all his day records.
int SupprimerPersonnel(Donnees& donnees);

// Writes the PARAMETRE buffer over the record last read.
int MettreAJourParametre(Donnees& donnees);

// --- what forms do with them ------------------------------------------------------------------

// Adds the file's buffer. A duplicate names the first unique key it duplicates (message 24),
// any other failure gives message 14. Returns the engine's code (0 when added).
int AjouterEnregistrement(Donnees& donnees, Fichier& fichier);

// What a form does after pressing OK on a change.
enum class IssueModification {
    Fermer,           // written, or nothing to write: the form closes
    FermerSansEcrire, // the update failed and the user gave up: the form closes
    ResterOuvert,     // the user cancelled after a failure: the form stays as it is
    AutreVersion,     // another station changed the record: the form shows that version
};

// Runs the update routine (unless nothing changed), asking message 16 after each failure:
// Yes tries again, No gives up, Cancel stays.
IssueModification ModifierEnregistrement(Donnees& donnees, bool inchange,
                                         const std::function<int()>& miseAJour);

// Asks message 32 (naming the record by `designation` when given), then runs the delete routine,
// asking message 18 after each failure (Yes tries again). True when deleted.
bool SupprimerEnregistrement(Donnees& donnees, const std::function<int()>& suppression,
                             const QString& designation = {});
