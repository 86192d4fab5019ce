#pragma once

#include "store/donnees.h"
#include "store/records.h"
#include "terminal/cycletransfert.h"
#include "terminal/journal.h"
#include "widgets/fenetretravail.h"

#include <QList>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <array>

class Donnees;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
class TravailleurTransfert;

// The transfer window: it lists the terminals in use four to a page, searches the local
// terminal and the modem on the third tick of its timer, and on "transfert" collects the
// punches of every terminal into the raw punch file and programs the terminals. When it closes
// it writes the ports found back into PARAMETRE and runs the import of the raw punch file.
//
// The serial work runs on a thread of its own (TravailleurTransfert); the window redraws after
// each step it reports. While that work runs the buttons wait, and "Annuler" closes the window
// once the current terminal is done.
//
// Controls (object names): "colonne1" to "colonne4", each with "entete", "libelle", "feuVert",
// "feuRouge" and one value per row ("Connection", "Version", ...: the row's caption); "barre",
// "choixHeure", "actions", "erreurs", "transfertTotal", "sansReset", "transfert", "heurePc",
// "eteHiver", "recherche", "annuler".
class FenetreTransfert : public FenetreTravail {
    Q_OBJECT

public:
    static constexpr int PeriodeMinuterie = 100; // ms; the search starts on the third tick
    static const QStringList LibellesLignes;

    explicit FenetreTransfert(Donnees& donnees, QWidget* parent = nullptr);
    ~FenetreTransfert() override;

    // What the window last drew.
    const EtatTransfert& etat() const { return m_etat; }
    const Journal& journal() const { return m_journal; }
    // Whether the serial work is running (search or run).
    bool occupe() const { return m_occupe; }
    // Asked to close while the work was running: it closes once the current terminal is done.
    bool fermetureDemandee() const { return m_fermetureDemandee; }
    int pageAffichee() const { return m_page; }
    bool transfertTotal() const { return m_transfertTotal; }
    bool sansReset() const { return m_sansReset; }
    EteHiver choixEteHiver() const { return m_choixEteHiver; }

public slots:
    void transfert();
    void heurePc();
    void eteHiver();
    void recherche();
    void annuler();
    void basculerTransfertTotal();
    void basculerSansReset();

signals:
    // The search or the run has ended (tests wait for it).
    void travailTermine();
    // The columns have just been drawn again (after each step of the search or the run).
    void colonnesAffichees();

public:
    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes();
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    void fermer() override { annuler(); }
    bool peutFermer() override;
    void paintEvent(QPaintEvent* e) override;

private:
    void construire();
    int hauteurLigne() const;
    QFrame* construireColonne(int c);
    void tic();
    void occuper(bool occupe);
    void recevoirEtat(const EtatTransfert& etat);
    void rechercheTerminee(bool liste);
    void transfertTermine();
    void progression(int pourcent);
    void montrerMessage(const MessageBoite& message);
    void afficherPage(int page);
    void ajouterLigne(QListWidget* liste, const QString& ligne);
    void arreterTravailleur();
    void ecrireParametre();

    struct Colonne {
        QFrame* cadre = nullptr;
        QLabel* entete = nullptr;
        QLabel* libelle = nullptr;
        QLabel* feuVert = nullptr;
        QLabel* feuRouge = nullptr;
        QLabel* introuvable = nullptr; // beside the lights when the search found no port
        QList<QLabel*> valeurs;
    };

    Donnees& m_d;
    // The files of the window; a file another window already uses is shared.
    FichiersAcquis m_fichiers;
    QPixmap m_papierPeint;
    Journal m_journal;
    QThread m_fil;
    TravailleurTransfert* m_travailleur = nullptr;
    bool m_parametreLu = false;
    PARAMETRE m_parametre;
    EtatTransfert m_etat;

    // Summer/winter choice, its date and time: kept while the window is open.
    EteHiver m_choixEteHiver = EteHiver::Laisser;
    qint32 m_dateEteHiver = 0;
    int m_heureEteHiver = 60;
    bool m_transfertTotal = false;
    bool m_sansReset = false;

    QTimer m_minuterie;
    int m_tics = 0;
    bool m_occupe = false;
    bool m_rechercheFinie = false; // the ports in m_etat are those the search left
    bool m_transfertEnCours = false;
    bool m_fermetureDemandee = false;
    bool m_fermee = false;
    int m_page = 0;

    std::array<Colonne, CycleTransfert::ColonnesParPage> m_colonnes;
    QLabel* m_pageTexte = nullptr;
    QToolButton* m_pagePrecedente = nullptr;
    QToolButton* m_pageSuivante = nullptr;
    QProgressBar* m_barre = nullptr;
    QComboBox* m_choixHeure = nullptr;
    QListWidget* m_actions = nullptr;
    QListWidget* m_erreurs = nullptr;
    QLabel* m_texteTransfertTotal = nullptr;
    QLabel* m_texteSansReset = nullptr;
    QPushButton* m_transfert = nullptr;
    QPushButton* m_heurePc = nullptr;
    QPushButton* m_eteHiver = nullptr;
    QPushButton* m_recherche = nullptr;
    QPushButton* m_annuler = nullptr;
};
