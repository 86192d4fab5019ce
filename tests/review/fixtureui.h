#pragma once

#include "donneestemp.h"
#include "employes.h"
#include "essaifenetres.h"
#include "punches/dates.h"
#include "punches/regles.h"
#include "widgets/espacetravail.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTest>
#include <QWidget>

// What the window tests of the correction grid and the punch list share: a frame with a
// stand-in summary window, a temporary installation, employees and day records.
namespace fixture {

inline Sommaire* LeSommaire() {
    return static_cast<Sommaire*>(ListeFenetres::instance().sommaire());
}

// The frame's work zone with the summary listed.
inline QWidget* OuvrirCadre(int largeur = 1100, int hauteur = 720) {
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
    auto* zone = new QWidget;
    zone->resize(largeur, hauteur);
    zone->show();
    // Focus moves between cells only in the active window.
    QApplication::setActiveWindow(zone);
    FenetreTravail::definirZone(zone);
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), zone->size()));
    ListeFenetres::instance().ajouter(new Sommaire, QStringLiteral("FenetreSommaire"));
    return zone;
}

inline void FermerCadre(QWidget* zone) {
    delete ListeFenetres::instance().sommaire();
    delete zone;
    Traiter();
    ListeFenetres::instance().reinitialiser();
}

// Saves a picture of the window when KAD_CAPTURES names a directory (screenshots by hand).
inline void Capturer(QWidget* w, const QString& nom) {
    const QString dossier = qEnvironmentVariable("KAD_CAPTURES");
    if (dossier.isEmpty() || !w) return;
    QDir().mkpath(dossier);
    w->window()->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

} // namespace fixture
