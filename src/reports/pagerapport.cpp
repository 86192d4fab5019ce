/*
 * Paints report pages, held as lists of placed elements in 1/1000 inch, onto a QPainter and writes
 * them out as PDF. PeindrePage scales the sheet onto a target rectangle and then draws each
 * element according to its kind. Texts go through a FormesTexte cache that keeps fonts and shaped
 * glyph runs from one page to the next, so a repeated text is laid out once. Ecrire drives a
 * QPdfWriter over a SourcePages and shares one cache for the whole document. TexteDePage lists the
 * same elements as readable lines.
 */
#include "reports/pagerapport.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QTextLayout>

namespace {

// Point sizes are given for the sheet; the painter works in 1/1000 inch, so 1 point = 1000/72 units.
QFont PoliceDePage(int points, bool gras) {
    // Uses Liberation Sans with a sans-serif hint as fallback; the pixel size is in sheet units,
    // so 8 points gives round(8000/72) = 111, never below 1.
    QFont police(QStringLiteral("Liberation Sans"));
    police.setStyleHint(QFont::SansSerif);
    police.setPixelSize(qMax(1, qRound(points * 1000.0 / 72.0)));
    police.setBold(gras);
    return police;
}

// Kind names for TexteDePage; "?" covers a value outside the enum.
const char* NomDeSorte(ElementPage::Sorte sorte) {
    switch (sorte) {
    case ElementPage::Texte:
        return "texte";
    case ElementPage::Cadre:
        return "cadre";
    case ElementPage::Trait:
        return "trait";
    case ElementPage::CaseACocher:
        return "case";
    }
    return "?";
}

// A text shaped once in its font: its glyphs placed from the line's top-left corner, and the
// measures that place it in a zone as QPainter::drawText would.
struct TexteForme {
    QList<QGlyphRun> glyphes;
    int avance = 0;        // the font metrics' advance, which decides the narrowing
    qreal largeur = 0;     // natural width of the line
    qreal avanceLigne = 0; // its advance, trailing spaces included
    qreal hauteur = 0;     // its height
};

// The fonts and shaped texts of the pages, kept from page to page: a report prints few distinct
// texts (names, dates, hours) many times over, and shaping is most of the cost of painting.
} // namespace

class FormesTexte::Donnees {
public:
    const QFont& police(int points, bool gras) {
        // The key packs size and weight: 8 points regular gives 16, 8 points bold gives 17.
        const int cle = points * 2 + (gras ? 1 : 0);
        auto trouvee = m_polices.constFind(cle);
        if (trouvee == m_polices.constEnd()) trouvee = m_polices.insert(cle, PoliceDePage(points, gras));
        return trouvee.value();
    }

    const TexteForme& forme(const QString& texte, int points, bool gras) {
        const Cle cle{texte, points * 2 + (gras ? 1 : 0)};
        if (const auto trouvee = m_formes.constFind(cle); trouvee != m_formes.constEnd())
            return trouvee.value();
        // Clearing the whole cache invalidates the references it returned earlier, so a caller
        // uses a form before it asks for the next one.
        if (m_formes.size() >= 50000) m_formes.clear(); // bounded whatever the report
        const QFont& f = police(points, gras);
        TexteForme forme;
        // PeindreTexte checks this metrics width against the zone; the shaped measures below place
        // the glyphs.
        forme.avance = QFontMetrics(f).horizontalAdvance(texte);
        // As drawText lays out one line: left-aligned, never wrapped, trailing spaces counted.
        QTextLayout mise(texte, f);
        QTextOption option;
        option.setAlignment(Qt::AlignLeft);
        option.setWrapMode(QTextOption::NoWrap);
        mise.setTextOption(option);
        mise.setCacheEnabled(true);
        mise.beginLayout();
        QTextLine ligne = mise.createLine();
        if (ligne.isValid()) {
            // A huge line width keeps the single line from ever breaking, and position 0,0 makes
            // the glyph positions relative to the top-left corner.
            ligne.setLineWidth(0x01000000);
            ligne.setPosition(QPointF(0, 0));
        }
        mise.endLayout();
        // When no line could be made, the form stays empty and draws nothing.
        if (ligne.isValid()) {
            forme.largeur = ligne.naturalTextWidth();
            forme.avanceLigne = ligne.horizontalAdvance();
            forme.hauteur = ligne.height();
            forme.glyphes = mise.glyphRuns();
        }
        // The returned reference stays valid in the hash until the next clear.
        return m_formes.insert(cle, std::move(forme)).value();
    }

private:
    using Cle = std::pair<QString, int>;
    QHash<int, QFont> m_polices;
    QHash<Cle, TexteForme> m_formes;
};

// A FormesTexte that is passed to several PeindrePage calls shares its fonts and shapes among
// them.
FormesTexte::FormesTexte()
    : d(std::make_unique<Donnees>()) {}
FormesTexte::~FormesTexte() = default;

namespace {

// Draws a shaped text in `zone` where drawText(zone, alignement, texte) puts it, clipped the same
// way when it overflows.
void PoserTexte(QPainter& peintre, const QRectF& zone, int alignement, const TexteForme& forme) {
    // Vertical offset: top by default, or bottom or centre by flag; a 150-high zone with a centred
    // 120-high line gives 15.
    qreal y = 0;
    if (alignement & Qt::AlignBottom)
        y = zone.height() - forme.hauteur;
    else if (alignement & Qt::AlignVCenter)
        y = (zone.height() - forme.hauteur) / 2;
    qreal xBornes = 0;
    qreal x = 0;
    // xBornes places the ink width for the clipping test, while x places the pen start with
    // trailing spaces counted, matching how drawText aligns.
    if (alignement & Qt::AlignRight) {
        xBornes = zone.width() - forme.largeur;
        x = zone.width() - forme.avanceLigne;
    } else if (alignement & Qt::AlignHCenter) {
        xBornes = (zone.width() - forme.largeur) / 2;
        x = (zone.width() - forme.avanceLigne) / 2;
    }
    const QRectF bornes(zone.x() + xBornes, zone.y() + y, forme.largeur, forme.hauteur);
    // Clipping only when the text spills out keeps the usual case free of save and restore.
    const bool couper = !zone.contains(bornes);
    if (couper) {
        peintre.save();
        peintre.setClipRect(zone, Qt::IntersectClip);
    }
    const QPointF origine(zone.x() + x, zone.y() + y);
    for (const QGlyphRun& glyphes : forme.glyphes)
        peintre.drawGlyphRun(origine, glyphes);
    if (couper) peintre.restore();
}

// The text in its zone, narrowed as the page asks and further if the font drawn is wider than
// the measure the page was laid out with: a text is never cut.
void PeindreTexte(QPainter& peintre, FormesTexte::Donnees& formes, const QRect& zone, int alignement,
                  const QString& texte, int etirement, int points, bool gras) {
    if (texte.isEmpty()) return;
    const TexteForme& forme = formes.forme(texte, points, gras);
    const double largeur = forme.avance;
    // The page's narrowing is capped at 100%. With etirement 80, a 1000-wide text in a 900 zone
    // gets 800 and fits; if the drawn font measured 1200, then 960 > 900 and the factor drops to
    // 0.75.
    double facteur = qMin(1.0, etirement / 100.0);
    if (largeur * facteur > zone.width() && largeur > 0) facteur = zone.width() / largeur;
    if (facteur >= 1.0) {
        PoserTexte(peintre, QRectF(zone), alignement, forme);
        return;
    }
    peintre.save();
    // Scales only x around the zone's left edge; the zone widened by 1/facteur in scaled space
    // maps back onto the real zone.
    peintre.translate(zone.left(), 0);
    peintre.scale(facteur, 1.0);
    PoserTexte(peintre, QRectF(0, zone.top(), zone.width() / facteur, zone.height()), alignement, forme);
    peintre.restore();
}

} // namespace

// Uses a fresh cache for a single page; the four-argument form lets several pages share one.
void PeindrePage(QPainter& peintre, const PageRapport& page, const QRectF& cible) {
    FormesTexte formes;
    PeindrePage(peintre, page, cible, formes);
}

void PeindrePage(QPainter& peintre, const PageRapport& page, const QRectF& cible, FormesTexte& formesTexte) {
    FormesTexte::Donnees& formes = *formesTexte.d;
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing, true);
    peintre.setRenderHint(QPainter::TextAntialiasing, true);
    peintre.translate(cible.topLeft());
    // Maps the LargeurFeuille × HauteurFeuille sheet units onto cible.
    peintre.scale(cible.width() / LargeurFeuille, cible.height() / HauteurFeuille);
    peintre.fillRect(QRect(0, 0, LargeurFeuille, HauteurFeuille), Qt::white);
    QPen plume(Qt::black);
    plume.setWidth(8); // about 0.2 mm whatever the device
    // Flat caps keep each line's ends at the given points.
    plume.setCapStyle(Qt::FlatCap);
    peintre.setPen(plume);
    peintre.setBrush(Qt::NoBrush);
    for (const ElementPage& e : page.elements) {
        switch (e.sorte) {
        case ElementPage::Texte:
            PeindreTexte(peintre, formes, e.zone, e.alignement, e.texte, e.etirement, e.points, e.gras);
            break;
        case ElementPage::Cadre:
            peintre.drawRect(e.zone);
            break;
        case ElementPage::Trait:
            // Draws a line along the zone's top edge; QRect::right is left + width − 1.
            peintre.drawLine(e.zone.topLeft(), QPoint(e.zone.right(), e.zone.top()));
            break;
        case ElementPage::CaseACocher: {
            // The box is a square as tall as the zone, placed at its left; the label starts half a
            // side after it.
            const int cote = e.zone.height();
            const QRect boite(e.zone.left(), e.zone.top(), cote, cote);
            peintre.drawRect(boite);
            if (e.coche) {
                // The cross is inset by a fifth of the side, so a side of 100 gives 20.
                const int m = cote / 5;
                peintre.drawLine(boite.left() + m, boite.top() + m, boite.right() - m, boite.bottom() - m);
                peintre.drawLine(boite.left() + m, boite.bottom() - m, boite.right() - m, boite.top() + m);
            }
            if (!e.texte.isEmpty()) {
                // The label width is the zone less 1.5 sides, the box plus the gap.
                const QRect libelle(boite.right() + cote / 2, e.zone.top(), e.zone.width() - cote * 3 / 2,
                                    e.zone.height());
                PeindreTexte(peintre, formes, libelle, Qt::AlignLeft | Qt::AlignVCenter, e.texte, e.etirement,
                             e.points, e.gras);
            }
            break;
        }
        }
    }
    peintre.restore();
}

QString TexteDePage(const PageRapport& page) {
    QString sortie;
    for (const ElementPage& e : page.elements) {
        // One line per element: kind, position and size, then only the attributes that differ from
        // 8 points and 100%.
        sortie += QStringLiteral("%1 %2,%3 %4x%5")
                      .arg(QLatin1String(NomDeSorte(e.sorte)))
                      .arg(e.zone.x())
                      .arg(e.zone.y())
                      .arg(e.zone.width())
                      .arg(e.zone.height());
        if (e.sorte == ElementPage::CaseACocher)
            sortie += e.coche ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        if (e.gras) sortie += QStringLiteral(" gras");
        if (e.points != 8) sortie += QStringLiteral(" %1pt").arg(e.points);
        if (e.etirement != 100) sortie += QStringLiteral(" %1%").arg(e.etirement);
        if (e.sorte == ElementPage::Texte || e.sorte == ElementPage::CaseACocher)
            sortie += QStringLiteral(" \"%1\"").arg(e.texte);
        sortie += QLatin1Char('\n');
    }
    return sortie;
}

namespace {

bool Ecrire(QPdfWriter& pdf, const SourcePages& pages, const QString& nom, QString* erreur) {
    // A4 portrait with no margins at 600 dpi; pdf.width() and height() then give the area the
    // sheet is scaled to.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Kad"));
    QPainter peintre;
    if (!peintre.begin(&pdf)) {
        if (erreur) *erreur = QStringLiteral("Impossible de créer le fichier %1").arg(nom);
        return false;
    }
    const QRectF feuille(0, 0, pdf.width(), pdf.height());
    FormesTexte formes;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The writer starts with one page, so a new page is requested only from the second page
        // on.
        if (i > 0 && !pdf.newPage()) {
            if (erreur) *erreur = QStringLiteral("Impossible d'ajouter une page à %1").arg(nom);
            peintre.end();
            return false;
        }
        // Pages already in memory are painted in place; the others are read back through page(i).
        if (const PageRapport* page = pages.enMemoire(i))
            PeindrePage(peintre, *page, feuille, formes);
        else
            PeindrePage(peintre, pages.page(i), feuille, formes);
    }
    // end() finishes the file, so a failure there is reported as a write error.
    if (!peintre.end()) {
        if (erreur) *erreur = QStringLiteral("Impossible d'écrire le fichier %1").arg(nom);
        return false;
    }
    return true;
}

} // namespace

bool EcrirePdf(const QList<PageRapport>& pages, const QString& chemin, QString* erreur) {
    // Wraps the list in a ListePages so both forms follow the same path.
    return EcrirePdf(ListePages(pages), chemin, erreur);
}

bool EcrirePdf(const SourcePages& pages, const QString& chemin, QString* erreur) {
    QPdfWriter pdf(chemin);
    return Ecrire(pdf, pages, chemin, erreur);
}

bool EcrirePdf(const QList<PageRapport>& pages, QIODevice& sortie, const QString& nom, QString* erreur) {
    return EcrirePdf(ListePages(pages), sortie, nom, erreur);
}

bool EcrirePdf(const SourcePages& pages, QIODevice& sortie, const QString& nom, QString* erreur) {
    // Here nom serves only in the error messages.
    QPdfWriter pdf(&sortie);
    return Ecrire(pdf, pages, nom, erreur);
}
