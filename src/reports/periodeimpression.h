#pragma once

#include "reports/sortesrapport.h"

#include <QString>
#include <QtGlobal>

// How the period is chosen: by weeks, by dates, or not at all (a kind without period).
enum class ModePeriode { Aucun, Semaines, Dates };

// The period of the print menu and the rules that keep it within the limit of the report kind.
// Whatever the mode, the report receives the two dates; the weeks shown are those that hold them.
class PeriodeImpression {
public:
    // Last week: the week that holds today minus 7 days, Monday to Sunday.
    explicit PeriodeImpression(qint32 aujourdhui);

    // A new report kind: sets the mode and brings the period within the kind's limit.
    void choisirLimite(LimitePeriode limite);
    // The selectors "Sélection semaines" and "Sélection dates", offered for a free period only;
    // false when refused.
    bool choisirMode(ModePeriode mode);

    // The calendar buttons of the weeks and dates groups.
    void choisirSemaineDebut(qint32 semaine, qint32 annee);
    void choisirSemaineFin(qint32 semaine, qint32 annee);
    void choisirDateDebut(qint32 date);
    void choisirDateFin(qint32 date);

    LimitePeriode limite() const { return m_limite; }
    ModePeriode mode() const { return m_mode; }
    // Whether the kind offers a choice between weeks and dates.
    bool deuxModes() const { return m_limite == LimitePeriode::Libre; }
    bool avecPeriode() const { return m_limite != LimitePeriode::Aucune; }

    qint32 semaineDebut() const { return m_semaineDebut; }
    qint32 anneeDebut() const { return m_anneeDebut; }
    qint32 semaineFin() const { return m_semaineFin; }
    qint32 anneeFin() const { return m_anneeFin; }
    qint32 dateDebut() const { return m_dateDebut; }
    qint32 dateFin() const { return m_dateFin; }

    QString texteSemaineDebut() const { return TexteSemaine(m_semaineDebut, m_anneeDebut); }
    QString texteSemaineFin() const { return TexteSemaine(m_semaineFin, m_anneeFin); }
    // "Sem.: 3/2008".
    static QString TexteSemaine(qint32 semaine, qint32 annee);

private:
    void datesDesSemaines();
    void echangerSemaines();
    void echangerDates();
    void limiterFinDepuisDebut(int jours);
    void limiterDebutDepuisFin(int jours);

    LimitePeriode m_limite = LimitePeriode::Aucune;
    ModePeriode m_mode = ModePeriode::Aucun;
    qint32 m_semaineDebut = 0;
    qint32 m_anneeDebut = 0;
    qint32 m_semaineFin = 0;
    qint32 m_anneeFin = 0;
    qint32 m_dateDebut = 0;
    qint32 m_dateFin = 0;
};
