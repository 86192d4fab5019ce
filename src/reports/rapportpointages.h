#pragma once
#include "reports/procedurerapport.h"

#include <QHash>
#include <array>
#include <span>

// The reports that run through the day records (kinds 2 to 8): selection by dates, by the sort's
// bounds and, except for the control edition, active days only; the page header with the title
// and the time each record was read, and the page footer with the hour-format box.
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

// The page footer of kinds 2 to 8: the page number and the hour-format box.
Bande PiedEdition(int page, bool centiemes);

// The identity of a day record on one line, from x (card, surname, first name, employee number).
void Identite(Bande& b, int y, const POINTVAL& r, bool gras);

std::unique_ptr<ProcedureRapport> CreerListePersonnel(Donnees& d, const ParametresRapport& p);
std::unique_ptr<ProcedureRapport> CreerPointagesUtilisateur(Donnees& d, const ParametresRapport& p);
std::unique_ptr<ProcedureRapport> CreerPointagesOrigineUtilisateur(Donnees& d, const ParametresRapport& p);
std::unique_ptr<ProcedureRapport> CreerTotalPeriode(Donnees& d, const ParametresRapport& p);
std::unique_ptr<ProcedureRapport> CreerEditionControle(Donnees& d, const ParametresRapport& p);
