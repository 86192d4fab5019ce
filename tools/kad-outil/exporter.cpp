// kad-outil exporter: the user-line totals as CSV for payroll software.
#include "kad-outil/commandes.h"
#include "reports/exportcsv.h"
#include "store/donnees.h"

#include <QSaveFile>

namespace {

RegroupementTotaux Regroupement(const QString& par) {
    if (par == QLatin1String("semaine")) return RegroupementTotaux::Semaine;
    if (par == QLatin1String("periode")) return RegroupementTotaux::Periode;
    return RegroupementTotaux::Jour;
}

} // namespace

int Exporter(const OptionsOutil& options, Donnees& donnees, Console& console) {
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

    QString erreur;
    if (options.fichier.isEmpty()) {
        if (!ExporterTotaux(donnees, p, par, console.sortie, &erreur)) {
            console.message(QStringLiteral("kad-outil : export interrompu : %1").arg(erreur));
            return SortieErreurFichier;
        }
        return SortieOk;
    }
    // The file is replaced whole or not at all: payroll never reads half an export.
    QSaveFile fichier(options.fichier);
    if (!fichier.open(QIODevice::WriteOnly)) {
        console.message(QStringLiteral("kad-outil : impossible d'écrire %1 : %2")
                            .arg(options.fichier, fichier.errorString()));
        return SortieErreurFichier;
    }
    if (!ExporterTotaux(donnees, p, par, fichier, &erreur)) {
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
