// Day records through the keyed file engine: 100,000 added in bulk mode, then read back in
// K_DATE_CARTE order. Prints records per second for both.
#include "donneestemp.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int k_enregistrements = 100000;
constexpr int k_employes = 500;

POINTVAL jour(int i) {
    POINTVAL v;
    // Cards run from 1 to 500 and wrap: i = 0 gives card 1, i = 499 gives card 500 and i = 500
    // gives card 1 again, while DATE rises by one every 500 records, so no date and card pair
    // repeats.
    const int carte = 1 + i % k_employes;
    v.CARTE = qint16(carte);
    v.NOM = QStringLiteral("Nom%1").arg(carte);
    v.PRENOM = QStringLiteral("Prénom");
    v.MATRICULE = QStringLiteral("%1").arg(carte, 10, 10, QLatin1Char('0'));
    v.DATE = 80000 + i / k_employes;
    v.viderPointages();
    v.POINTAGE_ORIGINE[0] = 480;
    v.POINTAGE_ORIGINE[1] = 720;
    // TOTAL equals 720 - 480, the gap between the two punches set just above, and all three punch
    // arrays end up with the same values.
    v.POINTAGE_PROGRAMME = v.POINTAGE_UTILISATEUR = v.POINTAGE_ORIGINE;
    v.TOTAL = 240;
    return v;
}

void ajoutEnLotPuisLecture(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        DonneesTemp d;
        d->acquerir(d->pointval);
        auto& pov = d->pointval;
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        pov.commencerLot();
        for (int i = 0; i < k_enregistrements; ++i) {
            pov.tampon = jour(i);
            if (pov.ajouter() != FichierOk) state.SkipWithError("ajout refusé");
        }
        // viderLot is called before t1, so whatever the batch still holds is counted in the adding
        // time.
        pov.viderLot();
        const auto t1 = std::chrono::steady_clock::now();

        int lus = 0;
        pov.positionnerCle(POV::K_DATE_CARTE);
        while (pov.suivant() == FichierOk)
            ++lus;
        const auto t2 = std::chrono::steady_clock::now();
        // A count other than 100,000 marks the run as failed, yet the counters below are still
        // set.
        if (lus != k_enregistrements) state.SkipWithError("lecture incomplète");

        const double ajout = std::chrono::duration<double>(t1 - t0).count();
        const double lecture = std::chrono::duration<double>(t2 - t1).count();
        state.counters["ajout_par_s"] = k_enregistrements / ajout;
        state.counters["lecture_par_s"] = k_enregistrements / lecture;
    }
}
BENCHMARK(ajoutEnLotPuisLecture)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
