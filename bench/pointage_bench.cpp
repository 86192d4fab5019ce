// The punch list over 200,000 day records (500 employees x 400 days): the first page as the
// list opens it (first and last rows for the thumb, then one page), for "Tous" and for a filter
// that passes one record in a thousand, each next to a plain ordered scan of the whole table
// in the same run. Prints the times and how many records each opening read.
#include "donneestemp.h"
#include "punches/dates.h"
#include "punches/regles.h"
#include "review/lecteurpointage.h"
#include "store/fichiers.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int k_employes = 500;
constexpr int k_jours = 400;
constexpr int k_page = 30;

struct Jeu {
    std::unique_ptr<DonneesTemp> d;
    qint32 premier = 0;
};

// Built once: in the list's date-and-card order every 1000th record holds three punches (odd),
// the others four.
Jeu& jeu() {
    static Jeu j = [] {
        Jeu r;
        r.d = std::make_unique<DonneesTemp>();
        Donnees& d = **r.d;
        r.premier = DateSerie(1, 1, 2008);
        d.acquerir(d.personnel);
        d.acquerir(d.pointval);
        d.personnel.commencerLot();
        for (int c = 1; c <= k_employes; ++c) {
            PERSONNEL& per = d.personnel.tampon;
            per = PERSONNEL{};
            per.CARTE = qint16(c);
            per.NOM = QStringLiteral("Nom%1").arg(c, 4, 10, QLatin1Char('0'));
            per.PRENOM = QStringLiteral("Prénom");
            per.MATRICULE = QString::number(c);
            per.NOMBRE = 4;
            d.personnel.ajouter();
        }
        d.personnel.viderLot();
        d.pointval.commencerLot();
        for (int c = 1; c <= k_employes; ++c) {
            PERSONNEL per;
            per.CARTE = qint16(c);
            per.NOM = QStringLiteral("Nom%1").arg(c, 4, 10, QLatin1Char('0'));
            per.PRENOM = QStringLiteral("Prénom");
            per.MATRICULE = QString::number(c);
            for (int jour = 0; jour < k_jours; ++jour) {
                POINTVAL pov = JourVide(per, r.premier + jour);
                const int rang = jour * k_employes + (c - 1);
                const int punches = rang % 1000 == 999 ? 3 : 4;
                const qint16 heures[] = {480, 720, 780, 1020};
                for (int i = 0; i < punches; ++i)
                    pov.POINTAGE_ORIGINE[i] = pov.POINTAGE_PROGRAMME[i] = pov.POINTAGE_UTILISATEUR[i] =
                        heures[i];
                pov.TOTAL = TotalDesPaires(pov.POINTAGE_UTILISATEUR);
                d.pointval.tampon = pov;
                d.pointval.ajouter();
            }
        }
        d.pointval.viderLot();
        return r;
    }();
    return j;
}

double secondes(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Every record in the first tab's order, read by SQLite alone.
double balayage(qint64* lignes) {
    Donnees& d = **jeu().d;
    sqlite3* db = d.connexion().db();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM pointval.\"POINTVAL\" ORDER BY \"DATE\", \"CARTE\"", -1, &st,
                       nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    *lignes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++*lignes;
    const double t = secondes(t0);
    sqlite3_finalize(st);
    return t;
}

void ouverture(benchmark::State& state, FiltreStatut filtre, const char* nom) {
    Jeu& j = jeu();
    Donnees& d = **j.d;
    SelectionPointage s;
    s.dateDebut = j.premier;
    s.dateFin = j.premier + k_jours - 1;
    s.carteDebut = 1;
    s.carteFin = k_employes;
    s.filtre = filtre;
    s.onglet = 1;
    for (auto _ : state) {
        LecteurPointage l(d.pointval, d.personnel);
        const auto t0 = std::chrono::steady_clock::now();
        l.definirSelection(s);
        POINTVAL premier, dernier;
        int code = 0;
        l.extremites(&premier, &dernier, &code);
        const qint64 lusExtremites = l.lus();
        PagePointage page;
        code = l.premierePage(k_page, &page);
        const double t = secondes(t0);
        if (code != FichierOk || page.size() != k_page) state.SkipWithError("page incomplète");
        qint64 lignes = 0;
        const double scan = balayage(&lignes);
        state.counters["page_ms"] = t * 1000;
        state.counters["balayage_ms"] = scan * 1000;
        std::printf(
            "%s: première page de %d lignes en %.1f ms (%lld enregistrements lus pour la page, %lld pour "
            "les extrémités); balayage SQLite ordonné de %lld enregistrements: %.1f ms\n",
            nom, int(page.size()), t * 1000, static_cast<long long>(l.lus()),
            static_cast<long long>(lusExtremites), static_cast<long long>(lignes), scan * 1000);
    }
}

void tous(benchmark::State& state) {
    ouverture(state, FiltreStatut::Tous, "Tous");
}
void impairs(benchmark::State& state) {
    ouverture(state, FiltreStatut::Impairs, "Pointages impairs (1 sur 1000)");
}
BENCHMARK(tous)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(impairs)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
