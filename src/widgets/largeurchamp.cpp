#include "widgets/largeurchamp.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <cmath>

int LargeurChamp(const QLineEdit* champ, int caracteres) {
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetricsF mesure(champ->font());
    const double texte = mesure.horizontalAdvance(alphabet) / double(alphabet.size()) * caracteres;
    const int cadre = champ->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, champ);
    const QMargins marges = champ->textMargins();
    // QLineEdit keeps two pixels on each side of its text, plus a cursor's width.
    return static_cast<int>(std::ceil(texte)) + 2 * cadre + marges.left() + marges.right() + 2 * 2 + 1;
}
