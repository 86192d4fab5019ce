/*
 * Finds text a window shows cut off. For each visible label, button and line edit it compares the
 * width and height the text needs, measured with the widget's font metrics, against the room the
 * widget has. TextesCoupes walks the children, calls the check for each kind, and collects
 * descriptions. A widget that passes and is not inside a scroll area is then checked for lying
 * outside the window. Line edits with a short maximum length are also filled with ordinary text to
 * that length, to see whether a full entry would fit.
 */
#include "textesvisibles.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

// Fields whose maximum length is above this are not tried with filler text.
constexpr int LongueurEssayee = 40;
// Repeated, then truncated, to fill a field to its maximum length.
const QString TexteOrdinaire = QStringLiteral("Pointeuse Locale ABC ");

// The text as drawn: "&Nom:" shows "Nom:", "&&" shows "&".
QString SansMnemonique(const QString& texte) {
    QString r;
    for (int i = 0; i < texte.size(); ++i) {
        // A trailing "&" is kept, since nothing follows it.
        if (texte[i] == QLatin1Char('&') && i + 1 < texte.size()) ++i;
        r += texte[i];
    }
    return r;
}

// Class, object name, text and the shortfall, for example: QLabel titre: "Nom" (width 80 px for
// 95).
QString Description(const QWidget* w, const QString& texte, const QString& manque) {
    return QStringLiteral("%1 %2: \"%3\" (%4)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), texte, manque);
}

// Only scroll areas between the widget and the window count.
bool DansUnDefilement(const QWidget* w, const QWidget* fenetre) {
    for (const QWidget* p = w->parentWidget(); p && p != fenetre; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}

QString Largeur(int besoin, int place) {
    return QStringLiteral("%1 px for %2").arg(place).arg(besoin);
}

void VerifierLabel(const QLabel* l, QStringList* coupes) {
    // Empty labels and labels showing a pixmap are skipped.
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    if (l->wordWrap()) {
        // A wrapped label is checked only for height, because its width is whatever it wraps to.
        const int besoin = l->heightForWidth(l->width());
        if (besoin > l->height())
            *coupes << Description(l, l->text(), QStringLiteral("height ") + Largeur(besoin, l->height()));
        return;
    }
    // The room inside the frame, the style's padding and the label's own margin and indent.
    const QRect dedans =
        l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    // An indent of zero or less is counted as none.
    const int retrait = l->indent() > 0 ? l->indent() : 0;
    const QFontMetrics fm(l->font());
    // Rich text is not measured: the string is emptied, which gives width 0 and a single line of
    // height.
    const QString texte = l->textFormat() == Qt::RichText ? QString() : SansMnemonique(l->text());
    int largeur = 0;
    for (const QString& ligne : texte.split(QLatin1Char('\n')))
        largeur = std::max(largeur, fm.horizontalAdvance(ligne));
    // One font height per line, so two newlines give three lines.
    const int hauteur = fm.height() * int(texte.count(QLatin1Char('\n')) + 1);
    // Width is reported first; height is reported only when the width fits.
    if (largeur > dedans.width() - retrait)
        *coupes << Description(l, l->text(),
                               QStringLiteral("width ") + Largeur(largeur, dedans.width() - retrait));
    else if (hauteur > dedans.height())
        *coupes << Description(l, l->text(), QStringLiteral("height ") + Largeur(hauteur, dedans.height()));
}

void VerifierBouton(const QAbstractButton* b, QStringList* coupes) {
    const QString texte = SansMnemonique(b->text());
    if (texte.isEmpty()) return;
    const QFontMetrics fm(b->font());
    int besoin = 0;
    if (qobject_cast<const QPushButton*>(b)) {
        // The style may give push buttons a minimum width of its own: measure the text itself.
        const int marge = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        const int cadre = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        besoin = fm.horizontalAdvance(texte) + marge + 2 * cadre;
        // The icon's width plus 4 pixels of spacing.
        if (!b->icon().isNull()) besoin += b->iconSize().width() + 4;
    } else {
        // Other buttons use their size hint, which covers what the style draws around the text.
        besoin = b->sizeHint().width();
    }
    if (besoin > b->width())
        *coupes << Description(b, texte, QStringLiteral("width ") + Largeur(besoin, b->width()));
    else if (fm.height() > b->height())
        *coupes << Description(b, texte, QStringLiteral("height ") + Largeur(fm.height(), b->height()));
}

int PlacePourTexte(const QLineEdit* e) {
    const int cadre = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    const QMargins marges = e->textMargins();
    // Two pixels on each side of the text inside the frame, and the cursor.
    return e->width() - 2 * cadre - marges.left() - marges.right() - 2 * 2 - 1;
}

void VerifierChamp(const QLineEdit* e, QStringList* coupes) {
    const QFontMetrics fm(e->font());
    const int place = PlacePourTexte(e);
    const QString texte = e->displayText();
    if (!texte.isEmpty() && fm.horizontalAdvance(texte) > place) {
        *coupes << Description(e, texte,
                               QStringLiteral("width ") + Largeur(fm.horizontalAdvance(texte), place));
        return;
    }
    // Read-only fields and long maximum lengths skip the filler test.
    if (e->isReadOnly() || e->maxLength() > LongueurEssayee) return;
    QString essai;
    while (essai.size() < e->maxLength())
        essai += TexteOrdinaire;
    // With a maximum length of 10, the filler is "Pointeuse " after truncation.
    essai.truncate(e->maxLength());
    if (fm.horizontalAdvance(essai) > place)
        *coupes << Description(e, essai,
                               QStringLiteral("%1 characters: ").arg(e->maxLength()) +
                                   Largeur(fm.horizontalAdvance(essai), place));
}

} // namespace

QStringList TextesCoupes(QWidget* fenetre) {
    QStringList coupes;
    const QRect dansFenetre = fenetre->rect();
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        // Visibility is judged relative to the window, so the check works before the window is
        // shown.
        if (!w->isVisibleTo(fenetre)) continue;
        // A form that scrolls sideways hides the end of its lines.
        if (const auto* defilement = qobject_cast<const QScrollArea*>(w);
            defilement && defilement->horizontalScrollBar()->isVisibleTo(fenetre))
            coupes << Description(w, QString(), QStringLiteral("scrolls sideways"));
        const auto* label = qobject_cast<const QLabel*>(w);
        const auto* bouton = qobject_cast<const QAbstractButton*>(w);
        const auto* champ = qobject_cast<const QLineEdit*>(w);
        // Only labels, buttons and line edits go further.
        if (!label && !bouton && !champ) continue;
        const qsizetype avant = coupes.size();
        if (label) VerifierLabel(label, &coupes);
        if (bouton) VerifierBouton(bouton, &coupes);
        if (champ) VerifierChamp(champ, &coupes);
        // A widget already reported is not reported again. One inside a scroll area can lie beyond
        // the window's rectangle while scrolled, so it is not checked for position.
        if (coupes.size() > avant || DansUnDefilement(w, fenetre)) continue;
        // The widget's rectangle in window coordinates, compared with the window's own rectangle.
        const QRect ou(w->mapTo(fenetre, QPoint(0, 0)), w->size());
        if (!dansFenetre.contains(ou))
            coupes << Description(w,
                                  label    ? label->text()
                                  : bouton ? bouton->text()
                                           : champ->displayText(),
                                  QStringLiteral("outside the window"));
    }
    return coupes;
}
