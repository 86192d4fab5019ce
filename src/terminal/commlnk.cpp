/*
 * Implements the serial link. OuvrePort builds a TCP line for a port that has a registered network
 * address, a device line for ports 1 to 8, and otherwise fails with 8002; it then applies the
 * stored settings and discards stale input. SendData flushes pending input and then writes the
 * first Emis bytes of the padded transmit buffer. The two receive methods fill m_bufRx by
 * alternating non-blocking reads with timed waits on the line's own clock. Every failure goes
 * through setError, so NumErreur and StrErreur hold the latest code and the system's wording.
 */
#include "terminal/commlnk.h"

#include "terminal/lignetcp.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

QString texteSysteme(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

} // namespace

// The transmit buffer starts as 128 'Z' bytes, the same padding that setBufTx applies.
CommLnk::CommLnk()
    : m_bufTx(TailleTampon, 'Z') {}

CommLnk::~CommLnk() {
    FermePort();
}

void CommLnk::setSettings(const QString& settings) {
    const QStringList parts = settings.split(',');
    // A malformed string, such as "9600,N,8" with three fields or "9600,X,8,1", leaves the
    // previous settings in place without reporting anything.
    if (parts.size() != 4) return;
    bool ok = false;
    const int vitesse = parts[0].trimmed().toInt(&ok);
    const QString parite = parts[1].trimmed().toUpper();
    const int bits = parts[2].trimmed().toInt();
    const QString stop = parts[3].trimmed();
    if (!ok || vitesse <= 0 || parite.size() != 1 || !QStringLiteral("NEOMS").contains(parite) || bits < 5 ||
        bits > 8 || (stop != "1" && stop != "1.5" && stop != "2"))
        return;
    m_reglages = {vitesse, parite.at(0).toLatin1(), bits, stop};
    // On an open line the new settings apply at once; otherwise they wait for the next OuvrePort.
    if (PortOuvert()) m_ligne->regler(m_reglages);
}

bool CommLnk::PortOuvert() const {
    return m_ligne && m_ligne->ouverte();
}

bool CommLnk::OuvrePort() {
    // Closing first means that a failed open leaves no port open at all.
    FermePort();
    std::unique_ptr<LigneSerie> ligne;
    // A network address registered under the port number takes precedence over the device range,
    // so ports from PremiereVoieReseau on never reach CreerLigne.
    if (m_reseau.contains(m_port)) {
        const AdresseReseau& a = m_reseau[m_port];
        ligne = std::make_unique<LigneTcp>(a.hote, a.port, a.rfc2217);
    } else if (m_port >= 1 && m_port <= 8) {
        ligne = CreerLigne(devicePath(m_port));
    } else {
        setError(ErreurPortInexistant, texteSysteme(ENODEV));
        return false;
    }
    // This default code stands if the line's ouvrir reports a failure without setting a code.
    int code = ErreurPortInexistant;
    QString texte;
    if (!ligne->ouvrir(&code, &texte)) {
        setError(code, texte);
        return false;
    }
    // The line is stored before regler so that FermePort can close it when the settings are
    // refused.
    m_ligne = std::move(ligne);
    if (!m_ligne->regler(m_reglages)) {
        const QString raison = m_ligne->texteErreur();
        FermePort();
        setError(ErreurPortInexistant, raison.isEmpty() ? texteSysteme(EINVAL) : raison);
        return false;
    }
    m_ligne->viderEntree();
    return true;
}

bool CommLnk::FermePort() {
    if (!m_ligne) return true;
    m_ligne->fermer();
    m_ligne.reset();
    return true;
}

void CommLnk::setBufTx(const QByteArray& bytes) {
    // Five bytes become those five followed by 123 'Z'; 200 bytes are cut to 128.
    m_bufTx = bytes.left(TailleTampon);
    if (m_bufTx.size() < TailleTampon) m_bufTx.append(TailleTampon - m_bufTx.size(), 'Z');
}

bool CommLnk::SendData() {
    if (!PortOuvert()) return portFerme(ErreurEcriture);
    // An Emis outside 0..128 is clamped, so a negative count flushes the input and then returns
    // true without writing.
    const int nombre = std::clamp(m_emis, 0, TailleTampon);
    if (!m_ligne->viderEntree()) {
        erreurLigne(ErreurEcriture);
        return false;
    }
    if (nombre == 0) return true;
    // TempoSend plus the time the bytes take on the line at the chosen speed.
    const qint64 duree =
        qint64(m_tempoSend) * 10 + qint64(nombre) * 10000 / std::max(m_reglages.vitesse, 300) + 100;
    // The write limit is in milliseconds: TempoSend in hundredths times 10, plus about 10 bits per
    // byte at the line speed, plus 100. For example, 30 hundredths and 128 bytes at 9600 give 300
    // + 133 + 100 = 533 ms. Speeds below 300 count as 300.
    if (!m_ligne->ecrire(m_bufTx.left(nombre), duree)) {
        erreurLigne(ErreurEcriture);
        return false;
    }
    return true;
}

bool CommLnk::lireDisponible(int voulus) {
    // The loop only takes what is already waiting and never blocks. It stops once voulus bytes are
    // buffered or when a read returns nothing.
    while (m_bufRx.size() < voulus && m_ligne->disponibles() > 0) {
        QByteArray lu;
        if (!m_ligne->lire(voulus - m_bufRx.size(), &lu)) {
            erreurLigne(ErreurLecture);
            return false;
        }
        if (lu.isEmpty()) break;
        m_bufRx.append(lu);
    }
    return true;
}

bool CommLnk::attendreJusqua(qint64 finMs, bool* arrive) {
    // The deadline is turned into a remaining time on the line's clock, so successive waits share
    // one overall limit.
    if (!m_ligne->attendre(finMs - m_ligne->maintenantMs(), arrive)) {
        erreurLigne(ErreurLecture);
        return false;
    }
    return true;
}

bool CommLnk::ReceiveData() {
    // Clearing first means that a closed port leaves BufRx empty and Recu at -1.
    m_bufRx.clear();
    m_recu = -1;
    if (!PortOuvert()) return portFerme(ErreurLecture);
    // Until the length byte is in, three bytes are awaited; then the whole frame, N + 5.
    const auto voulus = [this] {
        // If the third byte is 10, 15 bytes are awaited; if it is 200, the count is capped at 128.
        return m_bufRx.size() < 3 ? 3 : std::min(TailleTampon, int(quint8(m_bufRx.at(2))) + 5);
    };
    // One deadline covers the whole frame: a TempoReceive of 30 gives 300 ms, and a negative value
    // counts as 0.
    const qint64 fin = m_ligne->maintenantMs() + qint64(std::max(m_tempoReceive, 0)) * 10;
    for (;;) {
        if (!lireDisponible(voulus())) return false;
        if (m_bufRx.size() >= 3 && m_bufRx.size() >= voulus()) break;
        if (m_bufRx.size() >= 3 && m_ligne->disponibles() > 0)
            continue; // the length byte just came: read on without waiting
        bool arrive = false;
        if (!attendreJusqua(fin, &arrive)) return false;
        // On timeout a partial frame is kept and the method still returns true, so callers must
        // check Recu against the length they expect.
        if (!arrive) break;
    }
    m_recu = m_bufRx.isEmpty() ? -1 : int(m_bufRx.size());
    return true;
}

bool CommLnk::ReceiveDataModem() {
    // Recu before the call selects the mode: a positive value awaits that many characters, while 0
    // or -1 reads until silence. Recu is reset to -1 here, so it must be set again before each
    // counted reception.
    const bool toutCeQuiVient = m_recu <= 0;
    const int voulus = toutCeQuiVient ? TailleTampon : std::min(m_recu, TailleTampon);
    m_bufRx.clear();
    m_recu = -1;
    if (!PortOuvert()) return portFerme(ErreurLecture);
    const qint64 fin = m_ligne->maintenantMs() + qint64(std::max(m_tempoReceive, 0)) * 10;
    for (;;) {
        if (!lireDisponible(voulus)) return false;
        if (m_bufRx.size() >= voulus) break;
        qint64 finAttente = fin;
        if (toutCeQuiVient && !m_bufRx.isEmpty())
            finAttente = std::min(fin, m_ligne->maintenantMs() + qint64(SilenceModem) * 10);
        bool arrive = false;
        if (!attendreJusqua(finAttente, &arrive)) return false;
        if (!arrive) break;
    }
    m_recu = m_bufRx.isEmpty() ? -1 : int(m_bufRx.size());
    return true;
}

QString CommLnk::devicePath(int n) {
    // For port 3, KAD_COM3 is read; if it is unset or empty, the path is /dev/ttyS2.
    const QString variable = qEnvironmentVariable(qPrintable(QStringLiteral("KAD_COM%1").arg(n)));
    if (!variable.isEmpty()) return variable;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

void CommLnk::setError(int code, const QString& text) {
    m_numErreur = code;
    m_strErreur = text;
}

bool CommLnk::portFerme(int code) {
    // A line that went down (a connection the device server dropped) says why; without a line
    // the port was never opened.
    if (m_ligne)
        erreurLigne(code);
    else
        setError(ErreurPortFerme, texteSysteme(EBADF));
    return false;
}

void CommLnk::erreurLigne(int code) {
    // The line's own error text is preferred; without one, the EIO wording is used.
    QString texte = m_ligne ? m_ligne->texteErreur() : QString();
    if (texte.isEmpty()) texte = texteSysteme(EIO);
    setError(code, texte);
}
