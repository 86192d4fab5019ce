// Kinds 4 and 5: the origin and user lines of each day, grouped by employee, with the plain sum
// of the day totals.
#include "punches/dates.h"
#include "reports/formatsrapport.h"
#include "reports/rapportpointages.h"

namespace {

class PointagesOrigineUtilisateur : public RapportPointages {
public:
    PointagesOrigineUtilisateur(Donnees& d, const ParametresRapport& p)
        : RapportPointages(d, p, false, false)
        , m_pageParEmploye(p.sorte == SorteRapport::PointagesOrigineUtilisateurPage)
        , m_positions(p.sorte == SorteRapport::PointagesOrigineUtilisateurPage ? 6 : 10) {}

protected:
    void imprimer(const POINTVAL& r) override {
        const Rupture c = rupture(r);
        // An employee's footer is printed only when a previous employee is open, never before the
        // first.
        if (c.suite && c.employe) piedEmploye();
        if (c.employe) {
            m_identite = r;
            m_total = 0;
            // Total and absences restart for each employee, so footers never mix employees.
            m_absences.vider();
            Bande b;
            b.hauteur = 280;
            b.cadre(MargeGauche, 40, LargeurCorps, 190);
            Identite(b, 60, r, true);
            m_moteur.imprimer(std::move(b));
        }
        m_total += r.TOTAL;
        m_absences.ajouter(r);

        Bande b;
        // Two lines per day: the origin punches on the first, the user punches and the day's total
        // on the second.
        b.hauteur = 2 * HauteurLigne + 40;
        b.texte(MargeGauche + 60, 0, 700, nomJour(r.DATE));
        b.texte(MargeGauche + 760, 0, 700, texteDate(r.DATE));
        pointages(b, 0, r.POINTAGE_ORIGINE, 1900, 690, 310);
        pointages(b, HauteurLigne, r.POINTAGE_UTILISATEUR, 1900, 690, 310);
        b.texte(6800, HauteurLigne, 560, TexteDuree(r.TOTAL, m_centiemes), Qt::AlignRight, true);
        // The absence under the day's name and date, beside the user line: its code, for room.
        const AbsenceJour absence = AbsenceDe(r);
        if (!absence.vide())
            b.texte(MargeGauche + 60, HauteurLigne, 1400,
                    QStringLiteral("Absence: ") + absence.code + QLatin1Char(' ') +
                        TexteDuree(absence.duree, m_centiemes).trimmed());
        m_moteur.imprimer(std::move(b));
    }

    void cloturer() override {
        // Closes the last employee, unless no record was selected.
        if (groupeOuvert()) piedEmploye();
    }

private:
    void piedEmploye() {
        Bande b;
        PiedEmploye(b, m_identite, TexteTotal(m_total, m_centiemes, m_positions));
        if (!m_absences.vide()) {
            m_moteur.imprimer(std::move(b));
            // When there are absences, the footer is printed at once and the absence band becomes
            // the last band.
            b = PiedAbsences(m_absences, m_centiemes);
        }
        // The page break goes after the employee's last band, and only in the page-per-employee
        // kind.
        b.sautApres = m_pageParEmploye;
        m_moteur.imprimer(std::move(b));
    }

    const bool m_pageParEmploye;
    const int m_positions;
    POINTVAL m_identite;
    qint32 m_total = 0;
    CumulAbsences m_absences;
};

} // namespace

std::unique_ptr<ProcedureRapport> CreerPointagesOrigineUtilisateur(Donnees& d, const ParametresRapport& p) {
    return std::make_unique<PointagesOrigineUtilisateur>(d, p);
}
