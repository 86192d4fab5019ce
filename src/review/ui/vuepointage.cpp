/*
 * Paints the punch list's rows, which the base PageListeDe pages through using a LecteurPointage
 * reader. Columns come in titled groups whose order depends on the selection's tab. groupes()
 * builds them again on each call, and the captions, row texts, size hint and painting all walk
 * that same order, so captions and texts stay in line. definirSelection hands the selection to the
 * reader, asks for new geometry and loads either the first page or the page holding a given row.
 */
#include "review/ui/vuepointage.h"

#include "punches/dates.h"
#include "widgets/espacetravail.h"

#include <QPainter>
#include <QScrollBar>

namespace {

// What a sub-column shows; texte treats Total, and any other value, as its default.
enum Champ { JourStr, Date, Carte, Nom, Prenom, Matricule, Total };
// Pixels on each side of a column, so a column takes its width plus 2 × Marge.
constexpr int Marge = 3;

} // namespace

VuePointage::VuePointage(Table<POINTVAL>& pointval, Table<PERSONNEL>& personnel, QWidget* parent)
    : PageListeDe(m_lecteur, Barre::Toujours, parent)
    , m_lecteur(pointval, personnel) {}

// --- columns -----------------------------------------------------------------------------------

QList<VuePointage::Groupe> VuePointage::groupes() const {
    // Widths are given in work-area units, which EspaceTravail::enPixels converts.
    auto du = [](int u) { return EspaceTravail::enPixels(u); };
    const Qt::Alignment g = Qt::AlignLeft | Qt::AlignVCenter, d = Qt::AlignRight | Qt::AlignVCenter;
    const Groupe date{QStringLiteral("Date"), {{JourStr, du(18), g}, {Date, du(45), d}}};
    const Groupe carte{QStringLiteral("N°"), {{Carte, du(24), d}}};
    const Groupe nom{QStringLiteral("Nom et Prénom"), {{Nom, du(85), g}, {Prenom, du(65), g}}};
    const Groupe matricule{QStringLiteral("Matricule"), {{Matricule, du(55), g}}};
    const Groupe total{QStringLiteral("Total"), {{Total, du(24), d}}};
    // Tab 1, or any value other than 2 to 4, gives the date, card, name order; matricule and total
    // always come last.
    switch (selection().onglet) {
    case 2:
        return {carte, nom, date, matricule, total};
    case 3:
        return {date, nom, carte, matricule, total};
    case 4:
        return {nom, carte, date, matricule, total};
    default:
        return {date, carte, nom, matricule, total};
    }
}

QString VuePointage::texte(int champ, const POINTVAL& pov) const {
    switch (champ) {
    case JourStr:
        return JourCourt(pov.DATE);
    case Date:
        return DateEnTexte(pov.DATE);
    case Carte:
        // The card is right-aligned in four places, so 42 becomes "  42".
        return QStringLiteral("%1").arg(pov.CARTE, 4);
    case Nom:
        return pov.NOM;
    case Prenom:
        return pov.PRENOM;
    case Matricule:
        return pov.MATRICULE;
    default:
        return TexteTotalListe(pov.TOTAL);
    }
}

QStringList VuePointage::entetes() const {
    QStringList r;
    for (const Groupe& g : groupes())
        r << g.titre;
    return r;
}

QStringList VuePointage::textes(int ligne) const {
    QStringList r;
    // A row outside the loaded page gives an empty list.
    if (ligne < 0 || ligne >= page().size()) return r;
    for (const Groupe& g : groupes())
        for (const Colonne& c : g.colonnes)
            r << texte(c.champ, page()[ligne].pov);
    return r;
}

int VuePointage::hauteurLigne() const {
    return fontMetrics().lineSpacing() + 4;
}

int VuePointage::hauteurEntete() const {
    return fontMetrics().lineSpacing() + 8;
}

QSize VuePointage::sizeHint() const {
    int l = 0;
    for (const Groupe& g : groupes())
        for (const Colonne& c : g.colonnes)
            l += c.largeur + 2 * Marge;
    // The width adds the scroll bar's hint and 2 pixels to the columns; the height holds the
    // header and 20 rows. With a line spacing of 16, that is 24 + 20 × 20 = 424.
    return {l + barre()->sizeHint().width() + 2, hauteurEntete() + 20 * hauteurLigne()};
}

// --- painting ----------------------------------------------------------------------------------

void VuePointage::peindreEntete(QPainter& p, int largeur) {
    const QColor trait = palette().color(QPalette::Mid);
    QFont gras = font();
    gras.setBold(true);
    int x = 0;
    for (const Groupe& g : groupes()) {
        int l = 0;
        for (const Colonne& c : g.colonnes)
            l += c.largeur + 2 * Marge;
        p.setFont(gras);
        p.setPen(palette().color(QPalette::ButtonText));
        // Each caption is centred over the full width of its group, and a separator runs at the
        // group's right edge down the whole view.
        p.drawText(QRect(x, 0, l, hauteurEntete()), Qt::AlignCenter, g.titre);
        p.setPen(trait);
        p.drawLine(x + l - 1, 0, x + l - 1, height());
        x += l;
    }
    p.setFont(font());
    p.drawLine(0, hauteurEntete() - 1, largeur, hauteurEntete() - 1);
}

void VuePointage::peindreLigne(QPainter& p, int ligne, const QRect& zone, bool choisie) {
    p.setPen(palette().color(choisie ? QPalette::HighlightedText : QPalette::Text));
    int x = 0;
    for (const Groupe& g : groupes())
        for (const Colonne& c : g.colonnes) {
            // The text starts after the left margin, and x advances by the same amount as in the
            // header, so the separators fall between groups.
            p.drawText(QRect(x + Marge, zone.top(), c.largeur, zone.height()), int(c.alignement),
                       texte(c.champ, page()[ligne].pov));
            x += c.largeur + 2 * Marge;
        }
}

// --- loading -----------------------------------------------------------------------------------

int VuePointage::definirSelection(const SelectionPointage& selection, const Position& garder) {
    m_lecteur.definirSelection(selection);
    updateGeometry();
    // A valid position loads the page holding that row, and the base class's result is returned.
    if (garder.valide()) return chargerSur(garder);
    return premierePage();
}
