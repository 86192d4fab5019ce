#pragma once

#include "reports/parametresrapport.h"

#include <QDialog>

class Donnees;
class ExecutionRapport;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress window "Génération rapport" of a report run: a status line, the percentage of
// the file read, a bar and "&Annuler". Its timer drives the run, up to 1000 printed records a
// tick, so the window repaints and "&Annuler" is heard.
//
// Controls (object names): "statut", "pourcentage", "progression", "annuler".
class GenerationRapport : public QDialog {
    Q_OBJECT

public:
    enum Issue { EnCours, RienDeSelectionne, Annulee, Complete };

    explicit GenerationRapport(ExecutionRapport& execution, QWidget* parent = nullptr);

    Issue issue() const { return m_issue; }
    QString textePourcentage() const;
    // "  0% terminé": the percentage right-aligned in three positions.
    static QString TextePourcentage(int pourcentage);

    // One tick of the timer: the first one starts the run, every other one prints a slice.
    void avancer();
    void annuler();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void terminer(Issue issue);

    ExecutionRapport& m_execution;
    Issue m_issue = EnCours;
    bool m_demarree = false;
    int m_pourcentage = 0;
    QTimer* m_minuterie;
    QLabel* m_statut;
    QLabel* m_texte;
    QProgressBar* m_barre;
    QPushButton* m_annuler;
};

// How a report run ended.
enum class IssueRapport { RienDeSelectionne, Annule, SansImpression, Imprime, EchecImpression };

// The whole report run of the print menu: the progress window, the preview, the print dialog
// over the preview when it asks to print (cancelled, the preview stays), then the printing.
// Nothing selected ends silently.
IssueRapport ExecuterRapport(Donnees& donnees, const ParametresRapport& parametres, QPrinter& imprimante,
                             QWidget* parent = nullptr);
