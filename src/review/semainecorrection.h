#pragma once

#include "punches/absences.h"
#include "punches/heuressup.h"
#include "review/cellules.h"
#include "review/journalcorrections.h"
#include "store/fichier.h"
#include "store/records.h"

#include <QList>
#include <QString>
#include <array>

class Donnees;

// What the punch list hands the correction grid: the request, the day and the card, and for a
// delete the record chosen.
struct DemandeCorrection {
    enum Requete : int { Nouveau = 1, Modification = 2, Suppression = 3 };
    Requete requete = Modification;
    qint32 date = 0; // day number
    qint16 carte = 0;
    Position position;
};

// An entry of the grid's employee selector.
struct EmployeSelecteur {
    QString NOM;
    QString PRENOM;
    qint16 CARTE = 0;
};

// One day of the week shown in the grid.
struct JourCorrection {
    qint32 date = 0;
    bool affiche = false;
    bool clos = false; // in the closed pay period: shown, never changed
    quint8 modif = 0;
    CellulesJour origine;
    CellulesJour programme;
    CellulesJour utilisateur;
    QString total;
    // As loaded, to tell which days changed.
    CellulesJour utilisateurCharge;
    quint8 modifCharge = 0;
    // The day's absence, beside its punches, and as loaded.
    AbsenceJour absence;
    AbsenceJour absenceChargee;
};

// When the save pass asks before writing a changed day.
enum class ModeSauvegarde {
    Autres,     // "others": ask, with Ok / Oui / Non
    Annulation, // "cancel": closing, ask with Oui / Non
    Auto,       // "saveauto": never ask again while the grid is open
    Manuel,     // "savemanu": no question until the end of the current pass
    Aucun,      // empty: save without asking (the "Sauver" button)
};

// Outcome of a typed cell.
enum class SaisieCellule {
    Acceptee,
    Refusee,      // not a time of day: the cell keeps the text, which is to be selected
    DoubleMinuit, // the line would cross midnight twice: the cursor goes to caseFautive
    Close,        // the day is in the closed pay period: nothing changed
};

// Outcome of an absence set on a day.
enum class SaisieAbsence {
    Acceptee,
    CodeInconnu,  // not in the list of PARAMETRE (nor the day's own code as loaded)
    DureeRefusee, // not a duration of 0.01 to 23.59
    Close,        // the day is in the closed pay period: nothing changed
};

// Outcome of a save pass.
enum class IssueSauvegarde {
    Complete,     // every changed day written
    Interrompue,  // answered Non: this day and the later ones were not written
    DoubleMinuit, // a changed day crosses midnight twice: not written, the pass stops there
    Echec,        // a write failed (standard message shown): the pass stops there
};

// The week of one employee in the correction grid, without any window: loading, the cells
// the operator types, the day and week totals, and the save pass with its questions (asked
// through the message-box wrapper). Every day the pass writes is committed, with its entry in
// the correction log, before the pass returns, and nothing is held open while a question waits
// for the operator.
class SemaineCorrection {
public:
    explicit SemaineCorrection(Donnees& donnees);

    // The selector's employees in name order; false with the engine code when reading fails.
    bool chargerEmployes(int* code);
    const QList<EmployeSelecteur>& employes() const { return m_employes; }

    // Reads the employee by card; false when there is none.
    bool choisirEmploye(qint16 carte);
    const PERSONNEL& employe() const { return m_employe; }
    qint16 carte() const { return m_employe.CARTE; }
    // Name, first name and card, at most 41 characters.
    QString entete() const;

    // Loads the week holding the date for the current employee.
    void chargerSemaine(qint32 date);
    qint32 lundi() const { return m_lundi; }
    qint32 semaine() const { return m_semaine; }
    qint32 annee() const { return m_annee; }
    // The closing date read with the week (0: nothing closed), and "Période close jusqu'au …"
    // (empty when nothing is closed).
    qint32 dateCloture() const { return m_dateCloture; }
    QString texteCloture() const;
    // "Sem.: " week "/" year; "Du " Monday; "au " Sunday.
    QString texteSemaine() const;
    QString texteDu() const;
    QString texteAu() const;

    // Day 1 (Monday) to 7.
    const JourCorrection& jour(int j) const { return m_jours[j - 1]; }
    bool aucunJourAffiche() const;
    int premierJourAffiche() const;
    // The week total and its rounding by PER:ARRONDI_SEMAINE, minutes and as shown (h.mm).
    qint32 totalSemaine() const { return m_totalSemaine; }
    qint32 totalArrondi() const;
    QString texteTotal() const;
    QString texteTotalArrondi() const;
    // The rounded week total split at the employee's threshold, and the three parts as shown.
    const ReglesHeuresSup& regles() const { return m_regles; }
    HeuresSemaine heuresSemaine() const;
    std::array<QString, 3> textesHeuresSemaine() const;

    // A cell of day j, slot s (1 to 14) typed by the operator.
    SaisieCellule saisir(int j, int s, const QString& texte, int* caseFautive = nullptr);

    // Absences. The list of codes is read with the week; a day may hold punches and an
    // absence. A blank code clears the day's absence; a code without a duration takes
    // DureeAbsenceParDefaut. The duration is typed as a cell is (h.mm) or as h:mm.
    const PARAMETRE& parametre() const { return m_parametre; }
    SaisieAbsence saisirAbsence(int j, const QString& code, const QString& duree);
    // The week's absences by code, and the minutes that count towards the weekly threshold.
    CumulAbsences absencesSemaine() const;
    qint32 absencesComptees() const;
    // "Absences: CP 14.00  MAL 7.00", empty when the week has none.
    QString texteAbsences() const;

    ModeSauvegarde mode() const { return m_mode; }
    void definirMode(ModeSauvegarde mode) { m_mode = mode; }
    // Days whose user line or MODIF differ from the loaded ones.
    bool jourChange(int j) const;
    // Gives day j back its user line as loaded, dropping what was typed since; the day then
    // counts as unchanged.
    void retablirJour(int j);
    // The save pass in the current mode. A changed day found closed meanwhile (another station
    // closed the period) is not written: the operator is told and the day given back as loaded.
    // *jourFautif gets the day and *caseFautive the slot of
    // a double crossing of midnight.
    IssueSauvegarde sauver(int* jourFautif = nullptr, int* caseFautive = nullptr);
    // "Sauver": a pass without question, the mode kept; then the week again.
    IssueSauvegarde sauverSansQuestion(int* jourFautif = nullptr, int* caseFautive = nullptr);

    // The next or previous employee by card or by name, wrapping around; false when there is
    // none to go to. No save pass: the caller runs it first.
    bool employeVoisin(bool parNom, bool suivant);

private:
    void lireRegles();
    void recalculerJour(JourCorrection& jour);
    void recalculerSemaine();
    int ecrireJour(const JourCorrection& jour, bool* disparu, bool* clos);

    Donnees& m_donnees;
    JournalCorrections m_journal;
    QList<EmployeSelecteur> m_employes;
    PERSONNEL m_employe;
    qint32 m_lundi = 0;
    qint32 m_semaine = 0;
    qint32 m_annee = 0;
    std::array<JourCorrection, 7> m_jours;
    qint32 m_totalSemaine = 0;
    qint32 m_dateCloture = 0;
    ReglesHeuresSup m_regles;
    PARAMETRE m_parametre;
    ModeSauvegarde m_mode = ModeSauvegarde::Autres;
};

// The delete request on the record at p: asks "Confirmer effacement", naming the day and the
// employee; on Oui empties the user line, sets TOTAL to 0, recomputes MODIF and writes the
// record back with its entry in the correction log. True when carried out. A day of the closed
// pay period is refused with a message.
bool EffacerLigneUtilisateur(Donnees& donnees, const Position& p);
