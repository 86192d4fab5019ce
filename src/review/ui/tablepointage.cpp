/*
 * The punch list window. The constructor acquires the parameter, personnel and pointval files and
 * takes the stored tab from the parameter record. It sets the card range to the first and last
 * employee, opens the selection on today, builds the controls, fills both employee combo boxes and
 * has the view load the rows. Each tab, filter, date, week or employee change updates m_selection,
 * shows it again under m_miseAJour, reloads the view and gives it the focus. The three row actions
 * build a DemandeCorrection for CorrectionPointage::executer and refresh the view afterwards.
 * terminer writes the tab back when it changed and releases the files; m_echec, set by any read
 * failure, blocks that write.
 */
#include "review/ui/tablepointage.h"

#include "punches/dates.h"
#include "punches/premieretdernier.h"
#include "review/semainecorrection.h"
#include "review/ui/correctionpointage.h"
#include "review/ui/vuepointage.h"
#include "store/donnees.h"
#include "store/fichiers.h"
#include "store/miseajour.h"
#include "widgets/calendriersemaines.h"
#include "widgets/choisirdate.h"
#include "widgets/nomsfenetres.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Card right-aligned on four digits (figure spaces keep the digits in line), name, first name.
QString EntreeSelecteur(const PERSONNEL& per) {
    // Pads the card on the left to four characters, so card 42 becomes two figure spaces then
    // "42"; cards of four or more digits are left as they are.
    QString carte = QString::number(per.CARTE);
    while (carte.size() < 4)
        carte.prepend(QChar(0x2007));
    return carte + QLatin1Char(' ') + per.NOM + QLatin1Char(' ') + per.PRENOM;
}

} // namespace

// The constructor can stop early: no parameter record, no employee, or a failed personnel scan,
// all of which leave m_pret false. A read error while the view loads sets m_echec. In either case
// the window is deleted here, and the caller gets nullptr.
TablePointage* TablePointage::nouvelle(Donnees& donnees, QWidget* parent) {
    auto* fenetre = new TablePointage(donnees, parent);
    if (!fenetre->m_pret || fenetre->m_echec) {
        delete fenetre;
        return nullptr;
    }
    return fenetre;
}

TablePointage::TablePointage(Donnees& donnees, QWidget* parent)
    : FenetreTravail(NomFenetre::TablePointage, parent)
    , m_donnees(donnees)
    , m_fichiers(donnees, {&donnees.parametre, &donnees.personnel, &donnees.pointval}) {
    // Either failure releases the files at once through terminer; because m_pret is still false
    // there, no tab is written.
    if (!m_donnees.lirePremier(m_donnees.parametre) || m_donnees.personnel.nombre() == 0) {
        terminer();
        return;
    }
    // No bulk mode: every write of the grid is committed at once, so no write transaction
    // stays open while the operator browses or types.
    const quint8 onglet = m_donnees.parametre.tampon.TABCORRECTION;
    // A stored tab outside 1..4 falls back to the first order.
    m_selection.onglet = onglet >= 1 && onglet <= 4 ? onglet : 1;

    Table<PERSONNEL>& per = m_donnees.personnel;
    qint16 premiere = 0, derniere = 0;
    // The range starts on the first and last cards of the card key.
    PremierEtDernier(per, PER::K_CARTE, &PERSONNEL::CARTE, &premiere, &derniere);
    m_selection.carteDebut = premiere;
    m_selection.carteFin = derniere;
    // The buffer is cleared so that only CARTE keys each read; an end's text is set only when its
    // card reads back.
    for (auto [carte, texte] : {std::pair{premiere, &m_selection.texteCarteDebut},
                                std::pair{derniere, &m_selection.texteCarteFin}}) {
        per.effacerTampon();
        per.tampon.CARTE = carte;
        if (per.lire(PER::K_CARTE) == FichierOk) *texte = TexteEmploye(per.tampon);
    }
    m_selection.ouvrir(Aujourdhui());

    construire();
    // A failed personnel scan has already set m_echec and shown the message, so the view is never
    // loaded.
    if (!remplirSelecteurs()) return;
    afficherSelection();
    recharger();
    // echecLecture may have set m_echec while the view loaded the first page, and that also leaves
    // the window not ready.
    m_pret = !m_echec;
}

TablePointage::~TablePointage() {
    detacherControles();
}

// --- building ----------------------------------------------------------------------------------

void TablePointage::construire() {
    m_onglets = new QTabBar(this);
    m_onglets->setObjectName(QStringLiteral("onglets"));
    for (const char* t :
         {"Par Date et Carte", "Par Carte et Date", "Par Date et Nom/Prénom", "Par Nom/Prénom et Date"})
        m_onglets->addTab(QString::fromUtf8(t));
    // The tab index is zero-based while onglet is 1..4. It is set before currentChanged is
    // connected, so this does not reach choisirOnglet.
    m_onglets->setCurrentIndex(m_selection.onglet - 1);
    m_vue = new VuePointage(m_donnees.pointval, m_donnees.personnel, this);

    auto boutonOutil = [this](const QString& nom, const QString& texte, const QString& bulle) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(nom);
        b->setToolTip(bulle);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    auto champDate = [this](const QString& nom) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nom);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // The field width is that of the sample text plus 12 pixels, and it is fixed so the Dates
        // group keeps its width.
        e->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
        return e;
    };
    m_dateDebut = champDate(QStringLiteral("dateDebut"));
    m_dateFin = champDate(QStringLiteral("dateFin"));
    auto* calDebut = boutonOutil(QStringLiteral("calendrierDebut"), QStringLiteral("Date..."),
                                 QStringLiteral("Sélectionne la date début"));
    auto* calFin = boutonOutil(QStringLiteral("calendrierFin"), QStringLiteral("Date..."),
                               QStringLiteral("Sélectionne la date fin"));
    auto* semDebut = boutonOutil(QStringLiteral("semainesDebut"), QStringLiteral("Semaine..."),
                                 QStringLiteral("Sélectionne la semaine début"));
    auto* semFin = boutonOutil(QStringLiteral("semainesFin"), QStringLiteral("Semaine..."),
                               QStringLiteral("Sélectionne la semaine fin"));
    m_semaineDebut = new QLabel(this);
    m_semaineDebut->setObjectName(QStringLiteral("semaineDebut"));
    m_semaineFin = new QLabel(this);
    m_semaineFin->setObjectName(QStringLiteral("semaineFin"));

    auto* dates = new QGroupBox(QStringLiteral("Dates"), this);
    auto* gd = new QGridLayout(dates);
    gd->setVerticalSpacing(2);
    gd->addWidget(new QLabel(QStringLiteral("Début:"), dates), 0, 0);
    gd->addWidget(m_dateDebut, 0, 1);
    gd->addWidget(calDebut, 0, 2);
    gd->addWidget(m_semaineDebut, 1, 1);
    gd->addWidget(semDebut, 1, 2);
    gd->addWidget(new QLabel(QStringLiteral("Fin:"), dates), 2, 0);
    gd->addWidget(m_dateFin, 2, 1);
    gd->addWidget(calFin, 2, 2);
    gd->addWidget(m_semaineFin, 3, 1);
    gd->addWidget(semFin, 3, 2);

    m_employeDebut = new QComboBox(this);
    m_employeDebut->setObjectName(QStringLiteral("employeDebut"));
    m_employeDebut->setToolTip(QStringLiteral("Sélection de la personne début par numéro"));
    m_employeFin = new QComboBox(this);
    m_employeFin->setObjectName(QStringLiteral("employeFin"));
    m_employeFin->setToolTip(QStringLiteral("Sélection de la personne fin par numéro"));
    for (QComboBox* c : {m_employeDebut, m_employeFin}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(14);
    }
    auto* employes = new QGroupBox(QStringLiteral("Personnel"), this);
    auto* ge = new QGridLayout(employes);
    ge->addWidget(new QLabel(QStringLiteral("Début:"), employes), 0, 0);
    ge->addWidget(m_employeDebut, 0, 1);
    ge->addWidget(new QLabel(QStringLiteral("Fin:"), employes), 1, 0);
    ge->addWidget(m_employeFin, 1, 1);
    ge->setColumnStretch(1, 1);

    m_filtres = new QListWidget(this);
    m_filtres->setObjectName(QStringLiteral("filtres"));
    for (const FiltreStatut filtre : FiltresStatut)
        m_filtres->addItem(Texte(filtre));
    // The first row is selected before currentRowChanged is connected, so no filter is applied
    // here.
    m_filtres->setCurrentRow(0);
    m_filtres->setSpacing(2);
    // The height fits every filter row with its spacing, so the list never scrolls. For example,
    // three rows of 16 pixels with frame 1 and spacing 2 give 2 + 3 × (16 + 4) = 62.
    int hauteur = 2 * m_filtres->frameWidth();
    for (int i = 0; i < m_filtres->count(); ++i)
        hauteur += m_filtres->sizeHintForRow(i) + 2 * m_filtres->spacing();
    m_filtres->setFixedHeight(hauteur);
    auto* filtres = new QGroupBox(QStringLiteral("Filtre"), this);
    auto* gf = new QVBoxLayout(filtres);
    gf->addWidget(m_filtres);

    m_nouveau = new QPushButton(QStringLiteral("Nouveau"), this);
    m_nouveau->setObjectName(QStringLiteral("nouveau"));
    m_modifier = new QPushButton(QStringLiteral("Modifier"), this);
    m_modifier->setObjectName(QStringLiteral("modifier"));
    m_supprimer = new QPushButton(QStringLiteral("Supprimer"), this);
    m_supprimer->setObjectName(QStringLiteral("supprimer"));
    m_fermer = new QPushButton(QStringLiteral("Fermer"), this);
    m_fermer->setObjectName(QStringLiteral("fermer"));
    for (QPushButton* b : {m_nouveau, m_modifier, m_supprimer, m_fermer})
        b->setFocusPolicy(Qt::TabFocus);

    // The selection stands in a band under the list: beside it, list and groups do not both fit
    // in the work area of the frame's default size.
    auto* selection = new QHBoxLayout;
    selection->addWidget(dates);
    selection->addWidget(employes, 1);
    selection->addWidget(filtres);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    for (QPushButton* b : {m_nouveau, m_modifier, m_supprimer, m_fermer})
        boutons->addWidget(b);
    auto* tout = new QVBoxLayout(this);
    tout->setSpacing(2);
    tout->addWidget(m_onglets);
    tout->addWidget(m_vue, 1);
    tout->addLayout(selection);
    tout->addLayout(boutons);

    // The tab bar reports a zero-based index, and choisirOnglet takes 1..4.
    connect(m_onglets, &QTabBar::currentChanged, this, [this](int i) { choisirOnglet(i + 1); });
    m_vue->boutonsDeLigne({m_modifier, m_supprimer});
    connect(m_vue, &VuePointage::erreurLecture, this, &TablePointage::echecLecture);
    connect(m_vue, &VuePointage::nouveauDemande, this, &TablePointage::nouveau);
    connect(m_vue, &VuePointage::modifierDemande, this, &TablePointage::modifier);
    connect(m_vue, &VuePointage::supprimerDemande, this, &TablePointage::supprimer);
    connect(m_nouveau, &QPushButton::clicked, this, &TablePointage::nouveau);
    connect(m_modifier, &QPushButton::clicked, this, &TablePointage::modifier);
    connect(m_supprimer, &QPushButton::clicked, this, &TablePointage::supprimer);
    connect(m_fermer, &QPushButton::clicked, this, &QWidget::close);
    // Each picker works on a copy, and the selection changes only when the picker reports a
    // choice.
    connect(calDebut, &QPushButton::clicked, this, [this] {
        qint32 d = m_selection.dateDebut;
        if (ChoisirDate::appeler(d, this)) choisirDateDebut(d);
    });
    connect(calFin, &QPushButton::clicked, this, [this] {
        qint32 d = m_selection.dateFin;
        if (ChoisirDate::appeler(d, this)) choisirDateFin(d);
    });
    connect(semDebut, &QPushButton::clicked, this, [this] {
        qint32 s = m_selection.semaineDebut, a = m_selection.anneeDebut;
        if (CalendrierSemaines::appeler(s, a, this)) choisirSemaineDebut(s, a);
    });
    connect(semFin, &QPushButton::clicked, this, [this] {
        qint32 s = m_selection.semaineFin, a = m_selection.anneeFin;
        if (CalendrierSemaines::appeler(s, a, this)) choisirSemaineFin(s, a);
    });
    // activated is emitted only for a choice made by the user, never for setCurrentIndex in
    // afficherSelection. The item data holds the card.
    connect(m_employeDebut, &QComboBox::activated, this,
            [this](int i) { choisirEmploye(true, qint16(m_employeDebut->itemData(i).toInt())); });
    connect(m_employeFin, &QComboBox::activated, this,
            [this](int i) { choisirEmploye(false, qint16(m_employeFin->itemData(i).toInt())); });
    // afficherSelection's setCurrentRow also emits currentRowChanged; m_miseAJour drops that echo.
    // Row -1, meaning no current row, is ignored.
    connect(m_filtres, &QListWidget::currentRowChanged, this, [this](int i) {
        if (!m_miseAJour && i >= 0 && i < int(std::size(FiltresStatut))) choisirFiltre(FiltresStatut[i]);
    });
    m_onglets->setExpanding(false);
    // The view's hint is the sum of its column widths, so the list never narrows below its
    // columns.
    m_vue->setMinimumWidth(m_vue->sizeHint().width());
    setFocusProxy(m_vue);
}

bool TablePointage::remplirSelecteurs() {
    Table<PERSONNEL>& per = m_donnees.personnel;
    // The loop stops at the first code that is not FichierOk. Only PasDEnregistrement, the end of
    // the records, counts as success; any other code, including one from positionnerCle, is saved
    // as the error and reported as message 35.
    int code = per.positionnerCle(PER::K_CARTE);
    while (code == FichierOk) {
        code = per.suivant();
        if (code != FichierOk) break;
        const QString entree = EntreeSelecteur(per.tampon);
        // The card goes in as item data, which both afficherSelection's findData and the activated
        // handlers read back.
        m_employeDebut->addItem(entree, int(per.tampon.CARTE));
        m_employeFin->addItem(entree, int(per.tampon.CARTE));
    }
    if (code != PasDEnregistrement) {
        m_echec = true;
        m_donnees.sauverErreur(per);
        m_donnees.messageStandard(35, QStringLiteral("PERSONNEL"));
        return false;
    }
    return true;
}

void TablePointage::afficherSelection() {
    // The flag keeps setCurrentRow below from calling choisirFiltre, which would call this method
    // again.
    m_miseAJour = true;
    m_dateDebut->setText(DateEnTexte(m_selection.dateDebut));
    m_dateFin->setText(DateEnTexte(m_selection.dateFin));
    m_semaineDebut->setText(m_selection.texteSemaineDebut());
    m_semaineFin->setText(m_selection.texteSemaineFin());
    // findData gives -1 for a card missing from the list, and that leaves the combo box without a
    // current item.
    m_employeDebut->setCurrentIndex(m_employeDebut->findData(int(m_selection.carteDebut)));
    m_employeFin->setCurrentIndex(m_employeFin->findData(int(m_selection.carteFin)));
    for (int i = 0; i < int(std::size(FiltresStatut)); ++i)
        if (FiltresStatut[i] == m_selection.filtre) m_filtres->setCurrentRow(i);
    m_miseAJour = false;
}

void TablePointage::recharger(const Position& garder) {
    // With no valid position, the view starts from the first row.
    m_vue->definirSelection(m_selection, garder);
}

void TablePointage::echecLecture(const ErreurFichier& erreur) {
    // Only the first read error is reported. The close is posted through a zero timer so that the
    // window is not closed inside the view's signal. When estOuverte is false, only m_echec keeps
    // the failure.
    if (m_echec) return;
    m_echec = true;
    m_donnees.sauverErreur(erreur);
    m_donnees.messageStandard(35, QStringLiteral("POINTVAL"));
    if (estOuverte()) QTimer::singleShot(0, this, &QWidget::close);
}

// --- selection ---------------------------------------------------------------------------------

void TablePointage::choisirOnglet(int onglet) {
    if (onglet < 1 || onglet > 4) return;
    // Summary commands arrive here with a tab number. When the bar shows another tab, moving the
    // bar emits currentChanged, which calls this method again with the same number. For example,
    // choisirOnglet(2) from tab 1 sets index 1, and the second call reloads.
    if (m_onglets->currentIndex() != onglet - 1) {
        m_onglets->setCurrentIndex(onglet - 1); // comes back here through currentChanged
        return;
    }
    // No reload when the tab is already the selection's.
    if (onglet == m_selection.onglet) return;
    m_selection.onglet = onglet;
    const LignePointage* choisie = m_vue->choisie();
    // The chosen row's position is kept so that the same record stays chosen in the new order.
    recharger(choisie ? choisie->position : Position{});
    m_vue->setFocus();
}

void TablePointage::choisirFiltre(FiltreStatut filtre) {
    m_selection.filtre = filtre;
    afficherSelection();
    recharger();
    m_vue->setFocus();
}

void TablePointage::choisirDateDebut(qint32 date) {
    // The selection adjusts its own range to the new date; the list is then shown and reloaded
    // from its first row.
    m_selection.choisirDateDebut(date);
    afficherSelection();
    recharger();
    m_vue->setFocus();
}

void TablePointage::choisirDateFin(qint32 date) {
    m_selection.choisirDateFin(date);
    afficherSelection();
    recharger();
    m_vue->setFocus();
}

void TablePointage::choisirSemaineDebut(qint32 semaine, qint32 annee) {
    m_selection.choisirSemaineDebut(semaine, annee);
    afficherSelection();
    recharger();
    m_vue->setFocus();
}

void TablePointage::choisirSemaineFin(qint32 semaine, qint32 annee) {
    m_selection.choisirSemaineFin(semaine, annee);
    afficherSelection();
    recharger();
    m_vue->setFocus();
}

void TablePointage::choisirEmploye(bool debut, qint16 carte) {
    // A card that is not in that combo box is ignored.
    if ((debut ? m_employeDebut : m_employeFin)->findData(int(carte)) < 0) return;
    Table<PERSONNEL>& per = m_donnees.personnel;
    per.effacerTampon();
    per.tampon.CARTE = carte;
    // When the employee no longer reads, the range end shows the bare card number.
    const QString texte =
        per.lire(PER::K_CARTE) == FichierOk ? TexteEmploye(per.tampon) : QString::number(carte);
    if (debut)
        m_selection.choisirEmployeDebut(carte, texte);
    else
        m_selection.choisirEmployeFin(carte, texte);
    afficherSelection();
    recharger();
    m_vue->setFocus();
}

// --- the grid ----------------------------------------------------------------------------------

void TablePointage::nouveau() {
    // With no start card (0) nothing opens. Otherwise a new request goes out for the selection's
    // start date and start card.
    if (m_selection.carteDebut == 0) return;
    DemandeCorrection d;
    d.requete = DemandeCorrection::Nouveau;
    d.date = m_selection.dateDebut;
    d.carte = m_selection.carteDebut;
    // executer waits for the grid to close, so the refresh shows whatever it saved.
    CorrectionPointage::executer(m_donnees, d);
    m_vue->rafraichir();
}

void TablePointage::modifier() {
    const LignePointage* choisie = m_vue->choisie();
    // The button's state is checked even when the call comes from the view or the summary, so
    // every route obeys it.
    if (!m_modifier->isEnabled() || !choisie) return;
    Table<POINTVAL>& pov = m_donnees.pointval;
    // The record is read again by its position, so the date and card come from the file as it is
    // now. If it cannot be read, the list is refreshed instead.
    if (pov.relire(choisie->position) != FichierOk) {
        m_vue->rafraichir();
        return;
    }
    DemandeCorrection d;
    d.requete = DemandeCorrection::Modification;
    d.date = pov.tampon.DATE;
    d.carte = pov.tampon.CARTE;
    CorrectionPointage::executer(m_donnees, d);
    m_vue->rafraichir();
}

void TablePointage::supprimer() {
    const LignePointage* choisie = m_vue->choisie();
    if (!m_supprimer->isEnabled() || !choisie) return;
    DemandeCorrection d;
    d.requete = DemandeCorrection::Suppression;
    d.date = choisie->pov.DATE;
    d.carte = choisie->pov.CARTE;
    d.position = choisie->position;
    // executer returns true only when the delete was carried out. The view then reloads around the
    // deleted row's position; otherwise it only refreshes.
    if (CorrectionPointage::executer(m_donnees, d))
        m_vue->chargerSur(d.position);
    else
        m_vue->rafraichir();
}

// --- summary and closing -----------------------------------------------------------------------

CommandesSommaire TablePointage::commandes() {
    using C = CommandeSommaire;
    using F = TablePointage;
    // Summary commands 4 to 7 select tabs 1 to 4 in the same order, and 13 closes.
    const auto trier = [](int onglet) { return [onglet](F& f) { f.choisirOnglet(onglet); }; };
    return {C::commande<F>(1, QStringLiteral("Ajouter"), &F::nouveau),
            C::commande<F>(2, QStringLiteral("Modifier"), &F::modifier),
            C::commande<F>(3, QStringLiteral("Effacer_Pointages"), &F::supprimer),
            C::commande<F>(4, QStringLiteral("Par_Date_et_n_Carte"), trier(1)),
            C::commande<F>(5, QStringLiteral("Par_n_Carte_et_Date"), trier(2)),
            C::commande<F>(6, QStringLiteral("Par_Date_et_Nom"), trier(3)),
            C::commande<F>(7, QStringLiteral("Par_Nom_et_Date"), trier(4)),
            C::fermer(13, QStringLiteral("Quitter"))};
}

bool TablePointage::peutFermer() {
    // Closing is never refused; only the tab write and the release happen here.
    terminer();
    return true;
}

void TablePointage::terminer() {
    // Once the files are released, later calls do nothing.
    if (!m_fichiers.acquis()) return;
    // Keep the tab: the record is read again so that only PAR:TABCORRECTION changes.
    if (!m_echec && m_pret && m_donnees.lirePremier(m_donnees.parametre) &&
        m_donnees.parametre.tampon.TABCORRECTION != m_selection.onglet) {
        // For example, tab 3 with 1 stored writes 3, while tab 3 with 3 stored writes nothing.
        m_donnees.parametre.tampon.TABCORRECTION = quint8(m_selection.onglet);
        MettreAJourParametre(m_donnees);
    }
    m_fichiers.liberer();
}
