#include "reports/moteurrapport.h"

#include "reports/mesuretexte.h"

namespace {

bool Blanc(const QString& t) {
    for (QChar c : t)
        if (!c.isSpace()) return false;
    return true;
}

} // namespace

void Bande::texte(int x, int y, int largeur, const QString& t, int alignement, bool gras, int hauteurTexte) {
    if (Blanc(t)) return; // a blank field prints nothing
    ElementPage e;
    e.zone = QRect(x, y, largeur, hauteurTexte);
    e.texte = t;
    e.alignement = alignement | (alignement & Qt::AlignVertical_Mask ? 0 : int(Qt::AlignVCenter));
    e.gras = gras;
    // Nothing a record holds is cut: a text too wide for its field is printed narrower.
    const int largeurTexte = LargeurTexte(t, e.points, gras);
    if (largeurTexte > largeur && largeur > 0) e.etirement = int(qint64(largeur) * 100 / largeurTexte);
    elements.append(std::move(e));
}

void Bande::cadre(int x, int y, int largeur, int h) {
    ElementPage e;
    e.sorte = ElementPage::Cadre;
    e.zone = QRect(x, y, largeur, h);
    elements.append(std::move(e));
}

void Bande::trait(int x, int y, int largeur) {
    ElementPage e;
    e.sorte = ElementPage::Trait;
    e.zone = QRect(x, y, largeur, 0);
    elements.append(std::move(e));
}

void Bande::caseACocher(int x, int y, int largeur, int h, const QString& libelle, bool coche) {
    ElementPage e;
    e.sorte = ElementPage::CaseACocher;
    e.zone = QRect(x, y, largeur, h);
    e.texte = libelle;
    e.coche = coche;
    elements.append(std::move(e));
}

void MoteurRapport::ouvrirPage() {
    m_courante.elements.clear(); // its room is kept from page to page
    m_ouverte = true;
    m_ferme = false;
    m_corpsVide = true;
    m_y = HautCorps;
    if (m_entete) poser(m_courante, m_entete(int(m_magasin.size()) + 1), HautEntete);
}

void MoteurRapport::fermerPage() {
    if (!m_ouverte) return;
    m_magasin.ajouter(m_courante);
    m_courante.elements.clear();
    m_ouverte = false;
}

void MoteurRapport::poser(PageRapport& page, const Bande& bande, int y) {
    QList<ElementPage>& elements = page.elements;
    for (ElementPage e : bande.elements) {
        e.zone.translate(0, y);
        elements.append(std::move(e));
    }
}

void MoteurRapport::poser(PageRapport& page, Bande&& bande, int y) {
    for (ElementPage& e : bande.elements) {
        e.zone.translate(0, y);
        page.elements.append(std::move(e));
    }
}

void MoteurRapport::imprimer(const Bande& bande) {
    imprimer(Bande(bande));
}

void MoteurRapport::imprimer(Bande&& bande) {
    // An empty band (a footer that only breaks the page) never opens a page of its own.
    if (!m_ouverte && bande.elements.isEmpty() && bande.hauteur == 0) return;
    if (!m_ouverte) ouvrirPage();
    // A band taller than the body still goes on a page of its own rather than nowhere.
    if (m_y + bande.hauteur > BasCorps && !m_corpsVide) {
        fermerPage();
        ouvrirPage();
    }
    const int hauteur = bande.hauteur;
    const bool saut = bande.sautApres;
    poser(m_courante, std::move(bande), m_y);
    m_y += hauteur;
    m_corpsVide = false;
    if (saut) fermerPage();
}

void MoteurRapport::fermer() {
    fermerPage();
    m_ferme = true;
}

PageRapport MoteurRapport::page(qsizetype i) const {
    PageRapport page = m_magasin.page(i);
    if (m_ferme && m_pied) poser(page, m_pied(int(i) + 1, int(m_magasin.size())), BasCorps);
    return page;
}
