#pragma once

#include "staff/parametres.h"
#include "store/donnees.h"
#include "store/reseaux.h"
#include "widgets/fenetretravail.h"

#include <QList>

class GrilleAbsences;
class QCheckBox;
class QComboBox;
class QLabel;
class PageHeuresSup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The parameters window: terminals in use with their names and telephone numbers, the modem
// type, what the terminals show, the side of the summary column and the overtime rules. It creates the single
// PARAMETRE record on a new installation and changes it afterwards.
class SaisieParametre : public FenetreTravail {
    Q_OBJECT

public:
    explicit SaisieParametre(Donnees& donnees, QWidget* parent = nullptr);
    ~SaisieParametre() override;

    bool creation() const { return m_creation; }

public slots:
    void ok();
    void annuler();

public:
    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes();
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    void accepter() override { ok(); }
    void fermer() override { annuler(); }

private:
    QWidget* construirePointeuses();
    QWidget* construireAffichage();
    QWidget* construireDivers();
    void montrer(const PARAMETRE& p);
    PARAMETRE lireControles() const;
    AdressesReseau lireAdresses() const;
    std::array<bool, NombreTerminaux> parReseau() const;
    // A terminal ticked "par le réseau" without a host: the operator is told, OK goes no further.
    bool adressesCompletes();
    // Overtime rules that cannot be read: the operator is told, OK goes no further.
    bool heuresSupCorrectes();
    // The list of absences checked before OK writes it: a refusal is told, OK goes no further.
    bool absencesAcceptees();
    void appliquerActivation();
    void remplirModems();
    void allerAuPremierControle();
    void terminer(bool ecrit);

    Donnees& m_donnees;
    FichiersAcquis m_fichiers;
    bool m_creation = false;
    bool m_ecrit = false;
    bool m_positionOuverture = false; // summary side when the window opened
    PARAMETRE m_enregistrement;       // fields without a control, and the modem chosen
    PARAMETRE m_copie;                // the record as read, for the change test
    QStringList m_modems;
    AdressesReseau m_adresses; // as read, kept apart from PARAMETRE (store/reseaux.h)

    QTabWidget* m_onglets = nullptr;
    QList<QCheckBox*> m_terminal;
    QList<QLineEdit*> m_identification;
    QList<QLabel*> m_inviteTelephone; // index 0 unused (no telephone for the local terminal)
    QList<QLineEdit*> m_telephone;    // index 0 unused
    // The network way of terminals 2 to 16 (index 0 unused): ticked, host, TCP port, RFC 2217.
    QList<QCheckBox*> m_reseau;
    QList<QLineEdit*> m_hote;
    QList<QLabel*> m_invitePort;
    QList<QSpinBox*> m_portTcp;
    QList<QCheckBox*> m_rfc2217;
    QLabel* m_inviteModem = nullptr;
    QComboBox* m_modem = nullptr;
    QLineEdit* m_messageDefaut = nullptr;
    QRadioButton* m_ligne1D = nullptr;
    QRadioButton* m_ligne1C = nullptr;
    QRadioButton* m_ligne1N = nullptr;
    QRadioButton* m_ligne2C = nullptr;
    QRadioButton* m_ligne2N = nullptr;
    QList<QCheckBox*> m_useMessageDefaut;
    QList<QLineEdit*> m_message;
    QCheckBox* m_positionSommaire = nullptr;
    PageHeuresSup* m_heuresSup = nullptr;
    GrilleAbsences* m_absences = nullptr;
    int m_ongletAbsences = 0;
    QPushButton* m_ok = nullptr;
    QPushButton* m_annuler = nullptr;
};
