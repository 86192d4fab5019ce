/*
 * Computes the date picker's month as plain values: the names and titles, the length of a month,
 * and where each day falls in a 37-cell grid of Monday-first rows. The weekday of the first of the
 * month comes from DateSerie and JourSemaine.
 */
#include "widgets/moiscalendrier.h"

#include "punches/dates.h"

namespace Calendrier {

const QStringList& NomsDesMois() {
    static const QStringList noms{
        QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
        QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
        QStringLiteral("Juillet"), QStringLiteral("Août"),     QStringLiteral("Septembre"),
        QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
    return noms;
}

QString TitreDuMois(int mois, int annee) {
    // A month outside 1 to 12 gives an empty title instead of an out-of-range index.
    if (mois < 1 || mois > 12) return {};
    return NomsDesMois().at(mois - 1) + QLatin1Char(' ') + QString::number(annee);
}

int JoursDansLeMois(int mois, int annee) {
    switch (mois) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return annee % 4 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

namespace {

// 0 when the month starts on a Monday ... 6 on a Sunday.
int Decalage(int mois, int annee) {
    const int w = JourSemaine(DateSerie(1, mois, annee));
    // Shifts JourSemaine's value by six modulo 7, so a value of 1 maps to 0 and 0 maps to 6.
    return (w + 6) % 7;
}

} // namespace

std::array<int, NombreCellules> CellulesDuMois(int mois, int annee) {
    std::array<int, NombreCellules> cellules{};
    const int decalage = Decalage(mois, annee);
    const int jours = JoursDansLeMois(mois, annee);
    // Example: a 31-day month with offset 6 fills cells 6 to 36 exactly. The bound on 37 also
    // stops any longer fill.
    for (int d = 1; d <= jours && decalage + d - 1 < NombreCellules; ++d)
        cellules[decalage + d - 1] = d;
    return cellules;
}

int CelluleDuJour(int jour, int mois, int annee) {
    if (jour < 1 || jour > JoursDansLeMois(mois, annee)) return -1;
    // Unlike CellulesDuMois, this does not check the result against the 37 cells.
    return Decalage(mois, annee) + jour - 1;
}

} // namespace Calendrier
