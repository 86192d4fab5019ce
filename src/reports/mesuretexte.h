#pragma once
#include <QString>
#include <QStringList>

// Widths of texts in the reports' base font, in 1/1000 inch. Liberation Sans has the advance
// widths of Arial, kept here as a table so that pages lay out the same with or without a
// display (a report may run in a tool or a test that has no font database).
int LargeurTexte(const QString& texte, int points = 8, bool gras = false);
// The text cut into lines no wider than `largeur`, breaking between words; a word wider than
// the line is cut where it must be.
QStringList CouperTexte(const QString& texte, int largeur, int points = 8, bool gras = false);
