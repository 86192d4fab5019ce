/*
 * Provides the default serial line over QSerialPort and a process-wide fabrique that CreerLigne
 * consults first. InstallerLignes swaps the fabrique under g_verrou; CreerLigne copies it under
 * the same lock and calls the copy after releasing it, so a fabrique that itself calls
 * InstallerLignes cannot deadlock. When no fabrique is installed, or it returns nullptr for a
 * path, CreerLigne builds a LignePortSerie for that path.
 */
#include "terminal/ligneserie.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QSerialPort>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <utility>

namespace {

QMutex g_verrou;
FabriqueLignes g_fabrique;

QString TexteSysteme(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

// A serial device through QSerialPort, timed by the monotonic clock.
class LignePortSerie : public LigneSerie {
public:
    explicit LignePortSerie(const QString& chemin) { m_port.setPortName(chemin); }

    bool ouvrir(int* code, QString* texte) override {
        if (!m_port.open(QIODevice::ReadWrite)) {
            // Permission and open errors count as "in use" (8005); any other failure counts as "no
            // such device" (8002).
            const bool occupe =
                m_port.error() == QSerialPort::PermissionError || m_port.error() == QSerialPort::OpenError;
            *code = occupe ? 8005 : 8002;
            *texte = m_port.errorString();
            return false;
        }
        // The lock file of QSerialPort is not enough: it goes stale after a while and a root
        // process passes TIOCEXCL. An advisory lock on the device itself holds for as long as
        // any other program keeps it open through this component.
        if (::flock(int(m_port.handle()), LOCK_EX | LOCK_NB) != 0) {
            // The port is closed again so a refused lock does not leave the device open.
            m_port.close();
            *code = 8005;
            *texte = TexteSysteme(EBUSY);
            return false;
        }
        return true;
    }

    bool regler(const ReglagesLigne& r) override {
        QSerialPort::Parity parite = QSerialPort::NoParity;
        // 'N' and any unknown letter keep NoParity.
        switch (r.parite) {
        case 'E':
            parite = QSerialPort::EvenParity;
            break;
        case 'O':
            parite = QSerialPort::OddParity;
            break;
        case 'M':
            parite = QSerialPort::MarkParity;
            break;
        case 'S':
            parite = QSerialPort::SpaceParity;
            break;
        default:
            break;
        }
        // Any stop text other than "2" or "1.5" gives one stop bit.
        const QSerialPort::StopBits stop = r.bitsStop == "2"     ? QSerialPort::TwoStop
                                           : r.bitsStop == "1.5" ? QSerialPort::OneAndHalfStop
                                                                 : QSerialPort::OneStop;
        // The chain stops at the first setting refused and returns false; noter is not called, so
        // texteErreur keeps its earlier wording.
        return m_port.setBaudRate(r.vitesse) && m_port.setDataBits(QSerialPort::DataBits(r.bitsDonnees)) &&
               m_port.setParity(parite) && m_port.setStopBits(stop) &&
               m_port.setFlowControl(QSerialPort::NoFlowControl);
    }

    void fermer() override {
        if (m_port.isOpen()) m_port.close();
    }
    bool ouverte() const override { return m_port.isOpen(); }

    bool viderEntree() override { return noter(m_port.clear(QSerialPort::Input)); }

    bool ecrire(const QByteArray& octets, qint64 limiteMs) override {
        // A partial write counts as a failure.
        if (m_port.write(octets) != octets.size()) return noter(false);
        QDeadlineTimer fin(limiteMs);
        while (m_port.bytesToWrite() > 0)
            if (!m_port.waitForBytesWritten(int(std::max<qint64>(fin.remainingTime(), 0))))
                return noter(false);
        return true;
    }

    qint64 disponibles() override { return m_port.bytesAvailable(); }

    bool lire(qint64 nombre, QByteArray* lus) override {
        *lus = m_port.read(nombre);
        // An empty read is a failure only when the port reports an error; having nothing to read
        // is not.
        return noter(!lus->isEmpty() || m_port.error() == QSerialPort::NoError);
    }

    bool attendre(qint64 millisecondes, bool* arrive) override {
        *arrive = m_port.bytesAvailable() > 0;
        // Input already waiting, or a zero or negative time, returns at once without waiting.
        if (*arrive || millisecondes <= 0) return true;
        if (m_port.waitForReadyRead(int(millisecondes))) {
            *arrive = true;
            return true;
        }
        // A timeout is no line failure: *arrive stays false and the error is cleared so the next
        // action does not see it.
        if (m_port.error() == QSerialPort::TimeoutError || m_port.error() == QSerialPort::NoError) {
            m_port.clearError();
            return true;
        }
        return noter(false);
    }

    QString texteErreur() const override { return m_erreur; }

    qint64 maintenantMs() const override { return m_horloge.elapsed(); }

private:
    // Keeps the wording of a failure and clears the port's error for the next action.
    bool noter(bool reussi) {
        if (reussi) return true;
        // NoError leaves an empty wording, so texteErreur is empty when the system gave none.
        m_erreur = m_port.error() == QSerialPort::NoError ? QString() : m_port.errorString();
        m_port.clearError();
        return false;
    }

    QSerialPort m_port;
    QString m_erreur;
    // The clock starts when the line is built, so maintenantMs counts from its creation.
    QElapsedTimer m_horloge = [] {
        QElapsedTimer h;
        h.start();
        return h;
    }();
};

} // namespace

FabriqueLignes InstallerLignes(FabriqueLignes fabrique) {
    QMutexLocker verrou(&g_verrou);
    // The previous fabrique is returned so a test can put it back.
    return std::exchange(g_fabrique, std::move(fabrique));
}

std::unique_ptr<LigneSerie> CreerLigne(const QString& chemin) {
    FabriqueLignes fabrique;
    {
        QMutexLocker verrou(&g_verrou);
        fabrique = g_fabrique;
    }
    if (fabrique)
        if (auto ligne = fabrique(chemin)) return ligne;
    return std::make_unique<LignePortSerie>(chemin);
}
