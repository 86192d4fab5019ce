/*
 * Serves the local terminal over TCP as a device server would, to one client at a time, either as
 * raw bytes or with Telnet negotiation and the RFC 2217 port options. decoder() unescapes incoming
 * data and hands it to a Poste. The Poste's answers come back through envoyer(), where the network
 * faults (cut or block after a byte count) apply before escaping. programmer() rearms a
 * single-shot timer after each event so that the Poste's deadlines are met. Port settings and the
 * connection count are written under m_verrou, and reglages() and connexions() read them under the
 * same lock.
 */
#include "serveurtcp.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Telnet command codes; WILL, WONT, DO and DONT are 251 to 254.
constexpr quint8 IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr quint8 BINARY = 0, SGA = 3, COM_PORT = 44;

QByteArray Octets(std::initializer_list<quint8> octets) {
    QByteArray b;
    for (const quint8 o : octets)
        b.append(char(o));
    return b;
}

QByteArray Commande(quint8 verbe, quint8 option) {
    return Octets({IAC, verbe, option});
}

} // namespace

ServeurTcp::ServeurTcp(Terminal& terminal, bool rfc2217, DefautsReseau defauts,
                       std::function<void()> changement)
    : m_terminal(terminal)
    , m_rfc2217(rfc2217)
    , m_defauts(defauts)
    , m_serveur(new QTcpServer(this))
    , m_minuterie(new QTimer(this)) {
    m_horloge.start();
    // Answers go through envoyer(), so the faults and the IAC doubling apply to them.
    m_poste = std::make_unique<Poste>(
        m_terminal, QStringLiteral("tcp"), [this](const QByteArray& o) { envoyer(o); },
        std::move(changement));
    m_minuterie->setSingleShot(true);
    // Handles the deadlines that are due, then arms the timer for the next one.
    connect(m_minuterie, &QTimer::timeout, this, [this] {
        m_poste->echeance(m_horloge.elapsed());
        programmer();
    });
    connect(m_serveur, &QTcpServer::newConnection, this, [this] { nouvelleConnexion(); });
}

ServeurTcp::~ServeurTcp() {
    if (m_client) m_client->abort();
}

bool ServeurTcp::ecouter(const QHostAddress& adresse, quint16 port, QString* pourquoi) {
    // With port 0 the system chooses, and port() then gives the port bound.
    if (m_serveur->listen(adresse, port)) return true;
    *pourquoi = m_serveur->errorString();
    return false;
}

quint16 ServeurTcp::port() const {
    return m_serveur->serverPort();
}

ReglagesPort ServeurTcp::reglages() const {
    QMutexLocker verrou(&m_verrou);
    return m_reglages;
}

int ServeurTcp::connexions() const {
    QMutexLocker verrou(&m_verrou);
    return m_connexions;
}

void ServeurTcp::nouvelleConnexion() {
    while (QTcpSocket* s = m_serveur->nextPendingConnection()) {
        {
            QMutexLocker verrou(&m_verrou);
            // Every incoming connection is counted, refused ones included.
            ++m_connexions;
        }
        // A second client is refused while one is connected. The refusal count is spent only on
        // connections refused while no client is present.
        if (m_client || m_defauts.refuser > 0) {
            if (!m_client) --m_defauts.refuser;
            s->abort();
            s->deleteLater();
            continue;
        }
        m_client = s;
        // Each new client starts with a zero byte count, no block and fresh Telnet option state.
        m_envoyes = 0;
        m_bloque = false;
        m_etat = Etat::Donnee;
        m_nous.fill(false);
        m_eux.fill(false);
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(s, &QTcpSocket::readyRead, this, [this] { lire(); });
        // Only the loss of the current client clears the line.
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (m_client == s) deconnecte();
            s->deleteLater();
        });
        if (m_rfc2217) {
            // As a device server does: ask for the port options and 8-bit data both ways.
            m_eux[COM_PORT] = m_eux[BINARY] = m_nous[BINARY] = true;
            ecrireBrut(Commande(DO, COM_PORT) + Commande(WILL, BINARY) + Commande(DO, BINARY));
        }
    }
}

void ServeurTcp::deconnecte() {
    m_client = nullptr;
    // Forgets any partial frame and queued answers, so nothing from this connection reaches the
    // next one.
    m_poste->ligneCoupee();
    programmer();
}

void ServeurTcp::lire() {
    if (!m_client) return;
    // Read even while blocked, so that the data is consumed and discarded.
    const QByteArray recu = m_client->readAll();
    if (m_bloque) return;
    QByteArray donnees;
    decoder(recu, &donnees);
    if (!donnees.isEmpty()) m_poste->recevoir(donnees, m_horloge.elapsed());
    programmer();
}

void ServeurTcp::programmer() {
    const std::optional<qint64> e = m_poste->prochaineEcheance();
    if (!e) {
        m_minuterie->stop();
        return;
    }
    // One ms is added so that the timer fires at or after the deadline, which counts in whole ms;
    // a deadline already past gives 0.
    m_minuterie->start(int(std::max<qint64>(0, *e - m_horloge.elapsed() + 1)));
}

void ServeurTcp::ecrireBrut(const QByteArray& octets) {
    if (m_client) m_client->write(octets);
}

void ServeurTcp::envoyer(const QByteArray& octets) {
    if (!m_client || m_bloque) return;
    QByteArray part = octets;
    bool couper = false;
    // Counts data bytes before IAC doubling. Example: with a cut after 10, 6 bytes already sent
    // and an 8-byte answer, 4 bytes go out and the connection closes. Each fault fires once, and
    // the cut wins when both are reached by the same answer.
    if (m_defauts.couperApres >= 0 && m_envoyes + part.size() >= m_defauts.couperApres) {
        part.truncate(m_defauts.couperApres - m_envoyes);
        m_defauts.couperApres = -1;
        couper = true;
    } else if (m_defauts.bloquerApres >= 0 && m_envoyes + part.size() >= m_defauts.bloquerApres) {
        part.truncate(m_defauts.bloquerApres - m_envoyes);
        m_defauts.bloquerApres = -1;
        // Once blocked, no later answer goes out and lire() discards what comes in, until the next
        // client.
        m_bloque = true;
    }
    m_envoyes += part.size();
    // In RFC 2217 mode a data byte 255 is doubled so that it is not read as IAC.
    if (m_rfc2217) part.replace(QByteArray(1, char(IAC)), QByteArray(2, char(IAC)));
    ecrireBrut(part);
    if (couper) {
        QTcpSocket* s = m_client;
        s->flush();
        // The rest of the answer, and what the PC sends next, never gets through.
        QTimer::singleShot(0, s, [s] { s->disconnectFromHost(); });
        m_bloque = true;
    }
}

// m_etat persists between reads, so a command split across TCP segments is still understood.
void ServeurTcp::decoder(const QByteArray& recu, QByteArray* donnees) {
    if (!m_rfc2217) {
        *donnees = recu;
        return;
    }
    for (const char c : recu) {
        const quint8 o = quint8(c);
        switch (m_etat) {
        case Etat::Donnee:
            if (o == IAC)
                m_etat = Etat::Iac;
            else
                donnees->append(c);
            break;
        case Etat::Iac:
            if (o == IAC) {
                donnees->append(c);
                m_etat = Etat::Donnee;
            } else if (o == SB) {
                m_sous.clear();
                m_etat = Etat::Sous;
            } else if (o >= WILL) {
                m_verbe = o;
                m_etat = Etat::Option;
            } else {
                m_etat = Etat::Donnee;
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
            if (o == IAC) {
                m_sous.append(c);
                m_etat = Etat::Sous;
            } else {
                sousNegociation(m_sous);
                m_etat = Etat::Donnee;
            }
            break;
        }
    }
}

void ServeurTcp::commande(quint8 verbe, quint8 option) {
    // We offer BINARY and SGA ourselves and accept BINARY, SGA and COM_PORT from the client; any
    // other option is refused.
    const bool chezNous = option == BINARY || option == SGA;
    const bool chezEux = option == BINARY || option == SGA || option == COM_PORT;
    switch (verbe) {
    case DO:
        if (!chezNous)
            ecrireBrut(Commande(WONT, option));
        else if (!m_nous[option]) {
            m_nous[option] = true;
            ecrireBrut(Commande(WILL, option));
        }
        break;
    case DONT:
        if (m_nous[option]) {
            m_nous[option] = false;
            ecrireBrut(Commande(WONT, option));
        }
        break;
    case WILL:
        if (!chezEux)
            ecrireBrut(Commande(DONT, option));
        else if (!m_eux[option]) {
            m_eux[option] = true;
            ecrireBrut(Commande(DO, option));
        }
        // Recorded each time the client offers it, even when it was already agreed.
        if (option == COM_PORT) {
            QMutexLocker verrou(&m_verrou);
            m_reglages.comPort = true;
        }
        break;
    case WONT:
        if (m_eux[option]) {
            m_eux[option] = false;
            ecrireBrut(Commande(DONT, option));
        }
        break;
    default:
        break;
    }
}

void ServeurTcp::sousNegociation(const QByteArray& sous) {
    // Only COM_PORT subnegotiations carrying a code are handled; the value is whatever follows the
    // code.
    if (sous.size() < 2 || quint8(sous.at(0)) != COM_PORT) return;
    const quint8 code = quint8(sous.at(1));
    const QByteArray valeur = sous.mid(2);
    {
        QMutexLocker verrou(&m_verrou);
        // Codes 2 to 5 take the first value byte, or 0 when none came.
        const int octet = valeur.isEmpty() ? 0 : quint8(valeur.at(0));
        switch (code) {
        case 1:
            // A 4-byte big-endian rate: 00 00 25 80 gives 9600.
            if (valeur.size() == 4)
                m_reglages.vitesse = (quint32(quint8(valeur[0])) << 24) | (quint32(quint8(valeur[1])) << 16) |
                                     (quint32(quint8(valeur[2])) << 8) | quint32(quint8(valeur[3]));
            break;
        case 2:
            m_reglages.bitsDonnees = octet;
            break;
        case 3:
            m_reglages.parite = octet;
            break;
        case 4:
            m_reglages.stop = octet;
            break;
        case 5:
            m_reglages.controle = octet;
            break;
        default:
            break;
        }
    }
    // The server's answer: the same option, its code plus 100, the value it now has.
    QByteArray reponse = Octets({IAC, SB, COM_PORT, quint8(code + 100)});
    for (const char c : valeur) {
        reponse.append(c);
        // A value byte 255 is doubled inside the subnegotiation.
        if (quint8(c) == IAC) reponse.append(c);
    }
    reponse.append(char(IAC));
    reponse.append(char(SE));
    ecrireBrut(reponse);
}
