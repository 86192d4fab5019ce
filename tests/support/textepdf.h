#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// What a PDF file holds, read back through pdftotext (poppler-utils).

// Its text, laid out as on the page; empty when the tool is missing.
QString TexteDuPdf(const QString& chemin);

// Each word with its box in points; empty when the tool is missing.
struct MotPdf {
    QString texte;
    QRectF boite;
};
QList<MotPdf> MotsDuPdf(const QString& chemin);
