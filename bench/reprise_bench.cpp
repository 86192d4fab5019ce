// Start-up after an abnormal end, side by side with SQLite: on the same six keyed files, a
// PointVal.kdb of n records (1,000,000 by default, about 390 MB; "--enregistrements=N" to
// change it), one plain REINDEX of each file, then Kad's opening of the frame's files with
// the running flag left at 1, which rebuilds every key. Each works on a fresh copy of the
// files, in both orders. Prints the mean times and their ratio (the goal is 1.2 at most).
#include "app/demarrage.h"
#include "horlogefixe.h"
#include "jeupointval.h"
#include "punches/dates.h"
#include "store/reindex.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

int g_enregistrements = 1000000;

double reindexSqlite(const Chemins& c) {
    const auto t = std::chrono::steady_clock::now();
    for (const QString& chemin : {c.pointval, c.typmodem, c.personnel, c.onoff, c.datesave, c.parametre}) {
        int rc = 0;
        BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READWRITE, &rc);
        if (rc != SQLITE_OK || Executer(db.get(), QStringLiteral("REINDEX")) != SQLITE_OK) return -1;
    }
    return SecondesDepuis(t);
}

double repriseKad(const Chemins& c, int* etapes) {
    const auto t = std::chrono::steady_clock::now();
    Donnees donnees(c);
    const OuvertureCadre o =
        OuvrirFichiersDuCadre(donnees, [&] { ReindexerFichiers(donnees, [&](int) { ++*etapes; }); });
    const double s = SecondesDepuis(t);
    FermerFichiersDuCadre(donnees);
    return o.clesReconstruites && !o.sauvegardeFaite ? s : -1;
}

void repriseApresFinAnormale(benchmark::State& state) {
    HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
    std::fprintf(stderr, "Construction de %d enregistrements...\n", g_enregistrements);
    auto t = std::chrono::steady_clock::now();
    // Today's backup is made already: only the key rebuild is measured.
    JeuPointVal jeu(g_enregistrements, Aujourdhui(), 1);
    std::fprintf(stderr, "  %.1f s, PointVal.kdb %.0f Mo\n", SecondesDepuis(t), double(jeu.taille()) / 1e6);
    QTemporaryDir travail;
    const QString racine = travail.path() + QStringLiteral("/Kad");
    for (auto _ : state) {
        // Both orders, so that neither gains from the other's warm cache.
        double sqlite = 0, kad = 0;
        bool complete = true;
        for (int tour = 0; tour < 2; ++tour) {
            int etapes = 0;
            double s = 0, k = 0;
            if (tour == 0) {
                s = reindexSqlite(jeu.copier(racine));
                k = repriseKad(jeu.copier(racine), &etapes);
            } else {
                k = repriseKad(jeu.copier(racine), &etapes);
                s = reindexSqlite(jeu.copier(racine));
            }
            complete = complete && s >= 0 && k >= 0 && etapes == 6;
            std::fprintf(stderr, "  tour %d: REINDEX %.1f s, reprise %.1f s\n", tour + 1, s, k);
            sqlite += s;
            kad += k;
        }
        if (!complete) state.SkipWithError("reprise incomplète");
        state.counters["enregistrements"] = g_enregistrements;
        state.counters["reindex_sqlite_s"] = sqlite / 2;
        state.counters["reprise_kad_s"] = kad / 2;
        state.counters["rapport"] = kad / sqlite;
    }
}
BENCHMARK(repriseApresFinAnormale)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    g_enregistrements = EnregistrementsDemandes(&argc, argv, g_enregistrements);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
