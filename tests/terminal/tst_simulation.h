#pragma once

// What the transfer tests share: the simulator with a local terminal on COM1 and a modem on
// COM2 (every other port a device that does not exist, so no test ever opens a real serial
// port), short pauses, and the records of a small installation.

#include "punches/dates.h"
#include "store/records.h"
#include "terminal/attente.h"

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace simulation {

inline const QString ModemHayes = QStringLiteral("Modem Hayes standard");

// The pauses of the dialogue cost nothing, except the one before a hang-up: the modem takes
// "+++" only after a guard time of silence (50 ms with --guard 50).
inline void AttentesCourtes() {
    InstallerAttente([](int centiemes, bool laisserTravailler) {
        if (laisserTravailler && centiemes > 0) QThread::msleep(80);
    });
}

// One run of kt2200-sim, its state kept in a file of its own.
class Simulateur {
public:
    Simulateur() {
        // Ports the simulator does not take name devices that do not exist.
        for (int n = 1; n <= 8; ++n)
            qputenv(qPrintable(QStringLiteral("KAD_COM%1").arg(n)), absent(n).toLocal8Bit());
    }
    ~Simulateur() {
        arreter();
        for (int n = 1; n <= 8; ++n)
            qunsetenv(qPrintable(QStringLiteral("KAD_COM%1").arg(n)));
    }
    Simulateur(const Simulateur&) = delete;
    Simulateur& operator=(const Simulateur&) = delete;

    static bool disponible() {
#ifdef KT2200_SIM
        return true;
#else
        return false;
#endif
    }

    QString absent(int n) const {
        return m_dir.filePath(QStringLiteral("absent-com%1").arg(n));
    }
    QString etat() const {
        return m_dir.filePath(QStringLiteral("etat.json"));
    }

    // Starts the simulator; its local terminal goes on COM1, its modem on COM2.
    bool demarrer(const QStringList& options) {
#ifdef KT2200_SIM
        m_process.setProgram(QStringLiteral(KT2200_SIM));
        m_process.setArguments(QStringList{"--state", etat(), "--guard", "50"} + options);
        m_process.start();
        if (!m_process.waitForStarted(5000)) return false;
        QByteArray sortie;
        while (!sortie.contains("READY\n")) {
            if (!m_process.waitForReadyRead(20000)) return false;
            sortie += m_process.readAllStandardOutput();
        }
        for (const QByteArray& ligne : sortie.split('\n')) {
            if (ligne.startsWith("LOCAL ")) m_ports[1] = QString::fromLocal8Bit(ligne.mid(6).trimmed());
            if (ligne.startsWith("MODEM ")) m_ports[2] = QString::fromLocal8Bit(ligne.mid(6).trimmed());
        }
        for (auto it = m_ports.cbegin(); it != m_ports.cend(); ++it)
            qputenv(qPrintable(QStringLiteral("KAD_COM%1").arg(it.key())), it.value().toLocal8Bit());
        return !m_ports.isEmpty();
#else
        Q_UNUSED(options);
        return false;
#endif
    }

    // Moves the simulator's device of port `de` to port `vers` (the first becomes absent).
    void deplacer(int de, int vers) {
        qputenv(qPrintable(QStringLiteral("KAD_COM%1").arg(vers)), m_ports.value(de).toLocal8Bit());
        qputenv(qPrintable(QStringLiteral("KAD_COM%1").arg(de)), absent(de).toLocal8Bit());
    }
    QString device(int port) const {
        return m_ports.value(port);
    }

    void arreter() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
    }
    QString erreurs() {
        return QString::fromLocal8Bit(m_process.readAllStandardError());
    }

    // The terminals as the state file holds them: "[local]" or "[remote NUMBER]" with their
    // "key: value" lines, as kt2200-sim --dump prints them.
    QMap<QString, QStringList> dump() const {
        QMap<QString, QStringList> terminaux;
#ifdef KT2200_SIM
        QProcess p;
        p.start(QStringLiteral(KT2200_SIM), {"--state", etat(), "--dump"});
        p.waitForFinished(10000);
        QString section;
        for (const QString& ligne : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            if (ligne.startsWith('['))
                section = ligne;
            else if (!ligne.isEmpty())
                terminaux[section].append(ligne);
        }
#endif
        return terminaux;
    }
    // One value of a terminal's dump ("flag", "pointerB", "punches"...).
    QString valeur(const QString& terminal, const QString& cle) const {
        for (const QString& ligne : dump().value(terminal))
            if (ligne.startsWith(cle + QStringLiteral(": "))) return ligne.mid(cle.size() + 2);
        return {};
    }
    QStringList pointages(const QString& terminal) const {
        QStringList liste;
        for (const QString& ligne : dump().value(terminal))
            if (ligne.startsWith(QStringLiteral("punch: "))) liste.append(ligne.mid(7));
        return liste;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QMap<int, QString> m_ports;
};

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

inline PERSONNEL Employe(int carte, const QString& nom, const QString& prenom) {
    PERSONNEL per;
    per.CARTE = static_cast<qint16>(carte);
    per.NOM = nom;
    per.PRENOM = prenom;
    per.MATRICULE = QStringLiteral("M%1").arg(carte, 4, 10, QLatin1Char('0'));
    per.EXTENSION = 600;
    per.NOMBRE = 4;
    per.ARRONDI_ENTREE = per.ARRONDI_SORTIE = QStringLiteral("00");
    per.ARRONDI_SEMAINE = QStringLiteral("000");
    per.DATE_EMBAUCHE = TexteEnDate(QStringLiteral("01/01/2000"));
    per.DATE_DEBAUCHE = TexteEnDate(QStringLiteral("31/12/2099"));
    per.AUTORISATION.fill(1);
    return per;
}

} // namespace simulation
