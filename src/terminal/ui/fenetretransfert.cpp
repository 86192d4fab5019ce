/*
 * Shows the terminals of a transfer run in pages of columns and leaves all serial work to a
 * TravailleurTransfert on its own thread. The window drives it with queued calls and redraws from
 * the EtatTransfert it sends back. The timer starts the first search, and occuper disables the
 * buttons while a call is out. Every close goes through annuler, which waits for the current work,
 * writes the found ports back, releases the files, stops the thread and then runs
 * TransfertOrigine.
 */
#include "terminal/ui/fenetretransfert.h"

#include "punches/dates.h"
#include "punches/ui/transfertorigine.h"
#include "store/donnees.h"
#include "store/miseajour.h"
#include "terminal/travailleurtransfert.h"
#include "terminal/ui/heureordinateur.h"
#include "terminal/ui/reglageetehiver.h"
#include "widgets/nomsfenetres.h"
#include "widgets/ressources.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int LargeurColonne = 150;
// Same height as the third blank legend row, so the captions line up with the values.
constexpr int HauteurFeux = 24;
constexpr int EspaceLignes = 2;

// The values of a column, in the order of its rows.
QStringList Valeurs(const PointeuseQT& t) {
    // Must stay in the order of LibellesLignes: both hold 11 entries, matched by index in
    // afficherPage.
    return {Texte(t.PRE_QT), t.VER_QT,   t.MEM_O_QT, t.MEM_T_QT, t.DAT_T_QT, t.DAT_P_QT,
            t.HEU_T_QT,      t.HEU_P_QT, t.EH_QT,    t.EH_D_QT,  t.EH_H_QT};
}
} // namespace

// Each caption also names its value label in every column and its legend label, prefixed with
// "legende_".
const QStringList FenetreTransfert::LibellesLignes = {QStringLiteral("Connection"),
                                                      QStringLiteral("Version"),
                                                      QStringLiteral("Mémoire occupée"),
                                                      QStringLiteral("Mém. transférée"),
                                                      QStringLiteral("Date pointeuse"),
                                                      QStringLiteral("Date du Pc"),
                                                      QStringLiteral("Heure pointeuse"),
                                                      QStringLiteral("Heure du Pc"),
                                                      QStringLiteral("Eté / Hiver"),
                                                      QStringLiteral("le"),
                                                      QStringLiteral("à")};

FenetreTransfert::FenetreTransfert(Donnees& donnees, QWidget* parent)
    : FenetreTravail(NomFenetre::FenetreTransfert, parent)
    , m_d(donnees)
    , m_fichiers(donnees, {&donnees.parametre, &donnees.personnel, &donnees.typmodem}, &donnees.origine)
    , m_papierPeint(Ressources::pixmap(QStringLiteral("kad_2.bmp"))) {
    // The summer/winter change defaults to today until the ete hiver dialog changes it.
    m_dateEteHiver = Aujourdhui();

    // When no record is read, m_parametreLu stays false, the worker is never opened and the first
    // tick closes the window.
    m_parametreLu = m_d.lirePremier(m_d.parametre);
    m_parametre = m_d.parametre.tampon;

    // The widgets must exist before any state from the worker can reach afficherPage.
    construire();

    // Created without a parent, which moveToThread requires. It is deleted by hand in
    // arreterTravailleur once its thread has stopped.
    m_travailleur = new TravailleurTransfert(m_d.chemins(), m_journal);
    m_travailleur->moveToThread(&m_fil);
    // The worker lives on another thread, so these automatic connections deliver on the window's
    // thread.
    connect(m_travailleur, &TravailleurTransfert::etat, this, &FenetreTransfert::recevoirEtat);
    connect(m_travailleur, &TravailleurTransfert::progression, this, &FenetreTransfert::progression);
    connect(m_travailleur, &TravailleurTransfert::rechercheTerminee, this,
            &FenetreTransfert::rechercheTerminee);
    connect(m_travailleur, &TravailleurTransfert::transfertTermine, this,
            &FenetreTransfert::transfertTermine);
    // The worker waits until the box is closed here. Because of this, arreterTravailleur
    // disconnects before waiting on the worker, or the two threads would wait on each other.
    connect(m_travailleur, &TravailleurTransfert::messageDemande, this, &FenetreTransfert::montrerMessage,
            Qt::BlockingQueuedConnection);
    // The journal is shared with the worker, so its lines can be emitted from the worker's thread
    // and are queued to these lists.
    connect(&m_journal, &Journal::actionAjoutee, this,
            [this](const QString& l) { ajouterLigne(m_actions, l); });
    connect(&m_journal, &Journal::erreurAjoutee, this,
            [this](const QString& l) { ajouterLigne(m_erreurs, l); });
    m_fil.setObjectName(NomFenetre::FenetreTransfert);
    m_fil.start();
    if (m_parametreLu) {
        const PARAMETRE parametre = m_parametre;
        // The record is copied into the lambda, so the worker never reads the window's member from
        // its own thread.
        QMetaObject::invokeMethod(
            m_travailleur, [w = m_travailleur, parametre] { w->ouvrir(parametre); }, Qt::QueuedConnection);
    }

    connect(&m_minuterie, &QTimer::timeout, this, &FenetreTransfert::tic);
    // The timer starts after the thread, so the search it triggers finds a worker already opened.
    m_minuterie.start(PeriodeMinuterie);
}

FenetreTransfert::~FenetreTransfert() {
    arreterTravailleur();
}

int FenetreTransfert::hauteurLigne() const {
    QFont gras = font();
    gras.setBold(true);
    // The same height is used for legends and column rows, so both sides stay level.
    return QFontMetrics(gras).height() + 2;
}

void FenetreTransfert::construire() {
    // The wallpaper is tiled in paintEvent; an automatic background fill would paint over it.
    setAutoFillBackground(false);
    setProperty("papierPeint", QStringLiteral("kad_2.bmp"));

    auto* colonnes = new QHBoxLayout;
    // Captions of the rows, level with the values of the columns.
    auto* legendes = new QFrame(this);
    legendes->setObjectName(QStringLiteral("legendes"));
    legendes->setFrameShape(QFrame::StyledPanel);
    legendes->setAutoFillBackground(true);
    auto* dansLegendes = new QVBoxLayout(legendes);
    dansLegendes->setSpacing(EspaceLignes);
    // Three blank rows face the head of the columns: number and port, name, lights.
    for (const int hauteur : {hauteurLigne(), hauteurLigne(), HauteurFeux}) {
        auto* vide = new QLabel(legendes);
        vide->setFixedHeight(hauteur);
        dansLegendes->addWidget(vide);
    }
    for (const QString& libelle : LibellesLignes) {
        auto* l = new QLabel(libelle, legendes);
        l->setObjectName(QStringLiteral("legende_") + libelle);
        l->setFixedHeight(hauteurLigne());
        dansLegendes->addWidget(l);
    }
    dansLegendes->addStretch();
    colonnes->addWidget(legendes);
    // The columns are built once, and each page reuses them with other entries of the state.
    for (int c = 1; c <= CycleTransfert::ColonnesParPage; ++c)
        colonnes->addWidget(construireColonne(c));
    colonnes->addStretch();

    m_pagePrecedente = new QToolButton(this);
    m_pagePrecedente->setObjectName(QStringLiteral("pagePrecedente"));
    m_pagePrecedente->setArrowType(Qt::LeftArrow);
    m_pageSuivante = new QToolButton(this);
    m_pageSuivante->setObjectName(QStringLiteral("pageSuivante"));
    m_pageSuivante->setArrowType(Qt::RightArrow);
    m_pageTexte = new QLabel(this);
    m_pageTexte->setObjectName(QStringLiteral("page"));
    // afficherPage bounds the number, so the arrows cannot step outside the pages.
    connect(m_pagePrecedente, &QToolButton::clicked, this, [this] { afficherPage(m_page - 1); });
    connect(m_pageSuivante, &QToolButton::clicked, this, [this] { afficherPage(m_page + 1); });
    auto* pages = new QHBoxLayout;
    pages->addWidget(m_pagePrecedente);
    pages->addWidget(m_pageTexte);
    pages->addWidget(m_pageSuivante);
    pages->addStretch();

    m_barre = new QProgressBar(this);
    m_barre->setObjectName(QStringLiteral("barre"));
    m_barre->setRange(0, 100);
    // Hidden until progression receives a value of 0 or more.
    m_barre->hide();

    m_choixHeure = new QComboBox(this);
    m_choixHeure->setObjectName(QStringLiteral("choixHeure"));
    for (const MiseAHeure choix : {MiseAHeure::Laisser, MiseAHeure::Mettre})
        m_choixHeure->addItem(Texte(choix), QVariant::fromValue(choix));
    m_choixHeure->setCurrentIndex(0);

    QFont gras = font();
    gras.setBold(true);
    m_texteTransfertTotal = new QLabel(QStringLiteral("Transfert Total Actif"), this);
    m_texteTransfertTotal->setObjectName(QStringLiteral("transfertTotal"));
    m_texteSansReset = new QLabel(QStringLiteral("Pas de Reset Mémoire"), this);
    m_texteSansReset->setObjectName(QStringLiteral("sansReset"));
    // Shown only when the Ctrl+Alt+T or Ctrl+Alt+R shortcut switches on the matching mode.
    for (QLabel* texte : {m_texteTransfertTotal, m_texteSansReset}) {
        texte->setFont(gras);
        texte->setStyleSheet(QStringLiteral("color: #b00000; background: #ffffe0; padding: 2px;"));
        texte->hide();
    }
    auto* choix = new QHBoxLayout;
    choix->addWidget(m_choixHeure);
    choix->addStretch();
    choix->addWidget(m_texteTransfertTotal);
    choix->addWidget(m_texteSansReset);

    auto* journaux = new QHBoxLayout;
    for (const auto& [liste, titre, nom] : {std::tuple{&m_actions, QStringLiteral("Actions"), "actions"},
                                            std::tuple{&m_erreurs, QStringLiteral("Erreurs"), "erreurs"}}) {
        auto* bloc = new QVBoxLayout;
        auto* entete = new QLabel(titre, this);
        entete->setFont(gras);
        *liste = new QListWidget(this);
        (*liste)->setObjectName(QLatin1String(nom));
        QFont fixe(QStringLiteral("Monospace"));
        fixe.setStyleHint(QFont::TypeWriter);
        fixe.setPointSizeF(font().pointSizeF() * 0.9);
        (*liste)->setFont(fixe);
        (*liste)->setMinimumWidth(
            QFontMetrics(fixe).horizontalAdvance(QString(Journal::LargeurLigne / 2, 'M')));
        bloc->addWidget(entete);
        bloc->addWidget(*liste);
        journaux->addLayout(bloc, 1);
    }

    m_transfert = new QPushButton(QStringLiteral("transfert"), this);
    m_heurePc = new QPushButton(QStringLiteral("heure pc"), this);
    m_eteHiver = new QPushButton(QStringLiteral("ete hiver"), this);
    m_recherche = new QPushButton(QStringLiteral("recherche"), this);
    m_annuler = new QPushButton(QStringLiteral("Annuler"), this);
    m_transfert->setObjectName(QStringLiteral("transfert"));
    m_heurePc->setObjectName(QStringLiteral("heurePc"));
    m_eteHiver->setObjectName(QStringLiteral("eteHiver"));
    m_recherche->setObjectName(QStringLiteral("recherche"));
    m_annuler->setObjectName(QStringLiteral("annuler"));
    connect(m_transfert, &QPushButton::clicked, this, &FenetreTransfert::transfert);
    connect(m_heurePc, &QPushButton::clicked, this, &FenetreTransfert::heurePc);
    connect(m_eteHiver, &QPushButton::clicked, this, &FenetreTransfert::eteHiver);
    connect(m_recherche, &QPushButton::clicked, this, &FenetreTransfert::recherche);
    connect(m_annuler, &QPushButton::clicked, this, &FenetreTransfert::annuler);
    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {m_transfert, m_heurePc, m_eteHiver, m_recherche})
        boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(m_annuler);

    auto* tout = new QVBoxLayout(this);
    tout->addLayout(colonnes);
    tout->addLayout(pages);
    tout->addWidget(m_barre);
    tout->addLayout(choix);
    tout->addLayout(journaux, 1);
    tout->addLayout(boutons);

    // These two modes have no button; they toggle only through the shortcuts.
    auto* total = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T), this);
    connect(total, &QShortcut::activated, this, &FenetreTransfert::basculerTransfertTotal);
    auto* sansReset = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), this);
    connect(sansReset, &QShortcut::activated, this, &FenetreTransfert::basculerSansReset);

    // Shows the first state before any arrives: m_page is bounded by whatever page count m_etat
    // holds.
    afficherPage(0);
}

QFrame* FenetreTransfert::construireColonne(int c) {
    // c counts from 1, so column c is m_colonnes[c - 1].
    Colonne& col = m_colonnes[c - 1];
    col.cadre = new QFrame(this);
    col.cadre->setObjectName(QStringLiteral("colonne%1").arg(c));
    col.cadre->setFrameShape(QFrame::StyledPanel);
    col.cadre->setAutoFillBackground(true);
    col.cadre->setMinimumWidth(LargeurColonne);
    auto* dans = new QVBoxLayout(col.cadre);
    dans->setSpacing(EspaceLignes);
    col.entete = new QLabel(col.cadre);
    col.entete->setObjectName(QStringLiteral("entete"));
    QFont gras = font();
    gras.setBold(true);
    col.entete->setFont(gras);
    col.entete->setFixedHeight(hauteurLigne());
    col.libelle = new QLabel(col.cadre);
    col.libelle->setObjectName(QStringLiteral("libelle"));
    col.libelle->setFixedHeight(hauteurLigne());
    // The two lights stand in the same place; one of them shows.
    auto* feux = new QWidget(col.cadre);
    feux->setFixedHeight(HauteurFeux);
    auto* dansFeux = new QHBoxLayout(feux);
    dansFeux->setContentsMargins(0, 0, 0, 0);
    col.feuVert = new QLabel(feux);
    col.feuVert->setObjectName(QStringLiteral("feuVert"));
    col.feuVert->setPixmap(QIcon(Ressources::icone(QStringLiteral("FEU_VERT.ICO"))).pixmap(20, 20));
    col.feuRouge = new QLabel(feux);
    col.feuRouge->setObjectName(QStringLiteral("feuRouge"));
    col.feuRouge->setPixmap(QIcon(Ressources::icone(QStringLiteral("FEU_ROUG.ICO"))).pixmap(20, 20));
    // Hidden until afficherPage finds the terminal's port at 0 after a finished search.
    col.introuvable = new QLabel(QStringLiteral("introuvable"), feux);
    col.introuvable->setObjectName(QStringLiteral("introuvable"));
    col.introuvable->setStyleSheet(QStringLiteral("color: #c00000;"));
    col.introuvable->hide();
    dansFeux->addWidget(col.feuVert);
    dansFeux->addWidget(col.feuRouge);
    dansFeux->addWidget(col.introuvable);
    dansFeux->addStretch();
    dans->addWidget(col.entete);
    dans->addWidget(col.libelle);
    dans->addWidget(feux);
    for (const QString& libelle : LibellesLignes) {
        auto* valeur = new QLabel(col.cadre);
        valeur->setObjectName(libelle);
        valeur->setFixedHeight(hauteurLigne());
        dans->addWidget(valeur);
        // col.valeurs keeps the row order of LibellesLignes, which afficherPage fills by index.
        col.valeurs.append(valeur);
    }
    dans->addStretch();
    return col.cadre;
}

void FenetreTransfert::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawTiledPixmap(rect(), m_papierPeint);
}

void FenetreTransfert::tic() {
    // With no PARAMETRE record, the first tick closes the window. Otherwise ticks 1 and 2 only
    // count, and the search starts on the third, about three timer periods after opening.
    ++m_tics;
    if (!m_parametreLu) {
        // Nothing to work with: the window closes, and the import still runs.
        m_minuterie.stop();
        annuler();
        return;
    }
    if (m_tics < 3) return;
    m_minuterie.stop();
    recherche();
}

// Also redraws the page, so the page arrows follow the busy state.
void FenetreTransfert::occuper(bool occupe) {
    m_occupe = occupe;
    for (QPushButton* b : {m_transfert, m_heurePc, m_eteHiver, m_recherche})
        b->setEnabled(!occupe);
    m_choixHeure->setEnabled(!occupe);
    if (occupe)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    afficherPage(m_page);
}

void FenetreTransfert::recherche() {
    // Ignored while the worker is busy, after closing, or without a PARAMETRE record, since the
    // worker was then never opened.
    if (m_occupe || m_fermee || !m_parametreLu) return;
    occuper(true);
    QMetaObject::invokeMethod(m_travailleur, &TravailleurTransfert::rechercher, Qt::QueuedConnection);
}

void FenetreTransfert::rechercheTerminee(bool liste) {
    // From here on, a port of 0 is reported as introuvable and ecrireParametre may write the
    // ports.
    m_rechercheFinie = true;
    occuper(false);
    emit travailTermine();
    // With no terminal in use, the window closes; a close asked for during the search is carried
    // out now.
    if (!liste || m_fermetureDemandee) annuler();
}

void FenetreTransfert::transfert() {
    if (m_occupe || m_fermee) return;
    // A run needs a ready state and at least one way to reach a terminal: the local one found, the
    // modem found, or a terminal with a network address.
    if (!m_etat.pret ||
        !(m_etat.pointeuseTrouvee || m_etat.modemTrouve || UnePointeuseEnReseau(m_etat.pointeuses)))
        return;
    DemandeTransfert demande;
    demande.choixMiseAHeure = m_choixHeure->currentData().value<MiseAHeure>();
    demande.choixEteHiver = m_choixEteHiver;
    demande.dateEteHiver = m_dateEteHiver;
    demande.heureEteHiver = m_heureEteHiver;
    demande.transfertTotal = m_transfertTotal;
    demande.sansReset = m_sansReset;
    // While set, recevoirEtat takes the summer/winter choice from the run.
    m_transfertEnCours = true;
    occuper(true);
    QMetaObject::invokeMethod(
        m_travailleur, [w = m_travailleur, demande] { w->transferer(demande); }, Qt::QueuedConnection);
}

void FenetreTransfert::transfertTermine() {
    m_transfertEnCours = false;
    occuper(false);
    emit travailTermine();
    // A close asked for during the run happens only now, after the current terminal is done.
    if (m_fermetureDemandee) annuler();
}

void FenetreTransfert::heurePc() {
    if (m_occupe || m_fermee) return;
    // update repaints the window after the dialog.
    Heure_ordinateur::executer();
    update();
}

void FenetreTransfert::eteHiver() {
    if (m_occupe || m_fermee) return;
    Reglage_Ete_Hiver::executer(m_choixEteHiver, m_dateEteHiver, m_heureEteHiver);
    update();
}

void FenetreTransfert::basculerTransfertTotal() {
    // Takes effect in the next DemandeTransfert; the label shows that the mode is on.
    m_transfertTotal = !m_transfertTotal;
    m_texteTransfertTotal->setVisible(m_transfertTotal);
}

void FenetreTransfert::basculerSansReset() {
    m_sansReset = !m_sansReset;
    m_texteSansReset->setVisible(m_sansReset);
}

CommandesSommaire FenetreTransfert::commandes() {
    using C = CommandeSommaire;
    using F = FenetreTransfert;
    return {C::commande<F>(1, QStringLiteral("Transfert"), &F::transfert),
            C::commande<F>(2, QStringLiteral("Mettre_le_Pc_heure"), &F::heurePc),
            C::commande<F>(3, QStringLiteral("Reglage_Ete_Hiver"), &F::eteHiver),
            C::fermer(13, QStringLiteral("Quitter"))};
}

// Stores the whole state and shows the page the worker is on, which moves the view to it.
void FenetreTransfert::recevoirEtat(const EtatTransfert& etat) {
    m_etat = etat;
    // Only a run changes the choice (a doubtful terminal turns Laisser into Sans); outside a run
    // the work holds the choice of its last run, older than the window's.
    if (m_transfertEnCours) m_choixEteHiver = etat.choixEteHiver;
    afficherPage(etat.page);
}

void FenetreTransfert::progression(int pourcent) {
    // A negative value hides the bar, for example -1 between steps; other values are shown as they
    // are.
    m_barre->setVisible(pourcent >= 0);
    if (pourcent >= 0) m_barre->setValue(pourcent);
}

void FenetreTransfert::montrerMessage(const MessageBoite& message) {
    // The wait cursor would hide that the box is waiting for an answer, so it is removed while the
    // box shows and put back if the window is still busy.
    unsetCursor();
    Dialogue::afficher(message);
    if (m_occupe) setCursor(Qt::WaitCursor);
}

void FenetreTransfert::afficherPage(int page) {
    // With no pages, the page is 0 and every column is blank. Otherwise it is held to
    // 1..nombrePages, so clicking past the last page stays on it.
    m_page = qBound(m_etat.nombrePages > 0 ? 1 : 0, page, m_etat.nombrePages);
    for (int c = 1; c <= CycleTransfert::ColonnesParPage; ++c) {
        Colonne& col = m_colonnes[c - 1];
        // Index in the full list: column 1 of page 2 is entry ColonnesParPage.
        const int i = (m_page - 1) * CycleTransfert::ColonnesParPage + c - 1;
        const bool rempli = m_page > 0 && i < m_etat.pointeuses.size();
        // An empty column gets a default PointeuseQT, so all its texts clear, and rempli keeps it
        // from showing as introuvable.
        const PointeuseQT t = rempli ? m_etat.pointeuses.at(i) : PointeuseQT{};
        col.entete->setText(rempli ? QStringLiteral("%1  %2").arg(t.NUM_QT).arg(t.MOD_QT) : QString());
        col.libelle->setText(t.LIB_QT);
        // "com 0" alone does not tell the operator that the search failed, nor what to do.
        const bool introuvable = rempli && m_rechercheFinie && t.POR_QT == 0;
        const QString bulle =
            !introuvable ? QString()
            : t.parModem()
                ? QStringLiteral("Modem introuvable sur les ports COM1 à COM8 (com 0). Vérifiez le "
                                 "modem et son type dans Paramètres, puis cliquez sur recherche.")
                : QStringLiteral("Pointeuse locale introuvable sur les ports COM1 à COM8 (com 0). "
                                 "Vérifiez son câble et son alimentation, puis cliquez sur "
                                 "recherche.");
        col.introuvable->setVisible(introuvable);
        col.introuvable->setToolTip(bulle);
        // A terminal reached over the network names its device server.
        col.entete->setToolTip(bulle.isEmpty() && t.parReseau() ? t.ADR_QT : bulle);
        // The green light marks only the terminal the worker is on. The other filled columns show
        // red, and empty ones show neither.
        const bool courante = rempli && m_page == m_etat.page && c == m_etat.colonne;
        col.feuVert->setVisible(courante);
        col.feuRouge->setVisible(rempli && !courante);
        const QStringList valeurs = Valeurs(t);
        for (int r = 0; r < col.valeurs.size(); ++r)
            col.valeurs[r]->setText(valeurs.value(r));
    }
    // Page controls show only when there is more than one page.
    const bool plusieurs = m_etat.nombrePages > 1;
    m_pageTexte->setVisible(plusieurs);
    m_pagePrecedente->setVisible(plusieurs);
    m_pageSuivante->setVisible(plusieurs);
    m_pageTexte->setText(QStringLiteral("%1 / %2").arg(m_page).arg(m_etat.nombrePages));
    // Paging is locked while the worker is busy, and at either end of the list.
    m_pagePrecedente->setEnabled(!m_occupe && m_page > 1);
    m_pageSuivante->setEnabled(!m_occupe && m_page < m_etat.nombrePages);
    emit colonnesAffichees();
}

void FenetreTransfert::ajouterLigne(QListWidget* liste, const QString& ligne) {
    // Keeps at most LignesMax lines by deleting the oldest, then selects and scrolls to the
    // newest.
    if (liste->count() >= Journal::LignesMax) delete liste->takeItem(0);
    liste->addItem(ligne);
    liste->setCurrentRow(liste->count() - 1);
    liste->scrollToBottom();
}

void FenetreTransfert::ecrireParametre() {
    // Also after a search that found no terminal in use: the ports it cleared are kept.
    if (!m_parametreLu || !m_rechercheFinie) return;
    // Rereads the record rather than using m_parametre, so only the two port fields change, and
    // only when they differ.
    if (!m_d.lirePremier(m_d.parametre)) return;
    PARAMETRE& par = m_d.parametre.tampon;
    if (par.PORTLOCAL == m_etat.portLocal && par.PORTMODEM == m_etat.portModem) return;
    par.PORTLOCAL = m_etat.portLocal;
    par.PORTMODEM = m_etat.portModem;
    MettreAJourParametre(m_d);
}

void FenetreTransfert::arreterTravailleur() {
    // Already stopped: annuler and the destructor can both call this.
    if (!m_travailleur) return;
    m_travailleur->demanderArret();
    // A message box the work may be waiting for is dropped, so that it can end.
    disconnect(m_travailleur, nullptr, this, nullptr);
    // Also drops queued state updates still addressed to a window that is going away.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    if (m_fil.isRunning()) {
        // fermer runs on the worker's thread while this thread waits. Only after that does the
        // thread stop, so the worker is deleted with no thread using it.
        QMetaObject::invokeMethod(m_travailleur, &TravailleurTransfert::fermer, Qt::BlockingQueuedConnection);
        m_fil.quit();
        m_fil.wait();
    }
    delete m_travailleur;
    m_travailleur = nullptr;
}

bool FenetreTransfert::peutFermer() {
    // Once annuler has set m_fermee, the close goes through.
    if (m_fermee) return true;
    // Closed otherwise than by "Annuler": go through the same closing.
    QMetaObject::invokeMethod(this, &FenetreTransfert::annuler, Qt::QueuedConnection);
    return false;
}

void FenetreTransfert::annuler() {
    if (m_fermee) return;
    // A close while busy only stops the run after its current terminal. rechercheTerminee or
    // transfertTermine calls annuler again.
    if (m_occupe) {
        // The window closes when the current terminal is done.
        m_fermetureDemandee = true;
        if (m_travailleur) m_travailleur->demanderArret();
        return;
    }
    m_fermee = true;
    m_minuterie.stop();
    // Ports are written before the files are released, since ecrireParametre reads PARAMETRE.
    ecrireParametre();
    m_fichiers.liberer();
    arreterTravailleur();
    close();
    // The import runs on every close, even when nothing was transferred.
    TransfertOrigine::executer(m_d);
}
