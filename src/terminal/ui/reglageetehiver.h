#pragma once

#include "terminal/choixetehiver.h"
#include "widgets/fenetretravail.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QToolButton;

// The summer/winter window, called by the transfer window: it chooses the change that the next
// runs program into the terminals, and its day and time. "ok" (or the summary's Accepter) gives
// the values back; "Annuler" (or the summary's Annuler) gives nothing back.
//
// Controls (object names): "choix" (group) with "choixL", "choixS", "choixE", "choixH";
// "passage" (group) with "date", "calendrier", "heure"; "ok", "annuler".
class Reglage_Ete_Hiver : public FenetreTravail {
    Q_OBJECT

public:
    Reglage_Ete_Hiver(EteHiver choix, qint32 date, int heure, QWidget* parent = nullptr);

    // Opens the window on the three values and waits until it closes; true when the user
    // confirmed, the values then holding what was chosen.
    static bool executer(EteHiver& choix, qint32& date, int& heure, QWidget* parent = nullptr);

    EteHiver choix() const { return m_choix; }
    qint32 date() const { return m_date; }
    int heure() const; // minutes from midnight
    bool confirme() const { return m_confirme; }

public slots:
    void ok();
    void annuler();
    void choisirDate();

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
    void choisir(EteHiver choix);
    void montrerDate();

    EteHiver m_choix;
    qint32 m_date;
    bool m_confirme = false;
    bool m_fini = false;

    QGroupBox* m_groupeChoix;
    QButtonGroup* m_boutonsChoix;
    QGroupBox* m_groupePassage;
    QLineEdit* m_dateTexte;
    QToolButton* m_calendrier;
    QTimeEdit* m_heure;
    QPushButton* m_ok;
    QPushButton* m_annuler;
};
