#pragma once

// kt2200-sim inside the test's process: the same simulation as the program (the local terminal
// on COM1, the modem and its remote terminals on COM2, set up by the program's own command
// line), reached through lines that hand each request to it and each answer back at once, on a
// clock of the simulation's own. That clock moves only when Kad waits: a reception that waits
// for an answer moves it to the answer's time, one that gets none moves it to its time limit,
// and the pauses of the dialogue move it by their length. So every time limit of the dialogue
// (a terminal's 30 hundredths, a modem's guard time) is kept exactly, however busy the machine.
//
// Every other port names a device that does not exist. Several simulators may live at once;
// they share the clock.

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace simulation {

class SimulateurInterne {
public:
    SimulateurInterne();
    ~SimulateurInterne();
    SimulateurInterne(const SimulateurInterne&) = delete;
    SimulateurInterne& operator=(const SimulateurInterne&) = delete;

    // Starts the simulation with kt2200-sim's options (--local, --remote NUMBER, --punch...).
    // False when they do not fit, erreurs() saying why.
    bool demarrer(const QStringList& options);
    QString erreurs() const;

    // The device of a port that does not exist, and the device the simulation put on a port.
    QString absent(int n) const;
    QString device(int port) const;
    // Moves the simulation's device of port `de` to port `vers` (the first becomes absent).
    void deplacer(int de, int vers);
    // The lines go down: the devices vanish and a line still open fails.
    void arreter();

    // The terminals as kt2200-sim --dump prints them: "[local]" or "[remote NUMBER]" with their
    // "key: value" lines.
    QMap<QString, QStringList> dump() const;
    // One value of a terminal's dump ("flag", "pointerB", "punches"...).
    QString valeur(const QString& terminal, const QString& cle) const;
    QStringList pointages(const QString& terminal) const;

    // The simulation's clock, in milliseconds.
    static qint64 maintenantMs();

    // Holds every request sent to any simulation (the clock stands still meanwhile) until
    // relacher(), or until the last simulator goes: the test decides what happens before the
    // terminal answers.
    static void retenir();
    static void relacher();

private:
    struct Prive;
    std::unique_ptr<Prive> m_prive;
};

} // namespace simulation
