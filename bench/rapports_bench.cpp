// Kind 3 over five weeks (the longest period the print menu allows for it) of enough employees
// to make 200,000 day records (--enregistrements=N for another size), measured against plain
// programs in the same run, Kad and its baseline in turn:
// - the page generation against a plain ordered SQLite scan reading every column, --tours=N pairs
//   (3 by default), each pair's ratio and their median;
// - the report to PDF as the user waits for it (the run and its PDF, end to end) against a
//   minimal QPdfWriter program painting the same text items with glyph runs shaped beforehand
//   (bench/pdfbase.h), with the peak memory of the run (the peak is reset first);
// - kad-outil rapport writing the same report in a process of its own, with its peak memory
//   (the tool says whether the period had to be brought within the kind's limits).
// --sans-pdf leaves out the last two (for profiling the pages).
#include "donneestemp.h"
#include "horlogefixe.h"
#include "jeupointval.h"
#include "lecturecolonnes.h"
#include "pdfbase.h"
#include "punches/dates.h"
#include "reports/executionrapport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <ctime>
#include <sqlite3.h>

namespace {

constexpr int k_jours = 35; // five weeks
int g_enregistrements = 200000;
int k_employes = 0;
int g_tours = 3;
bool g_sansPdf = false;

// CPU seconds of this thread: steadier than the wall clock on a shared machine.
double CpuSecondes() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Mediane(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

QString CheminOutil() {
    const QByteArray env = qgetenv("KAD_OUTIL");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    const QString moi = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(moi).absolutePath() + QStringLiteral("/../tools/kad-outil/kad-outil");
}

// The plain scan: every column of every record, in card and date order.
double LectureOrdonnee(Donnees& d, qint64* lus) {
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.connexion().db(), "SELECT * FROM pointval.POINTVAL ORDER BY CARTE, DATE, _id", -1,
                       &st, nullptr);
    qint64 somme = 0;
    *lus = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        somme += LireColonnes(st);
        ++*lus;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(somme);
    return SecondesDepuis(t0);
}

// kad-outil rapport run in the installation; its seconds and peak resident size (MiB), and
// whether the tool kept the period as given.
struct RunOutil {
    bool ecrit = false;
    bool periodeGardee = false;
    double secondes = 0;
    double picMio = 0;
};

RunOutil LancerOutil(const QString& racine, qint32 debut, qint32 fin, const QString& pdf) {
    RunOutil r;
    QProcess outil;
    outil.setWorkingDirectory(racine);
    outil.setProgram(CheminOutil());
    outil.setArguments({QStringLiteral("rapport"), QStringLiteral("--type"), QStringLiteral("3"),
                        QStringLiteral("--du"), DateEnTexte(debut), QStringLiteral("--au"), DateEnTexte(fin),
                        QStringLiteral("--pdf"), pdf});
    // The peak of the tool's own memory, read while it runs (the rusage of a child would count
    // the pages of this process it was forked from).
    const auto t0 = std::chrono::steady_clock::now();
    outil.start();
    if (!outil.waitForStarted(30000)) return r;
    const QString status = QStringLiteral("/proc/%1/status").arg(outil.processId());
    while (!outil.waitForFinished(20)) {
        QFile f(status);
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("VmHWM:"))
                r.picMio = qMax(r.picMio, l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0);
    }
    r.secondes = SecondesDepuis(t0);
    const QString erreur = QString::fromLocal8Bit(outil.readAllStandardError());
    r.ecrit = outil.exitCode() == 0 && QFile::exists(pdf);
    r.periodeGardee = erreur.contains(QStringLiteral("Période retenue")) &&
                      !erreur.contains(QStringLiteral("limites du rapport"));
    if (!r.ecrit) std::fprintf(stderr, "%s", qPrintable(erreur));
    return r;
}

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
        const qint32 premier = DateSerie(6, 1, 2025); // a Monday: five whole weeks
        Remplir(*d, premier);

        ParametresRapport p;
        p.sorte = SorteRapport::PointagesUtilisateur;
        p.carteDebut = 1;
        p.carteFin = 32000;
        p.dateDebut = premier;
        p.dateFin = premier + k_jours - 1;
        p.titre = QStringLiteral("Pointages Utilisateur");
        const QString pdfKad = QDir::temp().filePath(QStringLiteral("kad-rapports-bench.pdf"));
        const QString pdfBase = QDir::temp().filePath(QStringLiteral("kad-rapports-base.pdf"));

        // The pages alone against the plain scan, in turn.
        QList<double> rapportsPages, rapportsCpu;
        qint64 lus = 0, nombrePages = 0;
        for (int tour = 1; tour <= g_tours; ++tour) {
            const double c0 = CpuSecondes();
            const double lecture = LectureOrdonnee(*d, &lus);
            const double c1 = CpuSecondes();
            const auto t = std::chrono::steady_clock::now();
            ExecutionRapport execution(*d, p);
            nombrePages = execution.executer().size();
            const double generation = SecondesDepuis(t);
            const double c2 = CpuSecondes();
            rapportsPages.append(generation / lecture);
            rapportsCpu.append((c2 - c1) / (c1 - c0));
            std::printf(
                "  tour %d : pages %.2f s, lecture ordonnée %.2f s, rapport %.2f x (temps CPU %.2f s / "
                "%.2f s, %.2f x)\n",
                tour, generation, lecture, generation / lecture, c2 - c1, c1 - c0, (c2 - c1) / (c1 - c0));
        }
        std::sort(rapportsPages.begin(), rapportsPages.end());
        std::sort(rapportsCpu.begin(), rapportsCpu.end());
        std::printf("%lld enregistrements, %lld pages ; pages / lecture ordonnée : médiane %.2f x (de %.2f à "
                    "%.2f), en temps CPU %.2f x (de %.2f à %.2f)\n",
                    lus, nombrePages, Mediane(rapportsPages), rapportsPages.first(), rapportsPages.last(),
                    Mediane(rapportsCpu), rapportsCpu.first(), rapportsCpu.last());
        if (lus != qint64(k_employes) * k_jours) state.SkipWithError("lecture incomplète");
        state.counters["enregistrements"] = double(lus);
        state.counters["pages"] = double(nombrePages);
        state.counters["ratio_pages"] = Mediane(rapportsPages);
        if (g_sansPdf) continue;

        // What the user waits for: the run and its PDF, then the baseline.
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
        if (!ecrit) state.SkipWithError("PDF non écrit");
        std::printf("  PDF de bout en bout : %.2f s (pages %.2f s + PDF %.2f s), PDF de base : %.2f s, "
                    "rapport %.2f x\n",
                    total, rapport, total - rapport, pdfDeBase, total / pdfDeBase);
        std::printf("  mémoire : %.0f Mio avant, pic %.0f Mio pendant le rapport\n", avant, pic);

        // The same report by kad-outil, alone in its process.
        d->liberer(d->pointval);
        d->liberer(d->personnel);
        const RunOutil outil = LancerOutil(d.kad().racine(), premier, premier + k_jours - 1, pdfKad);
        if (!outil.ecrit) state.SkipWithError("kad-outil n'a pas écrit le PDF");
        std::printf("  kad-outil rapport --type 3 : %.2f s, pic de mémoire %.0f Mio, période %s\n",
                    outil.secondes, outil.picMio,
                    outil.periodeGardee ? "dans les limites du menu" : "RAMENÉE aux limites");
        state.counters["pdf_kad_s"] = total;
        state.counters["pdf_base_s"] = pdfDeBase;
        state.counters["ratio_pdf"] = total / pdfDeBase;
        state.counters["rss_avant_Mio"] = avant;
        state.counters["pic_Mio"] = pic;
        state.counters["outil_pic_Mio"] = outil.picMio;
        QFile::remove(pdfKad);
        QFile::remove(pdfBase);
    }
}
BENCHMARK(RapportSemainesPdf)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    g_enregistrements = EnregistrementsDemandes(&argc, argv, g_enregistrements);
    int j = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--tours=", 8) == 0)
            g_tours = qMax(1, std::atoi(argv[i] + 8));
        else if (std::strcmp(argv[i], "--sans-pdf") == 0)
            g_sansPdf = true;
        else
            argv[j++] = argv[i];
    }
    argc = j;
    k_employes = (g_enregistrements + k_jours - 1) / k_jours;
    QGuiApplication app(argc, argv); // fonts for the PDF
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
