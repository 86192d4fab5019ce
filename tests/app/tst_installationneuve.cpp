/*
 * Checks each main-menu button against four installation states: a fresh base, parameters saved
 * without a terminal, parameters with a terminal but no employee, and a complete base. For each
 * row, preparer() writes the needed records into a temporary data set, opens the summary, and
 * closes any window standing above the home window. cliquer() then presses one summary slot. The
 * test compares the name on top of the window list, the notice text of the home window, and
 * whether its child named "annonce" is visible.
 */
#include "app/fenetreprincipale.h"
#include "app/fenetres.h"
#include "app/fenetresommaire.h"
#include "app/lanceur.h"
#include "donneestemp.h"
#include "employes.h"
#include "essaifenetres.h"
#include "horlogefixe.h"
#include "reports/optionsimpression.h"
#include "widgets/boutonimage.h"
#include "widgets/espacetravail.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"

#include <QTest>
#include <memory>

// The buttons of the main menu on an installation that lacks the parameters, a terminal in use
// or the employees: the window cannot open, and the home window says why and what to do.

namespace {

// Each state adds to the one before it. Neuve saves nothing. ParametresSansPointeuse saves
// parameters with TERMINAL[0] left clear. SansEmploye also sets TERMINAL[0] = 1. Complete also
// records employee 42.
enum class Etat { Neuve, ParametresSansPointeuse, SansEmploye, Complete };

// Suffix appended to a button label: for example, "Corriger" + Parametres is the full notice
// expected for slot 2 on a fresh base.
const QString Parametres = QStringLiteral(" : les paramètres n'ont pas encore été enregistrés. Cliquez sur "
                                          "Paramètres, vérifiez-les puis cliquez sur OK.");
const QString Employes =
    QStringLiteral(" : aucun employé n'est enregistré. Créez d'abord les employés avec le bouton Personnel.");

} // namespace

// Registers Etat with the meta-type system so QTest::addColumn<Etat> and QFETCH can carry it.
Q_DECLARE_METATYPE(Etat)

class TestInstallationNeuve : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boutonSansEffetDitPourquoi_data();
    void boutonSansEffetDitPourquoi();
    void annonceEffaceeQuandLaFenetreSOuvre();

private:
    void preparer(Etat etat);
    // Clicks five pixels inside summary slot k, then calls Traiter(4) so the checks that follow
    // see the result of the click.
    void cliquer(int k) {
        QTest::mouseClick(m_sommaire->emplacement(k), Qt::LeftButton, {}, QPoint(5, 5));
        Traiter(4);
    }

    std::unique_ptr<DonneesTemp> m_d;
    OptionsImpression m_options;
    QWidget* m_zone = nullptr;
    FenetreSommaire* m_sommaire = nullptr;
    HorlogeFixe m_horloge{QDateTime(QDate(2008, 4, 16), QTime(10, 0))};
};

void TestInstallationNeuve::init() {
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
    Lanceur::instance().reinitialiser();
    m_d = std::make_unique<DonneesTemp>();
    // Real window factories and the print menu come first; the FenetreTransfert registration below
    // is made after them.
    EnregistrerFenetres(**m_d);
    EnregistrerImpression(**m_d, m_options);
    // The transfer window would search the serial ports: a plain window stands in for it.
    Lanceur::instance().enregistrer(QStringLiteral("FenetreTransfert"),
                                    [] { return new FenetreTravail(QStringLiteral("FenetreTransfert")); });
    m_zone = new QWidget;
    m_zone->resize(1000, 700);
    m_zone->show();
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), m_zone->size()));
    FenetreTravail::definirZone(m_zone);
    m_sommaire = new FenetreSommaire(m_zone);
    // With zero delay and zero guard, a click acts at once however soon it follows the buttons'
    // appearance.
    m_sommaire->definirDelaiBoutons(0);
    m_sommaire->definirGardeBoutons(0);
}

void TestInstallationNeuve::cleanup() {
    // Windows are closed while the zone still exists; then the zone and its children are deleted.
    // Each step is followed by Traiter(4).
    ListeFenetres::instance().fermerTout();
    Traiter(4);
    delete m_zone;
    Traiter(4);
    ListeFenetres::instance().reinitialiser();
    Lanceur::instance().reinitialiser();
    m_d.reset();
}

void TestInstallationNeuve::preparer(Etat etat) {
    Donnees& d = **m_d;
    // Every state except Neuve saves a parameter record with TABPERSONNEL and TABCORRECTION set.
    if (etat != Etat::Neuve) {
        d.acquerir(d.parametre);
        d.parametre.effacerTampon();
        d.parametre.tampon.TABPERSONNEL = 1;
        d.parametre.tampon.TABCORRECTION = 1;
        // ParametresSansPointeuse leaves TERMINAL[0] clear, which is what its Transférer row
        // expects the notice to complain about.
        if (etat != Etat::ParametresSansPointeuse) d.parametre.tampon.TERMINAL[0] = 1;
        // FichierOk is converted to int to match the int that ajouter() returns.
        QCOMPARE(d.parametre.ajouter(), int(FichierOk));
        d.liberer(d.parametre);
    }
    if (etat == Etat::Complete) {
        d.acquerir(d.personnel);
        // Only Complete records an employee, so SansEmploye shows the employee notice.
        d.personnel.tampon = Employe(42);
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
        d.liberer(d.personnel);
    }
    // The summary must be listed before ouvrir(), which then puts the home window above it.
    ListeFenetres::instance().ajouter(m_sommaire, QStringLiteral("FenetreSommaire"));
    m_sommaire->ouvrir();
    // The daily initialisation registers above the home window; it is not what is tested here.
    if (ListeFenetres::instance().nomDuDessus() != QLatin1String("FenetrePrincipale"))
        static_cast<QWidget*>(ListeFenetres::instance().dessus())->close();
    Traiter(4);
    // Every row starts from the home window on top.
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
}

// Columns are the state, the slot clicked, the expected notice and the expected top window name;
// an empty notice means the notice widget must be hidden. Slots run 1 Transférer, 2 Corriger, 3
// Imprimer, 4 Personnel, 5 Paramètres.
void TestInstallationNeuve::boutonSansEffetDitPourquoi_data() {
    QTest::addColumn<Etat>("etat");
    QTest::addColumn<int>("emplacement");
    QTest::addColumn<QString>("annonce");
    QTest::addColumn<QString>("ouverte");

    // Transférer still opens its window on a fresh base, but the parameters notice is shown as
    // well.
    QTest::newRow("neuve: Transférer")
        << Etat::Neuve << 1 << QStringLiteral("Transférer") + Parametres << "FenetreTransfert";
    QTest::newRow("neuve: Corriger") << Etat::Neuve << 2 << QStringLiteral("Corriger") + Parametres
                                     << "FenetrePrincipale";
    // On a fresh base, Imprimer gives the employee notice, while Corriger and Personnel give the
    // parameters notice.
    QTest::newRow("neuve: Imprimer") << Etat::Neuve << 3 << QStringLiteral("Imprimer") + Employes
                                     << "FenetrePrincipale";
    QTest::newRow("neuve: Personnel")
        << Etat::Neuve << 4 << QStringLiteral("Personnel") + Parametres << "FenetrePrincipale";
    // Paramètres is the only button that opens on a fresh base with no notice.
    QTest::newRow("neuve: Paramètres s'ouvre") << Etat::Neuve << 5 << QString() << "SaisieParametre";
    QTest::newRow("sans pointeuse: Transférer")
        << Etat::ParametresSansPointeuse << 1
        << QStringLiteral("Transférer : aucune pointeuse n'est utilisée. Cochez-en une dans Paramètres, puis "
                          "cliquez sur OK.")
        << "FenetreTransfert";
    QTest::newRow("sans employé: Corriger")
        << Etat::SansEmploye << 2 << QStringLiteral("Corriger") + Employes << "FenetrePrincipale";
    QTest::newRow("sans employé: Personnel s'ouvre")
        << Etat::SansEmploye << 4 << QString() << "TablePersonnel";
    // With everything saved, Transférer opens and leaves the notice empty.
    QTest::newRow("complète: Transférer") << Etat::Complete << 1 << QString() << "FenetreTransfert";
    QTest::newRow("complète: Corriger s'ouvre") << Etat::Complete << 2 << QString() << "TablePointage";
    QTest::newRow("complète: Imprimer s'ouvre") << Etat::Complete << 3 << QString() << "Impression";
}

void TestInstallationNeuve::boutonSansEffetDitPourquoi() {
    QFETCH(Etat, etat);
    QFETCH(int, emplacement);
    QFETCH(QString, annonce);
    QFETCH(QString, ouverte);

    preparer(etat);
    FenetrePrincipale* principale = m_sommaire->fenetrePrincipale();
    cliquer(emplacement);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), ouverte);
    QCOMPARE(principale->annonce(), annonce);
    // The child named "annonce" is visible exactly when a notice is expected.
    QCOMPARE(principale->findChild<QWidget*>(QStringLiteral("annonce"))->isVisibleTo(principale),
             !annonce.isEmpty());
}

void TestInstallationNeuve::annonceEffaceeQuandLaFenetreSOuvre() {
    preparer(Etat::SansEmploye);
    FenetrePrincipale* principale = m_sommaire->fenetrePrincipale();
    cliquer(2); // Corriger: no employee yet
    QVERIFY(!principale->annonce().isEmpty());
    // Personnel opens because the parameters exist, and opening it must empty the notice left by
    // Corriger.
    cliquer(4); // Personnel opens
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePersonnel"));
    QVERIFY(principale->annonce().isEmpty());
}

QTEST_MAIN(TestInstallationNeuve)
#include "tst_installationneuve.moc"
