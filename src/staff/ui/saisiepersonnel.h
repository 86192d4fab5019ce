#pragma once

#include "staff/fichepersonnel.h"
#include "store/donnees.h"
#include "store/miseajour.h"
#include "store/records.h"
#include "widgets/fenetretravail.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QToolButton;

// What the employee list asks of the form: a new employee, or a change or delete of the one at
// `position` in PERSONNEL (the form reads him again there, under watch for other stations).
struct DemandeFiche {
    enum Requete { Insertion, Modification, Suppression };
    Requete requete = Insertion;
    Position position;
};

// What the form hands back: whether the request was carried out, and where the employee
// created or changed now stands.
struct ResultatFiche {
    bool faite = false;
    Position position;
};

// The employee form: one employee of PERSONNEL created, changed or deleted, as a DemandeFiche
// asks; it leaves a ResultatFiche. A delete is confirmed and done without showing the form.
// After an employee is created, or his employment dates or inactivity periods change, his day
// records from 90 days back are brought into line.
//
// Controls (object names): "carte", "nom", "prenom", "matricule", "arrondiEntree",
// "arrondiSortie", "toleranceEntree", "toleranceSortie", "decalageEntree", "decalageSortie",
// "exempleTitre", "plage1".."plage5", "valeur1".."valeur5", "arrondiSemaine", "seuilHebdo",
// "decalageMinuit", "extension", "nombre", "message", date fields "premierJour", "dernierJour",
// "dateEmbauche", "dateDebauche", "debutInactivite", "finInactivite" each with its calendar
// button "cal" + the field's name with a capital ("calPremierJour"), "debutsPeriodes", "finsPeriodes",
// "ajouterPeriode", "supprimerPeriode", "autorisation1".."autorisation16", "ok", "annuler",
// "avis" (why a field or OK was refused). The inactivity dates are typed or chosen.
class SaisiePersonnel : public FenetreTravail {
    Q_OBJECT

public:
    // Opens the files and prepares the record. A delete request is carried out here; so is the
    // refusal to open without parameters or when the employee can no longer be read.
    SaisiePersonnel(Donnees& donnees, const DemandeFiche& demande, QWidget* parent = nullptr);
    ~SaisiePersonnel() override;

    // The call of the employee list: the form for the request, shown when there is one to show
    // and waited for.
    static ResultatFiche executer(Donnees& donnees, const DemandeFiche& demande);

    // False when there is nothing to show (delete request, no parameters, employee gone).
    bool aAfficher() const { return m_aAfficher; }
    DemandeFiche::Requete requete() const { return m_requete; }
    ResultatFiche resultat() const { return m_resultat; }

    // The periods in the order of the lists.
    QList<Periode> periodes() const { return m_periodes; }

    // "OK" and "Annuler".
    void ok();
    void annuler();

    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes() {
        return CommandesFormulaire(QStringLiteral("Accepter"), QStringLiteral("Annuler"));
    }
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    void accepter() override;
    void fermer() override;

private:
    void construire();
    void afficherFiche();
    void afficherDates();
    void afficherInactivite();
    void afficherPeriodes();
    void arrondiChange(bool entree);
    void montrerExemple(bool entree);
    bool lireChamps();
    bool lireHeures(QLineEdit* champ, int maximum, qint16* valeur);
    // The employee's own weekly threshold: its field, and its reading into the record (false and
    // the reason shown when refused).
    void construireSeuil(QGridLayout* grille, QWidget* contenu);
    bool lireSeuil();
    // The employee number field is blank or holds the number the form derived.
    bool matriculeDerive() const;
    void carteOuMatriculeEntre();
    void choisirDate(qint32* date, qint32* autre, bool premier, bool emploi);
    // The typed inactivity date taken, or refused with a beep and the reason under the form.
    bool lireDateInactivite(QLineEdit* champ);
    void effacerAvis(const QString& invite);
    // Asks before the dates and periods about to be written put days holding punches out of the
    // reports; true when there are none or the user answers Yes.
    bool confirmerJoursEcartes();
    void ajouterPeriode();
    void supprimerPeriode();
    void selectionnerPeriode(int ligne);
    void terminer(bool faite);

    Donnees& m_donnees;
    FichiersAcquis m_fichiers;
    DemandeFiche::Requete m_requete;
    ResultatFiche m_resultat;
    bool m_aAfficher = false;
    bool m_emploiModifie = false;
    bool m_selection = false;
    // The employee number the form last derived from the card.
    QString m_matriculeDerive;

    PERSONNEL m_fiche;
    PERSONNEL m_originale;
    IdentiteEmploye m_instantane;
    PARAMETRE m_parametre;
    qint32 m_debutInactivite = 0;
    qint32 m_finInactivite = 0;
    QList<Periode> m_periodes;

    QSpinBox* m_carte = nullptr;
    QLineEdit* m_nom = nullptr;
    QLineEdit* m_prenom = nullptr;
    QLineEdit* m_matricule = nullptr;
    QComboBox* m_arrondiEntree = nullptr;
    QComboBox* m_arrondiSortie = nullptr;
    QSpinBox* m_toleranceEntree = nullptr;
    QSpinBox* m_toleranceSortie = nullptr;
    QSpinBox* m_decalageEntree = nullptr;
    QSpinBox* m_decalageSortie = nullptr;
    QLabel* m_exempleTitre = nullptr;
    QLabel* m_avis = nullptr;
    QList<QLabel*> m_plages;
    QList<QLabel*> m_valeurs;
    QComboBox* m_arrondiSemaine = nullptr;
    QLineEdit* m_seuilHebdo = nullptr;
    QLineEdit* m_decalageMinuit = nullptr;
    QLineEdit* m_extension = nullptr;
    QComboBox* m_nombre = nullptr;
    QLineEdit* m_message = nullptr;
    QLineEdit* m_premierJour = nullptr;
    QLineEdit* m_dernierJour = nullptr;
    QLineEdit* m_dateEmbauche = nullptr;
    QLineEdit* m_dateDebauche = nullptr;
    QLineEdit* m_champDebutInactivite = nullptr;
    QLineEdit* m_champFinInactivite = nullptr;
    QListWidget* m_debuts = nullptr;
    QListWidget* m_fins = nullptr;
    QList<QCheckBox*> m_autorisations;
};
