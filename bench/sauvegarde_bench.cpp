// Cost of the check that keeps a damaged day-record file out of the backups: the copy of a
// PointVal.kdb of n records (1,000,000 by default, about 390 MB; "--enregistrements=N" to
// change it) through the engine's online backup alone, then with the layout check and
// SQLite's quick check of the copy. Prints both times, the check's own cost and the ratio.
#include "jeupointval.h"
#include "store/sauvegarde.h"

#include <benchmark/benchmark.h>

namespace {

int g_enregistrements = 1000000;

void copieControlee(benchmark::State& state) {
    std::fprintf(stderr, "Construction de %d enregistrements...\n", g_enregistrements);
    auto t = std::chrono::steady_clock::now();
    JeuPointVal jeu(g_enregistrements, 0, 0);
    std::fprintf(stderr, "  %.1f s, PointVal.kdb %.0f Mo\n", SecondesDepuis(t), double(jeu.taille()) / 1e6);
    const QString source = jeu.chemins().pointval;
    const QString copie = jeu.chemins().saveManu + QStringLiteral("/PointVal.kdb");
    QDir().mkpath(jeu.chemins().saveManu);
    for (auto _ : state) {
        QFile::remove(copie);
        t = std::chrono::steady_clock::now();
        if (CopierFichierDonnees(source, copie, false).issue != IssueCopie::Copiee)
            state.SkipWithError("copie");
        const double seule = SecondesDepuis(t);
        QFile::remove(copie);
        t = std::chrono::steady_clock::now();
        if (CopierFichierDonnees(source, copie, true).issue != IssueCopie::Copiee)
            state.SkipWithError("contrôle");
        const double controlee = SecondesDepuis(t);
        state.counters["enregistrements"] = g_enregistrements;
        state.counters["copie_s"] = seule;
        state.counters["copie_controle_s"] = controlee;
        state.counters["controle_s"] = controlee - seule;
        state.counters["rapport"] = controlee / seule;
    }
}
BENCHMARK(copieControlee)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    g_enregistrements = EnregistrementsDemandes(&argc, argv, g_enregistrements);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
