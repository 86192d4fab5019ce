#pragma once

#include <QString>
#include <QtGlobal>

// The period of the print menu and the rules that keep it within the limits of the report kind:
// "1/5s" one to five whole weeks, "1s" exactly one week, "1/31j" one to 31 days, "1/xj" any
// period by weeks or by dates, blank no period. Whatever the mode, the report receives the two
// dates; the weeks shown are those that hold them.
class PeriodeImpression {
public:
    // Last week: the week that holds today minus 7 days, Monday to Sunday.
    explicit PeriodeImpression(qint32 aujourdhui);

    // A new report kind: sets the mode and brings the period within the kind's limit.
    void choisirCode(const QString& code);
    // The selectors "Sélection semaines" ('S') and "Sélection dates" ('D'), offered for "1/xj"
    // only; false when refused.
    bool choisirMode(QChar mode);

    // The calendar buttons of the weeks and dates groups.
    void choisirSemaineDebut(qint32 semaine, qint32 annee);
    void choisirSemaineFin(qint32 semaine, qint32 annee);
    void choisirDateDebut(qint32 date);
    void choisirDateFin(qint32 date);

    QString code() const { return m_code; }
    // 'S' by weeks, 'D' by dates, ' ' without period.
    QChar mode() const { return m_mode; }
    // Whether the kind offers a choice between weeks and dates.
    bool deuxModes() const { return m_code == QLatin1String("1/xj"); }
    bool avecPeriode() const { return !m_code.isEmpty(); }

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

    QString m_code;
    QChar m_mode = QLatin1Char(' ');
    qint32 m_semaineDebut = 0;
    qint32 m_anneeDebut = 0;
    qint32 m_semaineFin = 0;
    qint32 m_anneeFin = 0;
    qint32 m_dateDebut = 0;
    qint32 m_dateFin = 0;
};
