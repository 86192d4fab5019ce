#pragma once

#include "punches/journees.h"
#include "store/donnees.h"

#include <QtGlobal>
#include <optional>

// The days the daily initialisation covers: from the Monday of the week that holds today - 90
// days to the Sunday of today's week, both included (98 days, 91 on a Sunday).
void PeriodeInitialisation(qint32 aujourdhui, qint32* premier, qint32* dernier);

// What a run did, over every employee and day.
struct BilanInitialisation {
    int employes = 0;
    int crees = 0;     // empty day records added
    int inactives = 0; // POV:INACTIF set to 1
    int reactives = 0; // POV:INACTIF set back to 0
    int echecs = 0;
};

// The daily initialisation of the day records, the work of the window InitialiseJournee
// without it: every employee in card
// order, every day of the period, through MarquerJourInactif. PERSONNEL and POINTVAL are held
// by use count from ouvrir() to fermer() and are in bulk mode from commencer() to terminer(),
// so other stations see the additions only once they are all written.
class InitialiseJourneeLogique {
public:
    explicit InitialiseJourneeLogique(Donnees& donnees);
    // Writes out a run left unfinished and releases the files.
    ~InitialiseJourneeLogique();
    InitialiseJourneeLogique(const InitialiseJourneeLogique&) = delete;
    InitialiseJourneeLogique& operator=(const InitialiseJourneeLogique&) = delete;

    // Acquires PERSONNEL and POINTVAL.
    void ouvrir();
    // Computes the period from today, counts the employees, enters bulk mode.
    void commencer(qint32 aujourdhui);
    // Handles up to `pas` employees; true when every employee was handled (or a read of
    // PERSONNEL failed, which ends the run as the end of the file would).
    bool avancer(int pas);
    // Ends bulk mode, writing everything out; false when the writing failed.
    bool terminer();
    void fermer();

    qint32 premier() const { return m_premier; }
    qint32 dernier() const { return m_dernier; }
    // Number of employee records, the progress bar's upper bound.
    int nombre() const { return m_nombre; }
    // Employees handled so far.
    int compteur() const { return m_bilan.employes; }
    const BilanInitialisation& bilan() const { return m_bilan; }

    // A whole run for today.
    static BilanInitialisation initialiser(Donnees& donnees, qint32 aujourdhui);

private:
    Donnees& m_d;
    std::optional<FichiersAcquis> m_fichiers;
    bool m_lot = false;
    bool m_fini = false;
    qint32 m_premier = 0;
    qint32 m_dernier = 0;
    int m_nombre = 0;
    BilanInitialisation m_bilan;
};
