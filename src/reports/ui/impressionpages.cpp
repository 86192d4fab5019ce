/*
 * Wraps the platform's print and printer set-up dialogs behind two calls that tests can answer in
 * advance, either with a ready answer (repondre) or with a function that drives the real dialog
 * (manipuler). Each hook is taken by the next dialog of either kind, and demandes counts the
 * dialogs asked. ImprimerPages then paints a page source onto the chosen printer, one A4 portrait
 * sheet per page, limited to the printer's page range.
 */
#include "reports/ui/impressionpages.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {
// One-shot test hooks: each dialog call takes and clears them with std::exchange, so a hook set
// once answers a single dialog.
DialogueImprimante::Reponse g_reponse;
std::function<void(QDialog&)> g_manipulation;
int g_demandes = 0;

// The platform's dialog proposes the PDF file in the current directory, which for Kad is the
// installation directory: propose the user's home folder instead, named after the report.
void ProposerFichierPdf(QPrintDialog& dialogue, const QPrinter& imprimante) {
    // Only when the report has a name and no output file is already chosen; a file picked earlier
    // stays as it is.
    if (imprimante.docName().isEmpty() || !imprimante.outputFileName().isEmpty()) return;
    // The field is found by the child name "filename"; when there is no such field, the dialog's
    // own proposal remains.
    if (auto* champ = dialogue.findChild<QLineEdit*>(QStringLiteral("filename")))
        champ->setText(QDir::home().filePath(imprimante.docName() + QStringLiteral(".pdf")));
}

bool Executer(QDialog& dialogue) {
    // Test path: the dialog is shown without its own event loop and handed to the hook, then
    // rejected if the hook left it open, so an unfinished manipulation counts as a refusal.
    if (g_manipulation) {
        dialogue.show();
        std::exchange(g_manipulation, nullptr)(dialogue);
        if (dialogue.isVisible()) dialogue.reject();
        return dialogue.result() == QDialog::Accepted;
    }
    return dialogue.exec() == QDialog::Accepted;
}
} // namespace

namespace DialogueImprimante {

bool demander(QPrinter& imprimante, int pages, QWidget* parent) {
    ++g_demandes;
    if (g_reponse) return std::exchange(g_reponse, nullptr)(imprimante);
    // Clears a range left from a previous print, so the dialog opens on all pages.
    imprimante.setFromTo(0, 0);
    QPrintDialog dialogue(&imprimante, parent);
    dialogue.setWindowTitle(QStringLiteral("Imprimer"));
    // For an empty report the bounds stay 1 to 1 rather than 1 to 0.
    dialogue.setMinMax(1, qMax(1, pages));
    // A range is only offered when there is more than one page to choose from.
    dialogue.setOption(QAbstractPrintDialog::PrintPageRange, pages > 1);
    dialogue.setOption(QAbstractPrintDialog::PrintToFile, true);
    ProposerFichierPdf(dialogue, imprimante);
    return Executer(dialogue);
}

bool configurer(QPrinter& imprimante, QWidget* parent) {
    ++g_demandes;
    if (g_reponse) return std::exchange(g_reponse, nullptr)(imprimante);
    // The print dialog is where a printer is chosen on this platform; its settings stay on the
    // printer the reports use. Here it prints nothing, so its button must not say "Imprimer".
    QPrintDialog dialogue(&imprimante, parent);
    dialogue.setWindowTitle(QStringLiteral("Configuration de l'imprimante"));
    dialogue.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialogue.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (auto* boutons = dialogue.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = boutons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("&Valider"));
    return Executer(dialogue);
}

void repondre(Reponse reponse) {
    g_reponse = std::move(reponse);
}

void manipuler(std::function<void(QDialog&)> manipulation) {
    g_manipulation = std::move(manipulation);
}

int demandes() {
    // Returns the count and resets it, so each test step sees only its own dialogs.
    return std::exchange(g_demandes, 0);
}

} // namespace DialogueImprimante

QString NomDocument(SorteRapport sorte, const QDate& jour) {
    // The day is written zero-padded, year first, so names of the same report sort by date.
    return Definition(sorte).procedure + QLatin1Char('_') + jour.toString(QStringLiteral("yyyy-MM-dd"));
}

bool ImprimerPages(QPrinter& imprimante, const QList<PageRapport>& pages, QString* erreur) {
    return ImprimerPages(imprimante, ListePages(pages), erreur);
}

bool ImprimerPages(QPrinter& imprimante, const SourcePages& pages, QString* erreur) {
    // Nothing to print counts as success, without opening the printer.
    if (pages.isEmpty()) return true;
    int premiere = 1;
    int derniere = static_cast<int>(pages.size());
    // A range applies only when the user chose one: with 10 pages, 8 to 15 prints 8 to 10, 12 to
    // 15 prints only page 10, and a to-page of 0 runs to the last page.
    if (imprimante.printRange() == QPrinter::PageRange && imprimante.fromPage() > 0) {
        premiere = qBound(1, imprimante.fromPage(), derniere);
        derniere = qBound(premiere, imprimante.toPage() > 0 ? imprimante.toPage() : derniere, derniere);
    }
    // The sheet is fixed before the painter begins, whatever the printer was set to.
    imprimante.setPageSize(QPageSize(QPageSize::A4));
    imprimante.setPageOrientation(QPageLayout::Portrait);
    imprimante.setFullPage(true);
    QPainter peintre;
    if (!peintre.begin(&imprimante)) {
        // The message names the file when printing to one, otherwise the printer.
        if (erreur)
            *erreur = imprimante.outputFileName().isEmpty()
                          ? QStringLiteral("L'imprimante %1 ne répond pas.").arg(imprimante.printerName())
                          : QStringLiteral("Le fichier %1 ne peut pas être écrit.")
                                .arg(imprimante.outputFileName());
        return false;
    }
    // The whole sheet, whatever margins the printer keeps: the pages place their own frames.
    const QRectF feuille = imprimante.pageLayout().fullRectPixels(imprimante.resolution());
    FormesTexte formes;
    for (int i = premiere; i <= derniere; ++i) {
        // A new sheet only between pages, so there is no blank sheet before the first.
        if (i > premiere) imprimante.newPage();
        // Pages already in memory are painted in place; the others are read back one by one. The
        // source is indexed from 0 while i counts from 1.
        if (const PageRapport* page = pages.enMemoire(i - 1))
            PeindrePage(peintre, *page, feuille, formes);
        else
            PeindrePage(peintre, pages.page(i - 1), feuille, formes);
    }
    return peintre.end();
}
