#pragma once

#include "store/donnees.h"
#include "widgets/fenetretravail.h"

#include <array>

struct DemandeFiche;
class QLabel;
class QPushButton;
class QTabBar;
class VuePersonnel;

// The employee list: the employees of PERSONNEL in one of three orders chosen by tabs (name,
// card, employee number), the tab remembered in PAR:TABPERSONNEL; creating, changing and
// deleting go through the employee form, which the list calls and waits for.
//
// Controls (object names): "onglets", "liste" (the rows), "comptage" (the count line),
// "creer", "modifier", "supprimer", "fermer".
class TablePersonnel : public FenetreTravail {
    Q_OBJECT

public:
    // The list, ready to start; nullptr when the parameters were never saved (nothing to
    // show, no message) or when the first read fails.
    static TablePersonnel* nouvelle(Donnees& donnees, QWidget* parent = nullptr);
    ~TablePersonnel() override;

    // 1 "Tab nom", 2 "Tab carte", 3 "Tab matricule".
    int onglet() const { return m_onglet; }
    void choisirOnglet(int onglet);

    VuePersonnel* vue() const { return m_vue; }
    QString ligneComptage() const;

    // "Créer", "Modifier", "Supprimer".
    void creer();
    void modifier();
    void supprimer();

    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes();
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    bool peutFermer() override;

private:
    TablePersonnel(Donnees& donnees, QWidget* parent);
    bool charger();
    bool recompter();
    void echecLecture(const ErreurFichier& erreur);
    void terminer();
    // Runs the form and shows its outcome in the list.
    void demander(const DemandeFiche& demande);

    Donnees& m_donnees;
    FichiersAcquis m_fichiers;
    bool m_echec = false;
    int m_onglet = 1;
    std::array<quint8, 16> m_terminaux{};

    QTabBar* m_onglets;
    VuePersonnel* m_vue;
    QLabel* m_comptage;
    QPushButton* m_creer;
    QPushButton* m_modifier;
    QPushButton* m_supprimer;
    QPushButton* m_fermer;
};
