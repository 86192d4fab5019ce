#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The year table of the week calendar: every ISO week of a year with its Monday, its Sunday
// and the month it is filed under. Week 1 is always filed under January, even when its Monday
// falls in December; every other week under the month of its Monday.

struct SemaineAnnee {
    int numero = 0;
    qint32 lundi = 0;
    qint32 dimanche = 0;
    int mois = 0;
};

// Weeks 1 to the last week of the ISO year.
QList<SemaineAnnee> TableSemaines(int annee);

// The weeks filed under a month, in order (four or five).
QList<SemaineAnnee> SemainesDuMois(const QList<SemaineAnnee>& table, int mois);

// Month (1 to 12) a week is filed under; 1 when the week is not in the table.
int MoisDeLaSemaine(const QList<SemaineAnnee>& table, int semaine);

// Title of the calendar for a week: "12-2008 du 17/03/2008 au 23/03/2008".
QString TitreSemaine(int semaine, int annee);

// Text of a week row after its number: Monday and Sunday, "17/03/2008 au 23/03/2008".
QString BornesEnTexte(const SemaineAnnee& semaine);
