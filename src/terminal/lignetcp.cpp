/*
 * Implements the line over a TCP connection to a device server, either as a plain byte stream or,
 * with rfc2217, as Telnet carrying the serial-port option. Every reading method first calls
 * pomper, which drains the socket into decoder; decoder strips Telnet commands and IAC doubling
 * into m_entree, the input the component reads, and hands option negotiations to commande, which
 * answers through envoyerBrut. Writes double IAC in data and wait for the socket to empty.
 * Failures keep their wording, with the host address, in m_erreur through echec.
 */
#include "terminal/lignetcp.h"

#include <QDeadlineTimer>
#include <algorithm>

using namespace telnet;

namespace {

// What the device server is asked to do and what it is allowed to ask of us: 8-bit data both
// ways, no go-ahead, and the serial port options.
bool AccepteeChezNous(quint8 option) {
    // COM_PORT is accepted only on our side: we offer it, the server is never asked to.
    return option == BINARY || option == SGA || option == COM_PORT;
}
bool AccepteeChezEux(quint8 option) {
    return option == BINARY || option == SGA;
}

QByteArray Octets(std::initializer_list<quint8> octets) {
    QByteArray b;
    for (const quint8 o : octets)
        b.append(char(o));
    return b;
}

QByteArray Commande(quint8 verbe, quint8 option) {
    return Octets({IAC, verbe, option});
}

// IAC SB COM-PORT-OPTION code value IAC SE, with every IAC of the value doubled.
QByteArray OptionPort(quint8 code, const QByteArray& valeur) {
    // A value byte equal to IAC is sent twice, so the server does not take it for a command.
    QByteArray o = Octets({IAC, SB, COM_PORT, code});
    for (const char c : valeur) {
        o.append(c);
        if (quint8(c) == IAC) o.append(c);
    }
    o.append(char(IAC));
    o.append(char(SE));
    return o;
}

} // namespace

LigneTcp::LigneTcp(QString hote, quint16 port, bool rfc2217)
    : m_hote(std::move(hote))
    , m_port(port)
    , m_rfc2217(rfc2217) {
    // The clock starts with the object, so maintenantMs counts from its creation.
    m_horloge.start();
}

QString LigneTcp::adresse() const {
    return QStringLiteral("%1:%2").arg(m_hote).arg(m_port);
}

QString LigneTcp::raison() const {
    // Common socket errors get short wordings; any other keeps Qt's text.
    switch (m_socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("connexion refusée");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("connexion coupée");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("hôte inconnu");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("hôte muet");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("réseau injoignable");
    default:
        return m_socket.errorString();
    }
}

QString LigneTcp::texteErreur() const {
    // A closed connection with no recorded failure still gives a wording, with the address.
    if (m_erreur.isEmpty() && !ouverte()) return QStringLiteral("connexion coupée : ") + adresse();
    return m_erreur;
}

bool LigneTcp::echec(const QString& quoi) {
    // echec always returns false so callers can return it directly.
    m_erreur = quoi + QStringLiteral(" : ") + adresse();
    return false;
}

bool LigneTcp::ouvrir(int* code, QString* texte) {
    m_socket.connectToHost(m_hote, m_port);
    // Refusal is read from the error before abort, and the result codes match those of the serial
    // line: refused 8005, anything else 8002.
    if (!m_socket.waitForConnected(LimiteConnexionMs)) {
        const bool refus = m_socket.error() == QAbstractSocket::ConnectionRefusedError;
        echec(m_socket.error() == QAbstractSocket::SocketTimeoutError ? QStringLiteral("hôte injoignable")
                                                                      : raison());
        m_socket.abort();
        *code = refus ? 8005 : 8002;
        *texte = m_erreur;
        return false;
    }
    // Frames are small and answered one by one: no waiting to fill a segment.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_rfc2217) {
        // The options asked for are marked in advance, so the server's replies to them are no
        // change of state and commande sends nothing back.
        m_nous[COM_PORT] = m_nous[BINARY] = m_eux[BINARY] = true;
        if (!envoyerBrut(Commande(WILL, COM_PORT) + Commande(WILL, BINARY) + Commande(DO, BINARY))) {
            *code = 8002;
            *texte = m_erreur;
            m_socket.abort();
            return false;
        }
    }
    return true;
}

bool LigneTcp::regler(const ReglagesLigne& r) {
    if (!m_rfc2217) return true; // the device server keeps the settings it was given
    QByteArray vitesse(4, '\0');
    for (int i = 0; i < 4; ++i)
        vitesse[i] = char((quint32(r.vitesse) >> (8 * (3 - i))) & 0xFF);
    // Parity letters map to N or unknown 1, O 2, E 3, M 4, S 5.
    const char parite = r.parite == 'O'   ? 2
                        : r.parite == 'E' ? 3
                        : r.parite == 'M' ? 4
                        : r.parite == 'S' ? 5
                                          : 1;
    // Any stop text other than "2" or "1.5" sends 1.
    const char stop = r.bitsStop == "2" ? 2 : r.bitsStop == "1.5" ? 3 : 1;
    return envoyerBrut(
        OptionPort(SET_BAUDRATE, vitesse) + OptionPort(SET_DATASIZE, QByteArray(1, char(r.bitsDonnees))) +
        OptionPort(SET_PARITY, QByteArray(1, parite)) + OptionPort(SET_STOPSIZE, QByteArray(1, stop)) +
        OptionPort(SET_CONTROL, QByteArray(1, char(1)))); // no flow control
}

void LigneTcp::fermer() {
    // A connection already down needs no closing.
    if (m_socket.state() == QAbstractSocket::UnconnectedState) return;
    m_socket.disconnectFromHost();
    // The graceful close gets up to 1000 ms; abort then drops whatever is left.
    if (m_socket.state() != QAbstractSocket::UnconnectedState) m_socket.waitForDisconnected(1000);
    m_socket.abort();
}

bool LigneTcp::ouverte() const {
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool LigneTcp::envoyerBrut(const QByteArray& octets) {
    // Only the count queued is checked here; waiting for the bytes to leave is left to ecrire.
    if (m_socket.write(octets) != octets.size()) return echec(raison());
    return true;
}

bool LigneTcp::pomper() {
    // readAll does not wait; it takes what the socket already holds.
    const QByteArray recu = m_socket.readAll();
    if (!recu.isEmpty()) decoder(recu);
    // A dropped connection still counts as alive while unread bytes remain.
    if (m_socket.state() != QAbstractSocket::ConnectedState && m_socket.bytesAvailable() == 0)
        return echec(QStringLiteral("connexion coupée"));
    return true;
}

// The decoding state is kept in m_etat between calls, so a command split across two reads is still
// decoded.
void LigneTcp::decoder(const QByteArray& recu) {
    if (!m_rfc2217) {
        // Without Telnet every byte is data.
        m_entree += recu;
        return;
    }
    for (const char c : recu) {
        const quint8 o = quint8(c);
        switch (m_etat) {
        case Etat::Donnee:
            if (o == IAC)
                m_etat = Etat::Iac;
            else
                m_entree.append(c);
            break;
        case Etat::Iac:
            // A doubled IAC is one data byte of that value.
            if (o == IAC) {
                m_entree.append(c);
                m_etat = Etat::Donnee;
            } else if (o == SB) {
                m_sous.clear();
                m_etat = Etat::Sous;
            } else if (o >= WILL) {
                m_verbe = o;
                m_etat = Etat::Option;
            } else {
                m_etat = Etat::Donnee; // NOP, go-ahead and the like
            }
            break;
        case Etat::Option:
            commande(m_verbe, o);
            m_etat = Etat::Donnee;
            break;
        case Etat::Sous:
            if (o == IAC)
                m_etat = Etat::SousIac;
            else
                m_sous.append(c);
            break;
        case Etat::SousIac:
            // Inside a subnegotiation a doubled IAC is a value byte; any other byte after IAC ends
            // it.
            if (o == IAC) {
                m_sous.append(c);
                m_etat = Etat::Sous;
            } else {
                // IAC SE: the server's acknowledgements of the port options need no answer.
                m_etat = Etat::Donnee;
            }
            break;
        }
    }
}

void LigneTcp::commande(quint8 verbe, quint8 option) {
    // Each side answers only a change of state, so that no two peers loop on a request.
    switch (verbe) {
    case DO:
        // An option we refuse is always answered WONT; an accepted one is answered WILL only the
        // first time, so a repeated DO SGA gets no reply.
        if (!AccepteeChezNous(option))
            envoyerBrut(Commande(WONT, option));
        else if (!m_nous[option]) {
            m_nous[option] = true;
            envoyerBrut(Commande(WILL, option));
        }
        break;
    case DONT:
        if (m_nous[option]) {
            m_nous[option] = false;
            envoyerBrut(Commande(WONT, option));
        }
        break;
    case WILL:
        // Options the server offers are handled the same way with DONT and DO.
        if (!AccepteeChezEux(option))
            envoyerBrut(Commande(DONT, option));
        else if (!m_eux[option]) {
            m_eux[option] = true;
            envoyerBrut(Commande(DO, option));
        }
        break;
    case WONT:
        if (m_eux[option]) {
            m_eux[option] = false;
            envoyerBrut(Commande(DONT, option));
        }
        break;
    default:
        break;
    }
}

bool LigneTcp::viderEntree() {
    // The socket is drained first so bytes already there are dropped too; the result tells whether
    // the connection is still alive.
    const bool vivante = pomper();
    m_entree.clear();
    return vivante;
}

bool LigneTcp::ecrire(const QByteArray& octets, qint64 limiteMs) {
    QByteArray envoi = octets;
    // Only Telnet mode doubles IAC: 41 FF 42 is sent as 41 FF FF 42.
    if (m_rfc2217) envoi.replace(QByteArray(1, char(IAC)), QByteArray(2, char(IAC)));
    if (!envoyerBrut(envoi)) return false;
    QDeadlineTimer fin(limiteMs);
    while (m_socket.bytesToWrite() > 0)
        if (!m_socket.waitForBytesWritten(int(std::max<qint64>(fin.remainingTime(), 0))))
            return echec(raison());
    return true;
}

qint64 LigneTcp::disponibles() {
    // A pomper failure is ignored here; the count is of decoded data only.
    pomper();
    return m_entree.size();
}

bool LigneTcp::lire(qint64 nombre, QByteArray* lus) {
    // The socket is drained only when no decoded data is left, so data already decoded is read
    // even after the connection drops; nothing to read gives an empty *lus and true.
    if (m_entree.isEmpty() && !pomper()) return false;
    *lus = m_entree.left(nombre);
    m_entree.remove(0, lus->size());
    return true;
}

bool LigneTcp::attendre(qint64 millisecondes, bool* arrive) {
    // A negative time becomes 0: one check, no wait.
    QDeadlineTimer fin(std::max<qint64>(millisecondes, 0));
    for (;;) {
        // A dead connection fails only once no decoded data is left.
        if (!pomper() && m_entree.isEmpty()) {
            *arrive = false;
            return false;
        }
        *arrive = !m_entree.isEmpty();
        if (*arrive || fin.hasExpired()) return true;
        // Telnet commands alone are no input: wait on until data comes or the time is up.
        if (!m_socket.waitForReadyRead(int(std::max<qint64>(fin.remainingTime(), 1)))) {
            // A timeout is no failure: true with *arrive false.
            if (m_socket.error() == QAbstractSocket::SocketTimeoutError) {
                *arrive = false;
                return true;
            }
            // Other errors fail only when nothing is left to read; otherwise the loop drains
            // again.
            if (m_socket.bytesAvailable() == 0 && m_entree.isEmpty()) {
                *arrive = false;
                return echec(raison());
            }
        }
    }
}
