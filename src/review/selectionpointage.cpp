/*
 * Holds the punch list's selection with its rules: the status filter's caption and test, the key
 * for each tab, and setters that keep the date, week and card bounds in order. Changing a date
 * works out its week again; changing a week works out both dates from the weeks' bounds. Each
 * setter swaps start and end when they cross, so start never comes after end.
 */
#include "review/selectionpointage.h"

#include "punches/dates.h"
#include "store/fichiers.h"
#include "store/texte1252.h"

#include <utility>

QString Texte(FiltreStatut filtre) {
    switch (filtre) {
    case FiltreStatut::Tous:
        break;
    case FiltreStatut::Presence:
        return QStringLiteral("Présence");
    case FiltreStatut::Absence:
        return QStringLiteral("Absence");
    case FiltreStatut::Impairs:
        return QStringLiteral("Pointages\nimpairs");
    case FiltreStatut::Egal:
        return QStringLiteral("Pointages pairs\négal au prévu");
    case FiltreStatut::Different:
        return QStringLiteral("Pointages pairs\ndifférent du prévu");
    }
    // Tous, and any value outside the enumeration, is captioned "Tous".
    return QStringLiteral("Tous");
}

bool FiltreAvecNombre(FiltreStatut filtre) {
    return filtre == FiltreStatut::Egal || filtre == FiltreStatut::Different;
}

bool PasseFiltre(const POINTVAL& pov, FiltreStatut filtre, int nombre) {
    if (filtre == FiltreStatut::Tous) return true;
    int pointages = 0;
    int paires = 0;
    for (int i = 0; i < PointagesParJour; ++i)
        if (pov.POINTAGE_UTILISATEUR[i] >= 0) ++pointages;
    for (int i = 0; i < PointagesParJour; i += 2)
        if (pov.POINTAGE_UTILISATEUR[i] >= 0 && pov.POINTAGE_UTILISATEUR[i + 1] >= 0) ++paires;
    const bool pair = pointages % 2 == 0;
    if (filtre == FiltreStatut::Presence) return pointages > 0;
    if (filtre == FiltreStatut::Absence) return pointages == 0;
    if (filtre == FiltreStatut::Impairs) return !pair;
    // With a planned `nombre` of 4, two complete pairs pass. Slots 1 and 3 punched give an even
    // count but no complete pair, so they pass neither Egal nor Different.
    if (filtre == FiltreStatut::Egal) return pair && paires == nombre / 2;
    if (filtre == FiltreStatut::Different) return pair && paires >= 1 && paires != nombre / 2;
    return true;
}

int CleDeLOngletPointage(int onglet) {
    switch (onglet) {
    case 2:
        return POV::K_CARTE_DATE;
    case 3:
        return POV::K_DATE_NOM;
    case 4:
        return POV::K_NOM_DATE;
    // Tab 1, and any tab not listed, uses the date then the card.
    default:
        return POV::K_DATE_CARTE;
    }
}

QString TexteEmploye(const PERSONNEL& per) {
    // Card, name and first name, without their trailing blanks, cut to 41 characters.
    return (QString::number(per.CARTE) + QLatin1Char(' ') + SansBlancsFinaux(per.NOM) + QLatin1Char(' ') +
            SansBlancsFinaux(per.PRENOM))
        .left(41);
}

void SelectionPointage::ouvrir(qint32 aujourdhui) {
    qint32 lundi = 0, dimanche = 0;
    // The week runs from Monday to today; the Sunday is not used.
    BornesSemaineDeDate(aujourdhui, &lundi, &dimanche);
    dateDebut = lundi;
    dateFin = aujourdhui;
    // Both week bounds take the week of that Monday.
    SemaineDeDate(dateDebut, &semaineDebut, &anneeDebut);
    semaineFin = semaineDebut;
    anneeFin = anneeDebut;
    filtre = FiltreStatut::Tous;
}

void SelectionPointage::ordonnerDates() {
    // The weeks are swapped together with the dates, so each date keeps its own week.
    if (dateFin < dateDebut) {
        std::swap(dateDebut, dateFin);
        std::swap(semaineDebut, semaineFin);
        std::swap(anneeDebut, anneeFin);
    }
}

void SelectionPointage::choisirDateDebut(qint32 date) {
    dateDebut = date;
    SemaineDeDate(dateDebut, &semaineDebut, &anneeDebut);
    ordonnerDates();
}

void SelectionPointage::choisirDateFin(qint32 date) {
    dateFin = date;
    SemaineDeDate(dateFin, &semaineFin, &anneeFin);
    ordonnerDates();
}

void SelectionPointage::ordonnerSemaines() {
    // Compared as (year, week), so week 1 of the next year comes after week 52.
    if (std::pair(anneeFin, semaineFin) < std::pair(anneeDebut, semaineDebut)) {
        std::swap(semaineDebut, semaineFin);
        std::swap(anneeDebut, anneeFin);
    }
    qint32 lundi = 0, dimanche = 0;
    // The start date becomes the Monday of the start week and the end date the Sunday of the end
    // week.
    BornesSemaine(semaineDebut, anneeDebut, &dateDebut, &dimanche);
    BornesSemaine(semaineFin, anneeFin, &lundi, &dateFin);
}

void SelectionPointage::choisirSemaineDebut(qint32 semaine, qint32 annee) {
    semaineDebut = semaine;
    anneeDebut = annee;
    ordonnerSemaines();
}

void SelectionPointage::choisirSemaineFin(qint32 semaine, qint32 annee) {
    semaineFin = semaine;
    anneeFin = annee;
    ordonnerSemaines();
}

void SelectionPointage::choisirEmployeDebut(qint16 carte, const QString& texte) {
    carteDebut = carte;
    texteCarteDebut = texte;
    // The texts are swapped with the cards, so each stays with its number.
    if (carteFin < carteDebut) {
        std::swap(carteDebut, carteFin);
        std::swap(texteCarteDebut, texteCarteFin);
    }
}

void SelectionPointage::choisirEmployeFin(qint16 carte, const QString& texte) {
    carteFin = carte;
    texteCarteFin = texte;
    if (carteFin < carteDebut) {
        std::swap(carteDebut, carteFin);
        std::swap(texteCarteDebut, texteCarteFin);
    }
}

QString JourCourt(qint32 date) {
    // The first three letters of the day's name.
    return NomDuJour(date).left(3);
}

QString TexteTotalListe(qint16 total) {
    // A zero total is shown blank.
    return total == 0 ? QString() : MinutesEnTexte(total, false);
}
