#include "kadtemp.h"
#include "terminal/commlnk.h"

#include <QFile>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// The far end of a serial line: a pseudo-terminal whose slave is what CommLnk opens as COM1.
class Pair {
public:
    Pair() {
        m_maitre = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_maitre < 0 || ::grantpt(m_maitre) != 0 || ::unlockpt(m_maitre) != 0) return;
        m_chemin = QString::fromLocal8Bit(::ptsname(m_maitre));
        // Raw before anyone talks, or the line discipline would echo and cook our bytes.
        m_esclave = ::open(::ptsname(m_maitre), O_RDWR | O_NOCTTY);
        termios tio{};
        ::tcgetattr(m_esclave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_esclave, TCSANOW, &tio);
    }
    ~Pair() {
        fermerMaitre();
        if (m_esclave >= 0) ::close(m_esclave);
    }
    bool valide() const { return m_maitre >= 0 && m_esclave >= 0; }
    QString chemin() const { return m_chemin; }
    void ecrire(const QByteArray& octets) const {
        qsizetype fait = 0;
        while (fait < octets.size()) {
            const ssize_t n = ::write(m_maitre, octets.constData() + fait, size_t(octets.size() - fait));
            if (n <= 0) return;
            fait += n;
        }
    }
    // What the line carries to us now, without waiting for more.
    QByteArray lireTout() const {
        QByteArray tout;
        pollfd p{m_maitre, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            char tampon[256];
            const ssize_t n = ::read(m_maitre, tampon, sizeof tampon);
            if (n <= 0) break;
            tout.append(tampon, n);
        }
        return tout;
    }
    void fermerMaitre() {
        if (m_maitre >= 0) ::close(m_maitre);
        m_maitre = -1;
    }

private:
    int m_maitre = -1;
    int m_esclave = -1;
    QString m_chemin;
};

QByteArray H(const char* hexa) {
    return QByteArray::fromHex(hexa);
}

// Writes the pieces after the first one from another thread, a little apart, while the
// component is already waiting for them.
class Ecrivain {
public:
    Ecrivain(const Pair& pair, const QList<QByteArray>& morceaux) {
        if (morceaux.isEmpty()) return;
        pair.ecrire(morceaux.first());
        m_fil = std::thread([&pair, morceaux] {
            for (qsizetype i = 1; i < morceaux.size(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                pair.ecrire(morceaux.at(i));
            }
        });
    }
    ~Ecrivain() {
        if (m_fil.joinable()) m_fil.join();
    }

private:
    std::thread m_fil;
};

} // namespace

class TstCommLnk : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cheminDuPort_data();
    void cheminDuPort();
    void envoi_data();
    void envoi();
    void receptionTrame_data();
    void receptionTrame();
    void receptionModem_data();
    void receptionModem();
    void finDeTexteModemAuSilence();
    void envoiOublieLesRestes();
    void ouvertureOublieLesRestes();
    void portInexistant_data();
    void portInexistant();
    void portDejaOuvert();
    void portTenuParUnAutreProgramme();
    void actionsSurPortFerme();
    void lignePerdue();

private:
    std::unique_ptr<Pair> m_pair;
    std::unique_ptr<CommLnk> m_comm;
    bool ouvrir();
};

void TstCommLnk::init() {
    m_pair = std::make_unique<Pair>();
    QVERIFY(m_pair->valide());
    qputenv("KAD_COM1", m_pair->chemin().toLocal8Bit());
    m_comm = std::make_unique<CommLnk>();
    m_comm->setSettings("9600,N,8,1");
}

void TstCommLnk::cleanup() {
    m_comm.reset();
    m_pair.reset();
    qunsetenv("KAD_COM1");
    qunsetenv("KAD_COM2");
}

bool TstCommLnk::ouvrir() {
    m_comm->setPort(1);
    return m_comm->OuvrePort();
}

void TstCommLnk::cheminDuPort_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("chemin");
    QTest::newRow("COM2 sans variable") << 2 << QByteArray() << "/dev/ttyS1";
    QTest::newRow("COM8 sans variable") << 8 << QByteArray() << "/dev/ttyS7";
    QTest::newRow("COM2 par la variable") << 2 << QByteArray("/dev/pts/42") << "/dev/pts/42";
}

void TstCommLnk::cheminDuPort() {
    QFETCH(int, port);
    QFETCH(QByteArray, variable);
    QFETCH(QString, chemin);
    if (variable.isEmpty()) qunsetenv("KAD_COM2");
    qputenv(qPrintable(QStringLiteral("KAD_COM%1").arg(port)), variable);
    QCOMPARE(CommLnk::devicePath(port), chemin);
    qunsetenv(qPrintable(QStringLiteral("KAD_COM%1").arg(port)));
}

void TstCommLnk::envoi_data() {
    QTest::addColumn<QByteArray>("tampon");
    QTest::addColumn<int>("emis");
    QTest::addColumn<QByteArray>("attendu");
    QTest::newRow("requête de version") << H("02010256450310") << 7 << H("02010256450310");
    QTest::newRow("les premiers octets seulement") << QByteArray("ABCDEF") << 3 << QByteArray("ABC");
    QTest::newRow("bourrage par Z") << QByteArray("AB") << 5 << QByteArray("ABZZZ");
    QTest::newRow("rien à émettre") << QByteArray("AB") << 0 << QByteArray();
    QTest::newRow("au plus 128") << QByteArray(200, 'x') << 200 << QByteArray(128, 'x');
}

void TstCommLnk::envoi() {
    QFETCH(QByteArray, tampon);
    QFETCH(int, emis);
    QFETCH(QByteArray, attendu);
    QVERIFY(ouvrir());
    m_comm->setBufTx(tampon);
    m_comm->setEmis(emis);
    QVERIFY(m_comm->SendData());
    QCOMPARE(m_pair->lireTout(), attendu);
}

void TstCommLnk::receptionTrame_data() {
    QTest::addColumn<QList<QByteArray>>("morceaux");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("recu");
    QTest::addColumn<QByteArray>("octets");

    const QByteArray accepte = H("0e0101060f06");
    QByteArray lecture = H("0e011006") + QByteArray(15, '\x11') + H("0f");
    lecture.append(char(0x01 ^ 0x10 ^ 0x06 ^ 0x11)); // fourteen of the fifteen 0x11 cancel out
    QTest::newRow("trame entière") << QList<QByteArray>{accepte} << 100 << 6 << accepte;
    QTest::newRow("lecture de 15 octets") << QList<QByteArray>{lecture} << 100 << 21 << lecture;
    QTest::newRow("en morceaux") << QList<QByteArray>{H("0e"), H("0101"), H("060f"), H("06")} << 200 << 6
                                 << accepte;
    QTest::newRow("octets au-delà de la trame") << QList<QByteArray>{accepte + "XYZ"} << 100 << 6 << accepte;
    QTest::newRow("trame tronquée") << QList<QByteArray>{H("0e010106")} << 5 << 4 << H("0e010106");
    QTest::newRow("sans octet de longueur") << QList<QByteArray>{H("0e01")} << 5 << 2 << H("0e01");
    const QByteArray longue = H("0e01c8") + QByteArray(200, 'a');
    QTest::newRow("plus long que le tampon") << QList<QByteArray>{longue} << 100 << 128 << longue.left(128);
}

void TstCommLnk::receptionTrame() {
    QFETCH(QList<QByteArray>, morceaux);
    QFETCH(int, tempo);
    QFETCH(int, recu);
    QFETCH(QByteArray, octets);
    QVERIFY(ouvrir());
    m_comm->setTempoReceive(tempo);
    {
        Ecrivain ecrivain(*m_pair, morceaux);
        QVERIFY(m_comm->ReceiveData());
    }
    QCOMPARE(m_comm->Recu(), recu);
    QCOMPARE(m_comm->BufRx(), octets);
}

void TstCommLnk::receptionModem_data() {
    QTest::addColumn<QList<QByteArray>>("morceaux");
    QTest::addColumn<int>("attendus");
    QTest::addColumn<int>("recu");
    QTest::addColumn<QByteArray>("texte");
    const QByteArray atz = "ATZ\r\r\nOK\r\n";
    QTest::newRow("compte atteint") << QList<QByteArray>{atz} << 4 << 4 << QByteArray("ATZ\r");
    QTest::newRow("tout ce qui vient") << QList<QByteArray>{atz} << 0 << 10 << atz;
    QTest::newRow("tout, en morceaux rapprochés")
        << QList<QByteArray>{"ATZ\r", "\r\nOK", "\r\n"} << 0 << 10 << atz;
    QTest::newRow("compte en morceaux")
        << QList<QByteArray>{"\r\nCON", "NECT 9600\r\n"} << 9 << 9 << QByteArray("\r\nCONNECT");
    QTest::newRow("moins que le compte") << QList<QByteArray>{"OK"} << 6 << 2 << QByteArray("OK");
    QTest::newRow("rien") << QList<QByteArray>{} << 0 << -1 << QByteArray();
    QTest::newRow("rien alors qu'un compte est attendu") << QList<QByteArray>{} << 6 << -1 << QByteArray();
}

void TstCommLnk::receptionModem() {
    QFETCH(QList<QByteArray>, morceaux);
    QFETCH(int, attendus);
    QFETCH(int, recu);
    QFETCH(QByteArray, texte);
    QVERIFY(ouvrir());
    // Long enough for the pieces, short enough for the rows that end at the time limit.
    m_comm->setTempoReceive(30);
    m_comm->setRecu(attendus);
    {
        Ecrivain ecrivain(*m_pair, morceaux);
        QVERIFY(m_comm->ReceiveDataModem());
    }
    QCOMPARE(m_comm->Recu(), recu);
    QCOMPARE(m_comm->BufRx(), texte);
}

void TstCommLnk::finDeTexteModemAuSilence() {
    // With nothing awaited, the reception ends when the line falls quiet, well before its
    // time limit; what comes later waits for the next reception.
    QVERIFY(ouvrir());
    m_comm->setTempoReceive(1000);
    m_pair->ecrire("ATZ\r");
    std::thread plusTard([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        m_pair->ecrire("\r\nOK\r\n");
    });
    m_comm->setRecu(0);
    const bool ok = m_comm->ReceiveDataModem();
    const QByteArray premier = m_comm->BufRx();
    plusTard.join();
    QVERIFY(ok);
    QCOMPARE(premier, QByteArray("ATZ\r"));
    m_comm->setRecu(0);
    QVERIFY(m_comm->ReceiveDataModem());
    QCOMPARE(m_comm->BufRx(), QByteArray("\r\nOK\r\n"));
}

void TstCommLnk::envoiOublieLesRestes() {
    // A late answer to an earlier request must not be taken for the answer to this one.
    QVERIFY(ouvrir());
    m_comm->setTempoReceive(100);
    m_pair->ecrire(H("0e0101150f15") + "\r\nOK\r\n");
    QTest::qWait(50);
    m_comm->setBufTx(H("02010243310371"));
    m_comm->setEmis(7);
    QVERIFY(m_comm->SendData());
    QCOMPARE(m_pair->lireTout(), H("02010243310371"));
    m_pair->ecrire(H("0e0101060f06"));
    QVERIFY(m_comm->ReceiveData());
    QCOMPARE(m_comm->BufRx(), H("0e0101060f06"));
}

void TstCommLnk::ouvertureOublieLesRestes() {
    m_pair->ecrire(H("0e0101060f06"));
    QTest::qWait(50);
    QVERIFY(ouvrir());
    m_comm->setTempoReceive(5);
    QVERIFY(m_comm->ReceiveData());
    QCOMPARE(m_comm->Recu(), -1);
    QVERIFY(m_comm->BufRx().isEmpty());
}

void TstCommLnk::portInexistant_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("chemin");
    QTest::newRow("appareil absent") << 2 << "/nonexistent/kad-com2";
    QTest::newRow("pas une ligne série") << 2 << "fichier-ordinaire";
    QTest::newRow("port 0") << 0 << QString();
    QTest::newRow("port 9") << 9 << QString();
}

void TstCommLnk::portInexistant() {
    QFETCH(int, port);
    QFETCH(QString, chemin);
    KadTemp temp;
    QVERIFY(temp.valide());
    if (chemin == "fichier-ordinaire") {
        chemin = temp.chemin(chemin);
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("rien");
    }
    if (!chemin.isEmpty()) qputenv("KAD_COM2", chemin.toLocal8Bit());
    m_comm->setPort(port);
    QVERIFY(!m_comm->OuvrePort());
    QCOMPARE(m_comm->NumErreur(), CommLnk::ErreurPortInexistant);
    QVERIFY(!m_comm->StrErreur().trimmed().isEmpty());
    QVERIFY(!m_comm->PortOuvert());
}

void TstCommLnk::portDejaOuvert() {
    QVERIFY(ouvrir());
    CommLnk autre;
    autre.setPort(1);
    QVERIFY(!autre.OuvrePort());
    QCOMPARE(autre.NumErreur(), CommLnk::ErreurPortOccupe);
    QVERIFY(!autre.StrErreur().isEmpty());
    // The first user still has the line; once it lets go the other gets it.
    m_comm->setBufTx("A");
    m_comm->setEmis(1);
    QVERIFY(m_comm->SendData());
    QCOMPARE(m_pair->lireTout(), QByteArray("A"));
    QVERIFY(m_comm->FermePort());
    QVERIFY(autre.OuvrePort());
}

void TstCommLnk::portTenuParUnAutreProgramme() {
    // Another program that holds the device locked, without the lock file of this component.
    const int autre = ::open(m_pair->chemin().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(autre >= 0);
    QCOMPARE(::flock(autre, LOCK_EX | LOCK_NB), 0);
    QVERIFY(!ouvrir());
    QCOMPARE(m_comm->NumErreur(), CommLnk::ErreurPortOccupe);
    QVERIFY(!m_comm->StrErreur().isEmpty());
    ::close(autre);
    QVERIFY(ouvrir());
}

void TstCommLnk::actionsSurPortFerme() {
    QVERIFY(m_comm->FermePort()); // nothing open: nothing to fail
    m_comm->setEmis(1);
    QVERIFY(!m_comm->SendData());
    QCOMPARE(m_comm->NumErreur(), CommLnk::ErreurPortFerme);
    QVERIFY(!m_comm->ReceiveData());
    QCOMPARE(m_comm->Recu(), -1);
    m_comm->setRecu(0);
    QVERIFY(!m_comm->ReceiveDataModem());
}

void TstCommLnk::lignePerdue() {
    // The far end vanishes: a system error, not a silent time-out.
    QVERIFY(ouvrir());
    m_comm->setTempoReceive(100);
    m_pair->fermerMaitre();
    QVERIFY(!m_comm->ReceiveData());
    QCOMPARE(m_comm->NumErreur(), CommLnk::ErreurLecture);
    QVERIFY(!m_comm->StrErreur().isEmpty());
}

QTEST_GUILESS_MAIN(TstCommLnk)
#include "tst_commlnk.moc"
