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
    Bande() { elements.reserve(20); } // a detail line's elements without growing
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
// a band that does not fit in the body goes to the next page. Each page is put in the store as
// soon as it is complete; the footers need the number of pages, so they are added when a page is
// read back once the report is closed.
class MoteurRapport : public SourcePages {
public:
    using Fabrique = std::function<Bande(int page)>;
    using FabriquePied = std::function<Bande(int page, int pages)>;
    explicit MoteurRapport(QString dossier = {})
        : m_magasin(std::move(dossier)) {}
    void definirEntete(Fabrique entete) { m_entete = std::move(entete); }
    void definirPied(FabriquePied pied) { m_pied = std::move(pied); }

    void imprimer(const Bande& bande);
    void imprimer(Bande&& bande); // the band's elements are moved onto the page
    // Closes the last page; the pages, read back, then carry their footers.
    void fermer();
    qsizetype size() const override { return m_magasin.size(); }
    PageRapport page(qsizetype i) const override;
    // Every page in memory: for short reports and tests.
    QList<PageRapport> pages() const { return ToutesLesPages(*this); }
    bool pageOuverte() const { return m_ouverte; }
    MagasinPages& magasin() { return m_magasin; }

private:
    void ouvrirPage();
    void fermerPage();
    static void poser(PageRapport& page, const Bande& bande, int y);
    static void poser(PageRapport& page, Bande&& bande, int y);

    Fabrique m_entete;
    FabriquePied m_pied;
    MagasinPages m_magasin;
    PageRapport m_courante;
    bool m_ouverte = false;
    bool m_ferme = false;
    bool m_corpsVide = true;
    int m_y = HautCorps;
};
