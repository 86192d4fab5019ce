#pragma once

#include "store/dialogue.h"

#include <QString>
#include <array>
#include <functional>

class Liaison;

// What happened on one port during the searches: an outcome, an error code and an error text.
struct ResultatPort {
    QString Issue;
    QString Code;
    QString Texte;
};
// Ports COM1 to COM8, index 0 to 7; blank until a search probes them, kept between searches.
using ResultatsPorts = std::array<ResultatPort, 8>;

// The eight ports in the order a search tries them: the port stored for the device sought first,
// the one stored for the other device last, the others in increasing order between them.
// A stored port of 0 (none) leaves its place to the smallest port not yet in the order.
std::array<int, 8> OrdreRecherche(int portCherche, int portAutre);

// The text of the message box shown when a search finds nothing, lines ended by CR LF but
// the last.
QString TexteResultatsRecherche(const ResultatsPorts& resultats, bool modem);

// The search of the local terminal and of the modem over COM1 to COM8. Ports are opened and
// closed through the component directly (the link's open port kept up to date), without trace
// lines, pauses or step status; only the outcome lines go to the journal.
class Detection {
public:
    explicit Detection(Liaison& liaison);

    ResultatsPorts Resultats;
    // How the failure's message box is shown; Dialogue::afficher by default.
    std::function<void(const MessageBoite&)> message;

    // Finds the port where the local terminal answers the hook. portLocal is the stored port,
    // tried first, and receives the port found or 0; portModem is tried last. A found terminal
    // is released and its port closed; after a failure the last port tried may stay open.
    bool ChercherPointeuse(quint8& portLocal, quint8 portModem);
    // Finds the port where a modem answers "ATZ". The local terminal's port is never touched.
    bool ChercherModem(quint8 portLocal, quint8& portModem);

private:
    bool ouvrir(int port);
    void fermer();
    bool accrochage();
    bool modemRepond();
    void signaler(const QString& titre, bool modem);

    Liaison& m_liaison;
};
