// kad-outil rapport: a report of the print menu, written to a PDF file.
#include "kad-outil/commandes.h"
#include "kad-outil/fichiersortie.h"
#include "punches/dates.h"
#include "reports/employesimpression.h"
#include "reports/executionrapport.h"
#include "reports/pagerapport.h"
#include "reports/periodeimpression.h"
#include "reports/sortesrapport.h"
#include "store/donnees.h"

#include <QDir>

namespace {

// The period as the print menu would give it to the kind: whole weeks for the kinds printed by
// weeks, dates otherwise, within the kind's limit, the first day kept.
PeriodeImpression Periode(LimitePeriode limite, qint32 du, qint32 au) {
    // Opened on the week of the last day, so that choosing the first one leaves the last in place.
    PeriodeImpression periode(au + 7);
    periode.choisirLimite(limite);
    if (periode.mode() == ModePeriode::Semaines && !periode.deuxModes()) {
        qint32 semaine = 0, annee = 0;
        SemaineDeDate(du, &semaine, &annee);
        periode.choisirSemaineDebut(semaine, annee);
    } else {
        periode.choisirMode(ModePeriode::Dates);
        periode.choisirDateFin(au);
        periode.choisirDateDebut(du);
    }
    return periode;
}

} // namespace

int Rapport(const OptionsOutil& options, Donnees& donnees, Console& console) {
    const DefinitionRapport& sorte = Definition(options.type);
    ParametresRapport p;
    p.sorte = options.type;
    p.tri = options.tri;
    p.formatCentiemes = options.centiemes;
    p.titre = options.sansTitre ? QString() : sorte.description;

    // Every employee, from the first to the last of each sort, as the print menu opens.
    {
        FichiersAcquis fichiers(donnees, {&donnees.personnel});
        BornesEmployes bornes;
        if (!LireBornesEmployes(donnees, &bornes)) {
            console.message(QStringLiteral("kad-outil : aucun employé : rien à imprimer, aucun PDF écrit."));
            return SortieIncomplet;
        }
        const int carte = IndiceTri(TriRapport::Carte), nom = IndiceTri(TriRapport::Nom),
                  matricule = IndiceTri(TriRapport::Matricule);
        p.carteDebut = bornes.debut[carte].carte;
        p.carteFin = bornes.fin[carte].carte;
        p.nomDebut = bornes.debut[nom].nom;
        p.nomFin = bornes.fin[nom].nom;
        p.matriculeDebut = bornes.debut[matricule].matricule;
        p.matriculeFin = bornes.fin[matricule].matricule;
    }

    if (sorte.limite != LimitePeriode::Aucune) {
        const PeriodeImpression periode = Periode(sorte.limite, options.du, options.au);
        p.dateDebut = periode.dateDebut();
        p.dateFin = periode.dateFin();
        const bool changee = p.dateDebut != options.du || p.dateFin != options.au;
        console.message(QStringLiteral("Période retenue : du %1 au %2%3")
                            .arg(DateEnTexte(p.dateDebut), DateEnTexte(p.dateFin),
                                 changee ? QStringLiteral(" (limites du rapport %1 : %2)")
                                               .arg(Numero(options.type))
                                               .arg(Texte(sorte.limite))
                                         : QString()));
    }

    // The pages stay in the run's store and are painted one at a time.
    ExecutionRapport execution(donnees, p);
    const SourcePages& pages = execution.executer();
    if (pages.isEmpty()) {
        console.message(
            QStringLiteral("kad-outil : aucune donnée ne correspond à la sélection : aucun PDF écrit."));
        return SortieIncomplet;
    }

    FichierSortie fichier(donnees.chemins(), options.pdf);
    const int code = EcrireSortie(fichier, console, [&](QIODevice& sortie, QString* erreur) {
        return EcrirePdf(pages, sortie, options.pdf, erreur);
    });
    if (code == SortieOk)
        console.message(QStringLiteral("%1 : %2 page(s) écrite(s).")
                            .arg(QDir::toNativeSeparators(options.pdf))
                            .arg(pages.size()));
    return code;
}
