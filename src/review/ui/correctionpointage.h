#pragma once

#include "review/semainecorrection.h"
#include "widgets/fenetretravail.h"

#include <QList>
#include <array>

class Donnees;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The weekly correction grid of one employee: seven day blocks with the origin and programme
// lines read-only and the fourteen cells of the user line, the day and week totals, and the
// buttons that save, move to another week or employee, and close. Called by the punch list,
// which waits; every navigation and the closing run a save pass first.
//
// Controls (object names): "entete", "selecteur", "semaine", "du", "au", "totalSemaine",
// "totalArrondi", "jour1".."jour7" (blocks, with "date<j>", "total<j>", "o<j>_<s>", "p<j>_<s>"
// and the cells "u<j>_<s>", s = 1..14), "semSuivante", "semPrecedente", "carteSuivante",
// "cartePrecedente", "nomSuivant", "nomPrecedent", "sauver", "annuler", "calendrier", "aide", and
// "avis", the red line under the grid that says why a cell was refused. Under each day's date,
// its absence: the code "absence<j>" (blank for none) and its duration "dureeAbsence<j>"; the
// week's absences by code in "absencesSemaine".
class CorrectionPointage : public FenetreTravail {
    Q_OBJECT

public:
    CorrectionPointage(Donnees& donnees, const DemandeCorrection& demande, QWidget* parent = nullptr);
    ~CorrectionPointage() override;

    // The punch list's call: a delete request is carried out without the grid; the others
    // open the grid and wait for it. True when a delete was carried out.
    static bool executer(Donnees& donnees, const DemandeCorrection& demande);

    // False when the grid could not open (no employee, employee list unreadable).
    bool pret() const { return m_pret; }
    const SemaineCorrection& semaine() const { return m_semaine; }
    // Current cell: day 1 to 7, slot 1 to 14.
    int jourCourant() const { return m_jour; }
    int caseCourante() const { return m_case; }
    QLineEdit* cellule(int j, int s) const { return m_cellules[j - 1][s - 1]; }
    QComboBox* codeAbsence(int j) const { return m_codesAbsence[size_t(j - 1)]; }
    QLineEdit* dureeAbsence(int j) const { return m_dureesAbsence[size_t(j - 1)]; }
    void allerA(int j, int s);

    // The buttons.
    void sauver();
    void semaineVoisine(bool suivante);
    void employeVoisin(bool parNom, bool suivant);
    void choisirEmploye(qint16 carte);
    void choisirSemaine();
    void aide();
    void annuler();

    static QString texteAide();

    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes();
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    void fermer() override { annuler(); }
    bool peutFermer() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void construire();
    void afficher();
    void afficherTotaux();
    void construireHeuresSup(QVBoxLayout* tout);
    void afficherHeuresSup();
    // Takes the current cell's text into the week; false when it is refused: a beep, the reason
    // on the red line, the cursor kept in the cell (or sent to the slot where the line crosses
    // midnight a second time).
    bool validerCellule() { return prendreCellule() == SaisieCellule::Acceptee && prendreAbsences(); }
    SaisieCellule prendreCellule();
    // The save pass in the current mode; false when the action that asked for it must stop.
    bool passeSauvegarde();
    void apresNavigation();
    void afficherSelecteur();
    void deplacer(int dj, int ds);
    void suivante();
    void refuser(int j, int s);
    // Shows `avis` on the red line (empty clears it); j and s name the cell whose refused value
    // it speaks of.
    void signaler(const QString& avis, int j = 0, int s = 0);
    // An action stopped by a refused cell: the summary's buttons go back to rest, so that the
    // one clicked does not stay pressed as if it were still at work.
    void actionRefusee();
    // Closing with a refused cell, or a changed day that cannot be stored: asks whether to drop
    // what was typed there; true when the operator agrees, and it is dropped.
    bool abandonnerCellule();
    bool abandonnerJour(int j, int s);
    // Absences (correctionabsences.cpp).
    QWidget* construireAbsence(int j, QWidget* bloc);
    void afficherAbsences();
    void afficherAbsence(int j);
    // Takes what the absence controls of day j hold into the week; false when refused (beep,
    // the reason on the red line, the cursor on the duration).
    bool prendreAbsence(int j);
    bool prendreAbsences();
    // Closing with a refused duration: asks whether to drop what was typed; true when dropped.
    bool abandonnerAbsence();
    void codeAbsenceChoisi(int j);

    Donnees& m_donnees;
    SemaineCorrection m_semaine;
    FichiersAcquis m_fichiers; // PERSONNEL and POINTVAL until the grid closes
    bool m_pret = false;
    bool m_ferme = false;
    bool m_miseAJour = false;
    int m_jour = 1;
    int m_case = 1;

    QLabel* m_entete = nullptr;
    QLabel* m_cloture = nullptr; // "Période close jusqu'au …"
    QComboBox* m_selecteur = nullptr;
    QLabel* m_semaineTexte = nullptr;
    QLabel* m_du = nullptr;
    QLabel* m_au = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_totalArrondi = nullptr;
    std::array<QLabel*, 3> m_heuresSup{}; // normal hours, first band, second band
    QLabel* m_avis = nullptr;
    // The cell whose refused value the red line speaks of (day, slot), 0 when it speaks of none.
    int m_avisJour = 0;
    int m_avisCase = 0;
    std::array<QFrame*, 7> m_blocs{};
    std::array<QLabel*, 7> m_dates{};
    std::array<QLabel*, 7> m_clos{}; // "Close" under the date of a closed day
    std::array<QLabel*, 7> m_totaux{};
    std::array<std::array<QLabel*, CasesParJour>, 7> m_origine{};
    std::array<std::array<QLabel*, CasesParJour>, 7> m_programme{};
    std::array<std::array<QLineEdit*, CasesParJour>, 7> m_cellules{};
    QList<QPushButton*> m_boutons;
    std::array<QComboBox*, 7> m_codesAbsence{};
    std::array<QLineEdit*, 7> m_dureesAbsence{};
    QLabel* m_absencesSemaine = nullptr;
};
