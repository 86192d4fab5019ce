#pragma once

#include "etat.h"
#include "modem.h"
#include "poste.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The terminals and the modem of a state behind their two lines, the local terminal's and the
// modem's. What the PC sends goes in through recevoir(), what they answer comes out through the
// output given. Times are milliseconds on the caller's clock: the host's for the program, a
// clock of its own for a test that runs the simulation inside its process. Nothing here waits:
// what is due later (a late answer, a call that connects, the end of an escape guard) is
// carried out by echeance() once its time, given by prochaineEcheance(), has come.
class Simulation {
public:
    enum class Ligne { Locale, Modem };
    using SortieLigne = std::function<void(Ligne ligne, const QByteArray& octets)>;

    // `changement` is called when the state to keep has changed.
    Simulation(Etat& etat, SortieLigne sortie, std::function<void()> changement);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Whether the state simulates that line: a local terminal, or the modem.
    bool simule(Ligne ligne) const;
    void recevoir(Ligne ligne, const QByteArray& octets, qint64 maintenantMs);
    void echeance(qint64 maintenantMs);
    std::optional<qint64> prochaineEcheance() const;

private:
    std::unique_ptr<Poste> m_local;
    std::unique_ptr<Modem> m_modem;
    std::vector<std::unique_ptr<Poste>> m_distants;
};
