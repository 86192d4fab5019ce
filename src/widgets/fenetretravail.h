#pragma once

#include "widgets/commandesommaire.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QEventLoop;
class QLayout;
class QTimer;

// Base of every working window: it stands on the work rectangle, registers in the open-window
// list when it opens and leaves it when it closes, and answers the notifications of the
// summary window: the buttons it declares (commandesSommaire) and the hooks below.
//
// A window is either started (`demarrer`: shown without blocking, deleted when it closes) or
// called (`appeler`: runs in a local event loop, so the caller's code waits until it has
// closed while the rest of the application stays alive).
class FenetreTravail : public QWidget {
    Q_OBJECT

public:
    // `nom` is the name under which the window registers. Without a parent the window goes
    // into the work zone set by the frame.
    explicit FenetreTravail(const QString& nom, QWidget* parent = nullptr);
    ~FenetreTravail() override;

    QString nom() const { return m_nom; }

    // The frame's central widget, parent of every working window.
    static void definirZone(QWidget* zone);
    static QWidget* zone();

    // Opens the window and returns at once; it is deleted when it closes.
    void demarrer();
    // Opens the window and returns when it has closed.
    void appeler();

    bool estDemarree() const { return m_demarree; }
    bool estOuverte() const { return m_ouverte; }

    // The summary's buttons while this window is on top; command k runs the action declared for
    // slot k. A window that declares nothing has slot 13 "Quitter", which closes it.
    virtual CommandesSommaire commandesSommaire() const { return CommandesParDefaut(); }

signals:
    // Emitted once, when the window has closed and left the open-window list.
    void fermee();

protected:
    // Cuts the signals of the window's own controls to it. A derived window whose slots react to
    // focus or selection calls it first in its destructor: a window destroyed while shown loses
    // its focus during the base destructor, when its own slots must no longer run.
    void detacherControles();
    // Lays out a compact panel in a frame under a title line, centred across the work rectangle
    // at a fixed distance from its top: the panel never moves when its texts grow.
    void centrerPanneau(QLayout* panneau, const QString& titre);
    static constexpr int MargeHautPanneau = 40; // px
    // Long work in slices between repaints: `pas` runs again and again until it returns true
    // (finished) or a slice has lasted DureeTranche; then `apresTranche` shows the progress,
    // told whether the work is finished. The next slice follows on a timer. The slices stop
    // when the work is finished, when the window is no longer open, or on arreterTranches().
    static constexpr int DureeTranche = 40; // ms
    void travaillerParTranches(std::function<bool()> pas, std::function<void(bool fini)> apresTranche);
    void arreterTranches();
    // Summary button 1 of a form (notification 1024). Nothing by default.
    virtual void accepter() {}
    // Summary button 13 (notification 1025): closes by default.
    virtual void fermer() { close(); }
    // Whether the window may close now; a refusal keeps it open and listed.
    virtual bool peutFermer() { return true; }
    // Called after the window has been placed again on the work rectangle.
    virtual void repositionnee() {}

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ouvrir();
    void placer();

    QString m_nom;
    bool m_demarree = false;
    bool m_ouverte = false;
    QEventLoop* m_boucle = nullptr;
    QTimer* m_tranches = nullptr;
    static QPointer<QWidget> s_zone;
};
