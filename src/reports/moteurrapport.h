#pragma once
#include "reports/pagerapport.h"

#include <functional>

// The page frame, in 1/1000 inch.
constexpr int MargeGauche = 396;
constexpr int LargeurCorps = 7458;
constexpr int HautEntete = 396;
constexpr int HauteurEntete = 531;
constexpr int HautCorps = 927;
constexpr int BasCorps = 11000;
constexpr int HauteurPied = 688;
constexpr int HauteurLigne = 150; // one line of the base font with its leading

// A band: what one header, footer, detail or total prints, its elements placed from the band's
// top (x from the sheet's left edge).
struct Bande {
    int hauteur = 0;
    QList<ElementPage> elements;
    bool sautApres = false; // a new page begins after it

    void texte(int x, int y, int largeur, const QString& t, int alignement = Qt::AlignLeft, bool gras = false,
               int hauteurTexte = HauteurLigne);
    void cadre(int x, int y, int largeur, int hauteur);
    void trait(int x, int y, int largeur);
    void caseACocher(int x, int y, int largeur, int hauteur, const QString& libelle, bool coche);
};

// Lays bands out into pages: a page opens with its header when the first band comes for it,
// a band that does not fit in the body goes to the next page. The footers are printed when the
// report closes, once the number of pages is known.
class MoteurRapport {
public:
    using Fabrique = std::function<Bande(int page)>;
    using FabriquePied = std::function<Bande(int page, int pages)>;
    void definirEntete(Fabrique entete) { m_entete = std::move(entete); }
    void definirPied(FabriquePied pied) { m_pied = std::move(pied); }

    void imprimer(const Bande& bande);
    // Closes the last page and prints every footer; the pages are then complete.
    void fermer();
    const QList<PageRapport>& pages() const { return m_pages; }
    bool pageOuverte() const { return m_ouverte; }

private:
    void ouvrirPage();
    void fermerPage();
    void poser(PageRapport& page, const Bande& bande, int y);

    Fabrique m_entete;
    FabriquePied m_pied;
    QList<PageRapport> m_pages;
    bool m_ouverte = false;
    bool m_corpsVide = true;
    int m_y = HautCorps;
    qsizetype m_piedsPoses = 0;
};
