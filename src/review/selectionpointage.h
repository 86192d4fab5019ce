#pragma once

#include "punches/dates.h"
#include "store/records.h"

#include <QString>
#include <QtGlobal>

// What the punch list shows: a range of dates (with the ISO week of each end), a range of
// cards, a status filter and a tab (the sort order). The rules that keep the ranges in order
// live here, without any window.

// The status filters: every day, days with punches, days without, an odd number of punches, pairs
// as many as planned, pairs other than planned.
enum class FiltreStatut { Tous, Presence, Absence, Impairs, Egal, Different };
// The six filters in the order of the list.
constexpr FiltreStatut FiltresStatut[] = {FiltreStatut::Tous,    FiltreStatut::Presence,
                                          FiltreStatut::Absence, FiltreStatut::Impairs,
                                          FiltreStatut::Egal,    FiltreStatut::Different};
// The list's entry, on two lines for the last three.
QString Texte(FiltreStatut filtre);

// Whether a day record's user line (slots 1 to 14) passes the filter; nombre is the
// employee's PER:NOMBRE (0 for a missing employee).
bool PasseFiltre(const POINTVAL& pov, FiltreStatut filtre, int nombre);
// Whether the filter needs the employee's PER:NOMBRE.
bool FiltreAvecNombre(FiltreStatut filtre);

// Tab 1 to 4 and the key of its order: POV:K_DATE_CARTE, K_CARTE_DATE, K_DATE_NOM, K_NOM_DATE.
int CleDeLOngletPointage(int onglet);

// Card, a space, the name and the first name without trailing blanks; at most 41 characters.
QString TexteEmploye(const PERSONNEL& per);

struct SelectionPointage {
    qint32 dateDebut = 0;
    qint32 dateFin = 0;
    qint32 semaineDebut = 0;
    qint32 anneeDebut = 0;
    qint32 semaineFin = 0;
    qint32 anneeFin = 0;
    qint16 carteDebut = 0;
    qint16 carteFin = 0;
    QString texteCarteDebut;
    QString texteCarteFin;
    FiltreStatut filtre = FiltreStatut::Tous;
    int onglet = 1;

    // The opening range: from the Monday of today's week to today, both weeks texts showing
    // the week of the first date.
    void ouvrir(qint32 aujourdhui);
    // A date chosen in the calendar; the dates (and their weeks) swap when out of order.
    void choisirDateDebut(qint32 date);
    void choisirDateFin(qint32 date);
    // A week chosen in the week calendar; the weeks swap when out of order, then the range
    // runs from the Monday of the first to the Sunday of the last.
    void choisirSemaineDebut(qint32 semaine, qint32 annee);
    void choisirSemaineFin(qint32 semaine, qint32 annee);
    // An employee chosen; the cards (and their texts) swap when out of order.
    void choisirEmployeDebut(qint16 carte, const QString& texte);
    void choisirEmployeFin(qint16 carte, const QString& texte);

    QString texteSemaineDebut() const { return TexteSemaine(semaineDebut, anneeDebut); }
    QString texteSemaineFin() const { return TexteSemaine(semaineFin, anneeFin); }

private:
    void ordonnerDates();
    void ordonnerSemaines();
};

// The first three letters of the weekday: "Lun" ... "Dim".
QString JourCourt(qint32 date);
// The Total column: h.mm, blank for zero.
QString TexteTotalListe(qint16 total);
