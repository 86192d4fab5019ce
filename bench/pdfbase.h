// The plain baseline of the report to PDF: a minimal QPdfWriter program that paints the text
// items of the same pages at the same places with glyph runs shaped beforehand, and nothing else
// (no layout, no measure, no fonts made while painting).
#pragma once

#include "reports/pagerapport.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <chrono>

struct TexteBase {
    int forme; // index in PagesBase::formes
    QPointF position;
};
struct PagesBase {
    QList<QList<TexteBase>> pages;
    QList<QList<QGlyphRun>> formes;
};

// Shapes every distinct (text, font) of the pages once; not timed.
inline PagesBase PreparerBase(const SourcePages& source) {
    PagesBase base;
    QHash<QString, int> index;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const PageRapport page = source.page(i);
        QList<TexteBase> textes;
        for (const ElementPage& e : page.elements) {
            if (e.sorte != ElementPage::Texte || e.texte.isEmpty()) continue;
            const QString cle = e.texte + QChar(e.gras ? u'G' : u'N') + QString::number(e.points);
            int forme = index.value(cle, -1);
            if (forme < 0) {
                QFont police(QStringLiteral("Liberation Sans"));
                police.setPixelSize(qRound(e.points * 1000.0 / 72.0));
                police.setBold(e.gras);
                QTextLayout mise(e.texte, police);
                mise.beginLayout();
                mise.createLine();
                mise.endLayout();
                forme = int(base.formes.size());
                base.formes.append(mise.glyphRuns());
                index.insert(cle, forme);
            }
            textes.append({forme, QPointF(e.zone.x(), e.zone.y())});
        }
        base.pages.append(std::move(textes));
    }
    return base;
}

// Paints the prepared pages into a PDF; returns the seconds taken.
inline double EcrirePdfBase(const PagesBase& base, const QString& chemin) {
    const auto t0 = std::chrono::steady_clock::now();
    QPdfWriter pdf(chemin);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    pdf.setResolution(600);
    QPainter peintre(&pdf);
    peintre.scale(double(pdf.width()) / LargeurFeuille, double(pdf.height()) / HauteurFeuille);
    for (qsizetype i = 0; i < base.pages.size(); ++i) {
        if (i > 0) pdf.newPage();
        for (const TexteBase& t : base.pages[i])
            for (const QGlyphRun& g : base.formes[t.forme])
                peintre.drawGlyphRun(t.position, g);
    }
    peintre.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
