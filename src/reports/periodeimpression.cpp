/*
 * Keeps the print menu's period as two weeks and two dates, and after each change derives one pair
 * from the other so both describe the same span. The constructor opens on one whole week, and
 * choisirLimite sets the mode from the report kind and trims the span to that kind's length. Each
 * calendar setter changes one bound, puts the bounds back in order, then trims the span again.
 * When trimming is needed, the bound the user did not just choose is the one that moves. Helpers
 * from the dates module turn a date into its week and a week into its first and last days.
 */
#include "reports/periodeimpression.h"

#include "punches/dates.h"

#include <utility>

namespace {
// Longest period of each kind, in days after the first one.
constexpr int JoursCinqSemaines = 34;
// Counted from the first day inclusively: 6 gives seven days, 30 gives thirty-one, 34 gives the
// thirty-five days of five weeks.
constexpr int JoursUneSemaine = 6;
constexpr int JoursTrenteEtUn = 30;
} // namespace

PeriodeImpression::PeriodeImpression(qint32 aujourdhui) {
    SemaineDeDate(aujourdhui - 7, &m_semaineDebut, &m_anneeDebut);
    // The end week is the start week, so the period opens as one whole week whose two dates come
    // from the same day.
    m_semaineFin = m_semaineDebut;
    m_anneeFin = m_anneeDebut;
    BornesSemaineDeDate(aujourdhui - 7, &m_dateDebut, &m_dateFin);
}

QString PeriodeImpression::TexteSemaine(qint32 semaine, qint32 annee) {
    return ::TexteSemaine(semaine, annee);
}

void PeriodeImpression::choisirLimite(LimitePeriode limite) {
    m_limite = limite;
    // A kind whose limit is none of the four below keeps the mode Aucun.
    m_mode = ModePeriode::Aucun;
    if (m_limite == LimitePeriode::CinqSemaines) {
        m_mode = ModePeriode::Semaines;
        datesDesSemaines();
        // Example: start week begins on day 1000 and end week ends on day 1055; the end becomes
        // day 1034 and the end week is recomputed from it.
        if (m_dateFin > m_dateDebut + JoursCinqSemaines) limiterFinDepuisDebut(JoursCinqSemaines);
    } else if (m_limite == LimitePeriode::UneSemaine) {
        m_mode = ModePeriode::Semaines;
        // Only the start week counts here; the end is forced to that same week, seven days in all.
        BornesSemaine(m_semaineDebut, m_anneeDebut, &m_dateDebut, nullptr);
        m_semaineFin = m_semaineDebut;
        m_anneeFin = m_anneeDebut;
        m_dateFin = m_dateDebut + JoursUneSemaine;
    } else if (m_limite == LimitePeriode::TrenteEtUnJours) {
        m_mode = ModePeriode::Dates;
        // By dates the current dates are kept as typed, not widened to whole weeks.
        if (m_dateFin > m_dateDebut + JoursTrenteEtUn) limiterFinDepuisDebut(JoursTrenteEtUn);
    } else if (m_limite == LimitePeriode::Libre) {
        // A free period starts by weeks but leaves the dates untouched until a week or the mode is
        // chosen.
        m_mode = ModePeriode::Semaines;
    }
}

bool PeriodeImpression::choisirMode(ModePeriode mode) {
    // Refused without any change: only a free period has two modes, and Aucun is not a choice.
    if (!deuxModes() || mode == ModePeriode::Aucun) return false;
    m_mode = mode;
    // By weeks the report takes whole weeks: dates typed in the dates group before must not
    // cut the weeks shown.
    if (mode == ModePeriode::Semaines) datesDesSemaines();
    return true;
}

void PeriodeImpression::choisirSemaineDebut(qint32 semaine, qint32 annee) {
    m_semaineDebut = semaine;
    m_anneeDebut = annee;
    // With a one-week limit the end week is overwritten just below, so no reordering is needed.
    if (m_limite != LimitePeriode::UneSemaine) echangerSemaines();
    datesDesSemaines();
    if (m_limite == LimitePeriode::CinqSemaines) {
        // The start was just chosen, so the end is the bound cut back.
        if (m_dateFin > m_dateDebut + JoursCinqSemaines) limiterFinDepuisDebut(JoursCinqSemaines);
    } else if (m_limite == LimitePeriode::UneSemaine) {
        m_semaineFin = m_semaineDebut;
        m_anneeFin = m_anneeDebut;
        m_dateFin = m_dateDebut + JoursUneSemaine;
    }
}

void PeriodeImpression::choisirSemaineFin(qint32 semaine, qint32 annee) {
    m_semaineFin = semaine;
    m_anneeFin = annee;
    if (m_limite != LimitePeriode::UneSemaine) echangerSemaines();
    datesDesSemaines();
    if (m_limite == LimitePeriode::CinqSemaines) {
        // The end was just chosen, so the start moves: an end on day 2000 gives a start on day
        // 1966.
        if (m_dateFin > m_dateDebut + JoursCinqSemaines) limiterDebutDepuisFin(JoursCinqSemaines);
    } else if (m_limite == LimitePeriode::UneSemaine) {
        m_semaineDebut = m_semaineFin;
        m_anneeDebut = m_anneeFin;
        m_dateDebut = m_dateFin - JoursUneSemaine;
    }
}

void PeriodeImpression::choisirDateDebut(qint32 date) {
    // Zero means no date and leaves the period unchanged.
    if (date == 0) return;
    m_dateDebut = date;
    SemaineDeDate(m_dateDebut, &m_semaineDebut, &m_anneeDebut);
    // The weeks swap with the dates, so each week stays the one that holds its date.
    if (m_dateFin < m_dateDebut) echangerDates();
    if (m_limite == LimitePeriode::TrenteEtUnJours && m_dateFin > m_dateDebut + JoursTrenteEtUn)
        limiterFinDepuisDebut(JoursTrenteEtUn);
}

void PeriodeImpression::choisirDateFin(qint32 date) {
    if (date == 0) return;
    m_dateFin = date;
    SemaineDeDate(m_dateFin, &m_semaineFin, &m_anneeFin);
    if (m_dateFin < m_dateDebut) echangerDates();
    if (m_limite == LimitePeriode::TrenteEtUnJours && m_dateFin > m_dateDebut + JoursTrenteEtUn)
        limiterDebutDepuisFin(JoursTrenteEtUn);
}

void PeriodeImpression::datesDesSemaines() {
    // Start takes the first day of its week, end the last day of its week; nullptr skips the other
    // bound.
    BornesSemaine(m_semaineDebut, m_anneeDebut, &m_dateDebut, nullptr);
    BornesSemaine(m_semaineFin, m_anneeFin, nullptr, &m_dateFin);
}

void PeriodeImpression::echangerSemaines() {
    // Years compare first, then weeks, so week 2 of 2009 comes after week 50 of 2008.
    if (m_anneeFin < m_anneeDebut || (m_anneeFin == m_anneeDebut && m_semaineFin < m_semaineDebut)) {
        std::swap(m_semaineDebut, m_semaineFin);
        std::swap(m_anneeDebut, m_anneeFin);
    }
}

void PeriodeImpression::echangerDates() {
    std::swap(m_dateDebut, m_dateFin);
    std::swap(m_semaineDebut, m_semaineFin);
    std::swap(m_anneeDebut, m_anneeFin);
}

void PeriodeImpression::limiterFinDepuisDebut(int jours) {
    m_dateFin = m_dateDebut + jours;
    SemaineDeDate(m_dateFin, &m_semaineFin, &m_anneeFin);
}

void PeriodeImpression::limiterDebutDepuisFin(int jours) {
    m_dateDebut = m_dateFin - jours;
    SemaineDeDate(m_dateDebut, &m_semaineDebut, &m_anneeDebut);
}
