// The search of the local terminal and of the modem over COM1 to COM8.
#include "simulateurinterne.h"
#include "terminal/attente.h"
#include "terminal/commlnk.h"
#include "terminal/detection.h"
#include "terminal/journal.h"
#include "terminal/liaison.h"
#include "tst_fauxterminal.h"

#include <QMap>
#include <QTest>

using namespace simulation;

namespace {

// Eight ports, each with a device of its own kind; nothing waits.
class Ports : public CommLnk {
public:
    // Each kind sets how the fake port answers. Pointeuse answers FauxTerminal::accepte and Refus
    // answers FauxTerminal::refuse. Modem echoes the command and then sends OK, EchoSeul only
    // echoes, and AutreModem answers ERROR. Every other kind stays silent.
    enum Genre { Absent, Occupe, Pointeuse, Refus, Muet, Modem, EchoSeul, AutreModem };
    QMap<int, Genre> genres; // ports not listed do not exist
    // Every opening attempt is logged in order, failed ones included, so the tests can check the
    // search order.
    QList<int> ouvertures;
    // Frames are filed under the port open at the moment of sending, with 0 used when no port is
    // open.
    QMap<int, QList<QByteArray>> envois;

    // Absent and busy ports fail with 8002 and 8005, carrying the texts that the detection's
    // message box repeats. Every other kind becomes the open port.
    bool OuvrePort() override {
        ouvertures << m_port;
        switch (genres.value(m_port, Absent)) {
        case Absent:
            setError(8002, QStringLiteral("Aucun fichier ou dossier de ce type"));
            return false;
        case Occupe:
            setError(8005, QStringLiteral("Périphérique ou ressource occupé"));
            return false;
        default:
            m_ouvert = m_port;
            return true;
        }
    }
    // Clearing the open port makes later sends fail and files them under key 0.
    bool FermePort() override {
        m_ouvert = 0;
        return true;
    }
    // Only the first m_emis bytes of the transmit buffer are recorded. The send is recorded even
    // when it reports failure.
    bool SendData() override {
        envois[m_ouvert] << m_bufTx.left(m_emis);
        return m_ouvert != 0;
    }
    // The answer depends on the kind of port currently open, so a closed or silent port gives an
    // empty answer.
    bool ReceiveData() override {
        const Genre g = genres.value(m_ouvert, Absent);
        donner(g == Pointeuse ? FauxTerminal::accepte() : g == Refus ? FauxTerminal::refuse() : QByteArray());
        return true;
    }
    bool ReceiveDataModem() override {
        const Genre g = genres.value(m_ouvert, Absent);
        donner(g == Modem        ? QByteArray("ATZ\r\r\nOK\r\n")
               : g == EchoSeul   ? QByteArray("ATZ\r")
               : g == AutreModem ? QByteArray("ERROR\r\n")
                                 : QByteArray());
        return true;
    }

private:
    // An empty answer sets m_recu to -1; otherwise m_recu holds the byte count.
    void donner(const QByteArray& octets) {
        m_bufRx = octets;
        m_recu = octets.isEmpty() ? -1 : static_cast<int>(octets.size());
    }
    int m_ouvert = 0;
};

// The members are declared in this order so that ports and journal are constructed before liaison
// is built from them, and liaison before detection.
struct Recherche {
    Ports ports;
    Journal journal;
    Liaison liaison{ports, journal};
    Detection detection{liaison};
    QList<MessageBoite> messages;
    Recherche() {
        journal.setPause(0);
        // Message boxes are collected instead of shown, so the tests can check their title, icon,
        // buttons and text.
        detection.message = [this](const MessageBoite& m) { messages.append(m); };
    }
};

using Ordre = std::array<int, 8>;

} // namespace

// Ordre needs this declaration to serve as a QTest data column.
Q_DECLARE_METATYPE(Ordre)

class TstDetection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A waiting function that does nothing is installed for the whole test case, and
        // cleanupTestCase removes it with an empty one.
        InstallerAttente([](int, bool) {});
    }
    void cleanupTestCase() { InstallerAttente({}); }

    // The searched port comes first and the other port last, with the rest in ascending order. A 0
    // leaves its place to the natural order. When both numbers name the same port, it is treated
    // as the searched port, so it is tried first and not repeated at the end.
    void ordreDeRecherche_data() {
        QTest::addColumn<int>("cherche");
        QTest::addColumn<int>("autre");
        QTest::addColumn<Ordre>("ordre");
        QTest::newRow("pointeuse 1, modem 2") << 1 << 2 << Ordre{1, 3, 4, 5, 6, 7, 8, 2};
        QTest::newRow("modem 2, pointeuse 1") << 2 << 1 << Ordre{2, 3, 4, 5, 6, 7, 8, 1};
        QTest::newRow("rien de gardé") << 0 << 0 << Ordre{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("seulement l'autre") << 0 << 5 << Ordre{1, 2, 3, 4, 6, 7, 8, 5};
        QTest::newRow("seulement le cherché") << 8 << 0 << Ordre{8, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("le même port") << 3 << 3 << Ordre{3, 1, 2, 4, 5, 6, 7, 8};
    }
    void ordreDeRecherche() {
        QFETCH(int, cherche);
        QFETCH(int, autre);
        QFETCH(Ordre, ordre);
        QCOMPARE(OrdreRecherche(cherche, autre), ordre);
    }

    void pointeuseTrouvee_data() {
        QTest::addColumn<int>("portLocal");
        QTest::addColumn<int>("portModem");
        QTest::addColumn<int>("ou");
        QTest::addColumn<QList<int>>("ouverts");
        QTest::newRow("au port gardé") << 1 << 2 << 1 << QList<int>{1};
        // With no kept port the search runs 1, 2, 3, 4 and stops at the terminal on port 4.
        QTest::newRow("sans port gardé") << 0 << 0 << 4 << QList<int>{1, 2, 3, 4};
        QTest::newRow("au port du modem, essayé en dernier")
            << 1 << 2 << 2 << QList<int>{1, 3, 4, 5, 6, 7, 8, 2};
    }
    void pointeuseTrouvee() {
        QFETCH(int, portLocal);
        QFETCH(int, portModem);
        QFETCH(int, ou);
        QFETCH(QList<int>, ouverts);
        Recherche r;
        // Every port exists, but only the one at ou answers, so the others are opened and tried
        // before it.
        for (int n = 1; n <= 8; ++n)
            r.ports.genres[n] = n == ou ? Ports::Pointeuse : Ports::Muet;
        quint8 local = static_cast<quint8>(portLocal);
        // ChercherPointeuse writes the port where the terminal was found back into local.
        QVERIFY(r.detection.ChercherPointeuse(local, static_cast<quint8>(portModem)));
        QCOMPARE(local, quint8(ou));
        QCOMPARE(r.ports.ouvertures, ouverts);
        // Hooked, then released without waiting, and the port closed.
        QCOMPARE(r.ports.envois[ou], (QList<QByteArray>{TrameRequete("C1"), TrameRequete("C0")}));
        // The last frame is compared byte for byte, which pins down the exact encoding that
        // TrameRequete produces.
        QCOMPARE(r.ports.envois[ou].last(), QByteArray::fromHex("02010243300370"));
        QCOMPARE(r.liaison.portOuvert(), quint8(0));
        QCOMPARE(r.journal.actions(), (QStringList{"Recherche la pointeuse ...",
                                                   QStringLiteral("Pointeuse détectée sur com %1").arg(ou)}));
        QVERIFY(r.journal.erreurs().isEmpty());
        QCOMPARE(r.detection.Resultats[ou - 1].Issue, QStringLiteral("Pointeuse détectée"));
        QCOMPARE(r.detection.Resultats[ou - 1].Code, QStringLiteral("Pas d'erreur"));
        QVERIFY(r.messages.isEmpty());
        // Each silent port tried before the found one received exactly 10 frames before the search
        // moved on.
        for (int n : ouverts.mid(0, ouverts.size() - 1))
            QCOMPARE(r.ports.envois[n].size(), 10);
    }

    // A terminal that refuses the hook is not found; the message box tells port by port.
    void pointeuseIntrouvable() {
        Recherche r;
        r.ports.genres = {{1, Ports::Refus}, {2, Ports::Occupe}, {5, Ports::Muet}};
        quint8 local = 1;
        // A terminal that refuses the hook counts as not found, and local is set back to 0.
        QVERIFY(!r.detection.ChercherPointeuse(local, 2));
        QCOMPARE(local, quint8(0));
        // The refusing port 1 and the silent port 5 both received the full 10 frames, so a refusal
        // ends no sooner than silence does.
        QCOMPARE(r.ports.envois[1].size(), 10);
        QCOMPARE(r.ports.envois[5].size(), 10);
        // The last port of the order (2) could not be opened: no port stays open.
        QCOMPARE(r.liaison.portOuvert(), quint8(0));
        QCOMPARE(r.journal.erreurs(), QStringList{"Pointeuse introuvable !"});
        QCOMPARE(r.messages.size(), 1);
        const MessageBoite& m = r.messages.first();
        QCOMPARE(m.titre, QStringLiteral("Impossible de détecter la pointeuse !"));
        QCOMPARE(m.icone, Icone::Avertissement);
        QCOMPARE(m.boutons, int(BoutonOK));
        const QString absent =
            QStringLiteral("Ouverture impossible  Erreur: 8002 Aucun fichier ou dossier de ce type");
        // Each port line reads Issue, two spaces, Erreur: and the code. Failed openings carry the
        // error number and system text. Opened ports carry a text followed by a trailing space.
        QCOMPARE(m.texte,
                 QStringList({"Résultats de la recherche",
                              "  - Port com 1: Utilisation possible  Erreur: Pas détecté la pointeuse ",
                              "  - Port com 2: Ouverture impossible  Erreur: 8005 Périphérique ou ressource "
                              "occupé",
                              "  - Port com 3: " + absent, "  - Port com 4: " + absent,
                              "  - Port com 5: Utilisation possible  Erreur: Pas détecté la pointeuse ",
                              "  - Port com 6: " + absent, "  - Port com 7: " + absent,
                              "  - Port com 8: " + absent, "", "Causes les plus fréquentes de non détection:",
                              "  - Port utilisé par une autre application ou par la souris (8005)",
                              "  - Port inexistant matériellement (8002)", "  - Pointeuse non connectée"})
                     .join("\r\n"));

        // Searched again with the last port free, that port stays open; the results are the
        // new ones.
        r.ports.genres[2] = Ports::Muet;
        QVERIFY(!r.detection.ChercherPointeuse(local, 2));
        QCOMPARE(r.liaison.portOuvert(), quint8(2));
        // Resultats is indexed by port number minus one, so index 1 holds port 2.
        QCOMPARE(r.detection.Resultats[1].Code, QStringLiteral("Pas détecté la pointeuse"));
    }

    void modemTrouve_data() {
        QTest::addColumn<int>("genre");
        QTest::addColumn<bool>("trouve");
        // An echo counts as a modem even without OK, while ERROR or silence does not.
        QTest::newRow("écho et OK") << int(Ports::Modem) << true;
        QTest::newRow("écho sans OK") << int(Ports::EchoSeul) << true;
        QTest::newRow("autre réponse") << int(Ports::AutreModem) << false;
        QTest::newRow("silence") << int(Ports::Muet) << false;
    }
    void modemTrouve() {
        QFETCH(int, genre);
        QFETCH(bool, trouve);
        Recherche r;
        r.ports.genres = {{4, Ports::Genre(genre)}};
        quint8 modem = 4;
        QCOMPARE(r.detection.ChercherModem(0, modem), trouve);
        QCOMPARE(modem, quint8(trouve ? 4 : 0));
        QCOMPARE(r.ports.envois[4].first(), QByteArray("ATZ\r"));
        // A found modem stops after the first ATZ, whereas an unanswering port receives three
        // before the search gives up.
        QCOMPARE(r.ports.envois[4].size(), trouve ? 1 : 3);
        QCOMPARE(r.journal.actions().first(), QStringLiteral("Recherche le modem ..."));
        if (trouve) {
            QCOMPARE(r.journal.actions().last(), QStringLiteral("Modem détecté sur com 4"));
            // The port where the modem was found is closed once the search ends.
            QCOMPARE(r.liaison.portOuvert(), quint8(0));
        } else {
            QCOMPARE(r.journal.erreurs(), QStringList{"Modem introuvable !"});
            QCOMPARE(r.detection.Resultats[3].Code, QStringLiteral("Pas détecté le modem"));
            QCOMPARE(r.messages.first().titre, QStringLiteral("Impossible de détecter le modem !"));
        }
    }

    // The local terminal's port is never probed for the modem, even when it is the port kept
    // for the modem; its result from the terminal search stays.
    void modemJamaisSurLePortDeLaPointeuse() {
        Recherche r;
        r.ports.genres = {{1, Ports::Pointeuse}, {3, Ports::Modem}};
        quint8 local = 1;
        // Passing 1 as both the local port and the kept modem port keeps port 1 as the terminal's
        // port.
        QVERIFY(r.detection.ChercherPointeuse(local, 1));
        // The log is cleared so that only the openings made by the modem search are compared
        // below.
        r.ports.ouvertures.clear();
        // Port 1 now answers like a modem, yet it must still be skipped.
        r.ports.genres[1] = Ports::Modem;
        quint8 modem = 1;
        QVERIFY(r.detection.ChercherModem(local, modem));
        QCOMPARE(modem, quint8(3));
        // Port 1 is skipped, port 2 is silent, and the search stops at the modem on port 3.
        QCOMPARE(r.ports.ouvertures, (QList<int>{2, 3}));
        QCOMPARE(r.detection.Resultats[0].Issue, QStringLiteral("Pointeuse détectée"));
    }

    // A port that no search has probed shows a blank outcome: here the local terminal's port,
    // which the modem search skips.
    void resultatsDuModemAvecUnPortNonEssaye() {
        Recherche r;
        for (int n = 1; n <= 8; ++n)
            r.ports.genres[n] = Ports::Muet;
        quint8 modem = 0;
        // The local terminal is passed as port 3, so the modem search never opens that port.
        QVERIFY(!r.detection.ChercherModem(3, modem));
        QVERIFY(!r.ports.ouvertures.contains(3));
        const QStringList lignes = r.messages.first().texte.split("\r\n");
        // There are 14 lines: the heading, eight port lines, a blank line, the causes heading and
        // three causes.
        QCOMPARE(lignes.size(), 14);
        // An empty Issue and an empty Code still leave the separators in place.
        QCOMPARE(lignes[3], QStringLiteral("  - Port com 3:   Erreur:  "));
        QCOMPARE(lignes[1],
                 QStringLiteral("  - Port com 1: Utilisation possible  Erreur: Pas détecté le modem "));
        QCOMPARE(lignes[10], QStringLiteral("Causes les plus fréquentes:"));
        QCOMPARE(lignes[13], QStringLiteral("  - Modem non connecté"));
        // The lines are joined with separators only, so the text does not end with a newline.
        QVERIFY(!r.messages.first().texte.endsWith("\n"));
    }

    // Through the serial-link component to the simulator: the simulated terminal refusing the
    // hook, a port held by another user, ports that do not exist; then the terminal moved to
    // another port.
    void surLeSimulateur() {
        SimulateurInterne sim;
        QVERIFY2(sim.demarrer({"--local", "--refuse", "C1", "--modem"}), qPrintable(sim.erreurs()));
        // A second serial link holds COM2 first, so the detection's own attempt to open it gets
        // 8005.
        CommLnk tiers;
        tiers.setPort(2);
        QVERIFY(tiers.OuvrePort());
        CommLnk comm;
        Journal journal;
        journal.setPause(0);
        Liaison liaison(comm, journal);
        Detection detection(liaison);
        QList<MessageBoite> messages;
        detection.message = [&](const MessageBoite& m) { messages.append(m); };
        quint8 local = 1;
        QVERIFY(!detection.ChercherPointeuse(local, 2));
        QCOMPARE(detection.Resultats[0].Code, QStringLiteral("Pas détecté la pointeuse"));
        QCOMPARE(detection.Resultats[1].Issue, QStringLiteral("Ouverture impossible"));
        QCOMPARE(detection.Resultats[1].Code, QStringLiteral("8005"));
        for (int n = 3; n <= 8; ++n)
            QCOMPARE(detection.Resultats[n - 1].Code, QStringLiteral("8002"));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().texte.contains("  - Port com 2: Ouverture impossible  Erreur: 8005 "));
        tiers.FermePort();
        // Both links are closed and the liaison is told that no port is open, so the next search
        // starts clean.
        comm.FermePort();
        liaison.noterPortOuvert(0);
        sim.arreter();

        SimulateurInterne autre;
        QVERIFY2(autre.demarrer({"--local"}), qPrintable(autre.erreurs()));
        // The terminal of the second simulator is moved from port 1 to port 6.
        autre.deplacer(1, 6);
        local = 1;
        QVERIFY(detection.ChercherPointeuse(local, 0));
        QCOMPARE(local, quint8(6));
        QCOMPARE(detection.Resultats[5].Issue, QStringLiteral("Pointeuse détectée"));
        // Port 1 no longer opens, yet the search still reaches port 6, so a result left from an
        // earlier search does not stop the new one.
        QCOMPARE(detection.Resultats[0].Issue, QStringLiteral("Ouverture impossible"));
    }
};

QTEST_GUILESS_MAIN(TstDetection)
#include "tst_detection.moc"
