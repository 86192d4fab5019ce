// Kinds 2, 3 and 6: the user line of each day, grouped by employee and week, with the week's
// normal and rounded totals and the employee's total of rounded weeks.
#include "punches/dates.h"
#include "punches/regles.h"
#include "reports/formatsrapport.h"
#include "reports/rapportpointages.h"

namespace {

// One entry per week of the current employee. arrondi is rewritten as each day of the week adds to
// the normal total.
struct SemaineVue {
    int semaine = 0;
    int annee = 0;
    qint32 arrondi = 0;
};

// Serves kinds 2, 3 and 6. Only kind 2 breaks the page after each employee, and kind 6 prints no
// day lines. It reads personnel and leaves inactive days out.
class PointagesUtilisateur : public RapportPointages {
public:
    PointagesUtilisateur(Donnees& d, const ParametresRapport& p)
        : RapportPointages(d, p, true, false)
        , m_pageParEmploye(p.sorte == SorteRapport::PointagesUtilisateurPage)
        , m_detail(p.sorte != SorteRapport::TotauxSemaines) {}

protected:
    // Closing comes first and in order, the week before the employee, and only when an earlier
    // record exists. A card missing from personnel takes the rounding code "000".
    void imprimer(const POINTVAL& r) override {
        const Rupture c = rupture(r);
        if (c.suite) {
            if (c.semaine) piedSemaine();
            if (c.employe) piedEmploye();
        }
        if (c.employe) {
            m_identite = r;
            m_semaines.clear();
            m_absencesEmploye.vider();
            m_code =
                lireEmploye(r.CARTE) ? m_donnees.personnel.tampon.ARRONDI_SEMAINE : QStringLiteral("000");
            m_libelle = LibelleArrondiSemaine(m_code);
            enteteEmploye();
        }
        // A new week restarts the normal total at this day's TOTAL. Other days add to it.
        if (c.semaine) {
            m_semaine = r.NUM_SEMAINE;
            m_annee = r.NUM_ANNEE;
            m_normal = r.TOTAL;
            m_semaines.append({m_semaine, m_annee, 0});
            m_absencesSemaine.vider();
        } else {
            m_normal += r.TOTAL;
        }
        m_absencesSemaine.ajouter(r);
        m_absencesEmploye.ajouter(r);
        // The week is rounded again after every day, so its last day leaves the final value. The
        // employee's total is summed again over all weeks: rounded weeks of 2400 and 2100 give
        // 4500.
        m_arrondi = ArrondiSemaine(m_normal, m_code);
        m_semaines.last().arrondi = m_arrondi;
        m_totalEmploye = 0;
        for (const SemaineVue& s : m_semaines)
            m_totalEmploye += s.arrondi;
        if (m_detail) detail(r);
    }

    // Closes the last week and then the last employee; does nothing when no record was printed.
    void cloturer() override {
        if (!groupeOuvert()) return;
        piedSemaine();
        piedEmploye();
    }

private:
    void enteteEmploye() {
        Bande b;
        b.hauteur = 280;
        b.cadre(MargeGauche, 40, LargeurCorps, 190);
        Identite(b, 60, m_identite, true);
        m_moteur.imprimer(std::move(b));
    }

    // Day name and date on the left, then 14 punches in pairs 690 apart from 1900, and the day
    // total right-aligned at 6800.
    void detail(const POINTVAL& r) {
        Bande b;
        b.hauteur = HauteurLigne;
        b.texte(MargeGauche + 60, 0, 700, nomJour(r.DATE));
        b.texte(MargeGauche + 760, 0, 700, texteDate(r.DATE));
        pointages(b, 0, r.POINTAGE_UTILISATEUR, 1900, 690, 310);
        b.texte(6800, 0, 560, TexteDuree(r.TOTAL, m_centiemes), Qt::AlignRight, true);
        // The day's absence on a line of its own, under its punches: the day total stays the time worked.
        const QString absence = TexteAbsenceJour(m_parametre, r, m_centiemes);
        if (!absence.isEmpty()) {
            b.texte(1900, HauteurLigne, 4800, absence);
            b.hauteur += HauteurLigne;
        }
        m_moteur.imprimer(std::move(b));
    }

    // The band grows by the absence lines, and the closing rule is drawn 30 above the final height
    // so that it stays under them.
    void piedSemaine() {
        Bande b;
        b.hauteur = 400;
        b.trait(MargeGauche, 20, LargeurCorps);
        const int x = MargeGauche + 60;
        b.texte(x, 50, 600, QStringLiteral("Semaine:"));
        b.texte(x + 600, 50, 200, TexteSemaine(m_semaine));
        b.texte(x + 800, 50, 80, QStringLiteral("/"));
        b.texte(x + 880, 50, 400, QString::number(m_annee));
        b.texte(XLibelleTotal, 50, XTotal - XLibelleTotal, QStringLiteral("Total normal de la semaine:"));
        b.texte(XTotal, 50, LargeurTotal, TexteTotal(m_normal, m_centiemes), Qt::AlignRight, true);
        b.texte(x, 200, 2500, m_libelle);
        b.texte(XLibelleTotal, 200, XTotal - XLibelleTotal, QStringLiteral("Total arrondi de la semaine:"));
        b.texte(XTotal, 200, LargeurTotal, TexteTotal(m_arrondi, m_centiemes), Qt::AlignRight, true);
        if (!m_absencesSemaine.vide()) {
            b.hauteur += LigneAbsencesSemaine(b, 350, m_absencesSemaine, m_parametre, m_centiemes);
        }
        b.trait(MargeGauche, b.hauteur - 30, LargeurCorps);
        m_moteur.imprimer(std::move(b));
    }

    // With absences, the total band is printed first and the absence band takes its place, so
    // sautApres lands on the employee's last band.
    void piedEmploye() {
        Bande b;
        PiedEmploye(b, m_identite, TexteTotal(m_totalEmploye, m_centiemes));
        if (!m_absencesEmploye.vide()) {
            m_moteur.imprimer(std::move(b));
            b = PiedAbsences(m_absencesEmploye, m_centiemes);
        }
        b.sautApres = m_pageParEmploye;
        m_moteur.imprimer(std::move(b));
    }

    const bool m_pageParEmploye;
    const bool m_detail;
    POINTVAL m_identite;
    QString m_code, m_libelle;
    int m_semaine = 0, m_annee = 0;
    qint32 m_normal = 0, m_arrondi = 0, m_totalEmploye = 0;
    QList<SemaineVue> m_semaines;
    CumulAbsences m_absencesSemaine, m_absencesEmploye;
};

} // namespace

std::unique_ptr<ProcedureRapport> CreerPointagesUtilisateur(Donnees& d, const ParametresRapport& p) {
    return std::make_unique<PointagesUtilisateur>(d, p);
}
