/*
 * A spin box whose validator lets a number outside the range stay typed, as Intermediate rather
 * than Invalid, and whose fixup then clamps it to the nearest bound.
 */
#include "reports/ui/spinborne.h"

SpinBorne::SpinBorne(const QString& nom, int chiffres, QWidget* parent)
    : QSpinBox(parent)
    , m_chiffres(chiffres) {
    setObjectName(nom);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Room for `chiffres` + 3 zeros in the widget's font: 4 digits are measured as "0000000".
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(chiffres + 3, QLatin1Char('0'))));
}

QValidator::State SpinBorne::validate(QString& texte, int& position) const {
    Q_UNUSED(position);
    const QString chiffres = texte.trimmed();
    if (chiffres.isEmpty()) return QValidator::Intermediate;
    // Too many digits, or any character that is not a digit (a minus sign included), is Invalid,
    // so the keystroke is refused.
    if (chiffres.size() > m_chiffres) return QValidator::Invalid;
    for (const QChar c : chiffres)
        if (!c.isDigit()) return QValidator::Invalid;
    const int valeur = chiffres.toInt();
    // With a range of 1 to 12, "15" is kept as Intermediate and left for fixup.
    return valeur >= minimum() && valeur <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void SpinBorne::fixup(QString& texte) const {
    const QString chiffres = texte.trimmed();
    bool ok = false;
    const int valeur = chiffres.toInt(&ok);
    // "15" with a maximum of 12 becomes "12"; a text that is not a number falls back to the
    // current value.
    texte = QString::number(ok ? qBound(minimum(), valeur, maximum()) : value());
}
