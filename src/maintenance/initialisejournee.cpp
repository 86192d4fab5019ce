/*
 * Runs the daily initialisation in steps, so that a window can show progress between them. ouvrir
 * acquires the files, commencer computes the period, enters bulk mode and sets PERSONNEL on the
 * card key, avancer walks the employees and marks each day of the period through
 * MarquerJourInactif while counting the outcomes, terminer writes bulk mode out, and fermer
 * releases the files. initialiser chains these calls for one whole run.
 */
#include "maintenance/initialisejournee.h"

#include "punches/dates.h"
#include "store/donnees.h"

void PeriodeInitialisation(qint32 aujourdhui, qint32* premier, qint32* dernier) {
    qint32 lundi = 0;
    qint32 dimanche = 0;
    BornesSemaineDeDate(aujourdhui - 90, &lundi, nullptr);
    BornesSemaineDeDate(aujourdhui, nullptr, &dimanche);
    if (premier) *premier = lundi;
    if (dernier) *dernier = dimanche;
}

InitialiseJourneeLogique::InitialiseJourneeLogique(Donnees& donnees)
    : m_d(donnees) {}

InitialiseJourneeLogique::~InitialiseJourneeLogique() {
    terminer();
    fermer();
}

void InitialiseJourneeLogique::ouvrir() {
    // Calling it again does nothing, because the files are acquired only once.
    if (!m_fichiers) m_fichiers.emplace(m_d, std::initializer_list<Fichier*>{&m_d.personnel, &m_d.pointval});
}

void InitialiseJourneeLogique::commencer(qint32 aujourdhui) {
    ouvrir();
    PeriodeInitialisation(aujourdhui, &m_premier, &m_dernier);
    m_nombre = static_cast<int>(m_d.personnel.nombre());
    m_bilan = {};
    m_fini = false;
    // Bulk mode starts before the first read, so every marking of the run goes into the batch.
    m_d.pointval.commencerLot();
    m_d.personnel.commencerLot();
    m_lot = true;
    // Setting the key puts the read position before the first card, so the first suivant returns
    // the first employee in card order.
    m_d.personnel.positionnerCle(PER::K_CARTE);
}

bool InitialiseJourneeLogique::avancer(int pas) {
    // Returns true before commencer or after the end, so that a caller's loop stops.
    if (!m_lot || m_fini) return true;
    Table<PERSONNEL>& personnel = m_d.personnel;
    for (int i = 0; i < pas; ++i) {
        if (personnel.suivant() != FichierOk) {
            m_fini = true;
            break;
        }
        ++m_bilan.employes;
        // A copy: the marking must not depend on what else reads the shared buffer meanwhile.
        const PERSONNEL per = personnel.tampon;
        // Both bounds are included: for a run started on a Sunday this is 91 days per employee.
        for (qint32 jour = m_premier; jour <= m_dernier; ++jour) {
            switch (MarquerJourInactif(m_d.pointval, per, jour)) {
            case MarquageJour::Cree:
                ++m_bilan.crees;
                break;
            case MarquageJour::Inactive:
                ++m_bilan.inactives;
                break;
            case MarquageJour::Reactive:
                ++m_bilan.reactives;
                break;
            case MarquageJour::Erreur:
                ++m_bilan.echecs;
                break;
            case MarquageJour::Rien:
                break;
            }
        }
    }
    return m_fini;
}

bool InitialiseJourneeLogique::terminer() {
    // A second call returns true without doing anything, so the destructor may call it after an
    // explicit terminer.
    if (!m_lot) return true;
    m_lot = false;
    // Both files are written out even when the first fails, so neither one stays in bulk mode.
    const int a = m_d.pointval.viderLot();
    const int b = m_d.personnel.viderLot();
    return a == FichierOk && b == FichierOk;
}

void InitialiseJourneeLogique::fermer() {
    m_fichiers.reset();
}

BilanInitialisation InitialiseJourneeLogique::initialiser(Donnees& donnees, qint32 aujourdhui) {
    InitialiseJourneeLogique init(donnees);
    init.ouvrir();
    init.commencer(aujourdhui);
    // The loop body is empty: each call handles 50 employees until avancer reports the end.
    while (!init.avancer(50)) {
    }
    init.terminer();
    init.fermer();
    return init.bilan();
}
