// Full-memory transfer from the KT2200 simulator paced at 9600 baud: the 422 reads of a full punch
// memory, read whole as after Ctrl+Alt+T, by Kad and by a plain program in turn, pair after pair.
//
// The plain program sends the same request frames straight to the pseudo-terminal and reads each
// answer's bytes as soon as they come, nothing else. The simulator keeps the line's pace both ways
// (a request is taken once its bytes would have arrived, each byte of an answer is sent once its
// time has gone by) but oversleeps a little on a busy machine: the plain program's time against the
// time the bytes need on the line is that error, measured in the same run; Kad's time against the
// plain program's is what the link itself adds, with the simulator's error taken out.
//
// The simulator is found through KT2200_SIM, else beside this build's tools. --paires=N (3 by
// default) sets the number of pairs.
#include "horlogefixe.h"
#include "kadtemp.h"
#include "store/origine.h"
#include "terminal/commandes.h"
#include "terminal/commlnk.h"
#include "terminal/journal.h"
#include "terminal/liaison.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

int g_paires = 3;

QString CheminSimulateur() {
    const QByteArray env = qgetenv("KT2200_SIM");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    const QString moi = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(moi).absolutePath() + QStringLiteral("/../tools/kt2200-sim/kt2200-sim");
}

// Punches filling the 6324 bytes of the punch memory exactly (see the simulator test).
QStringList OptionsMemoirePleine() {
    QStringList options;
    for (int carte = 101; carte <= 6295; ++carte)
        options << QStringLiteral("--punch") << QStringLiteral("%1,12/03/2008,14.30").arg(carte);
    return options;
}

// Bytes on the line for a full memory: each read is a 10-byte request and a (count + 6)-byte answer.
double SecondesSurLeFil() {
    qint64 octets = 0;
    for (int reste = Memoire::Taille; reste > 0; reste -= 15)
        octets += 10 + qMin(15, reste) + 6;
    return static_cast<double>(octets) * 10.0 / 9600.0; // 8 data bits, start and stop
}

// The plain program: "DR" frames (02 01 05 'D' 'R' address count 03 xor) written to the device,
// each answer read to its last byte. Returns the seconds taken, or -1 when an answer is short.
double LectureSimple(const QByteArray& peripherique) {
    const int fd = ::open(peripherique.constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) return -1;
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetspeed(&t, B9600);
    tcsetattr(fd, TCSANOW, &t);
    tcflush(fd, TCIOFLUSH);
    QElapsedTimer chrono;
    chrono.start();
    bool complet = true;
    int adresse = Memoire::Debut;
    for (int reste = Memoire::Taille; reste > 0 && complet; reste -= 15) {
        const int nombre = qMin(15, reste);
        unsigned char trame[10] = {0x02,
                                   0x01,
                                   0x05,
                                   'D',
                                   'R',
                                   static_cast<unsigned char>(adresse >> 8),
                                   static_cast<unsigned char>(adresse & 0xff),
                                   static_cast<unsigned char>(nombre),
                                   0x03,
                                   0};
        for (int i = 1; i <= 7; ++i)
            trame[9] ^= trame[i];
        complet = ::write(fd, trame, sizeof trame) == static_cast<ssize_t>(sizeof trame);
        char reponse[64];
        int recus = 0;
        while (complet && recus < nombre + 6) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) {
                complet = false;
                break;
            }
            const ssize_t n = ::read(fd, reponse + recus, sizeof reponse - std::size_t(recus));
            if (n <= 0) complet = false;
            recus += int(n);
        }
        adresse += nombre;
    }
    const double secondes = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
    ::close(fd);
    return complet ? secondes : -1;
}

double Mediane(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

void BM_TransfertMemoirePleine(benchmark::State& state) {
    QProcess sim;
    sim.setProgram(CheminSimulateur());
    sim.setArguments(QStringList{"--local", "--pace"} + OptionsMemoirePleine());
    sim.start();
    QByteArray sortie;
    while (!sortie.contains("READY\n") && sim.waitForReadyRead(30000))
        sortie += sim.readAllStandardOutput();
    const qsizetype debut = sortie.indexOf("LOCAL ");
    if (debut < 0) {
        state.SkipWithError("kt2200-sim did not start");
        return;
    }
    const QByteArray peripherique = sortie.mid(debut + 6, sortie.indexOf('\n', debut) - debut - 6).trimmed();
    qputenv("KAD_COM1", peripherique);

    KadTemp kad;
    HorlogeFixe pc(QDateTime(QDate(2008, 3, 20), QTime(10, 0)));
    FichierOrigine origine(kad.chemin(QStringLiteral("Origin00.txt")));
    CommLnk comm;
    comm.setSettings(QStringLiteral("9600,N,8,1"));
    comm.setTempoReceive(30);
    Journal journal;
    Liaison liaison(comm, journal);
    PointeuseQT pointeuse;
    pointeuse.NUM_QT = 1;
    ValeursTransfert valeurs;
    CommandesTerminal commandes(liaison, pointeuse, valeurs);
    commandes.setFichierOrigine(&origine);

    const double fil = SecondesSurLeFil();
    QList<double> rapports, erreurs;
    for (auto _ : state) {
        for (int paire = 1; paire <= g_paires; ++paire) {
            liaison.OuvrirPort(1);
            commandes.AccrocherTerminal();
            valeurs.PointeurMemoire = Memoire::Fin;
            valeurs.MemoireEntiere = true;
            valeurs.PointeurLu = Memoire::Fin;
            QElapsedTimer chrono;
            chrono.start();
            commandes.TransfererMemoire();
            const double kadS = static_cast<double>(chrono.nsecsElapsed()) / 1e9;
            liaison.FermerPort();
            if (!valeurs.TransfertComplet) {
                state.SkipWithError("transfer failed");
                break;
            }
            const double simple = LectureSimple(peripherique);
            if (simple <= 0) {
                state.SkipWithError("plain read failed");
                break;
            }
            rapports.append(kadS / simple);
            erreurs.append(simple / fil - 1);
            std::printf("paire %d : Kad %.2f s, lecture simple %.2f s, fil %.2f s (erreur du simulateur "
                        "%+.1f %%), rapport Kad / simple %.2f x\n",
                        paire, kadS, simple, fil, 100 * (simple / fil - 1), kadS / simple);
        }
    }
    if (!rapports.isEmpty()) {
        std::printf("rapport Kad / lecture simple : médiane %.2f x (de %.2f à %.2f); erreur du simulateur de "
                    "%+.1f %% à %+.1f %%\n",
                    Mediane(rapports), *std::min_element(rapports.begin(), rapports.end()),
                    *std::max_element(rapports.begin(), rapports.end()),
                    100 * *std::min_element(erreurs.begin(), erreurs.end()),
                    100 * *std::max_element(erreurs.begin(), erreurs.end()));
        state.counters["fil_s"] = fil;
        state.counters["rapport"] = Mediane(rapports);
        state.counters["erreur_simulateur"] = Mediane(erreurs);
    }
    sim.terminate();
    sim.waitForFinished(5000);
}

} // namespace

BENCHMARK(BM_TransfertMemoirePleine)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
    int j = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--paires=", 9) == 0)
            g_paires = qMax(1, std::atoi(argv[i] + 9));
        else
            argv[j++] = argv[i];
    }
    argc = j;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
