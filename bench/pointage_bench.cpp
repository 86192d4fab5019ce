// The punch list over 200,000 day records (500 employees x 400 days): the first page as the
// list opens it (first and last rows for the thumb, then one page), for "Tous" and for a filter
// that passes one record in a thousand, against the same indexed query run by a plain SQLite
// program in the same run: the first and the last record in the first tab's order (date, card),
// then records in that order until a page of rows passes the filter (each end too), every column
// read as what it holds. Kad and
// the plain program take turns; each pair prints its ratio, the run their median.
#include "donneestemp.h"
#include "lecturecolonnes.h"
#include "punches/dates.h"
#include "punches/regles.h"
#include "review/lecteurpointage.h"
#include "store/fichiers.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// The plain program: the view's query written out (inactive records and the two ranges left out,
// the first tab's key order), prepared and stepped through the C API; the status filter is the
// count of the user line's punches, tested on the column's bytes.
struct Simple {
    qint64 lus = 0;
    int lignes = 0;
};

bool ImpairSimple(sqlite3_stmt* st, int colonne) {
    const auto* p = static_cast<const qint16*>(sqlite3_column_blob(st, colonne));
    if (!p || sqlite3_column_bytes(st, colonne) < 28) return false;
    int n = 0;
    for (int i = 0; i < 14; ++i)
        n += p[i] >= 0;
    return n % 2 == 1;
}

double requeteSimple(const Jeu& j, bool impairs, Simple* r) {
    sqlite3* db = (*j.d)->connexion().db();
    const auto t0 = std::chrono::steady_clock::now();
    // The first record, the last, then the page.
    for (int requete = 0; requete < 3; ++requete) {
        const char* sens = requete == 1 ? " DESC" : "";
        const bool page = requete == 2;
        const QByteArray sql =
            QByteArray("SELECT * FROM pointval.\"POINTVAL\" WHERE \"INACTIF\" = ? AND \"DATE\" "
                       ">= ? AND \"DATE\" <= ? AND \"CARTE\" >= ? AND \"CARTE\" <= ? ORDER BY "
                       "\"DATE\"") +
            sens + ", \"CARTE\"" + sens + ", _id" + sens;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_bind_int(st, 1, 0);
        sqlite3_bind_int(st, 2, j.premier);
        sqlite3_bind_int(st, 3, j.premier + k_jours - 1);
        sqlite3_bind_int(st, 4, 1);
        sqlite3_bind_int(st, 5, k_employes);
        int voulues = page ? k_page : 1;
        int colonneUtilisateur = -1;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (std::strcmp(sqlite3_column_name(st, c), "POINTAGE_UTILISATEUR") == 0) colonneUtilisateur = c;
        while (voulues > 0 && sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(LireColonnes(st));
            ++r->lus;
            if (impairs && !ImpairSimple(st, colonneUtilisateur)) continue;
            if (page) ++r->lignes;
            --voulues;
        }
        sqlite3_finalize(st);
    }
    return secondes(t0);
}

double mediane(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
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
    QList<double> rapports;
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
        Simple simple;
        const double base = requeteSimple(j, filtre == FiltreStatut::Impairs, &simple);
        if (simple.lignes != k_page) state.SkipWithError("page simple incomplète");
        rapports.append(t / base);
        std::printf(
            "%s: première page de %d lignes en %.2f ms (%lld enregistrements lus pour la page, %lld "
            "pour les extrémités); même requête en SQLite simple : %.2f ms (%lld lus); rapport %.2f x\n",
            nom, int(page.size()), t * 1000, static_cast<long long>(l.lus()),
            static_cast<long long>(lusExtremites), base * 1000, static_cast<long long>(simple.lus), t / base);
    }
    std::sort(rapports.begin(), rapports.end());
    if (!rapports.isEmpty())
        std::printf("%s: rapport médian %.2f x (de %.2f à %.2f)\n", nom, mediane(rapports), rapports.first(),
                    rapports.last());
    state.counters["rapport"] = mediane(rapports);
}

void tous(benchmark::State& state) {
    ouverture(state, FiltreStatut::Tous, "Tous");
}
void impairs(benchmark::State& state) {
    ouverture(state, FiltreStatut::Impairs, "Pointages impairs (1 sur 1000)");
}
BENCHMARK(tous)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(impairs)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
