// The absence of each day in the correction grid: a code of the list and a duration, beside the
// punches, saved with them by the save pass.
#include "punches/dates.h"
#include "review/ui/correctionpointage.h"
#include "store/dialogue.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {

// Empty for no absence, otherwise the duration as h.mm without padding; prendreAbsence compares
// the field with this same text.
QString TexteDuree(const AbsenceJour& a) {
    return a.vide() ? QString() : MinutesEnTexte(a.duree, false).trimmed();
}

} // namespace

QWidget* CorrectionPointage::construireAbsence(int j, QWidget* bloc) {
    auto* zone = new QWidget(bloc);
    auto* ligne = new QHBoxLayout(zone);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(1);
    auto* code = new QComboBox(zone);
    code->setObjectName(QStringLiteral("absence%1").arg(j));
    code->setToolTip(QStringLiteral("Absence du jour"));
    code->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* duree = new QLineEdit(zone);
    duree->setObjectName(QStringLiteral("dureeAbsence%1").arg(j));
    duree->setToolTip(QStringLiteral("Durée de l'absence"));
    duree->setMaxLength(5);
    duree->setAlignment(Qt::AlignRight);
    // Wide enough for "00.00" plus both frame widths, 2 pixels of padding on each side and one
    // more.
    duree->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00")) +
                         2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 * 2 + 1);
    ligne->addWidget(code);
    ligne->addWidget(duree);
    ligne->addStretch();
    // Choosing from the list takes the absence at once, while a typed duration is taken when
    // editing ends.
    connect(code, &QComboBox::activated, this, [this, j] { codeAbsenceChoisi(j); });
    connect(duree, &QLineEdit::editingFinished, this, [this, j] {
        // Ignored while the widgets are being refilled, so a refill never takes its own values
        // back as input.
        if (!m_miseAJour) prendreAbsence(j);
    });
    // F2 and the page keys act from there as from a cell.
    code->installEventFilter(this);
    duree->installEventFilter(this);
    m_codesAbsence[size_t(j - 1)] = code;
    m_dureesAbsence[size_t(j - 1)] = duree;
    return zone;
}

void CorrectionPointage::afficherAbsences() {
    for (int j = 1; j <= 7; ++j)
        afficherAbsence(j);
}

void CorrectionPointage::afficherAbsence(int j) {
    // Saved and restored instead of cleared, so a refill run inside another refill leaves the
    // outer flag set.
    const bool avant = m_miseAJour;
    m_miseAJour = true;
    const JourCorrection& jour = m_semaine.jour(j);
    QComboBox* code = codeAbsence(j);
    code->clear();
    // The first entry, with empty data, stands for no absence; findData then yields -1 for an
    // empty day code and std::max selects this entry.
    code->addItem(QString(), QString());
    code->setItemData(0, QStringLiteral("Aucune absence"), Qt::ToolTipRole);
    for (const TypeAbsence& t : TypesAbsence(m_semaine.parametre())) {
        code->addItem(t.code, t.code);
        code->setItemData(code->count() - 1, t.libelle, Qt::ToolTipRole);
    }
    // A code taken out of the list since the day got it is still shown there.
    if (!jour.absence.vide() && code->findData(jour.absence.code) < 0)
        code->addItem(jour.absence.code, jour.absence.code);
    code->setCurrentIndex(std::max(0, code->findData(jour.absence.code)));
    code->setToolTip(jour.absence.vide() ? QStringLiteral("Absence du jour")
                                         : LibelleAbsence(m_semaine.parametre(), jour.absence.code));
    dureeAbsence(j)->setText(TexteDuree(jour.absence));
    // A day of the closed pay period keeps the absence it was paid with.
    code->setEnabled(!jour.clos);
    dureeAbsence(j)->setEnabled(!jour.clos);
    m_absencesSemaine->setText(m_semaine.texteAbsences());
    m_miseAJour = avant;
}

void CorrectionPointage::codeAbsenceChoisi(int j) {
    QComboBox* code = codeAbsence(j);
    QLineEdit* duree = dureeAbsence(j);
    // A blank choice empties the duration; a code with an empty duration gets the default, so the
    // duration is never empty when saisirAbsence reads it.
    if (code->currentData().toString().isEmpty())
        duree->clear();
    else if (duree->text().trimmed().isEmpty())
        duree->setText(MinutesEnTexte(DureeAbsenceParDefaut, false).trimmed());
    // Focus moves to the duration only when a code was taken, so it can be corrected at once.
    if (prendreAbsence(j) && !code->currentData().toString().isEmpty()) {
        duree->setFocus(Qt::OtherFocusReason);
        duree->selectAll();
    }
}

bool CorrectionPointage::prendreAbsence(int j) {
    const JourCorrection& jour = m_semaine.jour(j);
    // A hidden day is accepted so prendreAbsences goes on to the next day.
    if (!jour.affiche) return true;
    QComboBox* code = codeAbsence(j);
    QLineEdit* duree = dureeAbsence(j);
    const QString choisi = code->currentData().toString();
    // Nothing changed on screen: nothing to take.
    if (choisi == jour.absence.code && duree->text().trimmed() == TexteDuree(jour.absence)) return true;
    switch (m_semaine.saisirAbsence(j, choisi, duree->text())) {
    case SaisieAbsence::Acceptee:
        // A negative m_avisJour marks a notice about this day's absence, which is now cleared.
        if (m_avisJour == -j) signaler({});
        afficherAbsence(j);
        return true;
    case SaisieAbsence::CodeInconnu:
        signaler(QStringLiteral("%1 %2 : le code d'absence « %3 » n'est pas dans la liste des paramètres.")
                     .arg(NomDuJour(jour.date), DateEnTexte(jour.date), choisi),
                 -j, 0);
        break;
    case SaisieAbsence::Close:
        afficherAbsence(j);
        signaler(QStringLiteral("%1 : journée de la période close, elle ne peut plus être modifiée.")
                     .arg(DateEnTexte(jour.date)));
        return true;
    case SaisieAbsence::DureeRefusee:
        signaler(QStringLiteral("%1 %2 : la durée d'absence « %3 » n'est pas valable : de 0.01 à 23.59 "
                                "(heures.minutes).")
                     .arg(NomDuJour(jour.date), DateEnTexte(jour.date), duree->text().trimmed()),
                 -j, 0);
        break;
    }
    // Each refusal beeps and selects the duration, and false makes prendreAbsences stop at the
    // first day refused.
    QApplication::beep();
    duree->setFocus(Qt::OtherFocusReason);
    duree->selectAll();
    return false;
}

bool CorrectionPointage::prendreAbsences() {
    for (int j = 1; j <= 7; ++j)
        if (!prendreAbsence(j)) return false;
    return true;
}

bool CorrectionPointage::abandonnerAbsence() {
    if (Dialogue::afficher(
            Icone::Question, QStringLiteral("Absence non valable"),
            QStringLiteral("Une absence de la semaine n'est pas valable.\r\nElle sera perdue si "
                           "vous quittez. Quitter quand même ?"),
            BoutonOui | BoutonNon, BoutonNon) != BoutonOui)
        return false;
    // Redrawn from the week, which throws away the entries that were refused on screen.
    afficherAbsences();
    signaler({});
    return true;
}
