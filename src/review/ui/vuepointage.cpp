#include "review/ui/vuepointage.h"

#include "punches/dates.h"
#include "widgets/espacetravail.h"
#include "widgets/pageliste.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

enum Champ { JourStr, Date, Carte, Nom, Prenom, Matricule, Total };
constexpr int Marge = 3;

} // namespace

VuePointage::VuePointage(Table<POINTVAL>& pointval, Table<PERSONNEL>& personnel, QWidget* parent)
    : QWidget(parent)
    , m_lecteur(pointval, personnel)
    , m_barre(new QScrollBar(Qt::Vertical, this)) {
    setObjectName(QStringLiteral("liste"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_barre->setObjectName(QStringLiteral("barre"));
    m_barre->setRange(0, EchellePointage::Etapes - 1);
    m_barre->setPageStep(10);
    m_barre->setFocusPolicy(Qt::NoFocus);
    connect(m_barre, &QScrollBar::actionTriggered, this, &VuePointage::actionBarre);
    connect(m_barre, &QScrollBar::sliderReleased, this, &VuePointage::majBarre);
}

// --- columns -----------------------------------------------------------------------------------

QList<VuePointage::Groupe> VuePointage::groupes() const {
    auto du = [](int u) { return EspaceTravail::enPixels(u); };
    const Qt::Alignment g = Qt::AlignLeft | Qt::AlignVCenter, d = Qt::AlignRight | Qt::AlignVCenter;
    const Groupe date{QStringLiteral("Date"), {{JourStr, du(18), g}, {Date, du(45), d}}};
    const Groupe carte{QStringLiteral("N°"), {{Carte, du(24), d}}};
    const Groupe nom{QStringLiteral("Nom et Prénom"), {{Nom, du(85), g}, {Prenom, du(65), g}}};
    const Groupe matricule{QStringLiteral("Matricule"), {{Matricule, du(55), g}}};
    const Groupe total{QStringLiteral("Total"), {{Total, du(24), d}}};
    switch (selection().onglet) {
    case 2:
        return {carte, nom, date, matricule, total};
    case 3:
        return {date, nom, carte, matricule, total};
    case 4:
        return {nom, carte, date, matricule, total};
    default:
        return {date, carte, nom, matricule, total};
    }
}

QString VuePointage::texte(int champ, const POINTVAL& pov) const {
    switch (champ) {
    case JourStr:
        return JourCourt(pov.DATE);
    case Date:
        return DateEnTexte(pov.DATE);
    case Carte:
        return QStringLiteral("%1").arg(pov.CARTE, 4);
    case Nom:
        return pov.NOM;
    case Prenom:
        return pov.PRENOM;
    case Matricule:
        return pov.MATRICULE;
    default:
        return TexteTotalListe(pov.TOTAL);
    }
}

QStringList VuePointage::entetes() const {
    QStringList r;
    for (const Groupe& g : groupes())
        r << g.titre;
    return r;
}

QStringList VuePointage::textes(int ligne) const {
    QStringList r;
    if (ligne < 0 || ligne >= m_page.size()) return r;
    for (const Groupe& g : groupes())
        for (const Colonne& c : g.colonnes)
            r << texte(c.champ, m_page[ligne].pov);
    return r;
}

int VuePointage::hauteurLigne() const {
    return fontMetrics().lineSpacing() + 4;
}

int VuePointage::hauteurEntete() const {
    return fontMetrics().lineSpacing() + 8;
}

int VuePointage::lignesVisibles() const {
    return std::max(1, (height() - hauteurEntete()) / hauteurLigne());
}

QSize VuePointage::sizeHint() const {
    int l = 0;
    for (const Groupe& g : groupes())
        for (const Colonne& c : g.colonnes)
            l += c.largeur + 2 * Marge;
    return {l + m_barre->sizeHint().width() + 2, hauteurEntete() + 20 * hauteurLigne()};
}

int VuePointage::ligneA(int y) const {
    if (y < hauteurEntete()) return -1;
    const int i = (y - hauteurEntete()) / hauteurLigne();
    return i < m_page.size() ? i : -1;
}

// --- painting ----------------------------------------------------------------------------------

void VuePointage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int largeurUtile = width() - m_barre->width();
    p.fillRect(rect(), palette().base());
    p.fillRect(QRect(0, 0, largeurUtile, hauteurEntete()), palette().button());
    const QColor trait = palette().color(QPalette::Mid);
    QFont gras = font();
    gras.setBold(true);
    const QList<Groupe> gs = groupes();
    int x = 0;
    for (const Groupe& g : gs) {
        int l = 0;
        for (const Colonne& c : g.colonnes)
            l += c.largeur + 2 * Marge;
        p.setFont(gras);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(QRect(x, 0, l, hauteurEntete()), Qt::AlignCenter, g.titre);
        p.setPen(trait);
        p.drawLine(x + l - 1, 0, x + l - 1, height());
        x += l;
    }
    p.setFont(font());
    p.drawLine(0, hauteurEntete() - 1, largeurUtile, hauteurEntete() - 1);
    for (int i = 0; i < m_page.size(); ++i) {
        const QRect ligne(0, hauteurEntete() + i * hauteurLigne(), largeurUtile, hauteurLigne());
        const bool choisie = i == m_selection;
        if (choisie) p.fillRect(ligne, palette().highlight());
        p.setPen(palette().color(choisie ? QPalette::HighlightedText : QPalette::Text));
        int cx = 0;
        for (const Groupe& g : gs)
            for (const Colonne& c : g.colonnes) {
                p.drawText(QRect(cx + Marge, ligne.top(), c.largeur, ligne.height()), int(c.alignement),
                           texte(c.champ, m_page[i].pov));
                cx += c.largeur + 2 * Marge;
            }
    }
    if (hasFocus() && m_selection >= 0) {
        p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        p.drawRect(
            QRect(0, hauteurEntete() + m_selection * hauteurLigne(), largeurUtile - 1, hauteurLigne() - 1));
    }
}

void VuePointage::resizeEvent(QResizeEvent*) {
    const int l = m_barre->sizeHint().width();
    m_barre->setGeometry(width() - l, hauteurEntete(), l, height() - hauteurEntete());
    if (m_page.size() != lignesVisibles() && !m_page.isEmpty()) rafraichir();
}

// --- loading -----------------------------------------------------------------------------------

int VuePointage::fini(int code) {
    if (m_page.isEmpty())
        m_selection = -1;
    else
        m_selection = std::clamp(m_selection, 0, int(m_page.size()) - 1);
    majBarre();
    update();
    emit selectionChangee();
    if (code != FichierOk) emit erreurLecture(code);
    return code;
}

void VuePointage::majEchelle() {
    POINTVAL premier, dernier;
    int code = FichierOk;
    if (m_lecteur.extremites(&premier, &dernier, &code))
        m_echelle = EchellePointage(m_lecteur.cle(), premier, dernier);
    else
        m_echelle = EchellePointage();
}

void VuePointage::majBarre() {
    const QSignalBlocker garde(m_barre);
    m_barre->setEnabled(!m_page.isEmpty());
    const LignePointage* l = choisie();
    m_barre->setSliderPosition(l ? m_echelle.etape(l->pov) : 0);
}

int VuePointage::definirSelection(const SelectionPointage& selection, const Position& garder) {
    m_lecteur.definirSelection(selection);
    majEchelle();
    updateGeometry();
    if (garder.valide()) return chargerSur(garder);
    return premierePage();
}

int VuePointage::premierePage() {
    m_selection = 0;
    return fini(m_lecteur.premierePage(lignesVisibles(), &m_page));
}

int VuePointage::dernierePage() {
    const int code = m_lecteur.dernierePage(lignesVisibles(), &m_page);
    m_selection = int(m_page.size()) - 1;
    return fini(code);
}

int VuePointage::chargerSur(const Position& p) {
    int indice = 0;
    const int code = m_lecteur.pageDepuis(p, lignesVisibles(), &m_page, &indice);
    if (code == CleAbsente) return premierePage();
    m_selection = indice;
    return fini(code);
}

int VuePointage::rafraichir() {
    if (m_page.isEmpty()) return premierePage();
    const Position haut = m_page.first().position;
    const Position gardee = choisie() ? choisie()->position : haut;
    majEchelle();
    PagePointage page;
    const int code = m_lecteur.pageDepuis(haut, lignesVisibles(), &page);
    if (code == CleAbsente) return premierePage();
    m_page = page;
    m_selection = 0;
    for (int i = 0; i < m_page.size(); ++i)
        if (m_page[i].position.id == gardee.id) m_selection = i;
    return fini(code);
}

// --- moving ------------------------------------------------------------------------------------

int VuePointage::decaler(int lignes) {
    return DecalerPage(m_lecteur, m_page, m_selection, lignes, lignesVisibles());
}

int VuePointage::defiler(int lignes) {
    return fini(decaler(lignes));
}

int VuePointage::ligneSuivante() {
    if (m_page.isEmpty()) return FichierOk;
    return fini(AvancerSelection(m_lecteur, m_page, m_selection, false, lignesVisibles()));
}

int VuePointage::lignePrecedente() {
    if (m_page.isEmpty()) return FichierOk;
    return fini(ReculerSelection(m_lecteur, m_page, m_selection, false, lignesVisibles()));
}

int VuePointage::pageSuivante() {
    if (m_page.isEmpty()) return FichierOk;
    return fini(AvancerSelection(m_lecteur, m_page, m_selection, true, lignesVisibles()));
}

int VuePointage::pagePrecedente() {
    if (m_page.isEmpty()) return FichierOk;
    return fini(ReculerSelection(m_lecteur, m_page, m_selection, true, lignesVisibles()));
}

int VuePointage::allerEtape(int etape) {
    int indice = 0;
    const int code = m_lecteur.pageDepuisCle(m_echelle.valeurs(etape), lignesVisibles(), &m_page, &indice);
    m_selection = indice;
    return fini(code);
}

const LignePointage* VuePointage::choisie() const {
    return m_selection >= 0 && m_selection < m_page.size() ? &m_page[m_selection] : nullptr;
}

void VuePointage::selectionner(int ligne) {
    if (ligne < 0 || ligne >= m_page.size()) return;
    m_selection = ligne;
    fini(FichierOk);
}

void VuePointage::actionBarre(int action) {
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

void VuePointage::keyPressEvent(QKeyEvent* e) {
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

void VuePointage::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const int i = ligneA(int(e->position().y()));
    if (i >= 0) selectionner(i);
}

void VuePointage::mouseDoubleClickEvent(QMouseEvent* e) {
    const int i = ligneA(int(e->position().y()));
    if (i >= 0) {
        selectionner(i);
        emit modifierDemande();
    }
}

void VuePointage::wheelEvent(QWheelEvent* e) {
    const int crans = e->angleDelta().y() / 120;
    if (crans != 0) defiler(-3 * crans);
}
