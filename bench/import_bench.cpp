// Raw punch import: 100,000 punches of 500 employees over 60 days, read in the order the
// terminals deliver them (terminal by terminal), filed into 30,000 day records. Timed end to
// end as the operator waits for it: the files opened, the raw file read and filed, everything
// written out and the raw file archived.
//
// The baseline, measured in the same run, is a plain insert of the same day records through
// the SQLite C API: a fresh file with the same table and the same seven indexes (their SQL
// taken from the file the import wrote), the same key collation registered in C, the same
// journal mode and synchronous setting, one prepared statement and one transaction. Kad and
// the baseline run in turn, pair after pair ("--tours=N", 3 by default); each pair prints its
// ratio and the last line the median.
#include "donneestemp.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "punches/importorigine.h"
#include "store/sqlite.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int k_employes = 500;
constexpr int k_jours = 60;
constexpr int k_pointages = 100000;
int s_tours = 3;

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

double secondes(std::chrono::steady_clock::time_point depuis) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - depuis).count();
}

// Processor time of the process: on a busy machine it tells the work apart from the waiting.
double processeur() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Times of one run: elapsed, as the user waits, and processor.
struct Duree {
    double ecoulee = 0;
    double cpu = 0;
};

void executer(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::exit(1);
    }
}

// One stored value of a day record.
struct Valeur {
    int type = SQLITE_NULL;
    sqlite3_int64 entier = 0;
    std::string octets;
};

// The day records as the import wrote them, in the order it added them, with the SQL of their
// table and keys.
struct JoursEcrits {
    std::vector<std::string> schema; // CREATE TABLE, then CREATE INDEX
    std::vector<std::string> colonnes;
    std::vector<std::vector<Valeur>> lignes;
};

JoursEcrits lireJours(const QString& chemin) {
    JoursEcrits j;
    sqlite3* db = nullptr;
    sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    EnregistrerCollation(db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT sql FROM sqlite_master WHERE tbl_name = 'POINTVAL' AND sql NOT NULL "
                       "ORDER BY type = 'index', name",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        j.schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT * FROM POINTVAL ORDER BY _id", -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    for (int c = 1; c < n; ++c) // all but the row number
        j.colonnes.emplace_back(sqlite3_column_name(st, c));
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<Valeur> ligne(n - 1);
        for (int c = 1; c < n; ++c) {
            Valeur& v = ligne[c - 1];
            v.type = sqlite3_column_type(st, c);
            if (v.type == SQLITE_INTEGER)
                v.entier = sqlite3_column_int64(st, c);
            else if (v.type != SQLITE_NULL)
                v.octets.assign(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                size_t(sqlite3_column_bytes(st, c)));
        }
        j.lignes.push_back(std::move(ligne));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return j;
}

// The plain insert: the file and its keys are made beforehand, the time runs from BEGIN to the
// end of COMMIT.
Duree insertionSimple(const JoursEcrits& j, const QString& chemin) {
    QFile::remove(chemin);
    sqlite3* db = nullptr;
    sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    EnregistrerCollation(db);
    executer(db, "PRAGMA journal_mode=DELETE");
    executer(db, "PRAGMA synchronous=FULL");
    for (const std::string& sql : j.schema)
        executer(db, sql);
    std::string sql = "INSERT INTO POINTVAL (", parametres;
    for (const std::string& c : j.colonnes) {
        sql += (parametres.empty() ? "\"" : ", \"") + c + '"';
        parametres += parametres.empty() ? "?" : ", ?";
    }
    sql += ") VALUES (" + parametres + ')';

    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = processeur();
    executer(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (const std::vector<Valeur>& ligne : j.lignes) {
        for (size_t c = 0; c < ligne.size(); ++c) {
            const Valeur& v = ligne[c];
            const int p = int(c) + 1;
            if (v.type == SQLITE_INTEGER)
                sqlite3_bind_int64(st, p, v.entier);
            else if (v.type == SQLITE_TEXT)
                sqlite3_bind_text(st, p, v.octets.data(), int(v.octets.size()), SQLITE_STATIC);
            else if (v.type == SQLITE_BLOB)
                sqlite3_bind_blob(st, p, v.octets.data(), int(v.octets.size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(st, p);
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "insertion: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    executer(db, "COMMIT");
    const Duree d{secondes(t0), processeur() - c0};
    sqlite3_close(db);
    return d;
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void importOrigine(benchmark::State& state) {
    HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
    const qint32 premierJour = Aujourdhui() - k_jours;
    const QByteArray brut = fichierBrut(premierJour);
    QTemporaryDir temoin;
    const QString cheminTemoin = temoin.filePath(QStringLiteral("temoin.kdb"));
    for (auto _ : state) {
        std::vector<double> imports, insertions, rapports, rapportsCpu;
        int crees = 0;
        for (int tour = 0; tour < s_tours; ++tour) {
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
                QFile f(d.chemins().origine);
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(brut);
            }

            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = processeur();
            BilanImport bilan;
            const auto issue = ImportOrigine::importer(*d, &bilan);
            const double import = secondes(t0);
            const double importCpu = processeur() - c0;
            if (issue != ImportOrigine::Issue::Archive || bilan.lus != k_pointages) {
                state.SkipWithError("import incomplet");
                return;
            }
            crees = bilan.crees;

            const JoursEcrits jours = lireJours(d.chemins().pointval);
            const Duree insertion = insertionSimple(jours, cheminTemoin);
            imports.push_back(import);
            insertions.push_back(insertion.ecoulee);
            rapports.push_back(import / insertion.ecoulee);
            rapportsCpu.push_back(importCpu / insertion.cpu);
            std::printf("tour %d: import de %d pointages en %.3f s (processeur %.3f s; %d jours créés, %d "
                        "réécrits); insertion simple des %zu mêmes jours: %.3f s (processeur %.3f s); "
                        "rapport %.2f (processeur %.2f)\n",
                        tour + 1, k_pointages, import, importCpu, bilan.crees, bilan.modifies,
                        jours.lignes.size(), insertion.ecoulee, insertion.cpu, import / insertion.ecoulee,
                        importCpu / insertion.cpu);
        }
        const double import = mediane(imports);
        state.counters["pointages_par_s"] = k_pointages / import;
        state.counters["jours_crees"] = crees;
        state.counters["import_s"] = import;
        state.counters["insertion_s"] = mediane(insertions);
        state.counters["rapport"] = mediane(rapports);
        state.counters["rapport_processeur"] = mediane(rapportsCpu);
        std::printf("médianes sur %d tours: import %.3f s, insertion simple %.3f s, rapport %.2f "
                    "(processeur %.2f)\n",
                    s_tours, import, mediane(insertions), mediane(rapports), mediane(rapportsCpu));
    }
}
BENCHMARK(importOrigine)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

// "--tours=N" is taken out of argv before the benchmark library reads it.
int main(int argc, char** argv) {
    int j = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--tours=", 8) == 0)
            s_tours = std::max(1, std::atoi(argv[i] + 8));
        else
            argv[j++] = argv[i];
    }
    argc = j;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
