#pragma once

#include "store/chemins.h"
#include "store/dialogue.h"
#include "store/records.h"
#include "terminal/cycletransfert.h"

#include <QObject>
#include <atomic>
#include <memory>

class CommLnk;
class Donnees;
class Journal;

Q_DECLARE_METATYPE(EtatTransfert)
Q_DECLARE_METATYPE(MessageBoite)

// What a run takes from the window when "transfert" is pressed.
struct DemandeTransfert {
    MiseAHeure ChoixMiseAHeure = MiseAHeure::Laisser;
    EteHiver ChoixEteHiver = EteHiver::Laisser;
    qint32 DateEteHiver = 0;
    int HeureEteHiver = 60;
    bool TransfertTotal = false;
    bool SansReset = false;
};
Q_DECLARE_METATYPE(DemandeTransfert)

// The transfer window's serial work on a thread of its own. It lives on that thread (moveToThread)
// and is driven by queued calls of its slots; it owns the serial-link component and a store
// session of its own, so the window's thread never waits for a terminal. After each step it
// sends the state for the window to redraw.
class TravailleurTransfert : public QObject {
    Q_OBJECT

public:
    TravailleurTransfert(const Chemins& chemins, Journal& journal);
    ~TravailleurTransfert() override;

    // Asks a run to stop before its next terminal; safe from any thread.
    void demanderArret() { m_arret = true; }

public slots:
    // Opens the store session and sets the component's line settings.
    void ouvrir(const PARAMETRE& parametre);
    void rechercher();
    void transferer(const DemandeTransfert& demande);
    // Closes the open port (then pauses a second) and releases everything.
    void fermer();

signals:
    void etat(const EtatTransfert& etat);
    void progression(int pourcent);
    // Connected with a blocking queued connection: the box is shown on the window's thread
    // while the search waits, as the search itself would.
    void messageDemande(const MessageBoite& message);
    // The search ended; liste: whether any terminal is in use.
    void rechercheTerminee(bool liste);
    void transfertTermine();
    void ferme();

private:
    Chemins m_chemins;
    Journal& m_journal;
    std::atomic<bool> m_arret{false};
    // A pause of the work lets queued calls run (before hanging up): they wait for the work.
    bool m_occupe = false;
    bool m_fermerApres = false;
    std::unique_ptr<Donnees> m_donnees;
    std::unique_ptr<CommLnk> m_comm;
    std::unique_ptr<CycleTransfert> m_cycle;
};
