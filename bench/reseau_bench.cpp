// Full-memory transfer from a terminal behind a serial device server, over loopback TCP: how
// long the 422 reads of a full punch memory take, read whole as after Ctrl+Alt+T, against the
// time the same bytes (requests and answers) need on a serial line at the configured 9600 baud.
// The device server is the simulator's, raw or RFC 2217, on a thread of its own in this process
// (tests/terminal/simulateurtcp.h); it answers at once, so the ratio shows what TCP and the link
// cost per exchange next to the line time an office had with its modem.
#include "horlogefixe.h"
#include "kadtemp.h"
#include "simulateurtcp.h"
#include "store/origine.h"
#include "terminal/commandes.h"
#include "terminal/commlnk.h"
#include "terminal/journal.h"
#include "terminal/liaison.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Punches filling the 6324 bytes of the punch memory exactly (see the simulator test).
QStringList OptionsMemoirePleine() {
    QStringList options;
    for (int carte = 101; carte <= 6295; ++carte)
        options << QStringLiteral("--punch") << QStringLiteral("%1,12/03/2008,14.30").arg(carte);
    return options;
}

// Bytes on the line for a full memory: each read is a 10-byte request and a (count + 6)-byte answer.
double SecondesSurLeFil(int bauds) {
    qint64 octets = 0;
    for (int reste = Memoire::Taille; reste > 0; reste -= 15)
        octets += 10 + qMin(15, reste) + 6;
    return static_cast<double>(octets) * 10.0 / bauds; // 8 data bits, start and stop
}

void BM_TransfertReseau(benchmark::State& state) {
    const bool rfc2217 = state.range(0) != 0;
    simulation::SimulateurTcp sim;
    if (!sim.demarrer(OptionsMemoirePleine() + (rfc2217 ? QStringList{"--rfc2217"} : QStringList{}))) {
        state.SkipWithError(qPrintable(sim.erreurs()));
        return;
    }
    KadTemp kad;
    HorlogeFixe pc(QDateTime(QDate(2008, 3, 20), QTime(10, 0)));
    FichierOrigine origine(kad.chemin(QStringLiteral("Origin00.txt")));
    CommLnk comm;
    const int bauds = 9600;
    comm.setSettings(QStringLiteral("%1,N,8,1").arg(bauds));
    comm.setTempoReceive(100);
    const int voie = CommLnk::VoieReseau(2);
    comm.setAdresseReseau(voie, {QStringLiteral("127.0.0.1"), sim.port(), rfc2217});
    Journal journal;
    Liaison liaison(comm, journal);
    PointeuseQT pointeuse;
    pointeuse.NUM_QT = 2;
    pointeuse.ADR_QT = comm.adresseReseau(voie).texte();
    ValeursTransfert valeurs;
    CommandesTerminal commandes(liaison, pointeuse, valeurs);
    commandes.setFichierOrigine(&origine);
    liaison.OuvrirPort(static_cast<quint8>(voie));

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
    const double fil = SecondesSurLeFil(bauds);
    const double parTransfert =
        state.iterations() > 0 ? secondes / static_cast<double>(state.iterations()) : 0;
    state.counters["octets"] = Memoire::Taille;
    state.counters["fil_s"] = fil;
    state.counters["transfert_s"] = parTransfert;
    state.counters["rapport"] = parTransfert / fil;
    std::printf("%s : transfert %.3f s, fil à %d bauds %.3f s, rapport %.4f\n",
                rfc2217 ? "RFC 2217" : "TCP brut", parTransfert, bauds, fil, parTransfert / fil);
    liaison.FermerPort();
}

} // namespace

BENCHMARK(BM_TransfertReseau)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
