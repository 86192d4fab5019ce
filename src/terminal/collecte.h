#pragma once

#include "punches/importorigine.h"
#include "terminal/pointeuseqt.h"

#include <QList>
#include <QStringList>
#include <functional>

class Donnees;
class Journal;

// What a collection did: the terminals as the run left them and what the import made of the
// raw punch file.
struct BilanCollecte {
    bool parametre = false; // a PARAMETRE record exists
    bool recherche = false; // a terminal in use, and the terminal or the modem answered
    QList<PointeuseQT> pointeuses;
    ImportOrigine::Issue import = ImportOrigine::Issue::Vide;
    BilanImport bilanImport;
    QStringList problemes; // the import's problem lines: those punches stay in the raw file

    // Every terminal in use is done (its memory read and reset, or found empty).
    bool pointeusesTerminees() const;
    // Nothing left to do: every terminal done and every punch of the raw file filed.
    bool complete() const;
};

// The transfer window and the import window in one pass, without any window, as a nightly job
// does it: the search of the terminal and the modem, one run over every terminal in use (the
// clocks left as they are unless asked, the summer/winter change left as it is), the ports found
// written back into PARAMETRE, then the import of the raw punch file. When the import finds
// problem lines the raw file is kept, never archived, so that no rejected punch is lost: the
// operator decides in Kad.
//
// Everything runs on the calling thread, on `donnees`; the journal receives the same "Actions"
// and "Erreurs" lines as the transfer window's lists.
class Collecte {
public:
    Collecte(Donnees& donnees, Journal& journal);

    MiseAHeure ChoixMiseAHeure = MiseAHeure::Laisser;

    // Called once per terminal in use, when the run has left it (done or abandoned), and for a
    // terminal the run could not reach.
    std::function<void(const PointeuseQT&)> pointeuseTerminee;

    BilanCollecte executer();

private:
    Donnees& m_d;
    Journal& m_journal;
};

// One line of progress for a terminal: "Pointeuse 3 « Atelier » (Modem com 2) : terminée,
// mémoire occupée 0.25 %".
QString LigneAvancement(const PointeuseQT& pointeuse);
