// Kind 7: one line per employee with his total over the period, then the total of the edition.
#include "punches/dates.h"
#include "reports/formatsrapport.h"
#include "reports/rapportpointages.h"

namespace {

// The right end of the totals.
constexpr int FinTotal = MargeGauche + LargeurCorps - 60;

class TotalPeriode : public RapportPointages {
public:
    TotalPeriode(Donnees& d, const ParametresRapport& p)
        : RapportPointages(d, p, false, false) {}

protected:
    // The first pass counts the selected records; nothing is printed when there is none.
    bool avantLecture() override {
        LecteurRapport comptage(m_donnees, m_table, m_cle, m_label);
        comptage.ouvrir();
        m_selectionnes = 0;
        while (comptage.suivant())
            if (selectionne(m_table.tampon)) ++m_selectionnes;
        comptage.fermer();
        return m_selectionnes > 0;
    }

    void imprimer(const POINTVAL& r) override {
        const Rupture c = rupture(r);
        if (c.suite && c.employe) ligneEmploye();
        if (c.employe) {
            m_identite = r;
            m_total = 0;
            m_absences.vider();
        }
        m_total += r.TOTAL;
        m_absences.ajouter(r);
        m_grandTotal += r.TOTAL;
        ++m_compte;
    }

    // The grand total follows the last employee line, once, whatever other stations did to the
    // file between the two passes.
    void cloturer() override {
        if (!groupeOuvert()) return;
        ligneEmploye();
        Bande b;
        b.hauteur = 300;
        b.cadre(MargeGauche, 60, LargeurCorps, 190);
        b.texte(MargeGauche + 60, 80, 2500, QStringLiteral("Total général de l'édition:"), Qt::AlignLeft,
                true);
        b.texte(FinTotal - 900, 80, 900, TexteTotal(m_grandTotal, m_centiemes, 10), Qt::AlignRight, true);
        m_moteur.imprimer(b);
    }

private:
    void ligneEmploye() {
        Bande b;
        b.hauteur = HauteurLigne + 30;
        const int y = 15;
        // Left to right, each field as wide as its longest value, a small gap between them: the
        // line is full with a surname of 20 and a first name of 15 capitals.
        int x = MargeGauche + 40;
        auto champ = [&](int largeur, const QString& texte, int alignement = Qt::AlignLeft) {
            b.texte(x, y, largeur, texte, alignement);
            x += largeur + 40;
        };
        champ(300, QString::number(m_identite.CARTE), Qt::AlignRight);
        champ(1600, m_identite.NOM);
        champ(1150, m_identite.PRENOM);
        champ(950, m_identite.MATRICULE);
        champ(150, QStringLiteral("Du"));
        champ(510, nomJour(m_p.dateDebut));
        champ(560, texteDate(m_p.dateDebut));
        champ(130, QStringLiteral("au"));
        champ(510, nomJour(m_p.dateFin));
        champ(560, texteDate(m_p.dateFin));
        b.texte(FinTotal - 560, y, 560, TexteTotal(m_total, m_centiemes, 10), Qt::AlignRight, true);
        m_moteur.imprimer(b);
        // His absences over the period, under his line, when he has some.
        if (!m_absences.vide()) m_moteur.imprimer(PiedAbsences(m_absences, m_centiemes));
    }

    qint64 m_selectionnes = 0;
    qint64 m_compte = 0;
    POINTVAL m_identite;
    qint32 m_total = 0;
    qint32 m_grandTotal = 0;
    CumulAbsences m_absences;
};

} // namespace

std::unique_ptr<ProcedureRapport> CreerTotalPeriode(Donnees& d, const ParametresRapport& p) {
    return std::make_unique<TotalPeriode>(d, p);
}
