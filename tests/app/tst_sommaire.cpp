/*
 * Tests the summary column FenetreSommaire together with the window list, the launcher and
 * EspaceTravail. Each test opens a summary, with no click delay or guard, inside a shown 1000x700
 * zone; opening it lists the summary and then the home window above it. Bouchon windows declare
 * the real windows' slots but record forwarded commands. With them the tests check which images
 * slots 1 to 13 show, where windows sit when the frame moves or the column changes side, that
 * clicks reach only the top window, and that too-early clicks are ignored.
 */
#include "app/apropos.h"
#include "app/fenetreprincipale.h"
#include "app/fenetresommaire.h"
#include "app/lanceur.h"
#include "essaifenetres.h"
#include "horlogefixe.h"
#include "maintenance/ui/initialisejournee.h"
#include "punches/ui/transfertorigine.h"
#include "staff/ui/saisiepersonnel.h"
#include "staff/ui/tablepersonnel.h"
#include "terminal/ui/fenetretransfert.h"
#include "widgets/boutonimage.h"
#include "widgets/espacetravail.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"
#include "widgets/ressources.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// A working window standing in for a real one: it offers the buttons the real window declares
// but records the commands the summary forwards, and its command 1 calls the window built by
// `appel`, as the employee list calls its form.
class Bouchon : public FenetreTravail {
public:
    // Copies each declared command. Those answering with Reponse::Commande get an action that
    // records the slot number instead of doing the real work; other answers keep their declared
    // action.
    Bouchon(const QString& nom, const CommandesSommaire& declarees)
        : FenetreTravail(nom) {
        for (CommandeSommaire c : declarees) {
            if (c.reponse == CommandeSommaire::Reponse::Commande)
                c.action = [k = c.emplacement](FenetreTravail& f) { static_cast<Bouchon&>(f).commande(k); };
            m_commandes << c;
        }
    }
    // Counts calls to accepter(); listePuisFormulaire reads it to see that slot 1 of the form
    // accepted once.
    int acceptations = 0;
    QList<int> commandes;
    // Run when command 1 arrives. listePuisFormulaire uses it to open the form from the list.
    std::function<void()> appel;
    CommandesSommaire commandesSommaire() const override { return m_commandes; }

protected:
    void accepter() override { ++acceptations; }

private:
    void commande(int k) {
        commandes << k;
        // The slot is recorded before appel runs, because appel can stay inside the form's loop
        // until the form closes.
        if (k == 1 && appel) appel();
    }

    CommandesSommaire m_commandes;
};

// A window of its own, unknown to the summary: what it declares is all the summary knows.
class Essai : public FenetreTravail {
public:
    Essai()
        : FenetreTravail(QStringLiteral("Essai")) {}
    QStringList faits;
    // Slots 2 and 7 record into faits, slot 5 has no action and slot 13 closes the window. Nothing
    // else is declared, so slot 1 and command 3 do nothing.
    CommandesSommaire commandesSommaire() const override {
        using C = CommandeSommaire;
        return {C::commande<Essai>(2, QStringLiteral("Modifier"), [](Essai& f) { f.faits << "modifier"; }),
                C::commande<Essai>(7, QStringLiteral("Semaine_Suivante"), &Essai::semaine),
                C::aucune(5, QStringLiteral("Divers")), C::fermer(13, QStringLiteral("Annuler"))};
    }

private:
    void semaine() { faits << "semaine"; }
};

} // namespace

class TestSommaire : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuPrincipal();
    void listePuisFormulaire();
    void emplacement13SousInitialiseJournee();
    void deplacementDuCadre();
    void sommaireADroite();
    void boutonDuMenuDemarreLaFenetre();
    void emplacementSansFabriqueNeFaitRien();
    void retourAuMenuApresFermeture();
    void boutonsDeclaresParLaFenetre();
    void retourVisuelDuPointeur_data();
    void retourVisuelDuPointeur();
    void boutonQuitterDemandeLaSortie();
    void clicSurUnBoutonQuiVientDApparaitre_data();
    void clicSurUnBoutonQuiVientDApparaitre();
    void logoOuvreAProposEtAttend();

private:
    void ouvrirSommaire();
    QStringList emplacementsMontres() const;
    BoutonImage* emplacement(int k) const { return m_sommaire->emplacement(k); }
    void cliquer(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

    QWidget* m_zone = nullptr;
    FenetreSommaire* m_sommaire = nullptr;
};

void TestSommaire::init() {
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
    Lanceur::instance().reinitialiser();
    m_zone = new QWidget;
    m_zone->resize(1000, 700);
    m_zone->show();
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), m_zone->size()));
    FenetreTravail::definirZone(m_zone);
    m_sommaire = new FenetreSommaire(m_zone);
    m_sommaire->definirDelaiBoutons(0);
    // Clicks act at once. clicSurUnBoutonQuiVientDApparaitre and retourVisuelDuPointeur set their
    // own values.
    m_sommaire->definirGardeBoutons(0);
}

void TestSommaire::cleanup() {
    // Deleting the zone deletes the summary and every window inside it; Traiter(4) runs before the
    // singletons are cleared.
    delete m_zone;
    Traiter(4);
    ListeFenetres::instance().reinitialiser();
    Lanceur::instance().reinitialiser();
}

void TestSommaire::ouvrirSommaire() {
    // The summary must be listed first. ouvrir() then starts the home window above it, and also
    // the InitialiseJournee window when a factory is registered for it.
    ListeFenetres::instance().ajouter(m_sommaire, "FenetreSommaire");
    m_sommaire->ouvrir();
    Traiter(4);
}

// "k:kind" for every slot shown, then "quitterKad" when the quit button is shown.
QStringList TestSommaire::emplacementsMontres() const {
    // Example: a visible slot 3 whose image is bt0_Imprimer.gif gives "3:bt0_Imprimer.gif".
    QStringList montres;
    for (int k = 1; k <= 13; ++k) {
        if (emplacement(k)->isVisible())
            montres << QStringLiteral("%1:%2").arg(k).arg(emplacement(k)->property("image").toString());
    }
    if (m_sommaire->boutonQuitterKad()->isVisible()) montres << "quitterKad";
    return montres;
}

void TestSommaire::menuPrincipal() {
    // Nothing shows before the first refresh.
    QVERIFY(emplacementsMontres().isEmpty());
    ouvrirSommaire();

    QCOMPARE(ListeFenetres::instance().nombre(), 2);
    // Entry 0 is the summary while the top is the home window, so entries run from bottom to top.
    QCOMPARE(ListeFenetres::instance().entrees()[0].NOMFENETREACTIVE, QStringLiteral("FenetreSommaire"));
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
    // Six menu slots and the quit button show; slots 7 to 13 stay hidden.
    QCOMPARE(
        emplacementsMontres(),
        (QStringList{"1:bt0_Transferer.gif", "2:bt0_Corriger.gif", "3:bt0_Imprimer.gif",
                     "4:bt0_Personnel.gif", "5:bt0_Parametres.gif", "6:bt0_Utilitaires.gif", "quitterKad"}));
    QVERIFY(m_sommaire->fenetrePrincipale()->isVisible());
    QVERIFY(m_sommaire->boutonLogo()->isVisible());
    // The quit button stands where slot 13 stands.
    QCOMPARE(m_sommaire->boutonQuitterKad()->y(), emplacement(13)->y());
}

// Slot 4 opens the list, and the list's command 1 opens the form, whose appeler() does not return
// until the form closes. The form checks are made by a zero-delay timer that fires inside that
// loop and ends it by clicking Annuler.
void TestSommaire::listePuisFormulaire() {
    QPointer<Bouchon> formulaire;
    QStringList pendantLeFormulaire;
    bool listeMasquee = false;
    bool formulaireVisible = false;
    int entrees = 0;
    int acceptations = 0;
    Lanceur::instance().enregistrer("TablePersonnel", [&] {
        auto* liste = new Bouchon("TablePersonnel", TablePersonnel::commandes());
        // liste is captured by value because it is a local of the factory lambda, which has
        // returned by the time appel runs.
        liste->appel = [&, liste] {
            // The form lives on the stack of appel, so it is destroyed when appel returns; the
            // later isNull check on formulaire depends on that.
            Bouchon saisie("SaisiePersonnel", SaisiePersonnel::commandes());
            formulaire = &saisie;
            // Runs inside the form's own loop, once it is open.
            QTimer::singleShot(0, this, [&, liste] {
                Traiter(4);
                entrees = ListeFenetres::instance().nombre();
                listeMasquee = liste->isHidden();
                formulaireVisible = saisie.isVisible();
                pendantLeFormulaire = emplacementsMontres();
                // A click on slot 1 of the form is expected to reach accepter() exactly once.
                cliquer(emplacement(1)); // Accepter
                Traiter(4);
                acceptations = saisie.acceptations;
                cliquer(emplacement(13)); // Annuler closes the form
            });
            saisie.appeler();
        };
        return liste;
    });
    ouvrirSommaire();

    cliquer(emplacement(4)); // Personnel
    Traiter(4);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePersonnel"));
    cliquer(emplacement(1)); // Ajouter: the list calls its form
    Traiter(4);

    // Four entries while the form was open: the summary, the home window, the list and the form.
    QCOMPARE(entrees, 4);
    // The list is hidden beneath the open form.
    QVERIFY(listeMasquee);
    QVERIFY(formulaireVisible);
    QCOMPARE(pendantLeFormulaire, (QStringList{"1:bt0_Accepter.gif", "13:bt0_Annuler.gif"}));
    QCOMPARE(acceptations, 1);

    // The form has closed: the list is back on top with its seven buttons.
    QVERIFY(formulaire.isNull());
    // Three entries once the form has gone.
    QCOMPARE(ListeFenetres::instance().nombre(), 3);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePersonnel"));
    QVERIFY(ListeFenetres::instance().dessus()->isVisible());
    QCOMPARE(emplacementsMontres(),
             (QStringList{"1:bt0_Ajouter.gif", "2:bt0_Modifier.gif", "3:bt0_Supprimer.gif",
                          "4:bt0_Par_Nom_et_Prenom.gif", "5:bt0_Par_n_de_Carte.gif",
                          "6:bt0_Par_Matricule.gif", "13:bt0_Quitter.gif"}));
}

void TestSommaire::emplacement13SousInitialiseJournee() {
    QPointer<Bouchon> initialisation;
    Lanceur::instance().enregistrer("InitialiseJournee", [&] {
        initialisation = new Bouchon("InitialiseJournee", InitialiseJournee::commandes());
        return initialisation.data();
    });
    ouvrirSommaire();

    // The summary started it right after the home window.
    QVERIFY(initialisation);
    QCOMPARE(ListeFenetres::instance().nombre(), 3);
    QCOMPARE(ListeFenetres::instance().entrees()[1].NOMFENETREACTIVE, QStringLiteral("FenetrePrincipale"));
    // While the initialisation window is on top, only slot 13 shows.
    QCOMPARE(emplacementsMontres(), QStringList{"13:bt0_Quitter.gif"});

    // Slot 13 neither closes this window nor sends it a command: it stays open and records
    // nothing.
    cliquer(emplacement(13));
    Traiter(4);
    QVERIFY(initialisation);
    QVERIFY(initialisation->estOuverte());
    QVERIFY(initialisation->commandes.isEmpty());
    QCOMPARE(ListeFenetres::instance().nombre(), 3);

    // Once it has finished, the main menu comes back.
    initialisation->close();
    Traiter(4);
    // Seven entries: the six menu slots plus the quit button.
    QCOMPARE(emplacementsMontres().size(), 7);
    QVERIFY(emplacementsMontres().contains("quitterKad"));
}

// Starts the list and the form directly, without the launcher, then moves and enlarges the frame.
void TestSommaire::deplacementDuCadre() {
    ouvrirSommaire();
    auto* liste = new Bouchon("TablePersonnel", TablePersonnel::commandes());
    liste->demarrer();
    auto* formulaire = new Bouchon("SaisiePersonnel", SaisiePersonnel::commandes());
    formulaire->demarrer();
    Traiter(4);

    m_zone->resize(1200, 820);
    // The frame moves to (60, 40) and grows to 1200x820; repositionnerTout() must make every
    // window follow it.
    EspaceTravail::instance().definirCadre(QRect(QPoint(60, 40), m_zone->size()));
    ListeFenetres::instance().repositionnerTout();
    Traiter(4);

    const QRect travail = EspaceTravail::instance().rectangleTravail();
    QCOMPARE(m_sommaire->geometry(), EspaceTravail::instance().rectangleSommaire());
    QCOMPARE(m_sommaire->width(), EspaceTravail::enPixels(EspaceTravail::LargeurSommaire));
    int visibles = 0;
    // Every listed window except the summary takes the work rectangle, and only one, the form on
    // top, is visible.
    for (const EntreeFenetre& e : ListeFenetres::instance().entrees()) {
        if (e.fenetre == m_sommaire) continue;
        QCOMPARE(e.fenetre->geometry(), travail);
        visibles += e.fenetre->isVisible() ? 1 : 0;
    }
    QCOMPARE(visibles, 1);
    QVERIFY(formulaire->isVisible());
    // The foot of the column follows the new height.
    QVERIFY(emplacement(13)->geometry().bottom() < m_sommaire->height());
    QVERIFY(emplacement(13)->y() > m_sommaire->height() / 2);
}

void TestSommaire::sommaireADroite() {
    ouvrirSommaire();
    auto* liste = new Bouchon("TablePersonnel", TablePersonnel::commandes());
    liste->demarrer();
    Traiter(4);
    const QRect avant = liste->geometry();
    // By default the column lies to the left of the working windows.
    QVERIFY(m_sommaire->geometry().right() < avant.left());

    EspaceTravail::instance().definirSommaireADroite(true);
    ListeFenetres::instance().repositionnerTout();
    Traiter(4);

    const QRect sommaire = m_sommaire->geometry();
    // The column's right edge stands EspaceTravail::enPixels(2) pixels in from the zone's right
    // edge. If that came to 8, a 1000-pixel zone would give right() = 991.
    QCOMPARE(sommaire.right(), m_zone->width() - 1 - EspaceTravail::enPixels(2));
    for (QWidget* w :
         {static_cast<QWidget*>(liste), static_cast<QWidget*>(m_sommaire->fenetrePrincipale())}) {
        QCOMPARE(w->geometry(), EspaceTravail::instance().rectangleTravail());
        QCOMPARE(w->x(), 0);
        QVERIFY(w->geometry().right() < sommaire.left());
    }
    QVERIFY(liste->isVisible());
}

void TestSommaire::boutonDuMenuDemarreLaFenetre() {
    int fabriquees = 0;
    Lanceur::instance().enregistrer("FenetreTransfert", [&] {
        ++fabriquees;
        return new Bouchon("FenetreTransfert", FenetreTransfert::commandes());
    });
    ouvrirSommaire();

    cliquer(emplacement(1)); // Transférer
    Traiter(4);
    QCOMPARE(fabriquees, 1);
    auto* transfert = qobject_cast<FenetreTravail*>(ListeFenetres::instance().dessus());
    QVERIFY(transfert);
    QVERIFY(transfert->estDemarree());
    QVERIFY(transfert->isVisible());
    // The home window is hidden while another window is on top.
    QVERIFY(m_sommaire->fenetrePrincipale()->isHidden());
    QCOMPARE(emplacementsMontres(), (QStringList{"1:bt0_Transfert.gif", "2:bt0_Mettre_le_Pc_heure.gif",
                                                 "3:bt0_Reglage_Ete_Hiver.gif", "13:bt0_Quitter.gif"}));

    // Slot 1 is now the window's own command, not a second transfer window.
    cliquer(emplacement(1));
    Traiter(4);
    QCOMPARE(fabriquees, 1);
    // The click reached the window as command 1, and the factory was not called again.
    QCOMPARE(static_cast<Bouchon*>(transfert)->commandes, QList<int>{1});
}

// This test registers no factory for slot 2's window, so the click changes nothing.
void TestSommaire::emplacementSansFabriqueNeFaitRien() {
    ouvrirSommaire();
    cliquer(emplacement(2)); // Corriger: the punch list is not there yet
    Traiter(4);
    QCOMPARE(ListeFenetres::instance().nombre(), 2);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
}

void TestSommaire::retourAuMenuApresFermeture() {
    Lanceur::instance().enregistrer("Utilitaires",
                                    [] { return new Bouchon("Utilitaires", CommandesParDefaut()); });
    ouvrirSommaire();
    cliquer(emplacement(6));
    Traiter(4);
    QPointer<QWidget> utilitaires = ListeFenetres::instance().dessus();
    QCOMPARE(emplacementsMontres(), QStringList{"13:bt0_Quitter.gif"});

    cliquer(emplacement(13)); // Quitter closes the utilities window
    Traiter(4);
    QVERIFY(utilitaires.isNull());
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
    QVERIFY(m_sommaire->fenetrePrincipale()->isVisible());
    QCOMPARE(emplacementsMontres().size(), 7);
}

// Essai is unknown to the summary, so the slots shown come only from its commandesSommaire().
void TestSommaire::boutonsDeclaresParLaFenetre() {
    ouvrirSommaire();
    auto* essai = new Essai;
    QPointer<Essai> garde(essai);
    essai->demarrer();
    Traiter(4);
    QCOMPARE(emplacementsMontres(), (QStringList{"2:bt0_Modifier.gif", "5:bt0_Divers.gif",
                                                 "7:bt0_Semaine_Suivante.gif", "13:bt0_Annuler.gif"}));

    for (int k : {7, 5, 2, 1}) // slot 1 is hidden; a click on it would reach nothing
        cliquer(emplacement(k));
    Traiter(4);
    // Only the declared commands record, in click order: 7 before 2. Slot 5 has no action.
    QCOMPARE(essai->faits, (QStringList{"semaine", "modifier"}));

    // A command the window does not declare does nothing, whoever posts it.
    Notification::poster(essai, Notification::commande(3));
    Traiter(4);
    QCOMPARE(essai->faits.size(), 2);

    cliquer(emplacement(13));
    Traiter(4);
    // Slot 13 is declared fermer, so the window closes and is deleted.
    QVERIFY(garde.isNull());
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
}

// The import window opens where the transfer window was, its Supprimer under the pointer that
// has just clicked Quitter: a click that comes less than half a second after the button
// appeared is ignored.
void TestSommaire::clicSurUnBoutonQuiVientDApparaitre_data() {
    // apres is the number of milliseconds between the Supprimer button appearing and the click,
    // and agit tells whether the click acts. With a 500 ms guard, 499 is the last ignored value
    // and 500 the first accepted.
    QTest::addColumn<int>("apres");
    QTest::addColumn<bool>("agit");
    QTest::newRow("aussitôt") << 0 << false;
    QTest::newRow("0,499 s") << 499 << false;
    QTest::newRow("0,5 s") << 500 << true;
    QTest::newRow("2 s") << 2000 << true;
}

void TestSommaire::clicSurUnBoutonQuiVientDApparaitre() {
    QFETCH(int, apres);
    QFETCH(bool, agit);
    const QDateTime debut(QDate(2008, 4, 16), QTime(10, 0));
    // Setting this clock with fixer() is how the test places each click in time; it starts at
    // debut.
    HorlogeFixe horloge(debut);
    // A 500 ms guard for this test only, since init() set it to 0.
    m_sommaire->definirGardeBoutons(500);
    Lanceur::instance().enregistrer(
        "FenetreTransfert", [] { return new Bouchon("FenetreTransfert", FenetreTransfert::commandes()); });
    Lanceur::instance().enregistrer(
        "TransfertOrigine", [] { return new Bouchon("TransfertOrigine", TransfertOrigine::commandes()); });
    ouvrirSommaire();
    horloge.fixer(debut.addSecs(10));
    cliquer(emplacement(1)); // Transférer
    Traiter(4);
    QPointer<QWidget> transfert = ListeFenetres::instance().dessus();
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetreTransfert"));

    // Ten seconds after the transfer window opened, far beyond the guard.
    horloge.fixer(debut.addSecs(20));
    cliquer(emplacement(13)); // Quitter
    Traiter(4);
    QVERIFY(transfert.isNull());
    // Started at the same clock time as the Quitter click, so the import buttons appear at debut +
    // 20 s.
    Lanceur::instance().demarrer("TransfertOrigine");
    Traiter(4);
    QPointer<QWidget> import = ListeFenetres::instance().dessus();
    QCOMPARE(emplacementsMontres(), (QStringList{"1:bt0_Garder.gif", "13:bt0_Supprimer.gif"}));

    // For example, apres = 499 puts the click at debut + 20.499 s, 499 ms after the buttons
    // appeared and still under the 500 ms guard.
    horloge.fixer(debut.addSecs(20).addMSecs(apres));
    cliquer(emplacement(13)); // Supprimer
    Traiter(4);
    // An accepted Supprimer closes the import window, so a null pointer means the click acted.
    QCOMPARE(import.isNull(), agit);
}

void TestSommaire::retourVisuelDuPointeur_data() {
    // Each row names a summary child by object name and the kind passed to Ressources::nomBouton,
    // with state 0 at rest, 1 under the pointer and 2 pressed.
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("sorte");
    QTest::newRow("emplacement 3") << "emplacement3"
                                   << "Imprimer";
    QTest::newRow("quitter Kad") << "quitterKad"
                                 << "Quitter_Orvak_Kad";
    QTest::newRow("logo") << "logoOrvak"
                          << "ORVAK";
}

void TestSommaire::retourVisuelDuPointeur() {
    QFETCH(QString, bouton);
    QFETCH(QString, sorte);
    ouvrirSommaire();
    auto* b = m_sommaire->findChild<BoutonImage*>(bouton);
    QVERIFY(b);
    // Pixmaps are compared by cacheKey(), so the button must show the very pixmap that
    // Ressources::pixmap returns for the expected state.
    const auto image = [b] { return b->pixmap().cacheKey(); };
    const auto attendue = [&](int etat) {
        return Ressources::pixmap(Ressources::nomBouton(etat, sorte)).cacheKey();
    };

    QCOMPARE(image(), attendue(0));
    // The enter event is sent directly rather than by moving the mouse, so the check does not
    // depend on the real pointer.
    QEnterEvent entree(QPointF(3, 3), QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)));
    QCoreApplication::sendEvent(b, &entree);
    QCOMPARE(image(), attendue(1));
    QCOMPARE(b->property("image").toString(), Ressources::nomBouton(1, sorte));
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(b, &sortie);
    QCOMPARE(image(), attendue(0));

    // Pressed: the pressed image before anything happens.
    m_sommaire->definirDelaiBoutons(10000);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(image(), attendue(2));
    QCOMPARE(b->property("image").toString(), Ressources::nomBouton(2, sorte));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    b->auRepos();
}

void TestSommaire::boutonQuitterDemandeLaSortie() {
    ouvrirSommaire();
    QSignalSpy sortie(m_sommaire, &FenetreSommaire::quitterDemande);
    cliquer(m_sommaire->boutonQuitterKad());
    // The signal is emitted once for the click.
    QCOMPARE(sortie.count(), 1);
    // Asking is the frame's business: nothing closes here.
    Traiter(4);
    QCOMPARE(ListeFenetres::instance().nombre(), 2);
}

void TestSommaire::logoOuvreAProposEtAttend() {
    ouvrirSommaire();
    QString produit;
    bool modale = false;
    // The logo click runs the About window modally. This zero-delay timer fires inside its loop,
    // records whether it is the active modal widget and what its "produit" label says, then clicks
    // its Quitter.
    QTimer::singleShot(0, this, [&] {
        APropos* apropos = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<APropos*>(w); a && a->isVisible()) apropos = a;
        if (!apropos) return;
        modale = QApplication::activeModalWidget() == apropos;
        if (auto* l = apropos->findChild<QLabel*>("produit")) produit = l->text();
        // The About window's own delay is set to 0 so the click closes it at once.
        apropos->boutonQuitter()->definirDelai(0);
        QTest::mouseClick(apropos->boutonQuitter(), Qt::LeftButton, {}, QPoint(5, 5));
    });
    cliquer(m_sommaire->boutonLogo());
    // Back here only once the About window has closed.
    QVERIFY(modale);
    QCOMPARE(produit, QStringLiteral("Kad"));
    // No modal window remains once the click has returned.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TestSommaire)
#include "tst_sommaire.moc"
