#pragma once

#include "terminal/choixetehiver.h"
#include "terminal/etatetape.h"

#include <QList>
#include <QString>
#include <algorithm>

// One entry of the transfer window's terminal list: a terminal in use and what its column shows.
struct PointeuseQT {
    quint8 NUM_QT = 0;                   // terminal number, 1 to 16
    QString LIB_QT;                      // PAR:IDENTIFICATION
    quint8 POR_QT = 0;                   // COMn: PAR:PORTLOCAL for terminal 1, PAR:PORTMODEM for the others
    QString MOD_QT;                      // "Local com n", "Modem com n" or "Réseau"
    QString ADR_QT;                      // "host:port" of a terminal reached over the network
    QString TEL_QT;                      // PAR:TELEPHONE
    QString HEU_T_QT;                    // terminal time last read
    QString DAT_T_QT;                    // terminal date last read
    QString HEU_P_QT;                    // PC time at that reading
    QString DAT_P_QT;                    // PC date at that reading
    EtatEtape PRE_QT = EtatEtape::Aucun; // step status of the last step
    quint8 TES_QT = 0;                   // 0 not done; 1 done; 2 transferred whole in this run
    QString VER_QT;                      // version
    QString MEM_O_QT;                    // memory occupied, a percentage
    QString MEM_T_QT;                    // memory transferred, a percentage
    QString MES_QT;                      // general message, 32 characters
    QString EH_QT;                       // summer/winter change read from the terminal
    QString EH_D_QT;                     // its date
    QString EH_H_QT;                     // its time

    // Terminal 1 is on a serial port of the PC; the others are reached through the modem, or
    // over the network when they have an address.
    bool parReseau() const { return !ADR_QT.isEmpty(); }
    bool parModem() const { return NUM_QT != 1 && !parReseau(); }
};

// A terminal reached over the network needs neither the local terminal nor the modem found:
// with one in the list a run has something to do.
inline bool UnePointeuseEnReseau(const QList<PointeuseQT>& pointeuses) {
    return std::any_of(pointeuses.cbegin(), pointeuses.cend(),
                       [](const PointeuseQT& t) { return t.parReseau(); });
}

// Values of a transfer run that the terminal operations read or leave.
struct ValeursTransfert {
    quint8 Flag = 0;
    quint8 OctetTest1 = 0;      // 0x99 while the memory is intact
    quint8 OctetTest2 = 0;      // 0xAA while the memory is intact
    qint32 PointeurMemoire = 0; // address after the last punch byte
    qint32 AncienPointeur = 0;
    bool TransfertComplet = false;
    // Memory read whole: the pointer the terminal gave all the same, which tells where the
    // records it wrote since its last reset end.
    bool MemoireEntiere = false;
    qint32 PointeurLu = 0;
    EteHiver ChoixEteHiver = EteHiver::Laisser;
    qint32 DateEteHiver = 0; // serial day of the change; only day and month are sent
    int HeureEteHiver = 60;  // minutes from midnight of the change
    quint8 SelectionAffichage = 0;
    bool SansReset = false; // no-reset mode
};
