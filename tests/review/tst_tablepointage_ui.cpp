/*
 * Qt Test cases for the punch-list window TablePointage, run over temporary data with a fixed
 * clock. init acquires the parameter, personnel and pointval files, and cleanup releases them in
 * reverse order. Each case writes a parameter record that picks the tab, adds employees and day
 * records, and opens the list through ouvrir. It then checks the widgets and the view's page and
 * cell texts, closes the window and processes events. Cases that open the correction grid call
 * piloterGrille before pressing the key, because the grid runs inside that key press; the flag set
 * in the callback is already true on the line right after keyClick.
 */
#include "fixtureui.h"
#include "horlogefixe.h"
#include "review/ui/correctionpointage.h"
#include "review/ui/tablepointage.h"
#include "review/ui/vuepointage.h"
#include "store/fichiers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <memory>

using namespace fixture;

namespace {
// Serial of Monday 14/04/2008, the Monday of the week that holds the fixed clock's date; day
// records are placed at offsets from it.
const qint32 Lundi = DateSerie(14, 4, 2008);
}

class TestTablePointage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refuseSansParametresNiEmploye();
    void ouvertureSurLaSemaine_data();
    void ouvertureSurLaSemaine();
    void ongletsEtColonnes_data();
    void ongletsEtColonnes();
    void ongletGardeApresFermeture();
    void filtresEtInactifs();
    void datesInversees();
    void employesInverses();
    void modifierOuvreLaGrillePuisRecharge();
    void nouveauSurLaPremiereCarte();
    void supprimerParLaToucheSuppr();
    void sommaireAgitSurLaListe();
    void barreDeDefilement();

private:
    void ajouter(const PERSONNEL& p);
    void ajouter(const POINTVAL& p);
    void parametres(int onglet);
    TablePointage* ouvrir();
    // Drives the correction grid the list is about to call.
    void piloterGrille(const std::function<void(CorrectionPointage&)>& pendant, int essais = 100);

    // Temporary data store, reset in cleanup only after its files are released.
    std::unique_ptr<DonneesTemp> m_d;
    // Fixed clock, reset last in cleanup; cases may move it with fixer before opening the window.
    std::unique_ptr<HorlogeFixe> m_horloge;
    // Frame from OuvrirCadre, closed with FermerCadre before the files are released.
    QWidget* m_zone = nullptr;
};

void TestTablePointage::init() {
    // 16/04/2008 is a Wednesday, so by default the window covers Monday 14/04 to today.
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
    m_zone = OuvrirCadre();
    m_d = std::make_unique<DonneesTemp>();
    // Held for the whole case, so Ajouter and the window work on files that are already acquired.
    Donnees& d = **m_d;
    d.acquerir(d.parametre);
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
}

void TestTablePointage::cleanup() {
    FermerCadre(m_zone);
    Donnees& d = **m_d;
    d.liberer(d.pointval);
    d.liberer(d.personnel);
    d.liberer(d.parametre);
    // After its single release, pointval must be back at zero, so a window that kept pointval
    // acquired fails here.
    QCOMPARE(d.compteur(d.pointval), 0);
    m_d.reset();
    m_horloge.reset();
}

void TestTablePointage::ajouter(const PERSONNEL& p) {
    Ajouter(**m_d, p);
}

void TestTablePointage::ajouter(const POINTVAL& p) {
    Ajouter(**m_d, p);
}

// The buffer is cleared first, so TABCORRECTION is the only field set; values 1 to 4 become tab
// indexes 0 to 3 in the window.
void TestTablePointage::parametres(int onglet) {
    Donnees& d = **m_d;
    d.parametre.effacerTampon();
    d.parametre.tampon.TABCORRECTION = quint8(onglet);
    QCOMPARE(d.parametre.ajouter(), int(FichierOk));
}

// nouvelle returns null when it refuses to open, so only a created window is started; Traiter lets
// the first page load before the caller checks it.
TablePointage* TestTablePointage::ouvrir() {
    TablePointage* f = TablePointage::nouvelle(**m_d);
    if (f) {
        f->demarrer();
        Traiter();
    }
    return f;
}

// Polls every 10 ms for a CorrectionPointage at the top of the window list, up to essais + 1 tries
// (101 by default). Once one is found, it runs pendant and cancels the grid if it is still open,
// which lets the key press that opened it return. The QPointer goes null if pendant closed and
// deleted the grid. If no grid ever shows up, pendant never runs and the caller's flag stays
// false.
void TestTablePointage::piloterGrille(const std::function<void(CorrectionPointage&)>& pendant, int essais) {
    // Everything is captured by value except this, because the lambda runs after piloterGrille has
    // returned.
    QTimer::singleShot(10, [this, pendant, essais] {
        QPointer<CorrectionPointage> f =
            qobject_cast<CorrectionPointage*>(ListeFenetres::instance().dessus());
        if (!f) {
            if (essais > 0) piloterGrille(pendant, essais - 1);
            return;
        }
        pendant(*f);
        if (f && f->estOuverte()) f->annuler();
    });
}

// The first refusal has an employee but no parameter record. The employee is then deleted and a
// parameter record written, which gives the second refusal. The pointval count of 1 is init's own
// acquire, so the refused calls leave no extra acquire behind, and neither refusal shows a dialog.
void TestTablePointage::refuseSansParametresNiEmploye() {
    ajouter(Employe(1, "Adam"));
    QVERIFY(!TablePointage::nouvelle(**m_d)); // no parameter record
    (**m_d).personnel.tampon.CARTE = 1;
    QCOMPARE((**m_d).personnel.lire(PER::K_CARTE), int(FichierOk));
    QCOMPARE((**m_d).personnel.supprimer(), int(FichierOk));
    parametres(1);
    QVERIFY(!TablePointage::nouvelle(**m_d)); // no employee
    QCOMPARE((**m_d).compteur((**m_d).pointval), 1);
    QVERIFY(Dialogue::montres().isEmpty());
}

void TestTablePointage::ouvertureSurLaSemaine_data() {
    QTest::addColumn<QDate>("aujourdhui");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<int>("lignes");
    // Records run from Sunday (Lundi - 1) to the next Sunday, but only Monday to today are listed.
    // On Monday that is 1 day × 2 employees = 2 rows; on Wednesday it is 3 days × 2 = 6 rows.
    QTest::newRow("lundi") << QDate(2008, 4, 14) << "14/04/2008" << 2;
    QTest::newRow("mercredi") << QDate(2008, 4, 16) << "14/04/2008" << 6;
}

void TestTablePointage::ouvertureSurLaSemaine() {
    QFETCH(QDate, aujourdhui);
    QFETCH(QString, debut);
    QFETCH(int, lignes);
    m_horloge->fixer(QDateTime(aujourdhui, QTime(9, 0)));
    parametres(1);
    // Cards are added as 7 then 3, yet the range starts at 3 and ends at 7, and the first row is
    // card 3.
    for (int c : {7, 3}) {
        const PERSONNEL p = Employe(c, QStringLiteral("E%1").arg(c));
        ajouter(p);
        for (int j = -1; j < 7; ++j)
            ajouter(AvecPointages(p, Lundi + j, {480, 720}, Lignes::Toutes, 0));
    }
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePointage"));
    QCOMPARE(f->findChild<QLineEdit*>("dateDebut")->text(), debut);
    QCOMPARE(f->findChild<QLineEdit*>("dateFin")->text(), DateEnTexte(DateDe(aujourdhui)));
    QCOMPARE(f->findChild<QLabel*>("semaineDebut")->text(), QStringLiteral("Sem.: 16/2008"));
    QCOMPARE(f->findChild<QLabel*>("semaineFin")->text(), QStringLiteral("Sem.: 16/2008"));
    QCOMPARE(f->findChild<QComboBox*>("employeDebut")->currentData().toInt(), 3);
    QCOMPARE(f->findChild<QComboBox*>("employeFin")->currentData().toInt(), 7);
    // The combo box pads a one-digit card with three figure spaces (U+2007); texteCarteFin has no
    // padding.
    QCOMPARE(f->findChild<QComboBox*>("employeDebut")->currentText(),
             QStringLiteral("\u2007\u2007\u20073 E3 Jean"));
    QCOMPARE(f->selection().texteCarteFin, QStringLiteral("7 E7 Jean"));
    QCOMPARE(f->findChild<QListWidget*>("filtres")->currentItem()->text(), QStringLiteral("Tous"));
    // Nothing is held open for writing while the operator browses.
    QVERIFY(!(**m_d).connexion().enLot());
    QVERIFY(!(**m_d).connexion().enTransaction());
    QCOMPARE(f->vue()->page().size(), lignes);
    QCOMPARE(f->vue()->textes(0),
             QStringList({"Lun", "14/04/2008", "   3", "E3", "Jean", "0000000003", " 4.00"}));
    f->close();
    Traiter();
    // The QPointer is null after close, so closing deletes the window.
    QVERIFY(!f);
}

void TestTablePointage::ongletsEtColonnes_data() {
    QTest::addColumn<int>("onglet");
    QTest::addColumn<QStringList>("entetes");
    QTest::addColumn<QStringList>("premiere");
    // Tabs 1 and 2 list card 2 (Zola) first, tabs 3 and 4 list Adam first by name. Zola's days
    // have no punches, so the total column is blank; Adam's 480 to 720 shows " 4.00".
    QTest::newRow("1") << 1 << QStringList{"Date", "N°", "Nom et Prénom", "Matricule", "Total"}
                       << QStringList{"Lun", "14/04/2008", "   2", "Zola", "Jean", "0000000002", ""};
    QTest::newRow("2") << 2 << QStringList{"N°", "Nom et Prénom", "Date", "Matricule", "Total"}
                       << QStringList{"   2", "Zola", "Jean", "Lun", "14/04/2008", "0000000002", ""};
    QTest::newRow("3") << 3 << QStringList{"Date", "Nom et Prénom", "N°", "Matricule", "Total"}
                       << QStringList{"Lun", "14/04/2008", "Adam", "Jean", "   9", "0000000009", " 4.00"};
    QTest::newRow("4") << 4 << QStringList{"Nom et Prénom", "N°", "Date", "Matricule", "Total"}
                       << QStringList{"Adam", "Jean", "   9", "Lun", "14/04/2008", "0000000009", " 4.00"};
}

void TestTablePointage::ongletsEtColonnes() {
    QFETCH(int, onglet);
    QFETCH(QStringList, entetes);
    QFETCH(QStringList, premiere);
    parametres(onglet);
    const PERSONNEL zola = Employe(2, "Zola"), adam = Employe(9, "Adam");
    ajouter(zola);
    ajouter(adam);
    for (int j = 0; j < 3; ++j) {
        ajouter(AvecPointages(zola, Lundi + j, {}, Lignes::Toutes, 0));
        ajouter(AvecPointages(adam, Lundi + j, {480, 720}, Lignes::Toutes, 0));
    }
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    QCOMPARE(f->findChild<QTabBar*>("onglets")->currentIndex(), onglet - 1);
    QCOMPARE(f->findChild<QTabBar*>("onglets")->tabText(onglet - 1),
             QStringList({"Par Date et Carte", "Par Carte et Date", "Par Date et Nom/Prénom",
                          "Par Nom/Prénom et Date"})[onglet - 1]);
    QCOMPARE(f->vue()->entetes(), entetes);
    QCOMPARE(f->vue()->textes(0), premiere);
    Capturer(f, QStringLiteral("liste-onglet%1").arg(onglet));
    f->close();
    Traiter();
}

void TestTablePointage::ongletGardeApresFermeture() {
    parametres(1);
    const PERSONNEL p = Employe(2, "Zola");
    ajouter(p);
    ajouter(AvecPointages(p, Lundi, {480, 720}, Lignes::Toutes, 0));
    ajouter(AvecPointages(p, Lundi + 1, {480, 720}, Lignes::Toutes, 0));
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    // Row 1 is Tuesday. After switching to the fourth tab, the selection must still be Tuesday's
    // record, even though the row order has changed.
    f->vue()->selectionner(1);
    f->findChild<QTabBar*>("onglets")->setCurrentIndex(3);
    QCOMPARE(f->selection().onglet, 4);
    // The same record stays chosen.
    QCOMPARE(f->vue()->choisie()->pov.DATE, Lundi + 1);
    f->findChild<QPushButton*>("fermer")->click();
    Traiter();
    QVERIFY(!f);
    // Closing with the button writes the chosen tab (4) back to the parameter record.
    QVERIFY((**m_d).lirePremier((**m_d).parametre));
    QCOMPARE((**m_d).parametre.tampon.TABCORRECTION, quint8(4));
}

void TestTablePointage::filtresEtInactifs() {
    parametres(1);
    PERSONNEL p = Employe(2, "Zola");
    ajouter(p);
    // Monday has four punches, Tuesday none, and Wednesday is inactive, so Wednesday is missing
    // from the default "Tous" list.
    ajouter(AvecPointages(p, Lundi, {480, 720, 780, 1020}, Lignes::Toutes, 0));
    ajouter(AvecPointages(p, Lundi + 1, {}, Lignes::Toutes, 0));
    POINTVAL inactif = AvecPointages(p, Lundi + 2, {480}, Lignes::Toutes, 0);
    inactif.INACTIF = 1;
    ajouter(inactif);
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    auto dates = [&] {
        QList<qint32> r;
        for (const LignePointage& l : f->vue()->page())
            r << l.pov.DATE;
        return r;
    };
    QCOMPARE(dates(), QList<qint32>({Lundi, Lundi + 1}));
    QCOMPARE(f->vue()->textes(1).last(), QString()); // a day without punches: blank total
    auto* filtres = f->findChild<QListWidget*>("filtres");
    QCOMPARE(filtres->count(), 6);
    QCOMPARE(filtres->item(4)->text(), QStringLiteral("Pointages pairs\négal au prévu"));
    // Row 1 keeps only Monday, row 2 only Tuesday, rows 3 and 5 leave nothing, and row 4 keeps
    // Monday. With an empty list, modifier and supprimer are disabled.
    filtres->setCurrentRow(1);
    QCOMPARE(f->selection().filtre, FiltreStatut::Presence);
    QCOMPARE(dates(), QList<qint32>{Lundi});
    filtres->setCurrentRow(2);
    QCOMPARE(dates(), QList<qint32>{Lundi + 1});
    filtres->setCurrentRow(3);
    QVERIFY(dates().isEmpty());
    QVERIFY(!f->findChild<QPushButton*>("modifier")->isEnabled());
    QVERIFY(!f->findChild<QPushButton*>("supprimer")->isEnabled());
    filtres->setCurrentRow(4);
    QCOMPARE(dates(), QList<qint32>{Lundi});
    QVERIFY(f->findChild<QPushButton*>("modifier")->isEnabled());
    filtres->setCurrentRow(5);
    QVERIFY(dates().isEmpty());
    f->close();
    Traiter();
}

void TestTablePointage::datesInversees() {
    parametres(1);
    const PERSONNEL p = Employe(2, "Zola");
    ajouter(p);
    for (int j = -14; j < 3; ++j)
        ajouter(AvecPointages(p, Lundi + j, {480, 720}, Lignes::Toutes, 0));
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    // An end date before the start swaps the two: Lundi - 10 (week 14) becomes the start and the
    // old start 14/04 becomes the end, so the first row is Lundi - 10.
    f->choisirDateFin(Lundi - 10);
    QCOMPARE(f->findChild<QLineEdit*>("dateDebut")->text(), DateEnTexte(Lundi - 10));
    QCOMPARE(f->findChild<QLineEdit*>("dateFin")->text(), QStringLiteral("14/04/2008"));
    QCOMPARE(f->findChild<QLabel*>("semaineDebut")->text(), QStringLiteral("Sem.: 14/2008"));
    QCOMPARE(f->vue()->page().first().pov.DATE, Lundi - 10);
    // Week 17 as the start is after the end 14/04, so they swap again: the start stays 14/04 and
    // the end becomes Sunday 27/04. Records stop at Lundi + 2, which leaves 3 rows.
    f->choisirSemaineDebut(17, 2008);
    QCOMPARE(f->findChild<QLineEdit*>("dateDebut")->text(), QStringLiteral("14/04/2008"));
    QCOMPARE(f->findChild<QLineEdit*>("dateFin")->text(), QStringLiteral("27/04/2008"));
    QCOMPARE(f->findChild<QLabel*>("semaineFin")->text(), QStringLiteral("Sem.: 17/2008"));
    QCOMPARE(f->vue()->page().size(), 3);
    f->close();
    Traiter();
}

void TestTablePointage::employesInverses() {
    parametres(1);
    for (int c : {2, 5, 9}) {
        const PERSONNEL p = Employe(c, QStringLiteral("E%1").arg(c));
        ajouter(p);
        ajouter(AvecPointages(p, Lundi, {480, 720}, Lignes::Toutes, 0));
    }
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    // End card 5 keeps cards 2 and 5. Then start card 9 falls past the end, so the range becomes 5
    // to 9, again 2 rows, starting with card 5.
    f->choisirEmploye(false, 5);
    QCOMPARE(f->vue()->page().size(), 2);
    f->choisirEmploye(true, 9);
    QCOMPARE(f->selection().carteDebut, qint16(5));
    QCOMPARE(f->selection().carteFin, qint16(9));
    QCOMPARE(f->findChild<QComboBox*>("employeDebut")->currentData().toInt(), 5);
    QCOMPARE(f->vue()->page().size(), 2);
    QCOMPARE(f->vue()->page().first().pov.CARTE, qint16(5));
    f->close();
    Traiter();
}

void TestTablePointage::modifierOuvreLaGrillePuisRecharge() {
    parametres(1);
    const PERSONNEL p = Employe(2, "Zola");
    ajouter(p);
    ajouter(AvecPointages(p, Lundi, {480, 720}, Lignes::Toutes, 0));
    ajouter(AvecPointages(p, Lundi + 1, {480, 720}, Lignes::Toutes, 0));
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    // Ctrl+Return on row 1 opens the grid on card 2 with day 2 (Tuesday) current. The list is
    // hidden while the grid runs, and no batch is held open.
    f->vue()->selectionner(1);
    bool vue = false;
    piloterGrille([&](CorrectionPointage& g) {
        vue = true;
        QCOMPARE(g.semaine().carte(), qint16(2));
        QCOMPARE(g.jourCourant(), 2);
        QVERIFY(!f->isVisible());
        QVERIFY(!(**m_d).connexion().enLot());
        g.allerA(2, 2);
        g.cellule(2, 2)->setText(QStringLiteral("13"));
        // Yes is set in advance as the answer to the next dialog. After the list reloads,
        // Tuesday's total reads " 5.00" instead of " 4.00".
        Dialogue::repondre(BoutonOui);
    });
    QTest::keyClick(f->vue(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(vue);
    Traiter();
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePointage"));
    QCOMPARE(f->vue()->textes(1).last(), QStringLiteral(" 5.00"));
    f->close();
    Traiter();
}

void TestTablePointage::nouveauSurLaPremiereCarte() {
    parametres(1);
    ajouter(Employe(4, "Zola"));
    ajouter(Employe(8, "Adam"));
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    bool vue = false;
    piloterGrille([&](CorrectionPointage& g) {
        vue = true;
        QCOMPARE(g.semaine().carte(), qint16(4));
        QCOMPARE(g.semaine().lundi(), Lundi);
        QCOMPARE(g.jourCourant(), 1);
    });
    // With no day records at all, Insert opens the grid on the lowest card (4) for the week of
    // Lundi, with day 1 current.
    QTest::keyClick(f->vue(), Qt::Key_Insert);
    QVERIFY(vue);
    Traiter();
    // The grid made the week's day records; the list shows those up to today.
    QCOMPARE(f->vue()->page().size(), 3);
    f->close();
    Traiter();
}

void TestTablePointage::supprimerParLaToucheSuppr() {
    parametres(1);
    const PERSONNEL p = Employe(2, "Zola");
    ajouter(p);
    ajouter(AvecPointages(p, Lundi, {480, 720}, Lignes::Toutes, 0));
    ajouter(AvecPointages(p, Lundi + 1, {480, 720}, Lignes::Toutes, 0));
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    f->vue()->selectionner(1);
    // Yes is set before Delete, and exactly one confirmation dialog is shown. Afterwards there are
    // still 2 rows, Tuesday stays chosen and its total is blank, so the day's punches are cleared
    // while its row remains.
    Dialogue::repondre(BoutonOui);
    QTest::keyClick(f->vue(), Qt::Key_Delete);
    QCOMPARE(Dialogue::montres().size(), 1);
    QCOMPARE(Dialogue::montres()[0].titre, QStringLiteral("Confirmer effacement"));
    // The chosen row's day and employee, not the first row's.
    QCOMPARE(Dialogue::montres()[0].texte.section(QStringLiteral("\r\n"), 0, 0),
             QStringLiteral("Journée du Mardi 15/04/2008 de Zola Jean (carte 2)."));
    QCOMPARE(f->vue()->page().size(), 2);
    QCOMPARE(f->vue()->choisie()->pov.DATE, Lundi + 1);
    QCOMPARE(f->vue()->textes(1).last(), QString());
    QCOMPARE(f->vue()->textes(0).last(), QStringLiteral(" 4.00"));
    f->close();
    Traiter();
}

void TestTablePointage::sommaireAgitSurLaListe() {
    parametres(1);
    const PERSONNEL p = Employe(2, "Zola");
    ajouter(p);
    ajouter(AvecPointages(p, Lundi, {480, 720}, Lignes::Toutes, 0));
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    // Commands 4 to 7 pick tabs 1 to 4, that is tab indexes 0 to 3.
    for (int k = 4; k <= 7; ++k) {
        Notification::poster(f, Notification::commande(k));
        Traiter();
        QCOMPARE(f->selection().onglet, k - 3);
        QCOMPARE(f->findChild<QTabBar*>("onglets")->currentIndex(), k - 4);
    }
    // Command 3 shows one dialog, answered with cancel, and the window stays open until Fermer
    // deletes it.
    Dialogue::repondre(BoutonAnnuler);
    Notification::poster(f, Notification::commande(3));
    Traiter();
    QCOMPARE(Dialogue::montres().size(), 1);
    Notification::poster(f, Notification::Fermer);
    Traiter();
    QVERIFY(!f);
}

void TestTablePointage::barreDeDefilement() {
    // Tab 2 orders by card. The 100 employees and their Monday records are written inside one
    // batch, which viderLot closes.
    parametres(2);
    (**m_d).pointval.commencerLot();
    for (int c = 1; c <= 100; ++c) {
        const PERSONNEL p = Employe(c, QStringLiteral("E%1").arg(c));
        ajouter(p);
        ajouter(AvecPointages(p, Lundi, {480, 720}, Lignes::Toutes, 0));
    }
    (**m_d).pointval.viderLot();
    QPointer<TablePointage> f = ouvrir();
    QVERIFY(f);
    VuePointage* v = f->vue();
    const int n = v->lignesVisibles();
    QVERIFY(n < 100);
    QCOMPARE(v->page().size(), n);
    // Only as many records as there are visible lines are read on opening, not all 100.
    QCOMPARE(v->lecteur().lus(), qint64(n));
    // End puts the slider at 99 on card 100, so position p sits near card p + 1; 50 is checked as
    // cards 48 to 53.
    v->barre()->setSliderPosition(50);
    QVERIFY(v->choisie()->pov.CARTE >= 48 && v->choisie()->pov.CARTE <= 53);
    QTest::keyClick(v, Qt::Key_End);
    QCOMPARE(v->choisie()->pov.CARTE, qint16(100));
    QCOMPARE(v->barre()->sliderPosition(), 99);
    QTest::keyClick(v, Qt::Key_Home);
    QCOMPARE(v->choisie()->pov.CARTE, qint16(1));
    QTest::keyClick(v, Qt::Key_PageDown);
    QTest::keyClick(v, Qt::Key_PageDown);
    QCOMPARE(v->choisie()->pov.CARTE, qint16(2 * n));
    f->close();
    Traiter();
}

QTEST_MAIN(TestTablePointage)
#include "tst_tablepointage_ui.moc"
