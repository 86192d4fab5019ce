#pragma once

#include "widgets/fenetretravail.h"

#include <QTimer>
#include <memory>

class Donnees;
class ImportOrigine;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// The import window: it reads the raw punch file into the day records by itself on the third
// tick of its timer, lists the punches it could not file, and archives the raw file and closes
// when every punch was filed; otherwise the operator chooses [GARDER] (keep the raw file for a
// later pass) or [SUPPRIMER] (archive it, dropping the listed punches). Called: it runs while
// its caller waits. The summary's Garder presses [GARDER], its Supprimer [SUPPRIMER].
class TransfertOrigine : public FenetreTravail {
    Q_OBJECT

public:
    // Opens the import; without any window when the raw file holds no record or cannot be
    // opened. Returns when the window has closed; true when it opened.
    static bool executer(Donnees& donnees, QWidget* parent = nullptr);

    // The explanation shown when some punches could not be filed (lines ended by CR LF).
    static QString explication();

    // Ticks of the window's timer, in milliseconds; the pass starts on the third.
    static constexpr int PeriodeMinuterie = 50;

    TransfertOrigine(Donnees& donnees, std::unique_ptr<ImportOrigine> import, QWidget* parent = nullptr);
    ~TransfertOrigine() override;

    const ImportOrigine& import() const { return *m_import; }

    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes() {
        return CommandesFormulaire(QStringLiteral("Garder"), QStringLiteral("Supprimer"));
    }
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    // Summary button 1, Garder.
    void accepter() override;
    // Summary button 13, Supprimer; at the end of the application (the window is then no longer
    // listed) the raw file is kept rather than archived behind the operator's back.
    void fermer() override;

private:
    void tic();
    void lancer();
    void apresTranche(bool fini);
    void finDePasse();
    void supprimer();
    void garder();
    void afficherPersonne();

    Donnees& m_d;
    std::unique_ptr<ImportOrigine> m_import;
    QTimer m_minuterie;
    int m_tics = 0;
    bool m_termine = false;

    QTreeWidget* m_liste;
    QGroupBox* m_groupe;
    QFrame* m_cadre;
    QProgressBar* m_barre;
    QLabel* m_invite;
    QLabel* m_carte;
    QLabel* m_nom;
    QLabel* m_explication;
    QPushButton* m_lancer;
    QPushButton* m_supprimer;
    QPushButton* m_garder;
};
