// Kind 9: the week totals of kind 6 split at the weekly threshold, with totals per employee and
// for the whole edition.
#include "reports/rapportheuressup.h"

#include "punches/absences.h"
#include "punches/heuressup.h"
#include "punches/parametresenvigueur.h"
#include "punches/regles.h"
#include "reports/formatsrapport.h"
#include "reports/rapportpointages.h"

#include <array>

namespace {

// The four columns, right-aligned: normal hours, first band, second band, total.
constexpr std::array<int, 4> XColonnes{3700, 4650, 5600, 6750};
// Width of the box of each column, in which values are right-aligned.
constexpr int LargeurColonne = 800;

// A week, an employee's period or the edition: the three parts and their total.
struct Cumul {
    qint64 normales = 0, bande1 = 0, bande2 = 0;
    void ajouter(const HeuresSemaine& h) {
        normales += h.normales;
        bande1 += h.bande1;
        bande2 += h.bande2;
    }
    // The total column is the sum of the three parts, not read from the record.
    qint64 total() const { return normales + bande1 + bande2; }
};

class HeuresSupplementaires : public RapportPointages {
public:
    HeuresSupplementaires(Donnees& d, const ParametresRapport& p)
        : RapportPointages(d, p, true, false) {}

protected:
    bool avantLecture() override {
        // The installation's parameters are read once per run, before any record is printed.
        m_parametre = ParametresEnVigueur(m_donnees);
        // Headings take the two band rates from the rules for an empty employee, so they are the
        // same for the whole edition.
        const ReglesHeuresSup r = ReglesPour(m_parametre, PERSONNEL{});
        m_libelles = {QStringLiteral("Normales"), LibelleTaux(r.taux1), LibelleTaux(r.taux2),
                      QStringLiteral("Total")};
        return true;
    }

    void imprimer(const POINTVAL& r) override {
        // Before a new employee, the last week's line is printed and added to the period, and only
        // then the period's footer.
        const Rupture c = rupture(r);
        // Only when a group is already open: the first record has nothing to close.
        if (c.suite) {
            if (c.semaine) ligneSemaine();
            if (c.employe) piedEmploye();
        }
        if (c.employe) {
            m_identite = r;
            m_periode = Cumul{};
            // Without an employee record: no weekly rounding, the installation's threshold.
            const bool connu = lireEmploye(r.CARTE);
            const PERSONNEL employe = connu ? m_donnees.personnel.tampon : PERSONNEL{};
            m_code = connu ? employe.ARRONDI_SEMAINE : QStringLiteral("000");
            // Threshold and bands are taken per employee, so two employees with the same week
            // total may split differently.
            m_regles = ReglesPour(m_parametre, employe);
            enteteEmploye();
        }
        if (c.semaine) {
            m_semaine = r.NUM_SEMAINE;
            m_annee = r.NUM_ANNEE;
            // A new week restarts its day sum and its counted absences.
            m_normal = 0;
            m_absences = 0;
        }
        m_normal += r.TOTAL;
        // An absence adds to the week only when its code counts under the installation's
        // parameters.
        if (const AbsenceJour a = AbsenceDe(r); !a.vide() && AbsenceComptee(m_parametre, a.code))
            m_absences += a.duree;
    }

    void cloturer() override {
        // With no record selected, not even the edition's total is printed.
        if (!groupeOuvert()) return;
        // The last week and the last employee close before the edition's line, so the edition
        // holds every week.
        ligneSemaine();
        piedEmploye();
        Bande b;
        b.hauteur = 300;
        b.cadre(MargeGauche, 60, LargeurCorps, 190);
        b.texte(MargeGauche + 60, 80, 2500, QStringLiteral("Total général de l'édition:"), Qt::AlignLeft,
                true);
        colonnes(b, 80, m_edition, true);
        m_moteur.imprimer(std::move(b));
    }

private:
    void colonnes(Bande& b, int y, const Cumul& c, bool gras) {
        const std::array<qint64, 4> valeurs{c.normales, c.bande1, c.bande2, c.total()};
        for (size_t i = 0; i < XColonnes.size(); ++i)
            b.texte(XColonnes[i], y, LargeurColonne, TexteTotal(qint32(valeurs[i]), m_centiemes, 7),
                    Qt::AlignRight, gras);
    }

    void enteteEmploye() {
        Bande b;
        b.hauteur = 430;
        b.cadre(MargeGauche, 40, LargeurCorps, 190);
        Identite(b, 60, m_identite, true);
        const int x = MargeGauche + 60;
        b.texte(x, 260, 1500, QStringLiteral("Seuil hebdomadaire:"));
        b.texte(x + 1500, 260, 700, TexteTotal(m_regles.seuil, m_centiemes));
        for (size_t i = 0; i < XColonnes.size(); ++i)
            b.texte(XColonnes[i], 260, LargeurColonne, m_libelles[i], Qt::AlignRight, true);
        m_moteur.imprimer(std::move(b));
    }

    // The week's selected days, rounded as in kind 6, then split after the paid absences that
    // count towards the threshold.
    void ligneSemaine() {
        // Each week line is added to the period and to the edition, so both equal the sum of the
        // printed lines; week lines of 35 and 40 normal hours give 75 in the period.
        const HeuresSemaine h = RepartirSemaine(ArrondiSemaine(m_normal, m_code), m_regles, m_absences);
        Cumul semaine;
        semaine.ajouter(h);
        m_periode.ajouter(h);
        m_edition.ajouter(h);
        Bande b;
        b.hauteur = HauteurLigne + 20;
        const int x = MargeGauche + 60;
        b.texte(x, 10, 600, QStringLiteral("Semaine:"));
        b.texte(x + 600, 10, 200, TexteSemaine(m_semaine));
        b.texte(x + 800, 10, 80, QStringLiteral("/"));
        b.texte(x + 880, 10, 400, QString::number(m_annee));
        colonnes(b, 10, semaine, false);
        m_moteur.imprimer(std::move(b));
    }

    // Two lines: whose totals, as in kinds 2 to 6, then the period's totals under the columns.
    void piedEmploye() {
        Bande b;
        b.hauteur = 430;
        b.cadre(MargeGauche, 40, LargeurCorps, 340);
        const int x = MargeGauche + 60;
        b.texte(x, 60, 950, QStringLiteral("Total général de:"), Qt::AlignLeft, true);
        // The name and first name columns end at XTotal, lining up with the totals of kinds 2 to
        // 6.
        const int xNom = XTotal - LargeurNom - LargeurPrenom - 100;
        b.texte(xNom - 400, 60, 350, QString::number(m_identite.CARTE), Qt::AlignRight, true);
        b.texte(xNom, 60, LargeurNom, m_identite.NOM, Qt::AlignLeft, true);
        b.texte(xNom + LargeurNom + 50, 60, LargeurPrenom, m_identite.PRENOM, Qt::AlignLeft, true);
        b.texte(MargeGauche + 60, 210, 2500, QStringLiteral("Total de la période:"), Qt::AlignLeft, true);
        colonnes(b, 210, m_periode, true);
        m_moteur.imprimer(std::move(b));
    }

    PARAMETRE m_parametre;
    std::array<QString, 4> m_libelles;
    POINTVAL m_identite;
    QString m_code;
    ReglesHeuresSup m_regles;
    int m_semaine = 0, m_annee = 0;
    qint32 m_normal = 0;
    qint32 m_absences = 0; // minutes of the week's absences that count towards the threshold
    Cumul m_periode, m_edition;
};

} // namespace

std::unique_ptr<ProcedureRapport> CreerHeuresSupplementaires(Donnees& d, const ParametresRapport& p) {
    return std::make_unique<HeuresSupplementaires>(d, p);
}
