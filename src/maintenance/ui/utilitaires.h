#pragma once

#include "store/donnees.h"
#include "widgets/fenetretravail.h"

class Donnees;
class QLabel;
class QPushButton;
class QToolButton;

// The window "Utilitaires": the purge of old day records, the manual backup into SaveManu and
// the re-index of the keyed files, each once per opening.
//
// Controls (object names): "textePurge", "lancerPurge", "calendrier", "semaine", "confirmer",
// "avisPurge" (the week brought back to the limit; what "Confirmer" deletes),
// "texteSauvegarde", "sauvegarder", "restaurerSauvegarde" (opens the list of backups to restore),
// "texteIndexage", "indexer", "texteCloture" (the closed pay period), "cloturer", "rouvrir",
// "Fermer". The reason of a reopening is asked in a dialog named "motifReouverture".
class Utilitaires : public FenetreTravail {
    Q_OBJECT

public:
    explicit Utilitaires(Donnees& donnees, QWidget* parent = nullptr);
    ~Utilitaires() override;

    qint32 limite() const { return m_limite; }
    qint32 datePurge() const { return m_datePurge; }
    // The panel texts as the system writes them (line breaks CR LF).
    QString textePurge() const { return m_textePurge; }
    QString texteSauvegarde() const { return m_texteSauvegarde; }
    QString texteIndexage() const { return m_texteIndexage; }

    // Takes the week chosen in the calendar: never later than the limit.
    void choisirSemaine(int semaine, int annee);

private:
    void ouvrirCalendrier();
    void lancerPurge();
    void confirmer();
    void sauvegarder();
    void ouvrirRestauration();
    void indexer();
    void cloturer();
    void rouvrir();
    void afficherCloture();
    void afficherTextes();
    void libererDateSave();

    Donnees& m_donnees;
    FichiersAcquis m_fichiers;
    qint32 m_limite = 0;
    qint32 m_datePurge = 0;
    QString m_textePurge;
    QString m_texteSauvegarde;
    QString m_texteIndexage;

    QLabel* m_labelPurge;
    QLabel* m_labelSauvegarde;
    QLabel* m_labelIndexage;
    QLabel* m_labelCloture;
    QLabel* m_semaine;
    QLabel* m_avisPurge;
    QPushButton* m_lancerPurge;
    QToolButton* m_calendrier;
    QPushButton* m_confirmer;
    QPushButton* m_sauvegarder;
    QPushButton* m_restaurer;
    QPushButton* m_indexer;
    QPushButton* m_cloturer;
    QPushButton* m_rouvrir;
    QPushButton* m_fermer;
};
