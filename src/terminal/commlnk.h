#pragma once

#include "terminal/ligneserie.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>

// The serial-link component through which every byte to a terminal or a modem passes.
// Its interface mirrors the properties the transfer window drives: setters for the values it
// writes, and "action" methods that perform the action and return true on success.
// Times are in hundredths of a second, counted on the clock of the open line (ligneserie.h).
// Port COMn opens the device named by the environment variable KAD_COMn when set, otherwise
// /dev/ttyS<n-1>. A port from PremiereVoieReseau on is a terminal behind a serial device
// server: the line is a TCP connection to the address given for it (lignetcp.h), with the same
// frames, time limits and errors. Methods are virtual so that tests can script a peer without a
// serial line.
//
// The component is driven from one thread without an event loop (the transfer worker): the
// line is created by OuvrePort on the calling thread, every wait is a blocking one, and
// FermePort belongs on that same thread.
class CommLnk {
public:
    // Error codes left in NumErreur, with the system's own wording in StrErreur.
    static constexpr int ErreurPortInexistant = 8002; // no such device, or not a serial line
    static constexpr int ErreurPortOccupe = 8005;     // in use by another program, or refused
    static constexpr int ErreurPortFerme = 8018;      // an action that needs the open port
    static constexpr int ErreurLecture = 8020;        // the line failed while receiving
    static constexpr int ErreurEcriture = 8021;       // the line failed while sending

    // A reception in ReceiveDataModem with nothing awaited ends once the line has been quiet
    // this long after the first character (hundredths of a second).
    static constexpr int SilenceModem = 10;
    // Largest reception, the size of the receive buffer.
    static constexpr int TailleTampon = 128;

    CommLnk();
    virtual ~CommLnk();
    CommLnk(const CommLnk&) = delete;
    CommLnk& operator=(const CommLnk&) = delete;

    // Line settings written once when the transfer window opens. "9600,N,8,1": speed, parity
    // (N, E, O, M, S), data bits, stop bits; taken at the next OuvrePort (and at once when open).
    // The line always runs without handshake; frames and modem texts are read whole, as bytes.
    virtual void setSettings(const QString& settings);
    void setTempoSend(int hundredths) { m_tempoSend = hundredths; }
    void setTempoReceive(int hundredths) { m_tempoReceive = hundredths; }
    int TempoReceive() const { return m_tempoReceive; }

    // The port of terminal n reached over the network, and where it is: host, TCP port, and
    // whether the device server wants its line settings through RFC 2217.
    static constexpr int PremiereVoieReseau = 100;
    static int VoieReseau(int terminal) { return PremiereVoieReseau + terminal; }
    static bool EstVoieReseau(int port) { return port > PremiereVoieReseau; }
    struct AdresseReseau {
        QString hote;
        quint16 port = 0;
        bool rfc2217 = false;
        QString texte() const { return QStringLiteral("%1:%2").arg(hote).arg(port); }
    };
    void setAdresseReseau(int voie, const AdresseReseau& adresse) { m_reseau.insert(voie, adresse); }
    AdresseReseau adresseReseau(int voie) const { return m_reseau.value(voie); }

    void setPort(int n) { m_port = n; }
    int Port() const { return m_port; }
    // Opens COMn (closing first the port open, if any). Failure: 8002 when the device does not
    // exist or is no serial line, 8005 when it is in use (also by another program holding it)
    // or refused. Input left on the line by an earlier user is discarded.
    virtual bool OuvrePort();
    // Closes the open port; true also when none was open.
    virtual bool FermePort();
    bool PortOuvert() const;

    void setEmis(int n) { m_emis = n; }
    // The bytes to send, padded to 128 with "Z" (longer texts are cut to 128).
    void setBufTx(const QByteArray& bytes);
    // Sends the first Emis bytes of BufTx. Input not read yet is discarded first, so that what
    // the next reception gets is the answer to this request and not a late one to an earlier.
    virtual bool SendData();

    // Receives one terminal answer frame within TempoReceive: its third byte N gives its length,
    // N + 5; reading stops there, at 128 bytes, or at the time limit. Recu: bytes received,
    // -1 when nothing came. True unless a system error occurred.
    virtual bool ReceiveData();
    // Receives modem text until Recu characters (0: whatever comes, ending once the line falls
    // quiet for SilenceModem after the first character) or TempoReceive, at most 128.
    virtual bool ReceiveDataModem();
    void setRecu(int n) { m_recu = n; }
    int Recu() const { return m_recu; }
    // The bytes of the last reception, from the first position (empty when nothing came).
    QByteArray BufRx() const { return m_bufRx; }

    int NumErreur() const { return m_numErreur; }
    QString StrErreur() const { return m_strErreur; }

    // Device path of COMn: KAD_COMn or /dev/ttyS<n-1>.
    static QString devicePath(int n);

protected:
    void setError(int code, const QString& text);
    int m_tempoSend = 30;
    int m_tempoReceive = 30;
    int m_port = 0;
    int m_emis = 0;
    QByteArray m_bufTx;
    QByteArray m_bufRx;
    int m_recu = -1;
    int m_numErreur = 0;
    QString m_strErreur;

private:
    // Reads what is waiting, up to `voulus` bytes in all in m_bufRx. False on a line failure.
    bool lireDisponible(int voulus);
    // Waits for more input until `finMs` on the line's clock; *arrive tells whether some came.
    // False on a line failure.
    bool attendreJusqua(qint64 finMs, bool* arrive);
    void erreurLigne(int code);
    // An action on a port that is not open: false, with the error that tells why.
    bool portFerme(int code);

    std::unique_ptr<LigneSerie> m_ligne;
    ReglagesLigne m_reglages;
    QMap<int, AdresseReseau> m_reseau;
};
