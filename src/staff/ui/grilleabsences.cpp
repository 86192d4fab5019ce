/*
 * Builds a page of NombreAbsences rows, each holding a code field, a label field and a checkbox,
 * and moves a ListeAbsences into and out of them. The constructor appends one widget per row to
 * each of the three lists, so index i in m_codes, m_libelles and m_seuils is the same row and
 * entry i of the list. montrer and lire walk the rows in that order, and allerA puts the cursor on
 * one row's code.
 */
#include "staff/ui/grilleabsences.h"

#include "widgets/largeurchamp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

GrilleAbsences::GrilleAbsences(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("absences"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(6, 6, 6, 6);
    auto* invite = new QLabel(QStringLiteral("Codes d'absence proposés dans la grille de correction:"), this);
    colonne->addWidget(invite);
    auto* grille = new QGridLayout;
    grille->setVerticalSpacing(1);
    grille->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 0);
    grille->addWidget(new QLabel(QStringLiteral("Libellé"), this), 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Compte dans le seuil hebdomadaire"), this), 0, 2);
    // Grid row 0 holds the headings, so entry n goes on grid row n. Counting from 1 also gives the
    // object names codeAbsence1 onwards.
    for (int n = 1; n <= NombreAbsences; ++n) {
        auto* code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("codeAbsence%1").arg(n));
        code->setMaxLength(LongueurCodeAbsence);
        code->setToolTip(QStringLiteral("Code de l'absence: 3 lettres ou chiffres au plus"));
        code->setMinimumWidth(LargeurChamp(code, LongueurCodeAbsence + 1));
        code->setMaximumWidth(LargeurChamp(code, LongueurCodeAbsence + 2));
        auto* libelle = new QLineEdit(this);
        libelle->setObjectName(QStringLiteral("libelleAbsence%1").arg(n));
        libelle->setMaxLength(LongueurLibelleAbsence);
        libelle->setToolTip(QStringLiteral("Libellé de l'absence"));
        libelle->setMinimumWidth(LargeurChamp(libelle, LongueurLibelleAbsence));
        auto* seuil = new QCheckBox(this);
        seuil->setObjectName(QStringLiteral("seuilAbsence%1").arg(n));
        seuil->setToolTip(QStringLiteral("Les heures de cette absence comptent pour atteindre le seuil des "
                                         "heures supplémentaires"));
        grille->addWidget(code, n, 0);
        grille->addWidget(libelle, n, 1);
        grille->addWidget(seuil, n, 2, Qt::AlignHCenter);
        m_codes.append(code);
        m_libelles.append(libelle);
        m_seuils.append(seuil);
    }
    // Column 3 holds nothing. Stretching it gives the spare width to the right and keeps the three
    // used columns at their natural widths.
    grille->setColumnStretch(3, 1);
    colonne->addLayout(grille);
    colonne->addStretch();
}

// Precondition: the three lists hold the NombreAbsences rows built by the constructor, and entry i
// of liste fills row i.
void GrilleAbsences::montrer(const ListeAbsences& liste) {
    for (int i = 0; i < NombreAbsences; ++i) {
        const TypeAbsence& t = liste[size_t(i)];
        m_codes[i]->setText(t.code);
        m_libelles[i]->setText(t.libelle);
        m_seuils[i]->setChecked(t.compteSeuil);
    }
}

// Codes go through CodeAbsenceNormalise and labels are trimmed, so "  Congé " is read as "Congé".
// Each checkbox is read as it stands.
ListeAbsences GrilleAbsences::lire() const {
    ListeAbsences liste;
    for (int i = 0; i < NombreAbsences; ++i)
        liste[size_t(i)] = {CodeAbsenceNormalise(m_codes[i]->text()), m_libelles[i]->text().trimmed(),
                            m_seuils[i]->isChecked()};
    return liste;
}

void GrilleAbsences::allerA(int i) {
    // An index out of range, such as the -1 left when a refusal names no line, changes nothing.
    if (i < 0 || i >= NombreAbsences) return;
    m_codes[i]->setFocus(Qt::OtherFocusReason);
    m_codes[i]->selectAll();
}
