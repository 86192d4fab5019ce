/*
 * Opens a pseudo-terminal in raw mode at 9600 baud with a non-blocking master. It writes to it at
 * the pace of a real serial line when asked, and computes when bytes read from it would have
 * finished arriving. ecrire() may sleep. arrivee() only reports a time, keeping the end of the
 * last reception so that bursts queue one after another.
 */
#include "pty.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

bool Pty::ouvrir(QString* erreur) {
    maitre = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (maitre < 0 || ::grantpt(maitre) != 0 || ::unlockpt(maitre) != 0) {
        *erreur = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    chemin = QString::fromLocal8Bit(::ptsname(maitre));
    esclave = ::open(::ptsname(maitre), O_RDWR | O_NOCTTY);
    termios tio{};
    if (esclave < 0 || ::tcgetattr(esclave, &tio) != 0) {
        *erreur = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(esclave, TCSANOW, &tio) != 0) {
        *erreur = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fcntl(maitre, F_SETFL, ::fcntl(maitre, F_GETFL) | O_NONBLOCK);
    return true;
}

void Pty::fermer() {
    if (esclave >= 0) ::close(esclave);
    if (maitre >= 0) ::close(maitre);
    maitre = esclave = -1;
}

std::chrono::steady_clock::time_point Pty::arrivee(qsizetype octets) {
    using namespace std::chrono;
    // Example: 10 bytes with nothing pending end 10.42 ms from now; 5 more bytes read 2 ms later
    // end 5.21 ms after that, at 15.63 ms.
    m_finReception = std::max(m_finReception, steady_clock::now()) + microseconds(1042) * octets;
    return m_finReception;
}

void Pty::ecrire(const QByteArray& octets, bool cadence) const {
    using namespace std::chrono;
    constexpr auto parOctet = microseconds(1042); // 10 bits at 9600 baud
    auto prochain = steady_clock::now();
    qsizetype fait = 0;
    while (fait < octets.size()) {
        const qsizetype morceau = cadence ? 1 : octets.size() - fait;
        // Paced, a byte is on the line only once its ten bits have gone by.
        if (cadence && morceau == 1) {
            prochain += parOctet;
            std::this_thread::sleep_until(prochain);
        }
        const ssize_t n = ::write(maitre, octets.constData() + fait, size_t(morceau));
        if (n > 0) {
            fait += n;
            // If a write ran late, pacing restarts from now instead of sending a burst to catch
            // up.
            if (cadence) prochain = std::max(prochain, steady_clock::now());
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nobody reads the line and its buffer is full: wait a little, then give up.
        pollfd p{maitre, POLLOUT, 0};
        // Waits up to 2 s for room. On a timeout, a write of zero or any other error, the rest is
        // dropped.
        if (n < 0 && errno == EAGAIN && ::poll(&p, 1, 2000) > 0) continue;
        return;
    }
}
