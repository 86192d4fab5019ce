/*
 * Shows the backups returned by `ListerSauvegardes` in a tree, one top-level line per backup, in
 * the same order as `m_sauvegardes`, so the row index of the current item is also its index in
 * that list. A selection enables "Restaurer" only for a backup whose counts could be read.
 * `restaurer` checks this again, asks the question, runs `RestaurerSauvegarde` under a wait cursor
 * and shows the outcome. After a success it reads the list again, so the data kept before the
 * restore appears as a new line.
 */
#include "maintenance/ui/restauration.h"

#include "store/dialogue.h"
#include "store/donnees.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

Restauration::Restauration(Donnees& donnees, QWidget* parent)
    : QDialog(parent)
    , m_donnees(donnees)
    , m_liste(new QTreeWidget(this))
    , m_aucune(new QLabel(QStringLiteral("Aucune sauvegarde n'a été trouvée."), this))
    , m_restaurer(new QPushButton(QStringLiteral("Restaurer"), this))
    , m_fermer(new QPushButton(QStringLiteral("Fermer"), this)) {
    setWindowTitle(QStringLiteral("Restauration d'une sauvegarde"));
    m_liste->setObjectName(QStringLiteral("sauvegardes"));
    m_restaurer->setObjectName(QStringLiteral("restaurer"));
    m_fermer->setObjectName(QStringLiteral("Fermer"));
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setHeaderLabels({QStringLiteral("Sauvegarde"), QStringLiteral("Date"),
                              QStringLiteral("Employés"), QStringLiteral("Journées"),
                              QStringLiteral("Dernier jour"), QStringLiteral("Répertoire")});
    m_liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_liste->header()->setStretchLastSection(true);
    // The width is set to about 110 average characters, so the six columns, including the
    // directory, fit side by side.
    m_liste->setMinimumWidth(m_liste->fontMetrics().averageCharWidth() * 110);
    m_aucune->setObjectName(QStringLiteral("aucuneSauvegarde"));

    auto* explication = new QLabel(
        QStringLiteral(
            "Choisissez la sauvegarde à remettre à la place de vos données actuelles. Vos données actuelles "
            "seront d'abord gardées dans le répertoire %1 et apparaîtront dans cette liste, pour "
            "pouvoir annuler la restauration.")
            .arg(QDir::toNativeSeparators(RepertoireAvantRestauration(donnees.chemins()))),
        this);
    explication->setWordWrap(true);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_restaurer);
    boutons->addWidget(m_fermer);
    auto* panneau = new QVBoxLayout(this);
    panneau->addWidget(explication);
    panneau->addWidget(m_liste);
    panneau->addWidget(m_aucune);
    panneau->addLayout(boutons);

    // Nothing is restored by a stray Enter: the window's default is to close.
    m_fermer->setDefault(true);
    // Without this, "Restaurer" would become the default button while it has focus, and Enter
    // would then start a restore.
    m_restaurer->setAutoDefault(false);
    connect(m_liste, &QTreeWidget::itemSelectionChanged, this, &Restauration::selectionChangee);
    connect(m_restaurer, &QPushButton::clicked, this, &Restauration::restaurer);
    connect(m_fermer, &QPushButton::clicked, this, &QDialog::reject);
    lister();
}

void Restauration::lister() {
    m_sauvegardes = ListerSauvegardes(m_donnees.chemins());
    m_liste->clear();
    // A count of -1 means the file could not be read, and it is shown as "illisible" rather than
    // as a number.
    const auto nombre = [](qint64 n) { return n < 0 ? QStringLiteral("illisible") : QString::number(n); };
    for (const SauvegardeListee& s : m_sauvegardes) {
        auto* ligne =
            new QTreeWidgetItem(m_liste, {s.texteGenre(), s.texteDate(), nombre(s.employes), nombre(s.jours),
                                          s.restaurable() ? s.texteDernierJour() : QString(),
                                          QDir::toNativeSeparators(s.repertoire)});
        // Column 5 holds the directory; the tooltip shows the whole path when the column is too
        // narrow.
        ligne->setToolTip(5, ligne->text(5));
        for (int c : {2, 3})
            ligne->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // The first column's tooltip tells why an unreadable backup cannot be chosen; its "Dernier
        // jour" cell was already left empty above.
        if (!s.restaurable())
            ligne->setToolTip(
                0,
                QStringLiteral("Cette sauvegarde ne peut pas être lue : elle ne peut pas être restaurée."));
    }
    m_aucune->setVisible(m_sauvegardes.isEmpty());
    // After `clear()` there is no current item, so this call disables "Restaurer" until a line is
    // chosen again.
    selectionChangee();
}

void Restauration::selectionChangee() {
    const int i = m_liste->indexOfTopLevelItem(m_liste->currentItem());
    // An item can be current without being selected, so both are required; the bounds check keeps
    // `m_sauvegardes[i]` within the list.
    const bool choisie =
        m_liste->currentItem() && m_liste->currentItem()->isSelected() && i >= 0 && i < m_sauvegardes.size();
    m_restaurer->setEnabled(choisie && m_sauvegardes[i].restaurable());
}

void Restauration::restaurer() {
    const int i = m_liste->indexOfTopLevelItem(m_liste->currentItem());
    // The checks are repeated because `restaurer` is public and can be called without the button.
    if (!m_restaurer->isEnabled() || i < 0 || i >= m_sauvegardes.size()) return;
    const SauvegardeListee sauvegarde = m_sauvegardes[i];
    if (Dialogue::afficher(QuestionRestauration(sauvegarde, m_donnees.chemins())) != BoutonOui) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultatRestauration r = RestaurerSauvegarde(m_donnees, sauvegarde.repertoire);
    // The cursor is restored before the message, so the operator does not answer it under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    Dialogue::afficher(MessageRestauration(r, sauvegarde));
    // Only a success changes the directories, so the list is read again only then; a refused
    // restore leaves it as it was.
    if (r.reussie()) lister();
}
