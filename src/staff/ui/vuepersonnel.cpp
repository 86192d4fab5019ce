#include "staff/ui/vuepersonnel.h"

#include "punches/dates.h"
#include "punches/regles.h"
#include "store/fichiers.h"
#include "widgets/pageliste.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

const QColor Cyan(128, 255, 255);
const QColor Vert(0, 128, 0);
const QColor Rouge(255, 0, 0);
constexpr int Marge = 4;
constexpr int GroupeTerminaux = 5;

QString DateOuBlanc(qint32 date) {
    return date == 0 ? QString() : DateEnTexte(date);
}

} // namespace

VuePersonnel::VuePersonnel(Table<PERSONNEL>& table, QWidget* parent)
    : QWidget(parent)
    , m_lecteur(table)
    , m_barre(new QScrollBar(Qt::Vertical, this)) {
    setObjectName(QStringLiteral("liste"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_barre->setObjectName(QStringLiteral("barre"));
    m_barre->setRange(0, EchelleCle::Etapes - 1);
    m_barre->setPageStep(10);
    m_barre->setFocusPolicy(Qt::NoFocus);
    connect(m_barre, &QScrollBar::actionTriggered, this, &VuePersonnel::actionBarre);
    connect(m_barre, &QScrollBar::sliderReleased, this, &VuePersonnel::majBarre);
    calculerGroupes();
}

// --- geometry ----------------------------------------------------------------------------------

int VuePersonnel::hauteurLigne() const {
    return 4 * fontMetrics().lineSpacing() + 2 * Marge;
}

int VuePersonnel::hauteurEntete() const {
    return 5 * fontMetrics().lineSpacing() + 2 * Marge + 2;
}

int VuePersonnel::lignesVisibles() const {
    return std::max(1, (height() - hauteurEntete()) / hauteurLigne());
}

QSize VuePersonnel::sizeHint() const {
    const Groupe& dernier = m_groupes.last();
    return {dernier.x + dernier.largeur + m_barre->sizeHint().width() + 2,
            hauteurEntete() + 6 * hauteurLigne()};
}

void VuePersonnel::calculerGroupes() {
    const QFontMetrics fm = fontMetrics();
    auto largeur = [&](const QStringList& textes) {
        int l = 0;
        for (const QString& t : textes)
            l = std::max(l, fm.horizontalAdvance(t));
        return l + 3 * Marge;
    };
    QFont gras = font();
    gras.setBold(true);
    const QFontMetrics fmGras(gras);
    const QString date = QStringLiteral("00/00/0000");
    m_largeurCellule = fm.horizontalAdvance(QStringLiteral("16")) + Marge;
    m_groupes = {
        {QStringLiteral("Identité"),
         {"Nom", "Prénom", "Carte", "Matricule"},
         0,
         fm.averageCharWidth() * 20 + 2 * Marge},
        {QStringLiteral("Entrée"), {"Arrondi", "Tolérance", "Décalage", ""}, 0, largeur({"Tolérance"})},
        {QStringLiteral("Sortie"), {"Arrondi", "Tolérance", "Décalage", ""}, 0, largeur({"Tolérance"})},
        {QStringLiteral("Arrondi"), {"Semaine", "", "", ""}, 0, largeur({"Semaine"})},
        {QStringLiteral("Dates"),
         {"Embauche", "Débauche", "Premier ptg", "Dernier ptg"},
         0,
         largeur({"Premier ptg", date})},
        {QStringLiteral("Pointeuses autorisées"), {"", "", "", ""}, 0, 16 * m_largeurCellule},
    };
    int x = 0;
    for (Groupe& g : m_groupes) {
        g.largeur = std::max(g.largeur, fmGras.horizontalAdvance(g.titre) + 3 * Marge);
        g.x = x;
        x += g.largeur;
    }
}

QStringList VuePersonnel::valeurs(int groupe, const PERSONNEL& p) const {
    switch (groupe) {
    case 0:
        return {p.NOM, p.PRENOM, QString::number(p.CARTE), p.MATRICULE};
    case 1:
        return {QString::number(PasArrondi(p.ARRONDI_ENTREE)),
                QString::number(p.TOLERANCE_ENTREE),
                QString::number(p.DECALAGE_ENTREE),
                {}};
    case 2:
        return {QString::number(PasArrondi(p.ARRONDI_SORTIE)),
                QString::number(p.TOLERANCE_SORTIE),
                QString::number(p.DECALAGE_SORTIE),
                {}};
    case 3:
        return {p.ARRONDI_SEMAINE, {}, {}, {}};
    case 4:
        return {DateOuBlanc(p.DATE_EMBAUCHE), DateOuBlanc(p.DATE_DEBAUCHE), DateOuBlanc(p.PREMIER_POINTAGE),
                DateOuBlanc(p.DERNIER_POINTAGE)};
    default:
        return {{}, {}, {}, {}};
    }
}

QRect VuePersonnel::celluleTerminal(int ligne, int n) const {
    const Groupe& g = m_groupes[GroupeTerminaux];
    const int haut = hauteurEntete() + ligne * hauteurLigne() + Marge - 1;
    return {g.x + (n - 1) * m_largeurCellule, haut, m_largeurCellule, fontMetrics().lineSpacing() + 2};
}

int VuePersonnel::ligneA(int y) const {
    if (y < hauteurEntete()) return -1;
    const int i = (y - hauteurEntete()) / hauteurLigne();
    return i < m_page.size() ? i : -1;
}

// --- painting ----------------------------------------------------------------------------------

void VuePersonnel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int largeurUtile = width() - (m_barre->isHidden() ? 0 : m_barre->width());
    p.fillRect(rect(), palette().base());
    const int ls = fontMetrics().lineSpacing();
    const QColor trait = palette().color(QPalette::Mid);

    // Header: the group captions, then the caption of each of the four lines.
    p.fillRect(QRect(0, 0, largeurUtile, hauteurEntete()), palette().button());
    QFont gras = font();
    gras.setBold(true);
    for (const Groupe& g : m_groupes) {
        p.setFont(gras);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(QRect(g.x, Marge, g.largeur, ls), Qt::AlignCenter, g.titre);
        p.setFont(font());
        for (int l = 0; l < 4; ++l)
            p.drawText(QRect(g.x + Marge, Marge + ls * (l + 1) + 2, g.largeur - 2 * Marge, ls),
                       Qt::AlignLeft | Qt::AlignVCenter, g.champs.value(l));
        p.setPen(trait);
        p.drawLine(g.x + g.largeur - 1, 0, g.x + g.largeur - 1, height());
    }
    p.setPen(trait);
    p.drawLine(0, Marge + ls + 1, largeurUtile, Marge + ls + 1);
    p.drawLine(0, hauteurEntete() - 1, largeurUtile, hauteurEntete() - 1);

    for (int i = 0; i < m_page.size(); ++i) {
        const PERSONNEL& per = m_page[i].per;
        const QRect ligne(0, hauteurEntete() + i * hauteurLigne(), largeurUtile, hauteurLigne());
        const bool choisie = i == m_selection;
        if (choisie) p.fillRect(ligne, palette().highlight());
        for (int g = 0; g < m_groupes.size(); ++g) {
            const Groupe& groupe = m_groupes[g];
            // The first field of each group stands on light cyan, selected or not.
            const QRect premier(groupe.x, ligne.top() + Marge - 1, groupe.largeur - 1, ls + 2);
            p.fillRect(premier, Cyan);
            if (g == GroupeTerminaux) {
                for (int n = 0; n < 16; ++n) {
                    if (m_terminaux[n] != 1) continue;
                    p.setPen(per.AUTORISATION[n] == 1 ? Vert : Rouge);
                    p.drawText(celluleTerminal(i, n + 1), Qt::AlignCenter, QString::number(n + 1));
                }
                continue;
            }
            const QStringList textes = valeurs(g, per);
            const bool nombres = g == 1 || g == 2;
            for (int l = 0; l < 4; ++l) {
                const QRect zone(groupe.x + Marge, ligne.top() + Marge + l * ls, groupe.largeur - 2 * Marge,
                                 ls);
                p.setPen(l == 0 || !choisie ? palette().color(QPalette::Text)
                                            : palette().color(QPalette::HighlightedText));
                const bool aDroite = nombres;
                p.drawText(zone, (aDroite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                           textes.value(l));
            }
        }
        p.setPen(trait);
        p.drawLine(0, ligne.bottom(), largeurUtile, ligne.bottom());
    }
    if (hasFocus() && m_selection >= 0) {
        p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        p.drawRect(
            QRect(0, hauteurEntete() + m_selection * hauteurLigne(), largeurUtile - 1, hauteurLigne() - 1));
    }
}

void VuePersonnel::resizeEvent(QResizeEvent*) {
    const int l = m_barre->sizeHint().width();
    m_barre->setGeometry(width() - l, hauteurEntete(), l, height() - hauteurEntete());
    if (m_page.size() != lignesVisibles() && !m_page.isEmpty()) rafraichir();
}

// --- loading -----------------------------------------------------------------------------------

int VuePersonnel::fini(int code) {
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

void VuePersonnel::majEchelle() {
    PERSONNEL premier, dernier;
    int code = FichierOk;
    if (m_lecteur.extremites(&premier, &dernier, &code))
        m_echelle = EchelleCle(m_lecteur.cle(), premier, dernier);
    else
        m_echelle = EchelleCle();
}

void VuePersonnel::majBarre() {
    const QSignalBlocker garde(m_barre);
    m_barre->setEnabled(!m_page.isEmpty());
    m_barre->setSliderPosition(etapeBarre());
    // No scroll bar while every employee is in view: it would offer nothing to scroll.
    bool tout = m_page.isEmpty();
    PERSONNEL premier, dernier;
    int code = FichierOk;
    if (!tout && m_lecteur.extremites(&premier, &dernier, &code))
        tout = m_page.first().per == premier && m_page.last().per == dernier;
    if (m_barre->isHidden() != tout) {
        m_barre->setHidden(tout);
        update();
    }
}

int VuePersonnel::etapeBarre() const {
    const LignePersonnel* l = selection();
    return l ? m_echelle.etape(l->per) : 0;
}

int VuePersonnel::definirCle(int cle, const Position& garder) {
    m_lecteur.definirCle(cle);
    if (garder.valide()) return chargerSur(garder);
    return premierePage();
}

int VuePersonnel::premierePage() {
    majEchelle();
    m_selection = 0;
    return fini(m_lecteur.premierePage(lignesVisibles(), &m_page));
}

int VuePersonnel::dernierePage() {
    majEchelle();
    const int code = m_lecteur.dernierePage(lignesVisibles(), &m_page);
    m_selection = int(m_page.size()) - 1;
    return fini(code);
}

int VuePersonnel::chargerSur(const Position& p) {
    majEchelle();
    int indice = 0;
    const int code = m_lecteur.pageDepuis(p, lignesVisibles(), &m_page, &indice);
    if (code == CleAbsente) return premierePage();
    m_selection = indice;
    return fini(code);
}

int VuePersonnel::rafraichir() {
    if (m_page.isEmpty()) return premierePage();
    const Position haut = m_page.first().position;
    const Position choisie = selection() ? selection()->position : haut;
    majEchelle();
    PagePersonnel page;
    int code = m_lecteur.pageDepuis(haut, lignesVisibles(), &page);
    if (code == CleAbsente) return premierePage();
    m_page = page;
    m_selection = 0;
    for (int i = 0; i < m_page.size(); ++i)
        if (m_page[i].position.id == choisie.id) m_selection = i;
    return fini(code);
}

int VuePersonnel::retirerSelection() {
    const int i = m_selection;
    if (i < 0 || m_page.size() <= 1) return premierePage();
    // The top row stays on top unless it was the one deleted; the row after is selected.
    const Position haut = m_page[i == 0 ? 1 : 0].position;
    const Position choisie = m_page[i + 1 < m_page.size() ? i + 1 : i - 1].position;
    m_page.removeAt(i);
    majEchelle();
    PagePersonnel page;
    const int code = m_lecteur.pageDepuis(haut, lignesVisibles(), &page);
    if (code == CleAbsente) return premierePage();
    m_page = page;
    m_selection = 0;
    for (int k = 0; k < m_page.size(); ++k)
        if (m_page[k].position.id == choisie.id) m_selection = k;
    return fini(code);
}

// --- moving ------------------------------------------------------------------------------------

int VuePersonnel::decaler(int lignes) {
    return DecalerPage(m_lecteur, m_page, m_selection, lignes, lignesVisibles());
}

int VuePersonnel::defiler(int lignes) {
    return fini(decaler(lignes));
}

int VuePersonnel::ligneSuivante() {
    if (m_page.isEmpty()) return FichierOk;
    return fini(AvancerSelection(m_lecteur, m_page, m_selection, false, lignesVisibles()));
}

int VuePersonnel::lignePrecedente() {
    if (m_page.isEmpty()) return FichierOk;
    return fini(ReculerSelection(m_lecteur, m_page, m_selection, false, lignesVisibles()));
}

int VuePersonnel::pageSuivante() {
    if (m_page.isEmpty()) return FichierOk;
    return fini(AvancerSelection(m_lecteur, m_page, m_selection, true, lignesVisibles()));
}

int VuePersonnel::pagePrecedente() {
    if (m_page.isEmpty()) return FichierOk;
    return fini(ReculerSelection(m_lecteur, m_page, m_selection, true, lignesVisibles()));
}

int VuePersonnel::allerEtape(int etape) {
    majEchelle();
    int indice = 0;
    const int code = m_lecteur.pageDepuisCle(m_echelle.valeurs(etape), lignesVisibles(), &m_page, &indice);
    m_selection = indice;
    return fini(code);
}

int VuePersonnel::localiser(QChar caractere) {
    const LignePersonnel* l = selection();
    if (!l) return FichierOk;
    if (LocalisateurDescend(l->per.NOM, caractere)) return ligneSuivante();
    PERSONNEL valeurs;
    valeurs.NOM = QString(caractere);
    int indice = 0;
    const int code = m_lecteur.pageDepuisCle(valeurs, lignesVisibles(), &m_page, &indice);
    m_selection = indice;
    return fini(code);
}

const LignePersonnel* VuePersonnel::selection() const {
    return m_selection >= 0 && m_selection < m_page.size() ? &m_page[m_selection] : nullptr;
}

void VuePersonnel::selectionner(int ligne) {
    if (ligne < 0 || ligne >= m_page.size()) return;
    m_selection = ligne;
    fini(FichierOk);
}

void VuePersonnel::actionBarre(int action) {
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
    m_barre->setSliderPosition(etapeBarre());
}

// --- input -------------------------------------------------------------------------------------

void VuePersonnel::keyPressEvent(QKeyEvent* e) {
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
        emit creerDemande();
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
    const QString texte = e->text();
    if (!ctrl && texte.size() == 1 && texte.at(0).isPrint() && !texte.at(0).isSpace() &&
        cle() == PER::K_NOM_PRENOM && !vide()) {
        localiser(texte.at(0));
        return;
    }
    QWidget::keyPressEvent(e);
}

void VuePersonnel::mousePressEvent(QMouseEvent* e) {
    setFocus();
    const int i = ligneA(int(e->position().y()));
    if (i >= 0) selectionner(i);
}

void VuePersonnel::mouseDoubleClickEvent(QMouseEvent* e) {
    const int i = ligneA(int(e->position().y()));
    if (i >= 0) {
        selectionner(i);
        emit modifierDemande();
    }
}

void VuePersonnel::wheelEvent(QWheelEvent* e) {
    const int crans = e->angleDelta().y() / 120;
    if (crans != 0) defiler(-3 * crans);
}
