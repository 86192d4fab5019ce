#pragma once

#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/records.h"
#include "terminal/detection.h"
#include "terminal/liaison.h"
#include "terminal/pointeuseqt.h"

#include <QList>
#include <functional>

class CommLnk;
class Donnees;
class Journal;

// What the transfer window shows of the work: the terminal list, its pages and the column
// being worked on. Copied to the window after each step.
struct EtatTransfert {
    QList<PointeuseQT> Pointeuses;
    int NombrePages = 0;
    int Page = 0;    // page shown, 1 to NombrePages; 0 before the search
    int Colonne = 0; // current column, 1 to 4; 0 for none
    bool Pret = false;
    bool PointeuseTrouvee = false;
    bool ModemTrouve = false;
    quint8 PORTLOCAL = 0;
    quint8 PORTMODEM = 0;
    EteHiver ChoixEteHiver = EteHiver::Laisser; // a doubtful terminal turns Laisser into Sans
    MiseAHeure ChoixMiseAHeure = MiseAHeure::Laisser;
};

// The serial work of the transfer window, without any window: the search of the terminal and
// the modem, and the run that walks the terminals in use. It works on its own store session
// (TYPMODEM, PERSONNEL and the raw punch file, acquired while it lives) and reports through the
// hooks; everything runs on the calling thread.
class CycleTransfert {
public:
    static constexpr int ColonnesParPage = 4;

    CycleTransfert(CommLnk& comm, Journal& journal, Donnees& donnees);
    ~CycleTransfert();
    CycleTransfert(const CycleTransfert&) = delete;
    CycleTransfert& operator=(const CycleTransfert&) = delete;

    Liaison& liaison() { return m_liaison; }
    Detection& detection() { return m_detection; }

    // Line settings of the serial-link component, set once when the window opens.
    void PreparerComposant();

    // The PARAMETRE record read when the window opened; the searches change its two ports.
    PARAMETRE Parametre;

    bool Pret = false;
    bool PointeuseTrouvee = false;
    bool ModemTrouve = false;
    // Taken from the drop list at each run and forced to Mettre by a doubtful terminal for the
    // rest of that run.
    MiseAHeure ChoixMiseAHeure = MiseAHeure::Laisser;
    bool TransfertTotal = false;
    // Summer/winter choice with its date and time, display selection, no-reset mode, and the
    // values of the terminal being worked on.
    ValeursTransfert Valeurs;

    QList<PointeuseQT> Pointeuses;
    int NombrePages = 0;
    int Page = 0;
    int Colonne = 0;

    // "recherche": finds the terminal and the modem, then builds the terminal list (terminals
    // already done keep their column and their mark). False when no terminal is in use.
    bool Rechercher();
    // "transfert" with the drop list's choice: walks every page and every column. False, doing
    // nothing, before the search has ended or when neither terminal nor modem was found.
    bool Transferer(MiseAHeure choixMiseAHeure);
    // Closes the open port, then pauses one second.
    void FermerLiaison();

    EtatTransfert Etat() const;

    // Called after each step, so that the window redraws.
    std::function<void()> redessiner;
    // Memory transfer progress, 0 to 100; -1 hides the bar.
    std::function<void(int)> progression;
    // How the search's message boxes are shown; Dialogue::afficher by default.
    std::function<void(const MessageBoite&)> message;
    // Asked between terminals: true stops the run (the window is closing).
    std::function<bool()> arret;

private:
    void ConstruireListe();
    void JouerPointeuse(PointeuseQT& pointeuse);
    void EtapeFaite();

    CommLnk& m_comm;
    Journal& m_journal;
    Donnees& m_d;
    FichiersAcquis m_fichiers;
    Liaison m_liaison;
    Detection m_detection;
    bool m_modemUtilisable = false;
};
