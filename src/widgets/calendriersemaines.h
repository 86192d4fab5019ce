#pragma once

#include "widgets/semainesannee.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;

// The week calendar "Calendrier semaines": a year, a month, then one of the ISO weeks filed
// under that month, each shown with its Monday and Sunday; "Cette semaine" and "Semaine
// précédente" as shortcuts. It works on the caller's week number and year, changed in place
// when a week is chosen and left as received otherwise.
//
// Controls (object names): "spinAnnee", "spinMois", "mois1" to "mois12" (the month choices),
// "semaine1" to "semaine5" (the week rows; "numero<i>" and "bornes<i>" inside each),
// "semainePrecedente", "cetteSemaine", "titre" (the title line inside the border).
class CalendrierSemaines : public QDialog {
    Q_OBJECT

public:
    CalendrierSemaines(qint32 semaine, qint32 annee, QWidget* parent = nullptr);

    // Opens the calendar and waits; true when a week was chosen.
    static bool appeler(qint32& semaine, qint32& annee, QWidget* parent = nullptr);

    qint32 semaine() const { return m_semaine; }
    qint32 annee() const { return m_annee; }
    bool choisie() const { return m_choisie; }

    int moisAffiche() const { return m_mois; }
    int anneeAffichee() const { return m_anneeAffichee; }
    // The weeks of the rows shown, in order.
    QList<SemaineAnnee> lignes() const { return m_lignes; }

    void afficher(int mois, int annee);

protected:
    void done(int r) override;

private:
    void remplirLignes();
    void choisirLigne(int i);
    void choisir(qint32 semaine, qint32 annee);

    qint32 m_semaine = 0;
    qint32 m_annee = 0;
    qint32 m_semaineRecue = 0;
    qint32 m_anneeRecue = 0;
    bool m_choisie = false;
    int m_mois = 1;
    int m_anneeAffichee = 0;
    bool m_remplissage = false;
    QList<SemaineAnnee> m_table;
    QList<SemaineAnnee> m_lignes;

    QSpinBox* m_spinAnnee;
    QSpinBox* m_spinMois;
    QButtonGroup* m_choixMois;
    QList<QPushButton*> m_boutons;
    QList<QLabel*> m_numeros;
    QList<QLabel*> m_bornes;
};
