#pragma once

#include "review/selectionpointage.h"
#include "store/donnees.h"
#include "store/fichier.h"
#include "widgets/fenetretravail.h"

class Donnees;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class VuePointage;

// The punch list: the day records of POINTVAL in a range of dates and cards that pass a status
// filter, in one of four orders chosen by tabs (the tab kept in PAR:TABCORRECTION). "Nouveau",
// "Modifier" and "Supprimer" call the correction grid and reload the list after it.
//
// Controls (object names): "onglets", "liste" (the rows), "dateDebut", "dateFin",
// "calendrierDebut", "calendrierFin", "semainesDebut", "semainesFin", "semaineDebut",
// "semaineFin" (the week texts), "employeDebut", "employeFin", "filtres", "nouveau",
// "modifier", "supprimer", "fermer".
class TablePointage : public FenetreTravail {
    Q_OBJECT

public:
    // The list, ready to start; nullptr when there is no parameter record or no employee.
    static TablePointage* nouvelle(Donnees& donnees, QWidget* parent = nullptr);
    ~TablePointage() override;

    const SelectionPointage& selection() const { return m_selection; }
    VuePointage* vue() const { return m_vue; }

    void choisirOnglet(int onglet);
    void choisirFiltre(FiltreStatut filtre);
    // The pickers' results, as if chosen there.
    void choisirDateDebut(qint32 date);
    void choisirDateFin(qint32 date);
    void choisirSemaineDebut(qint32 semaine, qint32 annee);
    void choisirSemaineFin(qint32 semaine, qint32 annee);
    // The first (debut) or last employee of the range.
    void choisirEmploye(bool debut, qint16 carte);

    // "Nouveau", "Modifier", "Supprimer".
    void nouveau();
    void modifier();
    void supprimer();

    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes();
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    bool peutFermer() override;

private:
    TablePointage(Donnees& donnees, QWidget* parent);
    void construire();
    bool remplirSelecteurs();
    void afficherSelection();
    void recharger(const Position& garder = {});
    void echecLecture(const ErreurFichier& erreur);
    void terminer();

    Donnees& m_donnees;
    FichiersAcquis m_fichiers; // PARAMETRE, PERSONNEL and POINTVAL while the list is open
    SelectionPointage m_selection;
    bool m_echec = false;
    bool m_pret = false;
    bool m_miseAJour = false;

    QTabBar* m_onglets = nullptr;
    VuePointage* m_vue = nullptr;
    QLineEdit* m_dateDebut = nullptr;
    QLineEdit* m_dateFin = nullptr;
    QLabel* m_semaineDebut = nullptr;
    QLabel* m_semaineFin = nullptr;
    QComboBox* m_employeDebut = nullptr;
    QComboBox* m_employeFin = nullptr;
    QListWidget* m_filtres = nullptr;
    QPushButton* m_nouveau = nullptr;
    QPushButton* m_modifier = nullptr;
    QPushButton* m_supprimer = nullptr;
    QPushButton* m_fermer = nullptr;
};
