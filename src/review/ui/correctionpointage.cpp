/*
 * Shows and edits one employee's week of time punches as seven day blocks. Each block has
 * read-only origine and programme lines above a line of editable user cells, and the window also
 * shows day, week, rounded and overtime totals. The week's data, checks and saving live in
 * m_semaine; afficher copies its texts into the widgets, and prendreCellule hands typed text back
 * through m_semaine.saisir. Moving to another cell first runs validerCellule, and changing week or
 * employee also runs a save pass. When a day would pass midnight twice, or a cell is refused,
 * there is a beep, a red notice and focus moves to the cell at fault. executer builds and runs the
 * window, and closing goes through peutFermer, which may ask before dropping input that cannot be
 * stored.
 */
#include "review/ui/correctionpointage.h"

#include "punches/dates.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/texte1252.h"
#include "widgets/calendriersemaines.h"
#include "widgets/listefenetres.h"
#include "widgets/nomsfenetres.h"
#include "widgets/notifications.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Block j shows day number j + 1, so index 0 is day 1 and index 6 is day 7, the Sunday slot chosen
// in the constructor.
const QStringList NomsJours{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
const QString TitreAbandon = QStringLiteral("Heure non valable");

// Builds the sunken, right-aligned label used for every read-only value: the origine and programme
// cells and the day totals.
QLabel* CaseLecture(QWidget* parent, const QString& nom) {
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

// When loading fails, the constructor releases the files and returns early, leaving m_pret false.
// executer reads that flag through pret() and gives up without showing the window.
CorrectionPointage::CorrectionPointage(Donnees& donnees, const DemandeCorrection& demande, QWidget* parent)
    : FenetreTravail(NomFenetre::CorrectionPointage, parent)
    , m_donnees(donnees)
    , m_semaine(donnees)
    , m_fichiers(donnees, {&donnees.personnel, &donnees.pointval}) {
    // chargerEmployes writes its file status into code; on failure the personnel file error is
    // saved and standard message 35 is shown.
    int code = FichierOk;
    if (!m_semaine.chargerEmployes(&code)) {
        m_donnees.sauverErreur(m_donnees.personnel);
        m_donnees.messageStandard(35, QStringLiteral("PERSONNEL"));
        m_fichiers.liberer();
        return;
    }
    // Chosen before the first week loads. peutFermer later reads this mode, and switches it to
    // Annulation on close unless it is Auto.
    m_semaine.definirMode(ModeSauvegarde::Autres);
    if (!m_semaine.choisirEmploye(demande.carte)) {
        m_fichiers.liberer();
        return;
    }
    const qint32 date = demande.date;
    m_semaine.chargerSemaine(date);
    construire();
    afficher();
    // Day numbers run 1 to 7, so a date for which JourSemaine gives 0 is mapped to 7, the last
    // block. Every other result is used as is.
    m_jour = JourSemaine(date) == 0 ? 7 : JourSemaine(date);
    // When the request's day is hidden but some other day is shown, the cursor starts on the first
    // shown day. When no day is shown, m_jour keeps the request's day and allerA later does
    // nothing.
    if (!m_semaine.jour(m_jour).affiche && !m_semaine.aucunJourAffiche())
        m_jour = m_semaine.premierJourAffiche();
    m_case = 1;
    m_pret = true;
}

// detacherControles runs before the files are released. If peutFermer already released them,
// liberer is called a second time here.
CorrectionPointage::~CorrectionPointage() {
    detacherControles();
    m_fichiers.liberer();
}

bool CorrectionPointage::executer(Donnees& donnees, const DemandeCorrection& demande) {
    // A deletion needs only pointval and builds no window. The result is whatever
    // EffacerLigneUtilisateur returns.
    if (demande.requete == DemandeCorrection::Suppression) {
        FichiersAcquis acquis(donnees, {&donnees.pointval});
        return EffacerLigneUtilisateur(donnees, demande.position);
    }
    CorrectionPointage fenetre(donnees, demande);
    if (!fenetre.pret()) return false;
    // The lambda holds a reference to the local window, so it must run while appeler is still in
    // progress. The zero delay puts it on the event loop, so the first cell gets focus and
    // selection once the window is up.
    QTimer::singleShot(0, &fenetre, [&fenetre] { fenetre.allerA(fenetre.m_jour, fenetre.m_case); });
    fenetre.appeler();
    return false;
}

// --- building ----------------------------------------------------------------------------------

void CorrectionPointage::construire() {
    auto* tout = new QVBoxLayout(this);
    tout->setSpacing(3);

    auto* entete = new QHBoxLayout;
    m_entete = new QLabel(this);
    m_entete->setObjectName(QStringLiteral("entete"));
    QFont gras = m_entete->font();
    gras.setBold(true);
    m_entete->setFont(gras);
    m_selecteur = new QComboBox(this);
    m_selecteur->setObjectName(QStringLiteral("selecteur"));
    m_selecteur->setToolTip(QStringLiteral("Sélection du personnel par nom et prénom"));
    // Each item shows the name, first name and card with trailing blanks removed. The card is kept
    // as the item's data, which the activated handler and afficherSelecteur look up.
    for (const EmployeSelecteur& e : m_semaine.employes())
        m_selecteur->addItem(SansBlancsFinaux(e.NOM) + QLatin1Char(' ') + SansBlancsFinaux(e.PRENOM) +
                                 QLatin1Char(' ') + QString::number(e.CARTE),
                             int(e.CARTE));
    m_semaineTexte = new QLabel(this);
    m_semaineTexte->setObjectName(QStringLiteral("semaine"));
    m_du = new QLabel(this);
    m_du->setObjectName(QStringLiteral("du"));
    m_au = new QLabel(this);
    m_au->setObjectName(QStringLiteral("au"));
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("totalSemaine"));
    m_totalArrondi = new QLabel(this);
    m_totalArrondi->setObjectName(QStringLiteral("totalArrondi"));
    // Both totals get room for six characters such as 000.00, so a week's total does not resize
    // the line as it changes.
    for (QLabel* l : {m_total, m_totalArrondi}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 10);
    }
    auto* calendrier = new QPushButton(QStringLiteral("Semaine..."), this);
    calendrier->setObjectName(QStringLiteral("calendrier"));
    calendrier->setToolTip(QStringLiteral("Sélectionne la semaine"));
    auto* aide = new QPushButton(QStringLiteral("?"), this);
    aide->setObjectName(QStringLiteral("aide"));
    aide->setToolTip(QStringLiteral("Une aide sur la navigation et la saisie dans cet écran"));
    aide->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("?")) + 24);
    // The employee line and the week line: on one line the selector would be cut at the frame's
    // default size.
    m_selecteur->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    entete->addWidget(m_entete);
    m_cloture = new QLabel(this);
    m_cloture->setObjectName(QStringLiteral("cloture"));
    entete->addSpacing(12);
    entete->addWidget(m_cloture);
    entete->addStretch(1);
    entete->addWidget(m_selecteur);
    entete->addWidget(aide);
    tout->addLayout(entete);
    auto* ligneSemaine = new QHBoxLayout;
    ligneSemaine->addWidget(m_semaineTexte);
    ligneSemaine->addWidget(calendrier);
    ligneSemaine->addSpacing(8);
    ligneSemaine->addWidget(m_du);
    ligneSemaine->addWidget(m_au);
    ligneSemaine->addStretch(1);
    m_absencesSemaine = new QLabel(this);
    m_absencesSemaine->setObjectName(QStringLiteral("absencesSemaine"));
    ligneSemaine->addWidget(m_absencesSemaine);
    ligneSemaine->addSpacing(8);
    ligneSemaine->addWidget(new QLabel(QStringLiteral("Total:"), this));
    ligneSemaine->addWidget(m_total);
    ligneSemaine->addSpacing(8);
    ligneSemaine->addWidget(new QLabel(QStringLiteral("Arrondi:"), this));
    ligneSemaine->addWidget(m_totalArrondi);
    tout->addLayout(ligneSemaine);
    construireHeuresSup(tout);

    // A time of five characters shown whole: the text, the frame, the two pixels QLineEdit keeps
    // on each side and the cursor.
    const int largeurCase = fontMetrics().horizontalAdvance(QStringLiteral("00.00")) +
                            2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 * 2 + 1;
    // The day column must hold the widest bold day name or a full date, whichever is wider, plus 6
    // pixels.
    const QFontMetrics fmGras(gras);
    const int largeurJour = std::max(fmGras.horizontalAdvance(QStringLiteral("Mercredi")),
                                     fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000"))) +
                            6;
    for (int j = 0; j < 7; ++j) {
        auto* bloc = new QFrame(this);
        bloc->setObjectName(QStringLiteral("jour%1").arg(j + 1));
        bloc->setFrameShape(QFrame::StyledPanel);
        // Grid of each day: column 0 holds the name, the date and the absence widget in rows 0 to
        // 2. Columns 1 to CasesParJour hold the origine, programme and user rows. The last column
        // holds the Close mark, the Total caption and the day total.
        auto* g = new QGridLayout(bloc);
        g->setContentsMargins(4, 2, 4, 2);
        g->setHorizontalSpacing(1);
        g->setVerticalSpacing(1);
        auto* nom = new QLabel(NomsJours[j], bloc);
        nom->setFont(gras);
        m_dates[j] = new QLabel(bloc);
        m_dates[j]->setObjectName(QStringLiteral("date%1").arg(j + 1));
        g->addWidget(nom, 0, 0);
        g->addWidget(m_dates[j], 1, 0);
        g->addWidget(construireAbsence(j + 1, bloc), 2, 0);
        m_clos[j] = new QLabel(QStringLiteral("Close"), bloc);
        m_clos[j]->setObjectName(QStringLiteral("clos%1").arg(j + 1));
        m_clos[j]->setToolTip(
            QStringLiteral("Journée de la période close : elle ne peut plus être modifiée"));
        // Above the day's total: the first column holds the absence.
        g->addWidget(m_clos[j], 0, 1 + CasesParJour, Qt::AlignRight);
        for (int s = 0; s < CasesParJour; ++s) {
            // The suffix is day then cell, both counted from 1. Day 3, cell 2 gives 3_2, so the
            // cells are named o3_2, p3_2 and u3_2.
            const QString suffixe = QStringLiteral("%1_%2").arg(j + 1).arg(s + 1);
            m_origine[j][s] = CaseLecture(bloc, QStringLiteral("o") + suffixe);
            m_programme[j][s] = CaseLecture(bloc, QStringLiteral("p") + suffixe);
            auto* c = new QLineEdit(bloc);
            // The leading u is what eventFilter tests to tell user cells from other line edits.
            c->setObjectName(QStringLiteral("u") + suffixe);
            // Five characters fit a time written as 00.00. Shorter entries are expanded by the
            // typing rules shown in texteAide.
            c->setMaxLength(5);
            c->setAlignment(Qt::AlignRight);
            c->setFixedWidth(largeurCase);
            m_origine[j][s]->setFixedWidth(largeurCase);
            m_programme[j][s]->setFixedWidth(largeurCase);
            // Each cell goes through eventFilter for the arrow, Enter and shortcut keys and for
            // focus changes.
            c->installEventFilter(this);
            m_cellules[j][s] = c;
            // The three lines are told apart by their look (grey, read-only above; white below)
            // and named in their tooltips: captions would not fit beside fourteen columns.
            m_origine[j][s]->setToolTip(QStringLiteral("Origine"));
            m_programme[j][s]->setToolTip(QStringLiteral("Programme"));
            c->setToolTip(QStringLiteral("Utilisateur"));
            g->addWidget(m_origine[j][s], 0, 1 + s);
            g->addWidget(m_programme[j][s], 1, 1 + s);
            g->addWidget(c, 2, 1 + s);
        }
        g->addWidget(new QLabel(QStringLiteral("Total"), bloc), 1, 1 + CasesParJour, Qt::AlignRight);
        m_totaux[j] = CaseLecture(bloc, QStringLiteral("total%1").arg(j + 1));
        m_totaux[j]->setMinimumWidth(largeurCase);
        g->addWidget(m_totaux[j], 2, 1 + CasesParJour);
        g->setColumnMinimumWidth(0, largeurJour);
        g->setColumnStretch(0, 1);
        m_blocs[j] = bloc;
        tout->addWidget(bloc);
    }
    tout->addStretch();

    struct Def {
        const char* nom;
        const char* texte;
        std::function<void()> action;
    };
    const QList<Def> defs{
        {"semSuivante", "Sem suivante", [this] { semaineVoisine(true); }},
        {"semPrecedente", "Sem precedente", [this] { semaineVoisine(false); }},
        {"carteSuivante", "Carte suivante", [this] { employeVoisin(false, true); }},
        {"cartePrecedente", "Carte precedente", [this] { employeVoisin(false, false); }},
        {"nomSuivant", "Nom suivant", [this] { employeVoisin(true, true); }},
        {"nomPrecedent", "Nom precedent", [this] { employeVoisin(true, false); }},
        {"sauver", "Sauver", [this] { sauver(); }},
        {"annuler", "Annuler", [this] { annuler(); }},
    };
    // Two rows: eight buttons side by side are wider than the work area of the default frame.
    auto* boutons = new QGridLayout;
    // Column 0 stretches and holds the notice, which spans both rows. The buttons take columns 1
    // to 4.
    boutons->setColumnStretch(0, 1);
    // Says why a cell was refused, beside the buttons it stops: the beep alone tells nothing.
    m_avis = new QLabel(this);
    m_avis->setObjectName(QStringLiteral("avis"));
    m_avis->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_avis->setWordWrap(true);
    boutons->addWidget(m_avis, 0, 0, 2, 1);
    for (const Def& d : defs) {
        auto* b = new QPushButton(QString::fromUtf8(d.texte), this);
        b->setObjectName(QString::fromUtf8(d.nom));
        // A click on a button leaves focus in the cell being typed. No FocusOut check runs, and
        // the button's action does its own validerCellule first.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, d.action);
        // The position comes from the buttons added so far. The eighth button has rang 7, so it
        // goes to row 1, column 4. The calendar and help buttons are appended only after this
        // loop, so they never shift the grid.
        const int rang = int(m_boutons.size());
        boutons->addWidget(b, rang / 4, 1 + rang % 4);
        m_boutons.append(b);
    }
    tout->addLayout(boutons);
    // These two get the same Tab-only focus and event filter as the grid buttons. They are laid
    // out on the header lines instead.
    for (QPushButton* b : {calendrier, aide}) {
        b->setFocusPolicy(Qt::TabFocus);
        m_boutons.append(b);
    }
    connect(calendrier, &QPushButton::clicked, this, &CorrectionPointage::choisirSemaine);
    connect(aide, &QPushButton::clicked, this, &CorrectionPointage::aide);
    // activated fires only on a user choice, not on setCurrentIndex, so afficherSelecteur does not
    // set off a new employee load.
    connect(m_selecteur, &QComboBox::activated, this,
            [this](int i) { choisirEmploye(qint16(m_selecteur->itemData(i).toInt())); });
    m_selecteur->installEventFilter(this);
    for (QPushButton* b : m_boutons)
        b->installEventFilter(this);
    // The window itself is filtered too, so Page Up, Page Down and F2 also work when the keys
    // reach the window and not a cell.
    installEventFilter(this);
}

void CorrectionPointage::afficher() {
    // While m_miseAJour is true, eventFilter ignores focus events, so focus moved by setText or by
    // hiding blocks does not change the current cell or run a check.
    m_miseAJour = true;
    // Any notice from the previous week or employee is cleared.
    signaler({});
    m_entete->setText(m_semaine.entete());
    afficherSelecteur();
    m_semaineTexte->setText(m_semaine.texteSemaine());
    m_du->setText(m_semaine.texteDu());
    m_au->setText(m_semaine.texteAu());
    m_cloture->setText(m_semaine.texteCloture());
    for (int j = 0; j < 7; ++j) {
        const JourCorrection& jour = m_semaine.jour(j + 1);
        m_dates[j]->setText(DateEnTexte(jour.date));
        m_totaux[j]->setText(jour.total);
        m_clos[j]->setVisible(jour.clos);
        for (int s = 0; s < CasesParJour; ++s) {
            m_origine[j][s]->setText(jour.origine[s]);
            m_programme[j][s]->setText(jour.programme[s]);
            m_cellules[j][s]->setText(jour.utilisateur[s]);
            // A closed day reads like the lines above it: grey and read-only.
            m_cellules[j][s]->setReadOnly(jour.clos);
            m_cellules[j][s]->setStyleSheet(jour.clos ? QStringLiteral("background: #e0e0e0;") : QString());
        }
        // A day that is not displayed hides its whole block. allerA, deplacer and suivante skip
        // such days.
        m_blocs[j]->setVisible(jour.affiche);
    }
    afficherAbsences();
    afficherTotaux();
    m_miseAJour = false;
}

void CorrectionPointage::afficherSelecteur() {
    // If the card is not in the selector, findData gives -1 and the current item stays as it was.
    const int i = m_selecteur->findData(int(m_semaine.carte()));
    if (i >= 0) m_selecteur->setCurrentIndex(i);
}

// Called after each accepted cell, so the week, rounded, overtime, absence and day totals all
// follow the new value without a full redraw.
void CorrectionPointage::afficherTotaux() {
    m_total->setText(m_semaine.texteTotal());
    m_totalArrondi->setText(m_semaine.texteTotalArrondi());
    afficherHeuresSup();
    m_absencesSemaine->setText(m_semaine.texteAbsences());
    for (int j = 0; j < 7; ++j)
        m_totaux[j]->setText(m_semaine.jour(j + 1).total);
}

// The rounded total split under it, on a line of its own so that the week line keeps its room:
// normal hours, then the two bands captioned with their rates.
void CorrectionPointage::construireHeuresSup(QVBoxLayout* tout) {
    auto* ligne = new QHBoxLayout;
    ligne->addStretch(1);
    // The rates are read once here for the captions. Only the tooltips and values are refreshed
    // later by afficherHeuresSup.
    const ReglesHeuresSup& r = m_semaine.regles();
    const QString noms[] = {QStringLiteral("heuresNormales"), QStringLiteral("heuresBande1"),
                            QStringLiteral("heuresBande2")};
    const QString libelles[] = {QStringLiteral("Normales:"), LibelleTaux(r.taux1) + QLatin1Char(':'),
                                LibelleTaux(r.taux2) + QLatin1Char(':')};
    for (int i = 0; i < 3; ++i) {
        auto* libelle = new QLabel(libelles[i], this);
        libelle->setObjectName(noms[i] + QStringLiteral("Libelle"));
        m_heuresSup[i] = new QLabel(this);
        m_heuresSup[i]->setObjectName(noms[i]);
        m_heuresSup[i]->setFrameShape(QFrame::Panel);
        m_heuresSup[i]->setFrameShadow(QFrame::Sunken);
        m_heuresSup[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_heuresSup[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 10);
        // Spacing goes only between groups, not before the first one after the stretch.
        if (i > 0) ligne->addSpacing(8);
        ligne->addWidget(libelle);
        ligne->addWidget(m_heuresSup[i]);
    }
    tout->addLayout(ligne);
}

void CorrectionPointage::afficherHeuresSup() {
    // The three texts are in the order normal hours, band 1, band 2, the same order as
    // m_heuresSup.
    const std::array<QString, 3> textes = m_semaine.textesHeuresSemaine();
    const ReglesHeuresSup& r = m_semaine.regles();
    for (int i = 0; i < 3; ++i)
        m_heuresSup[i]->setText(textes[size_t(i)]);
    // The threshold and first band are kept in minutes and shown as decimal hours with two
    // decimals.
    m_heuresSup[0]->setToolTip(QStringLiteral("Heures normales jusqu'au seuil hebdomadaire de %1")
                                   .arg(QString::number(MinutesEnDecimal(r.seuil, false), 'f', 2)));
    m_heuresSup[1]->setToolTip(QStringLiteral("Heures supplémentaires majorées de %1 % (1re tranche de %2)")
                                   .arg(r.taux1)
                                   .arg(QString::number(MinutesEnDecimal(r.bande1, false), 'f', 2)));
    m_heuresSup[2]->setToolTip(
        QStringLiteral("Heures supplémentaires majorées de %1 % (au-delà)").arg(r.taux2));
}

// --- cells -------------------------------------------------------------------------------------

void CorrectionPointage::allerA(int j, int s) {
    // Out-of-range positions and hidden days are ignored without any change, so callers may pass a
    // computed position without checking it first.
    if (j < 1 || j > 7 || s < 1 || s > CasesParJour || !m_semaine.jour(j).affiche) return;
    m_jour = j;
    m_case = s;
    QLineEdit* c = cellule(j, s);
    // OtherFocusReason keeps eventFilter's FocusOut check from running when focus is moved from
    // code.
    c->setFocus(Qt::OtherFocusReason);
    c->selectAll();
}

void CorrectionPointage::refuser(int j, int s) {
    QApplication::beep();
    allerA(j, s);
}

// m_avisJour and m_avisCase tie a notice to one cell, so prendreCellule can clear it when that
// cell is typed back to its stored value.
void CorrectionPointage::signaler(const QString& avis, int j, int s) {
    m_avis->setText(avis);
    m_avisJour = j;
    m_avisCase = s;
}

// Posted to the summary window so it refreshes its buttons after an action was refused.
void CorrectionPointage::actionRefusee() {
    ListeFenetres::instance().posterAuSommaire(Notification::RafraichirBoutons);
}

SaisieCellule CorrectionPointage::prendreCellule() {
    // With no day shown, or the current day hidden, there is no cell to read, and the input counts
    // as accepted.
    if (m_semaine.aucunJourAffiche() || !m_semaine.jour(m_jour).affiche) return SaisieCellule::Acceptee;
    QLineEdit* c = cellule(m_jour, m_case);
    const QString texte = c->text();
    const qint32 date = m_semaine.jour(m_jour).date;
    // Text equal to the stored value is accepted without calling saisir. Nothing is re-saved, and
    // the totals stay as they are.
    if (texte == m_semaine.jour(m_jour).utilisateur[m_case - 1]) {
        // Typed back as it was: the value refused there is gone.
        if (m_avisJour == m_jour && m_avisCase == m_case) signaler({});
        return SaisieCellule::Acceptee;
    }
    int fautive = 0;
    // saisir sets fautive to the cell that makes the day pass midnight twice. That cell can differ
    // from the one just typed.
    const SaisieCellule prise = m_semaine.saisir(m_jour, m_case, texte, &fautive);
    switch (prise) {
    case SaisieCellule::Acceptee:
        // The cell is rewritten with the value as m_semaine stored it, so shorthand such as .1
        // shows in its full form.
        c->setText(m_semaine.jour(m_jour).utilisateur[m_case - 1]);
        afficherTotaux();
        signaler({});
        break;
    case SaisieCellule::DoubleMinuit:
        // The stored value is put back, and focus moves to the cell at fault, not the one typed.
        // The notice is not tied to a cell.
        c->setText(m_semaine.jour(m_jour).utilisateur[m_case - 1]);
        signaler(AvisDoubleMinuit(date, fautive));
        refuser(m_jour, fautive);
        break;
    case SaisieCellule::Refusee:
        // The refused text stays in the cell so it can be corrected. The notice is tied to this
        // cell.
        signaler(AvisCelluleRefusee(date, m_case, texte), m_jour, m_case);
        refuser(m_jour, m_case);
        break;
    case SaisieCellule::Close:
        // The typed text is replaced by the stored value. There is no beep and focus stays where
        // it is.
        c->setText(m_semaine.jour(m_jour).utilisateur[m_case - 1]);
        signaler(QStringLiteral("%1 : journée de la période close, elle ne peut plus être modifiée.")
                     .arg(DateEnTexte(date)));
        break;
    }
    return prise;
}

bool CorrectionPointage::abandonnerCellule() {
    QLineEdit* c = cellule(m_jour, m_case);
    const QString texte =
        QStringLiteral("%1 : l'heure « %2 » n'est pas valable.\r\nElle sera perdue si vous quittez. "
                       "Quitter quand même ?")
            .arg(NomCase(m_semaine.jour(m_jour).date, m_case), c->text().trimmed());
    // No is the default button, so Enter keeps the window open. Only Yes drops the invalid time.
    if (Dialogue::afficher(Icone::Question, TitreAbandon, texte, BoutonOui | BoutonNon, BoutonNon) !=
        BoutonOui)
        return false;
    // The stored value is written back so the rest of the close works on valid data.
    c->setText(m_semaine.jour(m_jour).utilisateur[m_case - 1]);
    signaler({});
    return true;
}

bool CorrectionPointage::abandonnerJour(int j, int s) {
    const qint32 date = m_semaine.jour(j).date;
    const QString texte =
        QStringLiteral("%1 : la journée passerait minuit une deuxième fois et ne peut pas être "
                       "sauvegardée.\r\nLes changements du %2 seront perdus si vous quittez. "
                       "Quitter quand même ?")
            .arg(NomCase(date, s), NomDuJour(date) + QLatin1Char(' ') + DateEnTexte(date));
    if (Dialogue::afficher(Icone::Question, TitreAbandon, texte, BoutonOui | BoutonNon, BoutonNon) !=
        BoutonOui)
        return false;
    // Day j goes back to its stored content. peutFermer's next save pass then no longer trips on
    // it.
    m_semaine.retablirJour(j);
    return true;
}

void CorrectionPointage::deplacer(int dj, int ds) {
    // If the current cell does not pass, the cursor stays where it is.
    if (!validerCellule()) return;
    int j = m_jour, s = m_case;
    // The cell index wraps within the day. From cell 1, moving left gives (0 - 1 + N) % N + 1 = N,
    // the last cell.
    if (ds != 0) s = (s - 1 + ds + CasesParJour) % CasesParJour + 1;
    if (dj != 0)
        for (int n = 0; n < 7; ++n) {
            // From day 7 moving down, (6 + 1 + 7) % 7 + 1 = 1. Hidden days are stepped over for at
            // most seven steps. If none is shown, allerA refuses the day reached.
            j = (j - 1 + dj + 7) % 7 + 1;
            if (m_semaine.jour(j).affiche) break;
        }
    allerA(j, s);
}

void CorrectionPointage::suivante() {
    if (!validerCellule()) return;
    // Enter moves along the day. Past the last cell it goes to cell 1 of the next shown day,
    // wrapping from day 7 to day 1.
    int j = m_jour, s = m_case + 1;
    if (s > CasesParJour) {
        s = 1;
        for (int n = 0; n < 7; ++n) {
            j = j % 7 + 1;
            if (m_semaine.jour(j).affiche) break;
        }
    }
    allerA(j, s);
}

bool CorrectionPointage::eventFilter(QObject* objet, QEvent* e) {
    auto* c = qobject_cast<QLineEdit*>(objet);
    // Only user cells count. Labels fail the cast, and other line edits get only the shared
    // shortcuts below.
    const bool estCellule = c && c->objectName().startsWith(QLatin1Char('u'));
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Page Up and Page Down change employee, and with Ctrl they change week. The keys are
        // consumed wherever they arrive among the filtered objects.
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        switch (k->key()) {
        case Qt::Key_PageUp:
            ctrl ? semaineVoisine(true) : employeVoisin(false, true);
            return true;
        case Qt::Key_PageDown:
            ctrl ? semaineVoisine(false) : employeVoisin(false, false);
            return true;
        case Qt::Key_F2:
            sauver();
            return true;
        default:
            break;
        }
        if (!estCellule) return false;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            suivante();
            return true;
        case Qt::Key_Left:
            deplacer(0, -1);
            return true;
        case Qt::Key_Right:
            deplacer(0, 1);
            return true;
        case Qt::Key_Up:
            deplacer(-1, 0);
            return true;
        case Qt::Key_Down:
            deplacer(1, 0);
            return true;
        default:
            return false;
        }
    }
    // Focus handling below applies only to user cells, and not while afficher is refreshing.
    if (!estCellule || m_miseAJour) return false;
    if (e->type() == QEvent::FocusIn) {
        // A click (or Tab) makes the cell the current one, once the one left was accepted.
        for (int j = 0; j < 7; ++j)
            for (int s = 0; s < CasesParJour; ++s)
                if (m_cellules[j][s] == c) {
                    m_jour = j + 1;
                    m_case = s + 1;
                }
        // Deferred so it runs after the click that gave focus has placed the cursor, which would
        // otherwise undo the selection.
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    } else if (e->type() == QEvent::FocusOut) {
        const auto raison = static_cast<QFocusEvent*>(e)->reason();
        // Only focus moved by mouse or Tab runs the check. Focus lost to another window or given
        // from code does not.
        if (raison == Qt::MouseFocusReason || raison == Qt::TabFocusReason ||
            raison == Qt::BacktabFocusReason) {
            // The check runs only if the cell losing focus is the current one. If it fails, focus
            // is sent back to it afterwards, because setting focus inside FocusOut would clash
            // with the change under way.
            if (c == cellule(m_jour, m_case) && !validerCellule()) {
                const int j = m_jour, s = m_case;
                QTimer::singleShot(0, this, [this, j, s] { allerA(j, s); });
            }
        }
    }
    return false;
}

// --- actions -----------------------------------------------------------------------------------

bool CorrectionPointage::passeSauvegarde() {
    if (!validerCellule()) {
        actionRefusee();
        return false;
    }
    int j = 0, s = 0;
    // j and s are set only on DoubleMinuit and name the cell to show. Echec refuses with no notice
    // of its own, and any other result lets navigation go on.
    switch (m_semaine.sauver(&j, &s)) {
    case IssueSauvegarde::DoubleMinuit:
        signaler(AvisDoubleMinuit(m_semaine.jour(j).date, s));
        refuser(j, s);
        actionRefusee();
        return false;
    case IssueSauvegarde::Echec:
        return false;
    default:
        return true;
    }
}

void CorrectionPointage::apresNavigation() {
    afficher();
    // If premierJourAffiche gives less than 1, day 1 is used. allerA then does nothing when that
    // day is hidden.
    m_jour = std::max(1, m_semaine.premierJourAffiche());
    m_case = 1;
    allerA(m_jour, m_case);
}

void CorrectionPointage::sauver() {
    if (!validerCellule()) {
        actionRefusee();
        return;
    }
    int j = 0, s = 0;
    // Unlike passeSauvegarde, this save uses sauverSansQuestion. A result other than DoubleMinuit
    // refreshes the grid.
    const IssueSauvegarde issue = m_semaine.sauverSansQuestion(&j, &s);
    if (issue == IssueSauvegarde::DoubleMinuit) {
        signaler(AvisDoubleMinuit(m_semaine.jour(j).date, s));
        refuser(j, s);
        actionRefusee();
        return;
    }
    // Focus goes back to the cell that was current before the refresh.
    const int jour = m_jour, cas = m_case;
    afficher();
    allerA(jour, cas);
}

void CorrectionPointage::semaineVoisine(bool suivante) {
    if (!passeSauvegarde()) return;
    // lundi() plus or minus 7 gives the Monday of the next or previous week.
    m_semaine.chargerSemaine(m_semaine.lundi() + (suivante ? 7 : -7));
    apresNavigation();
}

void CorrectionPointage::employeVoisin(bool parNom, bool suivant) {
    if (!passeSauvegarde()) return;
    // The week shown is reloaded only when employeVoisin found a neighbour. The display is
    // refreshed in every case.
    if (m_semaine.employeVoisin(parNom, suivant)) m_semaine.chargerSemaine(m_semaine.lundi());
    apresNavigation();
}

void CorrectionPointage::choisirEmploye(qint16 carte) {
    // Refused: only the selector goes back; the cells keep what was typed.
    if (carte == m_semaine.carte() || !passeSauvegarde()) {
        afficherSelecteur();
        return;
    }
    if (m_semaine.choisirEmploye(carte)) m_semaine.chargerSemaine(m_semaine.lundi());
    apresNavigation();
}

void CorrectionPointage::choisirSemaine() {
    // The cell is checked before the calendar opens. Cancelling the calendar then leaves the week
    // and its unsaved input as they were.
    if (!validerCellule()) {
        actionRefusee();
        return;
    }
    qint32 semaine = m_semaine.semaine(), annee = m_semaine.annee();
    if (!CalendrierSemaines::appeler(semaine, annee, this)) return;
    if (!passeSauvegarde()) return;
    qint32 lundi = 0, dimanche = 0;
    // BornesSemaine gives the Monday and Sunday of the chosen week number. Only the Monday is used
    // to load it.
    BornesSemaine(semaine, annee, &lundi, &dimanche);
    m_semaine.chargerSemaine(lundi);
    apresNavigation();
}

QString CorrectionPointage::texteAide() {
    // The lines are joined with CR LF, as the other dialog texts are.
    return QStringList{
        QStringLiteral("Page Haute = Carte Suivante"),
        QStringLiteral("Page Basse = Carte Précédente"),
        QStringLiteral("Ctrl + Page Haute = Semaine Suivante"),
        QStringLiteral("Ctrl + Page Basse = Semaine Précédente"),
        QStringLiteral("F2 = Sauver"),
        QStringLiteral("Les 4 flèches de direction = Changement de Case"),
        QStringLiteral("Entrée (équivallent Tab) = Changement de Case"),
        QString(),
        QStringLiteral("Saisie raccourcie, exemples:"),
        QStringLiteral("\t10\t=\t10.00"),
        QStringLiteral("\t1\t=\t1.00"),
        QStringLiteral("\t.1\t=\t0.10"),
        QStringLiteral("\t.01\t=\t0.01"),
        QString(),
        QStringLiteral("Changez toujours de case après votre dernière saisie"),
    }
        .join(QStringLiteral("\r\n"));
}

void CorrectionPointage::aide() {
    Dialogue::afficher(Icone::Information, QStringLiteral("Aide sur cet écran"), texteAide(), BoutonOK,
                       BoutonOK);
}

void CorrectionPointage::annuler() {
    // close() leads to peutFermer, which does the save pass and the questions.
    close();
}

bool CorrectionPointage::peutFermer() {
    // Set once the close has gone through, so any later call accepts at once.
    if (m_ferme) return true;
    // Closing always runs a save pass that asks first. What cannot be stored keeps the grid open,
    // unless the operator agrees to lose it.
    if (prendreCellule() == SaisieCellule::Refusee && !abandonnerCellule()) {
        actionRefusee();
        return false;
    }
    if (!prendreAbsences() && !abandonnerAbsence()) {
        actionRefusee();
        return false;
    }
    const ModeSauvegarde avant = m_semaine.mode();
    // Annulation is used for this pass unless the mode is Auto. The earlier mode is restored only
    // when the close is refused.
    if (avant != ModeSauvegarde::Auto) m_semaine.definirMode(ModeSauvegarde::Annulation);
    // Each DoubleMinuit result names a day. Once the operator agrees to drop it, retablirJour
    // resets that day and the loop saves again. The loop stops at the first result that is not
    // DoubleMinuit.
    for (;;) {
        int j = 0, s = 0;
        if (m_semaine.sauver(&j, &s) != IssueSauvegarde::DoubleMinuit) break;
        // The day dropped is left out of the next pass, which goes on with the days after it.
        if (!abandonnerJour(j, s)) {
            m_semaine.definirMode(avant);
            signaler(AvisDoubleMinuit(m_semaine.jour(j).date, s));
            refuser(j, s);
            actionRefusee();
            return false;
        }
    }
    // From here the window closes, so the files are released now, and the destructor releases them
    // again.
    m_ferme = true;
    m_fichiers.liberer();
    return true;
}

CommandesSommaire CorrectionPointage::commandes() {
    using C = CommandeSommaire;
    using F = CorrectionPointage;
    // Each helper returns a command bound to fixed flags, so the summary's buttons run the same
    // navigation as the window's own buttons.
    const auto employe = [](bool parNom, bool suivant) {
        return [parNom, suivant](F& f) { f.employeVoisin(parNom, suivant); };
    };
    const auto semaine = [](bool suivante) { return [suivante](F& f) { f.semaineVoisine(suivante); }; };
    // Numbers 1 to 7 call the window's methods. Number 13 closes the window, which goes through
    // peutFermer.
    return {C::commande<F>(1, QStringLiteral("Sauver"), &F::sauver),
            C::commande<F>(2, QStringLiteral("Carte_Suivante"), employe(false, true)),
            C::commande<F>(3, QStringLiteral("Carte_Precedente"), employe(false, false)),
            C::commande<F>(4, QStringLiteral("Nom_Suivant"), employe(true, true)),
            C::commande<F>(5, QStringLiteral("Nom_Precedent"), employe(true, false)),
            C::commande<F>(6, QStringLiteral("Semaine_Suivante"), semaine(true)),
            C::commande<F>(7, QStringLiteral("Semaine_Precedente"), semaine(false)),
            C::fermer(13, QStringLiteral("Quitter"))};
}
