#pragma once

// kt2200-sim's local terminal behind a serial device server on a TCP port of localhost chosen
// by the system, served on a thread of its own, so that Kad's blocking link reaches it over
// real loopback TCP from the test's thread. The time is the host's: the dialogue's time limits
// only matter when a fault is injected.

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <memory>

struct ReglagesPort;

namespace simulation {

class SimulateurTcp {
public:
    SimulateurTcp();
    ~SimulateurTcp();
    SimulateurTcp(const SimulateurTcp&) = delete;
    SimulateurTcp& operator=(const SimulateurTcp&) = delete;

    // kt2200-sim's options for the terminal (--punch, --clock...) and of the device server
    // (--rfc2217, --tcp-drop-after N, --tcp-stall-after N, --tcp-refuse N). False when they do
    // not fit, erreurs() saying why.
    bool demarrer(const QStringList& options);
    QString erreurs() const;
    quint16 port() const;

    // What an RFC 2217 client asked of the port, and how many connections came.
    ReglagesPort reglages() const;
    int connexions() const;

    // One value of the terminal's dump ("flag", "pointerB", "punches"...), and its punches.
    QString valeur(const QString& cle) const;
    QStringList pointages() const;

    // A port of localhost on which nobody listens.
    static quint16 PortLibre();

private:
    QStringList dump() const;
    struct Prive;
    std::unique_ptr<Prive> m_prive;
};

} // namespace simulation
