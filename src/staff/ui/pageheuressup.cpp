/*
 * Builds the overtime tab: four line edits for the weekly threshold, the first band's length and
 * the two rates, and a framed label that explains them. montrer turns a PARAMETRE into texts
 * through SaisieDe and builds the explanation with ExplicationHeuresSup. saisie returns the raw
 * texts, unchecked. expliquer runs whenever a field finishes editing: it tries AppliquerHeuresSup
 * on a scratch record and shows a new explanation only when that returns no refusal. allerA puts
 * the cursor on the field that a refusal names.
 */
#include "staff/ui/pageheuressup.h"

#include "widgets/largeurchamp.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The width is fixed to the maximum length, so a field never grows with the window.
QLineEdit* Entree(QWidget* parent, const QString& nom, int longueur, const QString& conseil) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nom);
    e->setMaxLength(longueur);
    e->setToolTip(conseil);
    e->setFixedWidth(LargeurChamp(e, longueur));
    return e;
}

} // namespace

PageHeuresSup::PageHeuresSup(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("heuresSupplementaires"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(6, 6, 6, 6);
    auto* grille = new QGridLayout;
    grille->setVerticalSpacing(4);
    // Each call adds its row at grille->rowCount(), so the rows follow the order of the calls. The
    // label is made the field's buddy so that its & shortcut moves focus to the field.
    const auto ligne = [&](const QString& invite, QLineEdit* champ, const QString& unite) {
        const int r = grille->rowCount();
        auto* etiquette = new QLabel(invite, this);
        etiquette->setBuddy(champ);
        grille->addWidget(etiquette, r, 0);
        grille->addWidget(champ, r, 1);
        grille->addWidget(new QLabel(unite, this), r, 2);
    };
    m_seuil = Entree(this, QStringLiteral("seuilHebdo"), 5,
                     QStringLiteral("Heures de la semaine payées sans majoration, de 0.01 à 99.59"));
    ligne(QStringLiteral("&Seuil hebdomadaire des heures normales:"), m_seuil,
          QStringLiteral("heures.minutes"));
    m_bande1 = Entree(this, QStringLiteral("bande1Duree"), 5,
                      QStringLiteral("Heures supplémentaires majorées au premier taux, de 0.00 à 99.59"));
    ligne(QStringLiteral("&Durée de la 1re tranche d'heures supplémentaires:"), m_bande1,
          QStringLiteral("heures.minutes"));
    m_taux1 = Entree(this, QStringLiteral("bande1Taux"), 3,
                     QStringLiteral("Majoration des heures de la 1re tranche, de 0 à 200 %"));
    ligne(QStringLiteral("&Majoration de la 1re tranche:"), m_taux1, QStringLiteral("%"));
    m_taux2 = Entree(this, QStringLiteral("bande2Taux"), 3,
                     QStringLiteral("Majoration des heures au-delà de la 1re tranche, de 0 à 200 %"));
    ligne(QStringLiteral("Ma&joration au-delà:"), m_taux2, QStringLiteral("%"));
    grille->setColumnStretch(3, 1);
    colonne->addLayout(grille);

    m_explication = new QLabel(this);
    m_explication->setObjectName(QStringLiteral("explicationHeuresSup"));
    m_explication->setWordWrap(true);
    m_explication->setFrameShape(QFrame::StyledPanel);
    m_explication->setMargin(6);
    colonne->addSpacing(8);
    colonne->addWidget(m_explication);
    colonne->addStretch();
    // The explanation is refreshed on editingFinished, that is when a field loses focus or Enter
    // is pressed, not at each keystroke.
    for (QLineEdit* e : {m_seuil, m_bande1, m_taux1, m_taux2})
        connect(e, &QLineEdit::editingFinished, this, &PageHeuresSup::expliquer);
}

void PageHeuresSup::montrer(const PARAMETRE& p) {
    const SaisieHeuresSup s = SaisieDe(p);
    m_seuil->setText(s.seuil);
    m_bande1->setText(s.bande1);
    m_taux1->setText(s.taux1);
    m_taux2->setText(s.taux2);
    m_explication->setText(ExplicationHeuresSup(p));
}

SaisieHeuresSup PageHeuresSup::saisie() const {
    return {m_seuil->text(), m_bande1->text(), m_taux1->text(), m_taux2->text()};
}

// Any other value, such as ChampHeuresSup::Aucun, leaves e null, and the focus does not move.
void PageHeuresSup::allerA(ChampHeuresSup champ) {
    QLineEdit* e = champ == ChampHeuresSup::Seuil    ? m_seuil
                   : champ == ChampHeuresSup::Bande1 ? m_bande1
                   : champ == ChampHeuresSup::Taux1  ? m_taux1
                   : champ == ChampHeuresSup::Taux2  ? m_taux2
                                                     : nullptr;
    if (!e) return;
    e->setFocus();
    e->selectAll();
}

// The text follows the values as they are typed; until they are right it keeps the last ones.
void PageHeuresSup::expliquer() {
    // p is a scratch record that receives the typed values. The explanation is built from it,
    // never from the window's record.
    PARAMETRE p;
    if (AppliquerHeuresSup(saisie(), p).isEmpty()) m_explication->setText(ExplicationHeuresSup(p));
}
