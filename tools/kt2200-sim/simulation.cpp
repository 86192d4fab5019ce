/*
 * Builds, from a state, the local terminal and the modem with its remote terminals, then routes
 * the PC's bytes to them by line and merges their due times. The local Poste writes straight to
 * the local line; each remote Poste writes into the modem, which alone decides what reaches the
 * modem line. A state without a modem gets no remote terminals at all, even if it lists some.
 * Callers feed recevoir() and call echeance() at or after the time prochaineEcheance() gives.
 */
#include "simulation.h"

Simulation::Simulation(Etat& etat, SortieLigne sortie, std::function<void()> changement) {
    if (etat.local)
        m_local = std::make_unique<Poste>(
            *etat.local, QStringLiteral("local"), [sortie](const QByteArray& o) { sortie(Ligne::Locale, o); },
            changement);
    if (!etat.modem) return;
    m_modem = std::make_unique<Modem>([sortie](const QByteArray& o) { sortie(Ligne::Modem, o); });
    m_modem->gardeMs = etat.gardeMs;
    m_modem->delaiNumerotationMs = etat.delaiNumerotationMs;
    m_modem->echoSansCr = etat.echoSansCr;
    m_modem->ignoreEchoOff = etat.ignoreEchoOff;
    for (Etat::Distant& d : etat.distants) {
        auto poste = std::make_unique<Poste>(*d.terminal, d.numero, Sortie(), changement);
        Poste* p = poste.get();
        // The output is set after construction because the lambda needs the Poste's own address.
        // It reaches the modem through this at call time, and m_modem is already set by then.
        poste->setSortie([this, p](const QByteArray& o) { m_modem->depuisDistant(p, o); });
        m_modem->ajouterDistant(d.numero, p);
        m_distants.push_back(std::move(poste));
    }
}

Simulation::~Simulation() = default;

bool Simulation::simule(Ligne ligne) const {
    return ligne == Ligne::Locale ? m_local != nullptr : m_modem != nullptr;
}

void Simulation::recevoir(Ligne ligne, const QByteArray& octets, qint64 maintenantMs) {
    if (ligne == Ligne::Locale && m_local) m_local->recevoir(octets, maintenantMs);
    if (ligne == Ligne::Modem && m_modem) m_modem->recevoir(octets, maintenantMs);
}

void Simulation::echeance(qint64 maintenantMs) {
    if (m_local) m_local->echeance(maintenantMs);
    if (m_modem) m_modem->echeance(maintenantMs);
}

std::optional<qint64> Simulation::prochaineEcheance() const {
    std::optional<qint64> e = m_local ? m_local->prochaineEcheance() : std::nullopt;
    // Keeps the earlier of the two due times: local 500 and modem 300 give 300; with no local
    // terminal the modem's time stands alone.
    if (m_modem)
        if (const auto m = m_modem->prochaineEcheance(); m && (!e || *m < *e)) e = m;
    return e;
}
