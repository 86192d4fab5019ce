// kt2200-sim: KT2200 terminals and a Hayes modem on pseudo-terminals, the peer of Kad's serial
// link in integration tests and demonstrations. See README.md and --help.

#include "etat.h"
#include "modem.h"
#include "options.h"
#include "poste.h"
#include "pty.h"

#include <QCoreApplication>
#include <QFile>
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

int tubeSignal[2] = {-1, -1};

void surSignal(int) {
    const char c = 0;
    [[maybe_unused]] const ssize_t n = ::write(tubeSignal[1], &c, 1);
}

qint64 maintenantMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int erreur(const QString& texte, int code) {
    std::fprintf(stderr, "kt2200-sim: %s\n", qPrintable(texte));
    return code;
}

// The simulation itself: terminals on their lines, the modem, the loop that serves them.
class Simulateur {
public:
    Simulateur(Etat& etat, QString cheminEtat)
        : m_etat(etat)
        , m_cheminEtat(std::move(cheminEtat)) {}
    ~Simulateur() {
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
    Etat& m_etat;
    QString m_cheminEtat;
    Pty m_ptyLocal, m_ptyModem;
    std::unique_ptr<Poste> m_local;
    std::unique_ptr<Modem> m_modem;
    std::vector<std::unique_ptr<Poste>> m_distants;
    QStringList m_liens;
    bool m_sale = false;
};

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

bool Simulateur::demarrer(const QString& lienLocal, const QString& lienModem, QString* pourquoi) {
    const auto change = [this] { m_sale = true; };
    if (m_etat.local) {
        if (!m_ptyLocal.ouvrir(pourquoi) || !lier(m_ptyLocal, lienLocal, pourquoi)) return false;
        m_local = std::make_unique<Poste>(
            *m_etat.local, QStringLiteral("local"),
            [this](const QByteArray& o) { m_ptyLocal.ecrire(o, m_etat.cadence); }, change);
    }
    if (m_etat.modem) {
        if (!m_ptyModem.ouvrir(pourquoi) || !lier(m_ptyModem, lienModem, pourquoi)) return false;
        m_modem =
            std::make_unique<Modem>([this](const QByteArray& o) { m_ptyModem.ecrire(o, m_etat.cadence); });
        m_modem->gardeMs = m_etat.gardeMs;
        m_modem->delaiNumerotationMs = m_etat.delaiNumerotationMs;
        m_modem->echoSansCr = m_etat.echoSansCr;
        m_modem->ignoreEchoOff = m_etat.ignoreEchoOff;
        for (Etat::Distant& d : m_etat.distants) {
            auto poste = std::make_unique<Poste>(*d.terminal, d.numero, Sortie(), change);
            Poste* p = poste.get();
            poste->setSortie([this, p](const QByteArray& o) { m_modem->depuisDistant(p, o); });
            m_modem->ajouterDistant(d.numero, p);
            m_distants.push_back(std::move(poste));
        }
    }
    return true;
}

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

int Simulateur::servir() {
    std::printf("%s", m_local ? qPrintable(QStringLiteral("LOCAL %1\n").arg(m_ptyLocal.chemin)) : "");
    std::printf("%s", m_modem ? qPrintable(QStringLiteral("MODEM %1\n").arg(m_ptyModem.chemin)) : "");
    std::printf("READY\n");
    std::fflush(stdout);

    for (;;) {
        std::optional<qint64> echeance = m_local ? m_local->prochaineEcheance() : std::nullopt;
        if (m_modem)
            if (const auto e = m_modem->prochaineEcheance(); e && (!echeance || *e < *echeance)) echeance = e;
        const int attente = echeance ? int(std::max<qint64>(0, *echeance - maintenantMs() + 1)) : -1;

        pollfd fds[3] = {
            {tubeSignal[0], POLLIN, 0}, {m_ptyLocal.maitre, POLLIN, 0}, {m_ptyModem.maitre, POLLIN, 0}};
        const int pret = ::poll(fds, 3, attente);
        if (pret < 0 && errno != EINTR)
            return erreur(QStringLiteral("poll: %1").arg(QString::fromLocal8Bit(std::strerror(errno))), 1);
        if (pret > 0 && fds[0].revents) break;
        for (int i : {1, 2}) {
            if (pret <= 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char tampon[512];
            const ssize_t n = ::read(fds[i].fd, tampon, sizeof tampon);
            if (n <= 0) {
                ::usleep(10000); // the line is down for the moment; do not spin
                continue;
            }
            const QByteArray octets(tampon, n);
            if (m_etat.cadence) std::this_thread::sleep_until((i == 1 ? m_ptyLocal : m_ptyModem).arrivee(n));
            if (i == 1)
                m_local->recevoir(octets, maintenantMs());
            else
                m_modem->recevoir(octets, maintenantMs());
        }
        const qint64 t = maintenantMs();
        if (m_local) m_local->echeance(t);
        if (m_modem) m_modem->echeance(t);
        if (m_sale) sauver();
    }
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
    if (!options.etat.isEmpty() && QFile::exists(options.etat) && !ChargerEtat(options.etat, etat, &pourquoi))
        return erreur(QStringLiteral("%1: %2").arg(options.etat, pourquoi), 1);
    if (options.dump) {
        if (options.etat.isEmpty() || !QFile::exists(options.etat))
            return erreur(QStringLiteral("--dump needs an existing --state file"), 2);
        std::fputs(qPrintable(DecrireEtat(etat)), stdout);
        return 0;
    }

    if (options.local && !etat.local) etat.local = std::make_unique<Terminal>();
    etat.modem = etat.modem || options.modem;
    for (const QString& numero : options.distants)
        if (!etat.distant(numero)) etat.distants.push_back({numero, std::make_unique<Terminal>()});
    if (options.cadence) etat.cadence = *options.cadence;
    if (options.gardeMs) etat.gardeMs = *options.gardeMs;
    if (options.delaiNumerotationMs) etat.delaiNumerotationMs = *options.delaiNumerotationMs;
    etat.echoSansCr = options.echoSansCr;
    etat.ignoreEchoOff = options.ignoreEchoOff;
    if (!etat.local && !etat.modem)
        return erreur(QStringLiteral("nothing to simulate: give --local, --modem or --remote (see --help)"),
                      2);

    const auto appliquer = [&](Terminal& t, const QList<OptionTerminal>& propres, const QString& nom) {
        bool remis = false;
        if (AppliquerOptions(t, options.communes, &remis, &pourquoi) &&
            AppliquerOptions(t, propres, &remis, &pourquoi))
            return true;
        erreur(QStringLiteral("%1: %2").arg(nom, pourquoi), 2);
        return false;
    };
    if (etat.local && !appliquer(*etat.local, options.pourLocal, QStringLiteral("local terminal"))) return 2;
    for (Etat::Distant& d : etat.distants)
        if (!appliquer(*d.terminal, options.pourDistant.value(d.numero),
                       QStringLiteral("terminal ") + d.numero))
            return 2;

    if (::pipe2(tubeSignal, O_CLOEXEC | O_NONBLOCK) != 0)
        return erreur(QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno))), 1);
    struct sigaction sa = {};
    sa.sa_handler = surSignal;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    Simulateur simulateur(etat, options.etat);
    if (!simulateur.demarrer(options.lienLocal, options.lienModem, &pourquoi)) return erreur(pourquoi, 1);
    if (!simulateur.sauver()) return 1;
    return simulateur.servir();
}
