#pragma once

// What the transfer tests share: the records of a small installation that the simulator's
// terminals and modem serve, and their writing (the simulator itself: simulateurinterne.h).

#include "employes.h"
#include "punches/dates.h"
#include "store/donnees.h"
#include "store/records.h"

#include <QMap>
#include <QtTest>

namespace simulation {

inline const QString ModemHayes = QStringLiteral("Modem Hayes standard");

// The modem type delivered with Kad that suits the simulated modem.
inline TYPMODEM TypeHayes() {
    TYPMODEM t;
    t.NOM_MODEM = ModemHayes;
    t.TERMINAL = QStringLiteral("KT2200");
    t.COMMANDE[0] = QStringLiteral("ATZ[13]");
    t.REPONSE[0] = QStringLiteral("*");
    t.COMMANDE[1] = QStringLiteral("ATE0[13]");
    t.REPONSE[1] = QStringLiteral("ATE0[13][13][10]OK[13][10]");
    t.COMMANDE[10] = QStringLiteral("ATDT\"\"[13]");
    t.REPONSE[10] = QStringLiteral("[13][10]CONNECT");
    t.COMMANDE[20] = QStringLiteral("+++");
    t.REPONSE[20] = QStringLiteral("[13][10]OK[13][10]");
    t.COMMANDE[21] = QStringLiteral("ATH0[13]");
    t.REPONSE[21] = QStringLiteral("[13][10]OK[13][10]");
    return t;
}

// Terminals in use: number and telephone (blank for terminal 1), local port 1, modem port 2.
inline PARAMETRE Parametre(const QList<std::pair<int, QString>>& terminaux) {
    PARAMETRE p;
    p.PORTLOCAL = 1;
    p.PORTMODEM = 2;
    p.NOM_MODEM = ModemHayes;
    p.MESSAGEGENERALDEFAUT = QStringLiteral("Bonjour");
    p.AFFICHAGELIGNE1 = QStringLiteral("D");
    p.AFFICHAGELIGNE2 = QStringLiteral("N");
    for (const auto& [n, telephone] : terminaux) {
        p.TERMINAL[n - 1] = 1;
        p.TELEPHONE[n - 1] = telephone;
        p.IDENTIFICATION[n - 1] = QStringLiteral("Pointeuse %1").arg(n);
        p.USEMESSAGEDEFAUT[n - 1] = 1;
    }
    return p;
}

// Writes into the installation what the simulated site needs: the modem type that suits the
// simulated modem, the parameters when given, and the employees.
inline void InstallerSite(Donnees& d, const PARAMETRE* parametre, const QList<PERSONNEL>& employes = {}) {
    FichiersAcquis fichiers(d, {&d.parametre, &d.typmodem, &d.personnel});
    if (parametre) {
        d.parametre.tampon = *parametre;
        QCOMPARE(d.parametre.ajouter(), int(FichierOk));
    }
    d.typmodem.tampon = TypeHayes();
    QCOMPARE(d.typmodem.ajouter(), int(FichierOk));
    for (const PERSONNEL& e : employes) {
        d.personnel.tampon = e;
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
    }
}

} // namespace simulation
