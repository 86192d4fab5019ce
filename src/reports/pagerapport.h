#pragma once
#include <QList>
#include <QRect>
#include <QString>
class QIODevice;
class QPainter;
class QRectF;
struct ElementPage {
    enum Sorte { Texte, Cadre, Trait, CaseACocher };
    Sorte sorte = Texte;
    QRect zone;    // in 1/1000 inch from the sheet's top-left corner
    QString texte; // Texte, and the label of a CaseACocher
    int alignement = Qt::AlignLeft | Qt::AlignVCenter;
    bool gras = false;
    int points = 8;      // font size; Liberation Sans stands for Arial
    int etirement = 100; // width of the letters in percent: a text wider than its zone is narrowed
    bool coche = false;  // CaseACocher
};
struct PageRapport {
    QList<ElementPage> elements;
};
constexpr int LargeurFeuille = 8268; // A4 portrait, 1/1000 inch
constexpr int HauteurFeuille = 11693;
// Draws the page scaled into `cible` (device coordinates of the painter): preview, printer and PDF alike.
void PeindrePage(QPainter& peintre, const PageRapport& page, const QRectF& cible);
// One line per element, in order, for tests and debugging: a plain-text dump of what the page shows.
QString TexteDePage(const PageRapport& page);
// Writes the pages to a PDF file (QPdfWriter, A4); false with a reason on failure.
bool EcrirePdf(const QList<PageRapport>& pages, const QString& chemin, QString* erreur = nullptr);
// The same into an open device (`nom` names it in the reason); the device's own errors are the
// caller's to check.
bool EcrirePdf(const QList<PageRapport>& pages, QIODevice& sortie, const QString& nom,
               QString* erreur = nullptr);
