#include "reports/pagerapport.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>

namespace {

// Point sizes are given for the sheet; the painter works in 1/1000 inch, so 1 point = 1000/72 units.
QFont PoliceDePage(int points, bool gras) {
    QFont police(QStringLiteral("Liberation Sans"));
    police.setStyleHint(QFont::SansSerif);
    police.setPixelSize(qMax(1, qRound(points * 1000.0 / 72.0)));
    police.setBold(gras);
    return police;
}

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

// The text in its zone, narrowed as the page asks and further if the font drawn is wider than
// the measure the page was laid out with: a text is never cut.
void PeindreTexte(QPainter& peintre, const QRect& zone, int alignement, const QString& texte, int etirement) {
    const double largeur = peintre.fontMetrics().horizontalAdvance(texte);
    double facteur = qMin(1.0, etirement / 100.0);
    if (largeur * facteur > zone.width() && largeur > 0) facteur = zone.width() / largeur;
    if (facteur >= 1.0) {
        peintre.drawText(zone, alignement, texte);
        return;
    }
    peintre.save();
    peintre.translate(zone.left(), 0);
    peintre.scale(facteur, 1.0);
    peintre.drawText(QRectF(0, zone.top(), zone.width() / facteur, zone.height()), alignement, texte);
    peintre.restore();
}

} // namespace

void PeindrePage(QPainter& peintre, const PageRapport& page, const QRectF& cible) {
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing, true);
    peintre.setRenderHint(QPainter::TextAntialiasing, true);
    peintre.translate(cible.topLeft());
    peintre.scale(cible.width() / LargeurFeuille, cible.height() / HauteurFeuille);
    peintre.fillRect(QRect(0, 0, LargeurFeuille, HauteurFeuille), Qt::white);
    QPen plume(Qt::black);
    plume.setWidth(8); // about 0.2 mm whatever the device
    plume.setCapStyle(Qt::FlatCap);
    peintre.setPen(plume);
    peintre.setBrush(Qt::NoBrush);
    for (const ElementPage& e : page.elements) {
        switch (e.sorte) {
        case ElementPage::Texte:
            peintre.setFont(PoliceDePage(e.points, e.gras));
            PeindreTexte(peintre, e.zone, e.alignement, e.texte, e.etirement);
            break;
        case ElementPage::Cadre:
            peintre.drawRect(e.zone);
            break;
        case ElementPage::Trait:
            peintre.drawLine(e.zone.topLeft(), QPoint(e.zone.right(), e.zone.top()));
            break;
        case ElementPage::CaseACocher: {
            const int cote = e.zone.height();
            const QRect boite(e.zone.left(), e.zone.top(), cote, cote);
            peintre.drawRect(boite);
            if (e.coche) {
                const int m = cote / 5;
                peintre.drawLine(boite.left() + m, boite.top() + m, boite.right() - m, boite.bottom() - m);
                peintre.drawLine(boite.left() + m, boite.bottom() - m, boite.right() - m, boite.top() + m);
            }
            if (!e.texte.isEmpty()) {
                peintre.setFont(PoliceDePage(e.points, e.gras));
                const QRect libelle(boite.right() + cote / 2, e.zone.top(), e.zone.width() - cote * 3 / 2,
                                    e.zone.height());
                PeindreTexte(peintre, libelle, Qt::AlignLeft | Qt::AlignVCenter, e.texte, e.etirement);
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

bool Ecrire(QPdfWriter& pdf, const QList<PageRapport>& pages, const QString& nom, QString* erreur) {
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Kad"));
    QPainter peintre;
    if (!peintre.begin(&pdf)) {
        if (erreur) *erreur = QStringLiteral("Impossible de créer le fichier %1").arg(nom);
        return false;
    }
    const QRectF feuille(0, 0, pdf.width(), pdf.height());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0 && !pdf.newPage()) {
            if (erreur) *erreur = QStringLiteral("Impossible d'ajouter une page à %1").arg(nom);
            peintre.end();
            return false;
        }
        PeindrePage(peintre, pages[i], feuille);
    }
    if (!peintre.end()) {
        if (erreur) *erreur = QStringLiteral("Impossible d'écrire le fichier %1").arg(nom);
        return false;
    }
    return true;
}

} // namespace

bool EcrirePdf(const QList<PageRapport>& pages, const QString& chemin, QString* erreur) {
    QPdfWriter pdf(chemin);
    return Ecrire(pdf, pages, chemin, erreur);
}

bool EcrirePdf(const QList<PageRapport>& pages, QIODevice& sortie, const QString& nom, QString* erreur) {
    QPdfWriter pdf(&sortie);
    return Ecrire(pdf, pages, nom, erreur);
}
