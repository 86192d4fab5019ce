#include "reports/sortesrapport.h"

const QList<SorteRapport>& SortesRapport() {
    static const QList<SorteRapport> sortes{
        {QStringLiteral("Liste du personnel"), QString()},
        {QStringLiteral("Pointages Utilisateur (3e ligne), totaux jours, semaines et employés, de 1 à 5 "
                        "semaines, gestion de l'arrondi de la semaine, 1 page par personne"),
         QStringLiteral("1/5s")},
        {QStringLiteral("Pointages Utilisateur (3e ligne), totaux jours, semaines et employés, de 1 à 5 "
                        "semaines, gestion de l'arrondi de la semaine"),
         QStringLiteral("1/5s")},
        {QStringLiteral("Pointages Origine (1e ligne) et Utilisateur (3e ligne), totaux jours et employés, 1 "
                        "à 31 jours, 1 page par personne"),
         QStringLiteral("1/31j")},
        {QStringLiteral("Pointages Origine (1e ligne) et Utilisateur (3e ligne), totaux jours et employés, 1 "
                        "à x jours"),
         QStringLiteral("1/xj")},
        {QStringLiteral("Totaux semaines et employés, de 1 à 5 semaines, gestion de l'arrondi de la semaine"),
         QStringLiteral("1/5s")},
        {QStringLiteral("Total de la période par employé et total des employés, 1 à x jours"),
         QStringLiteral("1/xj")},
        {QStringLiteral("Edition de contrôle (pointages Origine (1e ligne), Programme (2e ligne) et "
                        "Utilisateur (3e ligne), état des indicateurs, 1 semaine, gestion de l'arrondi de la "
                        "semaine, 1 page par personne"),
         QStringLiteral("1s")},
    };
    return sortes;
}
