#include "store/ui/reindexfichiers.h"

#include "store/reindex.h"

#include <QApplication>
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
    disposition->addWidget(texte);
    disposition->addWidget(barre);
    fenetre.resize(360, 90);
    fenetre.show();
    QApplication::processEvents();
    ReindexerFichiers(donnees, [&](int etape) {
        barre->setValue(etape);
        QApplication::processEvents();
    });
    fenetre.close();
}
