/*
 * Kad's main window, whose central widget is the working zone that holds the summary and the other
 * work windows. Start-up has two phases: sauvegarder sets m_demarrage and runs the backup copies
 * on a worker thread while a status line shows their progress, then afficher clears the flag. The
 * summary is opened by ouvert, which the first show schedules and which waits for afficher while
 * start-up lasts. Moves, resizes and a Repositionner notification hand the frame's rectangle to
 * EspaceTravail and place the listed windows again. Closing is refused during start-up and
 * otherwise needs confirmation.
 */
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
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>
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

void Cadre::definirSommaireADroite(bool aDroite) {
    EspaceTravail::instance().definirSommaireADroite(aDroite);
}

void Cadre::afficher() {
    m_demarrage = false;
    // If ouvert already ran during the backup, it only noted that it had to wait; it is queued
    // again here after m_demarrage is false, so this time the summary opens.
    if (m_sommaireAttendu) {
        m_sommaireAttendu = false;
        QTimer::singleShot(0, this, &Cadre::ouvert);
    }
    show();
}

void Cadre::sauvegarder(const CopiesSauvegarde& copies) {
    m_demarrage = true;
    auto* ligne = new QStatusBar(this);
    ligne->setObjectName(QStringLiteral("ligneSauvegarde"));
    ligne->setSizeGripEnabled(false);
    auto* texte =
        new QLabel(QStringLiteral("Sauvegarde automatique des fichiers de données en cours..."), ligne);
    texte->setObjectName(QStringLiteral("texteSauvegarde"));
    auto* barre = new QProgressBar(ligne);
    barre->setObjectName(QStringLiteral("barreSauvegarde"));
    barre->setRange(0, 0); // busy until the first file is told
    ligne->addWidget(texte, 1);
    ligne->addPermanentWidget(barre);
    setStatusBar(ligne);
    show();

    // The copies tell each file from their thread; the line shows it in this one.
    QEventLoop boucle;
    QThread* fil = QThread::create([this, &copies] {
        copies([this](const QString& fichier, int rang, int nombre) {
            QMetaObject::invokeMethod(
                this, [this, fichier, rang, nombre] { avancementSauvegarde(fichier, rang, nombre); },
                Qt::QueuedConnection);
        });
    });
    connect(fil, &QThread::finished, &boucle, &QEventLoop::quit);
    fil->start();
    // The local loop delivers the queued progress calls and keeps the frame painted, while
    // ExcludeUserInputEvents keeps clicks and keys out until the copies end and finished quits the
    // loop.
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
    fil->wait();
    delete fil;

    const QPointer<QStatusBar> fin(ligne);
    // The QPointer turns null if removing the line has already deleted it, and deleting a null
    // pointer does nothing.
    setStatusBar(nullptr);
    delete fin; // at once, whether or not the frame has let it go
}

void Cadre::avancementSauvegarde(const QString& fichier, int rang, int nombre) {
    auto* texte = findChild<QLabel*>(QStringLiteral("texteSauvegarde"));
    auto* barre = findChild<QProgressBar*>(QStringLiteral("barreSauvegarde"));
    if (!texte || !barre) return; // told after the line has gone
    texte->setText(
        QStringLiteral("Sauvegarde automatique des fichiers de données en cours : %1").arg(fichier));
    // Example: file 3 of 8 sets the range to 0..8 and the value to 2, so the bar shows the files
    // finished before this one.
    barre->setRange(0, nombre);
    barre->setValue(rang - 1);
}

void Cadre::lireRectangle() {
    // The rectangle's top-left is the frame's position, and its size is that of the central zone,
    // not of the whole window.
    EspaceTravail::instance().definirCadre(QRect(pos(), centralWidget()->size()));
}

void Cadre::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // m_ouvert lets only the first show schedule ouvert, so showing the frame again later does not
    // create a second summary.
    if (!m_ouvert) {
        m_ouvert = true;
        // Once the window system has placed the frame.
        QTimer::singleShot(0, this, &Cadre::ouvert);
    }
}

void Cadre::ouvert() {
    // No window that works on the data opens before the start-up has ended.
    if (m_demarrage) {
        m_sommaireAttendu = true;
        return;
    }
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
    // The backup and the rest of the start-up are not left half done.
    if (m_demarrage) {
        e->ignore();
        return;
    }
    // A close that comes after the exit was already confirmed passes without asking again.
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
    // The windows are closed before the frame's files, so none is still working on the data when
    // the files close.
    ListeFenetres::instance().fermerTout();
    FermerFichiersDuCadre(m_donnees);
    e->accept();
}
