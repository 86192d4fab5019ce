#include "terminal/travailleurtransfert.h"

#include "store/donnees.h"
#include "terminal/commlnk.h"
#include "terminal/journal.h"

TravailleurTransfert::TravailleurTransfert(const Chemins& chemins, Journal& journal)
    : m_chemins(chemins)
    , m_journal(journal) {
    qRegisterMetaType<EtatTransfert>();
    qRegisterMetaType<MessageBoite>();
    qRegisterMetaType<DemandeTransfert>();
}

TravailleurTransfert::~TravailleurTransfert() {
    // The cycle releases its files before the session goes.
    m_cycle.reset();
    m_comm.reset();
    m_donnees.reset();
}

void TravailleurTransfert::ouvrir(const PARAMETRE& parametre) {
    m_donnees = std::make_unique<Donnees>(m_chemins);
    m_comm = std::make_unique<CommLnk>();
    m_cycle = std::make_unique<CycleTransfert>(*m_comm, m_journal, *m_donnees);
    m_cycle->Parametre = parametre;
    m_cycle->PreparerComposant();
    m_cycle->redessiner = [this] { emit etat(m_cycle->Etat()); };
    m_cycle->progression = [this](int pourcent) { emit progression(pourcent); };
    m_cycle->message = [this](const MessageBoite& m) { emit messageDemande(m); };
    m_cycle->arret = [this] { return m_arret.load(); };
    emit etat(m_cycle->Etat());
}

void TravailleurTransfert::rechercher() {
    if (!m_cycle || m_occupe) return;
    m_occupe = true;
    const bool liste = m_cycle->Rechercher();
    m_occupe = false;
    emit etat(m_cycle->Etat());
    emit rechercheTerminee(liste);
    if (m_fermerApres) fermer();
}

void TravailleurTransfert::transferer(const DemandeTransfert& demande) {
    if (!m_cycle || m_occupe) return;
    m_occupe = true;
    ValeursTransfert& v = m_cycle->Valeurs;
    v.ChoixEteHiver = demande.ChoixEteHiver;
    v.DateEteHiver = demande.DateEteHiver;
    v.HeureEteHiver = demande.HeureEteHiver;
    v.SansReset = demande.SansReset;
    m_cycle->TransfertTotal = demande.TransfertTotal;
    m_cycle->Transferer(demande.ChoixMiseAHeure);
    m_occupe = false;
    emit etat(m_cycle->Etat());
    emit transfertTermine();
    if (m_fermerApres) fermer();
}

void TravailleurTransfert::fermer() {
    if (m_occupe) {
        m_fermerApres = true;
        return;
    }
    m_fermerApres = false;
    if (m_cycle) {
        m_cycle->FermerLiaison();
        emit etat(m_cycle->Etat());
    }
    m_cycle.reset();
    m_comm.reset();
    m_donnees.reset();
    emit ferme();
}
