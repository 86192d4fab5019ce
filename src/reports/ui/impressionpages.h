#pragma once

#include "reports/pagerapport.h"
#include "reports/sortesrapport.h"

#include <QList>
#include <QString>
#include <functional>

class QDate;
class QDialog;
class QPrinter;
class QWidget;

// The platform's printer dialogs, asked through here so that tests answer them in advance.
namespace DialogueImprimante {

// An answer given in advance: it may set up the printer (a PDF file in a test's folder, for
// instance) and returns whether the user confirmed.
using Reponse = std::function<bool(QPrinter&)>;

// The print dialog on the printer, for `pages` pages; true when the user asks to print. Its
// choice "print to file" offers a PDF whose default name is the document name in the home folder.
bool demander(QPrinter& imprimante, int pages, QWidget* parent);
// The printer set-up dialog ("Config. Imp."): the printer and its settings, kept for the next
// reports; its button "Valider" keeps them and prints nothing. True when confirmed.
bool configurer(QPrinter& imprimante, QWidget* parent);

// Tests: the next dialog (either kind) takes this answer instead of waiting for a person.
void repondre(Reponse reponse);
// Tests: the next dialog (either kind) is built and shown as for a person, then handed to this
// function, which works its controls; the dialog's result is the answer.
void manipuler(std::function<void(QDialog&)> manipulation);
// How many dialogs were asked since the last call (tests).
int demandes();

} // namespace DialogueImprimante

// Document name of a report: its procedure name and the day, as in PointagesUtilisateur_2008-04-16.
QString NomDocument(SorteRapport sorte, const QDate& jour);

// Prints the pages (those of the printer's page range, all when none) on the printer, one sheet
// each; false with the reason when the printer cannot be used.
bool ImprimerPages(QPrinter& imprimante, const QList<PageRapport>& pages, QString* erreur = nullptr);
bool ImprimerPages(QPrinter& imprimante, const SourcePages& pages, QString* erreur = nullptr);
