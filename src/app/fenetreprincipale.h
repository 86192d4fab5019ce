#pragma once

#include "widgets/fenetretravail.h"

#include <QPixmap>

class QLabel;

// The home window: the wallpaper and the logo, on top of the list while no working window is
// open. Started by the summary window; it closes only when the application ends.
class FenetrePrincipale : public FenetreTravail {
    Q_OBJECT

public:
    explicit FenetrePrincipale(QWidget* parent = nullptr);

    // The main menu: slot k starts the k-th window of the menu; the quit button stands in slot 13.
    static CommandesSommaire commandes();
    CommandesSommaire commandesSommaire() const override { return commandes(); }

    QLabel* logo() const { return m_logo; }
    // A line at the foot of the window that says why the last button pressed opened nothing;
    // an empty text hides it.
    void annoncer(const QString& texte);
    QString annonce() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void repositionnee() override;

private:
    void centrerLogo();

    QLabel* m_logo;
    QLabel* m_annonce;
    QPixmap m_papierPeint;
};
