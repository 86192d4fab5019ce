/*
 * Tests the report print window built by Impression::nouvelle from the test data, three employees
 * and a clock fixed in init. Each test opens the window through ouvrir, which calls demarrer and
 * delivers posted events so the window is shown. It then drives the window by clicks, by its
 * choisir* methods or by posted notifications, and reads controls back by object name. Selector
 * boxes are compared by colour: green is chosen, red is offered but not chosen, grey is not
 * offered. Reports are caught by an executor installed with definirExecuteur. The window's
 * deferred deletion is seen through the QPointer m_fenetre turning null.
 */
#include "donneestemp.h"
#include "employes.h"
#include "employesessai.h"
#include "horlogefixe.h"
#include "reports/employesimpression.h"
#include "reports/optionsimpression.h"
#include "reports/sortesrapport.h"
#include "reports/ui/boiteselecteur.h"
#include "reports/ui/impression.h"
#include "reports/ui/impressionpages.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {
using C = BoiteSelecteur::Couleur;
} // namespace

// Each slot runs between init and cleanup, so every test starts with a new clock, new data, a new
// main window and default options.
class TstImpression : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fichierVideNeSOuvrePas();
    void ouverture();
    void listesDeroulees_data();
    void listesDeroulees();
    void sortes_data();
    void sortes();
    void selecteursDePeriode();
    void formatPourToutLeProgramme();
    void tri_data();
    void tri();
    void employesEchanges_data();
    void employesEchanges();
    void parametres_data();
    void parametres();
    void commandesDuSommaire();
    void configurationNImprimePas();
    void fermer();
    void listesIlisibles();

private:
    // Dereferences the owned DonneesTemp twice to reach its Donnees, so it needs m_d set, as it is
    // from init until cleanup.
    Donnees& d() { return **m_d; }
    Impression* ouvrir(OptionsImpression& options);
    // Looks up a child of the print window by object name. It returns null, with a warning naming
    // the control, when the window is gone or has no such child, so a missing control is reported
    // in the log.
    template <class T> T* controle(const char* nom) {
        T* c = m_fenetre ? m_fenetre->findChild<T*>(QLatin1String(nom)) : nullptr;
        if (!c) qWarning("control %s missing", nom);
        return c;
    }
    // Reads the colour of a named selector box, which is the state checked in most of the tests
    // below.
    C couleur(const char* nom) { return controle<BoiteSelecteur>(nom)->couleur(); }

    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;
    std::unique_ptr<QWidget> m_principale;
    // A QPointer, so it becomes null once the window deletes itself after closing, which the
    // closing tests check.
    QPointer<Impression> m_fenetre;
    // Passed by reference to each window; formatPourToutLeProgramme shows that the window writes
    // the hour format back into it.
    OptionsImpression m_options;
};

// Runs before each test, so the top window, the clock and the employee file are the same for all
// tests.
void TstImpression::init() {
    // The window list is shared by the whole process, so it is emptied before the main window is
    // registered under the name later tests expect on top.
    ListeFenetres::instance().reinitialiser();
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
    m_d = std::make_unique<DonneesTemp>();
    m_principale = std::make_unique<QWidget>();
    ListeFenetres::instance().ajouter(m_principale.get(), QStringLiteral("FenetrePrincipale"));
    m_options = OptionsImpression{};
    Dialogue::oublier();
    // The employees are added out of order (cards 12, 3, 7), so each sorted list has to reorder
    // them. By card the order is 3, 7, 12; by name Bernard, Durand, Martin; by number M01, M07,
    // M12.
    AjouterEmploye(d(), 12, "Bernard", "Luc", "M07");
    AjouterEmploye(d(), 3, "Martin", "Pierre", "M01");
    AjouterEmploye(d(), 7, "Durand", "Anne", "M12");
}

// The window is made from d(), so it is deleted before the data. Deleting through a QPointer that
// is already null does nothing, which covers tests where the window has closed itself.
void TstImpression::cleanup() {
    delete m_fenetre.data();
    m_principale.reset();
    m_d.reset();
    m_horloge.reset();
    ListeFenetres::instance().reinitialiser();
}

// Returns null when nouvelle refuses to open, for example on an empty employee file, and then
// demarrer is not called.
Impression* TstImpression::ouvrir(OptionsImpression& options) {
    m_fenetre = Impression::nouvelle(d(), options);
    if (!m_fenetre) return nullptr;
    m_fenetre->demarrer();
    QCoreApplication::sendPostedEvents(); // the show/hide pass shows it
    return m_fenetre;
}

// Swaps in a new empty data set with no employees, the case in which the window must refuse to
// open.
void TstImpression::fichierVideNeSOuvrePas() {
    m_d = std::make_unique<DonneesTemp>();
    QVERIFY(!Impression::nouvelle(d(), m_options));
    QVERIFY(Dialogue::montres().isEmpty());
    // The employee file's counter is 0, so nothing is left open by the refused window, and the
    // main window stays on top.
    QCOMPARE(d().compteur(d().personnel), 0);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
}

void TstImpression::ouverture() {
    QVERIFY(ouvrir(m_options));
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("Impression"));
    QVERIFY(m_fenetre->isVisible());
    // While the window is open the employee file's counter is 1; fermer checks that it drops back
    // to 0 on close.
    QCOMPARE(d().compteur(d().personnel), 1);

    for (const char* nom : {"imprimer", "configImp", "fermer"})
        QVERIFY(controle<QPushButton>(nom));
    QCOMPARE(controle<QPushButton>("imprimer")->text(), QStringLiteral("Imprimer"));
    QCOMPARE(controle<QPushButton>("configImp")->text(), QStringLiteral("Config. Imp."));
    QCOMPARE(controle<QPushButton>("fermer")->text(), QStringLiteral("Fermer"));
    auto* sortes = controle<QListWidget>("sortes");
    // Nine report kinds, with the first one, the employee list, selected at opening.
    QCOMPARE(sortes->count(), 9);
    QCOMPARE(sortes->currentRow(), 0);
    QCOMPARE(sortes->item(0)->text(), QStringLiteral("Liste du personnel"));
    QCOMPARE(sortes->item(7)->text(), Definition(SorteRapport::EditionControle).description);
    QCOMPARE(sortes->item(8)->text(), Definition(SorteRapport::HeuresSupplementaires).description);

    // Last week, both week texts alike.
    QCOMPARE(controle<QLabel>("semaineDebut")->text(), QStringLiteral("Sem.: 15/2008"));
    QCOMPARE(controle<QLabel>("semaineFin")->text(), QStringLiteral("Sem.: 15/2008"));
    QCOMPARE(controle<QLabel>("dateDebut")->text(), QStringLiteral("07/04/2008"));
    QCOMPARE(controle<QLabel>("dateFin")->text(), QStringLiteral("13/04/2008"));
    QCOMPARE(controle<QToolButton>("calSemaineDebut")->toolTip(),
             QStringLiteral("Sélectionne la semaine début"));
    QCOMPARE(controle<QToolButton>("calSemaineFin")->toolTip(), QStringLiteral("Sélectionne la semaine fin"));
    QCOMPARE(controle<QToolButton>("calDateDebut")->toolTip(), QStringLiteral("Sélectionne la date début"));
    QCOMPARE(controle<QToolButton>("calDateFin")->toolTip(), QStringLiteral("Sélectionne la date fin"));

    // No period nor hour format for the employee list; sorted by card.
    for (const char* nom : {"formatMn", "format100e", "selectionSemaines", "selectionDates"}) {
        QCOMPARE(couleur(nom), C::Gris);
        QVERIFY(!controle<QWidget>(nom)->isEnabled());
    }
    QVERIFY(!controle<QWidget>("groupeSemaines")->isEnabled());
    QVERIFY(!controle<QWidget>("groupeDates")->isEnabled());
    QCOMPARE(couleur("triNumero"), C::Vert);
    QCOMPARE(couleur("triNom"), C::Rouge);
    QCOMPARE(couleur("triMatricule"), C::Rouge);
    QVERIFY(controle<QWidget>("groupeNumero")->isEnabled());
    QVERIFY(!controle<QWidget>("groupeNom")->isEnabled());
    QVERIFY(!controle<QWidget>("groupeMatricule")->isEnabled());
    QCOMPARE(BoiteSelecteur::Rgb(C::Vert), QColor(128, 255, 128));
    QCOMPARE(BoiteSelecteur::Rgb(C::Rouge), QColor(255, 128, 128));
    QCOMPARE(BoiteSelecteur::Rgb(C::Gris), QColor(128, 128, 128));

    // Every employee included, whatever the sort; each list on its value.
    QCOMPARE(controle<QComboBox>("numeroDebut")->currentText(), QStringLiteral("3 Martin Pierre M01       "));
    QCOMPARE(controle<QComboBox>("numeroFin")->currentText(), QStringLiteral("12 Bernard Luc M07       "));
    QCOMPARE(controle<QComboBox>("nomDebut")->currentText(), QStringLiteral("Bernard Luc 12 M07       "));
    QCOMPARE(controle<QComboBox>("nomFin")->currentText(), QStringLiteral("Martin Pierre 3 M01       "));
    QCOMPARE(controle<QComboBox>("matriculeDebut")->currentText(), QStringLiteral("M01 Martin Pierre 3"));
    QCOMPARE(controle<QComboBox>("matriculeFin")->currentText(), QStringLiteral("M12 Durand Anne 7"));
    QCOMPARE(controle<QComboBox>("numeroDebut")->count(), 3);
    QCOMPARE(controle<QComboBox>("nomDebut")->itemText(1), QStringLiteral("Durand Anne 7 M12       "));
    QCOMPARE(controle<QComboBox>("nomFin")->toolTip(),
             QStringLiteral("Sélection de la personne fin par nom"));
    QCOMPARE(controle<QComboBox>("matriculeDebut")->toolTip(),
             QStringLiteral("Sélection de la personne début par matricule"));
}

// Pairs each drop-down list with the sort selector whose click enables its group; at opening only
// the card group is enabled.
void TstImpression::listesDeroulees_data() {
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("selecteur");
    QTest::newRow("numeroDebut") << "numeroDebut"
                                 << "triNumero";
    QTest::newRow("numeroFin") << "numeroFin"
                               << "triNumero";
    QTest::newRow("nomDebut") << "nomDebut"
                              << "triNom";
    QTest::newRow("nomFin") << "nomFin"
                            << "triNom";
    QTest::newRow("matriculeDebut") << "matriculeDebut"
                                    << "triMatricule";
    QTest::newRow("matriculeFin") << "matriculeFin"
                                  << "triMatricule";
}

void TstImpression::listesDeroulees() {
    // With 20 employees a list opens on at least ten rows, its current one among them.
    for (int i = 1; i <= 17; ++i) {
        const QByteArray nom = "Employe" + QByteArray::number(i);
        AjouterEmploye(d(), qint16(100 + i), nom.constData(), "Prenom",
                       ("X" + QByteArray::number(i)).constData());
    }
    QVERIFY(ouvrir(m_options));
    QFETCH(QString, liste);
    QFETCH(QString, selecteur);
    QTest::mouseClick(controle<QWidget>(selecteur.toLatin1().constData()), Qt::LeftButton);
    auto* combo = controle<QComboBox>(liste.toLatin1().constData());
    QCOMPARE(combo->count(), 20);
    combo->showPopup();
    QAbstractItemView* vue = combo->view();
    QTRY_VERIFY(vue->isVisible());
    // The first and last rows visible in the open popup are found by hit-testing just inside its
    // top and bottom edges. A failure message gives the rows and the popup size.
    const int premiere = vue->indexAt(QPoint(1, 1)).row();
    const int derniere = vue->indexAt(QPoint(1, vue->viewport()->height() - 2)).row();
    QVERIFY2(premiere >= 0 && derniere - premiere + 1 >= 10,
             qPrintable(QStringLiteral("rangées %1 à %2, liste de %3 x %4")
                            .arg(premiere)
                            .arg(derniere)
                            .arg(vue->window()->width())
                            .arg(vue->window()->height())));
    // The current entry must be among the visible rows, so opening the list does not scroll the
    // selection out of view.
    QVERIFY(premiere <= combo->currentIndex() && combo->currentIndex() <= derniere);
    combo->hidePopup();
}

// Colours are stored as int so the rows can be compared with int(couleur(...)). Each row gives the
// expected state of the week and date selectors, of their groups, and of the minutes format for
// one report kind.
void TstImpression::sortes_data() {
    QTest::addColumn<SorteRapport>("sorte");
    QTest::addColumn<int>("semaines");
    QTest::addColumn<int>("dates");
    QTest::addColumn<bool>("groupeSemaines");
    QTest::addColumn<bool>("groupeDates");
    QTest::addColumn<bool>("selecteursActifs");
    QTest::addColumn<int>("formatMn");

    QTest::newRow("1 liste du personnel") << SorteRapport::ListePersonnel << int(C::Gris) << int(C::Gris)
                                          << false << false << false << int(C::Gris);
    QTest::newRow("2 1/5s") << SorteRapport::PointagesUtilisateurPage << int(C::Vert) << int(C::Gris) << true
                            << false << false << int(C::Vert);
    QTest::newRow("4 1/31j") << SorteRapport::PointagesOrigineUtilisateurPage << int(C::Gris) << int(C::Vert)
                             << false << true << false << int(C::Vert);
    // The only kind offering both modes: weeks are chosen and dates are offered in red, and both
    // selectors can be clicked.
    QTest::newRow("5 1/xj") << SorteRapport::PointagesOrigineUtilisateur << int(C::Vert) << int(C::Rouge)
                            << true << true << true << int(C::Vert);
    QTest::newRow("8 1s") << SorteRapport::EditionControle << int(C::Vert) << int(C::Gris) << true << false
                          << false << int(C::Vert);
    QTest::newRow("9 1/5s") << SorteRapport::HeuresSupplementaires << int(C::Vert) << int(C::Gris) << true
                            << false << false << int(C::Vert);
}

void TstImpression::sortes() {
    QFETCH(SorteRapport, sorte);
    QFETCH(bool, selecteursActifs);
    QVERIFY(ouvrir(m_options));
    // Starting from a kind with both groups and Dates mode means that each row checks that
    // choosing a new kind resets the period selection instead of keeping the previous mode.
    m_fenetre->choisirSorte(SorteRapport::TotalPeriode); // a kind with both groups open first
    m_fenetre->choisirMode(ModePeriode::Dates);
    m_fenetre->choisirSorte(sorte);
    QTEST(int(couleur("selectionSemaines")), "semaines");
    QTEST(int(couleur("selectionDates")), "dates");
    QTEST(controle<QWidget>("groupeSemaines")->isEnabled(), "groupeSemaines");
    QTEST(controle<QWidget>("groupeDates")->isEnabled(), "groupeDates");
    QCOMPARE(controle<QWidget>("selectionSemaines")->isEnabled(), selecteursActifs);
    QCOMPARE(controle<QWidget>("selectionDates")->isEnabled(), selecteursActifs);
    QTEST(int(couleur("formatMn")), "formatMn");
    const bool liste = sorte == SorteRapport::ListePersonnel;
    // The hundredths box is red for every kind except the employee list, where both format boxes
    // are grey and disabled.
    QCOMPARE(couleur("format100e"), liste ? C::Gris : C::Rouge);
    QCOMPARE(controle<QWidget>("formatMn")->isEnabled(), !liste);
}

void TstImpression::selecteursDePeriode() {
    QVERIFY(ouvrir(m_options));
    // TotalPeriode offers both modes, so clicks on either selector change the mode here.
    m_fenetre->choisirSorte(SorteRapport::TotalPeriode); // "1/xj"
    QTest::mouseClick(controle<QWidget>("selectionDates"), Qt::LeftButton);
    QCOMPARE(m_fenetre->periode().mode(), ModePeriode::Dates);
    QCOMPARE(couleur("selectionDates"), C::Vert);
    QCOMPARE(couleur("selectionSemaines"), C::Rouge);
    QVERIFY(controle<QWidget>("groupeDates")->isEnabled());
    QVERIFY(!controle<QWidget>("groupeSemaines")->isEnabled());
    // Choosing an end date also updates the end week label to the week that contains that date.
    m_fenetre->choisirDateFin(D("20/05/2008"));
    QCOMPARE(controle<QLabel>("dateFin")->text(), QStringLiteral("20/05/2008"));
    QCOMPARE(controle<QLabel>("semaineFin")->text(), QStringLiteral("Sem.: 21/2008"));
    QTest::mouseClick(controle<QWidget>("selectionSemaines"), Qt::LeftButton);
    QCOMPARE(m_fenetre->periode().mode(), ModePeriode::Semaines);
    QCOMPARE(couleur("selectionSemaines"), C::Vert);
    QCOMPARE(couleur("selectionDates"), C::Rouge);
    QVERIFY(!controle<QWidget>("groupeDates")->isEnabled());
    QVERIFY(controle<QWidget>("groupeSemaines")->isEnabled());

    // Another kind: the selectors are not offered; a click on a grey box does nothing.
    m_fenetre->choisirSorte(SorteRapport::PointagesUtilisateurPage);
    QTest::mouseClick(controle<QWidget>("selectionDates"), Qt::LeftButton);
    QCOMPARE(m_fenetre->periode().mode(), ModePeriode::Semaines);
    QCOMPARE(couleur("selectionDates"), C::Gris);
}

void TstImpression::formatPourToutLeProgramme() {
    QVERIFY(ouvrir(m_options));
    m_fenetre->choisirSorte(SorteRapport::PointagesUtilisateur);
    // The click changes the shared options object and not only the window, so the format applies
    // to the whole program.
    QTest::mouseClick(controle<QWidget>("format100e"), Qt::LeftButton);
    QVERIFY(m_options.FormatCentiemes);
    QCOMPARE(couleur("format100e"), C::Vert);
    QCOMPARE(couleur("formatMn"), C::Rouge);
    QVERIFY(m_fenetre->parametres().formatCentiemes);
    m_fenetre->close();
    // The window deletes itself later, so the deferred deletions are delivered before checking
    // that the QPointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_fenetre); // started windows are deleted when they close

    // Opened again, the menu keeps the format of the application.
    QVERIFY(ouvrir(m_options));
    m_fenetre->choisirSorte(SorteRapport::PointagesUtilisateurPage);
    QCOMPARE(couleur("format100e"), C::Vert);
    QTest::mouseClick(controle<QWidget>("formatMn"), Qt::LeftButton);
    QVERIFY(!m_options.FormatCentiemes);
    QCOMPARE(couleur("formatMn"), C::Vert);
}

void TstImpression::tri_data() {
    QTest::addColumn<QString>("selecteur");
    QTest::addColumn<TriRapport>("tri");
    QTest::addColumn<QString>("groupe");
    QTest::newRow("nom") << "triNom" << TriRapport::Nom << "groupeNom";
    QTest::newRow("matricule") << "triMatricule" << TriRapport::Matricule << "groupeMatricule";
    QTest::newRow("numero") << "triNumero" << TriRapport::Carte << "groupeNumero";
}

// The window is first put on the number sort, so each row, including the card row, is a real
// change of sort.
void TstImpression::tri() {
    QFETCH(QString, selecteur);
    QFETCH(QString, groupe);
    QVERIFY(ouvrir(m_options));
    m_fenetre->choisirTri(TriRapport::Matricule);
    QTest::mouseClick(controle<QWidget>(selecteur.toLatin1().constData()), Qt::LeftButton);
    QTEST(m_fenetre->tri(), "tri");
    // After the click only the clicked selector is green and only its group is enabled; both the
    // window and its report parameters report the new sort.
    for (const char* nom : {"triNumero", "triNom", "triMatricule"})
        QCOMPARE(couleur(nom), selecteur == QLatin1String(nom) ? C::Vert : C::Rouge);
    for (const char* nom : {"groupeNumero", "groupeNom", "groupeMatricule"})
        QCOMPARE(controle<QWidget>(nom)->isEnabled(), groupe == QLatin1String(nom));
    QTEST(m_fenetre->parametres().tri, "tri");
}

// Each row chooses one row of a start list (debut true) or an end list under a sort, then gives
// the texts expected at both ends afterwards.
void TstImpression::employesEchanges_data() {
    QTest::addColumn<TriRapport>("tri");
    QTest::addColumn<bool>("debut");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("texteDebut");
    QTest::addColumn<QString>("texteFin");

    // Rows by surname: Bernard, Durand, Martin; by card: 3, 7, 12; by number: M01, M07, M12.
    QTest::newRow("nom apres la fin: echange") << TriRapport::Nom << true << 2 << "Martin Pierre 3 M01       "
                                               << "Martin Pierre 3 M01       ";
    // The test first moves the start to Durand, then chooses Bernard as the end. The end is then
    // before the start, so the two are swapped.
    QTest::newRow("fin avant le debut: echange")
        << TriRapport::Nom << false << 0 << "Bernard Luc 12 M07       "
        << "Durand Anne 7 M12       ";
    QTest::newRow("nom dans l'ordre") << TriRapport::Nom << false << 1 << "Bernard Luc 12 M07       "
                                      << "Durand Anne 7 M12       ";
    // Card 7 as start with card 12 as end stays in that order, because 7 is less than 12 as a
    // number; as text "7" would sort after "12".
    QTest::newRow("carte 7 a 3: echange numerique")
        << TriRapport::Carte << true << 1 << "7 Durand Anne M12       "
        << "12 Bernard Luc M07       ";
    QTest::newRow("matricule debut M12") << TriRapport::Matricule << true << 2 << "M12 Durand Anne 7"
                                         << "M12 Durand Anne 7";
}

void TstImpression::employesEchanges() {
    QFETCH(TriRapport, tri);
    QFETCH(bool, debut);
    QFETCH(int, ligne);
    QVERIFY(ouvrir(m_options));
    // Only the swap row needs a start other than the default before its end is chosen.
    if (tri == TriRapport::Nom && !debut && ligne == 0)
        m_fenetre->choisirEmploye(TriRapport::Nom, true, 1); // Durand first
    m_fenetre->choisirEmploye(tri, debut, ligne);
    QTEST(m_fenetre->texteDebut(tri), "texteDebut");
    QTEST(m_fenetre->texteFin(tri), "texteFin");
    // The rows of this table follow the order IndiceTri is expected to give: card, name, number.
    // The combo boxes must show the same texts as the window.
    const char* const listes[3][2] = {
        {"numeroDebut", "numeroFin"}, {"nomDebut", "nomFin"}, {"matriculeDebut", "matriculeFin"}};
    const int i = IndiceTri(tri);
    QCOMPARE(controle<QComboBox>(listes[i][0])->currentText(), m_fenetre->texteDebut(tri));
    QCOMPARE(controle<QComboBox>(listes[i][1])->currentText(), m_fenetre->texteFin(tri));
}

// sansTitre is the command-line option given to the window. avecTitre and avecDates say whether
// the report gets the kind's description as title and the period's dates.
void TstImpression::parametres_data() {
    QTest::addColumn<SorteRapport>("sorte");
    QTest::addColumn<bool>("sansTitre");
    QTest::addColumn<bool>("avecTitre");
    QTest::addColumn<bool>("avecDates");
    QTest::newRow("liste du personnel") << SorteRapport::ListePersonnel << false << false << false;
    QTest::newRow("kind 3") << SorteRapport::PointagesUtilisateur << false << true << true;
    QTest::newRow("kind 3 /ST") << SorteRapport::PointagesUtilisateur << true << false << true;
    QTest::newRow("kind 8 /ST") << SorteRapport::EditionControle << true << false << true;
}

void TstImpression::parametres() {
    QFETCH(SorteRapport, sorte);
    QFETCH(bool, sansTitre);
    QFETCH(bool, avecTitre);
    QFETCH(bool, avecDates);
    m_options.sansTitre = sansTitre;
    QVERIFY(ouvrir(m_options));
    QList<ParametresRapport> appels;
    // The executor records the parameters instead of running a report, so the click on Imprimer
    // can be checked without printing.
    m_fenetre->definirExecuteur([&](const ParametresRapport& p) { appels.append(p); });
    m_fenetre->choisirSorte(sorte);
    m_fenetre->choisirTri(TriRapport::Nom);
    // By name the start stays on its default Bernard and the end becomes row 1, Durand.
    m_fenetre->choisirEmploye(TriRapport::Nom, false, 1);
    controle<QPushButton>("imprimer")->click();
    QCOMPARE(appels.size(), 1);
    const ParametresRapport& p = appels.first();
    QCOMPARE(p.sorte, sorte);
    QCOMPARE(p.tri, TriRapport::Nom);
    QCOMPARE(p.nomDebut, QStringLiteral("Bernard"));
    QCOMPARE(p.nomFin, QStringLiteral("Durand"));
    // Card and number ranges stay at their full defaults, 3 to 12 and M01 to M12: the parameters
    // carry the bounds of every sort, not only the chosen one.
    QCOMPARE(p.carteDebut, qint16(3));
    QCOMPARE(p.carteFin, qint16(12));
    QCOMPARE(p.matriculeDebut, QStringLiteral("M01"));
    QCOMPARE(p.matriculeFin, QStringLiteral("M12"));
    QCOMPARE(p.titre, avecTitre ? Definition(sorte).description : QString());
    // For the employee list the dates are 0; otherwise they are the window's current period.
    QCOMPARE(p.dateDebut, avecDates ? m_fenetre->periode().dateDebut() : 0);
    QCOMPARE(p.dateFin, avecDates ? m_fenetre->periode().dateFin() : 0);
    // The window keeps every choice after the report.
    QVERIFY(m_fenetre->isVisible());
    QCOMPARE(m_fenetre->tri(), TriRapport::Nom);
}

void TstImpression::commandesDuSommaire() {
    QVERIFY(ouvrir(m_options));
    int appels = 0;
    m_fenetre->definirExecuteur([&](const ParametresRapport&) { ++appels; });
    m_fenetre->choisirSorte(SorteRapport::TotauxSemaines);
    // Notifications are posted events, so each one is delivered with sendPostedEvents before the
    // result is checked. The test expects command 1 to run the report executor once.
    Notification::poster(m_fenetre, Notification::commande(1));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(appels, 1);

    DialogueImprimante::demandes();
    bool configure = false;
    // The answer sets the flag and returns true through the assignment. The test expects command 2
    // to open the printer dialog exactly once.
    DialogueImprimante::repondre([&](QPrinter&) { return configure = true; });
    Notification::poster(m_fenetre, Notification::commande(2));
    QCoreApplication::sendPostedEvents();
    QVERIFY(configure);
    QCOMPARE(DialogueImprimante::demandes(), 1);

    // The close notification is followed by a second delivery pass for the deferred deletion that
    // the close posts.
    Notification::poster(m_fenetre, Notification::Fermer);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_fenetre);
}

void TstImpression::configurationNImprimePas() {
    // "Config. Imp." chooses the printer and prints nothing: its button says so.
    QVERIFY(ouvrir(m_options));
    // Read once before the click, so that the check after it counts only the request made by the
    // button.
    DialogueImprimante::demandes();
    const QString fichier = m_d->kad().chemin(QStringLiteral("essai.pdf"));
    QString titre;
    QStringList boutons;
    // The handler looks at the dialog's title and button texts, then accepts it with OK.
    DialogueImprimante::manipuler([&](QDialog& dialogue) {
        titre = dialogue.windowTitle();
        auto* boite = dialogue.findChild<QDialogButtonBox*>();
        QVERIFY(boite);
        for (QAbstractButton* b : boite->buttons())
            boutons.append(b->text());
        // Should the printer be a PDF file, a file of the test's own.
        if (auto* nom = dialogue.findChild<QLineEdit*>(QStringLiteral("filename"))) nom->setText(fichier);
        boite->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(controle<QPushButton>("configImp"), Qt::LeftButton);
    QCOMPARE(DialogueImprimante::demandes(), 1);
    QCOMPARE(titre, QStringLiteral("Configuration de l'imprimante"));
    QVERIFY2(boutons.contains(QStringLiteral("&Valider")), qPrintable(boutons.join(QLatin1Char(','))));
    for (const QString& texte : boutons)
        QVERIFY2(!texte.contains(QStringLiteral("Imprimer"), Qt::CaseInsensitive) &&
                     !texte.contains(QStringLiteral("Print"), Qt::CaseInsensitive),
                 qPrintable(texte));
    // The window stays open after the printer setup.
    QVERIFY(!QFile::exists(fichier));
    QVERIFY(m_fenetre->isVisible());
}

// Closing through the button deletes the window later, releases the employee file (counter back to
// 0) and leaves the main window on top.
void TstImpression::fermer() {
    QVERIFY(ouvrir(m_options));
    QTest::mouseClick(controle<QPushButton>("fermer"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_fenetre);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
    QCOMPARE(d().compteur(d().personnel), 0);
}

void TstImpression::listesIlisibles() {
    // The employee file gone between the opening and the filling of the lists: message 36 for
    // the list's own handle, 35 for the failed read, then the window closes.
    m_fenetre = Impression::nouvelle(d(), m_options);
    QVERIFY(m_fenetre);
    d().personnel.fermer();
    m_fenetre->demarrer();
    QCoreApplication::sendPostedEvents();
    const QList<MessageBoite> montres = Dialogue::montres();
    QCOMPARE(montres.size(), 2);
    QCOMPARE(montres[0].titre, QStringLiteral("Erreur ouverture Vue"));
    QCOMPARE(montres[1].titre, QStringLiteral("Erreur de lecture"));
    QVERIFY(montres[1].texte.contains(QStringLiteral("PERSONNEL")));
    // A further delivery pass handles what was posted after the messages, then the deferred
    // deletion removes the window.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_fenetre);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
}

QTEST_MAIN(TstImpression)
#include "tst_impression.moc"
