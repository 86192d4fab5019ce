#pragma once

#include "punches/dates.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/records.h"
#include "terminal/detection.h"
#include "terminal/liaison.h"
#include "terminal/pointeuseqt.h"

#include <QList>
#include <stop_token>

class CommLnk;
class Donnees;
class Journal;

// What a run takes from its caller when "transfert" is pressed.
struct DemandeTransfert {
    // A doubtful terminal forces Mettre for the rest of the run.
    MiseAHeure choixMiseAHeure = MiseAHeure::Laisser;
    // Summer/winter choice with the date (serial day) and time (minutes from midnight) of the
    // change.
    EteHiver choixEteHiver = EteHiver::Laisser;
    qint32 dateEteHiver = Aujourdhui();
    int heureEteHiver = 60;
    bool transfertTotal = false; // every memory read whole
    bool sansReset = false;      // memories, display selection, messages and names left as they are
};

// What the transfer window shows of the work: the terminal list, its pages and the column
// being worked on.
struct EtatTransfert {
    QList<PointeuseQT> pointeuses;
    int nombrePages = 0;
    int page = 0;    // page shown, 1 to nombrePages; 0 before the search
    int colonne = 0; // current column, 1 to 4; 0 for none
    bool pret = false;
    bool pointeuseTrouvee = false;
    bool modemTrouve = false;
    quint8 portLocal = 0; // the ports the searches left in PARAMETRE
    quint8 portModem = 0;
    EteHiver choixEteHiver = EteHiver::Laisser; // a doubtful terminal turns Laisser into Sans
    MiseAHeure choixMiseAHeure = MiseAHeure::Laisser;
};

// What became of a terminal in use.
enum class IssuePointeuse {
    Faite,      // memory read (and reset unless punches came in meanwhile), or found empty; released
    Abandonnee, // its port, the modem, the call or a step failed: the next run tries it again
    // Never taken: its port was not found, or the run did not start. The run does not tell it;
    // the collection, which reports every terminal, does.
    NonTraitee,
};

// What a run tells while it works. Everything is called on the run's thread, while the run
// waits: a listener on another thread passes it on (TravailleurTransfert).
class SuiviTransfert {
public:
    virtual ~SuiviTransfert() = default;

    // The search has ended; liste: whether any terminal is in use.
    virtual void rechercheTerminee(bool /*liste*/) {}
    // The run takes the terminal of the current column.
    virtual void pointeuseCommencee(const PointeuseQT& /*pointeuse*/) {}
    // The run leaves it, with the entry as it stands now.
    virtual void pointeuseTerminee(const PointeuseQT& /*pointeuse*/, IssuePointeuse /*issue*/) {}
    // Memory transfer progress, 0 to 100; -1 hides the bar.
    virtual void progression(int /*pourcent*/) {}
    // A message box of the search, which goes on once it returns; Dialogue::afficher by default.
    virtual void message(const MessageBoite& message);
    // After each step: what the window draws.
    virtual void etatChange(const EtatTransfert& /*etat*/) {}
};

// The serial work of the transfer window, without any window: the search of the terminal and
// the modem, and the run that walks the terminals in use. It works on its own store session
// (TYPMODEM, PERSONNEL and the raw punch file, acquired while it lives), keeps the terminal
// list and the run's values to itself and tells its listener what happens; everything runs on
// the calling thread.
class CycleTransfert {
public:
    static constexpr int ColonnesParPage = 4;

    // `parametre`: the PARAMETRE record read when the window opened. Without a listener, the
    // search's message boxes are shown with Dialogue::afficher.
    CycleTransfert(CommLnk& comm, Journal& journal, Donnees& donnees, const PARAMETRE& parametre,
                   SuiviTransfert* suivi = nullptr);
    ~CycleTransfert();
    CycleTransfert(const CycleTransfert&) = delete;
    CycleTransfert& operator=(const CycleTransfert&) = delete;

    // Line settings of the serial-link component, set once when the window opens.
    void preparerComposant();

    // "recherche": finds the terminal and the modem, then builds the terminal list (terminals
    // already done keep their column and their mark). False when no terminal is in use.
    bool rechercher();
    // "transfert": walks every page and every column, stopping before the next terminal once
    // `arret` is requested. False, doing nothing, before the search has ended or when neither
    // terminal nor modem was found.
    bool transferer(const DemandeTransfert& demande, std::stop_token arret = {});
    // Closes the open port, then pauses one second.
    void fermerLiaison();

    EtatTransfert etat() const;
    const QList<PointeuseQT>& pointeuses() const { return m_pointeuses; }
    // The PARAMETRE record with the ports the searches found.
    const PARAMETRE& parametre() const { return m_parametre; }
    const Liaison& liaison() const { return m_liaison; }

private:
    // A test changes the number a terminal is dialled at between two runs: a line that answers
    // again.
    friend class TstCycleTransfert;

    void construireListe();
    IssuePointeuse jouerPointeuse(PointeuseQT& pointeuse);
    // Whether the run reaches the terminal by dialling through the modem: it then resets the
    // modem, dials, waits longer for each answer and hangs up when it leaves the terminal.
    bool parNumerotation(const PointeuseQT& pointeuse) const;
    void etapeFaite();

    CommLnk& m_comm;
    Journal& m_journal;
    Donnees& m_d;
    SuiviTransfert& m_suivi;
    FichiersAcquis m_fichiers;
    Liaison m_liaison;
    Detection m_detection;
    PARAMETRE m_parametre;
    bool m_modemUtilisable = false;

    bool m_pret = false;
    bool m_pointeuseTrouvee = false;
    bool m_modemTrouve = false;
    // Taken from the request at each run; a doubtful terminal forces Mettre for the rest of it.
    MiseAHeure m_choixMiseAHeure = MiseAHeure::Laisser;
    bool m_transfertTotal = false;
    // Summer/winter choice with its date and time, display selection, no-reset mode, and the
    // values of the terminal being worked on.
    ValeursTransfert m_valeurs;

    QList<PointeuseQT> m_pointeuses;
    int m_nombrePages = 0;
    int m_page = 0;
    int m_colonne = 0;
};
