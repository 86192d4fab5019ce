#pragma once

#include "widgets/fenetretravail.h"

#include <QTime>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

// The PC clock window, called by the transfer window: it shows the PC's date and time, refreshed
// at each tick, and sets them to the new date and time on "ok" (or the summary's Accepter).
// "Annuler" (or the summary's Annuler) leaves the clock untouched. When the system refuses the
// setting, the user is told why and the window stays open.
//
// Controls (object names): "dateCourante", "heureCourante", "nouvelleDate", "calendrier",
// "nouvelleHeure", "horlogeParlante", "ok", "annuler".
class Heure_ordinateur : public FenetreTravail {
    Q_OBJECT

public:
    static constexpr int PeriodeMinuterie = 500; // ms

    explicit Heure_ordinateur(QWidget* parent = nullptr);

    // Opens the window and waits until it closes; true when the clock was set.
    static bool executer(QWidget* parent = nullptr);

    qint32 nouvelleDate() const { return m_date; }
    QTime nouvelleHeure() const;
    bool regle() const { return m_regle; }

public slots:
    void ok();
    void annuler();
    void choisirDate();
    void rafraichir();

public:
    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes() {
        return CommandesFormulaire(QStringLiteral("Accepter"), QStringLiteral("Annuler"));
    }
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    void accepter() override { ok(); }
    void fermer() override { annuler(); }

private:
    qint32 m_date;
    bool m_regle = false;
    bool m_fini = false;
    QTimer m_minuterie;

    QLabel* m_dateCourante;
    QLabel* m_heureCourante;
    QLineEdit* m_nouvelleDate;
    QToolButton* m_calendrier;
    QTimeEdit* m_nouvelleHeure;
    QLabel* m_horlogeParlante;
    QPushButton* m_ok;
    QPushButton* m_annuler;
};
