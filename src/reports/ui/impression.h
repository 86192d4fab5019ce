#pragma once

#include "reports/employesimpression.h"
#include "reports/parametresrapport.h"
#include "reports/periodeimpression.h"
#include "store/donnees.h"
#include "widgets/fenetretravail.h"

#include <QList>
#include <functional>
#include <memory>

class BoiteSelecteur;

class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QToolButton;
struct OptionsImpression;

// The print menu "Impression": the eight report kinds, the period by weeks or by dates within
// the limits of the kind, the employees by card, surname or employee number (which also sets
// the order of the report) and the hour format; "Imprimer" runs the chosen report through its
// preview. The window stays open after a report until the user closes it.
//
// Controls (object names): "imprimer", "configImp", "fermer", "sortes" (the kind list),
// "formatMn", "format100e", "debut", "fin" (column headings), "groupeSemaines" with
// "semaineDebut", "calSemaineDebut", "semaineFin", "calSemaineFin" and its selector
// "selectionSemaines"; "groupeDates" with "dateDebut", "calDateDebut", "dateFin", "calDateFin"
// and "selectionDates"; "groupeNumero" with "numeroDebut", "numeroFin" and "triNumero";
// "groupeNom" with "nomDebut", "nomFin" and "triNom"; "groupeMatricule" with "matriculeDebut",
// "matriculeFin" and "triMatricule".
class Impression : public FenetreTravail {
    Q_OBJECT

public:
    // The menu, ready to start; nullptr when the employee file holds no record (no message).
    // `options` belongs to the frame and outlives the window.
    static Impression* nouvelle(Donnees& donnees, OptionsImpression& options, QWidget* parent = nullptr);
    ~Impression() override;

    // What "Imprimer" does with the parameters of the chosen kind: the report run by default.
    using Executeur = std::function<void(const ParametresRapport&)>;
    void definirExecuteur(Executeur executeur) { m_executeur = std::move(executeur); }

    const PeriodeImpression& periode() const { return m_periode; }
    TriRapport tri() const { return m_tri; }
    // Start and end of the sort, and their display texts.
    LigneEmploye borneDebut(TriRapport tri) const { return m_debut[IndiceTri(tri)]; }
    LigneEmploye borneFin(TriRapport tri) const { return m_fin[IndiceTri(tri)]; }
    QString texteDebut(TriRapport tri) const;
    QString texteFin(TriRapport tri) const;
    // The parameters "Imprimer" passes for the selected kind.
    ParametresRapport parametres() const;

    // The choices of the user, as the controls make them.
    void choisirSorte(SorteRapport sorte);
    void choisirSemaineDebut(qint32 semaine, qint32 annee);
    void choisirSemaineFin(qint32 semaine, qint32 annee);
    void choisirDateDebut(qint32 date);
    void choisirDateFin(qint32 date);
    void choisirMode(ModePeriode mode);
    void choisirFormat(bool centiemes);
    void choisirTri(TriRapport tri);
    // A row of a start or end list of the sort's group.
    void choisirEmploye(TriRapport tri, bool debut, int ligne);
    void imprimer();
    void configurer();

    // The summary's buttons while this window is on top.
    static CommandesSommaire commandes();
    CommandesSommaire commandesSommaire() const override { return commandes(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    Impression(Donnees& donnees, OptionsImpression& options, QWidget* parent);
    void construire();
    bool remplirListes();
    void positionnerListes(TriRapport tri);
    void sorteChoisie();
    void montrerPeriode();
    void montrerFormat();
    void montrerTri();

    Donnees& m_donnees;
    FichiersAcquis m_acquis; // PERSONNEL while the window is open
    OptionsImpression& m_options;
    bool m_vide = false;
    bool m_listesRemplies = false;
    PeriodeImpression m_periode;
    TriRapport m_tri = TriRapport::Carte;
    LigneEmploye m_debut[3];
    LigneEmploye m_fin[3];
    QList<LigneEmploye> m_lignes[3];
    Executeur m_executeur;
    std::unique_ptr<QPrinter> m_imprimante;

    QPushButton* m_imprimer = nullptr;
    QPushButton* m_configImp = nullptr;
    QPushButton* m_fermer = nullptr;
    QListWidget* m_sortes = nullptr;
    BoiteSelecteur* m_formatMn = nullptr;
    BoiteSelecteur* m_format100e = nullptr;
    BoiteSelecteur* m_selSemaines = nullptr;
    BoiteSelecteur* m_selDates = nullptr;
    BoiteSelecteur* m_selTri[3] = {};
    QWidget* m_groupeSemaines = nullptr;
    QWidget* m_groupeDates = nullptr;
    QWidget* m_groupeTri[3] = {};
    QLabel* m_semaineDebut = nullptr;
    QLabel* m_semaineFin = nullptr;
    QLabel* m_dateDebut = nullptr;
    QLabel* m_dateFin = nullptr;
    QComboBox* m_listes[3][2] = {};
};
