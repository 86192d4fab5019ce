/*
 * Names the report kinds and their limits and sorts, and holds the table of kind definitions.
 * Definition finds a kind's row by its number, and SorteDeNumero turns a menu number back into a
 * kind within 1 to NombreSortesRapport.
 */
#include "reports/sortesrapport.h"

#include "reports/rapportheuressup.h"
#include "reports/rapportpointages.h"

// Aucune breaks out of the switch and returns an empty string.
QString Texte(LimitePeriode limite) {
    switch (limite) {
    case LimitePeriode::Aucune:
        break;
    case LimitePeriode::CinqSemaines:
        return QStringLiteral("1/5s");
    case LimitePeriode::UneSemaine:
        return QStringLiteral("1s");
    case LimitePeriode::TrenteEtUnJours:
        return QStringLiteral("1/31j");
    case LimitePeriode::Libre:
        return QStringLiteral("1/xj");
    }
    return QString();
}

// Carte breaks out to the default caption, "Tri par numéro".
QString Texte(TriRapport tri) {
    switch (tri) {
    case TriRapport::Carte:
        break;
    case TriRapport::Nom:
        return QStringLiteral("Tri par nom");
    case TriRapport::Matricule:
        return QStringLiteral("Tri par matricule");
    }
    return QStringLiteral("Tri par numéro");
}

// Built on the first call and kept. The rows must follow the enum's numbering, because Definition
// reads row Numero - 1. Kinds 2, 3 and 6 share CreerPointagesUtilisateur, which tells them apart
// by p.sorte, and kinds 4 and 5 share a factory too.
const QList<DefinitionRapport>& DefinitionsRapports() {
    using S = SorteRapport;
    using L = LimitePeriode;
    static const QList<DefinitionRapport> definitions{
        {S::ListePersonnel, QStringLiteral("Liste du personnel"), L::Aucune, QStringLiteral("ListePersonnel"),
         CreerListePersonnel},
        {S::PointagesUtilisateurPage,
         QStringLiteral("Pointages Utilisateur (3e ligne), totaux jours, semaines et employés, de 1 à 5 "
                        "semaines, gestion de l'arrondi de la semaine, 1 page par personne"),
         L::CinqSemaines, QStringLiteral("PointagesUtilisateurPage"), CreerPointagesUtilisateur},
        {S::PointagesUtilisateur,
         QStringLiteral("Pointages Utilisateur (3e ligne), totaux jours, semaines et employés, de 1 à 5 "
                        "semaines, gestion de l'arrondi de la semaine"),
         L::CinqSemaines, QStringLiteral("PointagesUtilisateur"), CreerPointagesUtilisateur},
        {S::PointagesOrigineUtilisateurPage,
         QStringLiteral("Pointages Origine (1e ligne) et Utilisateur (3e ligne), totaux jours et employés, 1 "
                        "à 31 jours, 1 page par personne"),
         L::TrenteEtUnJours, QStringLiteral("PointagesOrigineUtilisateurPage"),
         CreerPointagesOrigineUtilisateur},
        {S::PointagesOrigineUtilisateur,
         QStringLiteral("Pointages Origine (1e ligne) et Utilisateur (3e ligne), totaux jours et employés, 1 "
                        "à x jours"),
         L::Libre, QStringLiteral("PointagesOrigineUtilisateur"), CreerPointagesOrigineUtilisateur},
        {S::TotauxSemaines,
         QStringLiteral("Totaux semaines et employés, de 1 à 5 semaines, gestion de l'arrondi de la semaine"),
         L::CinqSemaines, QStringLiteral("TotauxSemaines"), CreerPointagesUtilisateur},
        {S::TotalPeriode,
         QStringLiteral("Total de la période par employé et total des employés, 1 à x jours"), L::Libre,
         QStringLiteral("TotalPeriode"), CreerTotalPeriode},
        {S::EditionControle,
         QStringLiteral("Edition de contrôle (pointages Origine (1e ligne), Programme (2e ligne) et "
                        "Utilisateur (3e ligne), état des indicateurs, 1 semaine, gestion de l'arrondi de la "
                        "semaine, 1 page par personne"),
         L::UneSemaine, QStringLiteral("EditionControle"), CreerEditionControle},
        {S::HeuresSupplementaires,
         QStringLiteral(
             "Heures normales et supplémentaires par semaine, totaux employés et édition, de 1 à 5 "
             "semaines, gestion de l'arrondi de la semaine"),
         L::CinqSemaines, QStringLiteral("HeuresSupplementaires"), CreerHeuresSupplementaires},
    };
    return definitions;
}

// Kind 7, TotalPeriode, is row 6.
const DefinitionRapport& Definition(SorteRapport sorte) {
    return DefinitionsRapports().at(Numero(sorte) - 1);
}

// Leaves *sorte unchanged when the number is out of range.
bool SorteDeNumero(int numero, SorteRapport* sorte) {
    if (numero < 1 || numero > NombreSortesRapport) return false;
    *sorte = static_cast<SorteRapport>(numero);
    return true;
}

// The same description that serves as the report's title.
QString Texte(SorteRapport sorte) {
    return Definition(sorte).description;
}
