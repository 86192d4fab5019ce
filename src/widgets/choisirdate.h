#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QSpinBox;
class QToolButton;

// The calendar date picker: a small modal window showing one month, Monday first, from which
// the user picks a day. It works on a date variable of its caller, changed in place: the day
// picked, or its value at opening when the window is closed without a pick.
//
// Controls (object names): "titre", "mois" (list of the twelve months), "spinMois",
// "spinAnnee", "cellule1" to "cellule37", "hier", "aujourdhui", "demain".
class ChoisirDate : public QDialog {
    Q_OBJECT

public:
    // A date of 0 opens on today.
    explicit ChoisirDate(qint32 date, QWidget* parent = nullptr);

    // Opens the picker on `date` and waits; true when a day was picked. Either way `date`
    // holds the result afterwards (today when it was 0 and nothing was picked).
    static bool appeler(qint32& date, QWidget* parent = nullptr);

    // The day picked, else the date at opening.
    qint32 date() const { return m_date; }
    qint32 dateOuverture() const { return m_ouverture; }
    bool choisie() const { return m_choisie; }

    int moisAffiche() const { return m_mois; }
    int anneeAffichee() const { return m_annee; }
    // Index 0 to 36 of the marked cell, -1 when none.
    int celluleMarquee() const { return m_marque; }

    void afficherMois(int mois, int annee);

protected:
    void done(int r) override;

private:
    void remplir();
    void marquer(int index);
    void cliquerCellule(int index);
    void choisir(qint32 date);

    qint32 m_date = 0;
    qint32 m_ouverture = 0;
    bool m_choisie = false;
    int m_mois = 1;
    int m_annee = 2000;
    int m_marque = -1;
    bool m_remplissage = false;

    QLabel* m_titre = nullptr;
    QListWidget* m_listeMois;
    QSpinBox* m_spinMois;
    QSpinBox* m_spinAnnee;
    QList<QToolButton*> m_cellules;
};
