#pragma once

#include "reports/pagerapport.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QStackedLayout;
class QStatusBar;
class VuePage;

// The print preview "Prévisualisation": the pages of a finished report, several side by side
// or one enlarged, with page-by-page navigation. It ends with the print command or without.
//
// Controls (object names): menus "menuFichier", "menuVoir", "menuZoom"; actions "imprimer",
// "quitter", "suivante", "precedente", "allerA", "changerAffichage", "zoom0" to "zoom6";
// tool bar buttons "boutonImprimer", "boutonQuitter", "boutonZoom"; spin boxes "page",
// "horizontal", "vertical"; "zonePages" (the page area), "cellule1"... (the multi-page view),
// "pageAgrandie" inside "defilement" (the enlarged view); status zones "zonePage", "zoneZoom".
class Previsualisation : public QDialog {
    Q_OBJECT

public:
    enum Zoom { PasDeZoom, LargeurPage, Zoom50, Zoom75, Zoom100, Zoom200, Zoom300 };

    // The pages stay the caller's and must outlive the window. Pages that are not in memory are
    // read when shown and a few of them kept, so that any page of a long report can be reached.
    explicit Previsualisation(const SourcePages& pages, QWidget* parent = nullptr);
    explicit Previsualisation(const QList<PageRapport>& pages, QWidget* parent = nullptr);
    ~Previsualisation() override;

    // Asked when the user chooses to print, over the preview (the print dialog): false keeps the
    // preview open as it was.
    using Confirmation = std::function<bool(QWidget* apercu)>;
    // Shows the pages and waits; true when the user asked to print (and confirmed).
    static bool appeler(const SourcePages& pages, QWidget* parent = nullptr, Confirmation confirmer = {});
    static bool appeler(const QList<PageRapport>& pages, QWidget* parent = nullptr,
                        Confirmation confirmer = {});
    // Tests: the next preview, once shown, is handed to this function instead of waiting for a
    // person; its answer is the result.
    using Reponse = std::function<bool(Previsualisation&)>;
    static void repondre(Reponse reponse);

    int courante() const { return m_courante; }
    int total() const { return static_cast<int>(m_pages.size()); }
    // Pages read back and kept beyond those shown.
    static constexpr int PagesGardees = 24;
    int pagesEnCache() const { return static_cast<int>(m_cache.size()); }
    int travers() const { return m_travers; }
    int bas() const { return m_bas; }
    Zoom zoom() const { return m_zoom; }
    bool imprimer() const { return result() == QDialog::Accepted; }
    // Pages in the cells of the multi-page view, 0 for a hidden cell; empty in the enlarged view.
    QList<int> pagesAffichees() const;
    // The page size at 100 %, in pixels, and the factor of the zoom in force.
    QSize taillePage() const { return m_taillePage; }
    double facteur() const;
    QString texteZonePage() const;
    QString texteZoneZoom() const;

    // The commands of the menus, tool bar and keys.
    void suivante();
    void precedente();
    void allerALaPage();
    void changerAffichage();
    void choisirZoom(Zoom zoom);
    void allerA(int page);
    void definirGrille(int travers, int bas);
    // A click on cell k (1 to across × down) of the multi-page view, on the enlarged page.
    void cliquerCellule(int k);
    void cliquerAgrandie();
    // The print command: closes the window with the result print once confirmed.
    void accept() override;
    void definirConfirmation(Confirmation confirmer) { m_confirmer = std::move(confirmer); }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void construireMenus();
    void construireBarre();
    void rafraichir();
    void disposerCellules();
    void afficherAgrandie();
    int nombreCellules() const { return m_travers * m_bas; }

    Previsualisation(std::unique_ptr<ListePages> liste, const SourcePages* pages, QWidget* parent);
    std::shared_ptr<const PageRapport> pagePartagee(int page);

    std::unique_ptr<ListePages> m_liste; // when built from a list
    const SourcePages& m_pages;
    QHash<int, std::shared_ptr<const PageRapport>> m_cache;
    QList<int> m_ordreCache; // least recently shown first
    Confirmation m_confirmer;
    QSize m_taillePage;
    int m_courante = 1;
    int m_travers = 1;
    int m_bas = 1;
    int m_traversDispose = 0;
    int m_basDispose = 0;
    Zoom m_zoom = PasDeZoom;
    bool m_majEnCours = false;

    QMenu* m_menuVoir = nullptr;
    QAction* m_suivante = nullptr;
    QAction* m_precedente = nullptr;
    QActionGroup* m_zoomsMenu = nullptr;
    QActionGroup* m_zoomsBouton = nullptr;
    QSpinBox* m_spinPage = nullptr;
    QSpinBox* m_spinTravers = nullptr;
    QSpinBox* m_spinBas = nullptr;
    QWidget* m_zone = nullptr;
    QStackedLayout* m_pile = nullptr;
    QWidget* m_grille = nullptr;
    QScrollArea* m_defilement = nullptr;
    VuePage* m_agrandie = nullptr;
    QList<VuePage*> m_cellules;
    QStatusBar* m_barreEtat = nullptr;
    QLabel* m_zonePage = nullptr;
    QLabel* m_zoneZoom = nullptr;
};
