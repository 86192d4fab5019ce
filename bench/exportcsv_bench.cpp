// The payroll export over a large day-record file (--enregistrements=N, 200,000 by default, of
// 500 employees), by day, week and period, into memory; beside it report 7 over the same
// selection, which reads the same records (twice). Prints the time of each, the records read
// per second and the size of the CSV.
#include "jeupointval.h"
#include "reports/executionrapport.h"
#include "reports/exportcsv.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

int g_enregistrements = 200000;

ParametresRapport Selection(int enregistrements) {
    ParametresRapport p;
    p.sorte = SorteRapport::TotalPeriode;
    p.tri = TriRapport::Carte;
    p.carteDebut = 0;
    p.carteFin = 9999;
    p.dateDebut = 75000;
    p.dateFin = 75000 + enregistrements / 500;
    p.titre = QStringLiteral("Total de la période");
    return p;
}

void Export(benchmark::State& state) {
    static JeuPointVal jeu(g_enregistrements, 0, 0);
    const auto par = static_cast<RegroupementTotaux>(state.range(0));
    const ParametresRapport p = Selection(g_enregistrements);
    for (auto _ : state) {
        Donnees d(jeu.chemins());
        QBuffer sortie;
        sortie.open(QIODevice::WriteOnly);
        const auto t0 = std::chrono::steady_clock::now();
        if (!ExporterTotaux(d, p, par, sortie)) state.SkipWithError("export interrompu");
        const double secondes = SecondesDepuis(t0);
        state.counters["export_s"] = secondes;
        state.counters["enregistrements_par_s"] = g_enregistrements / secondes;
        state.counters["csv_Kio"] = double(sortie.size()) / 1024.0;
    }
}
BENCHMARK(Export)
    ->Arg(int(RegroupementTotaux::Jour))
    ->Arg(int(RegroupementTotaux::Semaine))
    ->Arg(int(RegroupementTotaux::Periode))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void Rapport7(benchmark::State& state) {
    static JeuPointVal jeu(g_enregistrements, 0, 0);
    const ParametresRapport p = Selection(g_enregistrements);
    for (auto _ : state) {
        Donnees d(jeu.chemins());
        const auto t0 = std::chrono::steady_clock::now();
        const QList<PageRapport> pages = GenererRapport(d, p);
        state.counters["rapport_s"] = SecondesDepuis(t0);
        state.counters["pages"] = double(pages.size());
    }
}
BENCHMARK(Rapport7)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    g_enregistrements = EnregistrementsDemandes(&argc, argv, 200000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
