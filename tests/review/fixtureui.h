#pragma once

#include "donneestemp.h"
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

// Entry 1 of the open-window list: takes and counts the refresh notifications (1028).
class Sommaire : public QWidget {
public:
    int rafraichissements = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == Notification::RafraichirBoutons) {
            ++rafraichissements;
            return true;
        }
        return QWidget::event(e);
    }
};

inline Sommaire* LeSommaire() {
    return static_cast<Sommaire*>(ListeFenetres::instance().sommaire());
}

inline void Traiter() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline PERSONNEL Employe(int carte, const QString& nom, const QString& prenom = QStringLiteral("Jean")) {
    PERSONNEL p;
    p.CARTE = qint16(carte);
    p.NOM = nom;
    p.PRENOM = prenom;
    p.MATRICULE = QStringLiteral("%1").arg(carte, 10, 10, QLatin1Char('0'));
    p.NOMBRE = 4;
    p.EXTENSION = 600;
    p.ARRONDI_ENTREE = p.ARRONDI_SORTIE = QStringLiteral("00");
    p.ARRONDI_SEMAINE = QStringLiteral("000");
    p.DATE_EMBAUCHE = DateSerie(1, 1, 2008);
    p.DATE_DEBAUCHE = DateSerie(31, 12, 2099);
    p.AUTORISATION.fill(1);
    return p;
}

// A day record whose three lines hold the same punches.
inline POINTVAL Jour(const PERSONNEL& per, qint32 date, std::initializer_list<int> punches) {
    POINTVAL pov = JourVide(per, date);
    int i = 0;
    for (int m : punches) {
        pov.POINTAGE_ORIGINE[i] = pov.POINTAGE_PROGRAMME[i] = pov.POINTAGE_UTILISATEUR[i] = qint16(m);
        ++i;
    }
    pov.TOTAL = TotalDesPaires(pov.POINTAGE_UTILISATEUR);
    return pov;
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
