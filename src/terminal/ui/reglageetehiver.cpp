/*
 * Lets the user pick one of four summer/winter choices and, for those that allow it, the day and
 * time of the change. The radio buttons map to the choices by their position in the Choix table,
 * and a click goes through choisir, which enables the passage group only when EteHiverModifiable
 * holds and then bounds the time to that choice's range. The date is changed only through the
 * calendar and kept in m_date whatever the choice. executer runs the window and writes the three
 * values back to the caller only after ok; ok and annuler are guarded so only the first one
 * counts.
 */
#include "terminal/ui/reglageetehiver.h"

#include "punches/dates.h"
#include "terminal/choixetehiver.h"
#include "widgets/choisirdate.h"
#include "widgets/nomsfenetres.h"
#include "widgets/ressources.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The choices in the order of their buttons, and the letter that names each button.
constexpr EteHiver Choix[] = {EteHiver::Laisser, EteHiver::Sans, EteHiver::Ete, EteHiver::Hiver};
// Lettres runs parallel to Choix: index 2 gives EteHiver::Ete and the object name choixE, and the
// button id is that same index, which the idClicked handler uses to look the choice back up.
constexpr char Lettres[] = "LSEH";

// Converts minutes from midnight to a QTime, e.g. 90 gives 01:30; the constructor bounds its input
// to 0–1439 so the hour stays below 24.
QTime EnTemps(int minutes) {
    return QTime(minutes / 60, minutes % 60);
}
} // namespace

bool Reglage_Ete_Hiver::executer(EteHiver& choix, qint32& date, int& heure, QWidget* parent) {
    Reglage_Ete_Hiver fenetre(choix, date, heure, parent);
    fenetre.appeler();
    // On cancel the caller's three values are left as they were.
    if (!fenetre.confirme()) return false;
    choix = fenetre.choix();
    date = fenetre.date();
    heure = fenetre.heure();
    return true;
}

Reglage_Ete_Hiver::Reglage_Ete_Hiver(EteHiver choix, qint32 date, int heure, QWidget* parent)
    : FenetreTravail(NomFenetre::Reglage_Ete_Hiver, parent)
    , m_choix(choix)
    , m_date(date)
    , m_groupeChoix(new QGroupBox(this))
    , m_boutonsChoix(new QButtonGroup(this))
    , m_groupePassage(new QGroupBox(this))
    , m_dateTexte(new QLineEdit(m_groupePassage))
    , m_calendrier(new QToolButton(m_groupePassage))
    , m_heure(new QTimeEdit(m_groupePassage))
    , m_ok(new QPushButton(QStringLiteral("ok"), this))
    , m_annuler(new QPushButton(QStringLiteral("Annuler"), this)) {
    m_groupeChoix->setObjectName(QStringLiteral("choix"));
    m_groupeChoix->setToolTip(QStringLiteral("Sélection du choix"));
    auto* dansChoix = new QVBoxLayout(m_groupeChoix);
    for (int i = 0; i < 4; ++i) {
        auto* bouton = new QRadioButton(Texte(Choix[i]), m_groupeChoix);
        bouton->setObjectName(QStringLiteral("choix") + QLatin1Char(Lettres[i]));
        m_boutonsChoix->addButton(bouton, i);
        dansChoix->addWidget(bouton);
    }

    m_groupePassage->setObjectName(QStringLiteral("passage"));
    auto* inviteDate = new QLabel(QStringLiteral("&Date:"), m_groupePassage);
    m_dateTexte->setObjectName(QStringLiteral("date"));
    m_dateTexte->setReadOnly(true); // changed only through the calendar
    m_dateTexte->setToolTip(QStringLiteral("Sélectionne la date du passage"));
    // Sized for a five-character text such as 00/00, since montrerDate shows only the first five
    // characters of the date text, plus 24 pixels of margin.
    m_dateTexte->setMaximumWidth(m_dateTexte->fontMetrics().horizontalAdvance(QStringLiteral("00/00")) + 24);
    inviteDate->setBuddy(m_dateTexte);
    m_calendrier->setObjectName(QStringLiteral("calendrier"));
    m_calendrier->setIcon(QIcon(Ressources::icone(QStringLiteral("Dates.ico"))));
    auto* inviteHeure = new QLabel(QStringLiteral("&Heure:"), m_groupePassage);
    m_heure->setObjectName(QStringLiteral("heure"));
    m_heure->setDisplayFormat(QStringLiteral("HH:mm"));
    m_heure->setToolTip(QStringLiteral("Heure du passage"));
    // A stored time outside a day is clamped first, e.g. 1500 gives 23:59 and -5 gives 00:00;
    // choisir below then bounds it to the choice's own range.
    m_heure->setTime(EnTemps(qBound(0, heure, 1439)));
    inviteHeure->setBuddy(m_heure);
    auto* dansPassage = new QGridLayout(m_groupePassage);
    dansPassage->addWidget(inviteDate, 0, 0);
    dansPassage->addWidget(m_dateTexte, 0, 1);
    dansPassage->addWidget(m_calendrier, 0, 2);
    dansPassage->addWidget(inviteHeure, 1, 0);
    dansPassage->addWidget(m_heure, 1, 1);
    dansPassage->setColumnStretch(3, 1);

    m_ok->setObjectName(QStringLiteral("ok"));
    m_annuler->setObjectName(QStringLiteral("annuler"));
    m_ok->setDefault(true);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_annuler);
    boutons->addWidget(m_ok);
    auto* panneau = new QVBoxLayout;
    panneau->addWidget(m_groupeChoix);
    panneau->addWidget(m_groupePassage);
    panneau->addLayout(boutons);
    centrerPanneau(panneau, QStringLiteral("Réglage été / hiver"));

    connect(m_boutonsChoix, &QButtonGroup::idClicked, this, [this](int id) { choisir(Choix[id]); });
    connect(m_calendrier, &QToolButton::clicked, this, &Reglage_Ete_Hiver::choisirDate);
    connect(m_ok, &QPushButton::clicked, this, &Reglage_Ete_Hiver::ok);
    connect(m_annuler, &QPushButton::clicked, this, &Reglage_Ete_Hiver::annuler);

    // Checks the button at the incoming choice's position in Choix; choisir then applies that
    // choice's enabling and time range without waiting for a click.
    m_boutonsChoix->button(static_cast<int>(std::find(std::begin(Choix), std::end(Choix), m_choix) - Choix))
        ->setChecked(true);
    montrerDate();
    choisir(m_choix);
}

// Seconds are dropped: 02:30 gives 150.
int Reglage_Ete_Hiver::heure() const {
    const QTime t = m_heure->time();
    return t.hour() * 60 + t.minute();
}

void Reglage_Ete_Hiver::choisir(EteHiver choix) {
    m_choix = choix;
    m_groupePassage->setEnabled(EteHiverModifiable(choix));
    // For a choice without a passage, the date and time stay untouched while disabled, and they
    // come back, bounded again, if a modifiable choice is picked later.
    if (!EteHiverModifiable(choix)) return;
    // The time is moved before the new range applies, so that a time outside becomes the
    // range's start rather than its nearest end.
    const int heure = HeureEteHiverBornee(choix, this->heure());
    const PlageHeure plage = PlageEteHiver(choix);
    // QTimeEdit clamps setTime to its current range, so the range is opened to the whole day
    // first; otherwise the previous choice's range could clamp the bounded time a second time.
    m_heure->setTimeRange(QTime(0, 0), QTime(23, 59, 59));
    m_heure->setTime(EnTemps(heure));
    m_heure->setTimeRange(EnTemps(plage.min), EnTemps(plage.max));
}

void Reglage_Ete_Hiver::montrerDate() {
    m_dateTexte->setText(DateEnTexte(m_date).left(5));
}

void Reglage_Ete_Hiver::choisirDate() {
    // The calendar button sits in the disabled group, but a direct call to this slot is also
    // ignored then, leaving m_date unchanged.
    if (!m_groupePassage->isEnabled()) return;
    ChoisirDate::appeler(m_date, this);
    montrerDate();
}

void Reglage_Ete_Hiver::ok() {
    // m_confirme is set before close so that executer, reading it after appeler returns, sees the
    // confirmation; m_fini makes a later ok or annuler do nothing.
    if (m_fini) return;
    m_fini = true;
    m_confirme = true;
    close();
}

void Reglage_Ete_Hiver::annuler() {
    // m_confirme stays false, so executer returns false and leaves the caller's values alone.
    if (m_fini) return;
    m_fini = true;
    close();
}
