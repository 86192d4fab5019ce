#include "store/reindex.h"

#include "store/donnees.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

void ReindexerFichiers(Donnees& donnees, const std::function<void(int)>& progression,
                       const std::function<void(double)>& avancement) {
    const bool onoffUtilise = donnees.compteur(donnees.onoff) > 0 && donnees.onoff.estOuvert();
    const bool datesaveUtilise = donnees.compteur(donnees.datesave) > 0 && donnees.datesave.estOuvert();
    donnees.onoff.fermer();
    donnees.datesave.fermer();

    int etape = 0;
    for (Fichier* f : donnees.fichiersReindex()) {
        if (progression) progression(++etape);
        f->envoyer(QStringLiteral("recover=1"));
        const bool dejaOuvert = f->estOuvert();
        const int ouverture = dejaOuvert ? int(AccesRefuse) : f->ouvrir(Acces::ToutRefuse);
        bool reconstruit = false;
        if (ouverture == FichierOk) {
            if (f->verrouiller(2) == FichierOk) {
                f->envoyer(QStringLiteral("FULLBUILD=ON"));
                f->reconstruireCles(avancement);
                reconstruit = true;
            }
            f->deverrouiller();
            f->fermer();
        }
        // Held by another user, or its keys too damaged to open: rebuilt once all the same,
        // others being allowed to read. A missing file is not created.
        if (!reconstruit && ouverture != FichierAbsent) {
            const bool ouvert = !dejaOuvert && f->ouvrir(Acces::EcritureRefusee) == FichierOk;
            f->reconstruireCles(avancement);
            f->envoyer(QStringLiteral("FULLBUILD=ON"));
            if (ouvert) f->fermer();
        }
        f->envoyer(QStringLiteral("recover=1"));
    }

    if (onoffUtilise) donnees.ouvrirStandard(donnees.onoff);
    if (datesaveUtilise) donnees.ouvrirStandard(donnees.datesave);
}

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
    QApplication::processEvents();
    const QList<Fichier*> fichiers = donnees.fichiersReindex();
    ReindexerFichiers(
        donnees,
        [&](int etape) {
            barre->setValue(etape);
            nomFichier->setText(QFileInfo(fichiers.value(etape - 1)->chemin()).fileName());
            barreFichier->setValue(0);
            QApplication::processEvents();
        },
        [&](double fraction) {
            barreFichier->setValue(int(fraction * 100));
            QApplication::processEvents();
        });
    fenetre.close();
}
