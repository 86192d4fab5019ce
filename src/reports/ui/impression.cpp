/*
 * Builds and runs the print menu: a list of report kinds, a pair of hour-format selectors, a
 * period by weeks or by dates, and three employee ranges, one per sort. The constructor reads the
 * employee bounds; a file with no record sets m_vide so nouvelle returns nullptr. Otherwise it
 * lays out the controls and installs the default executor. The start and end lists are filled on
 * the first show, which also selects the first kind. Each choisir method updates m_periode, m_tri,
 * m_options or the range bounds, then calls the matching montrer method to reset colours and
 * enabled states. parametres gathers this state for imprimer.
 */
#include "reports/ui/impression.h"

#include "punches/dates.h"
#include "reports/optionsimpression.h"
#include "reports/sortesrapport.h"
#include "reports/ui/boiteselecteur.h"
#include "reports/ui/generationrapport.h"
#include "reports/ui/impressionpages.h"
#include "store/donnees.h"
#include "widgets/calendriersemaines.h"
#include "widgets/choisirdate.h"
#include "widgets/nomsfenetres.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Column of the model holding the display text, hidden in the drop-down.
constexpr int ColonneTexte = 4;
// The data role under which the first cell of each list row holds that row's index in m_lignes.
constexpr int RoleLigne = Qt::UserRole + 1;

// The name is Latin-1 and the tooltip is UTF-8, since the tooltips carry accented text.
QToolButton* BoutonCalendrier(const char* nom, const char* bulle, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nom));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QString::fromUtf8(bulle));
    return b;
}

QLabel* Champ(const char* nom, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nom));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // Sized to the text of week 53 of 2099 plus 12 pixels, so every week or date text fits without
    // resizing.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(TexteSemaine(53, 2099)) + 12);
    l->setBackgroundRole(QPalette::Base);
    l->setAutoFillBackground(true);
    return l;
}

// A half of a group: the field and its button, or the list.
QHBoxLayout* Moitie(QWidget* a, QWidget* b = nullptr) {
    // Zero margins and a stretch of 1 on the first widget let the field take the width while the
    // "..." button keeps its own size.
    auto* l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, 1);
    if (b) l->addWidget(b);
    return l;
}

// One named widget per pair, so a whole start/end row can be enabled or disabled at once. Both
// halves stretch equally to line up under the "Début:" and "Fin:" headings.
QWidget* Groupe(const char* nom, QLayout* debut, QLayout* fin, QWidget* parent) {
    auto* g = new QWidget(parent);
    g->setObjectName(QLatin1String(nom));
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    l->addLayout(debut, 1);
    l->addLayout(fin, 1);
    return g;
}
} // namespace

Impression* Impression::nouvelle(Donnees& donnees, OptionsImpression& options, QWidget* parent) {
    auto* fenetre = new Impression(donnees, options, parent);
    // The window is deleted before it is ever shown, and the caller gets nullptr.
    if (fenetre->m_vide) {
        delete fenetre;
        return nullptr;
    }
    return fenetre;
}

Impression::Impression(Donnees& donnees, OptionsImpression& options, QWidget* parent)
    : FenetreTravail(NomFenetre::Impression, parent)
    , m_donnees(donnees)
    , m_acquis(donnees, {&donnees.personnel})
    , m_options(options)
    , m_periode(Aujourdhui()) {
    // LireBornesEmployes gives a start row and an end row for each of the three sorts, which seed
    // m_debut and m_fin.
    BornesEmployes bornes;
    if (!LireBornesEmployes(m_donnees, &bornes)) {
        m_vide = true; // nothing to print: the window closes without a message
        return;
    }
    for (int i = 0; i < 3; ++i) {
        m_debut[i] = bornes.debut[i];
        m_fin[i] = bornes.fin[i];
    }
    construire();
    // The printer is created on first use and then kept, so settings from configurer or from an
    // earlier run carry over. The run's outcome is dropped and the window stays open.
    m_executeur = [this](const ParametresRapport& p) {
        if (!m_imprimante) m_imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
        ExecuterRapport(m_donnees, p, *m_imprimante, this);
    };
}

Impression::~Impression() {
    detacherControles();
}

void Impression::construire() {
    m_imprimer = new QPushButton(QStringLiteral("Imprimer"), this);
    m_imprimer->setObjectName(QStringLiteral("imprimer"));
    m_configImp = new QPushButton(QStringLiteral("Config. Imp."), this);
    m_configImp->setObjectName(QStringLiteral("configImp"));
    m_fermer = new QPushButton(QStringLiteral("Fermer"), this);
    m_fermer->setObjectName(QStringLiteral("fermer"));

    // Single selection: a change of current row drives sorteChoisie.
    m_sortes = new QListWidget(this);
    m_sortes->setObjectName(QStringLiteral("sortes"));
    m_sortes->setWordWrap(true);
    m_sortes->setAlternatingRowColors(true);
    m_sortes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sortes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sortes->setStyleSheet(QStringLiteral("QListWidget::item { padding: 3px 2px; }"));

    m_formatMn = new BoiteSelecteur(QStringLiteral("formatMn"), QStringLiteral("H et mn"), this);
    m_format100e = new BoiteSelecteur(QStringLiteral("format100e"), QStringLiteral("H et 100e"), this);
    auto* enteteDebut = new QLabel(QStringLiteral("Début:"), this);
    enteteDebut->setObjectName(QStringLiteral("debut"));
    auto* enteteFin = new QLabel(QStringLiteral("Fin:"), this);
    enteteFin->setObjectName(QStringLiteral("fin"));

    m_semaineDebut = Champ("semaineDebut", this);
    m_semaineFin = Champ("semaineFin", this);
    QToolButton* calSemDebut = BoutonCalendrier("calSemaineDebut", "Sélectionne la semaine début", this);
    QToolButton* calSemFin = BoutonCalendrier("calSemaineFin", "Sélectionne la semaine fin", this);
    m_groupeSemaines =
        Groupe("groupeSemaines", Moitie(m_semaineDebut, calSemDebut), Moitie(m_semaineFin, calSemFin), this);
    m_selSemaines =
        new BoiteSelecteur(QStringLiteral("selectionSemaines"), QStringLiteral("Sélection semaines"), this);

    m_dateDebut = Champ("dateDebut", this);
    m_dateFin = Champ("dateFin", this);
    QToolButton* calDateDebut = BoutonCalendrier("calDateDebut", "Sélectionne la date début", this);
    QToolButton* calDateFin = BoutonCalendrier("calDateFin", "Sélectionne la date fin", this);
    m_groupeDates =
        Groupe("groupeDates", Moitie(m_dateDebut, calDateDebut), Moitie(m_dateFin, calDateFin), this);
    m_selDates =
        new BoiteSelecteur(QStringLiteral("selectionDates"), QStringLiteral("Sélection dates"), this);

    // Parallel tables indexed like TrisRapport, giving for each sort its group, its selector, its
    // two lists and their tooltips.
    const char* const nomsGroupes[3] = {"groupeNumero", "groupeNom", "groupeMatricule"};
    const char* const nomsSelecteurs[3] = {"triNumero", "triNom", "triMatricule"};
    const char* const nomsListes[3][2] = {
        {"numeroDebut", "numeroFin"}, {"nomDebut", "nomFin"}, {"matriculeDebut", "matriculeFin"}};
    const char* const bulles[3][2] = {
        {"Sélection de la personne début par numéro", "Sélection de la personne fin par numéro"},
        {"Sélection de la personne début par nom", "Sélection de la personne fin par nom"},
        {"Sélection de la personne début par matricule", "Sélection de la personne fin par matricule"}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            auto* liste = new QComboBox(this);
            liste->setObjectName(QLatin1String(nomsListes[i][j]));
            liste->setToolTip(QString::fromUtf8(bulles[i][j]));
            liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // A minimum of 24 characters keeps long texts from widening the window.
            liste->setMinimumContentsLength(24);
            liste->setMaxVisibleItems(16);
            m_listes[i][j] = liste;
        }
        // The two lists of sort i form its group; its selector shows that sort's text.
        m_groupeTri[i] = Groupe(nomsGroupes[i], Moitie(m_listes[i][0]), Moitie(m_listes[i][1]), this);
        m_selTri[i] = new BoiteSelecteur(QLatin1String(nomsSelecteurs[i]), Texte(TrisRapport[i]), this);
    }

    // Top to bottom: buttons, kinds, hour format, headings, weeks, dates, the three sorts.
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(m_imprimer);
    boutons->addWidget(m_configImp);
    boutons->addWidget(m_fermer);
    boutons->addStretch();

    // Column 0 holds the selectors and column 1 takes the spare width. Rows 0 and 1 have nothing
    // in column 0.
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(12);
    grille->setVerticalSpacing(6);
    grille->setColumnStretch(1, 1);
    auto* formats = new QHBoxLayout;
    formats->addWidget(m_formatMn, 1);
    formats->addSpacing(12);
    formats->addWidget(m_format100e, 1);
    grille->addLayout(formats, 0, 1);
    auto* entetes = new QHBoxLayout;
    entetes->setSpacing(12);
    entetes->addWidget(enteteDebut, 1);
    entetes->addWidget(enteteFin, 1);
    grille->addLayout(entetes, 1, 1);
    grille->addWidget(m_selSemaines, 2, 0);
    grille->addWidget(m_groupeSemaines, 2, 1);
    grille->addWidget(m_selDates, 3, 0);
    grille->addWidget(m_groupeDates, 3, 1);
    for (int i = 0; i < 3; ++i) {
        grille->addWidget(m_selTri[i], 4 + i, 0);
        grille->addWidget(m_groupeTri[i], 4 + i, 1);
    }

    auto* tout = new QVBoxLayout(this);
    tout->setContentsMargins(12, 12, 12, 12);
    tout->setSpacing(10);
    tout->addLayout(boutons);
    tout->addWidget(m_sortes, 1);
    tout->addSpacing(8);
    tout->addLayout(grille);

    // Opening colours: no hour format nor period yet, sorted by card.
    for (BoiteSelecteur* b : {m_formatMn, m_format100e, m_selSemaines, m_selDates}) {
        b->definirCouleur(BoiteSelecteur::Gris);
        b->setEnabled(false);
    }
    m_groupeSemaines->setEnabled(false);
    m_groupeDates->setEnabled(false);
    // m_tri starts at Carte, so only the card group is enabled. The period selectors stay grey
    // until a kind is chosen.
    montrerTri();
    montrerPeriode();

    connect(m_imprimer, &QPushButton::clicked, this, &Impression::imprimer);
    connect(m_configImp, &QPushButton::clicked, this, &Impression::configurer);
    connect(m_fermer, &QPushButton::clicked, this, &QWidget::close);
    // The setCurrentRow(0) of the first show also comes through here, so the first kind sets the
    // period limit.
    connect(m_sortes, &QListWidget::currentRowChanged, this, [this](int) { sorteChoisie(); });
    connect(m_formatMn, &BoiteSelecteur::clique, this, [this] { choisirFormat(false); });
    connect(m_format100e, &BoiteSelecteur::clique, this, [this] { choisirFormat(true); });
    connect(m_selSemaines, &BoiteSelecteur::clique, this, [this] { choisirMode(ModePeriode::Semaines); });
    connect(m_selDates, &BoiteSelecteur::clique, this, [this] { choisirMode(ModePeriode::Dates); });
    for (int i = 0; i < 3; ++i) {
        const TriRapport tri = TrisRapport[i];
        // tri is captured by value for each iteration, and j == 0 marks the start list of the
        // pair.
        connect(m_selTri[i], &BoiteSelecteur::clique, this, [this, tri] { choisirTri(tri); });
        for (int j = 0; j < 2; ++j)
            connect(m_listes[i][j], &QComboBox::activated, this,
                    [this, tri, j](int ligne) { choisirEmploye(tri, j == 0, ligne); });
    }
    connect(calSemDebut, &QToolButton::clicked, this, [this] {
        // The calendar edits local copies; the period changes only when the calendar is accepted.
        qint32 s = m_periode.semaineDebut(), a = m_periode.anneeDebut();
        if (CalendrierSemaines::appeler(s, a, this)) choisirSemaineDebut(s, a);
    });
    connect(calSemFin, &QToolButton::clicked, this, [this] {
        qint32 s = m_periode.semaineFin(), a = m_periode.anneeFin();
        if (CalendrierSemaines::appeler(s, a, this)) choisirSemaineFin(s, a);
    });
    connect(calDateDebut, &QToolButton::clicked, this, [this] {
        qint32 d = m_periode.dateDebut();
        if (ChoisirDate::appeler(d, this)) choisirDateDebut(d);
    });
    connect(calDateFin, &QToolButton::clicked, this, [this] {
        qint32 d = m_periode.dateFin();
        if (ChoisirDate::appeler(d, this)) choisirDateFin(d);
    });
}

// --- opening -------------------------------------------------------------------------------

void Impression::showEvent(QShowEvent* e) {
    FenetreTravail::showEvent(e);
    // The lists are filled on the first show only. The flag is set before filling, so a failed
    // read is not retried.
    if (m_listesRemplies || m_vide) return;
    m_listesRemplies = true;
    if (!remplirListes()) {
        // The zero timer closes the window from the event loop rather than from inside its own
        // show handling.
        QTimer::singleShot(0, this, &QWidget::close); // message 35 already given
        return;
    }
    for (const DefinitionRapport& definition : DefinitionsRapports())
        m_sortes->addItem(definition.description);
    // Selecting row 0 emits currentRowChanged, which runs sorteChoisie for the first kind.
    m_sortes->setCurrentRow(0);
    m_sortes->setFocus();
}

// For each sort, one model is shared by its start and end lists, so both list the same rows. A
// failed read stops at that sort and returns false.
bool Impression::remplirListes() {
    for (int i = 0; i < 3; ++i) {
        const TriRapport tri = TrisRapport[i];
        if (!LireEmployes(m_donnees, tri, &m_lignes[i])) return false;
        // The model has ColonneTexte visible columns plus a last column holding the display text
        // of the closed combo box.
        auto* modele = new QStandardItemModel(0, ColonneTexte + 1, this);
        for (int r = 0; r < m_lignes[i].size(); ++r) {
            const LigneEmploye& ligne = m_lignes[i].at(r);
            QList<QStandardItem*> cellules;
            for (const QString& colonne : ColonnesEmploye(tri, ligne))
                cellules.append(new QStandardItem(colonne));
            cellules.append(new QStandardItem(TexteEmploye(tri, ligne)));
            // The row index goes on the first cell of the row.
            cellules.first()->setData(r, RoleLigne);
            modele->appendRow(cellules);
        }
        for (int j = 0; j < 2; ++j) {
            QComboBox* liste = m_listes[i][j];
            liste->setModel(modele);
            // A table view lets the open list show the employee's columns, while the closed box
            // shows only ColonneTexte.
            auto* vue = new QTableView(liste);
            vue->horizontalHeader()->hide();
            vue->verticalHeader()->hide();
            vue->setSelectionBehavior(QAbstractItemView::SelectRows);
            vue->setShowGrid(false);
            vue->setWordWrap(false);
            liste->setView(vue);
            liste->setModelColumn(ColonneTexte);
            vue->resizeColumnsToContents();
            // The combo box sizes its list from the rows of its own column: hidden, that column
            // would leave the list a strip without rows; of no width, it shows nothing.
            vue->setColumnWidth(ColonneTexte, 0);
            // Each row is as tall as the font plus 4 pixels.
            vue->verticalHeader()->setDefaultSectionSize(vue->fontMetrics().height() + 4);
            int largeur = 0;
            for (int c = 0; c < ColonneTexte; ++c)
                largeur += vue->columnWidth(c);
            // The open list is at least as wide as the sum of its visible columns plus 24 pixels.
            vue->setMinimumWidth(largeur + 24);
        }
        // Selects the rows of the current start and end bounds of this sort.
        positionnerListes(tri);
    }
    return true;
}

// First looks for a row with the same card and the same sort value, then for any row with the same
// sort value. With two identical surnames, the card picks the right employee. When nothing
// matches, the index -1 clears the selection and the bound's own text is set as edit text.
void Impression::positionnerListes(TriRapport tri) {
    const int i = IndiceTri(tri);
    for (int j = 0; j < 2; ++j) {
        const LigneEmploye& valeur = j == 0 ? m_debut[i] : m_fin[i];
        int trouvee = -1;
        for (int r = 0; r < m_lignes[i].size() && trouvee < 0; ++r)
            if (m_lignes[i].at(r).carte == valeur.carte && MemeValeur(tri, m_lignes[i].at(r), valeur))
                trouvee = r;
        for (int r = 0; r < m_lignes[i].size() && trouvee < 0; ++r)
            if (MemeValeur(tri, m_lignes[i].at(r), valeur)) trouvee = r;
        m_listes[i][j]->setCurrentIndex(trouvee);
        if (trouvee < 0) m_listes[i][j]->setEditText(TexteEmploye(tri, valeur));
    }
}

// --- choices -------------------------------------------------------------------------------

void Impression::choisirSorte(SorteRapport sorte) {
    // Numero is 1-based, so kind 3 selects row 2. A kind beyond the list's length is ignored.
    if (Numero(sorte) <= m_sortes->count()) m_sortes->setCurrentRow(Numero(sorte) - 1);
}

void Impression::sorteChoisie() {
    const int ligne = m_sortes->currentRow();
    SorteRapport sorte;
    // When SorteDeNumero finds no kind for the row, the period has no limit.
    m_periode.choisirLimite(SorteDeNumero(ligne + 1, &sorte) ? Definition(sorte).limite
                                                             : LimitePeriode::Aucune);
    // Both groups are reopened because an earlier single-mode kind may have disabled one.
    if (m_periode.deuxModes()) {
        // Both groups stay open until one of the two selectors is clicked.
        m_groupeSemaines->setEnabled(true);
        m_groupeDates->setEnabled(true);
    }
    montrerPeriode();
    montrerFormat();
}

void Impression::montrerPeriode() {
    const bool semaines = m_periode.mode() == ModePeriode::Semaines;
    const bool dates = m_periode.mode() == ModePeriode::Dates;
    // With two modes, the current one is green and the other red. With one mode or none, a
    // selector is green for the current mode and grey otherwise, and is not clickable.
    if (m_periode.deuxModes()) {
        // Both selectors are offered; both groups stay open until one of them is clicked.
        m_selSemaines->setEnabled(true);
        m_selDates->setEnabled(true);
        m_selSemaines->definirCouleur(semaines ? BoiteSelecteur::Vert : BoiteSelecteur::Rouge);
        m_selDates->definirCouleur(dates ? BoiteSelecteur::Vert : BoiteSelecteur::Rouge);
    } else {
        m_selSemaines->setEnabled(false);
        m_selDates->setEnabled(false);
        m_selSemaines->definirCouleur(semaines ? BoiteSelecteur::Vert : BoiteSelecteur::Gris);
        m_selDates->definirCouleur(dates ? BoiteSelecteur::Vert : BoiteSelecteur::Gris);
        m_groupeSemaines->setEnabled(semaines);
        m_groupeDates->setEnabled(dates);
    }
    // The texts are refreshed on every call, even when their group is disabled.
    m_semaineDebut->setText(m_periode.texteSemaineDebut());
    m_semaineFin->setText(m_periode.texteSemaineFin());
    m_dateDebut->setText(DateEnTexte(m_periode.dateDebut()));
    m_dateFin->setText(DateEnTexte(m_periode.dateFin()));
}

void Impression::montrerFormat() {
    // The hour format is only offered when the kind has a period. Otherwise both selectors go
    // grey, and the stored option is kept unchanged.
    const bool offert = m_periode.avecPeriode();
    m_formatMn->setEnabled(offert);
    m_format100e->setEnabled(offert);
    if (!offert) {
        m_formatMn->definirCouleur(BoiteSelecteur::Gris);
        m_format100e->definirCouleur(BoiteSelecteur::Gris);
        return;
    }
    const bool centiemes = m_options.FormatCentiemes;
    // Green marks the stored format, red the other.
    m_formatMn->definirCouleur(centiemes ? BoiteSelecteur::Rouge : BoiteSelecteur::Vert);
    m_format100e->definirCouleur(centiemes ? BoiteSelecteur::Vert : BoiteSelecteur::Rouge);
}

void Impression::choisirMode(ModePeriode mode) {
    // choisirMode refuses a mode the kind does not allow, and then nothing changes. After a click,
    // only the chosen group stays enabled, since montrerPeriode leaves the groups alone in the
    // two-mode case.
    if (!m_periode.choisirMode(mode)) return;
    m_groupeSemaines->setEnabled(mode == ModePeriode::Semaines);
    m_groupeDates->setEnabled(mode == ModePeriode::Dates);
    montrerPeriode();
}

void Impression::choisirSemaineDebut(qint32 semaine, qint32 annee) {
    // The period's start and end setters take the new value; the display is then reread from
    // m_periode.
    m_periode.choisirSemaineDebut(semaine, annee);
    montrerPeriode();
}

void Impression::choisirSemaineFin(qint32 semaine, qint32 annee) {
    m_periode.choisirSemaineFin(semaine, annee);
    montrerPeriode();
}

void Impression::choisirDateDebut(qint32 date) {
    m_periode.choisirDateDebut(date);
    montrerPeriode();
}

void Impression::choisirDateFin(qint32 date) {
    m_periode.choisirDateFin(date);
    montrerPeriode();
}

void Impression::choisirFormat(bool centiemes) {
    // The choice is ignored without a period, matching the disabled selectors. m_options belongs
    // to the frame, so the choice outlives this window.
    if (!m_periode.avecPeriode()) return;
    m_options.FormatCentiemes = centiemes;
    montrerFormat();
}

void Impression::choisirTri(TriRapport tri) {
    // Only the chosen sort's group is enabled. The bounds of the other sorts are kept as they
    // were.
    m_tri = tri;
    montrerTri();
}

void Impression::montrerTri() {
    for (int i = 0; i < 3; ++i) {
        const bool choisi = TrisRapport[i] == m_tri;
        m_selTri[i]->definirCouleur(choisi ? BoiteSelecteur::Vert : BoiteSelecteur::Rouge);
        m_groupeTri[i]->setEnabled(choisi);
    }
}

void Impression::choisirEmploye(TriRapport tri, bool debut, int ligne) {
    const int i = IndiceTri(tri);
    // Out-of-range rows are ignored, for example -1.
    if (ligne < 0 || ligne >= m_lignes[i].size()) return;
    (debut ? m_debut[i] : m_fin[i]) = m_lignes[i].at(ligne);
    // If the new start comes after the end, the two are swapped. Picking as start an employee
    // after the current end makes that employee the end and the former end the start. Both lists
    // are then reselected.
    if (ValeursInversees(tri, m_debut[i], m_fin[i])) std::swap(m_debut[i], m_fin[i]);
    positionnerListes(tri);
}

QString Impression::texteDebut(TriRapport tri) const {
    return TexteEmploye(tri, m_debut[IndiceTri(tri)]);
}

QString Impression::texteFin(TriRapport tri) const {
    return TexteEmploye(tri, m_fin[IndiceTri(tri)]);
}

// --- commands ------------------------------------------------------------------------------

ParametresRapport Impression::parametres() const {
    ParametresRapport p;
    const int ligne = m_sortes->currentRow();
    // With no kind selected, default parameters are returned.
    if (!SorteDeNumero(ligne + 1, &p.sorte)) return p;
    p.tri = m_tri;
    // Each range field takes the bounds of its own sort, whatever m_tri is.
    const int nom = IndiceTri(TriRapport::Nom), matricule = IndiceTri(TriRapport::Matricule),
              carte = IndiceTri(TriRapport::Carte);
    p.nomDebut = m_debut[nom].nom;
    p.nomFin = m_fin[nom].nom;
    p.matriculeDebut = m_debut[matricule].matricule;
    p.matriculeFin = m_fin[matricule].matricule;
    p.carteDebut = m_debut[carte].carte;
    p.carteFin = m_fin[carte].carte;
    p.formatCentiemes = m_options.FormatCentiemes;
    // The employee list takes neither title nor dates.
    if (m_periode.avecPeriode()) {
        // With sansTitre set, the title is empty; otherwise it is the kind's text.
        p.titre = m_options.sansTitre ? QString() : Texte(p.sorte);
        p.dateDebut = m_periode.dateDebut();
        p.dateFin = m_periode.dateFin();
    }
    return p;
}

void Impression::imprimer() {
    // Does nothing for an empty file or when no kind is selected.
    if (m_vide || m_sortes->currentRow() < 0) return;
    if (m_executeur) m_executeur(parametres());
}

void Impression::configurer() {
    // This is the same printer the default executor uses, so the settings chosen here apply to the
    // next run.
    if (!m_imprimante) m_imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    DialogueImprimante::configurer(*m_imprimante, this);
}

CommandesSommaire Impression::commandes() {
    using C = CommandeSommaire;
    using F = Impression;
    // The summary commands use ids 1, 2 and 13. Config_Imprimante focuses the button and clicks
    // it, so it goes through the same clicked signal and configurer as a mouse click.
    return {C::commande<F>(1, QStringLiteral("Impression"), &F::imprimer),
            C::commande<F>(2, QStringLiteral("Config_Imprimante"),
                           [](F& f) {
                               f.m_configImp->setFocus();
                               f.m_configImp->click();
                           }),
            C::fermer(13, QStringLiteral("Quitter"))};
}
