/*
 * A modal print preview over a page source, with two views in a stacked layout: a grid of across ×
 * down cells showing consecutive pages, or one page enlarged in a scroll area. Each command
 * changes the current page, grid size or zoom and then calls rafraichir, which rebuilds the active
 * view and brings the spin boxes, zoom checks, navigation actions and status zones in line;
 * m_majEnCours keeps those updates from re-entering the commands. Pages not in memory are read on
 * demand through pagePartagee, and a few are kept in a least-recently-shown cache. appeler runs
 * the window, or hands it to a one-shot test hook.
 */
#include "reports/ui/previsualisation.h"

#include "reports/ui/dialoguesprevisualisation.h"
#include "reports/ui/spinborne.h"
#include "reports/ui/vuepage.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One-shot: appeler takes and clears it, so it answers a single preview.
Previsualisation::Reponse g_reponse;

// Indexed by the Zoom enum; the two zeros stand for the views whose factor is not fixed (the grid,
// and page width, which facteur computes).
constexpr double Facteurs[] = {0.0, 0.0, 0.5, 0.75, 1.0, 2.0, 3.0};
// The three text tables follow the same enum order and are indexed up to Zoom300, so each must
// keep seven entries.
const char* const TextesMenu[] = {"Pas de &zoom",   "&Largeur page",  "&50 pour cent", "&75 pour cent",
                                  "&100 pour cent", "&200 pour cent", "&300 pour cent"};
const char* const TextesBouton[] = {"Pas de zoom", "Largeur de page", "50 %", "75 %",
                                    "100 %",       "200 %",           "300 %"};
const char* const TextesZone[] = {"Pas de zoom",  "Zoom (Largeur page)", "Zoom (50 %)", "Zoom (75 %)",
                                  "Zoom (100 %)", "Zoom (200 %)",        "Zoom (300 %)"};

// The gap between cells, in pixels. The status bar has a place of its own under the page area:
// no reserve is kept for it.
constexpr int Ecart = 3;

// A printer, drawn: the platform's icon theme may have none.
QIcon IconeImprimante() {
    // Drawn at 32 pixels; QIcon scales it down to the tool bar's 16.
    QPixmap image(32, 32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10)); // sheet going in
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 3, 3); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 20, 14, 9)); // sheet coming out
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawLine(QPointF(12, 24), QPointF(20, 24));
    p.drawLine(QPointF(12, 27), QPointF(20, 27));
    p.end();
    return QIcon(image);
}

QSpinBox* SpinBarre(const char* nom, int chiffres, QWidget* parent) {
    auto* spin = new SpinBorne(QLatin1String(nom), chiffres, parent);
    // Without keyboard tracking, valueChanged fires only on Enter or loss of focus, so typing 12
    // does not jump to page 1 first.
    spin->setKeyboardTracking(false);
    return spin;
}
} // namespace

Previsualisation::Previsualisation(const QList<PageRapport>& pages, QWidget* parent)
    : Previsualisation(std::make_unique<ListePages>(pages), nullptr, parent) {}

Previsualisation::Previsualisation(const SourcePages& pages, QWidget* parent)
    : Previsualisation(nullptr, &pages, parent) {}

Previsualisation::Previsualisation(std::unique_ptr<ListePages> liste, const SourcePages* pages,
                                   QWidget* parent)
    : QDialog(parent)
    , m_liste(std::move(liste))
    , m_pages(m_liste ? *m_liste : *pages) {
    setObjectName(QStringLiteral("Previsualisation"));
    setWindowTitle(QStringLiteral("Prévisualisation"));
    setSizeGripEnabled(true);

    // Page size at 100 %: the sheet at the screen's resolution.
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // The sheet dimensions are divided by 1000 and scaled by the dpi: a value of 8000 at 96 dpi
    // gives 768 pixels.
    m_taillePage = QSize(qRound(LargeurFeuille * dpiX / 1000.0), qRound(HauteurFeuille * dpiY / 1000.0));

    auto* tout = new QVBoxLayout(this);
    tout->setContentsMargins(0, 0, 0, 0);
    tout->setSpacing(0);
    construireMenus();
    construireBarre();

    // The page area stacks the grid and the scroll area, and rafraichir picks which one is
    // visible; the grid and the scroll area's viewport report their resizes through eventFilter.
    m_zone = new QWidget(this);
    m_zone->setObjectName(QStringLiteral("zonePages"));
    m_zone->setBackgroundRole(QPalette::Dark);
    m_zone->setAutoFillBackground(true);
    m_pile = new QStackedLayout(m_zone);
    m_grille = new QWidget(m_zone);
    m_grille->installEventFilter(this);
    m_defilement = new QScrollArea(m_zone);
    m_defilement->setObjectName(QStringLiteral("defilement"));
    m_defilement->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_defilement->setBackgroundRole(QPalette::Dark);
    m_defilement->viewport()->installEventFilter(this);
    // No parent is given here because setWidget makes the scroll area own it.
    m_agrandie = new VuePage;
    m_agrandie->setObjectName(QStringLiteral("pageAgrandie"));
    m_agrandie->setCursor(CurseurZoom());
    connect(m_agrandie, &VuePage::clique, this, &Previsualisation::cliquerAgrandie);
    m_defilement->setWidget(m_agrandie);
    m_pile->addWidget(m_grille);
    m_pile->addWidget(m_defilement);
    tout->addWidget(m_zone, 1);

    m_barreEtat = new QStatusBar(this);
    m_barreEtat->setSizeGripEnabled(false);
    m_zonePage = new QLabel(m_barreEtat);
    m_zonePage->setObjectName(QStringLiteral("zonePage"));
    m_zoneZoom = new QLabel(m_barreEtat);
    m_zoneZoom->setObjectName(QStringLiteral("zoneZoom"));
    m_barreEtat->addPermanentWidget(m_zonePage);
    m_barreEtat->addPermanentWidget(m_zoneZoom);
    tout->addWidget(m_barreEtat);

    // Opening: one page gives nothing to navigate.
    const int n = total();
    // The grid spin boxes are capped at 10 each, the same bounds definirGrille applies.
    m_spinTravers->setRange(1, 10);
    m_spinBas->setRange(1, 10);
    m_spinPage->setRange(1, qMax(1, n));
    // With zero or one page, navigation and the grid settings stay disabled; rafraichir only
    // toggles the navigation actions when there are at least two pages.
    if (n <= 1) {
        m_spinPage->setEnabled(false);
        m_spinTravers->setEnabled(false);
        m_spinBas->setEnabled(false);
        m_menuVoir->setEnabled(false);
        m_suivante->setEnabled(false);
        m_precedente->setEnabled(false);
    } else {
        m_spinPage->setStatusTip(QStringLiteral("Entrez un numéro de page de 1 à %1").arg(n));
    }

    const QRect ecran = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // Nine tenths of the available screen, and no wider than 1000 pixels.
    resize(qMin(ecran.width() * 9 / 10, 1000), ecran.height() * 9 / 10);
    // Builds the first view: page 1 in a single cell.
    rafraichir();
}

Previsualisation::~Previsualisation() = default;

bool Previsualisation::appeler(const QList<PageRapport>& pages, QWidget* parent, Confirmation confirmer) {
    const ListePages liste(pages);
    return appeler(liste, parent, std::move(confirmer));
}

bool Previsualisation::appeler(const SourcePages& pages, QWidget* parent, Confirmation confirmer) {
    Previsualisation fenetre(pages, parent);
    fenetre.definirConfirmation(std::move(confirmer));
    // Test path: the window is shown without its own loop and handed to the hook. A true answer
    // goes through accept, so the confirmation still runs and may keep the window open; a window
    // still open is then rejected.
    if (g_reponse) {
        const Reponse reponse = std::exchange(g_reponse, nullptr);
        fenetre.show();
        const bool imprimer = reponse(fenetre);
        if (fenetre.isVisible()) {
            if (imprimer) fenetre.accept();
            if (fenetre.isVisible()) fenetre.reject();
        }
        return fenetre.result() == QDialog::Accepted;
    }
    return fenetre.exec() == QDialog::Accepted;
}

void Previsualisation::accept() {
    if (m_confirmer && !m_confirmer(this)) return; // back to the pages as they were shown
    QDialog::accept();
}

void Previsualisation::repondre(Reponse reponse) {
    g_reponse = std::move(reponse);
}

void Previsualisation::construireMenus() {
    auto* barre = new QMenuBar(this);
    // Status tips set here reach the status bar through event().
    auto action = [this](QMenu* menu, const char* nom, const char* texte, const char* message) {
        QAction* a = menu->addAction(QString::fromUtf8(texte));
        a->setObjectName(QLatin1String(nom));
        a->setStatusTip(QString::fromUtf8(message));
        return a;
    };

    QMenu* fichier = barre->addMenu(QStringLiteral("&Fichier"));
    fichier->setObjectName(QStringLiteral("menuFichier"));
    QAction* imprimer = action(fichier, "imprimer", "&Imprimer", "Imprimer le rapport");
    QAction* quitter = action(fichier, "quitter", "E&xit", "Quitter sans imprimer le rapport");
    // Print goes through accept, and so through the confirmation.
    connect(imprimer, &QAction::triggered, this, &QDialog::accept);
    connect(quitter, &QAction::triggered, this, &QDialog::reject);

    m_menuVoir = barre->addMenu(QStringLiteral("&Voir"));
    m_menuVoir->setObjectName(QStringLiteral("menuVoir"));
    m_suivante = action(m_menuVoir, "suivante", "Page(s) &suivante",
                        "Affiche la page suivante ou des pages du rapport");
    m_precedente = action(m_menuVoir, "precedente", "Page(s) &précédante",
                          "Affiche la page précédante ou des pages du rapport");
    QAction* allerA =
        action(m_menuVoir, "allerA", "&Aller à la page", "Aller à une page spécifique du rapport");
    QAction* changer =
        action(m_menuVoir, "changerAffichage", "&Changer d'affichage", "Change le nombre de pages affiché");
    // The keys work wherever the focus stands in the window.
    m_suivante->setShortcut(QKeySequence(Qt::Key_PageDown));
    m_precedente->setShortcut(QKeySequence(Qt::Key_PageUp));
    addAction(m_suivante);
    addAction(m_precedente);
    connect(m_suivante, &QAction::triggered, this, &Previsualisation::suivante);
    connect(m_precedente, &QAction::triggered, this, &Previsualisation::precedente);
    connect(allerA, &QAction::triggered, this, &Previsualisation::allerALaPage);
    connect(changer, &QAction::triggered, this, &Previsualisation::changerAffichage);

    QMenu* zoom = barre->addMenu(QStringLiteral("&Zoom"));
    zoom->setObjectName(QStringLiteral("menuZoom"));
    m_zoomsMenu = new QActionGroup(this);
    // Each zoom action carries its enum value as data; the group is exclusive, so only one is
    // checked at a time.
    for (int z = PasDeZoom; z <= Zoom300; ++z) {
        QAction* a = zoom->addAction(QString::fromUtf8(TextesMenu[z]));
        a->setObjectName(QStringLiteral("zoom%1").arg(z));
        a->setCheckable(true);
        a->setData(z);
        m_zoomsMenu->addAction(a);
    }
    connect(m_zoomsMenu, &QActionGroup::triggered, this,
            [this](QAction* a) { choisirZoom(static_cast<Zoom>(a->data().toInt())); });
    // The menu bar sits above everything the vertical layout holds.
    layout()->setMenuBar(barre);
}

void Previsualisation::construireBarre() {
    auto* barre = new QToolBar(this);
    barre->setObjectName(QStringLiteral("barreOutils"));
    barre->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barre->setIconSize(QSize(16, 16));

    auto bouton = [&](const char* nom, const QIcon& icone, const char* texte, const char* bulle) {
        auto* b = new QToolButton(barre);
        b->setObjectName(QLatin1String(nom));
        b->setIcon(icone);
        b->setText(QString::fromUtf8(texte));
        b->setToolTip(QString::fromUtf8(bulle));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        barre->addWidget(b);
        return b;
    };
    QToolButton* imprimer =
        bouton("boutonImprimer", QIcon::fromTheme(QStringLiteral("document-print"), IconeImprimante()),
               "Imprimer", "Imprimer cet état");
    QToolButton* quitter = bouton("boutonQuitter", style()->standardIcon(QStyle::SP_DialogCloseButton),
                                  "Quitter", "Quitter sans imprimer");
    QToolButton* zoom = bouton(
        "boutonZoom",
        QIcon::fromTheme(QStringLiteral("zoom-in"), style()->standardIcon(QStyle::SP_FileDialogContentsView)),
        "Zoom", "Agrandir cette page");
    connect(imprimer, &QToolButton::clicked, this, &QDialog::accept);
    connect(quitter, &QToolButton::clicked, this, &QDialog::reject);

    auto* menuZoom = new QMenu(zoom);
    menuZoom->setObjectName(QStringLiteral("menuBoutonZoom"));
    // This second zoom group, on the button's menu, is kept in step with the menu's group by
    // rafraichir.
    m_zoomsBouton = new QActionGroup(menuZoom);
    for (int z = PasDeZoom; z <= Zoom300; ++z) {
        QAction* a = menuZoom->addAction(QString::fromUtf8(TextesBouton[z]));
        a->setObjectName(QStringLiteral("choixZoom%1").arg(z));
        a->setCheckable(true);
        a->setData(z);
        m_zoomsBouton->addAction(a);
        // A separator sets the grid view apart from the enlarged views.
        if (z == PasDeZoom) menuZoom->addSeparator();
    }
    connect(m_zoomsBouton, &QActionGroup::triggered, this,
            [this](QAction* a) { choisirZoom(static_cast<Zoom>(a->data().toInt())); });
    zoom->setMenu(menuZoom);
    zoom->setPopupMode(QToolButton::InstantPopup);
    barre->addSeparator();

    auto etiquette = [&](const char* texte, QSpinBox* spin) {
        auto* l = new QLabel(QString::fromUtf8(texte), barre);
        l->setBuddy(spin);
        l->setContentsMargins(6, 0, 3, 0);
        barre->addWidget(l);
        barre->addWidget(spin);
    };
    m_spinPage = SpinBarre("page", 4, barre);
    m_spinTravers = SpinBarre("horizontal", 2, barre);
    m_spinTravers->setToolTip(QStringLiteral("Sélectionner le nombre de pages horizontalement"));
    m_spinBas = SpinBarre("vertical", 2, barre);
    m_spinBas->setToolTip(QStringLiteral("Sélectionner le nombre de pages verticalement"));
    etiquette("&Page:", m_spinPage);
    etiquette("&Horizontal:", m_spinTravers);
    etiquette("&Vertical:", m_spinBas);
    // rafraichir writes these values itself; m_majEnCours makes each handler ignore those writes
    // instead of calling allerA or choisirZoom again.
    connect(m_spinPage, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_majEnCours) allerA(v);
    });
    connect(m_spinTravers, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_majEnCours) return;
        // Changing the grid returns to the grid view, so the new layout is seen.
        m_travers = v;
        choisirZoom(PasDeZoom);
    });
    connect(m_spinBas, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_majEnCours) return;
        m_bas = v;
        choisirZoom(PasDeZoom);
    });
    static_cast<QVBoxLayout*>(layout())->addWidget(barre);
}

// --- commands -------------------------------------------------------------------------------

void Previsualisation::suivante() {
    // In the grid a step moves by a whole screen of cells, and only when the next screen starts on
    // an existing page: with 10 pages in a 2 × 2 grid, page 5 goes to 9, while page 9 stays.
    if (m_zoom == PasDeZoom) {
        if (m_courante + nombreCellules() <= total()) m_courante += nombreCellules();
    } else if (m_courante < total()) {
        ++m_courante;
    }
    rafraichir();
}

void Previsualisation::precedente() {
    // Back a whole screen, stopping at page 1: from page 3 in a 2 × 2 grid it goes to 1.
    if (m_zoom == PasDeZoom)
        m_courante = qMax(1, m_courante - nombreCellules());
    else if (m_courante > 1)
        --m_courante;
    rafraichir();
}

void Previsualisation::allerALaPage() {
    SauterPage dialogue(m_courante, total(), this);
    dialogue.exec();
    // allerA clamps whatever the dialog returns to the existing pages.
    allerA(dialogue.resultat());
}

void Previsualisation::changerAffichage() {
    ModifierAffichage dialogue(m_travers, m_bas, this);
    dialogue.exec();
    m_travers = dialogue.travers();
    m_bas = dialogue.bas();
    rafraichir();
}

void Previsualisation::choisirZoom(Zoom zoom) {
    m_zoom = zoom;
    rafraichir();
}

void Previsualisation::allerA(int page) {
    // Clamped to 1..total, with 1 also as the upper bound when the report is empty.
    m_courante = qBound(1, page, qMax(1, total()));
    rafraichir();
}

void Previsualisation::definirGrille(int travers, int bas) {
    // The same 1 to 10 bounds as the spin boxes.
    m_travers = qBound(1, travers, 10);
    m_bas = qBound(1, bas, 10);
    choisirZoom(PasDeZoom);
}

void Previsualisation::cliquerCellule(int k) {
    // Ignored in the enlarged view and for cells with no page, so a click past the last page does
    // nothing.
    if (m_zoom != PasDeZoom || k < 1 || k > m_cellules.size() || m_cellules.at(k - 1)->isHidden()) return;
    // Cell k shows page m_courante + k − 1: clicking cell 3 while page 5 leads opens page 7 at
    // page width.
    m_courante = m_courante + k - 1;
    choisirZoom(LargeurPage);
}

void Previsualisation::cliquerAgrandie() {
    // Any enlarged zoom returns to the grid, which then starts at the same current page.
    if (m_zoom != PasDeZoom) choisirZoom(PasDeZoom);
}

// --- refresh -------------------------------------------------------------------------------

double Previsualisation::facteur() const {
    // 0 means there is no single scale: the grid sizes each cell to the area.
    if (m_zoom == PasDeZoom) return 0.0;
    if (m_zoom != LargeurPage) return Facteurs[m_zoom];
    // The width of the client area, less a vertical scroll bar: never any sideways scrolling.
    const int largeur = m_defilement->width() - 2 * m_defilement->frameWidth() -
                        m_defilement->verticalScrollBar()->sizeHint().width();
    // qMax keeps the factor positive before the scroll area has a size.
    return qMax(1, largeur) / double(m_taillePage.width());
}

QList<int> Previsualisation::pagesAffichees() const {
    QList<int> pages;
    if (m_zoom != PasDeZoom) return pages;
    for (int k = 0; k < m_cellules.size(); ++k)
        pages.append(m_cellules.at(k)->isHidden() ? 0 : m_courante + k);
    return pages;
}

QString Previsualisation::texteZonePage() const {
    return m_zonePage->text();
}

QString Previsualisation::texteZoneZoom() const {
    return m_zoneZoom->text();
}

void Previsualisation::rafraichir() {
    // Set for the whole refresh, so the spin boxes' valueChanged handlers ignore the values
    // written below.
    m_majEnCours = true;
    const int n = total();
    if (m_zoom == PasDeZoom) {
        m_pile->setCurrentWidget(m_grille);
        disposerCellules();
        if (n > 1) {
            m_precedente->setEnabled(m_courante > 1);
            // Next is offered only when a following screen would start on an existing page, the
            // same test suivante uses.
            m_suivante->setEnabled(n >= m_courante + nombreCellules());
        }
        // Example: with 10 pages and page 3 leading a 2 × 2 grid, the zone reads "Pages 3-6 sur
        // 10"; one cell, or the last page leading, gives the single-page form.
        const int derniere = qMin(n, m_courante + nombreCellules() - 1);
        if (nombreCellules() == 1 || m_courante >= n)
            m_zonePage->setText(QStringLiteral("Page %1 sur %2").arg(m_courante).arg(n));
        else
            m_zonePage->setText(QStringLiteral("Pages %1-%2 sur %3").arg(m_courante).arg(derniere).arg(n));
    } else {
        m_pile->setCurrentWidget(m_defilement);
        afficherAgrandie();
        if (n > 1) {
            m_precedente->setEnabled(m_courante > 1);
            m_suivante->setEnabled(m_courante < n);
        }
        m_zonePage->setText(QStringLiteral("Page %1 sur %2").arg(m_courante).arg(n));
    }
    m_zoneZoom->setText(QString::fromUtf8(TextesZone[m_zoom]));
    m_spinPage->setValue(m_courante);
    m_spinTravers->setValue(m_travers);
    m_spinBas->setValue(m_bas);
    // Both zoom groups show the same choice, whichever one was used.
    for (QActionGroup* groupe : {m_zoomsMenu, m_zoomsBouton})
        for (QAction* a : groupe->actions())
            a->setChecked(a->data().toInt() == m_zoom);
    m_majEnCours = false;
}

void Previsualisation::disposerCellules() {
    // Cells are rebuilt only when the grid size changes; the recorded size starts at 0, so the
    // first call builds them.
    if (m_travers != m_traversDispose || m_bas != m_basDispose) {
        qDeleteAll(m_cellules);
        m_cellules.clear();
        for (int k = 1; k <= nombreCellules(); ++k) {
            auto* cellule = new VuePage(m_grille);
            cellule->setObjectName(QStringLiteral("cellule%1").arg(k));
            cellule->setCursor(CurseurZoom());
            // k is captured by value, so each cell reports its own 1-based position.
            connect(cellule, &VuePage::clique, this, [this, k] { cliquerCellule(k); });
            m_cellules.append(cellule);
        }
        m_traversDispose = m_travers;
        m_basDispose = m_bas;
    }

    // The cells share the whole area; each page keeps the sheet's aspect inside its cell, as
    // large as the cell allows.
    const QSize client = m_grille->size();
    const int largeur = qMax(1, (client.width() - (Ecart * m_travers - 1)) / m_travers);
    const int hauteur = qMax(1, (client.height() - (Ecart * m_bas - 1)) / m_bas);

    for (int k = 0; k < m_cellules.size(); ++k) {
        VuePage* cellule = m_cellules.at(k);
        // Cells fill rows left to right: with 2 across, cell index 3 sits in column 1, row 1.
        const int x = 1 + (k % m_travers) * (largeur + Ecart);
        const int y = 1 + (k / m_travers) * (hauteur + Ecart);
        cellule->setGeometry(x, y, largeur, hauteur);
        const int page = m_courante + k;
        // Cells past the last page are emptied and hidden; cliquerCellule and pagesAffichees use
        // isHidden to tell them apart.
        if (page <= total()) {
            cellule->definirPage(pagePartagee(page));
            cellule->show();
        } else {
            cellule->definirPage(nullptr);
            cellule->hide();
        }
    }
}

void Previsualisation::afficherAgrandie() {
    const double f = facteur();
    if (m_courante >= 1 && m_courante <= total()) m_agrandie->definirPage(pagePartagee(m_courante));
    // The page at 100 % scaled by the factor, at least 1 pixel, so the scroll area scrolls
    // whenever the page is larger than the view.
    m_agrandie->resize(qMax(1, qRound(m_taillePage.width() * f)), qMax(1, qRound(m_taillePage.height() * f)));
}

// Page n (1-based): the caller's own when it is in memory, otherwise read back and kept among the
// last pages shown.
std::shared_ptr<const PageRapport> Previsualisation::pagePartagee(int page) {
    if (const PageRapport* enMemoire = m_pages.enMemoire(page - 1))
        return std::shared_ptr<const PageRapport>(std::shared_ptr<void>(), enMemoire);
    if (const auto trouvee = m_cache.constFind(page); trouvee != m_cache.constEnd()) {
        // A hit moves the page to the end of the order, making it the most recently shown.
        m_ordreCache.removeOne(page);
        m_ordreCache.append(page);
        return trouvee.value();
    }
    // A miss reads the page back once and stores it; the oldest entries beyond PagesGardees are
    // then dropped.
    auto lue = std::make_shared<const PageRapport>(m_pages.page(page - 1));
    m_cache.insert(page, lue);
    m_ordreCache.append(page);
    // The cells hold the pages they show: what leaves the cache is only what is no longer seen.
    while (m_ordreCache.size() > PagesGardees)
        m_cache.remove(m_ordreCache.takeFirst());
    return lue;
}

// --- events --------------------------------------------------------------------------------

bool Previsualisation::event(QEvent* e) {
    // A dialog has no main window to show the messages of its menus: show them here.
    if (e->type() == QEvent::StatusTip) {
        m_barreEtat->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
        // Returning true ends the handling of the status tip once it is shown.
        return true;
    }
    return QDialog::event(e);
}

bool Previsualisation::eventFilter(QObject* objet, QEvent* e) {
    if (e->type() == QEvent::Resize) {
        // Only the visible view is laid out again, and the enlarged page is refitted only for page
        // width, since the fixed zooms do not depend on the view's size.
        if (objet == m_grille && m_zoom == PasDeZoom) disposerCellules();
        if (objet == m_defilement->viewport() && m_zoom == LargeurPage) afficherAgrandie();
    }
    return QDialog::eventFilter(objet, e);
}
