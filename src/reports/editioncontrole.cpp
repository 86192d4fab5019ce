// Kind 8: every day of the week in a block with its three punch lines and its two flags, the
// week's totals, and a page per employee.
#include "punches/dates.h"
#include "punches/regles.h"
#include "reports/formatsrapport.h"
#include "reports/rapportpointages.h"

namespace {

// The punches of a line leave room for the flag "Enregistrement inactif" on their right.
constexpr int XPointages = 1850;
// Horizontal step passed with XPointages to `pointages` for each of the three punch lines, so all
// three lines share the same columns.
constexpr int PasPaire = 660;

class EditionControle : public RapportPointages {
public:
    EditionControle(Donnees& d, const ParametresRapport& p)
        : RapportPointages(d, p, true, true) {}

protected:
    // The footers of the group that is ending are printed before the employee and week fields are
    // reloaded, because `piedSemaine` reads m_code, m_libelle, m_semaine and m_total of the week
    // just ended.
    void imprimer(const POINTVAL& r) override {
        const Rupture c = rupture(r);
        if (c.suite) {
            if (c.semaine) piedSemaine();
            if (c.employe) piedEmploye();
        }
        if (c.employe) {
            // `lireEmploye` leaves the employee in the shared PERSONNEL buffer, which is read
            // straight away; for an unknown card, the code and label are empty and the rounded
            // total equals the plain one.
            m_connu = lireEmploye(r.CARTE);
            m_code = m_connu ? m_donnees.personnel.tampon.ARRONDI_SEMAINE : QString();
            m_libelle = m_connu ? LibelleArrondiSemaine(m_code) : QString();
        }
        if (c.semaine) {
            // A week's footer shows that week alone, even over a longer period than one week.
            m_semaine = r.NUM_SEMAINE;
            m_annee = r.NUM_ANNEE;
            m_total = 0;
        }
        // An inactive day is printed but not counted: days of 480, 480 (inactive) and 300 minutes
        // give m_total 780.
        if (r.INACTIF == 0) m_total += r.TOTAL;
        // Rounded again at each record, so the value is already current when the footer is printed
        // at the next break or at `cloturer`.
        m_arrondi = m_connu ? ArrondiSemaine(m_total, m_code) : m_total;
        detail(r);
    }

    // The last group's footers are printed here because `imprimer` prints them only when a later
    // record breaks; nothing is printed when no group was opened.
    void cloturer() override {
        if (!groupeOuvert()) return;
        piedSemaine();
        piedEmploye();
    }

private:
    // One framed band of four rows: identity with the two flags, then the Origine, Programme and
    // Utilisateur punch lines, with the day name, the date, and the week and year down the left.
    void detail(const POINTVAL& r) {
        Bande b;
        b.hauteur = 4 * HauteurLigne + 120;
        b.cadre(MargeGauche, 20, LargeurCorps, 4 * HauteurLigne + 80);
        const int x = MargeGauche + 60;
        int y = 60;
        Identite(b, y, r, true);
        // The two flags on the right, one under the other, their labels ending at the frame.
        const int fin = MargeGauche + LargeurCorps - 50;
        // Each box starts at `fin` minus its width, so both labels end 50 units inside the frame's
        // right edge.
        b.caseACocher(fin - 2100, y, 2100, HauteurLigne,
                      QStringLiteral("Enregistrement modifié manuellement"), r.MODIF == 1);
        y += HauteurLigne;
        b.caseACocher(fin - 1300, y, 1300, HauteurLigne, QStringLiteral("Enregistrement inactif"),
                      r.INACTIF == 1);
        b.texte(x, y, 700, nomJour(r.DATE));
        b.texte(1180, y, 650, QStringLiteral("Origine:"));
        pointages(b, y, r.POINTAGE_ORIGINE, XPointages, PasPaire, 290);
        y += HauteurLigne;
        b.texte(x, y, 700, texteDate(r.DATE));
        b.texte(1180, y, 650, QStringLiteral("Programme:"));
        pointages(b, y, r.POINTAGE_PROGRAMME, XPointages, PasPaire, 290);
        // The day's absence under the flags, by its code.
        if (const AbsenceJour absence = AbsenceDe(r); !absence.vide())
            b.texte(fin - 1300, y, 1300,
                    QStringLiteral("Absence: ") + absence.code + QLatin1Char(' ') +
                        TexteDuree(absence.duree, m_centiemes).trimmed());
        y += HauteurLigne;
        b.texte(x, y, 200, TexteSemaine(r.NUM_SEMAINE));
        b.texte(x + 220, y, 400, QString::number(r.NUM_ANNEE));
        b.texte(1180, y, 650, QStringLiteral("Utilisateur:"));
        pointages(b, y, r.POINTAGE_UTILISATEUR, XPointages, PasPaire, 290);
        // The day's total is shown on the last punch line whether or not the day is inactive.
        b.texte(7000, y, 500, TexteDuree(r.TOTAL, m_centiemes), Qt::AlignRight, true);
        m_moteur.imprimer(b);
    }

    void piedSemaine() {
        Bande b;
        b.hauteur = 400;
        b.trait(MargeGauche, 20, LargeurCorps);
        const int x = MargeGauche + 60;
        b.texte(x, 50, 700, QStringLiteral("Semaine:"));
        b.texte(x, 200, 200, TexteSemaine(m_semaine));
        b.texte(x + 200, 200, 60, QStringLiteral("/"));
        b.texte(x + 260, 200, 400, QString::number(m_annee));
        b.texte(1300, 50, 1600, QStringLiteral("Type d'arrondi de semaine:"));
        b.texte(2950, 50, 300, m_code);
        b.texte(3300, 50, 2500, m_libelle);
        b.texte(1300, 200, 1600, QStringLiteral("Total normal de la semaine:"));
        b.texte(2900, 200, 500, TexteTotal(m_total, m_centiemes), Qt::AlignRight, true);
        b.texte(3700, 200, 1700, QStringLiteral("Total arrondi de la semaine:"));
        b.texte(5400, 200, 500, TexteTotal(m_arrondi, m_centiemes), Qt::AlignRight, true);
        b.trait(MargeGauche, 370, LargeurCorps);
        m_moteur.imprimer(b);
    }

    // A band holding nothing but `sautApres`, which gives each employee his own page.
    void piedEmploye() {
        Bande b;
        b.sautApres = true;
        m_moteur.imprimer(b);
    }

    bool m_connu = false;
    QString m_code, m_libelle;
    int m_semaine = 0, m_annee = 0;
    qint32 m_total = 0, m_arrondi = 0;
};

} // namespace

std::unique_ptr<ProcedureRapport> CreerEditionControle(Donnees& d, const ParametresRapport& p) {
    return std::make_unique<EditionControle>(d, p);
}
