/*
 * Tests the employee list window and the paged reader behind it against a temporary data set. init
 * builds a fresh frame and summary window, writes a single settings record (terminals 1 and 3 in
 * use, tab 1), and acquires the employee file; cleanup tears this down and checks that the file's
 * use counter is back to 0. Most window tests fill the file with remplir or ajouter, open the list
 * through ouvrir, act on it with keys, notifications or the scroll bar, and read the result back
 * through the view's current page. piloterFiche drives the employee form that a command opens.
 */
#include "donneestemp.h"
#include "employes.h"
#include "essaifenetres.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "staff/fichepersonnel.h"
#include "staff/pagepersonnel.h"
#include "staff/ui/saisiepersonnel.h"
#include "staff/ui/tablepersonnel.h"
#include "staff/ui/vuepersonnel.h"
#include "widgets/espacetravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Names of the rows in the view's current page, top to bottom, so one comparison checks both
// content and order.
QStringList Noms(const VuePersonnel* vue) {
    QStringList r;
    for (const LignePersonnel& l : vue->page())
        r << l.per.NOM;
    return r;
}

// Gives an empty string when nothing is selected, so comparisons fail with a readable value
// instead of a null dereference.
QString NomChoisi(const VuePersonnel* vue) {
    return vue->selection() ? vue->selection()->per.NOM : QString();
}

} // namespace

// Tests are grouped in two kinds: reading without a window, where the reader, the key scale and
// the counting line are called directly, and tests that open the list window in the frame that
// init prepares.
class TestTablePersonnel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row, and cleanup after it, so
    // every test starts from an empty employee file.
    void init();
    void cleanup();

    // Reading without a window.
    void pagesAutourDUnEnregistrement();
    // Each _data function supplies rows, and Qt Test runs the matching test once per row.
    void echelleDesCles_data();
    void echelleDesCles();
    void ligneDeComptage_data();
    void ligneDeComptage();

    // The window.
    void refuseSansParametres();
    void fichierVide();
    void neLitQueLesLignesVisibles();
    void descenteEtFinDeListe();
    void barreDeDefilement();
    void barreSeulementQuandToutNeTientPas_data();
    void barreSeulementQuandToutNeTientPas();
    void ongletGardeLEmploye();
    void ongletConserveApresFermeture();
    void commandesDuSommaire();
    void creationPositionneSurLeNouveau();
    void renommePositionneALaNouvellePlace();
    void suppressionRetireLaLigne();
    void localisateur();
    void cellulesDesTerminaux();

private:
    void ajouter(const PERSONNEL& p);
    void remplir(int nombre);
    // Starts the list as the main menu does, in a frame of the given height.
    TablePersonnel* ouvrir();
    // Drives the employee form the list is about to call.
    void piloterFiche(const std::function<void(SaisiePersonnel&)>& pendant, int essais = 100);

    std::unique_ptr<DonneesTemp> m_d;
    // Kept as a member so that it lives for the whole test object, across every test.
    HorlogeFixe m_horloge{QDateTime(QDate(2008, 4, 16), QTime(10, 0))};
    // Frame widget that init gives to FenetreTravail::definirZone; it is deleted in cleanup before
    // the data set is released.
    QWidget* m_zone = nullptr;
    // Frame height in pixels; init resets it to 700 and ouvrir applies it before each window
    // opens.
    int m_hauteur = 700;
};

void TestTablePersonnel::init() {
    // Both singletons outlive a test, so they are reset before a new frame and summary window are
    // registered.
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
    m_hauteur = 700;
    m_zone = new QWidget;
    m_zone->resize(1200, m_hauteur);
    m_zone->show();
    FenetreTravail::definirZone(m_zone);
    ListeFenetres::instance().ajouter(new Sommaire, QStringLiteral("FenetreSommaire"));
    m_d = std::make_unique<DonneesTemp>();
    Donnees& d = **m_d;
    d.acquerir(d.parametre);
    d.parametre.effacerTampon();
    // TERMINAL is zero-based: indexes 0 and 2 mark terminals 1 and 3 in use, which is why the
    // counting lines in the window tests read "1/n  3/n".
    d.parametre.tampon.TERMINAL[0] = 1;
    d.parametre.tampon.TERMINAL[2] = 1;
    // Tab 1 is the name order, and the window opens on it unless a test stores another tab.
    d.parametre.tampon.TABPERSONNEL = 1;
    QCOMPARE(d.parametre.ajouter(), int(FichierOk));
    d.acquerir(d.personnel);
}

void TestTablePersonnel::cleanup() {
    // The summary window and the frame are deleted before the files are released, and Traiter()
    // runs after the deletion, so any list window still open has given up its use of the employee
    // file before the counter is checked.
    delete ListeFenetres::instance().sommaire();
    delete m_zone;
    Traiter();
    Donnees& d = **m_d;
    d.liberer(d.personnel);
    // A count of 0 shows that no window kept the employee file acquired after it closed.
    QCOMPARE(d.compteur(d.personnel), 0);
    d.liberer(d.parametre);
    m_d.reset();
    ListeFenetres::instance().reinitialiser();
}

// Writes one record through the table's buffer; a write that does not return FichierOk fails the
// test.
void TestTablePersonnel::ajouter(const PERSONNEL& p) {
    Donnees& d = **m_d;
    d.personnel.tampon = p;
    QCOMPARE(d.personnel.ajouter(), int(FichierOk));
}

// Names are padded to 4 digits, so their text order matches the card order: card 7 gives NOM0007,
// which sorts before NOM0010.
void TestTablePersonnel::remplir(int nombre) {
    Donnees& d = **m_d;
    d.personnel.commencerLot();
    for (int i = 1; i <= nombre; ++i)
        ajouter(Employe(i, QStringLiteral("NOM%1").arg(i, 4, 10, QLatin1Char('0'))));
    d.personnel.viderLot();
}

// The workspace frame is set to the resized zone before the window is built, because the number of
// visible rows follows from that height.
TablePersonnel* TestTablePersonnel::ouvrir() {
    m_zone->resize(1200, m_hauteur);
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), m_zone->size()));
    TablePersonnel* f = TablePersonnel::nouvelle(**m_d);
    // nouvelle returns null when it refuses to open, for instance with no settings record;
    // demarrer is then skipped and the caller receives the null.
    if (f) {
        f->demarrer();
        Traiter();
    }
    return f;
}

// Must be called before the action that opens the form. The timer fires once the event loop turns;
// if the top window is not a SaisiePersonnel yet, the call schedules itself again 10 ms later, up
// to essais times (100 by default), and then gives up without failing, so the test's own checks
// report the problem.
void TestTablePersonnel::piloterFiche(const std::function<void(SaisiePersonnel&)>& pendant, int essais) {
    QTimer::singleShot(10, [this, pendant, essais] {
        // QPointer because pendant may click OK, and the form may be gone by the time it is tested
        // again below.
        QPointer<SaisiePersonnel> f = qobject_cast<SaisiePersonnel*>(ListeFenetres::instance().dessus());
        if (!f) {
            if (essais > 0) // the form is not open yet
                piloterFiche(pendant, essais - 1);
            return;
        }
        pendant(*f);
        // A form that pendant left open is cancelled, so the call that opened it can return and
        // the test goes on.
        if (f && f->estOuverte()) f->annuler();
    });
}

// --- reading -----------------------------------------------------------------------------------

void TestTablePersonnel::pagesAutourDUnEnregistrement() {
    // Cards 1 to 10, so every page below can be checked by card number.
    remplir(10);
    Donnees& d = **m_d;
    LecteurPersonnel lecteur(d.personnel);
    lecteur.definirCle(PER::K_CARTE);
    PagePersonnel page;
    QCOMPARE(lecteur.premierePage(4, &page), int(FichierOk));
    QCOMPARE(page.size(), 4);
    QCOMPARE(page.first().per.CARTE, qint16(1));
    const Position septieme = [&] {
        PagePersonnel p;
        // Three rows after card 4 are cards 5, 6 and 7; the position of card 7 is kept for
        // pageDepuis.
        lecteur.apres(page.last().position, 3, &p); // 5, 6, 7
        return p.last().position;
    }();

    int indice = -1;
    // Card 7 has 3 rows after it, enough for a page of 4: the page is 7 to 10 and the record sits
    // at index 0.
    QCOMPARE(lecteur.pageDepuis(septieme, 4, &page, &indice), int(FichierOk));
    QCOMPARE(page.first().per.CARTE, qint16(7));
    QCOMPARE(indice, 0);
    // Near the end the rows before fill the page.
    PagePersonnel fin;
    QCOMPARE(lecteur.dernierePage(4, &fin), int(FichierOk));
    QCOMPARE(fin.first().per.CARTE, qint16(7));
    QCOMPARE(fin.last().per.CARTE, qint16(10));
    // From card 10 there is nothing after it, so the page is filled backwards to 7..10 and the
    // record is at index 3.
    QCOMPARE(lecteur.pageDepuis(fin.last().position, 4, &page, &indice), int(FichierOk));
    QCOMPARE(page.first().per.CARTE, qint16(7));
    QCOMPARE(indice, 3);

    PERSONNEL cle;
    cle.CARTE = 9;
    // With 3 rows, card 9 has only card 10 after it, so card 8 fills the page: 8, 9, 10, and
    // indice points at 9.
    QCOMPARE(lecteur.pageDepuisCle(cle, 3, &page, &indice), int(FichierOk));
    QCOMPARE(page.first().per.CARTE, qint16(8));
    QCOMPARE(page[indice].per.CARTE, qint16(9));
    cle.CARTE = 500; // past the last key: the last page
    QCOMPARE(lecteur.pageDepuisCle(cle, 3, &page, &indice), int(FichierOk));
    QCOMPARE(page.last().per.CARTE, qint16(10));
    QCOMPARE(indice, 2);

    PagePersonnel avant;
    // Asking for 20 rows before card 8 returns only the 7 that exist, 1 to 7, in ascending order.
    QCOMPARE(lecteur.avant(page.first().position, 20, &avant), int(FichierOk));
    QCOMPARE(avant.size(), 7);
    QCOMPARE(avant.first().per.CARTE, qint16(1));
    QCOMPARE(avant.last().per.CARTE, qint16(7));
}

void TestTablePersonnel::echelleDesCles_data() {
    QTest::addColumn<int>("cle");
    // The scale is built from the first and last keys, which must map to steps 0 and 99.
    QTest::addColumn<QStringList>("cles"); // in key order, first and last included
    QTest::addColumn<bool>("allerRetour");

    QTest::newRow("cartes") << int(PER::K_CARTE) << QStringList{"1", "900", "5000", "5001", "9998", "9999"}
                            << true;
    // Mixed case and the accented name are listed in the order the name key is expected to give
    // them, so the monotonic check below tests that ordering too.
    QTest::newRow("noms") << int(PER::K_NOM_PRENOM)
                          << QStringList{"ABEL",   "Bernard",  "DUPONT", "Dupuis", "Émile",
                                         "MARTIN", "martinez", "Z",      "ZOLA"}
                          << true;
    // Zero-filled employee numbers differ only after their common zeros.
    QTest::newRow("matricules") << int(PER::K_MATRICULE)
                                << QStringList{"0000000001", "0000000420", "0000005000", "0000009000",
                                               "0000009999"}
                                << true;
    // No text lies between MARTIN and MARTIN followed by a blank: the first steps all give MARTIN.
    QTest::newRow("mêmes débuts") << int(PER::K_NOM_PRENOM)
                                  << QStringList{"MARTIN", "MARTIN-DUBOIS", "MARTINEAU", "MARTINEZ"} << false;
}

// EchelleCle maps a key value between two bounds to a step, and valeurs gives back a key value for
// a step; this test checks both directions on each data row.
void TestTablePersonnel::echelleDesCles() {
    QFETCH(int, cle);
    QFETCH(QStringList, cles);
    QFETCH(bool, allerRetour);

    // Builds a record holding only the field that the tested key reads.
    auto fiche = [cle](const QString& v) {
        PERSONNEL p;
        if (cle == PER::K_CARTE)
            p.CARTE = qint16(v.toInt());
        else if (cle == PER::K_MATRICULE)
            p.MATRICULE = v;
        else
            p.NOM = v;
        return p;
    };
    const EchelleCle echelle(cle, fiche(cles.first()), fiche(cles.last()));
    QCOMPARE(echelle.etape(fiche(cles.first())), 0);
    QCOMPARE(echelle.etape(fiche(cles.last())), 99);
    // Steps follow the order of the keys.
    for (int i = 1; i < cles.size(); ++i)
        QVERIFY2(echelle.etape(fiche(cles[i - 1])) <= echelle.etape(fiche(cles[i])), qPrintable(cles[i]));
    // The second key must stay below the top step, so that close keys near the start are not all
    // pushed to the end.
    QVERIFY(echelle.etape(fiche(cles[1])) < 99);
    // The key value of each step comes back to that step, or at least never goes past it.
    int precedente = 0;
    for (int k = 0; k < EchelleCle::Etapes; ++k) {
        const int e = echelle.etape(echelle.valeurs(k));
        const QString detail = QStringLiteral("étape %1 -> %2").arg(k).arg(e);
        // Step values must never go backwards, and the value for step k must never land past step
        // k+1.
        QVERIFY2(e >= precedente && e <= k + 1, qPrintable(detail));
        if (allerRetour) QVERIFY2(qAbs(e - k) <= 1, qPrintable(detail));
        precedente = e;
    }
}

void TestTablePersonnel::ligneDeComptage_data() {
    QTest::addColumn<QList<int>>("enService");
    QTest::addColumn<QList<int>>("comptes");
    QTest::addColumn<QString>("ligne");

    // Terminal 2 is not in service, so its count (0) is left out; the others give "n/count", each
    // preceded by two spaces.
    QTest::newRow("1 et 3") << QList<int>{1, 3} << QList<int>{12, 0, 5} << "Pointeuses/Employés:  1/12  3/5";
    // No terminal in service: the count of 4 for terminal 1 is ignored and only the heading
    // remains.
    QTest::newRow("aucune") << QList<int>{} << QList<int>{4} << "Pointeuses/Employés:";
    // All 16 terminals with no counts: every missing count is taken as 0.
    QTest::newRow("seize")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16} << QList<int>{}
        << "Pointeuses/Employés:  1/0  2/0  3/0  4/0  5/0  6/0  7/0  8/0  9/0  10/0  11/0  12/0  "
           "13/0  14/0  15/0  16/0";
}

void TestTablePersonnel::ligneDeComptage() {
    QFETCH(QList<int>, enService);
    QFETCH(QList<int>, comptes);
    QFETCH(QString, ligne);

    PARAMETRE par;
    // Terminals are numbered from 1, TERMINAL from 0.
    for (int n : enService)
        par.TERMINAL[n - 1] = 1;
    // Zero-filled, so terminals without a count in the row show 0.
    std::array<int, 16> c{};
    for (int i = 0; i < comptes.size(); ++i)
        c[i] = comptes[i];
    QCOMPARE(LigneComptage(par, c), ligne);
}

// --- the window --------------------------------------------------------------------------------

void TestTablePersonnel::refuseSansParametres() {
    Donnees& d = **m_d;
    // Deletes the only settings record, the one init wrote, so the list has no settings to open
    // with.
    d.parametre.positionnerDebut();
    QCOMPARE(d.parametre.suivant(), int(FichierOk));
    QCOMPARE(d.parametre.supprimer(), int(FichierOk));
    // The refusal shows no message box, and the window gives back its use of the employee file.
    QVERIFY(!TablePersonnel::nouvelle(d));
    QVERIFY(Dialogue::montres().isEmpty());
    QCOMPARE(d.compteur(d.personnel), 1); // only the test's own use is left
}

void TestTablePersonnel::fichierVide() {
    QPointer<TablePersonnel> f = ouvrir();
    QVERIFY(f);
    QVERIFY(f->vue()->vide());
    // On an empty file only Create is enabled; Modify and Delete need a selected row.
    QVERIFY(f->findChild<QPushButton*>(QStringLiteral("creer"))->isEnabled());
    QVERIFY(!f->findChild<QPushButton*>(QStringLiteral("modifier"))->isEnabled());
    QVERIFY(!f->findChild<QPushButton*>(QStringLiteral("supprimer"))->isEnabled());
    QCOMPARE(f->findChild<QLabel*>(QStringLiteral("comptage"))->text(),
             QStringLiteral("Pointeuses/Employés:  1/0  3/0"));
    const QStringList onglets{f->findChild<QTabBar*>()->tabText(0), f->findChild<QTabBar*>()->tabText(1),
                              f->findChild<QTabBar*>()->tabText(2)};
    QCOMPARE(onglets, (QStringList{"Tab nom", "Tab carte", "Tab matricule"}));

    // Delete and Ctrl+Enter do nothing on an empty list.
    QTest::keyClick(f->vue(), Qt::Key_Delete);
    QTest::keyClick(f->vue(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePersonnel"));
    QVERIFY(Dialogue::montres().isEmpty());
    f->close();
    Traiter();
    // Closing deletes the window, which the QPointer shows once the events have been processed.
    QVERIFY(!f);
}

void TestTablePersonnel::neLitQueLesLignesVisibles() {
    // 300 records, far more than fit, so the page must hold only the visible rows.
    remplir(300);
    QPointer<TablePersonnel> f = ouvrir();
    const int n = f->vue()->lignesVisibles();
    QVERIFY(n > 2 && n < 20);
    QCOMPARE(f->vue()->page().size(), n);
    QCOMPARE(Noms(f->vue()).first(), QStringLiteral("NOM0001"));
    QCOMPARE(f->ligneComptage(), QStringLiteral("Pointeuses/Employés:  1/300  3/300"));

    // A taller list reads more rows, from the same top row.
    f->vue()->lignePrecedente();
    m_zone->resize(1200, 900);
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), m_zone->size()));
    // The frame change alone does not resize the list; the Repositionner notification makes it fit
    // the new frame and read the extra rows.
    Notification::poster(f, Notification::Repositionner);
    Traiter();
    QVERIFY(f->vue()->lignesVisibles() > n);
    QCOMPARE(f->vue()->page().size(), f->vue()->lignesVisibles());
    QCOMPARE(Noms(f->vue()).first(), QStringLiteral("NOM0001"));
    f->close();
}

void TestTablePersonnel::descenteEtFinDeListe() {
    remplir(30);
    QPointer<TablePersonnel> f = ouvrir();
    VuePersonnel* vue = f->vue();
    const int n = vue->lignesVisibles();
    QVERIFY(n < 30);
    // n-1 presses move the selection from the first visible row to the last one without scrolling.
    for (int i = 1; i < n; ++i)
        QTest::keyClick(vue, Qt::Key_Down);
    QCOMPARE(NomChoisi(vue), QStringLiteral("NOM%1").arg(n, 4, 10, QLatin1Char('0')));
    QCOMPARE(Noms(vue).first(), QStringLiteral("NOM0001"));
    // Past the last row shown, the rows move up by one.
    QTest::keyClick(vue, Qt::Key_Down);
    QCOMPARE(Noms(vue).first(), QStringLiteral("NOM0002"));
    QCOMPARE(vue->indiceSelection(), n - 1);

    QTest::keyClick(vue, Qt::Key_End);
    QCOMPARE(NomChoisi(vue), QStringLiteral("NOM0030"));
    QCOMPARE(vue->page().size(), n);
    QTest::keyClick(vue, Qt::Key_Down); // nothing after the last
    QCOMPARE(NomChoisi(vue), QStringLiteral("NOM0030"));
    QTest::keyClick(vue, Qt::Key_PageUp);
    QTest::keyClick(vue, Qt::Key_PageUp);
    // Two Page Up presses from card 30; with 10 visible rows, for example, this lands on NOM0011.
    QCOMPARE(NomChoisi(vue), QStringLiteral("NOM%1").arg(30 - 2 * n + 1, 4, 10, QLatin1Char('0')));
    QTest::keyClick(vue, Qt::Key_Home);
    QCOMPARE(NomChoisi(vue), QStringLiteral("NOM0001"));
    QTest::keyClick(vue, Qt::Key_Up);
    QCOMPARE(NomChoisi(vue), QStringLiteral("NOM0001"));
    f->close();
}

void TestTablePersonnel::barreDeDefilement() {
    remplir(200);
    QPointer<TablePersonnel> f = ouvrir();
    VuePersonnel* vue = f->vue();
    // Tab 2 is the card order, so step positions can be checked against card numbers.
    f->choisirOnglet(2); // cards 1 to 200
    QCOMPARE(vue->barre()->value(), 0);
    vue->allerEtape(50);
    const int carte = vue->selection()->per.CARTE;
    // Step 50 of 0..99 over cards 1..200 falls near card 101; a margin of 2 allows for rounding in
    // the scale.
    QVERIFY2(qAbs(carte - 101) <= 2, qPrintable(QString::number(carte)));
    QCOMPARE(vue->barre()->value(), 50);
    vue->barre()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(vue->selection()->per.CARTE, qint16(200));
    QCOMPARE(vue->barre()->value(), 99);
    vue->barre()->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(vue->page().first().per.CARTE, qint16(1));
    vue->barre()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(vue->page().first().per.CARTE, qint16(2));
    vue->barre()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step moves the top row down by one page, from card 2 to 2 plus the visible rows.
    QCOMPARE(vue->page().first().per.CARTE, qint16(2 + vue->lignesVisibles()));
    f->close();
}

void TestTablePersonnel::barreSeulementQuandToutNeTientPas_data() {
    // The -1000 marker is replaced by the visible row count: -1000 gives exactly that many
    // employees, -999 one more. With 12 visible rows, for example, -999 gives 13.
    QTest::addColumn<int>("employes"); // < 0: as many as the rows in view, plus this
    QTest::addColumn<bool>("barre");
    QTest::newRow("aucun") << 0 << false;
    QTest::newRow("trois") << 3 << false;
    QTest::newRow("autant que de lignes") << -1000 << false;
    QTest::newRow("une de plus") << -1000 + 1 << true;
    QTest::newRow("deux cents") << 200 << true;
}

void TestTablePersonnel::barreSeulementQuandToutNeTientPas() {
    QFETCH(int, employes);
    QFETCH(bool, barre);
    if (employes < 0) {
        // Rows in view at this height, measured on an empty list.
        QPointer<TablePersonnel> essai = ouvrir();
        const int lignes = essai->vue()->lignesVisibles();
        essai->close();
        Traiter();
        employes = lignes + employes + 1000;
    }
    remplir(employes);
    QPointer<TablePersonnel> f = ouvrir();
    QCOMPARE(!f->vue()->barre()->isHidden(), barre);
    f->close();
}

void TestTablePersonnel::ongletGardeLEmploye() {
    // Card order (BRUN 10, CARON 20, ARNAUD 30) differs from name order, so switching tabs visibly
    // reorders the rows.
    ajouter(Employe(30, QStringLiteral("ARNAUD")));
    ajouter(Employe(10, QStringLiteral("BRUN")));
    ajouter(Employe(20, QStringLiteral("CARON")));
    QPointer<TablePersonnel> f = ouvrir();
    QCOMPARE(Noms(f->vue()), (QStringList{"ARNAUD", "BRUN", "CARON"}));
    f->vue()->selectionner(2);
    f->choisirOnglet(2);
    QCOMPARE(f->onglet(), 2);
    // onglet counts from 1 while the tab bar counts from 0: tab 2 is index 1.
    QCOMPARE(f->findChild<QTabBar*>()->currentIndex(), 1);
    QCOMPARE(NomChoisi(f->vue()), QStringLiteral("CARON"));
    QCOMPARE(Noms(f->vue()), (QStringList{"BRUN", "CARON", "ARNAUD"}));
    f->close();
}

void TestTablePersonnel::ongletConserveApresFermeture() {
    ajouter(Employe(1, QStringLiteral("ARNAUD")));
    QPointer<TablePersonnel> f = ouvrir();
    QCOMPARE(f->onglet(), 1);
    // Changing the tab bar directly must have the same effect as choisirOnglet: onglet becomes 2.
    f->findChild<QTabBar*>()->setCurrentIndex(1); // a click on "Tab carte"
    Notification::poster(f, Notification::Fermer);
    Traiter();
    QVERIFY(!f);

    Donnees& d = **m_d;
    // Reads the settings record back to check what closing saved.
    QVERIFY(d.lirePremier(d.parametre));
    QCOMPARE(d.parametre.tampon.TABPERSONNEL, quint8(2));
    QCOMPARE(d.parametre.tampon.TERMINAL[2], quint8(1)); // nothing else changed
    f = ouvrir();
    QCOMPARE(f->onglet(), 2);
    QCOMPARE(f->vue()->cle(), int(PER::K_CARTE));
    f->close();
}

void TestTablePersonnel::commandesDuSommaire() {
    ajouter(Employe(2, QStringLiteral("ARNAUD")));
    ajouter(Employe(1, QStringLiteral("BRUN")));
    QPointer<TablePersonnel> f = ouvrir();
    // The summary's commands reach the list as notifications; command 6 selects tab 3.
    Notification::poster(f, Notification::commande(6));
    Traiter();
    QCOMPARE(f->onglet(), 3);
    Notification::poster(f, Notification::commande(5));
    Traiter();
    QCOMPARE(Noms(f->vue()), (QStringList{"BRUN", "ARNAUD"}));

    // Command 2 is "Modifier": the form opens on the selected employee, still the first one
    // of the name order, which the tabs kept selected.
    QCOMPARE(NomChoisi(f->vue()), QStringLiteral("ARNAUD"));
    QString nomDansLaFiche;
    // Set up before command 2, the command that opens the form; the form is cancelled after its
    // name field has been read.
    piloterFiche(
        [&](SaisiePersonnel& s) { nomDansLaFiche = s.findChild<QLineEdit*>(QStringLiteral("nom"))->text(); });
    Notification::poster(f, Notification::commande(2));
    Traiter();
    QCOMPARE(nomDansLaFiche, QStringLiteral("ARNAUD"));
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePersonnel"));
    f->close();
}

void TestTablePersonnel::creationPositionneSurLeNouveau() {
    remplir(40);
    QPointer<TablePersonnel> f = ouvrir();
    piloterFiche([](SaisiePersonnel& s) {
        s.findChild<QSpinBox*>(QStringLiteral("carte"))->setValue(500);
        s.findChild<QLineEdit*>(QStringLiteral("nom"))->setText(QStringLiteral("NOM0020B"));
        s.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    // Insert opens the creation form, which piloterFiche fills in and confirms.
    QTest::keyClick(f->vue(), Qt::Key_Insert);
    QCOMPARE(NomChoisi(f->vue()), QStringLiteral("NOM0020B"));
    // 41 employees are now counted for both terminals in use.
    QCOMPARE(f->ligneComptage(), QStringLiteral("Pointeuses/Employés:  1/41  3/41"));
    f->close();
}

void TestTablePersonnel::renommePositionneALaNouvellePlace() {
    remplir(30);
    QPointer<TablePersonnel> f = ouvrir();
    VuePersonnel* vue = f->vue();
    vue->selectionner(1);
    QCOMPARE(NomChoisi(vue), QStringLiteral("NOM0002"));
    piloterFiche([](SaisiePersonnel& s) {
        s.findChild<QLineEdit*>(QStringLiteral("nom"))->setText(QStringLiteral("NOM0025B"));
        s.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    // A double click inside the second row, the one selected above, opens its form: the header
    // height, plus one row height, plus 5 pixels.
    QTest::mouseDClick(vue, Qt::LeftButton, {}, QPoint(20, vue->hauteurEntete() + vue->hauteurLigne() + 5));
    QCOMPARE(NomChoisi(vue), QStringLiteral("NOM0025B"));
    const QStringList noms = Noms(vue);
    const int i = vue->indiceSelection();
    // The renamed employee must have a row on each side, so that its neighbours NOM0025 and
    // NOM0026 can be checked.
    QVERIFY(i > 0 && i + 1 < noms.size());
    QCOMPARE(noms[i - 1], QStringLiteral("NOM0025"));
    QCOMPARE(noms[i + 1], QStringLiteral("NOM0026"));
    QVERIFY(!noms.contains(QStringLiteral("NOM0002")));
    f->close();
}

void TestTablePersonnel::suppressionRetireLaLigne() {
    remplir(5);
    QPointer<TablePersonnel> f = ouvrir();
    f->vue()->selectionner(2);
    // The confirmation box is answered with OK in advance; the click then deletes NOM0003, the
    // selected row.
    Dialogue::repondre(BoutonOK);
    f->findChild<QPushButton*>(QStringLiteral("supprimer"))->click();
    QCOMPARE(Noms(f->vue()), (QStringList{"NOM0001", "NOM0002", "NOM0004", "NOM0005"}));
    // After deletion the selection moves to the row that took the deleted one's place.
    QCOMPARE(NomChoisi(f->vue()), QStringLiteral("NOM0004"));
    QCOMPARE(f->ligneComptage(), QStringLiteral("Pointeuses/Employés:  1/4  3/4"));

    // Answered with Cancel this time, so Delete leaves all 4 rows.
    Dialogue::repondre(BoutonAnnuler);
    QTest::keyClick(f->vue(), Qt::Key_Delete);
    QCOMPARE(f->vue()->page().size(), 4);
    f->close();
}

void TestTablePersonnel::localisateur() {
    for (const char* nom : {"DUBOIS", "DUPONT", "DURAND", "MARTIN", "MOREAU", "PETIT"})
        ajouter(Employe(int(qHash(QByteArray(nom)) % 9000) + 1, QString::fromLatin1(nom)));
    QPointer<TablePersonnel> f = ouvrir();
    VuePersonnel* vue = f->vue();
    QCOMPARE(NomChoisi(vue), QStringLiteral("DUBOIS"));
    QTest::keyClicks(vue, QStringLiteral("d"));
    QCOMPARE(NomChoisi(vue), QStringLiteral("DUPONT"));
    QTest::keyClicks(vue, QStringLiteral("M"));
    QCOMPARE(NomChoisi(vue), QStringLiteral("MARTIN"));
    // No name starts with N, so the first name past it, PETIT, is chosen.
    QTest::keyClicks(vue, QStringLiteral("N"));
    QCOMPARE(NomChoisi(vue), QStringLiteral("PETIT"));
    QTest::keyClicks(vue, QStringLiteral("Z")); // after every name: the last one
    QCOMPARE(NomChoisi(vue), QStringLiteral("PETIT"));

    // No locator on the other tabs.
    f->choisirOnglet(2);
    const QString avant = NomChoisi(vue);
    QTest::keyClicks(vue, QStringLiteral("D"));
    QCOMPARE(NomChoisi(vue), avant);
    f->close();
}

void TestTablePersonnel::cellulesDesTerminaux() {
    PERSONNEL p = Employe(1, QStringLiteral("ARNAUD"));
    p.AUTORISATION.fill(1);
    // Zero-based: terminal 3 is in use (see init) but this employee is not allowed on it.
    p.AUTORISATION[2] = 0; // terminal 3 in use, not allowed
    ajouter(p);
    QPointer<TablePersonnel> f = ouvrir();
    VuePersonnel* vue = f->vue();
    vue->selectionner(0);
    const QImage image = vue->grab().toImage();
    // Counts the cell's pixels whose red, green and blue together differ from the colour by less
    // than 60.
    auto compter = [&](int n, const QColor& couleur) {
        const QRect r = vue->celluleTerminal(0, n);
        int k = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                // Widget coordinates are scaled to image pixels, so the count also works when the
                // grab is larger than the widget.
                const QColor c =
                    image.pixelColor(x * image.width() / vue->width(), y * image.height() / vue->height());
                k += qAbs(c.red() - couleur.red()) + qAbs(c.green() - couleur.green()) +
                         qAbs(c.blue() - couleur.blue()) <
                     60;
            }
        return k;
    };
    const QColor vert(0, 128, 0), rouge(255, 0, 0), cyan(128, 255, 255);
    QVERIFY(compter(1, vert) > 0); // in use and allowed
    // Terminal 2 is not in use, so its cell shows no green even though the employee is allowed on
    // it.
    QCOMPARE(compter(2, vert), 0); // not in use: blank, though allowed
    QVERIFY(compter(2, cyan) > 0);
    QVERIFY(compter(3, rouge) > 0); // in use, not allowed
    QCOMPARE(compter(3, vert), 0);
    f->close();
}

// QTEST_MAIN creates the application object and runs every private slot of the class as a test.
QTEST_MAIN(TestTablePersonnel)
#include "tst_tablepersonnel.moc"
