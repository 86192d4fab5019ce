// The automatic backup of a PointVal.kdb of n records (1,000,000 by default, about 390 MB;
// "--enregistrements=N" to change it) against a plain copy of the same file followed by its
// sync, in turn: Kad's copy through the engine's online backup alone, then with the layout check
// and SQLite's quick check of the copy (what the first start of a day runs, the frame showing its
// progress meanwhile). Prints each pair and the ratios to the plain copy.
#include "jeupointval.h"
#include "store/sauvegarde.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_enregistrements = 1000000;

// The plain copy: read and write in large blocks, then fsync of the copy.
bool CopieSimple(const QString& source, const QString& copie) {
    const int de = ::open(QFile::encodeName(source).constData(), O_RDONLY);
    const int vers = ::open(QFile::encodeName(copie).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = de >= 0 && vers >= 0;
    static char bloc[1 << 20];
    while (ok) {
        const ssize_t n = ::read(de, bloc, sizeof bloc);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = ::write(vers, bloc, size_t(n)) == n;
    }
    ok = ok && ::fsync(vers) == 0;
    if (de >= 0) ::close(de);
    if (vers >= 0) ::close(vers);
    return ok;
}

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
        if (!CopieSimple(source, copie)) state.SkipWithError("copie simple");
        const double simple = SecondesDepuis(t);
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
        std::printf(
            "copie simple + sync %.2f s ; copie Kad %.2f s (%.2f x) ; copie et contrôle %.2f s (%.2f x)\n",
            simple, seule, seule / simple, controlee, controlee / simple);
        state.counters["enregistrements"] = g_enregistrements;
        state.counters["simple_s"] = simple;
        state.counters["copie_s"] = seule;
        state.counters["copie_controle_s"] = controlee;
        state.counters["rapport"] = controlee / simple;
    }
}
BENCHMARK(copieControlee)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    g_enregistrements = EnregistrementsDemandes(&argc, argv, g_enregistrements);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
