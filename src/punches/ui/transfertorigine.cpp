/*
 * Runs the import of the raw punch file in slices inside a working window, showing progress and
 * the punches that could not be placed. It then lets the operator archive the raw file or keep it.
 * A timer presses the hidden "lancer" button on its third tick. lancer starts the import and
 * passes slices of PasTranche records to travaillerParTranches. After each slice, apresTranche
 * refreshes the bar, the current employee and the problem list. After the last slice, finDePasse
 * writes the pass and either closes or enables the two choices. supprimer archives the raw file;
 * garder and accepter close without archiving.
 */
#include "punches/ui/transfertorigine.h"

#include "punches/importorigine.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "widgets/listefenetres.h"
#include "widgets/nomsfenetres.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Records handed to each call of avancer, between two refreshes of the window.
constexpr int PasTranche = 64; // records
} // namespace

bool TransfertOrigine::executer(Donnees& donnees, QWidget* parent) {
    auto import = std::make_unique<ImportOrigine>(donnees);
    // When the import cannot open, no window is shown and false is returned.
    if (!import->ouvrir()) return false;
    TransfertOrigine fenetre(donnees, std::move(import), parent);
    // The window owns the import from here on, and both are destroyed when this function returns.
    fenetre.appeler();
    return true;
}

QString TransfertOrigine::explication() {
    static const QStringList lignes = {
        QStringLiteral("Des pointages sur des numéros de badges inconnus existent ou des pointages ont été "
                       "effectués par des employés avant la date d'embauche ou après la date de débauche ou "
                       "des pointages ont été effectués par des employés dans une période d'inactivité."),
        QStringLiteral("Vous pouvez: "),
        QStringLiteral("    cliquer sur [GARDER]"),
        QStringLiteral("    créer ces badges ou changer le numéro de certains employés et/ou changer les "
                       "périodes d'inactivités"),
        QStringLiteral("    retourner dans l'écran de transfert"),
        QStringLiteral("    cliquer sur [Quitter] (inutile de cliquer sur [Transfert]) pour de nouveau "
                       "effectuer la lecture de ces pointages"),
        QStringLiteral(" ou"),
        QStringLiteral("    cliquer sur [SUPPRIMER]"),
        QStringLiteral("    les pointages listés çi-dessus seront alors perdus"),
    };
    return lignes.join(QStringLiteral("\r\n"));
}

// Every widget is parented to the window, its group or its frame, so Qt deletes them along with
// the window.
TransfertOrigine::TransfertOrigine(Donnees& donnees, std::unique_ptr<ImportOrigine> import, QWidget* parent)
    : FenetreTravail(NomFenetre::TransfertOrigine, parent)
    , m_d(donnees)
    , m_import(std::move(import))
    , m_liste(new QTreeWidget(this))
    , m_groupe(new QGroupBox(this))
    , m_cadre(new QFrame(m_groupe))
    , m_barre(new QProgressBar(m_cadre))
    , m_invite(new QLabel(QStringLiteral("Personne en cours:"), m_cadre))
    , m_carte(new QLabel(m_cadre))
    , m_nom(new QLabel(m_cadre))
    , m_explication(new QLabel(this))
    , m_lancer(new QPushButton(QStringLiteral("lancer"), this))
    , m_supprimer(new QPushButton(QStringLiteral("SUPPRIMER"), this))
    , m_garder(new QPushButton(QStringLiteral("GARDER"), this)) {
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->setColumnCount(1);
    m_liste->setHeaderLabels({QStringLiteral("Pointages non traités")});
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    // The header spans the whole list; a line longer than the list widens the column and
    // brings the horizontal scroll bar.
    m_liste->header()->setStretchLastSection(true);

    m_groupe->setObjectName(QStringLiteral("progression"));
    m_cadre->setObjectName(QStringLiteral("cadre"));
    m_cadre->setFrameShape(QFrame::Box);
    m_barre->setObjectName(QStringLiteral("barre"));
    m_barre->setTextVisible(false);
    // The range is set again in lancer once the import has started.
    m_barre->setRange(0, m_import->nombre());
    m_barre->setValue(0);
    m_invite->setObjectName(QStringLiteral("invite"));
    m_carte->setObjectName(QStringLiteral("carte"));
    // Wide enough for a four-digit card plus a small margin.
    m_carte->setMinimumWidth(m_carte->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 6);
    m_carte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nom->setObjectName(QStringLiteral("nom"));
    // Leaves room for about 20 average characters of a name.
    m_nom->setMinimumWidth(m_nom->fontMetrics().averageCharWidth() * 20);

    auto* personne = new QHBoxLayout;
    personne->addWidget(m_invite);
    personne->addWidget(m_carte);
    personne->addSpacing(8);
    personne->addWidget(m_nom);
    personne->addStretch();
    auto* dansCadre = new QVBoxLayout(m_cadre);
    dansCadre->addWidget(m_barre);
    dansCadre->addLayout(personne);
    auto* dansGroupe = new QVBoxLayout(m_groupe);
    dansGroupe->addWidget(m_cadre);

    m_explication->setObjectName(QStringLiteral("explication"));
    // The text keeps its CR LF line ends; the label breaks on the LF.
    m_explication->setText(explication());
    m_explication->setTextFormat(Qt::PlainText);
    m_explication->setWordWrap(true);
    m_explication->hide();

    m_lancer->setObjectName(QStringLiteral("lancer"));
    m_lancer->hide(); // pressed by the window itself
    m_supprimer->setObjectName(QStringLiteral("supprimer"));
    m_garder->setObjectName(QStringLiteral("garder"));
    // Both choices stay disabled until finDePasse has written the pass.
    m_supprimer->setEnabled(false);
    m_garder->setEnabled(false);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_garder);
    boutons->addWidget(m_supprimer);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(m_liste, 1);
    principal->addWidget(m_groupe);
    principal->addWidget(m_explication);
    principal->addWidget(m_lancer);
    principal->addLayout(boutons);

    connect(m_lancer, &QPushButton::clicked, this, &TransfertOrigine::lancer);
    connect(m_supprimer, &QPushButton::clicked, this, &TransfertOrigine::supprimer);
    connect(m_garder, &QPushButton::clicked, this, &TransfertOrigine::garder);
    // Closing releases the files at once, not when the caller gets round to deleting the window.
    connect(this, &FenetreTravail::fermee, this, [this] { m_import->fermer(); });

    m_minuterie.setInterval(PeriodeMinuterie);
    connect(&m_minuterie, &QTimer::timeout, this, &TransfertOrigine::tic);
    // The pass starts on the third tick after construction, through tic.
    m_minuterie.start();
}

TransfertOrigine::~TransfertOrigine() = default;

void TransfertOrigine::tic() {
    // The first two ticks only count; the third stops the timer and presses lancer.
    if (++m_tics < 3) return;
    m_minuterie.stop();
    m_lancer->click();
}

void TransfertOrigine::lancer() {
    // A later press, once the import has started, does nothing.
    if (m_import->commence()) return;
    m_minuterie.stop();
    // If the import cannot start, the window closes without a pass.
    if (!m_import->commencer()) {
        close();
        return;
    }
    m_barre->setRange(0, m_import->nombre());
    m_barre->setValue(0);
    // Each slice advances the import by PasTranche records. The second callback runs after each
    // slice, with fini telling whether the pass has ended.
    travaillerParTranches([this] { return m_import->avancer(PasTranche); },
                          [this](bool fini) { apresTranche(fini); });
}

void TransfertOrigine::apresTranche(bool fini) {
    // Clamped to the bar's maximum, so a progression beyond the count fixed at start keeps the bar
    // full.
    m_barre->setValue(std::min(m_import->progression(), m_barre->maximum()));
    afficherPersonne();
    const QStringList& problemes = m_import->problemes();
    // Only problems added since the last slice are appended; the current row count is the index of
    // the first new one.
    if (m_liste->topLevelItemCount() < problemes.size()) {
        QTreeWidgetItem* ligne = nullptr;
        int largeur = m_liste->header()->minimumSectionSize();
        for (int i = m_liste->topLevelItemCount(); i < problemes.size(); ++i) {
            ligne = new QTreeWidgetItem(m_liste, {problemes[i]});
            // The column stays at least as wide as the longest line plus 16 pixels.
            largeur = std::max(largeur, m_liste->fontMetrics().horizontalAdvance(problemes[i]) + 16);
        }
        m_liste->header()->setMinimumSectionSize(largeur);
        // The last new line is selected and scrolled to, so the newest problem stays in view.
        m_liste->setCurrentItem(ligne);
        m_liste->scrollToItem(ligne);
    }
    if (fini) finDePasse();
}

void TransfertOrigine::afficherPersonne() {
    // Card 0 shows an empty label rather than 0.
    m_carte->setText(m_import->carteEnCours() ? QString::number(m_import->carteEnCours()) : QString());
    m_nom->setText(m_import->nomEnCours());
}

void TransfertOrigine::finDePasse() {
    const bool avecProblemes = !m_import->problemes().isEmpty();
    // The explanation appears only when lines were left untreated; the progress group goes away in
    // both cases.
    m_explication->setVisible(avecProblemes);
    m_groupe->hide();
    // The list has just changed height: keep the selected line in view.
    layout()->activate();
    if (m_liste->currentItem()) m_liste->scrollToItem(m_liste->currentItem());
    const bool ecrit = m_import->terminer();
    // Set on both outcomes; from here on, supprimer and garder act instead of returning at once.
    m_termine = true;
    if (!ecrit) {
        // Some punches are not in the day records: the raw file stays for the next pass.
        m_d.messageStandard(15, m_d.pointval.nom());
        close();
        return;
    }
    m_supprimer->setEnabled(true);
    m_garder->setEnabled(true);
    // With nothing listed, the window presses SUPPRIMER itself. The confirmation in supprimer only
    // appears when problems exist, so the raw file is archived without asking.
    if (!avecProblemes) m_supprimer->click();
}

void TransfertOrigine::supprimer() {
    // Ignored before the pass has ended.
    if (!m_termine) return;
    // Archiving puts the listed punches out of reach of every later pass: never on a click
    // that may have been meant for something else.
    if (!m_import->problemes().isEmpty() &&
        Dialogue::afficher(
            Icone::Question, QStringLiteral("Supprimer les pointages non traités"),
            QStringLiteral("Les %1 lignes de la liste ne seront plus relues. Archiver quand même "
                           "le fichier des pointages ?")
                .arg(m_import->problemes().size()),
            BoutonOui | BoutonNon, BoutonNon) != BoutonOui)
        return;
    QString erreur;
    // A failed archive is reported, but the window still closes.
    if (!m_import->archiver(&erreur))
        Dialogue::afficher(Icone::Exclamation, QStringLiteral("Erreur archivage"),
                           QStringLiteral("Le fichier %1 n'a pas pu être archivé (%2). Ses pointages seront "
                                          "relus au prochain transfert.")
                               .arg(m_d.origine.chemin(), erreur));
    close();
}

void TransfertOrigine::garder() {
    // Closes without archiving the raw file.
    if (!m_termine) return;
    close();
}

void TransfertOrigine::accepter() {
    // Accepting the window means keeping the raw file.
    m_garder->click();
}

void TransfertOrigine::fermer() {
    if (!ListeFenetres::instance().contient(this)) {
        // The application is ending: leave the raw file for the next pass.
        m_minuterie.stop();
        // The timer and the slice work stop before close, so neither runs on a closing window.
        arreterTranches();
        close();
        return;
    }
    // The summary's Supprimer; clicking a disabled button does nothing, as before the pass ends.
    m_supprimer->click();
}
