/*
 * Searches COM1 to COM8 for the local terminal and for a modem, trying ports in the order
 * OrdreRecherche gives and probing each one several times. Each search sets the receive timeout
 * and opens ports through ouvrir, which closes any other open port and records the outcome in
 * Resultats. It then probes with accrochage or modemRepond. The first port that answers is written
 * back to the caller's variable and closed. When none answers, the variable becomes 0, the journal
 * gets an error and signaler passes a box built from Resultats to the message callback.
 */
#include "terminal/detection.h"

#include "store/texte1252.h"
#include "terminal/commlnk.h"
#include "terminal/journal.h"
#include "terminal/liaison.h"

#include <QStringList>
#include <algorithm>

namespace {
// Attempts per port: ten hooks for the terminal and three ATZ commands for the modem, which is
// also given a longer receive timeout.
constexpr int EssaisPointeuse = 10;
constexpr int EssaisModem = 3;

bool PortValide(int port) {
    return port >= 1 && port <= 8;
}
} // namespace

std::array<int, 8> OrdreRecherche(int portCherche, int portAutre) {
    std::array<int, 8> ordre{};
    ordre[0] = PortValide(portCherche) ? portCherche : 0;
    // The same port stored for both devices is tried once, first.
    ordre[7] = PortValide(portAutre) && portAutre != ordre[0] ? portAutre : 0;
    // Empty places take the smallest port not yet placed: portCherche 3 and portAutre 1 give 3, 2,
    // 4, 5, 6, 7, 8, 1; both 0 give 1 to 8.
    for (int& place : ordre) {
        if (place != 0) continue;
        for (int n = 1; n <= 8; ++n) {
            if (std::find(ordre.begin(), ordre.end(), n) == ordre.end()) {
                place = n;
                break;
            }
        }
    }
    return ordre;
}

QString TexteResultatsRecherche(const ResultatsPorts& resultats, bool modem) {
    QStringList lignes;
    lignes << QStringLiteral("Résultats de la recherche");
    for (int k = 1; k <= 8; ++k) {
        const ResultatPort& r = resultats.at(k - 1);
        // Trailing blanks are stripped from each stored text; a port never probed shows empty
        // fields after its label.
        lignes << QStringLiteral("  - Port com %1: ").arg(k) + SansBlancsFinaux(r.Issue) +
                      QStringLiteral("  Erreur: ") + SansBlancsFinaux(r.Code) + QLatin1Char(' ') +
                      SansBlancsFinaux(r.Texte);
    }
    lignes << QString();
    lignes << (modem ? QStringLiteral("Causes les plus fréquentes:")
                     : QStringLiteral("Causes les plus fréquentes de non détection:"));
    lignes << QStringLiteral("  - Port utilisé par une autre application ou par la souris (8005)");
    lignes << QStringLiteral("  - Port inexistant matériellement (8002)");
    lignes << (modem ? QStringLiteral("  - Modem non connecté")
                     : QStringLiteral("  - Pointeuse non connectée"));
    return lignes.join(QStringLiteral("\r\n"));
}

Detection::Detection(Liaison& liaison)
    : message([](const MessageBoite& m) { Dialogue::afficher(m); })
    , m_liaison(liaison) {}

bool Detection::ouvrir(int port) {
    // A port already open is reused as it is, leaving its Resultats entry untouched.
    if (m_liaison.portOuvert() == port) return true;
    CommLnk& comm = m_liaison.comm();
    if (m_liaison.portOuvert() != 0) fermer();
    comm.setPort(port);
    // port must be 1 to 8, as OrdreRecherche gives; the entry is rewritten whenever the port is
    // opened.
    ResultatPort& r = Resultats[port - 1];
    if (comm.OuvrePort()) {
        m_liaison.noterPortOuvert(static_cast<quint8>(port));
        r = {QStringLiteral("Utilisation possible"), QString(), QString()};
        return true;
    }
    r = {QStringLiteral("Ouverture impossible"), QString::number(comm.NumErreur()), comm.StrErreur()};
    return false;
}

void Detection::fermer() {
    m_liaison.comm().FermePort();
    m_liaison.noterPortOuvert(0);
}

bool Detection::accrochage() {
    CommLnk& comm = m_liaison.comm();
    const QByteArray accroche = TrameRequete("C1");
    comm.setEmis(static_cast<int>(accroche.size()));
    comm.setBufTx(accroche);
    if (!comm.SendData()) return false;
    // The answer must be exactly 6 bytes, a valid reply frame, with 0x06 as its fourth byte.
    if (!comm.ReceiveData() || comm.Recu() != 6) return false;
    const QByteArray recu = comm.BufRx();
    return TrameReponseValide(recu, 6) && static_cast<quint8>(recu.at(3)) == 0x06;
}

bool Detection::modemRepond() {
    CommLnk& comm = m_liaison.comm();
    comm.setEmis(4);
    comm.setBufTx(QByteArray("ATZ\r"));
    if (!comm.SendData()) return false;
    // Recu is zeroed before reading, so a count left by an earlier exchange is not taken as an
    // answer; the echoed command or OK both count as an answer.
    comm.setRecu(0);
    if (!comm.ReceiveDataModem() || comm.Recu() <= 0) return false;
    const QByteArray recu = comm.BufRx();
    return recu.contains("ATZ") || recu.contains("OK");
}

void Detection::signaler(const QString& titre, bool modem) {
    // An empty message function silences the box; the journal error is still written by the
    // caller.
    if (message)
        message(MessageBoite{Icone::Avertissement, titre, TexteResultatsRecherche(Resultats, modem), BoutonOK,
                             BoutonOK});
}

bool Detection::ChercherPointeuse(quint8& portLocal, quint8 portModem) {
    CommLnk& comm = m_liaison.comm();
    comm.setTempoReceive(30);
    m_liaison.journal().AjouterAction(QStringLiteral("Recherche la pointeuse ..."));
    for (const int n : OrdreRecherche(portLocal, portModem)) {
        if (!ouvrir(n)) continue;
        bool trouve = false;
        for (int essai = 0; essai < EssaisPointeuse && !trouve; ++essai)
            trouve = accrochage();
        // A port that opens but never answers keeps its Utilisation possible outcome with this
        // code, and stays open until the next ouvrir closes it.
        if (!trouve) {
            Resultats[n - 1].Code = QStringLiteral("Pas détecté la pointeuse");
            Resultats[n - 1].Texte.clear();
            continue;
        }
        // Release the terminal; its answer is not awaited.
        const QByteArray liberation = TrameRequete("C0");
        comm.setEmis(static_cast<int>(liberation.size()));
        comm.setBufTx(liberation);
        comm.SendData();
        m_liaison.journal().AjouterAction(QStringLiteral("Pointeuse détectée sur com %1").arg(n));
        fermer();
        Resultats[n - 1] = {QStringLiteral("Pointeuse détectée"), QStringLiteral("Pas d'erreur"), QString()};
        portLocal = static_cast<quint8>(n);
        return true;
    }
    portLocal = 0;
    m_liaison.journal().AjouterErreur(QStringLiteral("Pointeuse introuvable !"));
    signaler(QStringLiteral("Impossible de détecter la pointeuse !"), false);
    return false;
}

bool Detection::ChercherModem(quint8 portLocal, quint8& portModem) {
    CommLnk& comm = m_liaison.comm();
    comm.setTempoReceive(300);
    m_liaison.journal().AjouterAction(QStringLiteral("Recherche le modem ..."));
    for (const int n : OrdreRecherche(portModem, portLocal)) {
        // The local terminal's port comes last in this order and is skipped here; with portLocal 0
        // no port is skipped.
        if (n == portLocal) continue;
        if (!ouvrir(n)) continue;
        bool trouve = false;
        for (int essai = 0; essai < EssaisModem && !trouve; ++essai)
            trouve = modemRepond();
        if (!trouve) {
            Resultats[n - 1].Code = QStringLiteral("Pas détecté le modem");
            Resultats[n - 1].Texte.clear();
            continue;
        }
        m_liaison.journal().AjouterAction(QStringLiteral("Modem détecté sur com %1").arg(n));
        fermer();
        // The port's Resultats entry keeps the outcome written when it was opened.
        portModem = static_cast<quint8>(n);
        return true;
    }
    portModem = 0;
    m_liaison.journal().AjouterErreur(QStringLiteral("Modem introuvable !"));
    signaler(QStringLiteral("Impossible de détecter le modem !"), true);
    return false;
}
