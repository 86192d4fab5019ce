#pragma once

#include "terminal/ligneserie.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTcpSocket>
#include <array>

// Telnet and the serial port control of RFC 2217, as far as a device server needs them.
namespace telnet {
constexpr quint8 IAC = 255;
constexpr quint8 DONT = 254;
constexpr quint8 DO = 253;
constexpr quint8 WONT = 252;
constexpr quint8 WILL = 251;
constexpr quint8 SB = 250;
constexpr quint8 SE = 240;
constexpr quint8 BINARY = 0;
constexpr quint8 SGA = 3;
constexpr quint8 COM_PORT = 44;
// Client to server; the server answers with the same code plus 100.
constexpr quint8 SET_BAUDRATE = 1;
constexpr quint8 SET_DATASIZE = 2;
constexpr quint8 SET_PARITY = 3;
constexpr quint8 SET_STOPSIZE = 4;
constexpr quint8 SET_CONTROL = 5;
} // namespace telnet

// A serial line carried over TCP by a device server: the bytes as they are (raw), or inside
// Telnet with the line settings sent as RFC 2217 port options. Blocking, like the serial line,
// on the thread that opened it. Failures name the server ("atelier:4001") in their wording, so
// that the error list says which terminal could not be reached and why.
class LigneTcp : public LigneSerie {
public:
    // Connection attempts give up after this long (milliseconds).
    static constexpr int LimiteConnexionMs = 5000;

    LigneTcp(QString hote, quint16 port, bool rfc2217);

    bool ouvrir(int* code, QString* texte) override;
    bool regler(const ReglagesLigne& reglages) override;
    void fermer() override;
    bool ouverte() const override;
    bool viderEntree() override;
    bool ecrire(const QByteArray& octets, qint64 limiteMs) override;
    qint64 disponibles() override;
    bool lire(qint64 nombre, QByteArray* lus) override;
    bool attendre(qint64 millisecondes, bool* arrive) override;
    QString texteErreur() const override;
    qint64 maintenantMs() const override { return m_horloge.elapsed(); }

    // "hote:port".
    QString adresse() const;

private:
    // Takes what the socket holds: data into m_entree, Telnet commands answered. False when the
    // connection is lost.
    bool pomper();
    void decoder(const QByteArray& recu);
    void commande(quint8 verbe, quint8 option);
    bool envoyerBrut(const QByteArray& octets);
    bool echec(const QString& quoi);
    QString raison() const;

    QString m_hote;
    quint16 m_port;
    bool m_rfc2217;
    QTcpSocket m_socket;
    QByteArray m_entree; // data received, Telnet taken out
    QString m_erreur;
    QElapsedTimer m_horloge;

    // Telnet decoder.
    enum class Etat { Donnee, Iac, Option, Sous, SousIac };
    Etat m_etat = Etat::Donnee;
    quint8 m_verbe = 0;
    QByteArray m_sous;
    std::array<bool, 256> m_nous{}; // options we do
    std::array<bool, 256> m_eux{};  // options the server does
};
