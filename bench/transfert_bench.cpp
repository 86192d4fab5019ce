// Full-memory transfer from the KT2200 simulator paced at 9600 baud: how long the 422 reads of
// a full punch memory take, read whole as after Ctrl+Alt+T, against the time their bytes need on
// the line in both directions (requests and answers).
//
// The simulator is found through KT2200_SIM, else beside this build's tools. A pseudo-terminal
// has no speed of its own: the simulator keeps the line's pace both ways, taking a request only
// once its bytes would have arrived and sending each byte of an answer once its time has gone
// by, so the ratio to the line time cannot fall below 1; what lies above it is the link's own.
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
#include <benchmark/benchmark.h>

namespace {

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
    qputenv("KAD_COM1", sortie.mid(debut + 6, sortie.indexOf('\n', debut) - debut - 6).trimmed());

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
    liaison.OuvrirPort(1);

    double secondes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        commandes.AccrocherTerminal();
        valeurs.PointeurMemoire = Memoire::Fin;
        valeurs.MemoireEntiere = true;
        valeurs.PointeurLu = Memoire::Fin;
        state.ResumeTiming();
        QElapsedTimer chrono;
        chrono.start();
        commandes.TransfererMemoire();
        secondes += static_cast<double>(chrono.nsecsElapsed()) / 1e9;
        if (!valeurs.TransfertComplet) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    const double fil = SecondesSurLeFil();
    const double parTransfert =
        state.iterations() > 0 ? secondes / static_cast<double>(state.iterations()) : 0;
    state.counters["octets"] = Memoire::Taille;
    state.counters["fil_s"] = fil;
    state.counters["transfert_s"] = parTransfert;
    state.counters["rapport"] = parTransfert / fil;

    liaison.FermerPort();
    sim.terminate();
    sim.waitForFinished(5000);
}

} // namespace

BENCHMARK(BM_TransfertMemoirePleine)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
