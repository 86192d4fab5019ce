// Kind 3 over five weeks (the longest period the print menu allows for it) of enough employees
// to make 200,000 day records (--enregistrements=N for another size), timed as the user waits
// for it: the report run and its PDF, end to end. Measured in the same run:
// - the page generation alone against a plain ordered SQLite scan reading every column;
// - the PDF against a minimal QPdfWriter program painting the same text items with glyph runs
//   shaped beforehand (bench/pdfbase.h);
// - the memory: resident before the run and the peak during it (the peak is reset first).
#include "donneestemp.h"
#include "horlogefixe.h"
#include "jeupointval.h"
#include "pdfbase.h"
#include "punches/dates.h"
#include "reports/executionrapport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

constexpr int k_jours = 35; // five weeks
int g_enregistrements = 200000;
int k_employes = 0;

// Starts the peak resident size again from the current one.
void RemettrePic() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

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
        per.NOM = QStringLiteral("NOM%1").arg(e, 5, 10, QLatin1Char('0'));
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

void RapportSemainesPdf(benchmark::State& state) {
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
        const double lecture = SecondesDepuis(t0);
        benchmark::DoNotOptimize(somme);

        ParametresRapport p;
        p.sorte = SorteRapport::PointagesUtilisateur;
        p.carteDebut = 1;
        p.carteFin = 32000;
        p.dateDebut = premier;
        p.dateFin = premier + k_jours - 1;
        p.titre = QStringLiteral("Pointages Utilisateur");
        const QString pdfKad = QDir::temp().filePath(QStringLiteral("kad-rapports-bench.pdf"));
        const QString pdfBase = QDir::temp().filePath(QStringLiteral("kad-rapports-base.pdf"));

        // The pages alone.
        double generation = 0;
        {
            const auto t = std::chrono::steady_clock::now();
            ExecutionRapport execution(*d, p);
            execution.executer();
            generation = SecondesDepuis(t);
        }

        // What the user waits for: the run and its PDF.
        const double avant = MemoireMio("VmRSS:");
        RemettrePic();
        const auto t2 = std::chrono::steady_clock::now();
        ExecutionRapport execution(*d, p);
        const SourcePages& pages = execution.executer();
        const double rapport = SecondesDepuis(t2);
        const bool ecrit = EcrirePdf(pages, pdfKad);
        const double total = SecondesDepuis(t2);
        const double pic = MemoireMio("VmHWM:");

        const PagesBase base = PreparerBase(pages);
        const double pdfDeBase = EcrirePdfBase(base, pdfBase);

        if (lus != qint64(k_employes) * k_jours) state.SkipWithError("lecture incomplète");
        if (!ecrit) state.SkipWithError("PDF non écrit");
        std::printf("\n%lld enregistrements, %lld pages\n", lus, qlonglong(pages.size()));
        std::printf("  pages : %.2f s, lecture ordonnée : %.2f s, rapport %.2f x\n", generation, lecture,
                    generation / lecture);
        std::printf("  PDF de bout en bout : %.2f s (pages %.2f s + PDF %.2f s), PDF de base : %.2f s, "
                    "rapport %.2f x\n",
                    total, rapport, total - rapport, pdfDeBase, total / pdfDeBase);
        std::printf("  mémoire : %.0f Mio avant, pic %.0f Mio pendant le rapport\n", avant, pic);
        state.counters["enregistrements"] = double(lus);
        state.counters["pages"] = double(pages.size());
        state.counters["lecture_s"] = lecture;
        state.counters["pages_s"] = generation;
        state.counters["ratio_pages"] = generation / lecture;
        state.counters["pdf_kad_s"] = total;
        state.counters["pdf_base_s"] = pdfDeBase;
        state.counters["ratio_pdf"] = total / pdfDeBase;
        state.counters["rss_avant_Mio"] = avant;
        state.counters["pic_Mio"] = pic;
        QFile::remove(pdfKad);
        QFile::remove(pdfBase);
    }
}
BENCHMARK(RapportSemainesPdf)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    g_enregistrements = EnregistrementsDemandes(&argc, argv, g_enregistrements);
    k_employes = (g_enregistrements + k_jours - 1) / k_jours;
    QGuiApplication app(argc, argv); // fonts for the PDF
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
