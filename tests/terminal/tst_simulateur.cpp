// The terminal and modem simulator, driven as Kad's peer through its pseudo-terminals with raw
// bytes, so that the integration tests built on it stand on checked ground.

#include "kadtemp.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Turns hexadecimal text into bytes. QByteArray::fromHex skips characters that are not hex digits,
// so expected frames can be spaced out for reading, as they are in pointagesCompresses.
QByteArray H(const char* hexa) {
    return QByteArray::fromHex(hexa);
}

// Appends the check byte to a frame that ends with its end byte: the exclusive or of the
// bytes from the second up to the one before the end byte.
QByteArray avecControle(QByteArray trame) {
    // The check byte skips the first byte and the end byte. For the frame 02 01 02 43 31 03 it is
    // 01^02^43^31 = 71, which gives the C1 frame used in the tests.
    quint8 x = 0;
    for (qsizetype i = 1; i + 1 < trame.size(); ++i)
        x ^= quint8(trame.at(i));
    trame.append(char(x));
    return trame;
}

QByteArray requete(const QByteArray& charge) {
    // A request is 02 01, a length byte, the payload, the end byte 03 and the check byte. The
    // length is one byte, so a payload over 255 bytes wraps.
    return avecControle(QByteArray("\x02\x01", 2) + char(charge.size()) + charge + '\x03');
}

QByteArray reponse(const QByteArray& charge) {
    // An answer is built like a request, with 0E 01 at the start and 0F as the end byte.
    return avecControle(QByteArray("\x0e\x01", 2) + char(charge.size()) + charge + '\x0f');
}

QByteArray adresse(int a) {
    // Two bytes, high byte first. For example 10051 is 0x2743 and 10040 is 0x2738, the addresses
    // behind the pointer and flag rows of echangeSimple_data.
    return QByteArray(1, char(a >> 8)) + char(a & 0xFF);
}
QByteArray DR(int a, int n) {
    // A read request is "DR", the address and a one-byte count.
    return requete("DR" + adresse(a) + char(n));
}
QByteArray DW(int a, const QByteArray& octets) {
    // A write request is "DW", the address and the bytes to write. The length byte then covers the
    // bytes as well.
    return requete("DW" + adresse(a) + octets);
}
// The check byte of 01 01 06 is 06, so it matches the status byte.
const QByteArray Accepte = H("0e0101060f06");
// The refusal differs only in its status byte 15, and its check byte is 01^01^15 = 15.
const QByteArray Refuse = H("0e0101150f15");

// One run of the simulator, stopped by SIGTERM when the object goes.
class Sim {
public:
    // Reads the simulator's stdout one line at a time, for up to 10 s, until it prints READY. The
    // LOCAL and MODEM lines that come first give the pseudo-terminal paths. If READY never comes,
    // pret() stays false and local and modem may be empty.
    Sim(const QString& etat, const QStringList& arguments) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(KT2200_SIM), QStringList{"--state", etat} + arguments);
        QDeadlineTimer fin(10000);
        while (!fin.hasExpired()) {
            // Leaves the loop as soon as no whole line is buffered and nothing more arrives before
            // the deadline.
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(fin.remainingTime()))) break;
            while (m_process.canReadLine()) {
                const QString ligne = QString::fromLocal8Bit(m_process.readLine()).trimmed();
                if (ligne == "READY") {
                    m_pret = true;
                    return;
                }
                if (ligne.startsWith("LOCAL ")) local = ligne.mid(6);
                if (ligne.startsWith("MODEM ")) modem = ligne.mid(6);
            }
        }
    }
    // Stopping in the destructor ends the process even when a test leaves early through a failed
    // QVERIFY.
    ~Sim() { arreter(); }
    bool pret() const { return m_pret; }
    // Exit code after SIGTERM, -1 when it did not end by itself.
    int arreter() {
        // A second call, or a call after the process has already exited, just returns the exit
        // code it had.
        if (m_process.state() == QProcess::NotRunning) return m_process.exitCode();
        m_process.terminate();
        // If it does not exit within 10 s of SIGTERM, it is killed and -1 is returned. A crash
        // also gives -1, through the exitStatus check.
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
            return -1;
        }
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Paths of the terminal line and the modem line, as the simulator printed them. Each stays
    // empty when that line is not simulated.
    QString local, modem;

private:
    QProcess m_process;
    bool m_pret = false;
};

// The PC's end of a simulated line.
class Ligne {
public:
    explicit Ligne(const QString& chemin) {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
        m_fd = ::open(chemin.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios tio{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~Ligne() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ouverte() const { return m_fd >= 0; }
    void envoyer(const QByteArray& octets) const {
        // The whole buffer must go in a single write. A short write fails the comparison.
        QCOMPARE_EQ(::write(m_fd, octets.constData(), size_t(octets.size())), ssize_t(octets.size()));
    }
    // Up to `attendus` bytes, or what came within the time limit.
    QByteArray recevoir(int attendus, int limiteMs = 5000) const {
        QByteArray recu;
        QDeadlineTimer fin(limiteMs);
        while (recu.size() < attendus) {
            pollfd p{m_fd, POLLIN, 0};
            // The deadline is shared by all reads. Once it has passed, remainingTime is 0 and poll
            // returns at once, which ends the loop.
            if (::poll(&p, 1, int(fin.remainingTime())) <= 0) break;
            char tampon[256];
            // Never asks for more than is still missing, so bytes of a following answer stay
            // unread for the next call.
            const ssize_t n = ::read(m_fd, tampon, size_t(std::min<qsizetype>(attendus - recu.size(), 256)));
            if (n <= 0) break;
            recu.append(tampon, n);
        }
        return recu;
    }
    // One answer frame: its length byte says how much to read.
    QByteArray trame(int limiteMs = 5000) const {
        QByteArray t = recevoir(3, limiteMs);
        // After the 3 header bytes, the length byte N says that N payload bytes, the end byte and
        // the check byte follow. For Accepte, N = 1, so 3 more bytes are read, 6 in all.
        if (t.size() == 3) t += recevoir(quint8(t.at(2)) + 2, limiteMs);
        return t;
    }
    QByteArray echanger(const QByteArray& requete, int limiteMs = 5000) const {
        envoyer(requete);
        return trame(limiteMs);
    }
    // Data of a read, or empty when the terminal refused it.
    QByteArray lire(int adresse, int nombre) const {
        const QByteArray t = echanger(DR(adresse, nombre));
        // An answer to a read of n bytes has 6 framing bytes, with status 06 at index 3 and the
        // data from index 4. For example, reading 2 bytes expects 8 bytes in all. Anything else
        // gives an empty result.
        return t.size() == nombre + 6 && t.at(3) == 0x06 ? t.mid(4, nombre) : QByteArray();
    }
    // Silence: nothing comes for a while (answers of the simulator take a few milliseconds).
    QByteArray rienQue(int limiteMs = 400) const { return recevoir(1, limiteMs); }

private:
    int m_fd = -1;
};

QJsonObject lireEtat(const QString& chemin) {
    QFile f(chemin);
    // A missing file gives an empty object, and so does text that is not a JSON object, because
    // fromJson then yields a null document.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QByteArray memoireDe(const QJsonObject& terminal, int adresse, int nombre) {
    // The "memory" field is hex text whose first byte is address 8193. For example, address 9228
    // is found at offset 1035. A range past the end comes back short.
    return QByteArray::fromHex(terminal["memory"].toString().toLatin1()).mid(adresse - 8193, nombre);
}

QString vidage(const QString& etat) {
    QProcess p;
    // --dump prints the saved state as text and exits. Only stdout is kept, and a run that takes
    // more than 10 s is cut short.
    p.start(QStringLiteral(KT2200_SIM), {"--state", etat, "--dump"});
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

// Each slot starts the simulator program named by KT2200_SIM, with its own state file, and checks
// it from outside: over its pseudo-terminals, its TCP port, its exit code or its --dump output.
class TstSimulateur : public QObject {
    Q_OBJECT

private slots:
    void init();
    void echangeSimple_data();
    void echangeSimple();
    void ecritureRelueEtGardee();
    void horloge_data();
    void horloge();
    void horlogeQuiTourne();
    void pointagesCompresses_data();
    void pointagesCompresses();
    void memoirePleine_data();
    void memoirePleine();
    void pointagesInventes();
    void pointagesPendantLeTransfert();
    void modem();
    void numeroInconnu();
    void numerotationLongue();
    void defauts_data();
    void defauts();
    void etatRepris();
    void ligneDeCommande_data();
    void ligneDeCommande();
    void serveurTcp();

private:
    // Rebuilt by init() before each test function and each data row, so no state file is carried
    // over.
    std::unique_ptr<KadTemp> m_temp;
    // State file path inside the fresh temporary directory. The file is only created by a
    // simulator run.
    QString m_etat;
};

void TstSimulateur::init() {
    m_temp = std::make_unique<KadTemp>();
    // Every test needs the temporary directory, so a failure here stops the test before it starts.
    QVERIFY(m_temp->valide());
    m_etat = m_temp->chemin("etat.json");
}

void TstSimulateur::echangeSimple_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("demande");
    QTest::addColumn<QByteArray>("attendu");
    // Frames computed by hand: 02 01 N payload 03 check, 0E 01 N payload 0F check.
    QTest::newRow("version") << QStringList() << H("02010256450310") << H("0e01024b220f6a");
    QTest::newRow("version choisie") << QStringList{"--version-id", "A05"} << H("02010256450310")
                                     << H("0e010241050f47");
    // The C1 request. Like C0 below, it is answered with the plain acceptance.
    QTest::newRow("accrochage") << QStringList() << H("02010243310371") << Accepte;
    QTest::newRow("libération") << QStringList() << H("02010243300370") << Accepte;
    QTest::newRow("mémoire remise à zéro") << QStringList() << H("0201024b4d0305") << Accepte;
    // Reads one byte at 0x2738 = 10040. The fresh state answers 00 after the 06 status byte.
    QTest::newRow("flag") << QStringList() << H("0201054452273801030c") << H("0e010206000f05");
    QTest::newRow("premier octet de test")
        << QStringList() << H("0201054452273d010309") << H("0e010206990f9c");
    QTest::newRow("second octet de test")
        << QStringList() << H("02010544523ff70103db") << H("0e010206aa0faf");
    // Reads 4 bytes from 10041: pointers A and B. Both hold 0x2743 = 10051, the start of the punch
    // memory, so no punch is stored yet.
    QTest::newRow("pointeurs A et B")
        << QStringList() << H("02010544522739040308") << H("0e010506274327430f02");
    // --poke sets the byte at 10040 before the run starts. The read then returns it.
    QTest::newRow("flag posé à la main")
        << QStringList{"--local", "--poke", "10040:03"} << H("0201054452273801030c") << reponse(H("0603"));
    QTest::newRow("commande inconnue") << QStringList() << H("0201025a5a0303") << Refuse;
    QTest::newRow("octet de contrôle faux") << QStringList() << H("02010256450311") << Refuse;
    // The second byte must be 01. The check byte is recomputed, so only that byte is wrong.
    QTest::newRow("deuxième octet faux") << QStringList() << avecControle(H("020202564503")) << Refuse;
    QTest::newRow("octet de fin faux") << QStringList() << avecControle(H("020102564504")) << Refuse;
    // The bytes before the frame's 02 start byte are skipped, and the frame after them is still
    // answered.
    QTest::newRow("octets parasites avant la trame")
        << QStringList() << H("41545a0d") + H("02010243310371") << Accepte;
    // 0x2000 = 8192 is one byte below the memory, which starts at 8193.
    QTest::newRow("lecture avant la mémoire") << QStringList() << H("02010544522000010333") << Refuse;
    QTest::newRow("lecture du dernier octet, l'année")
        << QStringList{"--clock", "16/04/2008,10.00", "--freeze-clock"} << H("02010544523fff0103d3")
        << reponse(H("0608"));
    // Two bytes from 16383 would end past the memory, so the whole read is refused.
    QTest::newRow("lecture au-delà de la mémoire") << QStringList() << H("02010544523fff0203d0") << Refuse;
    // The count 0x11 = 17 exceeds 16, the largest read accepted.
    QTest::newRow("lecture de 17 octets") << QStringList() << H("02010544522001110322") << Refuse;
    QTest::newRow("longueur d'une autre commande")
        << QStringList() << requete(QByteArray("C1\x00", 3)) << Refuse;
}

void TstSimulateur::echangeSimple() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, demande);
    QFETCH(QByteArray, attendu);
    // Every row needs the terminal line. The check keeps rows that already pass --local from
    // giving it twice.
    if (!arguments.contains("--local")) arguments.prepend("--local");
    Sim sim(m_etat, arguments);
    QVERIFY(sim.pret());
    Ligne ligne(sim.local);
    QVERIFY(ligne.ouverte());
    // Comparing the hex forms shows readable bytes when a comparison fails.
    QCOMPARE(ligne.echanger(demande).toHex(' '), attendu.toHex(' '));
}

void TstSimulateur::ecritureRelueEtGardee() {
    Sim sim(m_etat, {"--local"});
    QVERIFY(sim.pret());
    Ligne ligne(sim.local);
    const QByteArray nom = "DUPONT-MARTINEZ ";
    // 16 bytes: the longest write the terminal accepts, as the refused 17-byte write below shows.
    QCOMPARE(ligne.echanger(DW(9228, nom)), Accepte);
    QCOMPARE(ligne.echanger(DW(9128, H("0123"))), Accepte);
    QCOMPARE(ligne.lire(9228, 16), nom);
    QCOMPARE(ligne.lire(9128, 2), H("0123"));
    // The payload after "A1" is exactly 16 characters, one display line. "A2" sets the second
    // line.
    QCOMPARE(ligne.echanger(requete("A1 Communications ")), Accepte);
    QCOMPARE(ligne.echanger(requete("A2  en cours ...  ")), Accepte);
    // A write of more than 16 bytes is no DW the terminal knows.
    QCOMPARE(ligne.echanger(DW(8193, QByteArray(17, 'x'))), Refuse);
    // The refused write left 8193 unchanged; it still holds the space of a fresh memory.
    QCOMPARE(ligne.lire(8193, 1), QByteArray(" "));

    // Saved after the change, while it still runs.
    const QJsonObject local = lireEtat(m_etat)["local"].toObject();
    QCOMPARE(memoireDe(local, 9228, 16), nom);
    QCOMPARE(local["display"].toArray().at(0).toString(), QStringLiteral(" Communications "));
    QCOMPARE(local["display"].toArray().at(1).toString(), QStringLiteral("  en cours ...  "));
    // Exit code 0 means SIGTERM led to a normal exit.
    QCOMPARE(sim.arreter(), 0);
    const QString texte = vidage(m_etat);
    // The dump shows the two bytes at 9128 as hex, next to the 16-character text at 9228.
    QVERIFY2(texte.contains("name: 0123 \"DUPONT-MARTINEZ \""), qPrintable(texte));
}

void TstSimulateur::horloge_data() {
    QTest::addColumn<QByteArray>("ecrits"); // second, minute, hour, weekday, day, month, year
    QTest::addColumn<QByteArray>("relus");
    // The bytes are BCD, as the clock at 16377 holds them. Written and read back, they must match
    // one for one.
    QTest::newRow("un dimanche, jour 7") << H("00301407130408") << H("00301407130408");
    QTest::newRow("fin de siècle") << H("59592304311299") << H("59592304311299");
    // The weekday is kept as written, as a clock chip does: a wrong one shows on reading.
    QTest::newRow("jour de semaine faux") << H("00301405130408") << H("00301405130408");
    // No such date: the clock keeps the time it had (16/04/2008 10:00:00, a Wednesday).
    QTest::newRow("mois 13") << H("00301403131308") << H("00001003160408");
    // The seconds byte 0a is not a BCD digit pair, so the whole date is rejected, as in the row
    // above.
    QTest::newRow("pas du BCD") << H("0a301403130408") << H("00001003160408");
}

void TstSimulateur::horloge() {
    QFETCH(QByteArray, ecrits);
    QFETCH(QByteArray, relus);
    // The frozen clock makes a rejected date read back the start time exactly.
    Sim sim(m_etat, {"--local", "--clock", "16/04/2008,10.00", "--freeze-clock"});
    QVERIFY(sim.pret());
    Ligne ligne(sim.local);
    // The control byte at 16376 goes first. With 0x80, the seven time bytes that follow it in the
    // same write set the clock.
    QCOMPARE(ligne.echanger(DW(16376, '\x80' + ecrits)), Accepte);
    QCOMPARE(ligne.echanger(DW(16376, H("00"))), Accepte);
    // The 0x00 write comes before 0x40, and 0x40 holds the time for the read that follows. The
    // last 0x00 releases it.
    QCOMPARE(ligne.echanger(DW(16376, H("40"))), Accepte);
    // The seven bytes 16377 to 16383 end at the year, the last byte of the memory.
    QCOMPARE(ligne.lire(16377, 7).toHex(' '), relus.toHex(' '));
    QCOMPARE(ligne.echanger(DW(16376, H("00"))), Accepte);
}

void TstSimulateur::horlogeQuiTourne() {
    // Set to a Wednesday 14:30:00 and read back: the same minute, the seconds running on.
    Sim sim(m_etat, {"--local"});
    QVERIFY(sim.pret());
    Ligne ligne(sim.local);
    QCOMPARE(ligne.echanger(DW(16376, H("8000301403160408"))), Accepte);
    QCOMPARE(ligne.echanger(DW(16376, H("00"))), Accepte);
    QCOMPARE(ligne.echanger(DW(16376, H("40"))), Accepte);
    const QByteArray relu = ligne.lire(16377, 7);
    QCOMPARE(relu.mid(1).toHex(' '), H("301403160408").toHex(' '));
    // Seconds are BCD, so the highest valid value is 0x59. The run may have crossed a second, but
    // the test must not cross a minute.
    QVERIFY(quint8(relu.at(0)) <= 0x59);
    // Held for reading: the bytes stay as they were when 0x40 was written.
    QCOMPARE(ligne.lire(16377, 7), relu);
    QCOMPARE(ligne.echanger(DW(16376, H("00"))), Accepte);
    // The state stores the clock as an offset from real time. A 2008 time therefore gives a large
    // negative offset, below -1e11 ms, which is about 3 years.
    QVERIFY(lireEtat(m_etat)["local"].toObject()["clockOffsetMs"].toDouble() < -1.0e11); // 2008 is long gone
}

void TstSimulateur::pointagesCompresses_data() {
    QTest::addColumn<QStringList>("arguments");
    // The flag byte at 10040 says which pointer is current. With its default value, pointer B at
    // 10043 is current. After --poke 10040:01, pointer A at 10041 is.
    QTest::addColumn<int>("pointeur"); // address of the current pointer
    QTest::addColumn<int>("autre");
    // Each punch is given as card,date,time. Cards with fewer digits are shown padded to 4 digits
    // in the dump, as 0005 below.
    const QStringList pointages = {"--punch", "0123,12/03/2008,14.30", "--punch", "0145,12/03/2008,14.30",
                                   "--punch", "0167,12/03/2008,14.31", "--punch", "0167,12/03/2008,16.05",
                                   "--punch", "1234,13/03/2008,16.05", "--punch", "1299,13/03/2008,16.05",
                                   "--punch", "5,13/03/2008,16.07"};
    QTest::newRow("pointeur B") << QStringList{"--local"} + pointages << 10043 << 10041;
    QTest::newRow("pointeur A") << QStringList{"--local", "--poke", "10040:01"} + pointages << 10041 << 10043;
}

void TstSimulateur::pointagesCompresses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, pointeur);
    QFETCH(int, autre);
    // Each record repeats only what changed since the previous one. The lead byte, which starts
    // with c, says which fields follow; a lone byte is the low card part alone. The record sizes
    // are 8, 1, 3, 4, 7, 1 and 4 bytes, 28 in all.
    const QByteArray attendu = H("cb0803121430 0123"  // full record
                                 "45"                 // another card, same minute and high part
                                 "c2 31 67"           // minute
                                 "c6 16 05 67"        // hour and minute, same card
                                 "c9 080313 16 12 34" // date (with hour), card high; same minute
                                 "99"                 // lone card low
                                 "c3 07 00 05");      // minute and card high
    Sim sim(m_etat, arguments);
    QVERIFY(sim.pret());
    Ligne ligne(sim.local);
    // 10051 + 28 = 10079. The current pointer marks the end of the data, and the other pointer
    // stays at its start.
    const int fin = 10051 + int(attendu.size());
    QCOMPARE(ligne.lire(pointeur, 2), adresse(fin));
    QCOMPARE(ligne.lire(autre, 2), adresse(10051));
    // The read is split in two because one DR reads at most 16 bytes. Here that is 15 bytes, then
    // 10079 - 10066 = 13.
    const QByteArray memoire = ligne.lire(10051, 15) + ligne.lire(10066, fin - 10066);
    QCOMPARE(memoire.toHex(' '), attendu.toHex(' '));

    const QString texte = vidage(m_etat);
    QVERIFY2(texte.contains("punches: 7\n"
                            "punch: 0123,12/03/2008,14.30\n"
                            "punch: 0145,12/03/2008,14.30\n"
                            "punch: 0167,12/03/2008,14.31\n"
                            "punch: 0167,12/03/2008,16.05\n"
                            "punch: 1234,13/03/2008,16.05\n"
                            "punch: 1299,13/03/2008,16.05\n"
                            "punch: 0005,13/03/2008,16.07\n"),
             qPrintable(texte));
}

void TstSimulateur::memoirePleine_data() {
    QTest::addColumn<QString>("pointeur");
    QTest::addColumn<bool>("accepte");
    // A first record needs 8 bytes; the punch memory ends at 16374.
    QTest::newRow("tient juste") << "3fef" << true; // 16367 + 8 = 16375
    QTest::newRow("un octet de trop") << "3ff0" << false;
    QTest::newRow("pleine") << "3ff7" << false;
    QTest::newRow("pointeur hors de la mémoire") << "2700" << false;
}

void TstSimulateur::memoirePleine() {
    QFETCH(QString, pointeur);
    QFETCH(bool, accepte);
    const QStringList arguments = {"--local", "--poke", "10043:" + pointeur, "--punch",
                                   "0123,12/03/2008,14.30"};
    if (accepte) {
        Sim sim(m_etat, arguments);
        QVERIFY(sim.pret());
        // The record fits and ends exactly at 16375, one past the last punch byte.
        QCOMPARE(sim.arreter(), 0);
        const QString texte = vidage(m_etat);
        QVERIFY2(texte.contains("pointerB: 16375\n") && texte.contains("punches: 1\n"), qPrintable(texte));
    } else {
        // Refused before anything runs, with the reason.
        QProcess p;
        p.start(QStringLiteral(KT2200_SIM), QStringList{"--state", m_etat} + arguments);
        QVERIFY(p.waitForFinished(10000));
        // Exit code 2 and a message on stderr. The state file is never written.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!p.readAllStandardError().isEmpty());
        QVERIFY(!QFile::exists(m_etat));
    }
}

void TstSimulateur::pointagesInventes() {
    const QStringList arguments = {"--local",   "--clock", "16/04/2008,18.00", "--seed", "7",
                                   "--punches", "60"};
    QByteArray premiere;
    for (int fois = 0; fois < 2; ++fois) {
        // Without this removal, the second run would start from the first run's saved state and
        // not from nothing.
        QFile::remove(m_etat);
        Sim sim(m_etat, arguments);
        QVERIFY(sim.pret());
        QCOMPARE(sim.arreter(), 0);
        // 6324 = 16375 - 10051 bytes: the whole punch memory, including any leftover bytes past
        // the records.
        const QByteArray memoire = memoireDe(lireEtat(m_etat)["local"].toObject(), 10051, 6324);
        if (fois == 0)
            premiere = memoire;
        else
            QCOMPARE(memoire, premiere); // the same seed makes the same punches
    }
    const QStringList lignes = vidage(m_etat).split('\n').filter(QRegularExpression("^punch: "));
    QCOMPARE(lignes.size(), 60);
    QDateTime avant;
    for (const QString& l : lignes) {
        // "punch: " and the 4-digit card with its comma take 12 characters, so the date starts at
        // index 12.
        const QDateTime moment = QDateTime::fromString(l.mid(12), "dd/MM/yyyy,hh.mm");
        // Each punch must be valid and no earlier than 15/04/2008 07:00. The next check requires
        // them to be in time order.
        QVERIFY2(moment.isValid() && moment >= QDateTime(QDate(2008, 4, 15), QTime(7, 0)), qPrintable(l));
        QVERIFY2(!avant.isValid() || moment >= avant, qPrintable(l));
        avant = moment;
    }
}

void TstSimulateur::pointagesPendantLeTransfert() {
    Sim sim(m_etat, {"--local", "--clock", "16/04/2008,10.00", "--freeze-clock", "--punch",
                     "0123,15/04/2008,08.00", "--punches-during-transfer", "2"});
    QVERIFY(sim.pret());
    Ligne ligne(sim.local);
    // One 8-byte record, so pointer B is at 10051 + 8 = 10059.
    QCOMPARE(ligne.lire(10043, 2), adresse(10059));
    QCOMPARE(ligne.lire(10051, 8), H("cb0804150800 0123"));
    const QByteArray apres = ligne.lire(10043, 2);
    QCOMPARE(apres.size(), 2);
    // Once the records have been read, the two extra punches stamped with the frozen clock time
    // have moved pointer B past 10059. The old record stays in place.
    QVERIFY2((quint8(apres.at(0)) << 8 | quint8(apres.at(1))) > 10059, apres.toHex().constData());
    QCOMPARE(ligne.lire(10051, 8), H("cb0804150800 0123"));
    // The extra punches are added only once: a second read of the records leaves the pointer where
    // it was.
    QCOMPARE(ligne.lire(10043, 2), apres); // once only
    const QStringList lignes = vidage(m_etat).split('\n').filter(QRegularExpression("^punch: "));
    QCOMPARE(lignes.size(), 3);
    QVERIFY(lignes.at(1).endsWith(",16/04/2008,10.00"));
    QVERIFY(lignes.at(2).endsWith(",16/04/2008,10.00"));
}

void TstSimulateur::modem() {
    // --guard 100 sets the silence, in milliseconds, that must surround "+++" before it counts as
    // the escape.
    Sim sim(m_etat, {"--modem", "--remote", "0123456789", "--guard", "100", "--local"});
    QVERIFY(sim.pret());
    QVERIFY(!sim.modem.isEmpty());
    Ligne m(sim.modem);

    // Reset, echo on, as the reset script of the modem type awaits it.
    m.envoyer("ATZ\r");
    // Echo starts on, so the command comes back before the result: 4 + 6 = 10 bytes.
    QCOMPARE(m.recevoir(10), QByteArray("ATZ\r\r\nOK\r\n"));
    m.envoyer("ATZ\r");
    QCOMPARE(m.recevoir(10), QByteArray("ATZ\r\r\nOK\r\n"));
    m.envoyer("ATE0\r");
    // This ATE0 reply is still echoed. Only the replies after it are not.
    QCOMPARE(m.recevoir(11), QByteArray("ATE0\r\r\nOK\r\n"));
    // Terminal frames before the call are line noise to the modem.
    m.envoyer(H("02010243310371"));
    QCOMPARE(m.rienQue(), QByteArray());
    // The spaces in the number do not matter: it reaches the remote declared as 0123456789.
    m.envoyer("ATDT01 23 45 67 89\r");
    // 16 bytes: CR LF, "CONNECT 9600" and CR LF.
    QCOMPARE(m.recevoir(16), QByteArray("\r\nCONNECT 9600\r\n"));

    // On line: the remote terminal answers, with its own memory.
    QCOMPARE(m.echanger(H("02010243310371")), Accepte);
    QCOMPARE(m.echanger(requete("A1   Transfert    ")), Accepte);
    QCOMPARE(m.echanger(H("0201054452273d010309")), H("0e010206990f9c"));
    const QJsonObject etat = lireEtat(m_etat);
    // The display line went to the remote terminal's state. The local terminal, also simulated,
    // keeps 16 spaces.
    QCOMPARE(etat["remotes"].toArray().at(0)["terminal"]["display"][0].toString(),
             QStringLiteral("   Transfert    "));
    QCOMPARE(etat["local"]["display"][0].toString(), QString(16, ' '));

    // Hang-up script: guard, "+++", guard, OK; then ATH0.
    QThread::msleep(300);
    m.envoyer("+++");
    QCOMPARE(m.recevoir(6), QByteArray("\r\nOK\r\n"));
    m.envoyer(H("02010243310371")); // command mode: no longer for the terminal
    QCOMPARE(m.rienQue(), QByteArray());
    m.envoyer("ATH0\r");
    QCOMPARE(m.recevoir(6), QByteArray("\r\nOK\r\n"));
    m.envoyer("ATO\r");
    // After ATH0 there is no call to return to, so ATO answers NO CARRIER.
    QCOMPARE(m.recevoir(14), QByteArray("\r\nNO CARRIER\r\n"));

    // "+++" without a call answers too, so that a hang-up after a failed call goes quickly.
    QThread::msleep(300);
    m.envoyer("+++");
    QCOMPARE(m.recevoir(6), QByteArray("\r\nOK\r\n"));
    // A '+' among data is data: frames with + inside reach the terminal.
    m.envoyer("ATDT0123456789\r");
    QCOMPARE(m.recevoir(16), QByteArray("\r\nCONNECT 9600\r\n"));
    // These "+++" arrive within a data frame, with no guard silence around them, so they are
    // written to memory and do not escape.
    QCOMPARE(m.echanger(DW(8193, "+++")), Accepte);
    QCOMPARE(m.lire(8193, 3), QByteArray("+++"));
}

void TstSimulateur::numeroInconnu() {
    Sim sim(m_etat, {"--remote", "0123456789"});
    QVERIFY(sim.pret());
    // Without --local, no terminal line is printed. The modem line exists because a remote is
    // declared.
    QVERIFY(sim.local.isEmpty());
    Ligne m(sim.modem);
    m.envoyer("ATE0\r");
    QCOMPARE(m.recevoir(11), QByteArray("ATE0\r\r\nOK\r\n"));
    m.envoyer("ATDT0999999999\r");
    // The dialled number matches no declared remote.
    QCOMPARE(m.recevoir(14), QByteArray("\r\nNO CARRIER\r\n"));
    m.envoyer(H("02010243310371"));
    QCOMPARE(m.rienQue(), QByteArray());
    m.envoyer("ATV0\r");
    // After ATV0, results are numeric codes ended by a lone CR, with no leading CR LF.
    QCOMPARE(m.recevoir(2), QByteArray("0\r"));
    m.envoyer("AT?\r");
    QCOMPARE(m.recevoir(2), QByteArray("4\r"));
}

void TstSimulateur::numerotationLongue() {
    // What is sent while a call is being set up reaches the terminal once the call is up.
    Sim sim(m_etat, {"--remote", "0123456789", "--dial-delay", "300"});
    QVERIFY(sim.pret());
    Ligne m(sim.modem);
    m.envoyer("ATE0\r");
    QCOMPARE(m.recevoir(11), QByteArray("ATE0\r\r\nOK\r\n"));
    m.envoyer("ATDT0123456789\r");
    m.envoyer(H("02010243310371"));
    QCOMPARE(m.recevoir(16), QByteArray("\r\nCONNECT 9600\r\n"));
    QCOMPARE(m.trame(), Accepte);
    // On line, AT text is data for the terminal. It is not a frame, so nothing answers.
    m.envoyer("ATDT0999999999\r"); // on line: data for the terminal, which skips it
    QCOMPARE(m.rienQue(), QByteArray());
}

void TstSimulateur::defauts_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<QByteArray>>("demandes");
    // The lists are used in pairs: answer i belongs to request i, and an empty answer means
    // silence is expected.
    QTest::addColumn<QList<QByteArray>>("reponses"); // empty: no answer
    const QByteArray C1 = H("02010243310371"), C0 = H("02010243300370"), VE = H("02010256450310");
    const QByteArray version = H("0e01024b220f6a");
    const QByteArray flag = H("0201054452273801030c"), flagLu = H("0e010206000f05");
    QTest::newRow("deuxième réponse perdue") << QStringList{"--drop", "2"} << QList<QByteArray>{C1, VE, VE}
                                             << QList<QByteArray>{Accepte, {}, version};
    QTest::newRow("toutes perdues") << QStringList{"--drop", "all"} << QList<QByteArray>{C1, VE}
                                    << QList<QByteArray>{{}, {}};
    QTest::newRow("contrôle corrompu") << QStringList{"--corrupt", "1"} << QList<QByteArray>{VE, VE}
                                       << QList<QByteArray>{H("0e01024b220f95"), version};
    QTest::newRow("tous corrompus") << QStringList{"--corrupt", "all"} << QList<QByteArray>{C1}
                                    << QList<QByteArray>{H("0e0101060ff9")};
    QTest::newRow("écriture refusée")
        << QStringList{"--refuse", "DW"} << QList<QByteArray>{DW(10040, H("02")), flag}
        << QList<QByteArray>{Refuse, flagLu};
    QTest::newRow("refus à une adresse") << QStringList{"--refuse", "DW:16376"}
                                         << QList<QByteArray>{DW(16376, H("40")), DW(10040, H("02")), flag}
                                         << QList<QByteArray>{Refuse, Accepte, reponse(H("0602"))};
    QTest::newRow("accrochage exigé")
        << QStringList{"--require-hook"} << QList<QByteArray>{flag, VE, C1, flag, C0, flag}
        << QList<QByteArray>{Refuse, version, Accepte, flagLu, Accepte, Refuse};
    QTest::newRow("réponse lente") << QStringList{"--delay", "200"} << QList<QByteArray>{VE, C1}
                                   << QList<QByteArray>{version, Accepte};
    QTest::newRow("au pas de la ligne")
        << QStringList{"--pace"} << QList<QByteArray>{VE, flag} << QList<QByteArray>{version, flagLu};
    QTest::newRow("défauts effacés") << QStringList{"--drop", "all", "--no-faults"} << QList<QByteArray>{VE}
                                     << QList<QByteArray>{version};
}

void TstSimulateur::defauts() {
    QFETCH(QStringList, arguments);
    QFETCH(QList<QByteArray>, demandes);
    QFETCH(QList<QByteArray>, reponses);
    Sim sim(m_etat, QStringList{"--local"} + arguments);
    QVERIFY(sim.pret());
    Ligne ligne(sim.local);
    for (qsizetype i = 0; i < demandes.size(); ++i) {
        ligne.envoyer(demandes.at(i));
        // An expected silence is checked with rienQue. Anything else must be one whole frame, read
        // by its length.
        const QByteArray recu = reponses.at(i).isEmpty() ? ligne.rienQue() : ligne.trame();
        QVERIFY2(recu == reponses.at(i),
                 qPrintable(
                     QStringLiteral("demande %1: %2").arg(i + 1).arg(QString::fromLatin1(recu.toHex(' ')))));
    }
}

void TstSimulateur::etatRepris() {
    {
        // The inner block closes the line and ends the first run before the second one starts.
        Sim sim(m_etat, {"--local", "--drop", "1", "--remote", "555"});
        QVERIFY(sim.pret());
        Ligne ligne(sim.local);
        ligne.envoyer(H("02010243310371"));
        // --drop 1 loses the first answer, so the C1 frame gets none.
        QCOMPARE(ligne.rienQue(), QByteArray());
        QCOMPARE(ligne.echanger(DW(8193, "Bonjour")), Accepte);
        QCOMPARE(sim.arreter(), 0);
    }
    // Without options the state file alone says what to simulate, faults included.
    Sim sim(m_etat, {});
    QVERIFY(sim.pret());
    QVERIFY(!sim.local.isEmpty());
    QVERIFY(!sim.modem.isEmpty());
    Ligne ligne(sim.local);
    ligne.envoyer(DR(8193, 7));
    // The restored fault loses the first answer of this new run too. The read after it gets the
    // text written in the first run.
    QCOMPARE(ligne.rienQue(), QByteArray());
    QCOMPARE(ligne.lire(8193, 7), QByteArray("Bonjour"));
}

void TstSimulateur::ligneDeCommande_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("sortie");
    QTest::newRow("aide") << QStringList{"--help"} << 0 << "Usage: kt2200-sim";
    // Nothing to simulate: no --local, no --remote, no --tcp and no state file.
    QTest::newRow("rien à simuler") << QStringList() << 2 << "";
    QTest::newRow("option inconnue") << QStringList{"--local", "--frobnicate"} << 2 << "";
    QTest::newRow("pointage mal écrit")
        << QStringList{"--local", "--punch", "0123,32/03/2008,14.30"} << 2 << "";
    // Card number 0 is rejected.
    QTest::newRow("carte 0") << QStringList{"--local", "--punch", "0,12/03/2008,14.30"} << 2 << "";
    QTest::newRow("valeur manquante") << QStringList{"--local", "--punches"} << 2 << "";
    QTest::newRow("vidage sans état") << QStringList{"--dump"} << 2 << "";
    QTest::newRow("port TCP mal écrit") << QStringList{"--tcp", "quatre"} << 2 << "";
    // 65536 is one more than the largest TCP port.
    QTest::newRow("port TCP trop grand") << QStringList{"--tcp", "65536"} << 2 << "";
}

void TstSimulateur::ligneDeCommande() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, sortie);
    QProcess p;
    p.start(QStringLiteral(KT2200_SIM), arguments);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), code);
    // Only the help row checks any output text: every string contains the empty one.
    QVERIFY(QString::fromLocal8Bit(p.readAllStandardOutput()).contains(sortie));
    // Each failing command line must say why on stderr.
    if (code != 0) QVERIFY(!p.readAllStandardError().isEmpty());
}

// The program behind a device server: it tells its port, asks for the RFC 2217 options, answers
// a port option with its code plus 100, carries the frames inside Telnet, and keeps the state.
void TstSimulateur::serveurTcp() {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 lets the system choose a free port, which the simulator prints before READY.
    p.start(QStringLiteral(KT2200_SIM), {"--state", m_etat, "--tcp", "0", "--rfc2217"});
    QByteArray sortie;
    while (!sortie.contains("READY\n") && p.waitForReadyRead(10000))
        sortie += p.readAllStandardOutput();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^TCP (\\d+)\nREADY\n$")).match(QString::fromLatin1(sortie));
    QVERIFY2(m.hasMatch(), sortie.constData());

    QTcpSocket client;
    // The port is taken from the "TCP n" line.
    client.connectToHost(QHostAddress::LocalHost, quint16(m.captured(1).toInt()));
    QVERIFY(client.waitForConnected(10000));
    QByteArray recu;
    // Keeps everything received, so the protocol bytes and the frame answer are both searched in
    // one growing buffer.
    const auto attendre = [&](const QByteArray& attendu) {
        while (!recu.contains(attendu) && client.waitForReadyRead(10000))
            recu += client.readAll();
        return recu.contains(attendu);
    };
    // IAC DO for option 44, COM-PORT-OPTION.
    QVERIFY(attendre(H("fffd2c"))); // DO COM-PORT-OPTION
    // WILL COM-PORT-OPTION, then SET-BAUDRATE 9600.
    client.write(H("fffb2c") + H("fffa2c0100002580fff0"));
    // The reply carries code 1 + 100 = 0x65 and the same speed.
    QVERIFY(attendre(H("fffa2c6500002580fff0")));
    client.write(H("02010243310371"));
    // Once the options are answered, the C1 frame inside the Telnet stream reaches the terminal
    // and is accepted.
    QVERIFY(attendre(Accepte));
    client.disconnectFromHost();

    p.terminate();
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    // The state saved on exit holds the terminal served over TCP in its [local] section.
    QVERIFY(vidage(m_etat).startsWith(QStringLiteral("[local]")));
}

QTEST_GUILESS_MAIN(TstSimulateur)
#include "tst_simulateur.moc"
