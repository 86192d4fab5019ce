/*
 * Runs the transfer cycle on the worker's thread. Each slot builds or drives CycleTransfert, whose
 * events reach the window as queued signals through Relais. m_occupe stops a slot from starting
 * while another is still working, and a close asked for meanwhile waits until that work returns.
 */
#include "terminal/travailleurtransfert.h"

#include "store/donnees.h"
#include "terminal/commlnk.h"
#include "terminal/journal.h"

// Passes the run's events on as the worker's signals, queued to the window's thread; a message box
// waits there for its answer (blocking connection).
class TravailleurTransfert::Relais : public SuiviTransfert {
public:
    explicit Relais(TravailleurTransfert& travailleur)
        : m_t(travailleur) {}
    void progression(int pourcent) override { emit m_t.progression(pourcent); }
    void message(const MessageBoite& message) override { emit m_t.messageDemande(message); }
    void etatChange(const EtatTransfert& etat) override { emit m_t.etat(etat); }
    void rechercheTerminee(bool liste) override { emit m_t.rechercheTerminee(liste); }

private:
    TravailleurTransfert& m_t;
};

TravailleurTransfert::TravailleurTransfert(const Chemins& chemins, Journal& journal)
    : m_chemins(chemins)
    , m_journal(journal)
    , m_relais(std::make_unique<Relais>(*this)) {
    // Registered so that queued connections can copy these types across threads.
    qRegisterMetaType<EtatTransfert>();
    qRegisterMetaType<MessageBoite>();
    qRegisterMetaType<DemandeTransfert>();
}

TravailleurTransfert::~TravailleurTransfert() {
    // The cycle releases its files before the session goes.
    m_cycle.reset();
    // The cycle holds references to the component and the session, so both are destroyed after it.
    m_comm.reset();
    m_donnees.reset();
}

void TravailleurTransfert::ouvrir(const PARAMETRE& parametre) {
    m_donnees = std::make_unique<Donnees>(m_chemins);
    m_comm = std::make_unique<CommLnk>();
    m_cycle = std::make_unique<CycleTransfert>(*m_comm, m_journal, *m_donnees, parametre, m_relais.get());
    m_cycle->preparerComposant();
    emit etat(m_cycle->etat());
}

void TravailleurTransfert::rechercher() {
    // Ignored before ouvrir, or while another call is still working.
    if (!m_cycle || m_occupe) return;
    m_occupe = true;
    m_cycle->rechercher();
    m_occupe = false;
    if (m_fermerApres) fermer();
}

void TravailleurTransfert::transferer(const DemandeTransfert& demande) {
    if (!m_cycle || m_occupe) return;
    m_occupe = true;
    m_cycle->transferer(demande, m_arret.get_token());
    m_occupe = false;
    emit etat(m_cycle->etat());
    emit transfertTermine();
    if (m_fermerApres) fermer();
}

void TravailleurTransfert::fermer() {
    // While busy, only the flag is set; rechercher or transferer calls fermer again once its work
    // returns.
    if (m_occupe) {
        m_fermerApres = true;
        return;
    }
    m_fermerApres = false;
    if (m_cycle) {
        m_cycle->fermerLiaison();
        emit etat(m_cycle->etat());
    }
    // Reset in the same order as in the destructor.
    m_cycle.reset();
    m_comm.reset();
    m_donnees.reset();
    emit ferme();
}
