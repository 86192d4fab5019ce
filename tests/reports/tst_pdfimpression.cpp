#include "donneestemp.h"
#include "employesessai.h"
#include "horlogefixe.h"
#include "reports/executionrapport.h"
#include "reports/sortesrapport.h"
#include "reports/ui/generationrapport.h"
#include "reports/ui/impressionpages.h"
#include "reports/ui/previsualisation.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {
qint32 D(const char* texte) {
    return TexteEnDate(QString::fromLatin1(texte));
}

// Kind 7 over week 10 of 2008, every card.
ParametresRapport TotalDeLaPeriode() {
    ParametresRapport p;
    p.sorte = 7;
    p.tri = 'N';
    p.carteDebut = 1;
    p.carteFin = 9999;
    p.nomDebut = QStringLiteral("A");
    p.nomFin = QStringLiteral("ZZZZ");
    p.matriculeDebut = QStringLiteral("0");
    p.matriculeFin = QStringLiteral("ZZZZ");
    p.titre = SortesRapport().at(6).description;
    p.dateDebut = D("03/03/2008");
    p.dateFin = D("09/03/2008");
    return p;
}

// The text of a PDF file, through pdftotext; empty when the tool is missing.
QString TexteDuPdf(const QString& chemin) {
    const QString outil = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (outil.isEmpty()) return {};
    QProcess p;
    p.start(outil, {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

class TstPdfImpression : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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

private:
    Donnees& d() { return **m_d; }
    QString cheminPdf() const { return m_d->kad().chemin(QStringLiteral("rapport.pdf")); }
    void repondreEnPdf();

    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;
};

void TstPdfImpression::init() {
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
    m_d = std::make_unique<DonneesTemp>();
    Dialogue::oublier();
    DialogueImprimante::demandes();
    AjouterEmploye(d(), 3, "Martin", "Pierre", "M01");
    AjouterEmploye(d(), 7, "Durand", "Anne", "M12");
    AjouterJour(d(), 3, "Martin", "Pierre", "M01", "03/03/2008", 480, 960); // 8.00
    AjouterJour(d(), 3, "Martin", "Pierre", "M01", "04/03/2008", 450, 960); // 8.30
    AjouterJour(d(), 7, "Durand", "Anne", "M12", "05/03/2008", 540, 990);   // 7.30
    AjouterJour(d(), 7, "Durand", "Anne", "M12", "12/03/2008", 480, 960);   // next week: left out
}

void TstPdfImpression::cleanup() {
    Previsualisation::repondre(nullptr);
    DialogueImprimante::repondre(nullptr);
    m_d.reset();
    m_horloge.reset();
}

void TstPdfImpression::repondreEnPdf() {
    DialogueImprimante::repondre([this](QPrinter& imprimante) {
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(cheminPdf());
        return true;
    });
}

void TstPdfImpression::textePourcentage_data() {
    QTest::addColumn<int>("pourcentage");
    QTest::addColumn<QString>("texte");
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
        apercu.choisirZoom(Previsualisation::Zoom200);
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
    QCOMPARE(imprimante.docName(), QStringLiteral("TotalPeriode_2008-04-16"));
    QVERIFY(QFile::exists(cheminPdf()));

    const QString texte = TexteDuPdf(cheminPdf());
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
        e.zone = QRect(396, 396, 7458, 531);
        e.texte = QStringLiteral("Feuille numéro %1").arg(i + 1);
        pages[i].elements.append(e);
    }
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(cheminPdf());
    imprimante.setPrintRange(QPrinter::PageRange);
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
    QCOMPARE(NomDocument(1, QDate(2008, 4, 16)), QStringLiteral("ListePersonnel_2008-04-16"));
    QCOMPARE(NomDocument(3, QDate(2008, 4, 16)), QStringLiteral("PointagesUtilisateur_2008-04-16"));
    QCOMPARE(NomDocument(8, QDate(2009, 1, 2)), QStringLiteral("EditionControle_2009-01-02"));
}

QTEST_MAIN(TstPdfImpression)
#include "tst_pdfimpression.moc"
