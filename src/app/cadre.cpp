#include "app/cadre.h"

#include "app/demarrage.h"
#include "app/fenetresommaire.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "widgets/espacetravail.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"
#include "widgets/nomsfenetres.h"
#include "widgets/notifications.h"

#include <QCloseEvent>
#include <QIcon>
#include <QTimer>

Cadre::Cadre(Donnees& donnees, bool sommaireADroite, QWidget* parent)
    : QMainWindow(parent)
    , m_donnees(donnees) {
    setObjectName(QStringLiteral("Cadre"));
    setWindowTitle(QStringLiteral("Kad (Version 1.20)"));
    setWindowIcon(QIcon(QStringLiteral(":/icones/Dates.ico")));
    auto* zone = new QWidget(this);
    zone->setObjectName(QStringLiteral("zoneTravail"));
    setCentralWidget(zone);
    FenetreTravail::definirZone(zone);
    EspaceTravail::instance().definirSommaireADroite(sommaireADroite);
    resize(EspaceTravail::enPixels(640), EspaceTravail::enPixels(400));
}

Cadre::~Cadre() = default;

void Cadre::lireRectangle() {
    EspaceTravail::instance().definirCadre(QRect(pos(), centralWidget()->size()));
}

void Cadre::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!m_ouvert) {
        m_ouvert = true;
        // Once the window system has placed the frame.
        QTimer::singleShot(0, this, &Cadre::ouvert);
    }
}

void Cadre::ouvert() {
    lireRectangle();
    m_sommaire = new FenetreSommaire(centralWidget());
    m_sommaire->setObjectName(NomFenetre::FenetreSommaire);
    connect(m_sommaire, &FenetreSommaire::quitterDemande, this, &QWidget::close);
    ListeFenetres::instance().ajouter(m_sommaire, NomFenetre::FenetreSommaire);
    m_sommaire->ouvrir();
}

void Cadre::repositionner() {
    lireRectangle();
    ListeFenetres::instance().repositionnerTout();
}

bool Cadre::event(QEvent* e) {
    // The parameters window asks for this when it closes, so a new summary side applies at once.
    if (e->type() == QEvent::Type(Notification::Repositionner)) {
        repositionner();
        return true;
    }
    return QMainWindow::event(e);
}

void Cadre::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    if (m_sommaire) repositionner();
}

void Cadre::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (m_sommaire) repositionner();
}

void Cadre::closeEvent(QCloseEvent* e) {
    if (m_ferme) {
        e->accept();
        return;
    }
    const int reponse =
        Dialogue::afficher(Icone::Question, QStringLiteral("Sortie Kad"),
                           QStringLiteral("Confirmez la sortie !"), BoutonOui | BoutonNon, BoutonOui);
    if (reponse != BoutonOui) {
        e->ignore();
        return;
    }
    m_ferme = true;
    ListeFenetres::instance().fermerTout();
    FermerFichiersDuCadre(m_donnees);
    e->accept();
}
