/*
 * Shows a modal progress window while ReindexerFichiers runs on the calling thread: an overall bar
 * counting steps 0 to 6, and below it the name and progress of the current file. Both callbacks
 * update the widgets and call processEvents, since no event loop runs during the work. The window
 * is a stack object: its child widgets are destroyed with it when the function returns.
 */
#include "store/ui/reindexfichiers.h"

#include "store/donnees.h"
#include "store/reindex.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

void ReindexFichiers(Donnees& donnees) {
    QWidget fenetre(nullptr, Qt::Dialog | Qt::WindowTitleHint);
    fenetre.setObjectName(QStringLiteral("ReindexFichiers"));
    fenetre.setWindowTitle(QStringLiteral("Reconstruction des index sur les fichiers"));
    fenetre.setWindowModality(Qt::ApplicationModal);
    auto* disposition = new QVBoxLayout(&fenetre);
    auto* texte = new QLabel(QStringLiteral("Reconstruction des index sur les fichiers"), &fenetre);
    auto* barre = new QProgressBar(&fenetre);
    barre->setObjectName(QStringLiteral("progression"));
    barre->setRange(0, 6);
    barre->setValue(0);
    barre->setFormat(QStringLiteral("%v / %m"));
    // The day records can take most of the time: their own progress moves meanwhile.
    auto* nomFichier = new QLabel(&fenetre);
    nomFichier->setObjectName(QStringLiteral("fichier"));
    auto* barreFichier = new QProgressBar(&fenetre);
    barreFichier->setObjectName(QStringLiteral("progressionFichier"));
    barreFichier->setRange(0, 100);
    barreFichier->setValue(0);
    disposition->addWidget(texte);
    disposition->addWidget(barre);
    disposition->addWidget(nomFichier);
    disposition->addWidget(barreFichier);
    fenetre.resize(360, 130);
    fenetre.show();
    // Processes events once before the work starts, so the window is painted.
    QApplication::processEvents();
    const QList<Fichier*> fichiers = donnees.fichiersReindex();
    ReindexerFichiers(
        donnees,
        [&](int etape) {
            barre->setValue(etape);
            // Step N names the file at index N − 1 of fichiersReindex and restarts the file bar at
            // 0.
            nomFichier->setText(QFileInfo(fichiers.value(etape - 1)->chemin()).fileName());
            barreFichier->setValue(0);
            QApplication::processEvents();
        },
        [&](double fraction) {
            // The fraction is truncated to a whole percent: 0.456 shows 45.
            barreFichier->setValue(int(fraction * 100));
            QApplication::processEvents();
        });
    fenetre.close();
}
