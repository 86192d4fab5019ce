// Kind 3 over 200,000 day records (500 employees x 400 days), run to the page list, beside a
// plain ordered SQLite scan of the same table. Prints the time of both, the pages produced and
// the memory: resident before the run, resident with the pages held, and the process's peak.
#include "donneestemp.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "reports/executionrapport.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

constexpr int k_employes = 500;
constexpr int k_jours = 400;

// VmRSS or VmHWM of this process, in MiB.
double MemoireMio(const char* champ) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(champ))
            return l.mid(int(qstrlen(champ))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void Remplir(Donnees& d, qint32 premier) {
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
    d.personnel.commencerLot();
    d.pointval.commencerLot();
    static const char* const arrondis[] = {"000", "+15", "-15", "+05", "-30"};
    for (int e = 1; e <= k_employes; ++e) {
        PERSONNEL& per = d.personnel.tampon;
        per = PERSONNEL{};
        per.CARTE = qint16(e);
        per.NOM = QStringLiteral("NOM%1").arg(e, 4, 10, QLatin1Char('0'));
        per.PRENOM = QStringLiteral("Prénom");
        per.MATRICULE = QStringLiteral("%1").arg(e, 10, 10, QLatin1Char('0'));
        per.ARRONDI_SEMAINE = QString::fromLatin1(arrondis[e % 5]);
        d.personnel.ajouter();
        POINTVAL& v = d.pointval.tampon;
        for (int j = 0; j < k_jours; ++j) {
            v = POINTVAL{};
            v.CARTE = per.CARTE;
            v.NOM = per.NOM;
            v.PRENOM = per.PRENOM;
            v.MATRICULE = per.MATRICULE;
            v.DATE = premier + j;
            SemaineDeDate(v.DATE, &v.NUM_SEMAINE, &v.NUM_ANNEE);
            v.viderPointages();
            const qint16 p[4] = {qint16(470 + (e + j) % 20), 720, 780, qint16(1010 + (e * j) % 30)};
            for (int i = 0; i < 4; ++i)
                v.POINTAGE_ORIGINE[i] = p[i];
            v.POINTAGE_PROGRAMME = v.POINTAGE_UTILISATEUR = v.POINTAGE_ORIGINE;
            v.TOTAL = TotalDesPaires(v.POINTAGE_UTILISATEUR);
            d.pointval.ajouter();
        }
    }
    d.pointval.viderLot();
    d.personnel.viderLot();
}

void RapportSemainesContreLectureSqlite(benchmark::State& state) {
    for (auto _ : state) {
        HorlogeFixe horloge(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
        DonneesTemp d;
        const qint32 premier = DateSerie(5, 1, 2025); // a Monday
        Remplir(*d, premier);

        // The plain scan: every column of every record, in card and date order.
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d->connexion().db(), "SELECT * FROM pointval.POINTVAL ORDER BY CARTE, DATE, _id",
                           -1, &st, nullptr);
        qint64 lus = 0, somme = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                somme += sqlite3_column_bytes(st, c);
            ++lus;
        }
        sqlite3_finalize(st);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(somme);

        ParametresRapport p;
        p.sorte = 3;
        p.carteDebut = 1;
        p.carteFin = 9999;
        p.dateDebut = premier;
        p.dateFin = premier + k_jours - 1;
        p.titre = QStringLiteral("Pointages Utilisateur");
        const double avant = MemoireMio("VmRSS:");
        const auto t2 = std::chrono::steady_clock::now();
        const QList<PageRapport> pages = GenererRapport(*d, p);
        const auto t3 = std::chrono::steady_clock::now();
        const double apres = MemoireMio("VmRSS:");

        if (lus != qint64(k_employes) * k_jours) state.SkipWithError("lecture incomplète");
        qint64 elements = 0;
        for (const PageRapport& page : pages)
            elements += page.elements.size();
        state.counters["lecture_sqlite_s"] = std::chrono::duration<double>(t1 - t0).count();
        state.counters["rapport_s"] = std::chrono::duration<double>(t3 - t2).count();
        state.counters["pages"] = double(pages.size());
        state.counters["elements"] = double(elements);
        state.counters["rss_avant_Mio"] = avant;
        state.counters["rss_pages_Mio"] = apres;
        state.counters["pic_Mio"] = MemoireMio("VmHWM:");
    }
}
BENCHMARK(RapportSemainesContreLectureSqlite)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
