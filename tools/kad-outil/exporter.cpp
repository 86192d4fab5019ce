// kad-outil exporter: the user-line totals, or the correction log, as CSV for payroll software.
#include "kad-outil/commandes.h"
#include "kad-outil/fichiersortie.h"
#include "reports/exportcsv.h"
#include "review/journalcorrections.h"
#include "store/donnees.h"

namespace {

// Runs `ecrire` on the standard output or on --fichier, which is replaced whole or not at all:
// payroll never reads half an export.
int VersLaSortie(const OptionsOutil& options, Donnees& donnees, Console& console, const Ecriture& ecrire) {
    if (!options.fichier.isEmpty()) {
        FichierSortie fichier(donnees.chemins(), options.fichier);
        return EcrireSortie(fichier, console, ecrire);
    }
    QString erreur;
    if (!ecrire(console.sortie, &erreur)) {
        console.message(QStringLiteral("kad-outil : export interrompu : %1").arg(erreur));
        return SortieErreurFichier;
    }
    return SortieOk;
}

// The log's entries made between --du and --au (either may be left out), oldest first. Texts are
// made safe for a spreadsheet.
bool EcrireCorrections(const OptionsOutil& options, Donnees& donnees, QIODevice& sortie, QString* erreur) {
    ErreurFichier lecture;
    const QList<CORRECTION> entrees = LireJournalCorrections(donnees.chemins().correction, &lecture);
    if (!lecture.ok()) {
        *erreur = TexteLectureJournalImpossible(donnees.chemins().correction, lecture);
        return false;
    }
    // Each day total in its three columns, as in the export of the totals.
    const QStringList entetesLog = EnTetesCorrections();
    const qsizetype totalAvant = entetesLog.indexOf(QStringLiteral("Total avant"));
    const qsizetype totalApres = entetesLog.indexOf(QStringLiteral("Total après"));
    const auto ligne = [&](const QStringList& champs, const QStringList& avant, const QStringList& apres) {
        QStringList l;
        for (qsizetype i = 0; i < champs.size(); ++i)
            l << (i == totalAvant ? avant : i == totalApres ? apres : QStringList{champs[i]});
        return l;
    };
    EcrivainCsv csv(sortie);
    csv.ligne(ligne(entetesLog, EcrivainCsv::EnTetesDuree(entetesLog[totalAvant]),
                    EcrivainCsv::EnTetesDuree(entetesLog[totalApres])));
    for (const CORRECTION& e : entrees) {
        if (options.du != 0 && e.DATE < options.du) continue;
        if (options.au != 0 && e.DATE > options.au) continue;
        QStringList champs = ChampsCorrection(e);
        for (QString& c : champs)
            c = EcrivainCsv::Texte(c);
        if (!csv.ligne(ligne(champs, EcrivainCsv::Durees(e.TOTAL_AVANT), EcrivainCsv::Durees(e.TOTAL_APRES))))
            break;
    }
    if (!csv.ok()) *erreur = sortie.errorString();
    return csv.ok();
}

} // namespace

int Exporter(const OptionsOutil& options, Donnees& donnees, Console& console) {
    if (options.corrections)
        return VersLaSortie(options, donnees, console, [&](QIODevice& sortie, QString* erreur) {
            return EcrireCorrections(options, donnees, sortie, erreur);
        });

    // Every day record of the period, in card order.
    ParametresRapport p;
    p.sorte = SorteRapport::TotalPeriode;
    p.tri = TriRapport::Carte;
    p.carteDebut = 0;
    p.carteFin = 9999;
    p.dateDebut = options.du;
    p.dateFin = options.au;
    return VersLaSortie(options, donnees, console, [&](QIODevice& sortie, QString* erreur) {
        return ExporterTotaux(donnees, p, options.par, sortie, erreur);
    });
}
