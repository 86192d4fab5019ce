/*
 * Two preview dialogs: SauterPage asks for a page number, and ModifierAffichage asks how many
 * pages to show across and down. Both build their spin boxes through SpinBox, which clamps the
 * starting value into range. Both commit typed text before accepting, so the values read
 * afterwards match what was typed.
 */
#include "reports/ui/dialoguesprevisualisation.h"

#include "reports/ui/spinborne.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// qBound clamps the start value: 12 with a maximum of 10 gives 10.
QSpinBox* SpinBox(const char* nom, int min, int max, int valeur, int chiffres, QWidget* parent) {
    auto* spin = new SpinBorne(QLatin1String(nom), chiffres, parent);
    spin->setRange(min, max);
    spin->setValue(qBound(min, valeur, max));
    return spin;
}
} // namespace

// qMax keeps the range at least 1 to 1 when total is below 1. m_depart is the page returned when
// the dialog is not accepted.
SauterPage::SauterPage(int courante, int total, QWidget* parent)
    : QDialog(parent)
    , m_depart(courante)
    , m_page(SpinBox("page", 1, qMax(1, total), courante, 5, this)) {
    setObjectName(QStringLiteral("SauterPage"));
    setWindowTitle(QStringLiteral("Sauter à une page"));
    m_page->setToolTip(QStringLiteral("Sélectionner le numéro de page"));
    auto* etiquette = new QLabel(QStringLiteral("&Page N°:"), this);
    etiquette->setBuddy(m_page);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setToolTip(QStringLiteral("Aller à la page sélectionné"));
    ok->setDefault(true);
    auto* annuler = new QPushButton(QStringLiteral("Annuler"), this);
    annuler->setObjectName(QStringLiteral("annuler"));
    annuler->setToolTip(QStringLiteral("Annuler cette sélection"));

    auto* ligne = new QHBoxLayout;
    ligne->addWidget(etiquette);
    ligne->addWidget(m_page);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(ligne);
    tout->addLayout(boutons);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_page->interpretText(); // a value typed out of range goes to the nearest bound
        accept();
    });
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    // Typing then replaces the current number rather than adding to it.
    m_page->selectAll();
}

// Cancelling, or closing the window, gives back the starting page.
int SauterPage::resultat() const {
    return result() == QDialog::Accepted ? m_page->value() : m_depart;
}

// Each direction runs from 1 to 10. There is no cancel button, and travers and bas read the spin
// boxes whatever the dialog's outcome.
ModifierAffichage::ModifierAffichage(int travers, int bas, QWidget* parent)
    : QDialog(parent)
    , m_horizontal(SpinBox("horizontal", 1, 10, travers, 2, this))
    , m_vertical(SpinBox("vertical", 1, 10, bas, 2, this)) {
    setObjectName(QStringLiteral("ModifierAffichage"));
    setWindowTitle(QStringLiteral("Modifier l'affichage"));
    auto* groupe = new QGroupBox(QStringLiteral("Pages affiché"), this);
    auto* grille = new QFormLayout(groupe);
    grille->addRow(QStringLiteral("Horizontal"), m_horizontal);
    grille->addRow(QStringLiteral("Vertical"), m_vertical);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ok);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(groupe);
    tout->addLayout(boutons);
    // Without interpretText, a value still being typed would not reach travers or bas.
    connect(ok, &QPushButton::clicked, this, [this] {
        m_horizontal->interpretText();
        m_vertical->interpretText();
        accept();
    });
}

int ModifierAffichage::travers() const {
    return m_horizontal->value();
}

int ModifierAffichage::bas() const {
    return m_vertical->value();
}
