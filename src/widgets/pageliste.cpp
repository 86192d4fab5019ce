/*
 * A list widget that holds only the rows fitting its height, while subclasses supply the reading,
 * the row heights and the painting. Keys, clicks, the wheel and the scroll bar map to the virtual
 * moves. Each move ends in fini, which keeps the selection on a held row, sets the thumb and the
 * row buttons, repaints, and emits selectionChangee plus erreurLecture on a failed read.
 */
#include "widgets/pageliste.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

PageListe::PageListe(Barre barre, QWidget* parent)
    : QWidget(parent)
    , m_barre(new QScrollBar(Qt::Vertical, this))
    , m_modeBarre(barre) {
    setObjectName(QStringLiteral("liste"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_barre->setObjectName(QStringLiteral("barre"));
    // One thumb position per step of the value scale.
    m_barre->setRange(0, EchelleValeurs::Etapes - 1);
    m_barre->setPageStep(10);
    // Clicking the bar leaves the keyboard focus on the list.
    m_barre->setFocusPolicy(Qt::NoFocus);
    // actionBarre moves the rows; on release majBarre brings the thumb back to the selected row's
    // step.
    connect(m_barre, &QScrollBar::actionTriggered, this, &PageListe::actionBarre);
    connect(m_barre, &QScrollBar::sliderReleased, this, &PageListe::majBarre);
}

// --- geometry ----------------------------------------------------------------------------------

int PageListe::lignesVisibles() const {
    // Never below one. Example: height 200, header 20 and rows of 18 give 10 rows.
    return std::max(1, (height() - hauteurEntete()) / hauteurLigne());
}

int PageListe::largeurUtile() const {
    return width() - (m_barre->isHidden() ? 0 : m_barre->width());
}

int PageListe::ligneA(int y) const {
    if (y < hauteurEntete()) return -1;
    const int i = (y - hauteurEntete()) / hauteurLigne();
    // -1 for the header and for the empty space below the rows held.
    return i < nombreLignes() ? i : -1;
}

// --- painting ----------------------------------------------------------------------------------

void PageListe::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int largeur = largeurUtile();
    // WA_OpaquePaintEvent means nothing is cleared first, so the whole widget is filled here.
    p.fillRect(rect(), palette().base());
    p.fillRect(QRect(0, 0, largeur, hauteurEntete()), palette().button());
    peindreEntete(p, largeur);
    for (int i = 0; i < nombreLignes(); ++i) {
        const QRect ligne(0, hauteurEntete() + i * hauteurLigne(), largeur, hauteurLigne());
        const bool choisie = i == m_selection;
        if (choisie) p.fillRect(ligne, palette().highlight());
        peindreLigne(p, i, ligne, choisie);
    }
    if (hasFocus() && m_selection >= 0) {
        p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        p.drawRect(QRect(0, hauteurEntete() + m_selection * hauteurLigne(), largeur - 1, hauteurLigne() - 1));
    }
}

void PageListe::resizeEvent(QResizeEvent*) {
    const int l = m_barre->sizeHint().width();
    m_barre->setGeometry(width() - l, hauteurEntete(), l, height() - hauteurEntete());
    // A resize that changes how many rows fit reloads the page from its top row.
    if (nombreLignes() != lignesVisibles() && !vide()) rafraichir();
}

// --- selection and scroll bar ------------------------------------------------------------------

int PageListe::fini(int code) {
    // Keeps the selection on a held row even when the page has shrunk.
    if (vide())
        m_selection = -1;
    else
        m_selection = std::clamp(m_selection, 0, nombreLignes() - 1);
    majBarre();
    for (QWidget* b : std::as_const(m_boutonsDeLigne))
        if (b) b->setEnabled(!vide());
    update();
    emit selectionChangee();
    // The code passes through, so callers can chain on it.
    if (code != FichierOk) emit erreurLecture(erreurDe(code));
    return code;
}

void PageListe::boutonsDeLigne(const QList<QWidget*>& boutons) {
    m_boutonsDeLigne.clear();
    // Stored as guarded pointers, so a deleted button is skipped later.
    for (QWidget* b : boutons) {
        m_boutonsDeLigne.append(b);
        b->setEnabled(!vide());
    }
}

void PageListe::selectionner(int ligne) {
    if (ligne < 0 || ligne >= nombreLignes()) return;
    m_selection = ligne;
    fini(FichierOk);
}

void PageListe::majBarre() {
    // Blocking signals keeps the thumb move from coming back into actionBarre as a new move.
    const QSignalBlocker garde(m_barre);
    m_barre->setEnabled(!vide());
    m_barre->setSliderPosition(etapeChoisie());
    // A scroll bar while every row is in view would offer nothing to scroll.
    const bool cachee = m_modeBarre == Barre::SiBesoin && toutEnVue();
    if (m_barre->isHidden() != cachee) {
        m_barre->setHidden(cachee);
        update();
    }
}

void PageListe::actionBarre(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        defiler(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        defiler(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        defiler(lignesVisibles());
        break;
    case QAbstractSlider::SliderPageStepSub:
        defiler(-lignesVisibles());
        break;
    case QAbstractSlider::SliderToMinimum:
        premierePage();
        break;
    case QAbstractSlider::SliderToMaximum:
        dernierePage();
        break;
    case QAbstractSlider::SliderMove:
        // Dragging: the thumb stays under the pointer until it is released.
        allerEtape(m_barre->sliderPosition());
        m_barre->setSliderPosition(m_barre->sliderPosition());
        return;
    default:
        return;
    }
    majBarre();
}

// --- input -------------------------------------------------------------------------------------

void PageListe::keyPressEvent(QKeyEvent* e) {
    // Only Ctrl+Enter edits; a plain Enter goes on to the base class.
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Down:
        ligneSuivante();
        return;
    case Qt::Key_Up:
        lignePrecedente();
        return;
    case Qt::Key_PageDown:
        pageSuivante();
        return;
    case Qt::Key_PageUp:
        pagePrecedente();
        return;
    case Qt::Key_Home:
        premierePage();
        return;
    case Qt::Key_End:
        dernierePage();
        return;
    case Qt::Key_Insert:
        emit nouveauDemande();
        return;
    case Qt::Key_Delete:
        // Delete is ignored on an empty list, while Insert always asks for a new row.
        if (!vide()) emit supprimerDemande();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl && !vide()) {
            emit modifierDemande();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

void PageListe::mousePressEvent(QMouseEvent* e) {
    // The list takes the focus even when the click misses every row.
    setFocus();
    const int i = ligneA(int(e->position().y()));
    if (i >= 0) selectionner(i);
}

void PageListe::mouseDoubleClickEvent(QMouseEvent* e) {
    const int i = ligneA(int(e->position().y()));
    if (i >= 0) {
        selectionner(i);
        emit modifierDemande();
    }
}

void PageListe::wheelEvent(QWheelEvent* e) {
    // One notch is 120 units, and each notch scrolls three rows, up for a forward turn. Example: a
    // delta of 240 gives defiler(-6). A delta under 120 is dropped.
    const int crans = e->angleDelta().y() / 120;
    if (crans != 0) defiler(-3 * crans);
}
