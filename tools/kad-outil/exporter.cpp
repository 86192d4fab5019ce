// kad-outil exporter: the user-line totals, or the correction log, as CSV for payroll software.
#include "kad-outil/commandes.h"
#include "reports/exportcsv.h"
#include "review/journalcorrections.h"
#include "store/donnees.h"

#include <QSaveFile>

namespace {

RegroupementTotaux Regroupement(const QString& par) {
    if (par == QLatin1String("semaine")) return RegroupementTotaux::Semaine;
    if (par == QLatin1String("periode")) return RegroupementTotaux::Periode;
    return RegroupementTotaux::Jour;
}

using Ecriture = std::function<bool(QIODevice& sortie, QString* erreur)>;

// Runs `ecrire` on the standard output or on --fichier. The file is replaced whole or not at
// all: payroll never reads half an export.
int VersLaSortie(const OptionsOutil& options, Console& console, const Ecriture& ecrire) {
    QString erreur;
    if (options.fichier.isEmpty()) {
        if (!ecrire(console.sortie, &erreur)) {
            console.message(QStringLiteral("kad-outil : export interrompu : %1").arg(erreur));
            return SortieErreurFichier;
        }
        return SortieOk;
    }
    QSaveFile fichier(options.fichier);
    if (!fichier.open(QIODevice::WriteOnly)) {
        console.message(QStringLiteral("kad-outil : impossible d'écrire %1 : %2")
                            .arg(options.fichier, fichier.errorString()));
        return SortieErreurFichier;
    }
    if (!ecrire(fichier, &erreur)) {
        fichier.cancelWriting();
        console.message(QStringLiteral("kad-outil : export interrompu, %1 n'a pas été écrit : %2")
                            .arg(options.fichier, erreur));
        return SortieErreurFichier;
    }
    if (!fichier.commit()) {
        console.message(QStringLiteral("kad-outil : impossible d'écrire %1 : %2")
                            .arg(options.fichier, fichier.errorString()));
        return SortieErreurFichier;
    }
    return SortieOk;
}

// The log's entries made between --du and --au (either may be left out), oldest first. Texts are
// made safe for a spreadsheet and the day totals take the export's decimal comma.
bool EcrireCorrections(const OptionsOutil& options, Donnees& donnees, QIODevice& sortie, QString* erreur) {
    ErreurFichier lecture;
    const QList<CORRECTION> entrees = LireJournalCorrections(donnees.chemins().correction, &lecture);
    if (!lecture.ok()) {
        *erreur = TexteLectureJournalImpossible(donnees.chemins().correction, lecture);
        return false;
    }
    EcrivainCsv csv(sortie);
    QStringList entetes = EnTetesCorrections();
    const QString unite = options.centiemes ? QStringLiteral(" (h,cc)") : QStringLiteral(" (h,mm)");
    const qsizetype totalAvant = entetes.indexOf(QStringLiteral("Total avant"));
    const qsizetype totalApres = entetes.indexOf(QStringLiteral("Total après"));
    entetes[totalAvant] += unite;
    entetes[totalApres] += unite;
    csv.ligne(entetes);
    for (const CORRECTION& e : entrees) {
        if (options.du != 0 && e.DATE < options.du) continue;
        if (options.au != 0 && e.DATE > options.au) continue;
        QStringList champs = ChampsCorrection(e);
        for (QString& c : champs)
            c = EcrivainCsv::Texte(c);
        champs[totalAvant] = EcrivainCsv::Duree(e.TOTAL_AVANT, options.centiemes);
        champs[totalApres] = EcrivainCsv::Duree(e.TOTAL_APRES, options.centiemes);
        if (!csv.ligne(champs)) break;
    }
    if (!csv.ok()) *erreur = sortie.errorString();
    return csv.ok();
}

} // namespace

int Exporter(const OptionsOutil& options, Donnees& donnees, Console& console) {
    if (options.corrections)
        return VersLaSortie(options, console, [&](QIODevice& sortie, QString* erreur) {
            return EcrireCorrections(options, donnees, sortie, erreur);
        });

    // Every day record of the period, in card order.
    ParametresRapport p;
    p.sorte = 7;
    p.tri = 'N';
    p.carteDebut = 0;
    p.carteFin = 9999;
    p.dateDebut = options.du;
    p.dateFin = options.au;
    p.formatCentiemes = options.centiemes;
    const RegroupementTotaux par = Regroupement(options.par);
    return VersLaSortie(options, console, [&](QIODevice& sortie, QString* erreur) {
        return ExporterTotaux(donnees, p, par, sortie, erreur);
    });
}
