/*
 * Paints the employee rows. Each row is four text lines high and spread over six column groups,
 * whose widths are measured from the font once, at construction. The last group holds one numbered
 * cell per terminal. Reading and paging belong to LecteurPersonnel and PageListeDe; this class
 * sets the key order, reloads on a kept position, and on the name key turns a typed character into
 * a move by name. The header draws group titles, line captions and rules; each row draws four
 * values per group, and terminal numbers in green or red by authorization, only for terminals in
 * use.
 */
#include "staff/ui/vuepersonnel.h"

#include "punches/dates.h"
#include "punches/regles.h"
#include "store/fichiers.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

const QColor Cyan(128, 255, 255);
const QColor Vert(0, 128, 0);
const QColor Rouge(255, 0, 0);
constexpr int Marge = 4;
constexpr int GroupeTerminaux = 5;

QString DateOuBlanc(qint32 date) {
    // A date of 0 shows as blank instead of going through DateEnTexte.
    return date == 0 ? QString() : DateEnTexte(date);
}

} // namespace

VuePersonnel::VuePersonnel(Table<PERSONNEL>& table, QWidget* parent)
    : PageListeDe(m_lecteur, Barre::SiBesoin, parent)
    , m_lecteur(table) {
    // Group widths and positions are fixed here from the current font; sizeHint and painting rely
    // on m_groupes being filled.
    calculerGroupes();
}

// --- geometry ----------------------------------------------------------------------------------

int VuePersonnel::hauteurLigne() const {
    // Four text lines plus a margin above and below; with a line spacing of 16 that gives 4×16 + 8
    // = 72 pixels.
    return 4 * fontMetrics().lineSpacing() + 2 * Marge;
}

int VuePersonnel::hauteurEntete() const {
    // The title line and four caption lines, the margins, and 2 for the offset the captions take
    // under the title rule; with spacing 16 that gives 5×16 + 8 + 2 = 90.
    return 5 * fontMetrics().lineSpacing() + 2 * Marge + 2;
}

QSize VuePersonnel::sizeHint() const {
    const Groupe& dernier = m_groupes.last();
    // The width runs to the right edge of the last group (the terminals) plus the scroll bar; the
    // height shows the header and six rows.
    return {dernier.x + dernier.largeur + barre()->sizeHint().width() + 2,
            hauteurEntete() + 6 * hauteurLigne()};
}

void VuePersonnel::calculerGroupes() {
    const QFontMetrics fm = fontMetrics();
    auto largeur = [&](const QStringList& textes) {
        int l = 0;
        for (const QString& t : textes)
            l = std::max(l, fm.horizontalAdvance(t));
        // The widest of the texts plus three margins.
        return l + 3 * Marge;
    };
    QFont gras = font();
    gras.setBold(true);
    const QFontMetrics fmGras(gras);
    const QString date = QStringLiteral("00/00/0000");
    // A terminal cell is as wide as "16", the widest number, plus a margin; 16 cells make the last
    // group.
    m_largeurCellule = fm.horizontalAdvance(QStringLiteral("16")) + Marge;
    m_groupes = {
        {QStringLiteral("Identité"),
         {"Nom", "Prénom", "Carte", "Matricule"},
         0,
         fm.averageCharWidth() * 20 + 2 * Marge},
        {QStringLiteral("Entrée"), {"Arrondi", "Tolérance", "Décalage", ""}, 0, largeur({"Tolérance"})},
        {QStringLiteral("Sortie"), {"Arrondi", "Tolérance", "Décalage", ""}, 0, largeur({"Tolérance"})},
        {QStringLiteral("Arrondi"), {"Semaine", "", "", ""}, 0, largeur({"Semaine"})},
        {QStringLiteral("Dates"),
         {"Embauche", "Débauche", "Premier ptg", "Dernier ptg"},
         0,
         largeur({"Premier ptg", date})},
        {QStringLiteral("Pointeuses autorisées"), {"", "", "", ""}, 0, 16 * m_largeurCellule},
    };
    int x = 0;
    for (Groupe& g : m_groupes) {
        // Each group widens to fit its bold title, then the groups are laid left to right with x
        // as the running sum; widths 168, 80 and 80 give x = 0, 168 and 248.
        g.largeur = std::max(g.largeur, fmGras.horizontalAdvance(g.titre) + 3 * Marge);
        g.x = x;
        x += g.largeur;
    }
}

QStringList VuePersonnel::valeurs(int groupe, const PERSONNEL& p) const {
    switch (groupe) {
    case 0:
        return {p.NOM, p.PRENOM, QString::number(p.CARTE), p.MATRICULE};
    case 1:
        // The rounding column shows the value PasArrondi gives for the stored code, not the code
        // itself.
        return {QString::number(PasArrondi(p.ARRONDI_ENTREE)),
                QString::number(p.TOLERANCE_ENTREE),
                QString::number(p.DECALAGE_ENTREE),
                {}};
    case 2:
        return {QString::number(PasArrondi(p.ARRONDI_SORTIE)),
                QString::number(p.TOLERANCE_SORTIE),
                QString::number(p.DECALAGE_SORTIE),
                {}};
    case 3:
        return {p.ARRONDI_SEMAINE, {}, {}, {}};
    case 4:
        return {DateOuBlanc(p.DATE_EMBAUCHE), DateOuBlanc(p.DATE_DEBAUCHE), DateOuBlanc(p.PREMIER_POINTAGE),
                DateOuBlanc(p.DERNIER_POINTAGE)};
    default:
        // The terminal group, and any other index, get four blanks; terminals are painted apart in
        // peindreLigne.
        return {{}, {}, {}, {}};
    }
}

QRect VuePersonnel::celluleTerminal(int ligne, int n) const {
    const Groupe& g = m_groupes[GroupeTerminaux];
    // The cell's top is the header plus the rows above plus the margin, less one pixel, the same
    // top as the cyan band peindreLigne fills. n counts from 1, so terminal 3 starts two cells
    // into the group.
    const int haut = hauteurEntete() + ligne * hauteurLigne() + Marge - 1;
    return {g.x + (n - 1) * m_largeurCellule, haut, m_largeurCellule, fontMetrics().lineSpacing() + 2};
}

// --- painting ----------------------------------------------------------------------------------

void VuePersonnel::peindreEntete(QPainter& p, int largeur) {
    const int ls = fontMetrics().lineSpacing();
    const QColor trait = palette().color(QPalette::Mid);
    // The group captions, then the caption of each of the four lines.
    QFont gras = font();
    gras.setBold(true);
    for (const Groupe& g : m_groupes) {
        p.setFont(gras);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(QRect(g.x, Marge, g.largeur, ls), Qt::AlignCenter, g.titre);
        p.setFont(font());
        for (int l = 0; l < 4; ++l)
            p.drawText(QRect(g.x + Marge, Marge + ls * (l + 1) + 2, g.largeur - 2 * Marge, ls),
                       Qt::AlignLeft | Qt::AlignVCenter, g.champs.value(l));
        p.setPen(trait);
        // Each group ends in a vertical rule at its right edge, over the whole height of the view.
        p.drawLine(g.x + g.largeur - 1, 0, g.x + g.largeur - 1, height());
    }
    p.setPen(trait);
    // One rule under the title line and one closing the header.
    p.drawLine(0, Marge + ls + 1, largeur, Marge + ls + 1);
    p.drawLine(0, hauteurEntete() - 1, largeur, hauteurEntete() - 1);
}

void VuePersonnel::peindreLigne(QPainter& p, int ligne, const QRect& zone, bool choisie) {
    const PERSONNEL& per = page()[ligne].per;
    const int ls = fontMetrics().lineSpacing();
    for (int g = 0; g < m_groupes.size(); ++g) {
        const Groupe& groupe = m_groupes[g];
        // The first field of each group stands on light cyan, selected or not.
        const QRect premier(groupe.x, zone.top() + Marge - 1, groupe.largeur - 1, ls + 2);
        // The band is filled before any text so the text stays on top of it.
        p.fillRect(premier, Cyan);
        if (g == GroupeTerminaux) {
            for (int n = 0; n < 16; ++n) {
                // A number appears only for a terminal marked 1 in PAR:TERMINAL. It is green when
                // the employee's AUTORISATION entry is 1 and red otherwise. The index n counts
                // from 0, while the cell and label count from 1.
                if (m_terminaux[n] != 1) continue;
                p.setPen(per.AUTORISATION[n] == 1 ? Vert : Rouge);
                p.drawText(celluleTerminal(ligne, n + 1), Qt::AlignCenter, QString::number(n + 1));
            }
            continue;
        }
        const QStringList textes = valeurs(g, per);
        // Rules and offsets are numbers, right-aligned.
        const bool aDroite = g == 1 || g == 2;
        for (int l = 0; l < 4; ++l) {
            const QRect texte(groupe.x + Marge, zone.top() + Marge + l * ls, groupe.largeur - 2 * Marge, ls);
            // The first line keeps the normal text colour even when selected because it stands on
            // the cyan band; the other lines take the highlighted colour.
            p.setPen(l == 0 || !choisie ? palette().color(QPalette::Text)
                                        : palette().color(QPalette::HighlightedText));
            p.drawText(texte, (aDroite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, textes.value(l));
        }
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, zone.bottom(), zone.width(), zone.bottom());
}

// --- loading -----------------------------------------------------------------------------------

int VuePersonnel::definirCle(int cle, const Position& garder) {
    // The key is set before loading. A valid position reloads around that employee; otherwise
    // loading starts from the first page. The file status is returned.
    m_lecteur.definirCle(cle);
    if (garder.valide()) return chargerSur(garder);
    return premierePage();
}

int VuePersonnel::localiser(QChar caractere) {
    const LignePersonnel* l = choisie();
    // With no selection, as in an empty list, nothing moves and the result is success.
    if (!l) return FichierOk;
    // When LocalisateurDescend accepts the selected name and the character, the selection moves to
    // the next row; otherwise it jumps by key to a name built from that single character alone.
    if (LocalisateurDescend(l->per.NOM, caractere)) return ligneSuivante();
    PERSONNEL valeurs;
    valeurs.NOM = QString(caractere);
    return allerACle(valeurs);
}

// --- input -------------------------------------------------------------------------------------

void VuePersonnel::keyPressEvent(QKeyEvent* e) {
    const QString texte = e->text();
    // Only a plain printable, non-space character without Ctrl, on the name key with rows present,
    // searches by name; arrows, space, Ctrl combinations and the other tabs go to the list's usual
    // handling.
    if (!(e->modifiers() & Qt::ControlModifier) && texte.size() == 1 && texte.at(0).isPrint() &&
        !texte.at(0).isSpace() && cle() == PER::K_NOM_PRENOM && !vide()) {
        localiser(texte.at(0));
        return;
    }
    PageListe::keyPressEvent(e);
}
