#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// How a serial line is set: speed, parity (N, E, O, M, S), data bits and stop bits ("1", "1.5",
// "2"). The line always runs without handshake.
struct ReglagesLigne {
    int vitesse = 9600;
    char parite = 'N';
    int bitsDonnees = 8;
    QString bitsStop = QStringLiteral("1");
};

// The line under the serial-link component: the serial device of a port, or what a test puts in
// its place. The line also keeps the time: every time limit of the component is counted on the
// line's own clock, so that a line that stands for a whole terminal can run on a clock of its
// own and answer, or stay silent, at exactly the time it means to.
class LigneSerie {
public:
    virtual ~LigneSerie() = default;

    // Opens the device. On failure *code is 8002 (no such device, or not a serial line) or 8005
    // (in use, or refused), and *texte the system's wording.
    virtual bool ouvrir(int* code, QString* texte) = 0;
    virtual bool regler(const ReglagesLigne& reglages) = 0;
    virtual void fermer() = 0;
    virtual bool ouverte() const = 0;

    // Forgets the input not read yet.
    virtual bool viderEntree() = 0;
    // Sends every byte, waiting at most limiteMs for them to leave.
    virtual bool ecrire(const QByteArray& octets, qint64 limiteMs) = 0;
    // Bytes received and not read yet.
    virtual qint64 disponibles() = 0;
    // Up to `nombre` of the bytes received, without waiting. False on a line failure.
    virtual bool lire(qint64 nombre, QByteArray* lus) = 0;
    // Waits at most `millisecondes` for input; *arrive tells whether some came. False on a line
    // failure.
    virtual bool attendre(qint64 millisecondes, bool* arrive) = 0;
    // Wording of the last failure; empty when the system gave none.
    virtual QString texteErreur() const = 0;

    // Milliseconds on the clock of this line.
    virtual qint64 maintenantMs() const = 0;
};

// Where the component takes the line of a device: the fabrique installed returns the line for a
// path, or nullptr to leave it to the serial device itself. An empty fabrique restores the
// serial devices for every path. Returns the fabrique installed before.
using FabriqueLignes = std::function<std::unique_ptr<LigneSerie>(const QString& chemin)>;
FabriqueLignes InstallerLignes(FabriqueLignes fabrique);

// The line of a device path: the installed fabrique's, or the serial device at that path.
std::unique_ptr<LigneSerie> CreerLigne(const QString& chemin);
