#pragma once

#include "poste.h"
#include "terminal.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <array>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

// Faults of the device server, each carried out once: the connection dropped after N bytes
// sent to the PC, a connection that stalls after N bytes (it stays up, nothing more goes
// either way), the first N connections closed as soon as they are accepted (a server already
// serving another client).
struct DefautsReseau {
    int couperApres = -1;
    int bloquerApres = -1;
    int refuser = 0;
};

// What an RFC 2217 client asked of the serial port; zero for what it never sent.
struct ReglagesPort {
    bool comPort = false; // the client agreed to the serial port options
    quint32 vitesse = 0;
    int bitsDonnees = 0;
    int parite = 0; // 1 none, 2 odd, 3 even, 4 mark, 5 space
    int stop = 0;   // 1 one, 2 two, 3 one and a half
    int controle = 0;
};

// One terminal behind a serial device server: a TCP port that carries its line, the bytes as
// they are or inside Telnet with the RFC 2217 port options. One client at a time, as a device
// server's serial port; a second connection is closed at once. Event driven, on the thread the
// object lives in; the time is the host's.
class ServeurTcp : public QObject {
public:
    ServeurTcp(Terminal& terminal, bool rfc2217, DefautsReseau defauts, std::function<void()> changement);
    ~ServeurTcp() override;

    // Listens on that port (0: one the system chooses) of the address.
    bool ecouter(const QHostAddress& adresse, quint16 port, QString* pourquoi);
    quint16 port() const;

    // Safe from any thread.
    ReglagesPort reglages() const;
    int connexions() const;

private:
    void nouvelleConnexion();
    void lire();
    void deconnecte();
    void envoyer(const QByteArray& octets);
    void decoder(const QByteArray& recu, QByteArray* donnees);
    void commande(quint8 verbe, quint8 option);
    void sousNegociation(const QByteArray& sous);
    void ecrireBrut(const QByteArray& octets);
    void programmer();

    Terminal& m_terminal;
    bool m_rfc2217;
    DefautsReseau m_defauts;
    QTcpServer* m_serveur;
    QTcpSocket* m_client = nullptr;
    QTimer* m_minuterie;
    std::unique_ptr<Poste> m_poste;
    QElapsedTimer m_horloge;
    qint64 m_envoyes = 0;
    bool m_bloque = false;

    mutable QMutex m_verrou;
    ReglagesPort m_reglages;
    int m_connexions = 0;

    enum class Etat { Donnee, Iac, Option, Sous, SousIac };
    Etat m_etat = Etat::Donnee;
    quint8 m_verbe = 0;
    QByteArray m_sous;
    std::array<bool, 256> m_nous{};
    std::array<bool, 256> m_eux{};
};
