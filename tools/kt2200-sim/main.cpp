// kt2200-sim: KT2200 terminals and a Hayes modem on pseudo-terminals, the peer of Kad's serial
// link in integration tests and demonstrations. See README.md and --help.

#include "etat.h"
#include "options.h"
#include "pty.h"
#include "serveurtcp.h"
#include "simulation.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// Self-pipe: surSignal writes a byte to the write end; servir polls the read end and servirTcp
// watches it with a QSocketNotifier, so SIGTERM or SIGINT becomes an ordinary readable event. main
// creates it non-blocking before installing the handler.
int tubeSignal[2] = {-1, -1};

// Only write is called, being async-signal-safe. Its result is ignored: on a full pipe a byte is
// already waiting, which is enough to stop.
void surSignal(int) {
    const char c = 0;
    [[maybe_unused]] const ssize_t n = ::write(tubeSignal[1], &c, 1);
}

// Milliseconds of the monotonic clock, so Simulation deadlines do not move when the wall clock is
// changed; only comparable to other values from here.
qint64 maintenantMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Returns the code so a caller can write "return erreur(...)"; a code of 0 is passed where only
// the message is wanted.
int erreur(const QString& texte, int code) {
    std::fprintf(stderr, "kt2200-sim: %s\n", qPrintable(texte));
    return code;
}

// The simulation on two pseudo-terminals, served on the host's clock.
class Simulateur {
public:
    Simulateur(Etat& etat, QString cheminEtat)
        : m_etat(etat)
        , m_cheminEtat(std::move(cheminEtat)) {}
    // The Simulation goes first, so its output callback cannot write to a pty after it is closed;
    // the links made are then removed.
    ~Simulateur() {
        m_simulation.reset();
        for (const QString& lien : m_liens)
            QFile::remove(lien);
        m_ptyLocal.fermer();
        m_ptyModem.fermer();
    }

    bool demarrer(const QString& lienLocal, const QString& lienModem, QString* pourquoi);
    int servir();
    bool sauver();

private:
    bool lier(const Pty& pty, const QString& lien, QString* pourquoi);
    Pty& pty(Simulation::Ligne ligne) { return ligne == Simulation::Ligne::Locale ? m_ptyLocal : m_ptyModem; }
    Etat& m_etat;
    QString m_cheminEtat;
    Pty m_ptyLocal, m_ptyModem;
    std::unique_ptr<Simulation> m_simulation;
    QStringList m_liens;
    bool m_sale = false;
};

// An empty path means no link. A file already at the path is removed first so a link left by an
// earlier run does not make QFile::link fail; only links actually made are recorded for removal.
bool Simulateur::lier(const Pty& pty, const QString& lien, QString* pourquoi) {
    if (lien.isEmpty()) return true;
    QFile::remove(lien);
    if (!QFile::link(pty.chemin, lien)) {
        *pourquoi = QStringLiteral("cannot make the link %1").arg(lien);
        return false;
    }
    m_liens.append(lien);
    return true;
}

// A pty is opened only for a line the state simulates, and a failure at the local line stops
// before the modem's. The output callback writes to the line's pty, paced when cadence is on; the
// change callback only marks the state dirty, the save happening in the loop.
bool Simulateur::demarrer(const QString& lienLocal, const QString& lienModem, QString* pourquoi) {
    if (m_etat.local && (!m_ptyLocal.ouvrir(pourquoi) || !lier(m_ptyLocal, lienLocal, pourquoi)))
        return false;
    if (m_etat.modem && (!m_ptyModem.ouvrir(pourquoi) || !lier(m_ptyModem, lienModem, pourquoi)))
        return false;
    m_simulation = std::make_unique<Simulation>(
        m_etat,
        [this](Simulation::Ligne ligne, const QByteArray& o) { pty(ligne).ecrire(o, m_etat.cadence); },
        [this] { m_sale = true; });
    return true;
}

// The dirty mark is cleared even when the save fails, so a failure is retried at the next change
// rather than on every turn. Without a state path nothing is written.
bool Simulateur::sauver() {
    m_sale = false;
    if (m_cheminEtat.isEmpty()) return true;
    QString pourquoi;
    if (!SauverEtat(m_cheminEtat, m_etat, &pourquoi)) {
        erreur(QStringLiteral("cannot save the state to %1: %2").arg(m_cheminEtat, pourquoi), 0);
        return false;
    }
    return true;
}

// Announces the ptys and READY on flushed stdout, then loops: wait for input, the signal or the
// next deadline; hand over what was read; run the deadlines; save when dirty.
int Simulateur::servir() {
    using Ligne = Simulation::Ligne;
    Simulation& s = *m_simulation;
    std::printf(
        "%s", s.simule(Ligne::Locale) ? qPrintable(QStringLiteral("LOCAL %1\n").arg(m_ptyLocal.chemin)) : "");
    std::printf("%s", s.simule(Ligne::Modem) ? qPrintable(QStringLiteral("MODEM %1\n").arg(m_ptyModem.chemin))
                                             : "");
    std::printf("READY\n");
    std::fflush(stdout);

    for (;;) {
        const std::optional<qint64> echeance = s.prochaineEcheance();
        // Milliseconds until the next deadline plus one, so poll wakes after it rather than just
        // before. Deadline 5000 at 4990 gives 11 ms; a past deadline gives 0; no deadline blocks
        // with -1.
        const int attente = echeance ? int(std::max<qint64>(0, *echeance - maintenantMs() + 1)) : -1;

        pollfd fds[3] = {
            {tubeSignal[0], POLLIN, 0}, {m_ptyLocal.maitre, POLLIN, 0}, {m_ptyModem.maitre, POLLIN, 0}};
        const int pret = ::poll(fds, 3, attente);
        if (pret < 0 && errno != EINTR)
            return erreur(QStringLiteral("poll: %1").arg(QString::fromLocal8Bit(std::strerror(errno))), 1);
        // Any event on the signal pipe ends the loop and leads to the final save.
        if (pret > 0 && fds[0].revents) break;
        for (const Ligne ligne : {Ligne::Locale, Ligne::Modem}) {
            const pollfd& f = fds[ligne == Ligne::Locale ? 1 : 2];
            // POLLHUP and POLLERR are read too, so a pty whose other side is closed goes through
            // the pause below instead of being polled at full speed.
            if (pret <= 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char tampon[512];
            const ssize_t n = ::read(f.fd, tampon, sizeof tampon);
            if (n <= 0) {
                ::usleep(10000); // the line is down for the moment; do not spin
                continue;
            }
            // With pacing, waits until the pty says these n bytes would have finished arriving at
            // 9600 baud before handing them over.
            if (m_etat.cadence) std::this_thread::sleep_until(pty(ligne).arrivee(n));
            s.recevoir(ligne, QByteArray(tampon, n), maintenantMs());
        }
        // Deadlines run on every wake, whether from a timeout or from input.
        s.echeance(maintenantMs());
        if (m_sale) sauver();
    }
    return sauver() ? 0 : 1;
}

// The local terminal behind a device server on a TCP port of localhost, until SIGTERM or SIGINT.
int servirTcp(const Options& options, Etat& etat) {
    bool sale = false;
    const auto sauver = [&] {
        sale = false;
        QString pourquoi;
        if (options.etat.isEmpty() || SauverEtat(options.etat, etat, &pourquoi)) return true;
        erreur(QStringLiteral("cannot save the state to %1: %2").arg(options.etat, pourquoi), 0);
        return false;
    };
    // The state is saved before listening, so a failing state path is reported at start.
    if (!sauver()) return 1;
    DefautsReseau defauts;
    defauts.couperApres = options.tcpCouperApres;
    defauts.bloquerApres = options.tcpBloquerApres;
    defauts.refuser = options.tcpRefuser;
    // etat.local exists here: --tcp sets the local option and PreparerEtat creates the local
    // terminal from it.
    ServeurTcp serveur(*etat.local, options.rfc2217, defauts, [&] { sale = true; });
    QString pourquoi;
    if (!serveur.ecouter(QHostAddress::LocalHost, quint16(*options.tcp), &pourquoi))
        return erreur(QStringLiteral("cannot listen on port %1: %2").arg(*options.tcp).arg(pourquoi), 1);
    // With port 0 the system picks the port; the one actually bound is printed.
    std::printf("TCP %d\nREADY\n", int(serveur.port()));
    std::fflush(stdout);

    QSocketNotifier signal(tubeSignal[0], QSocketNotifier::Read);
    QObject::connect(&signal, &QSocketNotifier::activated, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    // Saved once the changes of an exchange are all in.
    QTimer sauvegarde;
    QObject::connect(&sauvegarde, &QTimer::timeout, [&] {
        if (sale) sauver();
    });
    // Checked every 100 ms, so the changes of one exchange are written together.
    sauvegarde.start(100);
    QCoreApplication::exec();
    return sauver() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options;
    QString pourquoi;
    if (!LireOptions(app.arguments(), options, &pourquoi))
        return erreur(pourquoi + QStringLiteral(" (see --help)"), 2);
    if (options.aide) {
        std::fputs(TexteAide, stdout);
        return 0;
    }
    Poste::trace = options.trace;

    Etat etat;
    // A missing state file is not an error: the run starts from an empty state.
    if (!options.etat.isEmpty() && QFile::exists(options.etat) && !ChargerEtat(options.etat, etat, &pourquoi))
        return erreur(QStringLiteral("%1: %2").arg(options.etat, pourquoi), 1);
    if (options.dump) {
        if (options.etat.isEmpty() || !QFile::exists(options.etat))
            return erreur(QStringLiteral("--dump needs an existing --state file"), 2);
        std::fputs(qPrintable(DecrireEtat(etat)), stdout);
        return 0;
    }

    // Options are applied after loading, so they add to or change what the state file held.
    if (!PreparerEtat(options, etat, &pourquoi)) return erreur(pourquoi, 2);

    if (::pipe2(tubeSignal, O_CLOEXEC | O_NONBLOCK) != 0)
        return erreur(QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno))), 1);
    struct sigaction sa = {};
    sa.sa_handler = surSignal;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    if (options.tcp) return servirTcp(options, etat);

    Simulateur simulateur(etat, options.etat);
    if (!simulateur.demarrer(options.lienLocal, options.lienModem, &pourquoi)) return erreur(pourquoi, 1);
    // The state is saved once before serving, so the file reflects the options given.
    if (!simulateur.sauver()) return 1;
    return simulateur.servir();
}
