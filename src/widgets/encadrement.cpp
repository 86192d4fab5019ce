/*
 * Wraps a dialog's contents in a coloured border topped by a bold title line. An event filter
 * parented to the label copies each window-title change into it. The title therefore follows
 * setWindowTitle with no further calls from the dialog.
 */
#include "widgets/encadrement.h"

#include "widgets/ressources.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The object is the label's child and is deleted with it. It filters the window's events to catch
// WindowTitleChange.
class SuiviTitre : public QObject {
public:
    SuiviTitre(QWidget* fenetre, QLabel* titre)
        : QObject(titre)
        , m_titre(titre) {
        fenetre->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() == QEvent::WindowTitleChange)
            m_titre->setText(static_cast<QWidget*>(objet)->windowTitle());
        // Returning false lets the window handle the event as usual.
        return false;
    }

private:
    QLabel* m_titre;
};

} // namespace

QLabel* Encadrer(QDialog* fenetre, QLayout* contenu) {
    // The colour name is the #rrggbb form of the column background, used in both style sheets.
    const QString couleur = QColor(Ressources::FondColonne).name();
    auto* bordure = new QFrame(fenetre);
    bordure->setObjectName(QStringLiteral("bordure"));
    bordure->setStyleSheet(QStringLiteral("QFrame#bordure { border: 2px solid %1; }").arg(couleur));
    // The label starts with the current title. Later changes arrive through the filter.
    auto* titre = new QLabel(fenetre->windowTitle(), bordure);
    titre->setObjectName(QStringLiteral("titre"));
    titre->setAlignment(Qt::AlignCenter);
    titre->setStyleSheet(
        QStringLiteral("background: %1; color: white; font-weight: bold; padding: 4px 8px;").arg(couleur));
    new SuiviTitre(fenetre, titre);

    auto* dansBordure = new QVBoxLayout(bordure);
    dansBordure->setContentsMargins(2, 2, 2, 2);
    dansBordure->setSpacing(0);
    dansBordure->addWidget(titre);
    auto* marge = new QVBoxLayout;
    marge->setContentsMargins(9, 9, 9, 9);
    // The layouts inside take their spacing from here, not from the title line's 0.
    marge->setSpacing(fenetre->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, fenetre));
    // A negative pixel metric means the style gives no value, so 6 is used instead.
    if (marge->spacing() < 0) marge->setSpacing(6);
    marge->addLayout(contenu);
    dansBordure->addLayout(marge);

    // The outer layout has zero margins, so the border reaches the window's edges.
    auto* tout = new QVBoxLayout(fenetre);
    tout->setContentsMargins(0, 0, 0, 0);
    tout->addWidget(bordure);
    return titre;
}
