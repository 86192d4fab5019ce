/*
 * Tests the printing of reports: the progress window, the preview, the print dialog, PDF output,
 * document names, and a PDF of shaped texts checked word by word against one painted with
 * QPainter::drawText. Each test runs on an installation with a fixed clock, filled by preparer
 * with two employees and four days. The preview and print dialog are played by callbacks set with
 * repondre, through which a test acts on the window and decides its outcome; terminer clears them
 * so no callback outlives its test. DialogueImprimante::demandes is read as the number of dialog
 * requests since its previous call.
 */
#include "donneestemp.h"
#include "employes.h"
#include "employesessai.h"
#include "essai.h"
#include "horlogefixe.h"
#include "reports/executionrapport.h"
#include "reports/moteurrapport.h"
#include "reports/sortesrapport.h"
#include "reports/ui/generationrapport.h"
#include "reports/ui/impressionpages.h"
#include "reports/ui/previsualisation.h"
#include "textepdf.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {
// Kind 7 over week 10 of 2008, every card.
ParametresRapport TotalDeLaPeriode() {
    // Card, name and matricule ranges wide enough to take both employees; the dates cover the week
    // of the first three days in preparer, so the fourth day falls outside.
    ParametresRapport p;
    p.sorte = SorteRapport::TotalPeriode;
    p.tri = TriRapport::Carte;
    p.carteDebut = 1;
    p.carteFin = 9999;
    p.nomDebut = QStringLiteral("A");
    p.nomFin = QStringLiteral("ZZZZ");
    p.matriculeDebut = QStringLiteral("0");
    p.matriculeFin = QStringLiteral("ZZZZ");
    p.titre = Texte(SorteRapport::TotalPeriode);
    p.dateDebut = D("03/03/2008");
    p.dateFin = D("09/03/2008");
    return p;
}

// The pages painted the plain way, each text laid out by QPainter::drawText in a font made for
// it: what the shaped texts must reproduce.
bool PdfParDrawText(const QList<PageRapport>& pages, const QString& chemin) {
    // A4 portrait without margins at 600 dpi; each page is then scaled from sheet units
    // (LargeurFeuille × HauteurFeuille) to the device, so element zones are used as they are.
    QPdfWriter pdf(chemin);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    pdf.setResolution(600);
    QPainter peintre;
    if (!peintre.begin(&pdf)) return false;
    const auto texte = [&](const QRect& zone, int alignement, const ElementPage& e) {
        QFont police(QStringLiteral("Liberation Sans"));
        police.setStyleHint(QFont::SansSerif);
        // Pixel size in sheet units: points × 1000 / 72, e.g. 8 pt gives 111; qMax keeps a zero
        // size at 1.
        police.setPixelSize(qMax(1, qRound(e.points * 1000.0 / 72.0)));
        police.setBold(e.gras);
        peintre.setFont(police);
        const double largeur = peintre.fontMetrics().horizontalAdvance(e.texte);
        // The stored etirement never widens (capped at 1.0) and, if the text still overflows, the
        // factor shrinks to fit: 600 wide in a 300 zone gives 0.5.
        double facteur = qMin(1.0, e.etirement / 100.0);
        if (largeur * facteur > zone.width() && largeur > 0) facteur = zone.width() / largeur;
        peintre.save();
        // Translating to the zone's left edge first makes the horizontal scale act from that edge;
        // the rectangle is widened by 1 / facteur so that, once scaled, it covers the zone again
        // and alignment is computed within it.
        peintre.translate(zone.left(), 0);
        peintre.scale(facteur, 1.0);
        peintre.drawText(QRectF(0, zone.top(), zone.width() / facteur, zone.height()), alignement, e.texte);
        peintre.restore();
    };
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The writer starts with one page, so a new page is opened only before the second and
        // later ones.
        if (i > 0) pdf.newPage();
        peintre.save();
        peintre.scale(double(pdf.width()) / LargeurFeuille, double(pdf.height()) / HauteurFeuille);
        for (const ElementPage& e : pages[i].elements) {
            // Only texts are painted, including check-box labels; frames, lines and boxes are not.
            if (e.sorte == ElementPage::Texte) texte(e.zone, e.alignement, e);
            if (e.sorte == ElementPage::CaseACocher && !e.texte.isEmpty()) {
                // The label starts 1.5 box sides right of the box, whose side is the zone height:
                // with a height of 120 it starts 179 to the right and is 180 narrower.
                const int cote = e.zone.height();
                texte(QRect(e.zone.left() + cote - 1 + cote / 2, e.zone.top(), e.zone.width() - cote * 3 / 2,
                            e.zone.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, e);
            }
        }
        peintre.restore();
    }
    // The result of end() tells whether the file was completed.
    return peintre.end();
}
} // namespace

class TstPdfImpression : public EssaiInstallation {
    Q_OBJECT

public:
    // The fixed clock supplies the date that rapportEnPdf expects in the document name.
    TstPdfImpression()
        : EssaiInstallation(QDateTime(QDate(2008, 4, 16), QTime(8, 0))) {}

private slots:
    void textePourcentage_data();
    void textePourcentage();
    void fenetreDeProgression();
    void annuler();
    void rienDeSelectionne();
    void sortieSansImprimer();
    void dialogueAnnuleRevientALApercu();
    void rapportEnPdf_data();
    void rapportEnPdf();
    void plageDePages();
    void nomDuDocument();
    void memesTextesQueDrawText();

private:
    void preparer() override;
    void terminer() override;
    // The PDF goes into the installation's temporary directory; sortieSansImprimer checks it was
    // never written.
    QString cheminPdf() const { return installation().kad().chemin(QStringLiteral("rapport.pdf")); }
    void repondreEnPdf();
};

void TstPdfImpression::preparer() {
    // Reading the count resets it, so each test starts from zero requests.
    DialogueImprimante::demandes();
    AjouterEmploye(d(), 3, "Martin", "Pierre", "M01");
    AjouterEmploye(d(), 7, "Durand", "Anne", "M12");
    // Start and end are in minutes: 480 to 960 is 8 h 00, 450 to 960 is 8 h 30, 540 to 990 is 7 h
    // 30.
    AjouterJour(d(), 3, "Martin", "Pierre", "M01", "03/03/2008", 480, 960); // 8.00
    AjouterJour(d(), 3, "Martin", "Pierre", "M01", "04/03/2008", 450, 960); // 8.30
    AjouterJour(d(), 7, "Durand", "Anne", "M12", "05/03/2008", 540, 990);   // 7.30
    AjouterJour(d(), 7, "Durand", "Anne", "M12", "12/03/2008", 480, 960);   // next week: left out
}

void TstPdfImpression::terminer() {
    // Clears both callbacks so a later test does not reuse one set here.
    Previsualisation::repondre(nullptr);
    DialogueImprimante::repondre(nullptr);
}

void TstPdfImpression::repondreEnPdf() {
    // Accepts the dialog (returns true) after pointing the printer at cheminPdf as a PDF.
    DialogueImprimante::repondre([this](QPrinter& imprimante) {
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(cheminPdf());
        return true;
    });
}

void TstPdfImpression::textePourcentage_data() {
    QTest::addColumn<int>("pourcentage");
    QTest::addColumn<QString>("texte");
    // The percentage is right-aligned in three characters before "% terminé".
    QTest::newRow("0") << 0 << "  0% terminé";
    QTest::newRow("42") << 42 << " 42% terminé";
    QTest::newRow("100") << 100 << "100% terminé";
}

void TstPdfImpression::textePourcentage() {
    QFETCH(int, pourcentage);
    QTEST(GenerationRapport::TextePourcentage(pourcentage), "texte");
}

void TstPdfImpression::fenetreDeProgression() {
    ExecutionRapport execution(d(), TotalDeLaPeriode());
    GenerationRapport fenetre(execution);
    QCOMPARE(fenetre.windowTitle(), QStringLiteral("Génération rapport"));
    QCOMPARE(fenetre.findChild<QLabel*>("statut")->text(), QString());
    QCOMPARE(fenetre.textePourcentage(), QStringLiteral("  0% terminé"));
    auto* barre = fenetre.findChild<QProgressBar*>("progression");
    QCOMPARE(barre->minimum(), 0);
    QCOMPARE(barre->maximum(), 100);
    QCOMPARE(fenetre.findChild<QPushButton*>("annuler")->text(), QStringLiteral("&Annuler"));
    // The timer drives the run to its end once the window is shown.
    QCOMPARE(fenetre.exec(), int(QDialog::Accepted));
    QCOMPARE(fenetre.issue(), GenerationRapport::Complete);
    QCOMPARE(fenetre.textePourcentage(), QStringLiteral("100% terminé"));
    QCOMPARE(barre->value(), 100);
    QVERIFY(!execution.pages().isEmpty());
}

void TstPdfImpression::annuler() {
    ExecutionRapport execution(d(), TotalDeLaPeriode());
    GenerationRapport fenetre(execution);
    // avancer is called by hand instead of the timer, so the state is checked tick by tick; after
    // the click, a further tick leaves the run cancelled and the dialog rejected.
    fenetre.avancer(); // the first tick starts the run
    QCOMPARE(fenetre.issue(), GenerationRapport::EnCours);
    fenetre.findChild<QPushButton*>("annuler")->click();
    QCOMPARE(fenetre.issue(), GenerationRapport::Annulee);
    fenetre.avancer();
    QCOMPARE(fenetre.issue(), GenerationRapport::Annulee);
    QCOMPARE(fenetre.result(), int(QDialog::Rejected));
}

void TstPdfImpression::rienDeSelectionne() {
    ParametresRapport p = TotalDeLaPeriode();
    // No day is recorded in these dates, so the run stops before any preview, print dialog or
    // message dialog.
    p.dateDebut = D("01/01/2009");
    p.dateFin = D("31/01/2009");
    bool vue = false;
    Previsualisation::repondre([&](Previsualisation&) { return vue = true; });
    QPrinter imprimante;
    QCOMPARE(ExecuterRapport(d(), p, imprimante), IssueRapport::RienDeSelectionne);
    QVERIFY(!vue);
    QCOMPARE(DialogueImprimante::demandes(), 0);
    QVERIFY(Dialogue::montres().isEmpty());
}

void TstPdfImpression::sortieSansImprimer() {
    int pages = 0;
    Previsualisation::repondre([&](Previsualisation& apercu) {
        pages = apercu.total();
        // Quitting the preview leaves imprimer() false, so nothing is printed, no dialog is asked
        // for and no PDF is written; the week fits on one page.
        apercu.findChild<QAction*>("quitter")->trigger();
        return apercu.imprimer();
    });
    QPrinter imprimante;
    QCOMPARE(ExecuterRapport(d(), TotalDeLaPeriode(), imprimante), IssueRapport::SansImpression);
    QCOMPARE(pages, 1);
    QCOMPARE(DialogueImprimante::demandes(), 0);
    QVERIFY(!QFile::exists(cheminPdf()));
}

void TstPdfImpression::dialogueAnnuleRevientALApercu() {
    // The print dialog opens over the preview; cancelled, the preview stays as it was and the
    // user may print after all.
    int demandesAnnulees = -1;
    bool ouverteApresAnnulation = false;
    Previsualisation::Zoom zoomApresAnnulation = Previsualisation::PasDeZoom;
    Previsualisation::repondre([&](Previsualisation& apercu) {
        // The zoom is set before cancelling so the test can see that the preview keeps it.
        apercu.choisirZoom(Previsualisation::Zoom200);
        // This callback returns false, which cancels the dialog; it is replaced by repondreEnPdf
        // before the second attempt, hence one request counted each time.
        DialogueImprimante::repondre([](QPrinter&) { return false; });
        apercu.findChild<QAction*>("imprimer")->trigger();
        demandesAnnulees = DialogueImprimante::demandes();
        ouverteApresAnnulation = apercu.isVisible() && !apercu.imprimer();
        zoomApresAnnulation = apercu.zoom();
        repondreEnPdf();
        apercu.findChild<QAbstractButton*>("boutonImprimer")->click();
        return apercu.imprimer();
    });
    QPrinter imprimante(QPrinter::HighResolution);
    QCOMPARE(ExecuterRapport(d(), TotalDeLaPeriode(), imprimante), IssueRapport::Imprime);
    QCOMPARE(demandesAnnulees, 1);
    QVERIFY(ouverteApresAnnulation);
    QCOMPARE(zoomApresAnnulation, Previsualisation::Zoom200);
    QCOMPARE(DialogueImprimante::demandes(), 1);
    QVERIFY(QFile::exists(cheminPdf()));
}

void TstPdfImpression::rapportEnPdf_data() {
    QTest::addColumn<bool>("centiemes");
    QTest::addColumn<QStringList>("attendus");
    // Martin has 8.00 + 8.30 = 16.30 in hours and minutes, 16.50 in hundredths; Durand 7.30 and
    // 7.50; the grand total is 24.00 either way.
    QTest::newRow("H et mn") << false << QStringList{"16.30", "7.30", "24.00"};
    QTest::newRow("H et 100e") << true << QStringList{"16.50", "7.50", "24.00"};
}

void TstPdfImpression::rapportEnPdf() {
    QFETCH(bool, centiemes);
    QFETCH(QStringList, attendus);
    ParametresRapport p = TotalDeLaPeriode();
    p.formatCentiemes = centiemes;
    Previsualisation::repondre([](Previsualisation& apercu) {
        apercu.findChild<QAction*>("imprimer")->trigger();
        return apercu.imprimer();
    });
    repondreEnPdf();
    QPrinter imprimante(QPrinter::HighResolution);
    QCOMPARE(ExecuterRapport(d(), p, imprimante), IssueRapport::Imprime);
    QCOMPARE(DialogueImprimante::demandes(), 1);
    // The document name is the report kind followed by the clock's date, as NomDocument builds it.
    QCOMPARE(imprimante.docName(), QStringLiteral("TotalPeriode_2008-04-16"));
    QVERIFY(QFile::exists(cheminPdf()));

    const QString texte = TexteDuPdf(cheminPdf());
    // The text checks need pdftotext; without it the test is skipped once the PDF exists.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is missing");
    QVERIFY2(texte.contains(QStringLiteral("Total général de l'édition:")), qPrintable(texte));
    QVERIFY(texte.contains(QStringLiteral("Martin")));
    QVERIFY(texte.contains(QStringLiteral("Durand")));
    for (const QString& total : attendus)
        QVERIFY2(texte.contains(total), qPrintable(total + QStringLiteral(" missing in:\n") + texte));
}

void TstPdfImpression::plageDePages() {
    // Three hand-made pages; the print dialog asked for page 2 only.
    QList<PageRapport> pages(3);
    for (int i = 0; i < 3; ++i) {
        ElementPage e;
        // All three pages put their text in the same zone, so only the page range selects what is
        // printed.
        e.zone = QRect(396, 396, 7458, 531);
        e.texte = QStringLiteral("Feuille numéro %1").arg(i + 1);
        pages[i].elements.append(e);
    }
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(cheminPdf());
    imprimante.setPrintRange(QPrinter::PageRange);
    // Page range 2 to 2: the PDF must hold the second sheet's text and neither of the others.
    imprimante.setFromTo(2, 2);
    QString erreur;
    QVERIFY2(ImprimerPages(imprimante, pages, &erreur), qPrintable(erreur));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is missing");
    const QString texte = TexteDuPdf(cheminPdf());
    QVERIFY(texte.contains(QStringLiteral("Feuille numéro 2")));
    QVERIFY(!texte.contains(QStringLiteral("Feuille numéro 1")));
    QVERIFY(!texte.contains(QStringLiteral("Feuille numéro 3")));
}

void TstPdfImpression::nomDuDocument() {
    // The name is the kind's identifier, an underscore and the date as yyyy-MM-dd, zero-padded as
    // in 2009-01-02.
    QCOMPARE(NomDocument(SorteRapport::ListePersonnel, QDate(2008, 4, 16)),
             QStringLiteral("ListePersonnel_2008-04-16"));
    QCOMPARE(NomDocument(SorteRapport::PointagesUtilisateur, QDate(2008, 4, 16)),
             QStringLiteral("PointagesUtilisateur_2008-04-16"));
    QCOMPARE(NomDocument(SorteRapport::EditionControle, QDate(2009, 1, 2)),
             QStringLiteral("EditionControle_2009-01-02"));
}

void TstPdfImpression::memesTextesQueDrawText() {
    // Skipped before any work, since comparing the two PDFs word by word needs pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is missing");
    // A real report, and a page of every alignment, narrowing, weight, size and check box.
    QList<PageRapport> pages = GenererRapport(d(), TotalDeLaPeriode());
    QVERIFY(!pages.isEmpty());
    Bande b;
    const int alignements[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                               Qt::AlignLeft | Qt::AlignBottom, Qt::AlignRight | Qt::AlignTop};
    for (int i = 0; i < 5; ++i) {
        // Five rows 400 apart, each with an aligned text (bold on odd rows), a 400-wide text too
        // long for its field so it must be narrowed, and a labelled check box ticked on odd rows.
        b.texte(MargeGauche, i * 400, 2500, QStringLiteral("Durée « été » %1 ").arg(i), alignements[i], i % 2,
                200 + i * 40);
        b.texte(MargeGauche + 3000, i * 400, 400, QStringLiteral("Texte bien trop large %1").arg(i),
                alignements[i]);
        b.caseACocher(MargeGauche + 4000, i * 400, 1500, 120, QStringLiteral("Indicateur %1").arg(i), i % 2);
    }
    PageRapport variee;
    variee.elements = b.elements;
    // Gives the first element a size other than the default.
    variee.elements[0].points = 14;
    pages.append(variee);

    const QString nouveau = installation().kad().chemin(QStringLiteral("glyphes.pdf"));
    const QString reference = installation().kad().chemin(QStringLiteral("drawtext.pdf"));
    QVERIFY(EcrirePdf(pages, nouveau));
    // The same pages are written twice: through EcrirePdf, and through PdfParDrawText as the
    // reference.
    QVERIFY(PdfParDrawText(pages, reference));
    const QList<MotPdf> attendus = MotsDuPdf(reference);
    const QList<MotPdf> obtenus = MotsDuPdf(nouveau);
    QVERIFY(attendus.size() > 20);
    // Both PDFs must yield the same words in the same order, each in a box matching to 0.01 on
    // every side.
    QCOMPARE(obtenus.size(), attendus.size());
    for (qsizetype i = 0; i < attendus.size(); ++i) {
        QCOMPARE(obtenus[i].texte, attendus[i].texte);
        const QRectF a = attendus[i].boite, o = obtenus[i].boite;
        // Within a hundredth of a point: the same place.
        QVERIFY2(qAbs(a.left() - o.left()) < 0.01 && qAbs(a.top() - o.top()) < 0.01 &&
                     qAbs(a.right() - o.right()) < 0.01 && qAbs(a.bottom() - o.bottom()) < 0.01,
                 qPrintable(QStringLiteral("%1: (%2,%3)-(%4,%5) instead of (%6,%7)-(%8,%9)")
                                .arg(attendus[i].texte)
                                .arg(o.left())
                                .arg(o.top())
                                .arg(o.right())
                                .arg(o.bottom())
                                .arg(a.left())
                                .arg(a.top())
                                .arg(a.right())
                                .arg(a.bottom())));
    }
}

// QTEST_MAIN creates a full application, which the preview and dialog widgets need.
QTEST_MAIN(TstPdfImpression)
#include "tst_pdfimpression.moc"
