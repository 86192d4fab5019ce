#pragma once
#include "punches/absences.h"
#include "reports/procedurerapport.h"

#include <QHash>
#include <array>
#include <span>

// The reports that run through the day records (kinds 2 to 8): selection by dates, by the sort's
// bounds and, except for the control edition, active days only; the page header with the title,
// the period and the time each record was read, and the page footer with the hour-format box.
class RapportPointages : public ParcoursRapport<POINTVAL> {
protected:
    RapportPointages(Donnees& donnees, const ParametresRapport& p, bool avecPersonnel, bool avecInactifs);

    bool selectionne(const POINTVAL& r) const override;
    void noterSelection() override;

    const QString& texteDate(qint32 date);
    const QString& nomJour(qint32 date);
    // The punches of slots 1 to 14 in seven entry/exit pairs from x.
    void pointages(Bande& b, int y, std::span<const qint16> ligne, int x, int pasPaire, int largeurCase);
    // The employee of a card into the shared buffer; false when there is none.
    bool lireEmploye(qint16 carte);

    // Where a record stands against the one printed before it.
    struct Rupture {
        bool suite = false;   // a record came before: the groups that end are to be closed
        bool employe = false; // the first record of an employee
        bool semaine = false; // the first of a week (an employee's first record starts one)
    };
    // Judges r against the record before it; r becomes the one the next is judged against.
    Rupture rupture(const POINTVAL& r);
    // Whether a record was printed: the last groups are then to be closed.
    bool groupeOuvert() const { return m_groupeOuvert; }

    bool m_centiemes = false;
    // The list of absences, for their labels and whether they count towards the threshold.
    PARAMETRE m_parametre;

private:
    bool m_avecInactifs;
    bool m_groupeOuvert = false;
    qint16 m_carteGroupe = 0;
    int m_semaineGroupe = 0;
    int m_anneeGroupe = 0;
    qint32 m_aujourdhui = 0;
    QTime m_heure;
    QHash<qint32, QString> m_dates;
    QHash<qint32, QString> m_jours;
};

// "Période du 02/03/2026 au 15/03/2026", under the title of kinds 2 to 8.
QString TextePeriode(qint32 debut, qint32 fin);
// The page footer: "Page:" and the page number out of the number of pages.
Bande PiedPage(int page, int pages);
// The page footer of kinds 2 to 8: the page number and the hour-format box.
Bande PiedEdition(int page, int pages, bool centiemes);

// Widths that hold a surname of 20, a first name of 15 and an employee number of 10 capitals.
constexpr int LargeurNom = 1950;
constexpr int LargeurPrenom = 1450;
constexpr int LargeurMatricule = 1000;
// Where the surname begins after the card, from the left of the text.
constexpr int XNom = 400;

// The identity of a day record on one line (card, surname, first name, employee number), from
// the left of the body to 5356.
void Identite(Bande& b, int y, const POINTVAL& r, bool gras);

// The employee totals of kinds 2 to 6 and the week totals above them end at the same place.
constexpr int XTotal = 5300;
constexpr int LargeurTotal = 650;
constexpr int XLibelleTotal = 3900;
// The framed "Total général de:" line of kinds 2 to 6: card, surname, first name and the total.
void PiedEmploye(Bande& b, const POINTVAL& identite, const QString& total);

// "Absence: CP Congé payé 3.30", the absence a day record carries beside its punches; empty for none.
QString TexteAbsenceJour(const PARAMETRE& p, const POINTVAL& r, bool centiemes);
// The line under a week's totals: "Absences: CP 14.00  MAL 7.00" and the minutes that count
// towards the weekly threshold; from y, a line high or more when the codes need it. The height used.
int LigneAbsencesSemaine(Bande& b, int y, const CumulAbsences& cumul, const PARAMETRE& p, bool centiemes);
// The band under an employee's total: his absences over the period by code and their total.
Bande PiedAbsences(const CumulAbsences& cumul, bool centiemes);

std::unique_ptr<ProcedureRapport> CreerListePersonnel(Donnees& d, const ParametresRapport& p);
std::unique_ptr<ProcedureRapport> CreerPointagesUtilisateur(Donnees& d, const ParametresRapport& p);
std::unique_ptr<ProcedureRapport> CreerPointagesOrigineUtilisateur(Donnees& d, const ParametresRapport& p);
std::unique_ptr<ProcedureRapport> CreerTotalPeriode(Donnees& d, const ParametresRapport& p);
std::unique_ptr<ProcedureRapport> CreerEditionControle(Donnees& d, const ParametresRapport& p);
