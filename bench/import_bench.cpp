// Raw punch import: 100,000 punches of 500 employees over 60 days, read in the order the
// terminals deliver them (terminal by terminal). Prints punches per second, and the ratio of
// the import's time to a plain bulk insert of as many day records as the import created,
// measured in the same run.
#include "donneestemp.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "punches/importorigine.h"
#include "punches/regles.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int k_employes = 500;
constexpr int k_jours = 60;
constexpr int k_pointages = 100000;

PERSONNEL employe(int carte) {
    PERSONNEL per;
    per.CARTE = static_cast<qint16>(carte);
    per.NOM = QStringLiteral("Nom%1").arg(carte);
    per.PRENOM = QStringLiteral("Prénom");
    per.MATRICULE = QStringLiteral("%1").arg(carte, 10, 10, QLatin1Char('0'));
    per.EXTENSION = 600;
    per.NOMBRE = 4;
    per.ARRONDI_ENTREE = per.ARRONDI_SORTIE = QStringLiteral("15");
    per.TOLERANCE_ENTREE = per.TOLERANCE_SORTIE = 5;
    per.DATE_EMBAUCHE = TexteEnDate(QStringLiteral("01/01/2000"));
    per.DATE_DEBAUCHE = TexteEnDate(QStringLiteral("31/12/2099"));
    per.AUTORISATION.fill(1);
    return per;
}

// Three punches a day, four on one day in three: 30,000 days make 100,000 punches.
QByteArray fichierBrut(qint32 premierJour) {
    QByteArray brut;
    brut.reserve(k_pointages * 26);
    int n = 0;
    for (int terminal = 1; terminal <= 4; ++terminal) {
        for (int j = 0; j < k_jours; ++j) {
            int jour = 0, mois = 0, annee = 0;
            DateEnJMA(premierJour + j, &jour, &mois, &annee);
            for (int carte = terminal; carte <= k_employes; carte += 4) {
                const int heures[] = {480 + carte % 30, 720, 810, 1020 + carte % 20};
                const int combien = (carte + j) % 3 == 0 ? 4 : 3;
                for (int k = 0; k < combien; ++k, ++n)
                    brut += LigneOrigine(carte, jour, mois, annee, heures[k] / 60, heures[k] % 60, terminal)
                                .toLatin1() +
                            "\r\n";
            }
        }
    }
    Q_ASSERT(n == k_pointages);
    return brut;
}

void importOrigine(benchmark::State& state) {
    HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
    const qint32 premierJour = Aujourdhui() - k_jours;
    for (auto _ : state) {
        state.PauseTiming();
        DonneesTemp d;
        d->acquerir(d->personnel);
        d->personnel.commencerLot();
        for (int carte = 1; carte <= k_employes; ++carte) {
            d->personnel.tampon = employe(carte);
            d->personnel.ajouter();
        }
        d->personnel.viderLot();
        d->liberer(d->personnel);
        {
            QFile f(d->chemins().origine);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(fichierBrut(premierJour));
        }
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        BilanImport bilan;
        const auto issue = ImportOrigine::importer(*d, &bilan);
        const auto t1 = std::chrono::steady_clock::now();
        if (issue != ImportOrigine::Issue::Archive || bilan.lus != k_pointages)
            state.SkipWithError("import incomplet");

        // The same number of day records, added plainly in bulk mode on a fresh store.
        state.PauseTiming();
        DonneesTemp temoin;
        temoin->acquerir(temoin->pointval);
        const PERSONNEL per = employe(1);
        state.ResumeTiming();
        const auto t2 = std::chrono::steady_clock::now();
        temoin->pointval.commencerLot();
        for (int i = 0; i < bilan.crees; ++i) {
            POINTVAL& pov = temoin->pointval.tampon;
            pov = JourVide(per, premierJour + i / k_employes);
            pov.CARTE = static_cast<qint16>(1 + i % k_employes);
            pov.NOM = QStringLiteral("Nom%1").arg(pov.CARTE);
            pov.MATRICULE = QStringLiteral("%1").arg(pov.CARTE, 10, 10, QLatin1Char('0'));
            pov.POINTAGE_ORIGINE[0] = pov.POINTAGE_PROGRAMME[0] = pov.POINTAGE_UTILISATEUR[0] = 480;
            temoin->pointval.ajouter();
        }
        temoin->pointval.viderLot();
        const auto t3 = std::chrono::steady_clock::now();
        temoin->liberer(temoin->pointval);

        const double import = std::chrono::duration<double>(t1 - t0).count();
        const double insertion = std::chrono::duration<double>(t3 - t2).count();
        state.counters["pointages_par_s"] = k_pointages / import;
        state.counters["jours_crees"] = bilan.crees;
        state.counters["rapport_insertion"] = import / insertion;
        std::printf("import: %d pointages en %.2f s, %.0f pointages/s; %d jours créés; "
                    "insertion simple de %d jours: %.2f s; rapport %.1f\n",
                    k_pointages, import, k_pointages / import, bilan.crees, bilan.crees, insertion,
                    import / insertion);
    }
}
BENCHMARK(importOrigine)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
