// Kind 1: the employees with their rules and inactivity periods.
#include "punches/dates.h"
#include "reports/formatsrapport.h"
#include "reports/rapportpointages.h"

namespace {

constexpr int TaillePersonnel = 199;
// Left edges of the three columns, in 1/1000 inch; the header frames and the detail fields both
// start from them, so moving one shifts both.
constexpr int XIdentite = MargeGauche;
constexpr int XParametres = 2396;
constexpr int XPeriodes = 5996;
// Right edge of the body, 396 + 7458 = 7854, which closes the last column.
constexpr int FinCorps = MargeGauche + LargeurCorps;

// Pads to two characters with spaces, so 5 becomes " 5"; three or more digits are all kept.
QString DeuxPositions(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char(' '));
}

class ListePersonnel : public ParcoursRapport<PERSONNEL> {
public:
    ListePersonnel(Donnees& d, const ParametresRapport& p)
        : ParcoursRapport<PERSONNEL>(d, p, d.personnel, CleEmployesDuTri(p.tri), QStringLiteral("PERSONNEL"),
                                     TaillePersonnel, {&d.personnel}) {
        // The page number is ignored: every header is the same and is dated with m_aujourdhui.
        m_moteur.definirEntete([this](int) { return entete(); });
        m_moteur.definirPied(PiedPage);
    }

protected:
    bool selectionne(const PERSONNEL& r) const override {
        // Keeps only the records whose CARTE, NOM and MATRICULE DansBornes accepts against the
        // bounds in m_p.
        return DansBornes(m_p, r.CARTE, r.NOM, r.MATRICULE);
    }

    void noterSelection() override {
        // The date is read only once, so every page header shows the same day even if the run
        // crosses midnight.
        if (m_aujourdhui == 0) m_aujourdhui = Aujourdhui();
    }

    void imprimer(const PERSONNEL& r) override {
        Bande b;
        // Ten lines for the ten inactivity periods plus 80 of margin: 10 × 150 + 80 = 1580.
        b.hauteur = 10 * HauteurLigne + 80;
        const int y0 = 20;
        auto ligne = [&](int i) { return y0 + i * HauteurLigne; };
        // A surname of 20 and a first name of 15 capitals do not fit on one line of the column.
        const int largeur = XParametres - XIdentite - 80;
        b.texte(XIdentite + 60, ligne(0), 400, QString::number(r.CARTE), Qt::AlignLeft, true);
        b.texte(XIdentite + 60, ligne(1), largeur, r.NOM, Qt::AlignLeft, true);
        b.texte(XIdentite + 60, ligne(2), largeur, r.PRENOM, Qt::AlignLeft, true);
        b.texte(XIdentite + 60, ligne(3), largeur, r.MATRICULE);

        // xl holds the row captions and xa the rounding labels 550 further right; xt and xd are
        // fixed sheet positions for the right-aligned tolerance and shift columns.
        const int xl = XParametres + 60, xa = xl + 550, xt = 4850, xd = 5400;
        b.texte(xa, ligne(0), 2200, QStringLiteral("Arrondis:"), Qt::AlignLeft, true);
        b.texte(xt, ligne(0), 550, QStringLiteral("Tolérance"), Qt::AlignRight, true);
        b.texte(xd, ligne(0), 500, QStringLiteral("Décal.:"), Qt::AlignRight, true);
        b.texte(xl, ligne(1), 550, QStringLiteral("Entrée:"));
        b.texte(xa, ligne(1), 2200, LibelleArrondiEntree(r.ARRONDI_ENTREE));
        b.texte(xt, ligne(1), 550, DeuxPositions(r.TOLERANCE_ENTREE), Qt::AlignRight);
        b.texte(xd, ligne(1), 500, DeuxPositions(r.DECALAGE_ENTREE), Qt::AlignRight);
        b.texte(xl, ligne(2), 550, QStringLiteral("Sortie:"));
        b.texte(xa, ligne(2), 2200, LibelleArrondiSortie(r.ARRONDI_SORTIE));
        b.texte(xt, ligne(2), 550, DeuxPositions(r.TOLERANCE_SORTIE), Qt::AlignRight);
        b.texte(xd, ligne(2), 500, DeuxPositions(r.DECALAGE_SORTIE), Qt::AlignRight);
        b.texte(xl, ligne(4), 2800, QStringLiteral("Nombre théorique de pointages par jour:"));
        b.texte(xd, ligne(4), 500, DeuxPositions(r.NOMBRE), Qt::AlignRight);
        b.texte(xl, ligne(5), 2800, QStringLiteral("Décalage minuit:"));
        // Minute values are always written as clock texts without hundredths.
        b.texte(xd, ligne(5), 500, MinutesEnTexte(r.DECALAGE_MINUIT, false), Qt::AlignRight);
        b.texte(xl, ligne(6), 2800, QStringLiteral("Extension de journée:"));
        b.texte(xd, ligne(6), 500, MinutesEnTexte(r.EXTENSION, false), Qt::AlignRight);
        b.texte(xl, ligne(7), 1300, QStringLiteral("Arrondi de semaine:"));
        b.texte(xl + 1300, ligne(7), 2300, LibelleArrondiSemaine(r.ARRONDI_SEMAINE));

        // Period i puts its start and end on line i, and all ten slots are printed.
        for (int i = 0; i < 10; ++i) {
            b.texte(XPeriodes + 100, ligne(i), 750, DateEnTexte(r.PERIODE_INACTIVITE_DEBUT[i]));
            b.texte(XPeriodes + 950, ligne(i), 750, DateEnTexte(r.PERIODE_INACTIVITE_FIN[i]));
        }
        // The rule between employees sits 30 above the band's bottom, at 1550.
        b.trait(MargeGauche, b.hauteur - 30, LargeurCorps);
        m_moteur.imprimer(b);
    }

    // This list has no totals to print at the end.
    void cloturer() override {}

private:
    // The engine's header factory calls this again for each new page.
    Bande entete() const {
        Bande b;
        b.hauteur = HauteurEntete;
        // Title frame 300 high; the column captions start at 340, below it.
        b.cadre(MargeGauche, 0, LargeurCorps, 300);
        b.texte(MargeGauche + 60, 75, 3000, QStringLiteral("Edition du personnel"), Qt::AlignLeft, true);
        b.texte(5300, 75, 800, QStringLiteral("Edition du:"));
        b.texte(6100, 75, 800, NomDuJour(m_aujourdhui));
        b.texte(6900, 75, 900, DateEnTexte(m_aujourdhui));
        const int y = 340;
        b.cadre(XIdentite, y, XParametres - XIdentite, 150);
        b.texte(XIdentite, y, XParametres - XIdentite, QStringLiteral("Identité"), Qt::AlignHCenter, true);
        b.cadre(XParametres, y, XPeriodes - XParametres, 150);
        b.texte(XParametres, y, XPeriodes - XParametres, QStringLiteral("Paramètres"), Qt::AlignHCenter,
                true);
        b.cadre(XPeriodes, y, FinCorps - XPeriodes, 150);
        b.texte(XPeriodes, y, FinCorps - XPeriodes, QStringLiteral("Périodes d'inactivité"), Qt::AlignHCenter,
                true);
        // The rule sits at 521, just inside the header height of 531.
        b.trait(MargeGauche, HauteurEntete - 10, LargeurCorps);
        return b;
    }

    // Set once by noterSelection and read by every header.
    qint32 m_aujourdhui = 0;
};

} // namespace

// The caller owns the report through the returned pointer.
std::unique_ptr<ProcedureRapport> CreerListePersonnel(Donnees& d, const ParametresRapport& p) {
    return std::make_unique<ListePersonnel>(d, p);
}
