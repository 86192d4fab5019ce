/*
 * Lets the user set the PC's date and time: the window shows the live clock, refreshed by the
 * timer every PeriodeMinuterie ms, beside a new date and time that the user edits. executer builds
 * the window, waits through appeler and reports whether the clock was set. ok hands the chosen
 * date and time to Horloge::courante().regler and, on refusal, keeps the window open; only a
 * successful setting sets m_regle. ok and annuler share m_fini, so the first of them to finish the
 * window decides the result.
 */
#include "terminal/ui/heureordinateur.h"

#include "punches/dates.h"
#include "store/dialogue.h"
#include "store/horloge.h"
#include "widgets/choisirdate.h"
#include "widgets/nomsfenetres.h"
#include "widgets/ressources.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Returns false when the window closed through annuler or without a successful ok, because m_regle
// is set only after regler succeeds.
bool Heure_ordinateur::executer(QWidget* parent) {
    Heure_ordinateur fenetre(parent);
    fenetre.appeler();
    return fenetre.regle();
}

Heure_ordinateur::Heure_ordinateur(QWidget* parent)
    : FenetreTravail(NomFenetre::Heure_ordinateur, parent)
    , m_date(Aujourdhui())
    , m_dateCourante(new QLabel(this))
    , m_heureCourante(new QLabel(this))
    , m_nouvelleDate(new QLineEdit(this))
    , m_calendrier(new QToolButton(this))
    , m_nouvelleHeure(new QTimeEdit(this))
    , m_horlogeParlante(new QLabel(QStringLiteral("Horloge parlante: 3699"), this))
    , m_ok(new QPushButton(QStringLiteral("ok"), this))
    , m_annuler(new QPushButton(QStringLiteral("Annuler"), this)) {
    m_dateCourante->setObjectName(QStringLiteral("dateCourante"));
    m_heureCourante->setObjectName(QStringLiteral("heureCourante"));
    m_nouvelleDate->setObjectName(QStringLiteral("nouvelleDate"));
    m_nouvelleDate->setReadOnly(true); // changed only through the calendar
    m_calendrier->setObjectName(QStringLiteral("calendrier"));
    m_calendrier->setToolTip(QStringLiteral("Sélection de la date"));
    m_calendrier->setIcon(QIcon(Ressources::icone(QStringLiteral("Dates.ico"))));
    m_nouvelleHeure->setObjectName(QStringLiteral("nouvelleHeure"));
    m_nouvelleHeure->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_nouvelleHeure->setToolTip(QStringLiteral("Heure courante"));
    m_horlogeParlante->setObjectName(QStringLiteral("horlogeParlante"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_annuler->setObjectName(QStringLiteral("annuler"));
    m_ok->setDefault(true);

    QFont grand = m_dateCourante->font();
    // The current date and time are drawn bold at 1.6 times the default size, e.g. 9 points
    // becomes 14.4.
    grand.setPointSizeF(grand.pointSizeF() * 1.6);
    grand.setBold(true);
    m_dateCourante->setFont(grand);
    m_heureCourante->setFont(grand);

    auto* maintenant = new QGroupBox(QStringLiteral("Date et heure du Pc"), this);
    auto* dansMaintenant = new QHBoxLayout(maintenant);
    dansMaintenant->addWidget(m_dateCourante);
    dansMaintenant->addSpacing(16);
    dansMaintenant->addWidget(m_heureCourante);
    dansMaintenant->addStretch();

    auto* nouvelle = new QGroupBox(QStringLiteral("Nouvelle date et heure"), this);
    auto* dansNouvelle = new QHBoxLayout(nouvelle);
    dansNouvelle->addWidget(m_nouvelleDate);
    dansNouvelle->addWidget(m_calendrier);
    dansNouvelle->addSpacing(16);
    dansNouvelle->addWidget(m_nouvelleHeure);
    dansNouvelle->addStretch();

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(m_horlogeParlante);
    boutons->addStretch();
    boutons->addWidget(m_annuler);
    boutons->addWidget(m_ok);

    auto* panneau = new QVBoxLayout;
    panneau->addWidget(maintenant);
    panneau->addWidget(nouvelle);
    panneau->addLayout(boutons);
    centrerPanneau(panneau, QStringLiteral("Mettre le PC à l'heure"));

    connect(m_calendrier, &QToolButton::clicked, this, &Heure_ordinateur::choisirDate);
    connect(m_ok, &QPushButton::clicked, this, &Heure_ordinateur::ok);
    connect(m_annuler, &QPushButton::clicked, this, &Heure_ordinateur::annuler);
    connect(&m_minuterie, &QTimer::timeout, this, &Heure_ordinateur::rafraichir);

    m_nouvelleDate->setText(DateEnTexte(m_date));
    // The new time is a snapshot taken when the window opens and does not follow the clock like
    // the labels above, so waiting before ok sets a time behind the real one.
    m_nouvelleHeure->setTime(Horloge::courante().maintenant().time());
    // Filled once here so the labels are not blank until the first tick.
    rafraichir();
    m_minuterie.start(PeriodeMinuterie);
}

QTime Heure_ordinateur::nouvelleHeure() const {
    return m_nouvelleHeure->time();
}

void Heure_ordinateur::rafraichir() {
    const QDateTime pc = Horloge::courante().maintenant();
    m_dateCourante->setText(pc.toString(QStringLiteral("dd/MM/yyyy")));
    m_heureCourante->setText(pc.toString(QStringLiteral("HH:mm:ss")));
}

void Heure_ordinateur::choisirDate() {
    // ChoisirDate::appeler receives m_date and may change it; the text is rewritten afterwards in
    // either case.
    ChoisirDate::appeler(m_date, this);
    m_nouvelleDate->setText(DateEnTexte(m_date));
}

void Heure_ordinateur::ok() {
    // Once ok or annuler has finished the window, a later ok, from the button or the summary's
    // Accepter, does nothing.
    if (m_fini) return;
    QString erreur;
    if (!Horloge::courante().regler(QDateTime(QDateDe(m_date), nouvelleHeure()), &erreur)) {
        // regler may fail without giving a reason; a generic message is shown instead, and the
        // window stays open for another try.
        if (erreur.isEmpty()) erreur = QStringLiteral("Le système refuse de changer l'heure.");
        Dialogue::afficher(Icone::Stop, QStringLiteral("Heure du Pc"), erreur);
        return;
    }
    // Flags are set and the timer stopped before close, so executer reads regle as true and no
    // tick refreshes a closing window.
    m_fini = true;
    m_regle = true;
    m_minuterie.stop();
    close();
}

void Heure_ordinateur::annuler() {
    // Cancelling leaves m_regle false, so executer returns false.
    if (m_fini) return;
    m_fini = true;
    m_minuterie.stop();
    close();
}
