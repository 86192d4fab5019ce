#pragma once

#include "punches/heuressup.h"
#include "reports/parametresrapport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Donnees;
class QIODevice;

// A CSV file as French spreadsheet and payroll software read it: UTF-8 with a byte-order mark,
// fields separated by semicolons, one record a line ended by CR LF, decimal comma.
class EcrivainCsv {
public:
    explicit EcrivainCsv(QIODevice& sortie);

    // Writes one line (the byte-order mark before the first); false once a write has failed.
    bool ligne(const QStringList& champs);
    bool ok() const { return m_ok; }

    // A text field: quoted when it holds a semicolon, a quote, a line end or edge blanks (quotes
    // doubled). A text that a spreadsheet would take for a formula (=, +, -, @, a tab or a carriage
    // return first) gets a leading apostrophe, so that an employee's name can never run as one.
    static QString Texte(const QString& valeur);

    // A duration goes out in three columns that cannot be misread: the exact minutes ("2182"),
    // decimal hours rounded to the hundredth with a decimal comma ("36,37"), and hours and
    // minutes with a colon, which a spreadsheet reads as a duration ("36:22"). Never "36,22".
    static QString Minutes(qint32 minutes);
    static QString HeuresDecimales(qint32 minutes);
    static QString HeuresMinutes(qint32 minutes);
    static QStringList Durees(qint32 minutes);
    // The three headers of a duration, each naming its unit: "Total (minutes)" ...
    static QStringList EnTetesDuree(const QString& libelle);
    // DD/MM/YYYY; empty for no date.
    static QString Date(qint32 date);

private:
    QIODevice& m_sortie;
    bool m_entete = false;
    bool m_ok = true;
};

// How the user-line totals are grouped: one line per day record, per ISO week of an employee
// (with his weekly rounding), or per employee over the period.
enum class RegroupementTotaux { Jour, Semaine, Periode };

// One line of the totals. Identity as the day records hold it (the first record of the group);
// du and au are the day (Jour), the days of the week within the period (Semaine) or the period.
struct LigneTotaux {
    qint16 carte = 0;
    QString nom, prenom, matricule;
    qint32 du = 0, au = 0;
    int semaine = 0, annee = 0; // Semaine only
    qint32 normal = 0;          // before the weekly rounding (Semaine only)
    qint32 total = 0;           // minutes
    HeuresSemaine heures;       // the rounded week split at the employee's threshold (Semaine only)
    // Absences, beside the time worked: the day's code and minutes (Jour); the minutes of the
    // group that count towards the weekly threshold and those that do not.
    QString absence;
    qint32 absenceDuree = 0;
    qint32 absencesComptees = 0;
    qint32 absencesNonComptees = 0;
};

// The totals of the records the reports select for the same parameters (dates, sort and its
// bounds, active days only), in the reports' order: a day is its POV:TOTAL, a week the sum of its
// selected days rounded by the employee's PER:ARRONDI_SEMAINE ("000" without an employee), as in
// report 6, then split into normal and overtime hours as in report 9; a period the plain sum of
// the days, as in report 7. Each line is handed on as soon as
// its group is complete, so that no export holds the file in memory. False when the day records
// could not be read to the end (a standard message was shown).
bool ParcourirTotaux(Donnees& donnees, const ParametresRapport& parametres, RegroupementTotaux par,
                     const std::function<void(const LigneTotaux&)>& ligneFinie);
// The same lines, gathered.
bool CalculerTotaux(Donnees& donnees, const ParametresRapport& parametres, RegroupementTotaux par,
                    QList<LigneTotaux>* lignes);

// The header and the lines of the totals as CSV, each duration in its three columns (whatever
// the reports' hour format). By week, the normal hours, the two overtime bands and their total
// follow the columns of the rounded total.
// the reports' hour format). The absence columns come after the others, so that an import
// written for the earlier columns reads them as it did.
QStringList EnteteTotauxCsv(RegroupementTotaux par);
QStringList ChampsTotauxCsv(RegroupementTotaux par, const LigneTotaux& ligne);

// The totals written to `sortie` as CSV as they come; false with a reason when reading or writing
// failed (what was written before stays: write to a file that is committed only on success).
bool ExporterTotaux(Donnees& donnees, const ParametresRapport& parametres, RegroupementTotaux par,
                    QIODevice& sortie, QString* erreur = nullptr);
