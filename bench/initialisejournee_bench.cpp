// Daily initialisation of 500 employees over their 98 days: the first run of the day creates
// the empty day records, a second one finds them all. Prints employees and days per second.
#include "donneestemp.h"
#include "maintenance/initialisejournee.h"
#include "punches/dates.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int k_employes = 500;

// Each iteration builds a fresh temporary data set of 500 employees with timing paused, then times
// two calls of initialiser for the same day on the same data, so the second call meets the records
// the first one created.
void initialisation(benchmark::State& state) {
    const qint32 aujourdhui = TexteEnDate(QStringLiteral("16/04/2008"));
    for (auto _ : state) {
        state.PauseTiming();
        DonneesTemp d;
        d->acquerir(d->personnel);
        d->personnel.commencerLot();
        for (int carte = 1; carte <= k_employes; ++carte) {
            // The one buffer is reset for each card so that no field of the previous employee is
            // carried into the next record.
            PERSONNEL& per = d->personnel.tampon;
            per = PERSONNEL{};
            per.CARTE = static_cast<qint16>(carte);
            per.NOM = QStringLiteral("Nom%1").arg(carte);
            per.MATRICULE = QString::number(carte);
            per.DATE_EMBAUCHE = TexteEnDate(QStringLiteral("01/01/2000"));
            per.DATE_DEBAUCHE = TexteEnDate(QStringLiteral("31/12/2099"));
            d->personnel.ajouter();
        }
        d->personnel.viderLot();
        d->liberer(d->personnel);
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        const BilanInitialisation premier = InitialiseJourneeLogique::initialiser(*d, aujourdhui);
        const auto t1 = std::chrono::steady_clock::now();
        const BilanInitialisation second = InitialiseJourneeLogique::initialiser(*d, aujourdhui);
        const auto t2 = std::chrono::steady_clock::now();
        // The first call must create 98 × 500 = 49,000 day records and the second none; on failure
        // the run is flagged but the counters are still filled.
        if (premier.employes != k_employes || premier.crees != 98 * k_employes || second.crees != 0)
            state.SkipWithError("initialisation incomplète");

        const double creation = std::chrono::duration<double>(t1 - t0).count();
        const double verification = std::chrono::duration<double>(t2 - t1).count();
        state.counters["employes_par_s"] = k_employes / creation;
        // Rates come from the steady_clock spans, not the library's timer: for example, 49,000
        // days created in 2 s give 24,500 jours_par_s.
        state.counters["jours_par_s"] = 98.0 * k_employes / creation;
        state.counters["employes_par_s_deja_faits"] = k_employes / verification;
        std::printf("initialisation: %d employés en %.2f s (%.0f jours créés/s); "
                    "relancée le même jour: %.2f s (%.0f jours vérifiés/s)\n",
                    k_employes, creation, 98.0 * k_employes / creation, verification,
                    98.0 * k_employes / verification);
    }
}
// One iteration gives one fresh data set and one timed pair.
BENCHMARK(initialisation)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
