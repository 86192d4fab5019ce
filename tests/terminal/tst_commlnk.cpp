#include "kadtemp.h"
#include "terminal/commlnk.h"
#include "terminal/ligneserie.h"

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

// Only to keep a broken test from hanging: nothing here waits for a time to pass.
constexpr int AttenteMaxMs = 60000;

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
    // Waits until what we wrote has reached the line's side: the pseudo-terminal hands it over
    // on its own time, later still on a busy machine.
    bool arrive() const {
        pollfd p{m_esclave, POLLIN, 0};
        return ::poll(&p, 1, AttenteMaxMs) > 0 && (p.revents & POLLIN);
    }
    // The `nombre` bytes the line sends us, as soon as they are all in.
    QByteArray lire(qsizetype nombre) const {
        QByteArray lu;
        pollfd p{m_maitre, POLLIN, 0};
        while (lu.size() < nombre && ::poll(&p, 1, AttenteMaxMs) > 0 && (p.revents & POLLIN)) {
            char tampon[256];
            const ssize_t n = ::read(m_maitre, tampon, size_t(std::min<qsizetype>(nombre - lu.size(), 256)));
            if (n <= 0) break;
            lu.append(tampon, n);
        }
        return lu;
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

// A line whose input comes in pieces at set times on a clock of its own, which moves only
// while the component waits: what the component makes of pieces and silences, and of its time
// limits, to the millisecond.
class LigneScriptee : public LigneSerie {
public:
    struct Morceau {
        qint64 quandMs;
        QByteArray octets;
    };
    explicit LigneScriptee(QList<Morceau> morceaux)
        : m_morceaux(std::move(morceaux)) {}

    bool ouvrir(int*, QString*) override { return m_ouverte = true; }
    bool regler(const ReglagesLigne&) override { return true; }
    void fermer() override { m_ouverte = false; }
    bool ouverte() const override { return m_ouverte; }
    // What has come so far goes; the pieces come after the line was opened.
    bool viderEntree() override {
        m_entree.clear();
        return true;
    }
    bool ecrire(const QByteArray&, qint64) override { return true; }
    qint64 disponibles() override {
        arriver();
        return m_entree.size();
    }
    bool lire(qint64 nombre, QByteArray* lus) override {
        arriver();
        *lus = m_entree.left(nombre);
        m_entree.remove(0, lus->size());
        return true;
    }
    bool attendre(qint64 millisecondes, bool* arrive) override {
        arriver();
        const qint64 fin = m_maintenant + std::max<qint64>(millisecondes, 0);
        if (m_entree.isEmpty() && !m_morceaux.isEmpty() && m_morceaux.first().quandMs <= fin)
            m_maintenant = m_morceaux.first().quandMs;
        else if (m_entree.isEmpty())
            m_maintenant = fin;
        arriver();
        *arrive = !m_entree.isEmpty();
        return true;
    }
    QString texteErreur() const override { return {}; }
    qint64 maintenantMs() const override { return m_maintenant; }

private:
    void arriver() {
        while (!m_morceaux.isEmpty() && m_morceaux.first().quandMs <= m_maintenant)
            m_entree.append(m_morceaux.takeFirst().octets);
    }
    QList<Morceau> m_morceaux;
    QByteArray m_entree;
    qint64 m_maintenant = 0;
    bool m_ouverte = false;
};

// COM2 is a scripted line: its pieces, one every `ecartMs` from the time it is opened.
class Script {
public:
    Script(const QList<QByteArray>& morceaux, qint64 ecartMs) {
        QList<LigneScriptee::Morceau> temps;
        for (qsizetype i = 0; i < morceaux.size(); ++i)
            temps.append({i * ecartMs, morceaux.at(i)});
        const QString chemin = QStringLiteral("script");
        qputenv("KAD_COM2", chemin.toLocal8Bit());
        m_avant = InstallerLignes([this, temps, chemin](const QString& c) -> std::unique_ptr<LigneSerie> {
            if (c != chemin) return nullptr;
            auto ligne = std::make_unique<LigneScriptee>(temps);
            m_ligne = ligne.get();
            return ligne;
        });
    }
    ~Script() {
        InstallerLignes(m_avant);
        qunsetenv("KAD_COM2");
    }
    // Milliseconds on the line's clock since it was opened.
    qint64 duree() const { return m_ligne ? m_ligne->maintenantMs() : -1; }

private:
    FabriqueLignes m_avant;
    LigneScriptee* m_ligne = nullptr;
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
    void receptionSurLaLigne();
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
    // The scripted line of COM2.
    bool ouvrirScript();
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

bool TstCommLnk::ouvrirScript() {
    m_comm->setPort(2);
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
    QCOMPARE(m_pair->lire(attendu.size()), attendu);
    QCOMPARE(m_pair->lireTout(), QByteArray());
}

// Frames as they come, timed on the line's clock: the reception ends with the frame, at 128
// bytes, or at its time limit, and not a millisecond later.
void TstCommLnk::receptionTrame_data() {
    QTest::addColumn<QList<QByteArray>>("morceaux");
    QTest::addColumn<int>("ecart"); // ms between two pieces
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("recu");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("duree"); // ms the reception lasted

    const QByteArray accepte = H("0e0101060f06");
    QByteArray lecture = H("0e011006") + QByteArray(15, '\x11') + H("0f");
    lecture.append(char(0x01 ^ 0x10 ^ 0x06 ^ 0x11)); // fourteen of the fifteen 0x11 cancel out
    QTest::newRow("trame entière") << QList<QByteArray>{accepte} << 0 << 100 << 6 << accepte << 0;
    QTest::newRow("lecture de 15 octets") << QList<QByteArray>{lecture} << 0 << 100 << 21 << lecture << 0;
    QTest::newRow("en morceaux") << QList<QByteArray>{H("0e"), H("0101"), H("060f"), H("06")} << 40 << 200
                                 << 6 << accepte << 120;
    QTest::newRow("octets au-delà de la trame")
        << QList<QByteArray>{accepte + "XYZ"} << 0 << 100 << 6 << accepte << 0;
    QTest::newRow("trame tronquée") << QList<QByteArray>{H("0e010106")} << 0 << 5 << 4 << H("0e010106") << 50;
    QTest::newRow("sans octet de longueur") << QList<QByteArray>{H("0e01")} << 0 << 5 << 2 << H("0e01") << 50;
    const QByteArray longue = H("0e01c8") + QByteArray(200, 'a');
    QTest::newRow("plus long que le tampon")
        << QList<QByteArray>{longue} << 0 << 100 << 128 << longue.left(128) << 0;
    QTest::newRow("fin de trame à la limite")
        << QList<QByteArray>{H("0e0101"), H("060f06")} << 300 << 30 << 6 << accepte << 300;
    QTest::newRow("fin de trame après la limite")
        << QList<QByteArray>{H("0e0101"), H("060f06")} << 301 << 30 << 3 << H("0e0101") << 300;
    QTest::newRow("rien") << QList<QByteArray>{} << 0 << 30 << -1 << QByteArray() << 300;
}

void TstCommLnk::receptionTrame() {
    QFETCH(QList<QByteArray>, morceaux);
    QFETCH(int, ecart);
    QFETCH(int, tempo);
    QFETCH(int, recu);
    QFETCH(QByteArray, octets);
    QFETCH(int, duree);
    Script script(morceaux, ecart);
    QVERIFY(ouvrirScript());
    m_comm->setTempoReceive(tempo);
    QVERIFY(m_comm->ReceiveData());
    QCOMPARE(m_comm->Recu(), recu);
    QCOMPARE(m_comm->BufRx(), octets);
    QCOMPARE(script.duree(), qint64(duree));
}

// The serial device itself: a frame already on the line, one cut short, nothing at all, and a
// frame whose end comes while the component waits (its time limit far beyond).
void TstCommLnk::receptionSurLaLigne() {
    QVERIFY(ouvrir());
    const QByteArray accepte = H("0e0101060f06");
    m_pair->ecrire(accepte);
    QVERIFY(m_pair->arrive());
    m_comm->setTempoReceive(100);
    QVERIFY(m_comm->ReceiveData());
    QCOMPARE(m_comm->BufRx(), accepte);

    m_pair->ecrire(H("0e010106"));
    QVERIFY(m_pair->arrive());
    m_comm->setTempoReceive(5);
    QVERIFY(m_comm->ReceiveData());
    QCOMPARE(m_comm->Recu(), 4);
    QCOMPARE(m_comm->BufRx(), H("0e010106"));

    QVERIFY(m_comm->ReceiveData());
    QCOMPARE(m_comm->Recu(), -1);

    m_pair->ecrire(H("0e01"));
    QVERIFY(m_pair->arrive());
    std::thread fin([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        m_pair->ecrire(H("01060f06"));
    });
    m_comm->setTempoReceive(AttenteMaxMs / 10);
    const bool recu = m_comm->ReceiveData();
    fin.join();
    QVERIFY(recu);
    QCOMPARE(m_comm->BufRx(), accepte);
}

void TstCommLnk::receptionModem_data() {
    QTest::addColumn<QList<QByteArray>>("morceaux");
    QTest::addColumn<int>("ecart");
    QTest::addColumn<int>("attendus");
    QTest::addColumn<int>("recu");
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<int>("duree");
    const QByteArray atz = "ATZ\r\r\nOK\r\n";
    QTest::newRow("compte atteint") << QList<QByteArray>{atz} << 0 << 4 << 4 << QByteArray("ATZ\r") << 0;
    // Whatever comes ends once the line has been quiet for 10 hundredths.
    QTest::newRow("tout ce qui vient") << QList<QByteArray>{atz} << 0 << 0 << 10 << atz << 100;
    QTest::newRow("tout, en morceaux rapprochés")
        << QList<QByteArray>{"ATZ\r", "\r\nOK", "\r\n"} << 40 << 0 << 10 << atz << 180;
    QTest::newRow("tout, morceaux au bout du silence")
        << QList<QByteArray>{"ATZ\r", "\r\nOK\r\n"} << 100 << 0 << 10 << atz << 200;
    QTest::newRow("tout, coupé par un silence")
        << QList<QByteArray>{"ATZ\r", "\r\nOK\r\n"} << 101 << 0 << 4 << QByteArray("ATZ\r") << 100;
    QTest::newRow("compte en morceaux")
        << QList<QByteArray>{"\r\nCON", "NECT 9600\r\n"} << 40 << 9 << 9 << QByteArray("\r\nCONNECT") << 40;
    QTest::newRow("moins que le compte") << QList<QByteArray>{"OK"} << 0 << 6 << 2 << QByteArray("OK") << 300;
    QTest::newRow("rien") << QList<QByteArray>{} << 0 << 0 << -1 << QByteArray() << 300;
    QTest::newRow("rien alors qu'un compte est attendu")
        << QList<QByteArray>{} << 0 << 6 << -1 << QByteArray() << 300;
}

void TstCommLnk::receptionModem() {
    QFETCH(QList<QByteArray>, morceaux);
    QFETCH(int, ecart);
    QFETCH(int, attendus);
    QFETCH(int, recu);
    QFETCH(QByteArray, texte);
    QFETCH(int, duree);
    Script script(morceaux, ecart);
    QVERIFY(ouvrirScript());
    m_comm->setTempoReceive(30);
    m_comm->setRecu(attendus);
    QVERIFY(m_comm->ReceiveDataModem());
    QCOMPARE(m_comm->Recu(), recu);
    QCOMPARE(m_comm->BufRx(), texte);
    QCOMPARE(script.duree(), qint64(duree));
}

void TstCommLnk::finDeTexteModemAuSilence() {
    // With nothing awaited, the reception ends when the line falls quiet, well before its
    // time limit; what comes later waits for the next reception.
    Script script({"ATZ\r", "\r\nOK\r\n"}, 1500);
    QVERIFY(ouvrirScript());
    m_comm->setTempoReceive(1000);
    m_comm->setRecu(0);
    QVERIFY(m_comm->ReceiveDataModem());
    QCOMPARE(m_comm->BufRx(), QByteArray("ATZ\r"));
    QCOMPARE(script.duree(), qint64(100));
    m_comm->setRecu(0);
    QVERIFY(m_comm->ReceiveDataModem());
    QCOMPARE(m_comm->BufRx(), QByteArray("\r\nOK\r\n"));
    QCOMPARE(script.duree(), qint64(1600));
}

void TstCommLnk::envoiOublieLesRestes() {
    // A late answer to an earlier request must not be taken for the answer to this one.
    QVERIFY(ouvrir());
    m_comm->setTempoReceive(100);
    m_pair->ecrire(H("0e0101150f15") + "\r\nOK\r\n");
    QVERIFY(m_pair->arrive());
    m_comm->setBufTx(H("02010243310371"));
    m_comm->setEmis(7);
    QVERIFY(m_comm->SendData());
    QCOMPARE(m_pair->lire(7), H("02010243310371"));
    m_pair->ecrire(H("0e0101060f06"));
    QVERIFY(m_pair->arrive());
    QVERIFY(m_comm->ReceiveData());
    QCOMPARE(m_comm->BufRx(), H("0e0101060f06"));
}

void TstCommLnk::ouvertureOublieLesRestes() {
    m_pair->ecrire(H("0e0101060f06"));
    QVERIFY(m_pair->arrive());
    QVERIFY(ouvrir());
    m_comm->setTempoReceive(5);
    QVERIFY(m_comm->ReceiveData());
    QCOMPARE(m_comm->Recu(), -1);
    QVERIFY(m_comm->BufRx().isEmpty());
}

void TstCommLnk::portInexistant_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("chemin");
    // In the test's own folder: the serial device locks a file named after the whole path.
    QTest::newRow("appareil absent") << 2 << "dossier-absent/kad-com2";
    QTest::newRow("pas une ligne série") << 2 << "fichier-ordinaire";
    QTest::newRow("port 0") << 0 << QString();
    QTest::newRow("port 9") << 9 << QString();
}

void TstCommLnk::portInexistant() {
    QFETCH(int, port);
    QFETCH(QString, chemin);
    KadTemp temp;
    QVERIFY(temp.valide());
    if (!chemin.isEmpty()) chemin = temp.chemin(chemin);
    if (chemin.endsWith("fichier-ordinaire")) {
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
    QCOMPARE(m_pair->lire(1), QByteArray("A"));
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
