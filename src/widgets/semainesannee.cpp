/*
 * Builds a year's table of ISO weeks from the date helpers and answers month and text queries on
 * it. SemainesDuMois and MoisDeLaSemaine only read a table that is ordered by week, as
 * TableSemaines builds it.
 */
#include "widgets/semainesannee.h"

#include "punches/dates.h"

QList<SemaineAnnee> TableSemaines(int annee) {
    // The defaults 1 and 52 stand if SemainesDeLAnnee does not set them. Only derniere is used:
    // the loop always starts at week 1.
    int premiere = 1, derniere = 52;
    SemainesDeLAnnee(annee, &premiere, &derniere);
    QList<SemaineAnnee> table;
    table.reserve(derniere);
    for (int s = 1; s <= derniere; ++s) {
        SemaineAnnee semaine;
        semaine.numero = s;
        BornesSemaine(s, annee, &semaine.lundi, &semaine.dimanche);
        int mois = 1;
        // Week 1 keeps month 1 even when its Monday falls in December. Every later week takes the
        // month of its Monday.
        if (s > 1) DateEnJMA(semaine.lundi, nullptr, &mois, nullptr);
        semaine.mois = mois;
        table.append(semaine);
    }
    return table;
}

QList<SemaineAnnee> SemainesDuMois(const QList<SemaineAnnee>& table, int mois) {
    QList<SemaineAnnee> lignes;
    for (const SemaineAnnee& s : table) {
        // This relies on the months rising through the table: earlier months are skipped, and the
        // first later month ends the scan.
        if (s.mois < mois) continue;
        if (s.mois > mois) break;
        lignes.append(s);
    }
    return lignes;
}

int MoisDeLaSemaine(const QList<SemaineAnnee>& table, int semaine) {
    for (const SemaineAnnee& s : table)
        if (s.numero == semaine) return s.mois;
    return 1;
}

QString TitreSemaine(int semaine, int annee) {
    qint32 lundi = 0, dimanche = 0;
    BornesSemaine(semaine, annee, &lundi, &dimanche);
    return QStringLiteral("%1-%2 du %3 au %4")
        .arg(semaine)
        .arg(annee)
        .arg(DateEnTexte(lundi), DateEnTexte(dimanche));
}

QString BornesEnTexte(const SemaineAnnee& semaine) {
    return DateEnTexte(semaine.lundi) + QStringLiteral(" au ") + DateEnTexte(semaine.dimanche);
}
