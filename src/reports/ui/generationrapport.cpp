/*
 * Runs a report from a modal progress window, then carries its pages through the preview, the
 * print dialog and the printer. Showing the window starts a zero-interval timer. Each tick calls
 * avancer: the first tick starts the ExecutionRapport, and later ticks process a slice until the
 * run says it is finished. terminer records the outcome, stops the timer and closes the window.
 * ExecuterRapport maps that outcome to an IssueRapport and reads the finished pages from the same
 * execution object.
 */
#include "reports/ui/generationrapport.h"

#include "reports/executionrapport.h"
#include "reports/ui/impressionpages.h"
#include "reports/ui/previsualisation.h"
#include "store/dialogue.h"
#include "store/horloge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

GenerationRapport::GenerationRapport(ExecutionRapport& execution, QWidget* parent)
    : QDialog(parent)
    , m_execution(execution)
    , m_minuterie(new QTimer(this))
    , m_statut(new QLabel(this))
    , m_texte(new QLabel(TextePourcentage(0), this))
    , m_barre(new QProgressBar(this))
    , m_annuler(new QPushButton(QStringLiteral("&Annuler"), this)) {
    setObjectName(QStringLiteral("GenerationRapport"));
    setWindowTitle(QStringLiteral("Génération rapport"));
    m_statut->setObjectName(QStringLiteral("statut"));
    m_texte->setObjectName(QStringLiteral("pourcentage"));
    m_barre->setObjectName(QStringLiteral("progression"));
    m_annuler->setObjectName(QStringLiteral("annuler"));
    // With a 0 to 100 range, the bar value is the percentage itself.
    m_barre->setRange(0, 100);
    m_barre->setValue(0);
    m_barre->setTextVisible(false);
    m_barre->setMinimumWidth(300);
    m_texte->setAlignment(Qt::AlignCenter);
    // The percentage keeps its place while it grows.
    QFont fixe = m_texte->font();
    fixe.setStyleHint(QFont::Monospace);
    fixe.setFamily(QStringLiteral("Liberation Mono"));
    m_texte->setFont(fixe);

    auto* bouton = new QHBoxLayout;
    bouton->addStretch();
    bouton->addWidget(m_annuler);
    bouton->addStretch();
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(m_statut);
    tout->addWidget(m_texte);
    tout->addWidget(m_barre);
    tout->addLayout(bouton);

    // A zero interval fires as soon as the event queue is empty, so slices follow each other with
    // no added delay.
    m_minuterie->setInterval(0);
    connect(m_minuterie, &QTimer::timeout, this, &GenerationRapport::avancer);
    connect(m_annuler, &QPushButton::clicked, this, &GenerationRapport::annuler);
}

QString GenerationRapport::TextePourcentage(int pourcentage) {
    // The width 3 pads with spaces on the left, so 42 gives " 42% terminé" and 100 gives "100%
    // terminé".
    return QStringLiteral("%1% terminé").arg(pourcentage, 3);
}

QString GenerationRapport::textePourcentage() const {
    return m_texte->text();
}

void GenerationRapport::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The timer only starts while the run is still going, so showing a finished window again does
    // nothing.
    if (m_issue == EnCours) m_minuterie->start();
}

void GenerationRapport::avancer() {
    if (m_issue != EnCours) return;
    // The first tick only starts the run. A false return ends the window with RienDeSelectionne
    // before any slice is processed.
    if (!m_demarree) {
        m_demarree = true;
        if (!m_execution.demarrer()) {
            terminer(RienDeSelectionne);
            return;
        }
    } else if (m_execution.tranche(1000)) {
        m_pourcentage = 100;
        m_barre->setValue(100);
        m_texte->setText(TextePourcentage(100));
        terminer(Complete);
        return;
    }
    // The value is clamped, so 137 shows as 100. The label only changes when the value changes,
    // and never after 100 has been reached.
    const int p = qBound(0, m_execution.pourcentage(), 100);
    if (p != m_pourcentage && m_pourcentage < 100) {
        m_pourcentage = p;
        m_barre->setValue(p);
        m_texte->setText(TextePourcentage(p));
    }
}

void GenerationRapport::annuler() {
    // Only a running window ends, so clicks after the end are ignored.
    if (m_issue == EnCours) terminer(Annulee);
}

void GenerationRapport::reject() {
    // Escape and the window's close box cancel the run like "&Annuler".
    annuler();
}

void GenerationRapport::terminer(Issue issue) {
    m_issue = issue;
    m_minuterie->stop();
    // Only a complete run is accepted. Every other outcome rejects, and done() ends the exec()
    // loop.
    done(issue == Complete ? QDialog::Accepted : QDialog::Rejected);
}

IssueRapport ExecuterRapport(Donnees& donnees, const ParametresRapport& parametres, QPrinter& imprimante,
                             QWidget* parent) {
    // The execution outlives the progress window because its pages are read after the block below.
    ExecutionRapport execution(donnees, parametres);
    {
        // The inner block destroys the progress window before the preview opens.
        GenerationRapport progression(execution, parent);
        progression.exec();
        if (progression.issue() == GenerationRapport::RienDeSelectionne)
            return IssueRapport::RienDeSelectionne;
        // Any outcome other than Complete, such as Annulee, counts as cancelled.
        if (progression.issue() != GenerationRapport::Complete) return IssueRapport::Annule;
    }
    // Read from the run's page store, one page at a time: the report is never all in memory.
    const SourcePages& pages = execution.pages();
    // A completed run that produced no page is also reported as nothing selected.
    if (pages.isEmpty()) return IssueRapport::RienDeSelectionne;
    imprimante.setDocName(NomDocument(parametres.sorte, Horloge::aujourdhui()));
    // The print dialog opens over the preview; cancelling it goes back to the pages.
    const auto demander = [&](QWidget* apercu) {
        return DialogueImprimante::demander(imprimante, static_cast<int>(pages.size()), apercu);
    };
    // A false return from the preview means it closed without printing.
    if (!Previsualisation::appeler(pages, parent, demander)) return IssueRapport::SansImpression;

    QString erreur;
    // On failure, ImprimerPages fills erreur, which is shown in a stop dialog.
    if (!ImprimerPages(imprimante, pages, &erreur)) {
        Dialogue::afficher(Icone::Stop, QStringLiteral("Impression"), erreur);
        return IssueRapport::EchecImpression;
    }
    return IssueRapport::Imprime;
}
