// The database server beside the SQLite files, in the same run and through the same code:
// - the import of 100,000 raw punches (500 employees, 60 days) into an empty installation, as the
//   operator waits for it (files opened, punches filed, written out, raw file archived);
// - report kind 3 over five weeks of 200,000 day records (5,715 employees), its pages generated;
// - the punch list's first page over the same 200,000 records ("Tous", the first tab's order):
//   the first and last rows for the thumb, then one page of 30 rows; right after the records
//   were written, then once the server has gathered the table's statistics.
// Each measurement runs on SQLite then on the server, --tours=N times (3 by default); each turn
// prints both times and the ratio server / SQLite, the last lines the medians.
//
// The server is the one named by KAD_ESSAI_PGHOST, KAD_ESSAI_PGPORT (KAD_ESSAI_PGUSER,
// KAD_ESSAI_PGBASE), as the test command sets them. Without them the bench starts a throw-away
// cluster with scripts/pg-essai, runs itself against it in a child process and stops the cluster
// whatever way the child ended.
#include "donneestemp.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "punches/importorigine.h"
#include "punches/regles.h"
#include "reports/executionrapport.h"
#include "reports/parametresrapport.h"
#include "review/lecteurpointage.h"
#include "store/fichiers.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

constexpr int k_employesImport = 500;
constexpr int k_joursImport = 60;
constexpr int k_pointages = 100000;
constexpr int k_joursRapport = 35; // five weeks, the longest kind 3 allows
constexpr int k_enregistrements = 200000;
constexpr int k_employesRapport = (k_enregistrements + k_joursRapport - 1) / k_joursRapport;
constexpr int k_page = 30;
int g_tours = 3;

double Secondes(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double Mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

[[noreturn]] void Echec(const char* quoi) {
    std::fprintf(stderr, "serveur_bench: %s\n", quoi);
    std::fflush(stdout);
    std::exit(1);
}

// --- the server ------------------------------------------------------------------------------

ConfigurationServeur Serveur(const QString& schema) {
    ConfigurationServeur c;
    c.hote = qEnvironmentVariable("KAD_ESSAI_PGHOST");
    c.port = qEnvironmentVariable("KAD_ESSAI_PGPORT");
    c.base = qEnvironmentVariable("KAD_ESSAI_PGBASE", QStringLiteral("kad_essai"));
    c.utilisateur = qEnvironmentVariable("KAD_ESSAI_PGUSER", QStringLiteral("kad_essai"));
    c.schema = schema;
    return c;
}

QString ServeurConf(const QString& schema) {
    const ConfigurationServeur c = Serveur(schema);
    return QStringLiteral("hote = %1\nport = %2\nbase = %3\nutilisateur = %4\nschema = %5\n")
        .arg(c.hote, c.port, c.base, c.utilisateur, c.schema);
}

QString NouveauSchema() {
    static int n = 0;
    return QStringLiteral("bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
}

void SupprimerSchema(const QString& schema) {
    Connexion c;
    c.choisirServeur(Serveur(schema));
    c.executerPg(QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(schema).toUtf8().constData());
}

// An installation on one backend: SQLite files, or a schema of its own on the server, dropped
// at the end.
struct Installation {
    explicit Installation(bool serveur)
        : schema(serveur ? NouveauSchema() : QString())
        , d(std::make_unique<DonneesTemp>(serveur ? ServeurConf(schema) : QString())) {}
    ~Installation() {
        d.reset(); // its session ends before its schema goes
        if (!schema.isEmpty()) SupprimerSchema(schema);
    }
    Donnees& donnees() { return **d; }
    QString schema;
    std::unique_ptr<DonneesTemp> d;
};

// --- import ----------------------------------------------------------------------------------

PERSONNEL EmployeImport(int carte) {
    PERSONNEL per;
    per.CARTE = qint16(carte);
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

// Three punches a day, four on one day in three, terminal after terminal.
QByteArray FichierBrut(qint32 premierJour) {
    QByteArray brut;
    int n = 0;
    for (int terminal = 1; terminal <= 4; ++terminal) {
        for (int j = 0; j < k_joursImport; ++j) {
            int jour = 0, mois = 0, annee = 0;
            DateEnJMA(premierJour + j, &jour, &mois, &annee);
            for (int carte = terminal; carte <= k_employesImport; carte += 4) {
                const int heures[] = {480 + carte % 30, 720, 810, 1020 + carte % 20};
                const int combien = (carte + j) % 3 == 0 ? 4 : 3;
                for (int k = 0; k < combien; ++k, ++n)
                    brut += LigneOrigine(carte, jour, mois, annee, heures[k] / 60, heures[k] % 60, terminal)
                                .toLatin1() +
                            "\r\n";
            }
        }
    }
    if (n != k_pointages) Echec("raw file of the wrong size");
    return brut;
}

double Import(bool serveur, const QByteArray& brut) {
    Installation i(serveur);
    Donnees& d = i.donnees();
    d.acquerir(d.personnel);
    d.personnel.commencerLot();
    for (int carte = 1; carte <= k_employesImport; ++carte) {
        d.personnel.tampon = EmployeImport(carte);
        d.personnel.ajouter();
    }
    d.personnel.viderLot();
    d.liberer(d.personnel);
    QFile f(i.d->chemins().origine);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) Echec("raw file not written");
    f.write(brut);
    f.close();

    const auto t0 = std::chrono::steady_clock::now();
    BilanImport bilan;
    const auto issue = ImportOrigine::importer(d, &bilan);
    const double t = Secondes(t0);
    if (issue != ImportOrigine::Issue::Archive || bilan.lus != k_pointages) Echec("import incomplete");
    return t;
}

// --- report and punch list -------------------------------------------------------------------

void Remplir(Donnees& d, qint32 premier) {
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
    d.personnel.commencerLot();
    d.pointval.commencerLot();
    static const char* const arrondis[] = {"000", "+15", "-15", "+05", "-30"};
    for (int e = 1; e <= k_employesRapport; ++e) {
        PERSONNEL& per = d.personnel.tampon;
        per = PERSONNEL{};
        per.CARTE = qint16(e);
        per.NOM = QStringLiteral("NOM%1").arg(e, 5, 10, QLatin1Char('0'));
        per.PRENOM = QStringLiteral("Prénom");
        per.MATRICULE = QStringLiteral("%1").arg(e, 10, 10, QLatin1Char('0'));
        per.ARRONDI_SEMAINE = QString::fromLatin1(arrondis[e % 5]);
        per.NOMBRE = 4;
        per.DATE_EMBAUCHE = DateSerie(1, 1, 2000);
        per.DATE_DEBAUCHE = DateSerie(31, 12, 2099);
        if (d.personnel.ajouter() != FichierOk) Echec("employee not written");
        const PERSONNEL copie = per;
        for (int j = 0; j < k_joursRapport; ++j) {
            POINTVAL v = JourVide(copie, premier + j);
            const qint16 p[4] = {qint16(470 + (e + j) % 20), 720, 780, qint16(1010 + (e * j) % 30)};
            for (int k = 0; k < 4; ++k)
                v.POINTAGE_ORIGINE[k] = v.POINTAGE_PROGRAMME[k] = v.POINTAGE_UTILISATEUR[k] = p[k];
            v.TOTAL = TotalDesPaires(v.POINTAGE_UTILISATEUR);
            d.pointval.tampon = v;
            if (d.pointval.ajouter() != FichierOk) Echec("day record not written");
        }
    }
    if (d.pointval.viderLot() != FichierOk || d.personnel.viderLot() != FichierOk) Echec("bulk not written");
}

double Rapport(Donnees& d, qint32 premier, qint64* pages) {
    ParametresRapport p;
    p.sorte = SorteRapport::PointagesUtilisateur;
    p.carteDebut = 1;
    p.carteFin = 32000;
    p.dateDebut = premier;
    p.dateFin = premier + k_joursRapport - 1;
    p.titre = QStringLiteral("Pointages Utilisateur");
    const auto t0 = std::chrono::steady_clock::now();
    ExecutionRapport execution(d, p);
    *pages = execution.executer().size();
    return Secondes(t0);
}

double PremierePage(Donnees& d, qint32 premier) {
    SelectionPointage s;
    s.dateDebut = premier;
    s.dateFin = premier + k_joursRapport - 1;
    s.carteDebut = 1;
    s.carteFin = qint16(k_employesRapport);
    s.filtre = FiltreStatut::Tous;
    s.onglet = 1;
    LecteurPointage l(d.pointval, d.personnel);
    const auto t0 = std::chrono::steady_clock::now();
    l.definirSelection(s);
    POINTVAL debut, fin;
    int code = 0;
    l.extremites(&debut, &fin, &code);
    PagePointage page;
    code = l.premierePage(k_page, &page);
    const double t = Secondes(t0);
    if (code != FichierOk || page.size() != k_page) Echec("punch list page incomplete");
    return t;
}

void Ligne(const char* quoi, int tour, double sqlite, double serveur, const char* unite, double echelle) {
    std::printf("  %s, tour %d : SQLite %.3f %s, serveur %.3f %s, serveur / SQLite %.2f x\n", quoi, tour,
                sqlite * echelle, unite, serveur * echelle, unite, serveur / sqlite);
    std::fflush(stdout);
}

void Resume(const char* quoi, const std::vector<double>& s, const std::vector<double>& p, const char* unite,
            double echelle) {
    std::vector<double> r;
    for (size_t i = 0; i < s.size(); ++i)
        r.push_back(p[i] / s[i]);
    std::printf("%s : médianes SQLite %.3f %s, serveur %.3f %s ; serveur / SQLite %.2f x (de %.2f à %.2f)\n",
                quoi, Mediane(s) * echelle, unite, Mediane(p) * echelle, unite, Mediane(r),
                *std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end()));
    std::fflush(stdout);
}

int Mesurer() {
    HorlogeFixe horloge(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
    std::printf("serveur %s:%s, %d tours\n", qPrintable(qEnvironmentVariable("KAD_ESSAI_PGHOST")),
                qPrintable(qEnvironmentVariable("KAD_ESSAI_PGPORT")), g_tours);

    const QByteArray brut = FichierBrut(Aujourdhui() - k_joursImport);
    std::vector<double> importS, importP;
    for (int tour = 1; tour <= g_tours; ++tour) {
        importS.push_back(Import(false, brut));
        importP.push_back(Import(true, brut));
        Ligne("import de 100 000 pointages", tour, importS.back(), importP.back(), "s", 1);
    }
    Resume("import de 100 000 pointages", importS, importP, "s", 1);

    const qint32 premier = DateSerie(6, 1, 2025); // a Monday: five whole weeks
    Installation sqlite(false), serveur(true);
    auto t0 = std::chrono::steady_clock::now();
    Remplir(sqlite.donnees(), premier);
    const double remplirS = Secondes(t0);
    t0 = std::chrono::steady_clock::now();
    Remplir(serveur.donnees(), premier);
    std::printf("%d jours écrits en mode lot : SQLite %.2f s, serveur %.2f s\n",
                k_employesRapport * k_joursRapport, remplirS, Secondes(t0));

    std::vector<double> rapportS, rapportP, pageS, pageP;
    qint64 pagesS = 0, pagesP = 0;
    for (int tour = 1; tour <= g_tours; ++tour) {
        rapportS.push_back(Rapport(sqlite.donnees(), premier, &pagesS));
        rapportP.push_back(Rapport(serveur.donnees(), premier, &pagesP));
        if (pagesS != pagesP || pagesS == 0) Echec("reports of different sizes");
        Ligne("rapport sorte 3", tour, rapportS.back(), rapportP.back(), "s", 1);
    }
    std::printf("rapport sorte 3 : %lld pages\n", static_cast<long long>(pagesS));
    Resume("rapport sorte 3 sur 200 000 jours", rapportS, rapportP, "s", 1);

    for (int tour = 1; tour <= std::max(g_tours, 5); ++tour) {
        pageS.push_back(PremierePage(sqlite.donnees(), premier));
        pageP.push_back(PremierePage(serveur.donnees(), premier));
        Ligne("première page de la liste des pointages", tour, pageS.back(), pageP.back(), "ms", 1000);
    }
    Resume("première page de la liste des pointages", pageS, pageP, "ms", 1000);

    // Right after a bulk load the server has no statistics of the table yet (autovacuum gathers
    // them later): the same page once they are there.
    {
        Connexion c;
        c.choisirServeur(Serveur(serveur.schema));
        if (c.executerPg(
                QStringLiteral("ANALYZE \"%1\".\"POINTVAL\"").arg(serveur.schema).toUtf8().constData()) !=
            FichierOk)
            Echec("ANALYZE refused");
    }
    pageS.clear();
    pageP.clear();
    for (int tour = 1; tour <= std::max(g_tours, 5); ++tour) {
        pageS.push_back(PremierePage(sqlite.donnees(), premier));
        pageP.push_back(PremierePage(serveur.donnees(), premier));
        Ligne("première page, statistiques du serveur à jour", tour, pageS.back(), pageP.back(), "ms", 1000);
    }
    Resume("première page, statistiques du serveur à jour", pageS, pageP, "ms", 1000);
    return 0;
}

// Starts a throw-away cluster, runs this program against it and stops the cluster, whatever
// way the run ended.
int AvecServeurJetable(const QStringList& arguments) {
    const QString script = QStringLiteral(KAD_PG_ESSAI);
    const QString dossier = QStringLiteral("/tmp/kad-bench-pg-%1").arg(QCoreApplication::applicationPid());
    const QString port = QString::number(40000 + QCoreApplication::applicationPid() % 20000);
    QProcess demarrage;
    demarrage.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    demarrage.start(script, {QStringLiteral("start"), dossier, port});
    if (!demarrage.waitForFinished(180000) || demarrage.exitCode() != 0) {
        QProcess::execute(script, {QStringLiteral("stop"), dossier});
        Echec("the throw-away server did not start");
    }
    // An interrupt reaches the child too; this process stays to stop the cluster.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, SIG_IGN);
    QProcess enfant;
    enfant.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAD_ESSAI_PGHOST"), dossier);
    env.insert(QStringLiteral("KAD_ESSAI_PGPORT"), port);
    env.insert(QStringLiteral("KAD_ESSAI_PGUSER"), QStringLiteral("kad_essai"));
    env.insert(QStringLiteral("KAD_ESSAI_PGBASE"), QStringLiteral("kad_essai"));
    enfant.setProcessEnvironment(env);
    enfant.start(QCoreApplication::applicationFilePath(), arguments.mid(1));
    enfant.waitForFinished(-1);
    const int code = enfant.exitStatus() == QProcess::NormalExit ? enfant.exitCode() : 1;
    QProcess::execute(script, {QStringLiteral("stop"), dossier});
    return code;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the report's pages measure their text
    const QStringList arguments = app.arguments();
    for (const QString& a : arguments.mid(1)) {
        if (a.startsWith(QLatin1String("--tours=")))
            g_tours = std::max(1, a.mid(8).toInt());
        else
            Echec("usage: serveur_bench [--tours=N]");
    }
    if (qEnvironmentVariableIsEmpty("KAD_ESSAI_PGHOST")) return AvecServeurJetable(arguments);
    return Mesurer();
}
