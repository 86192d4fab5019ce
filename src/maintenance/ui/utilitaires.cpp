/*
 * Builds the "Utilitaires" window with four panels: purge, backup, index and pay-period closure.
 * Each panel is a framed read-only text with its buttons below it. The constructor reads the
 * DATESAVE record, which `m_fichiers` holds until the window closes or is destroyed, and computes
 * the purge limit. It then gives each text the height of its longest form, so nothing moves when a
 * text grows. The purge, the backup and the index each disable their button once done, so each
 * runs at most once per opening. Their texts are kept in CR LF form and converted for display by
 * `afficherTextes`; closure and reopening refresh their panel from `DateCloture`.
 */
#include "maintenance/ui/utilitaires.h"

#include "maintenance/clotureperiode.h"
#include "maintenance/ui/restauration.h"
#include "maintenance/utilitaires_logique.h"
#include "punches/cloture.h"
#include "punches/dates.h"
#include "review/journalcorrections.h"
#include "store/donnees.h"
#include "store/ui/reindexfichiers.h"
#include "widgets/calendriersemaines.h"
#include "widgets/choisirdate.h"
#include "widgets/nomsfenetres.h"
#include "widgets/ressources.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {

QLabel* texteLecture(const QString& nom, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    l->setWordWrap(true);
    // The text is plain, so paths and dates are shown exactly as written and never read as markup.
    l->setTextFormat(Qt::PlainText);
    // Selectable but not editable, so the operator can copy a path out of the text.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A fixed width, so that the height each text will need is known before it grows.
    l->setFixedWidth(l->fontMetrics().averageCharWidth() * 72);
    return l;
}

QPushButton* bouton(const QString& texte, const QString& nom, QWidget* parent) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    return b;
}

// The members keep CR LF, as returned by the accessors; the label gets LF line breaks only.
QString pourAffichage(QString texte) {
    return texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Wait cursor for the time of an operation.
struct CurseurAttente {
    // The cursor is restored in the destructor, so it returns to normal on every way out of the
    // enclosing block.
    CurseurAttente() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurAttente() { QApplication::restoreOverrideCursor(); }
};

} // namespace

Utilitaires::Utilitaires(Donnees& donnees, QWidget* parent)
    : FenetreTravail(NomFenetre::Utilitaires, parent)
    , m_donnees(donnees)
    , m_fichiers(donnees, {&donnees.datesave})
    , m_labelPurge(texteLecture(QStringLiteral("textePurge"), this))
    , m_labelSauvegarde(texteLecture(QStringLiteral("texteSauvegarde"), this))
    , m_labelIndexage(texteLecture(QStringLiteral("texteIndexage"), this))
    , m_labelCloture(texteLecture(QStringLiteral("texteCloture"), this))
    , m_semaine(new QLabel(this))
    , m_avisPurge(new QLabel(this))
    , m_lancerPurge(bouton(QStringLiteral("Lancer la Purge"), QStringLiteral("lancerPurge"), this))
    , m_calendrier(new QToolButton(this))
    , m_confirmer(bouton(QStringLiteral("Confirmer"), QStringLiteral("confirmer"), this))
    , m_sauvegarder(bouton(QStringLiteral("Sauvegarder"), QStringLiteral("sauvegarder"), this))
    , m_restaurer(bouton(QStringLiteral("Restaurer..."), QStringLiteral("restaurerSauvegarde"), this))
    , m_indexer(bouton(QStringLiteral("Indexer"), QStringLiteral("indexer"), this))
    , m_cloturer(bouton(QStringLiteral("Clôturer..."), QStringLiteral("cloturer"), this))
    , m_rouvrir(bouton(QStringLiteral("Rouvrir..."), QStringLiteral("rouvrir"), this))
    , m_fermer(bouton(QStringLiteral("Fermer"), QStringLiteral("Fermer"), this)) {
    // `DATEMANU` is the date of the last complete manual backup; 0 makes `TexteSauvegarde` print
    // the blank date form.
    m_donnees.lirePremier(m_donnees.datesave);
    const qint32 dateManu = m_donnees.datesave.tampon.DATEMANU;

    // The purge cannot go past the limit, and the first proposal is the limit itself.
    m_limite = LimitePurge(Aujourdhui());
    m_datePurge = m_limite;
    m_textePurge = TextePurge();
    m_texteSauvegarde = TexteSauvegarde(m_donnees.chemins(), dateManu);
    m_texteIndexage = TexteIndexage();

    m_semaine->setObjectName(QStringLiteral("semaine"));
    m_semaine->setText(TexteSemainePurge(m_datePurge));
    m_calendrier->setObjectName(QStringLiteral("calendrier"));
    m_calendrier->setIcon(QIcon(Ressources::icone(QStringLiteral("Dates.ico"))));
    m_calendrier->setIconSize(QSize(24, 24));
    m_calendrier->setToolTip(QStringLiteral("Sélection de la dernière semaine qui sera purgée"));
    // "Confirmer" stays hidden until "Lancer la Purge" swaps it in for the calendar button.
    m_confirmer->hide();

    m_avisPurge->setObjectName(QStringLiteral("avisPurge"));
    m_avisPurge->setWordWrap(true);
    // The notice takes the width of the purge text (fixed in `texteLecture`), so both wrap at the
    // same place.
    m_avisPurge->setFixedWidth(m_labelPurge->width());
    m_avisPurge->setStyleSheet(QStringLiteral("color: #a00000;"));
    // Two lines kept for it, so that nothing below moves when it speaks.
    m_avisPurge->setFixedHeight(m_avisPurge->fontMetrics().lineSpacing() * 2 + 2);

    // "Confirmer" takes the place of the calendar button.
    auto* choix = new QHBoxLayout;
    choix->addWidget(m_lancerPurge);
    choix->addStretch();
    choix->addWidget(m_calendrier);
    choix->addWidget(m_confirmer);
    choix->addWidget(m_semaine);

    auto* grille = new QGridLayout;
    grille->addWidget(m_labelPurge, 0, 0);
    grille->addLayout(choix, 1, 0);
    grille->addWidget(m_avisPurge, 2, 0);
    grille->addWidget(m_labelSauvegarde, 3, 0);
    // "Restaurer..." after "Sauvegarder", which keeps its place.
    auto* sauvegardes = new QHBoxLayout;
    sauvegardes->addWidget(m_sauvegarder);
    sauvegardes->addWidget(m_restaurer);
    sauvegardes->addStretch();
    grille->addLayout(sauvegardes, 4, 0);
    grille->addWidget(m_labelIndexage, 5, 0);
    grille->addWidget(m_indexer, 6, 0, Qt::AlignLeft);
    grille->addWidget(m_labelCloture, 7, 0);
    auto* cloture = new QHBoxLayout;
    cloture->addWidget(m_cloturer);
    cloture->addWidget(m_rouvrir);
    cloture->addStretch();
    grille->addLayout(cloture, 8, 0);
    grille->addWidget(m_fermer, 9, 0, Qt::AlignRight);
    // "Confirmer" is lower than the calendar button it replaces: the row keeps its height.
    grille->setRowMinimumHeight(
        1, std::max({m_calendrier->sizeHint().height(), m_lancerPurge->sizeHint().height(),
                     m_confirmer->sizeHint().height()}));
    centrerPanneau(grille, QStringLiteral("Utilitaires"));
    // Each text already has the room of its longest form, so the buttons under it stay put.
    const auto reserver = [](QLabel* l, const QString& plusLong) {
        // The height for the current text is taken first, then the height for the longest text;
        // the larger one is kept and the current text is put back. For example, the purge panel
        // keeps room for the two extra lines of "La purge a été réalisée".
        l->setMinimumHeight(l->heightForWidth(l->width()));
        const QString actuel = l->text();
        l->setText(pourAffichage(plusLong));
        l->setMinimumHeight(std::max(l->minimumHeight(), l->heightForWidth(l->width())));
        l->setText(actuel);
    };
    // The texts are set before `reserver` runs, since `reserver` measures the current text and
    // then restores it.
    afficherTextes();
    afficherCloture();
    reserver(m_labelPurge, m_textePurge + TextePurgeRealisee(m_limite));
    const QString faite = TexteSauvegardeFaite(m_donnees.chemins(), Aujourdhui());
    const QString incomplete = TexteSauvegardeIncomplete(m_donnees.chemins(), Aujourdhui());
    // The two backup texts are compared by character count, and the longer one sets the reserved
    // height.
    reserver(m_labelSauvegarde, faite.size() > incomplete.size() ? faite : incomplete);
    reserver(m_labelIndexage, m_texteIndexage + TexteIndexageRealise());
    // This date is used only to measure the room needed by the closed-period line; the label keeps
    // its current text.
    reserver(m_labelCloture, m_labelCloture->text() + TextePeriodeClose(DateSerie(30, 12, 2099)));

    connect(m_calendrier, &QToolButton::clicked, this, &Utilitaires::ouvrirCalendrier);
    connect(m_lancerPurge, &QPushButton::clicked, this, &Utilitaires::lancerPurge);
    connect(m_confirmer, &QPushButton::clicked, this, &Utilitaires::confirmer);
    connect(m_sauvegarder, &QPushButton::clicked, this, &Utilitaires::sauvegarder);
    connect(m_restaurer, &QPushButton::clicked, this, &Utilitaires::ouvrirRestauration);
    connect(m_indexer, &QPushButton::clicked, this, &Utilitaires::indexer);
    connect(m_cloturer, &QPushButton::clicked, this, &Utilitaires::cloturer);
    connect(m_rouvrir, &QPushButton::clicked, this, &Utilitaires::rouvrir);
    connect(m_fermer, &QPushButton::clicked, this, &QWidget::close);
    // The DATESAVE hold is released as soon as the window closes; the destructor releases it again
    // for a window that never opened.
    connect(this, &FenetreTravail::fermee, this, &Utilitaires::libererDateSave);
}

Utilitaires::~Utilitaires() {
    detacherControles();
    libererDateSave();
}

void Utilitaires::libererDateSave() {
    // Once only, whether the window closed or was destroyed without ever opening.
    m_fichiers.liberer();
}

void Utilitaires::afficherTextes() {
    m_labelPurge->setText(pourAffichage(m_textePurge));
    m_labelSauvegarde->setText(pourAffichage(m_texteSauvegarde));
    m_labelIndexage->setText(pourAffichage(m_texteIndexage));
}

void Utilitaires::choisirSemaine(int semaine, int annee) {
    // Once the purge is launched, the calendar is disabled and the launch button hidden, so the
    // date named in the confirmation notice can no longer change.
    if (!m_calendrier->isEnabled() || m_lancerPurge->isHidden()) return;
    // If the chosen week ends after the limit, the purge date becomes the limit.
    m_datePurge = DatePurgeChoisie(semaine, annee, m_limite);
    m_semaine->setText(TexteSemainePurge(m_datePurge));
    qint32 dimanche = 0;
    BornesSemaine(semaine, annee, nullptr, &dimanche);
    // This is the same comparison as in `DatePurgeChoisie`: the notice appears only when the week
    // was brought back to the limit, and is cleared otherwise.
    m_avisPurge->setText(dimanche > m_limite ? AvisSemaineRamenee(m_limite) : QString());
}

void Utilitaires::ouvrirCalendrier() {
    qint32 semaine = 0;
    qint32 annee = 0;
    SemaineDeDate(m_datePurge, &semaine, &annee);
    // The calendar opens on the week of the current purge date; the week is taken only when the
    // calendar is accepted.
    if (CalendrierSemaines::appeler(semaine, annee, this)) choisirSemaine(semaine, annee);
}

void Utilitaires::lancerPurge() {
    // The launch button and calendar are hidden and disabled together, because `choisirSemaine`
    // refuses a new week when either test holds.
    m_lancerPurge->hide();
    m_lancerPurge->setEnabled(false);
    m_calendrier->hide();
    m_calendrier->setEnabled(false);
    m_semaine->hide();
    m_confirmer->show();
    // The week is no longer shown beside the button: say what the button will do.
    const QString avis = AvisConfirmerPurge(m_datePurge);
    m_avisPurge->setText(avis);
    m_confirmer->setToolTip(avis);
}

void Utilitaires::confirmer() {
    // The button is disabled after one purge; this guard also covers a call made without the
    // button.
    if (!m_confirmer->isEnabled()) return;
    qint64 supprimes = -1;
    {
        // The block ends the wait cursor before the window is closed or updated.
        CurseurAttente attente;
        supprimes = PurgerPointages(m_donnees, m_datePurge);
    }
    // A negative count means the day file could not be opened for this purge; the window closes
    // instead of reporting a purge.
    if (supprimes < 0) {
        close();
        return;
    }
    // The "done" sentence is appended to the stored text; its height was reserved in the
    // constructor.
    m_textePurge += TextePurgeRealisee(m_datePurge);
    m_avisPurge->clear();
    afficherTextes();
    m_confirmer->setEnabled(false);
}

void Utilitaires::sauvegarder() {
    if (!m_sauvegarder->isEnabled()) return;
    CurseurAttente attente;
    bool complete = false;
    // `DATEMANU` is written only when every copy succeeded, so reading it again gives the new date
    // for a complete backup and the previous one otherwise.
    SauvegardeManuelle(m_donnees, Aujourdhui(), &complete);
    m_donnees.lirePremier(m_donnees.datesave);
    m_texteSauvegarde =
        complete ? TexteSauvegardeFaite(m_donnees.chemins(), m_donnees.datesave.tampon.DATEMANU)
                 : TexteSauvegardeIncomplete(m_donnees.chemins(), m_donnees.datesave.tampon.DATEMANU);
    afficherTextes();
    // The button is disabled even after an incomplete backup, so there is one attempt per opening.
    m_sauvegarder->setEnabled(false);
}

void Utilitaires::ouvrirRestauration() {
    // Modal for this window only; the list closes with it.
    auto* liste = new Restauration(m_donnees, this);
    // The list is deleted when it closes, so each press builds a fresh one from the directories;
    // `open()` returns at once and blocks only this window.
    liste->setAttribute(Qt::WA_DeleteOnClose);
    liste->setWindowModality(Qt::WindowModal);
    liste->open();
}

void Utilitaires::indexer() {
    if (!m_indexer->isEnabled()) return;
    CurseurAttente attente;
    ReindexFichiers(m_donnees);
    m_texteIndexage += TexteIndexageRealise();
    afficherTextes();
    // The index runs at most once per opening.
    m_indexer->setEnabled(false);
}

void Utilitaires::afficherCloture() {
    const qint32 date = DateCloture(m_donnees);
    m_labelCloture->setText(
        QStringLiteral(
            "Clôture de la période de paie : les journées jusqu'à la date de clôture ne peuvent plus "
            "être modifiées, ni dans la grille de correction ni par un transfert.\n") +
        (date > 0 ? TextePeriodeClose(date) + QLatin1Char('.')
                  : QStringLiteral("Aucune période n'est close.")));
    // Reopening needs a closed period; a closure date of 0 means none.
    m_rouvrir->setEnabled(date > 0);
}

void Utilitaires::cloturer() {
    const qint32 aujourdhui = Aujourdhui();
    const qint32 actuelle = DateCloture(m_donnees);
    // The end of last month, the usual pay period, when it is still open.
    int jour = 0, mois = 0, annee = 0;
    DateEnJMA(aujourdhui, &jour, &mois, &annee);
    // Day 0 of the current month gives the last day of the month before, for example 31/03/2008
    // for a today of 16/04/2008.
    qint32 date = DateSerie(0, mois, annee);
    // If that date is already closed, yesterday is proposed instead, for example 15/04/2008.
    if (date <= actuelle) date = aujourdhui - 1;
    if (!ChoisirDate::appeler(date, this)) return;
    // The date the operator picked is checked only after the choice, against the current closure
    // and today; a refusal is explained and nothing is closed.
    const RefusCloture refus = VerifierCloture(actuelle, date, aujourdhui);
    if (refus != RefusCloture::Aucun) {
        Dialogue::afficher(Icone::Exclamation, QStringLiteral("Clôturer"),
                           TexteRefusCloture(refus, actuelle, date), BoutonOK);
        return;
    }
    if (Dialogue::afficher(QuestionCloture(date)) != BoutonOui) return;
    Cloturer(m_donnees, date, aujourdhui);
    afficherCloture();
}

void Utilitaires::rouvrir() {
    const qint32 actuelle = DateCloture(m_donnees);
    // With no closed period there is nothing to reopen, and no question is asked.
    if (actuelle == 0) return;
    if (Dialogue::afficher(QuestionReouverture(actuelle, CloturePrecedente(m_donnees))) != BoutonOui) return;
    QInputDialog demande(this);
    demande.setObjectName(QStringLiteral("motifReouverture"));
    demande.setWindowTitle(QStringLiteral("Rouvrir"));
    demande.setLabelText(
        QStringLiteral("Motif de la réouverture (obligatoire, noté dans le journal des corrections) :"));
    QString motif;
    // Asked again while empty: a reopening without its reason is not written.
    while (motif.trimmed().isEmpty()) {
        // Cancelling drops the reopening, and nothing is written.
        if (demande.exec() != QDialog::Accepted) return;
        // The reason is cut to `LongueurMotif` characters before it is checked and written.
        motif = demande.textValue().left(LongueurMotif);
    }
    Rouvrir(m_donnees, motif);
    afficherCloture();
}
