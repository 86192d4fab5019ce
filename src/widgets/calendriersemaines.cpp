/*
 * A modal dialog for picking an ISO week by browsing a year and a month. The constructor keeps the
 * week and year it receives, builds the controls and opens on the month in which that week is
 * filed. Every change of year or month goes through afficher. afficher clamps the values, rebuilds
 * the week table only when the year changes and sets the controls under the m_remplissage guard,
 * so their signals do not call it back. A pick goes through choisir, which records the week and
 * accepts. done puts back the received values when nothing was picked, and appeler wraps the whole
 * exchange for a caller's variables.
 */
#include "widgets/calendriersemaines.h"

#include "punches/dates.h"
#include "widgets/encadrement.h"
#include "widgets/moiscalendrier.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The week rows are built once, and a month with fewer weeks hides the rows it does not use.
constexpr int NombreLignes = 5;

// The label lets mouse events through, so a click on its text reaches the push button under it and
// emits clicked.
QLabel* texteDansBouton(const QString& nom, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

CalendrierSemaines::CalendrierSemaines(qint32 semaine, qint32 annee, QWidget* parent)
    : QDialog(parent)
    , m_spinAnnee(new QSpinBox(this))
    , m_spinMois(new QSpinBox(this))
    , m_choixMois(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("CalendrierSemaines"));
    setModal(true);

    // The values are kept exactly as given, even out of range, so that done can hand them back
    // unchanged when the dialog closes without a pick.
    m_semaineRecue = semaine;
    m_anneeRecue = annee;
    // A week outside 1 to 53 or a year outside the calendar's range is replaced by today's week.
    // For example, week 0 or 54 opens on the current week.
    if (semaine < 1 || semaine > 53 || annee < Calendrier::PremiereAnnee || annee > Calendrier::DerniereAnnee)
        SemaineDeDate(Aujourdhui(), &semaine, &annee);
    m_semaine = semaine;
    m_annee = annee;
    m_anneeAffichee = annee;

    m_spinAnnee->setObjectName(QStringLiteral("spinAnnee"));
    m_spinAnnee->setRange(Calendrier::PremiereAnnee, Calendrier::DerniereAnnee);
    m_spinAnnee->setWrapping(true);
    m_spinMois->setObjectName(QStringLiteral("spinMois"));
    m_spinMois->setRange(1, 12);
    m_spinMois->setWrapping(true);

    auto* haut = new QGridLayout;
    auto* lAnnee = new QLabel(QStringLiteral("Année:"), this);
    lAnnee->setBuddy(m_spinAnnee);
    auto* lMois = new QLabel(QStringLiteral("Mois:"), this);
    lMois->setBuddy(m_spinMois);
    haut->addWidget(lAnnee, 0, 0);
    haut->addWidget(m_spinAnnee, 0, 1);
    haut->addWidget(lMois, 1, 0);
    haut->addWidget(m_spinMois, 1, 1);
    haut->setColumnStretch(2, 1);

    auto* groupeMois = new QGroupBox(this);
    auto* grilleMois = new QGridLayout(groupeMois);
    const QStringList& noms = Calendrier::NomsDesMois();
    for (int m = 0; m < 12; ++m) {
        auto* choix = new QRadioButton(noms[m], groupeMois);
        choix->setObjectName(QStringLiteral("mois%1").arg(m + 1));
        m_choixMois->addButton(choix, m + 1);
        // The months fill two columns of six. For example, m = 7 (August) lands in row 7 % 6 = 1
        // and column 7 / 6 = 1.
        grilleMois->addWidget(choix, m % 6, m / 6);
    }

    auto* semaines = new QVBoxLayout;
    for (int i = 0; i < NombreLignes; ++i) {
        auto* bouton = new QPushButton(this);
        bouton->setObjectName(QStringLiteral("semaine%1").arg(i + 1));
        // With auto-default off, pressing Enter in the spin boxes does not pick a week row.
        bouton->setAutoDefault(false);
        auto* dedans = new QHBoxLayout(bouton);
        dedans->setContentsMargins(10, 2, 10, 2);
        QLabel* numero = texteDansBouton(QStringLiteral("numero%1").arg(i + 1), bouton);
        // Every number label is three digits wide, so the right-aligned numbers line up across the
        // rows.
        numero->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")));
        numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont gras = numero->font();
        gras.setBold(true);
        numero->setFont(gras);
        QLabel* bornes = texteDansBouton(QStringLiteral("bornes%1").arg(i + 1), bouton);
        dedans->addWidget(numero);
        dedans->addSpacing(8);
        dedans->addWidget(bornes, 1);
        bouton->setMinimumHeight(numero->sizeHint().height() + 10);
        bouton->setMinimumWidth(
            fontMetrics().horizontalAdvance(QStringLiteral("00  00/00/0000 au 00/00/0000")) + 40);
        // Only the row index is captured. The week is looked up in m_lignes at click time, because
        // the rows change with the month shown.
        connect(bouton, &QPushButton::clicked, this, [this, i] { choisirLigne(i); });
        semaines->addWidget(bouton);
        m_boutons.append(bouton);
        m_numeros.append(numero);
        m_bornes.append(bornes);
    }
    semaines->addStretch();

    auto* raccourcis = new QHBoxLayout;
    auto* precedente = new QPushButton(QStringLiteral("Semaine précédente"), this);
    precedente->setObjectName(QStringLiteral("semainePrecedente"));
    precedente->setAutoDefault(false);
    auto* cette = new QPushButton(QStringLiteral("Cette semaine"), this);
    cette->setObjectName(QStringLiteral("cetteSemaine"));
    cette->setAutoDefault(false);
    raccourcis->addWidget(precedente);
    raccourcis->addWidget(cette);
    connect(precedente, &QPushButton::clicked, this, [this] {
        qint32 s = 0, a = 0;
        // Seven days before today always falls in the previous week. SemaineDeDate also returns
        // the year, so a week in the previous year carries that year.
        SemaineDeDate(Aujourdhui() - 7, &s, &a);
        choisir(s, a);
    });
    connect(cette, &QPushButton::clicked, this, [this] {
        qint32 s = 0, a = 0;
        SemaineDeDate(Aujourdhui(), &s, &a);
        choisir(s, a);
    });

    auto* gauche = new QVBoxLayout;
    gauche->addLayout(haut);
    gauche->addWidget(groupeMois);
    gauche->addStretch();
    auto* milieu = new QHBoxLayout;
    milieu->addLayout(gauche);
    milieu->addSpacing(8);
    milieu->addLayout(semaines);
    auto* tout = new QVBoxLayout;
    tout->addLayout(milieu);
    tout->addLayout(raccourcis);
    Encadrer(this, tout);

    // afficher sets these spin boxes itself. Without the m_remplissage test, each of its setValue
    // calls would run afficher again.
    connect(m_spinAnnee, &QSpinBox::valueChanged, this, [this](int a) {
        if (!m_remplissage) afficher(m_mois, a);
    });
    connect(m_spinMois, &QSpinBox::valueChanged, this, [this](int m) {
        if (!m_remplissage) afficher(m, m_anneeAffichee);
    });
    // The button id is the month number 1 to 12 given in addButton.
    connect(m_choixMois, &QButtonGroup::idClicked, this, [this](int m) { afficher(m, m_anneeAffichee); });

    // The table is built for the starting year before the first afficher call. afficher then finds
    // the year unchanged and does not rebuild it.
    m_table = TableSemaines(m_annee);
    afficher(MoisDeLaSemaine(m_table, m_semaine), m_annee);
}

// The caller's variables are written back whether or not a week was picked. After a cancel, done
// has already restored the received values, so the variables stay as passed.
bool CalendrierSemaines::appeler(qint32& semaine, qint32& annee, QWidget* parent) {
    CalendrierSemaines fenetre(semaine, annee, parent);
    fenetre.exec();
    semaine = fenetre.semaine();
    annee = fenetre.annee();
    return fenetre.choisie();
}

void CalendrierSemaines::afficher(int mois, int annee) {
    annee = qBound(Calendrier::PremiereAnnee, annee, Calendrier::DerniereAnnee);
    // The week table is rebuilt only when the year changes, or when it is still empty.
    if (annee != m_anneeAffichee || m_table.isEmpty()) {
        m_anneeAffichee = annee;
        m_table = TableSemaines(annee);
    }
    m_mois = qBound(1, mois, 12);
    m_remplissage = true;
    m_spinAnnee->setValue(m_anneeAffichee);
    m_spinMois->setValue(m_mois);
    // m_mois is clamped to 1 to 12, the ids given to the month buttons, so the button always
    // exists.
    m_choixMois->button(m_mois)->setChecked(true);
    m_remplissage = false;
    // The title follows the year shown, for the week number held.
    setWindowTitle(TitreSemaine(m_semaine, m_anneeAffichee));
    remplirLignes();
}

void CalendrierSemaines::remplirLignes() {
    m_lignes = SemainesDuMois(m_table, m_mois);
    for (int i = 0; i < NombreLignes; ++i) {
        const bool utilisee = i < m_lignes.size();
        m_boutons[i]->setVisible(utilisee);
        if (!utilisee) {
            m_numeros[i]->clear();
            m_bornes[i]->clear();
            continue;
        }
        const SemaineAnnee& s = m_lignes[i];
        m_numeros[i]->setText(QString::number(s.numero));
        m_bornes[i]->setText(BornesEnTexte(s));
        // The comparison is on the week number only, so the held week's number is also blue when
        // another year is shown.
        const bool courante = s.numero == m_semaine;
        m_numeros[i]->setStyleSheet(courante ? QStringLiteral("color: #0000ff;")
                                             : QStringLiteral("color: #ff0000;"));
    }
}

void CalendrierSemaines::choisirLigne(int i) {
    // A click on a hidden row is ignored. The year picked is the year shown, not the year held.
    if (i < m_lignes.size()) choisir(m_lignes[i].numero, m_anneeAffichee);
}

// m_choisie is set before accept, so done, which accept calls, keeps the new week and year.
void CalendrierSemaines::choisir(qint32 semaine, qint32 annee) {
    m_semaine = semaine;
    m_annee = annee;
    m_choisie = true;
    accept();
}

// Every close passes through done, whether by accept, reject or the window's close. Unless a week
// was picked, the received values are restored.
void CalendrierSemaines::done(int r) {
    if (!m_choisie) {
        m_semaine = m_semaineRecue;
        m_annee = m_anneeRecue;
    }
    QDialog::done(r);
}
