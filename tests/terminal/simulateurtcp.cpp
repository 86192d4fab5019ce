/*
 * Runs kt2200-sim's local terminal behind a ServeurTcp on a QThread of its own and reads the
 * terminal's state for the test. demarrer builds the server on the calling thread and lets it
 * listen, so the port is known. It then moves the server to the thread and starts the thread. From
 * then on, dump reads the state on the server's thread through surLeFil, and the destructor
 * deletes the server there before stopping the thread.
 */
#include "simulateurtcp.h"

#include "kt2200-sim/etat.h"
#include "kt2200-sim/options.h"
#include "kt2200-sim/serveurtcp.h"

#include <QTcpServer>
#include <QThread>

namespace simulation {

struct SimulateurTcp::Prive {
    Etat etat;
    QThread fil;
    ServeurTcp* serveur = nullptr;
    quint16 port = 0;
    QString erreurs;

    // Runs f on the server's thread and waits for it.
    template <class F> void surLeFil(F&& f) const {
        // The caller blocks until f has run on the thread the server lives on.
        QMetaObject::invokeMethod(serveur, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }
};

SimulateurTcp::SimulateurTcp()
    : m_prive(std::make_unique<Prive>()) {}

SimulateurTcp::~SimulateurTcp() {
    if (m_prive->serveur) {
        ServeurTcp* s = m_prive->serveur;
        // The server is deleted on its own thread, where its sockets live.
        m_prive->surLeFil([s] { delete s; });
    }
    m_prive->fil.quit();
    m_prive->fil.wait();
}

bool SimulateurTcp::demarrer(const QStringList& options) {
    Options o;
    Prive& p = *m_prive;
    // "--tcp 0" lets the system choose the port.
    if (!LireOptions(QStringList{"kt2200-sim", "--tcp", "0"} + options, o, &p.erreurs) ||
        !PreparerEtat(o, p.etat, &p.erreurs))
        return false;
    DefautsReseau defauts;
    defauts.couperApres = o.tcpCouperApres;
    defauts.bloquerApres = o.tcpBloquerApres;
    defauts.refuser = o.tcpRefuser;
    p.serveur = new ServeurTcp(*p.etat.local, o.rfc2217, defauts, [] {});
    if (!p.serveur->ecouter(QHostAddress::LocalHost, 0, &p.erreurs)) return false;
    // Read before the move to the thread, so port() needs no call across threads.
    p.port = p.serveur->port();
    p.serveur->moveToThread(&p.fil);
    p.fil.start();
    return true;
}

QString SimulateurTcp::erreurs() const {
    return m_prive->erreurs;
}

quint16 SimulateurTcp::port() const {
    return m_prive->port;
}

ReglagesPort SimulateurTcp::reglages() const {
    return m_prive->serveur->reglages();
}

int SimulateurTcp::connexions() const {
    return m_prive->serveur->connexions();
}

QStringList SimulateurTcp::dump() const {
    QString texte;
    const Etat& etat = m_prive->etat;
    m_prive->surLeFil([&] { texte = DecrireEtat(etat); });
    return texte.split('\n');
}

QString SimulateurTcp::valeur(const QString& cle) const {
    for (const QString& ligne : dump())
        if (ligne.startsWith(cle + QStringLiteral(": "))) return ligne.mid(cle.size() + 2);
    return {};
}

QStringList SimulateurTcp::pointages() const {
    QStringList liste;
    for (const QString& ligne : dump())
        if (ligne.startsWith(QStringLiteral("punch: "))) liste.append(ligne.mid(7));
    return liste;
}

quint16 SimulateurTcp::PortLibre() {
    QTcpServer s;
    // The port was free when it was read; once it is closed, another process may take it before
    // the test uses it.
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

} // namespace simulation
