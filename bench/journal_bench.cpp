// The correction log: a "Sauver" of a week whose seven days all changed (seven day records
// written, each with its log entry in one transaction over both files), next to the same
// seven day records rewritten alone; and the reading of a log of 20,000 entries in order.
#include "donneestemp.h"
#include "employes.h"
#include "review/journalcorrections.h"
#include "review/semainecorrection.h"
#include "store/fichiers.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int k_entrees = 20000;
const qint32 k_lundi = D(QStringLiteral("14/04/2008"));

struct Jeu {
    std::unique_ptr<DonneesTemp> d;
};

Jeu& jeu() {
    static Jeu jeuUnique = [] {
        Jeu r;
        r.d = std::make_unique<DonneesTemp>();
        Donnees& d = **r.d;
        d.acquerir(d.personnel);
        d.acquerir(d.pointval);
        const PERSONNEL per = Employe(42, QStringLiteral("Martin"));
        d.personnel.tampon = per;
        d.personnel.ajouter();
        for (int j = 0; j < 7; ++j) {
            d.pointval.tampon = AvecPointages(per, k_lundi + j, {480, 720, 780, 1020});
            d.pointval.ajouter();
        }
        return r;
    }();
    return jeuUnique;
}

// Saves the week with every day's exit typed again, alternating between two values.
void semaineAvecJournal(benchmark::State& etat) {
    Donnees& d = **jeu().d;
    SemaineCorrection s(d);
    s.choisirEmploye(42);
    s.chargerSemaine(k_lundi);
    int tour = 0;
    for (auto _ : etat) {
        const QString sortie = tour++ % 2 ? QStringLiteral("17") : QStringLiteral("17.30");
        for (int j = 1; j <= 7; ++j)
            s.saisir(j, 4, sortie);
        if (s.sauverSansQuestion() != IssueSauvegarde::Complete) etat.SkipWithError("sauvegarde");
    }
    etat.counters["jours/s"] =
        benchmark::Counter(7.0 * double(etat.iterations()), benchmark::Counter::kIsRate);
}

// The same seven rewrites without the log, one commit each as the grid makes them.
void semaineSansJournal(benchmark::State& etat) {
    Donnees& d = **jeu().d;
    int tour = 0;
    for (auto _ : etat) {
        const qint16 sortie = tour++ % 2 ? 1020 : 1050;
        for (int j = 0; j < 7; ++j) {
            d.pointval.effacerTampon();
            d.pointval.tampon.CARTE = 42;
            d.pointval.tampon.DATE = k_lundi + j;
            d.pointval.lire(POV::K_CARTE_DATE);
            d.pointval.tampon.POINTAGE_UTILISATEUR[3] = sortie;
            d.pointval.reecrire();
        }
    }
    etat.counters["jours/s"] =
        benchmark::Counter(7.0 * double(etat.iterations()), benchmark::Counter::kIsRate);
}

void lecture(benchmark::State& etat) {
    static std::unique_ptr<DonneesTemp> d = [] {
        auto r = std::make_unique<DonneesTemp>();
        Donnees& dd = **r;
        dd.acquerir(dd.correction);
        dd.correction.commencerLot();
        for (int n = 1; n <= k_entrees; ++n) {
            CORRECTION& e = dd.correction.tampon;
            e = CORRECTION{};
            e.NUMERO = n;
            e.CARTE = qint16(n % 500 + 1);
            e.JOUR = k_lundi + n / 500;
            e.OPERATEUR = QStringLiteral("marie");
            e.POINTAGE_AVANT.fill(POINTAGE_VIDE);
            e.POINTAGE_APRES.fill(POINTAGE_VIDE);
            dd.correction.ajouter();
        }
        dd.correction.viderLot();
        dd.liberer(dd.correction);
        return r;
    }();
    for (auto _ : etat) {
        const QList<CORRECTION> entrees = LireJournalCorrections((*d)->chemins());
        if (entrees.size() != k_entrees) etat.SkipWithError("entrées");
        benchmark::DoNotOptimize(entrees.size());
    }
    etat.counters["entrées/s"] =
        benchmark::Counter(double(k_entrees) * double(etat.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(semaineAvecJournal)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(semaineSansJournal)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(lecture)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
