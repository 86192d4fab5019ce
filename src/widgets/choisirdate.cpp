/*
 * A modal date picker showing one month, Monday first, as a grid of day buttons. A month list and
 * two spin boxes choose the month shown. Every change goes through afficherMois, which clamps,
 * syncs the controls under the m_remplissage guard, sets the window title and calls remplir.
 * remplir writes the day numbers into the cells and marks one of them. A day cell or the Hier,
 * Aujourd'hui and Demain buttons go through choisir, which records the date and accepts. done
 * restores the opening date when nothing was picked.
 */
#include "widgets/choisirdate.h"

#include "punches/dates.h"
#include "widgets/encadrement.h"
#include "widgets/moiscalendrier.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A flat button with a hand cursor looks like a link. With auto-default off, Enter does not
// trigger it.
QPushButton* ligneCliquable(const QString& nom, const QString& texte, QWidget* parent) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

} // namespace

ChoisirDate::ChoisirDate(qint32 date, QWidget* parent)
    : QDialog(parent)
    , m_listeMois(new QListWidget(this))
    , m_spinMois(new QSpinBox(this))
    , m_spinAnnee(new QSpinBox(this)) {
    setObjectName(QStringLiteral("ChoisirDate"));
    setModal(true);
    // The second rule selects cells by the dynamic property "marque". Qt applies such a rule only
    // when the widget is polished, which is why marquer re-polishes the cell.
    setStyleSheet(QStringLiteral("QToolButton#cellule { border: none; }"
                                 "QToolButton[marque=\"true\"] { background: #ffd24d; border: 1px solid "
                                 "#b07800; font-weight: bold; }"));

    // m_ouverture takes today as well, so a cancel after opening on 0 hands back today.
    if (date == 0) date = Aujourdhui();
    m_date = m_ouverture = date;
    int jour = 1, mois = 1, annee = Calendrier::PremiereAnnee;
    DateEnJMA(date, &jour, &mois, &annee);
    m_mois = mois;
    // The year is clamped to the calendar's range, because the spin box and the cell table accept
    // no other year.
    m_annee = qBound(Calendrier::PremiereAnnee, annee, Calendrier::DerniereAnnee);

    m_listeMois->setObjectName(QStringLiteral("mois"));
    m_listeMois->addItems(Calendrier::NomsDesMois());
    // The list is sized to its longest month name plus its frame and 8 pixels of margin.
    m_listeMois->setFixedWidth(m_listeMois->sizeHintForColumn(0) + 2 * m_listeMois->frameWidth() + 8);

    m_spinMois->setObjectName(QStringLiteral("spinMois"));
    m_spinMois->setRange(1, 12);
    m_spinMois->setWrapping(true);
    m_spinAnnee->setObjectName(QStringLiteral("spinAnnee"));
    m_spinAnnee->setRange(Calendrier::PremiereAnnee, Calendrier::DerniereAnnee);
    m_spinAnnee->setWrapping(true);

    auto* haut = new QHBoxLayout;
    auto* lMois = new QLabel(QStringLiteral("Mois"), this);
    lMois->setBuddy(m_spinMois);
    auto* lAnnee = new QLabel(QStringLiteral("Année"), this);
    lAnnee->setBuddy(m_spinAnnee);
    haut->addWidget(lMois);
    haut->addWidget(m_spinMois);
    haut->addSpacing(12);
    haut->addWidget(lAnnee);
    haut->addWidget(m_spinAnnee);
    haut->addStretch();

    auto* grille = new QGridLayout;
    grille->setSpacing(2);
    const QStringList tetes{"L", "M", "M", "J", "V", "S", "D"};
    for (int c = 0; c < 7; ++c) {
        auto* t = new QLabel(tetes[c], this);
        t->setAlignment(Qt::AlignCenter);
        grille->addWidget(t, 0, c);
    }
    // A cell is three digits wide plus 10 pixels. Its height is three quarters of that plus 4.
    const int cote = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10;
    for (int i = 0; i < Calendrier::NombreCellules; ++i) {
        auto* cellule = new QToolButton(this);
        cellule->setObjectName(QStringLiteral("cellule%1").arg(i + 1));
        cellule->setFixedSize(cote, cote * 3 / 4 + 4);
        cellule->setAutoRaise(true);
        // The property starts as false so that the style rule always has a value to compare.
        cellule->setProperty("marque", false);
        connect(cellule, &QToolButton::clicked, this, [this, i] { cliquerCellule(i); });
        // Cells fill row by row under the header line. For example, i = 8 goes to row 1 + 8 / 7 =
        // 2, column 1, a Tuesday.
        grille->addWidget(cellule, 1 + i / 7, i % 7);
        m_cellules.append(cellule);
    }

    auto* bas = new QHBoxLayout;
    auto* hier = ligneCliquable(QStringLiteral("hier"), QStringLiteral("Hier"), this);
    auto* aujourdhui = ligneCliquable(QStringLiteral("aujourdhui"), QStringLiteral("Aujourd'hui"), this);
    auto* demain = ligneCliquable(QStringLiteral("demain"), QStringLiteral("Demain"), this);
    bas->addWidget(hier);
    bas->addWidget(aujourdhui);
    bas->addWidget(demain);
    // These buttons pick a date at once, counted from today's serial number, whatever month is
    // shown.
    connect(hier, &QPushButton::clicked, this, [this] { choisir(Aujourdhui() - 1); });
    connect(aujourdhui, &QPushButton::clicked, this, [this] { choisir(Aujourdhui()); });
    connect(demain, &QPushButton::clicked, this, [this] { choisir(Aujourdhui() + 1); });

    auto* droite = new QVBoxLayout;
    droite->addLayout(grille);
    droite->addStretch();
    droite->addLayout(bas);

    auto* milieu = new QHBoxLayout;
    milieu->addWidget(m_listeMois);
    milieu->addLayout(droite);

    auto* tout = new QVBoxLayout;
    tout->addLayout(haut);
    tout->addLayout(milieu);
    m_titre = Encadrer(this, tout);

    connect(m_spinMois, &QSpinBox::valueChanged, this, [this](int m) {
        if (!m_remplissage) afficherMois(m, m_annee);
    });
    connect(m_spinAnnee, &QSpinBox::valueChanged, this, [this](int a) {
        if (!m_remplissage) afficherMois(m_mois, a);
    });
    // currentRowChanged can send -1 when no row is current, and that value is ignored.
    connect(m_listeMois, &QListWidget::currentRowChanged, this, [this](int ligne) {
        if (!m_remplissage && ligne >= 0) afficherMois(ligne + 1, m_annee);
    });

    afficherMois(m_mois, m_annee);
    // The size is fixed from the hint computed after the first fill, so the window keeps that
    // size.
    setFixedSize(sizeHint());
}

// date is written back either way. After a cancel, done has set it to the opening value.
bool ChoisirDate::appeler(qint32& date, QWidget* parent) {
    ChoisirDate fenetre(date, parent);
    fenetre.exec();
    date = fenetre.date();
    return fenetre.choisie();
}

void ChoisirDate::afficherMois(int mois, int annee) {
    m_mois = qBound(1, mois, 12);
    m_annee = qBound(Calendrier::PremiereAnnee, annee, Calendrier::DerniereAnnee);
    // The guard stops the three setters from calling afficherMois again through their signals.
    m_remplissage = true;
    m_spinMois->setValue(m_mois);
    m_spinAnnee->setValue(m_annee);
    m_listeMois->setCurrentRow(m_mois - 1);
    m_remplissage = false;
    const QString titre = Calendrier::TitreDuMois(m_mois, m_annee);
    setWindowTitle(titre); // the title line follows
    remplir();
}

void ChoisirDate::remplir() {
    // The old mark is cleared first, because the marked cell may differ from one month to the
    // next.
    marquer(-1);
    const auto jours = Calendrier::CellulesDuMois(m_mois, m_annee);
    for (int i = 0; i < Calendrier::NombreCellules; ++i)
        m_cellules[i]->setText(jours[i] ? QString::number(jours[i]) : QString());
    int jour = 0;
    // Only the day of the opening date is taken. It is looked up in the month shown, and a result
    // of -1 leaves no cell marked.
    DateEnJMA(m_ouverture, &jour, nullptr, nullptr);
    marquer(Calendrier::CelluleDuJour(jour, m_mois, m_annee));
}

// index must be -1 or a valid cell index. Each cell changed is unpolished and polished again so
// the style sheet reads its new "marque" value.
void ChoisirDate::marquer(int index) {
    if (m_marque >= 0) {
        QToolButton* ancienne = m_cellules[m_marque];
        ancienne->setProperty("marque", false);
        ancienne->style()->unpolish(ancienne);
        ancienne->style()->polish(ancienne);
    }
    m_marque = index;
    if (index >= 0) {
        QToolButton* cellule = m_cellules[index];
        cellule->setProperty("marque", true);
        cellule->style()->unpolish(cellule);
        cellule->style()->polish(cellule);
    }
}

void ChoisirDate::cliquerCellule(int index) {
    // The cells are recomputed for the month shown, and a 0 means an empty cell.
    const int jour = Calendrier::CellulesDuMois(m_mois, m_annee)[index];
    if (jour == 0) return;
    choisir(DateSerie(jour, m_mois, m_annee));
}

// m_choisie is set before accept, so done keeps this date.
void ChoisirDate::choisir(qint32 date) {
    m_date = date;
    m_choisie = true;
    accept();
}

// Each way of closing passes through here. Without a pick, the date returns to its value at
// opening.
void ChoisirDate::done(int r) {
    if (!m_choisie) m_date = m_ouverture;
    QDialog::done(r);
}
