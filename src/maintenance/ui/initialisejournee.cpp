/*
 * Runs the daily initialisation with no input from the operator. The constructor opens the
 * initialisation logic and starts a 50 ms timer. On the timer's second tick, `tic` presses
 * "lancer", which starts the work for today and hands it to `travaillerParTranches` one step per
 * slice. After each slice, `apresTranche` moves the bar; once the work is done, it finishes the
 * logic and presses "Fermer". The close then emits `fermee`, whose handler stops the timer and the
 * slices before it finishes and closes the logic, whether the work ended or was cut short.
 */
#include "maintenance/ui/initialisejournee.h"

#include "punches/dates.h"
#include "widgets/nomsfenetres.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

InitialiseJournee::InitialiseJournee(Donnees& donnees, QWidget* parent)
    : FenetreTravail(NomFenetre::InitialiseJournee, parent)
    , m_init(donnees)
    , m_barre(new QProgressBar(this))
    , m_boutonLancer(new QPushButton(QStringLiteral("lancer"), this))
    , m_boutonFermer(new QPushButton(QStringLiteral("Fermer"), this)) {
    m_init.ouvrir();

    m_barre->setObjectName(QStringLiteral("barre"));
    // The range 0..1 only holds the bar until `lancer` learns from the logic how many steps the
    // work has.
    m_barre->setRange(0, 1);
    m_barre->setValue(0);
    m_boutonLancer->setObjectName(QStringLiteral("lancer"));
    m_boutonFermer->setObjectName(QStringLiteral("Fermer"));

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(m_boutonLancer);
    boutons->addWidget(m_boutonFermer);
    boutons->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addStretch();
    principal->addWidget(m_barre);
    principal->addLayout(boutons);
    principal->addStretch();

    connect(m_boutonLancer, &QPushButton::clicked, this, &InitialiseJournee::lancer);
    connect(m_boutonFermer, &QPushButton::clicked, this, &InitialiseJournee::quitter);
    // The slices are stopped before `terminer` and `fermer` are called, so no further step runs on
    // a logic that is being closed.
    connect(this, &FenetreTravail::fermee, this, [this] {
        m_minuterie.stop();
        arreterTranches();
        m_init.terminer();
        m_init.fermer();
    });

    m_minuterie.setInterval(PeriodeMinuterie);
    connect(&m_minuterie, &QTimer::timeout, this, &InitialiseJournee::tic);
    m_minuterie.start();
}

InitialiseJournee::~InitialiseJournee() = default;

void InitialiseJournee::tic() {
    // The first tick does nothing, which lets the window show; the press comes on the second tick,
    // about 100 ms after the constructor.
    if (++m_tics < 2) return;
    m_minuterie.stop();
    m_boutonLancer->click();
}

void InitialiseJournee::lancer() {
    // A second press, or a press while the window is not open, is ignored; `m_lancee` is never
    // reset, so the work starts at most once per window.
    if (m_lancee || !estOuverte()) return;
    m_lancee = true;
    m_minuterie.stop();
    m_boutonLancer->setEnabled(false);
    m_init.commencer(Aujourdhui());
    // `std::max` keeps the range from being empty: with `nombre()` equal to 0 the bar still runs
    // from 0 to 1.
    m_barre->setRange(0, std::max(1, m_init.nombre()));
    m_barre->setValue(0);
    travaillerParTranches([this] { return m_init.avancer(1); }, [this](bool fini) { apresTranche(fini); });
}

void InitialiseJournee::apresTranche(bool fini) {
    // The counter is clamped to the bar's maximum; with `nombre()` at 0 and a counter of 1, the
    // bar shows 1 rather than overflowing its range.
    m_barre->setValue(std::min(m_init.compteur(), m_barre->maximum()));
    if (!fini) return;
    m_init.terminer();
    m_boutonFermer->click();
}

void InitialiseJournee::quitter() {
    // Pressed during the work, it stops after the employee in hand; what was done is written.
    close();
}
