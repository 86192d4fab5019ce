/*
 * Places the summary column and the work area inside the frame's client area. Sizes are in dialog
 * units, converted to pixels by one factor computed once from the base font. The single instance
 * holds the last frame and the column's side, and the rectangles are recomputed from them on each
 * call.
 */
#include "widgets/espacetravail.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {

// The result is rounded to the nearest pixel. For example, 152 units at 1.5 gives 228.
int unites(double pixelsParUnite, int n) {
    return static_cast<int>(std::lround(n * pixelsParUnite));
}

} // namespace

RectanglesEspace calculerRectangles(QSize cadre, bool sommaireADroite, double pixelsParUnite) {
    const int largeurSommaire = unites(pixelsParUnite, EspaceTravail::LargeurSommaire);
    // The height is the frame's minus one unit, kept at zero or more on a tiny frame.
    const int hauteur = std::max(0, cadre.height() - unites(pixelsParUnite, 1));
    // The work width leaves 156 units: the column's 152 plus the gaps.
    const int largeurTravail = std::max(0, cadre.width() - unites(pixelsParUnite, 156));

    RectanglesEspace r;
    if (sommaireADroite) {
        // For example, a width of 1000 at 1.5 puts the summary at 1000 − 231 = 769, 228 wide. The
        // work area is 1000 − 234 = 766 wide.
        r.sommaire = QRect(cadre.width() - unites(pixelsParUnite, 154), 0, largeurSommaire, hauteur);
        r.travail = QRect(0, 0, largeurTravail, hauteur);
    } else {
        r.sommaire = QRect(0, 0, largeurSommaire, hauteur);
        r.travail = QRect(unites(pixelsParUnite, 154), 0, largeurTravail, hauteur);
    }
    return r;
}

EspaceTravail& EspaceTravail::instance() {
    static EspaceTravail espace;
    return espace;
}

void EspaceTravail::reinitialiser() {
    m_cadre = QRect();
    m_droite = false;
}

// Only the frame's size is used, so the rectangles are relative to the client area.
QRect EspaceTravail::rectangleSommaire() const {
    return calculerRectangles(m_cadre.size(), m_droite, pixelsParUnite()).sommaire;
}

QRect EspaceTravail::rectangleTravail() const {
    return calculerRectangles(m_cadre.size(), m_droite, pixelsParUnite()).travail;
}

double EspaceTravail::pixelsParUnite() {
    // The static lambda runs once, on the first call. The font in use at that moment fixes the
    // factor for the rest of the process.
    static const double facteur = [] {
        // Without a GUI application there is no font: the classic 8-point system font's value.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 1.5;
        const double moyenne = QFontMetricsF(QGuiApplication::font()).averageCharWidth();
        // For example, an average character width of 6 pixels gives 1.5. A zero or negative width
        // falls back to 1.5.
        return moyenne > 0 ? moyenne / 4.0 : 1.5;
    }();
    return facteur;
}

int EspaceTravail::enPixels(int n) {
    return unites(pixelsParUnite(), n);
}
