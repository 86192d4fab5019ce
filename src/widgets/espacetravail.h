#pragma once

#include <QRect>
#include <QSize>

// Where the summary column and the working windows stand inside the frame.
//
// The frame reports its client area (the central widget) in pixels; the column's fixed
// width and the gaps around it are dialog units, turned into pixels by one factor taken
// from the base font.

struct RectanglesEspace {
    QRect sommaire;
    QRect travail;
};

// Rectangles for a client area of the given size, in pixels, with `pixelsParUnite` pixels
// for one dialog unit. Left column: summary at 0, work area from 154; right column: summary
// at W - 154, work area from 0. Sizes never go negative on a tiny frame.
RectanglesEspace calculerRectangles(QSize cadre, bool sommaireADroite, double pixelsParUnite);

class EspaceTravail {
public:
    static constexpr int LargeurSommaire = 152; // dialog units

    // The process-wide workspace, read by every window when it places itself.
    static EspaceTravail& instance();

    // Back to an empty frame with the summary on the left (tests).
    void reinitialiser();

    // Frame rectangle as last reported: position of the frame, size of its client area.
    QRect cadre() const { return m_cadre; }
    void definirCadre(const QRect& cadre) { m_cadre = cadre; }

    // Copy of PAR:POSITIONSOMMAIRE (1 = right), set at start-up and by the parameters window.
    bool sommaireADroite() const { return m_droite; }
    void definirSommaireADroite(bool droite) { m_droite = droite; }

    QRect rectangleSommaire() const;
    QRect rectangleTravail() const;

    // Pixels in one dialog unit: a quarter of the base font's average character width,
    // taken once and kept for the life of the process.
    static double pixelsParUnite();
    static int enPixels(int unites);

private:
    EspaceTravail() = default;

    QRect m_cadre;
    bool m_droite = false;
};
