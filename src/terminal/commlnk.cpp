#include "terminal/commlnk.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/file.h>

namespace {

QString texteSysteme(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

} // namespace

CommLnk::CommLnk()
    : m_bufTx(TailleTampon, 'Z') {}

CommLnk::~CommLnk() {
    FermePort();
}

void CommLnk::setSettings(const QString& settings) {
    const QStringList parts = settings.split(',');
    if (parts.size() != 4) return;
    bool ok = false;
    const int vitesse = parts[0].trimmed().toInt(&ok);
    const QString parite = parts[1].trimmed().toUpper();
    const int bits = parts[2].trimmed().toInt();
    const QString stop = parts[3].trimmed();
    if (!ok || vitesse <= 0 || parite.size() != 1 || !QStringLiteral("NEOMS").contains(parite) || bits < 5 ||
        bits > 8 || (stop != "1" && stop != "1.5" && stop != "2"))
        return;
    m_vitesse = vitesse;
    m_parite = parite.at(0).toLatin1();
    m_bitsDonnees = bits;
    m_bitsStop = stop;
    if (PortOuvert()) appliquerReglages();
}

bool CommLnk::appliquerReglages() {
    QSerialPort::Parity parite = QSerialPort::NoParity;
    switch (m_parite) {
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
    const QSerialPort::StopBits stop = m_bitsStop == "2"     ? QSerialPort::TwoStop
                                       : m_bitsStop == "1.5" ? QSerialPort::OneAndHalfStop
                                                             : QSerialPort::OneStop;
    return m_serial->setBaudRate(m_vitesse) && m_serial->setDataBits(QSerialPort::DataBits(m_bitsDonnees)) &&
           m_serial->setParity(parite) && m_serial->setStopBits(stop) &&
           m_serial->setFlowControl(QSerialPort::NoFlowControl);
}

bool CommLnk::PortOuvert() const {
    return m_serial && m_serial->isOpen();
}

bool CommLnk::OuvrePort() {
    FermePort();
    if (m_port < 1 || m_port > 8) {
        setError(ErreurPortInexistant, texteSysteme(ENODEV));
        return false;
    }
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(devicePath(m_port));
    if (!port->open(QIODevice::ReadWrite)) {
        const bool occupe =
            port->error() == QSerialPort::PermissionError || port->error() == QSerialPort::OpenError;
        setError(occupe ? ErreurPortOccupe : ErreurPortInexistant, port->errorString());
        return false;
    }
    // The lock file of QSerialPort is not enough: it goes stale after a while and a root
    // process passes TIOCEXCL. An advisory lock on the device itself holds for as long as
    // any other program keeps it open through this component.
    if (::flock(int(port->handle()), LOCK_EX | LOCK_NB) != 0) {
        port->close();
        setError(ErreurPortOccupe, texteSysteme(EBUSY));
        return false;
    }
    m_serial = std::move(port);
    if (!appliquerReglages()) {
        const QString texte = m_serial->errorString();
        FermePort();
        setError(ErreurPortInexistant, texte);
        return false;
    }
    m_serial->clear(QSerialPort::Input);
    return true;
}

bool CommLnk::FermePort() {
    if (!m_serial) return true;
    if (m_serial->isOpen()) m_serial->close();
    m_serial.reset();
    return true;
}

void CommLnk::setBufTx(const QByteArray& bytes) {
    m_bufTx = bytes.left(TailleTampon);
    if (m_bufTx.size() < TailleTampon) m_bufTx.append(TailleTampon - m_bufTx.size(), 'Z');
}

bool CommLnk::SendData() {
    if (!PortOuvert()) {
        setError(ErreurPortFerme, texteSysteme(EBADF));
        return false;
    }
    const int nombre = std::clamp(m_emis, 0, TailleTampon);
    if (!m_serial->clear(QSerialPort::Input)) {
        erreurLigne(ErreurEcriture);
        return false;
    }
    if (nombre == 0) return true;
    if (m_serial->write(m_bufTx.constData(), nombre) != nombre) {
        erreurLigne(ErreurEcriture);
        return false;
    }
    // TempoSend plus the time the bytes take on the line at the chosen speed.
    const qint64 duree = qint64(m_tempoSend) * 10 + qint64(nombre) * 10000 / std::max(m_vitesse, 300) + 100;
    QDeadlineTimer fin(duree);
    while (m_serial->bytesToWrite() > 0) {
        if (!m_serial->waitForBytesWritten(int(std::max<qint64>(fin.remainingTime(), 0)))) {
            erreurLigne(ErreurEcriture);
            return false;
        }
    }
    return true;
}

bool CommLnk::lireDisponible(int voulus) {
    while (m_bufRx.size() < voulus && m_serial->bytesAvailable() > 0) {
        const QByteArray lu = m_serial->read(voulus - m_bufRx.size());
        if (lu.isEmpty()) {
            if (m_serial->error() != QSerialPort::NoError) {
                erreurLigne(ErreurLecture);
                return false;
            }
            break;
        }
        m_bufRx.append(lu);
    }
    return true;
}

bool CommLnk::attendre(qint64 millisecondes, bool* arrive) {
    *arrive = m_serial->bytesAvailable() > 0;
    if (*arrive || millisecondes <= 0) return true;
    if (m_serial->waitForReadyRead(int(millisecondes))) {
        *arrive = true;
        return true;
    }
    if (m_serial->error() == QSerialPort::TimeoutError || m_serial->error() == QSerialPort::NoError) {
        m_serial->clearError();
        return true;
    }
    erreurLigne(ErreurLecture);
    return false;
}

bool CommLnk::ReceiveData() {
    m_bufRx.clear();
    m_recu = -1;
    if (!PortOuvert()) {
        setError(ErreurPortFerme, texteSysteme(EBADF));
        return false;
    }
    // Until the length byte is in, three bytes are awaited; then the whole frame, N + 5.
    const auto voulus = [this] {
        return m_bufRx.size() < 3 ? 3 : std::min(TailleTampon, int(quint8(m_bufRx.at(2))) + 5);
    };
    QDeadlineTimer fin(qint64(std::max(m_tempoReceive, 0)) * 10);
    for (;;) {
        if (!lireDisponible(voulus())) return false;
        if (m_bufRx.size() >= 3 && m_bufRx.size() >= voulus()) break;
        if (m_bufRx.size() >= 3 && m_serial->bytesAvailable() > 0)
            continue; // the length byte just came: read on without waiting
        bool arrive = false;
        if (!attendre(fin.remainingTime(), &arrive)) return false;
        if (!arrive) break;
    }
    m_recu = m_bufRx.isEmpty() ? -1 : int(m_bufRx.size());
    return true;
}

bool CommLnk::ReceiveDataModem() {
    const bool toutCeQuiVient = m_recu <= 0;
    const int voulus = toutCeQuiVient ? TailleTampon : std::min(m_recu, TailleTampon);
    m_bufRx.clear();
    m_recu = -1;
    if (!PortOuvert()) {
        setError(ErreurPortFerme, texteSysteme(EBADF));
        return false;
    }
    QDeadlineTimer fin(qint64(std::max(m_tempoReceive, 0)) * 10);
    for (;;) {
        if (!lireDisponible(voulus)) return false;
        if (m_bufRx.size() >= voulus) break;
        qint64 delai = fin.remainingTime();
        if (toutCeQuiVient && !m_bufRx.isEmpty()) delai = std::min<qint64>(delai, SilenceModem * 10);
        bool arrive = false;
        if (!attendre(delai, &arrive)) return false;
        if (!arrive) break;
    }
    m_recu = m_bufRx.isEmpty() ? -1 : int(m_bufRx.size());
    return true;
}

QString CommLnk::devicePath(int n) {
    const QString variable = qEnvironmentVariable(qPrintable(QStringLiteral("KAD_COM%1").arg(n)));
    if (!variable.isEmpty()) return variable;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

void CommLnk::setError(int code, const QString& text) {
    m_numErreur = code;
    m_strErreur = text;
}

void CommLnk::erreurLigne(int code) {
    QString texte = m_serial ? m_serial->errorString() : QString();
    if (texte.isEmpty() || (m_serial && m_serial->error() == QSerialPort::NoError)) texte = texteSysteme(EIO);
    setError(code, texte);
    if (m_serial) m_serial->clearError();
}
