// The transfer window over the simulator: search on the third tick, columns and pages, the run
// on its worker thread, the modes, the summary's commands, and the closing with the import.
// The simulation runs in this process on its own clock (simulateurinterne.h).
#include "donneestemp.h"
#include "horlogefixe.h"
#include "simulateurinterne.h"
#include "simulateurtcp.h"
#include "store/fichiers.h"
#include "store/reseaux.h"
#include "terminal/ui/fenetretransfert.h"
#include "terminal/ui/heureordinateur.h"
#include "terminal/ui/reglageetehiver.h"
#include "tst_simulation.h"
#include "widgets/espacetravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace simulation;

namespace {

// Starts a 5 ms repeating timer owned by contexte that calls etape on each tick and deletes itself
// once etape returns true. Because contexte owns it, deleting m_contexte in cleanup stops any
// timer whose step never succeeded. The tests check their flag right after a call that opens a
// clock window, so they rely on these ticks firing inside that window's own event loop.
void Surveiller(QObject* contexte, std::function<bool()> etape) {
    auto* minuterie = new QTimer(contexte);
    minuterie->setInterval(5);
    QObject::connect(minuterie, &QTimer::timeout, contexte, [minuterie, etape] {
        if (etape()) minuterie->deleteLater();
    });
    minuterie->start();
}

// Finds the child widget "colonneN", then the QLabel named nom inside it. If either is missing it
// returns "<absent>", so a QCOMPARE fails with a readable value. A label that exists but is empty
// gives an empty QString, which is what the unused fourth column is compared with.
QString Texte(QWidget* w, int colonne, const QString& nom) {
    auto* cadre = w->findChild<QWidget*>(QStringLiteral("colonne%1").arg(colonne));
    auto* label = cadre ? cadre->findChild<QLabel*>(nom) : nullptr;
    return label ? label->text() : QStringLiteral("<absent>");
}

// isVisibleTo(w) asks whether the label would show if w were shown, so the answer does not depend
// on the window being on screen. Unlike Texte, this expects both the column and the label to
// exist.
bool Visible(QWidget* w, int colonne, const QString& nom) {
    auto* cadre = w->findChild<QWidget*>(QStringLiteral("colonne%1").arg(colonne));
    return cadre->findChild<QLabel*>(nom)->isVisibleTo(w);
}

} // namespace

class TstFenetreTransfert : public QObject {
    Q_OBJECT

private:
    // Fixed clock at 16/04/2008 10:00; the "Date du Pc" expected in routeDansLaFenetre,
    // "16/04/08", comes from it.
    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;
    std::unique_ptr<SimulateurInterne> m_sim;
    // Owner of the Surveiller timers and of the colonnesAffichees connection, whose lambdas
    // capture a test's locals by reference; deleting it in cleanup cuts them off before the next
    // test.
    QObject* m_contexte = nullptr;
    // The first dereference gives the DonneesTemp held by m_d, the second the Donnees it wraps.
    Donnees& d() { return **m_d; }

    // parametre may be nullptr, as in sansParametreFermeEtImporte, to install a site without a
    // PARAMETRE record.
    void installer(const PARAMETRE* parametre, const QList<PERSONNEL>& employes = {}) {
        InstallerSite(d(), parametre, employes);
    }
    // The window has no parent and destroys itself when it closes, which is why every test holds
    // it in a QPointer and waits for it to become null.
    FenetreTransfert* ouvrir() {
        auto* w = new FenetreTransfert(d());
        w->demarrer();
        return w;
    }
    // Waits for the end of the search or of the run.
    static bool attendre(FenetreTransfert* w) {
        // The spy only exists from this call on, so a travailTermine already emitted before it is
        // missed; the tests call this right after starting a search or a run that ends later, from
        // the event loop. wait returns false after 60 s without the signal.
        QSignalSpy fin(w, &FenetreTransfert::travailTermine);
        return fin.wait(60000);
    }
    // Reads the day record of one card and date through the K_CARTE_DATE key and returns its
    // non-empty original punches; a missing record gives an empty list. Values are minutes from
    // midnight: 07.58 gives 7*60+58 = 478, 17.30 gives 1050.
    QList<int> jour(int carte, const QString& date) {
        QList<int> pointages;
        d().acquerir(d().pointval);
        // Clearing the whole buffer before setting the key keeps fields from an earlier read out
        // of the lookup.
        d().pointval.tampon = POINTVAL{};
        d().pointval.tampon.CARTE = static_cast<qint16>(carte);
        d().pointval.tampon.DATE = TexteEnDate(date);
        if (d().pointval.lire(POV::K_CARTE_DATE) == FichierOk)
            for (qint16 v : d().pointval.tampon.POINTAGE_ORIGINE)
                if (v != POINTAGE_VIDE) pointages << v;
        d().liberer(d().pointval);
        return pointages;
    }

private slots:
    // Each test starts from empty window and workspace singletons, a fresh clock, data and
    // simulator. Dialogue::oublier means Dialogue::montres() later holds only the boxes raised
    // during that test.
    void init() {
        ListeFenetres::instance().reinitialiser();
        EspaceTravail::instance().definirCadre(QRect(0, 0, 1200, 800));
        Dialogue::oublier();
        m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        m_d = std::make_unique<DonneesTemp>();
        m_sim = std::make_unique<SimulateurInterne>();
        m_contexte = new QObject;
    }
    void cleanup() {
        // The context goes first, so no timer or connection still running can reach the simulator,
        // data or clock freed after it.
        delete m_contexte;
        m_sim.reset();
        m_d.reset();
        m_horloge.reset();
        ListeFenetres::instance().reinitialiser();
        EspaceTravail::instance().reinitialiser();
    }

    void libelles() {
        PARAMETRE p = Parametre({{1, {}}});
        installer(&p);
        QPointer<FenetreTransfert> w = ouvrir();
        QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetreTransfert"));
        QStringList boutons;
        for (const char* nom : {"transfert", "heurePc", "eteHiver", "recherche", "annuler"})
            boutons << w->findChild<QPushButton*>(nom)->text();
        QCOMPARE(boutons, (QStringList{"transfert", "heure pc", "ete hiver", "recherche", "Annuler"}));
        auto* choix = w->findChild<QComboBox*>("choixHeure");
        QCOMPARE(choix->count(), 2);
        QCOMPARE(choix->itemText(0),
                 QStringLiteral("Ne pas mettre à l'heure les pointeuses pendant le transfert"));
        QCOMPARE(choix->itemText(1), QStringLiteral("Mettre à l'heure les pointeuses pendant le transfert"));
        QCOMPARE(choix->currentIndex(), 0);
        QStringList legendes;
        for (const QString& l : FenetreTransfert::LibellesLignes)
            legendes << w->findChild<QLabel*>("legende_" + l)->text();
        QCOMPARE(legendes,
                 (QStringList{"Connection", "Version", "Mémoire occupée", "Mém. transférée", "Date pointeuse",
                              "Date du Pc", "Heure pointeuse", "Heure du Pc", "Eté / Hiver", "le", "à"}));
        QCOMPARE(w->findChild<QLabel*>("transfertTotal")->text(), QStringLiteral("Transfert Total Actif"));
        QCOMPARE(w->findChild<QLabel*>("sansReset")->text(), QStringLiteral("Pas de Reset Mémoire"));
        QVERIFY(!w->findChild<QLabel*>("transfertTotal")->isVisibleTo(w));
        QVERIFY(!w->findChild<QProgressBar*>("barre")->isVisibleTo(w));
        // Before the search has ended "transfert" does nothing.
        w->transfert();
        QVERIFY(!w->occupe());
        QVERIFY(attendre(w));
        w->annuler();
        QTRY_VERIFY(w.isNull());
    }

    // The whole road in the window: search on the third tick, a run through the summary's
    // command 1, the close notification, the ports kept and the import into day records.
    void routeDansLaFenetre() {
        // Simulator setup: a local terminal with two punches for card 42, and two remote terminals
        // reached by phone number, each with one punch for card 43.
        QStringList options{"--local", "--punch", "0042,14/04/2008,07.58", "--punch",
                            "0042,14/04/2008,12.02"};
        options << "--remote"
                << "0123456789"
                << "--punch"
                << "0043,14/04/2008,08.15";
        options << "--remote"
                << "0987654321"
                << "--punch"
                << "0043,14/04/2008,17.30";
        QVERIFY2(m_sim->demarrer(options), qPrintable(m_sim->erreurs()));
        // Terminal 1 has no number and is shown as local; terminals 2 and 3 carry the phone
        // numbers of the two remotes and are shown behind the modem.
        PARAMETRE p = Parametre({{1, {}}, {2, "0123456789"}, {3, "0987654321"}});
        // Both ports start at 0, so the COM1 and COM2 in the headers and in the saved record can
        // only come from the search.
        p.PORTLOCAL = 0;
        p.PORTMODEM = 0;
        installer(&p, {Employe(42, "DUPONT", "Jean"), Employe(43, "MARTIN", "Zoé")});
        QPointer<FenetreTransfert> w = ouvrir();
        QVERIFY(attendre(w));
        QVERIFY(w->etat().pret);
        QCOMPARE(Texte(w, 1, "entete"), QStringLiteral("1  Local com 1"));
        QCOMPARE(Texte(w, 1, "libelle"), QStringLiteral("Pointeuse 1"));
        QCOMPARE(Texte(w, 2, "entete"), QStringLiteral("2  Modem com 2"));
        QCOMPARE(Texte(w, 3, "entete"), QStringLiteral("3  Modem com 2"));
        QCOMPARE(Texte(w, 4, "entete"), QString());
        for (int c = 1; c <= 4; ++c)
            QVERIFY(!Visible(w, c, "introuvable"));
        for (int c = 1; c <= 3; ++c) {
            QVERIFY(Visible(w, c, "feuRouge"));
            QVERIFY(!Visible(w, c, "feuVert"));
        }
        QVERIFY(!Visible(w, 4, "feuRouge"));
        QVERIFY(!Visible(w, 4, "feuVert"));

        // The window keeps working while the run goes on: it shows the green light of each
        // terminal in turn. Every drawing of the columns is looked at, however slow the machine.
        QSet<int> vertes;
        // The green light moves from terminal to terminal during the run and is off at the end, so
        // every redraw is sampled; the w check covers a signal that comes after the window is
        // gone.
        connect(w.data(), &FenetreTransfert::colonnesAffichees, m_contexte, [&] {
            for (int c = 1; c <= 4; ++c)
                if (w && Visible(w, c, "feuVert")) vertes.insert(c);
        });
        QSignalSpy fin(w.data(), &FenetreTransfert::travailTermine);
        // Summary command 1 starts the run, as the transfer button does.
        Notification::poster(w, Notification::commande(1));
        QVERIFY(fin.wait(60000));
        QCOMPARE(vertes, (QSet<int>{1, 2, 3}));
        for (int c = 1; c <= 3; ++c) {
            QCOMPARE(Texte(w, c, "Connection"), QStringLiteral("Oui"));
            QCOMPARE(Texte(w, c, "Version"), QStringLiteral("K 22"));
            QCOMPARE(Texte(w, c, "Date du Pc"), QStringLiteral("16/04/08"));
            // Transferred memory equal to occupied memory means each terminal was read to the end.
            QCOMPARE(Texte(w, c, "Mém. transférée"), Texte(w, c, "Mémoire occupée"));
            QVERIFY(!Visible(w, c, "feuVert"));
        }
        QCOMPARE(Texte(w, 1, "Mémoire occupée"), QStringLiteral("  0.19 %"));
        QCOMPARE(Texte(w, 3, "Eté / Hiver"), QStringLiteral("Sans"));
        QVERIFY(!w->findChild<QProgressBar*>("barre")->isVisibleTo(w));
        auto* actions = w->findChild<QListWidget*>("actions");
        QVERIFY(actions->count() > 0);
        // The action list shows at most 200 entries, ends with the journal's last action and has
        // that row selected.
        QCOMPARE(actions->count(), qMin(200, int(w->journal().actions().size())));
        QCOMPARE(actions->currentRow(), actions->count() - 1);
        QCOMPARE(actions->currentItem()->text(), w->journal().actions().last());
        QCOMPARE(w->findChild<QListWidget*>("erreurs")->count(), 0);

        Notification::poster(w, Notification::Fermer);
        // Closing also runs the import, hence the longer timeout.
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 20000);
        QVERIFY(!ListeFenetres::instance().contient(QStringLiteral("TransfertOrigine")));
        d().acquerir(d().parametre);
        QVERIFY(d().lirePremier(d().parametre));
        // The ports found by the search were written back into the PARAMETRE record.
        QCOMPARE(d().parametre.tampon.PORTLOCAL, quint8(1));
        QCOMPARE(d().parametre.tampon.PORTMODEM, quint8(2));
        d().liberer(d().parametre);
        // Punches at 07.58 and 12.02 on the local terminal become 478 and 722; 08.15 and 17.30
        // from the two remotes become 495 and 1050 on card 43.
        QCOMPARE(jour(42, "14/04/2008"), (QList<int>{478, 722}));
        QCOMPARE(jour(43, "14/04/2008"), (QList<int>{495, 1050}));
        // After the import a first generation of the origin file exists.
        QVERIFY(QFile::exists(d().chemins().origineGeneration(1)));
    }

    // Six terminals at four per column page give two pages: 1, 3, 4 and 7 on the first, 9 and 16
    // on the second. The simulator is not started, so neither the local terminal nor the modem is
    // found and both show as com 0.
    void sixTerminauxDeuxPages() {
        PARAMETRE p = Parametre({{1, {}}, {3, "3"}, {4, "4"}, {7, "7"}, {9, "9"}, {16, "16"}});
        installer(&p);
        QPointer<FenetreTransfert> w = ouvrir();
        QVERIFY(attendre(w));
        QCOMPARE(w->etat().nombrePages, 2);
        QCOMPARE(w->pageAffichee(), 1);
        QCOMPARE(Texte(w, 4, "entete"), QStringLiteral("7  Modem com 0"));
        // The column says that the search found nothing, and what to do.
        for (int c = 1; c <= 4; ++c)
            QVERIFY(Visible(w, c, "introuvable"));
        const auto entete = [&](int c) {
            return w->findChild<QWidget*>(QStringLiteral("colonne%1").arg(c))->findChild<QLabel*>("entete");
        };
        QVERIFY(entete(1)->toolTip().startsWith(
            "Pointeuse locale introuvable sur les ports COM1 à COM8 (com 0)."));
        QVERIFY(entete(2)->toolTip().startsWith("Modem introuvable sur les ports COM1 à COM8 (com 0)."));
        w->findChild<QToolButton*>("pageSuivante")->click();
        QCOMPARE(w->pageAffichee(), 2);
        QCOMPARE(Texte(w, 1, "entete"), QStringLiteral("9  Modem com 0"));
        QCOMPARE(Texte(w, 2, "entete"), QStringLiteral("16  Modem com 0"));
        QCOMPARE(Texte(w, 2, "libelle"), QStringLiteral("Pointeuse 16"));
        QCOMPARE(Texte(w, 3, "entete"), QString());
        QVERIFY(!Visible(w, 3, "feuRouge"));
        // Nothing was found: the boxes told why, and "transfert" does nothing.
        QStringList titres;
        for (const MessageBoite& m : Dialogue::montres())
            titres << m.titre;
        QCOMPARE(titres,
                 (QStringList{"Impossible de détecter la pointeuse !", "Impossible de détecter le modem !"}));
        QCOMPARE(w->findChild<QListWidget*>("erreurs")->count(), 2);
        // With nothing found, clicking transfert starts no run.
        w->findChild<QPushButton*>("transfert")->click();
        QVERIFY(!w->occupe());
        w->annuler();
        QTRY_VERIFY(w.isNull());
        // Nothing found: the ports are forgotten.
        d().acquerir(d().parametre);
        QVERIFY(d().lirePremier(d().parametre));
        // When nothing is found, both ports are saved back as 0.
        QCOMPARE(d().parametre.tampon.PORTLOCAL, quint8(0));
        QCOMPARE(d().parametre.tampon.PORTMODEM, quint8(0));
        d().liberer(d().parametre);
    }

    void modesAuClavier() {
        PARAMETRE p = Parametre({{1, {}}});
        installer(&p);
        QPointer<FenetreTransfert> w = ouvrir();
        QVERIFY(attendre(w));
        // The Ctrl+Alt shortcuts only reach a window that is active.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* total = w->findChild<QLabel*>("transfertTotal");
        auto* sansReset = w->findChild<QLabel*>("sansReset");
        // Ctrl+Alt+T toggles full transfer; the "no memory reset" label stays hidden until
        // Ctrl+Alt+R is pressed. A second Ctrl+Alt+T turns full transfer off and hides its label.
        QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(w->transfertTotal());
        QVERIFY(total->isVisibleTo(w));
        QVERIFY(!sansReset->isVisibleTo(w));
        QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(w->sansReset());
        QVERIFY(sansReset->isVisibleTo(w));
        QTest::keyClick(w, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!w->transfertTotal());
        QVERIFY(!total->isVisibleTo(w));
        w->annuler();
        QTRY_VERIFY(w.isNull());
    }

    // Commands 2 and 3 of the summary call the clock windows over the transfer window.
    void commandesHeureEtEteHiver() {
        PARAMETRE p = Parametre({{1, {}}});
        installer(&p);
        QPointer<FenetreTransfert> w = ouvrir();
        QVERIFY(attendre(w));
        QStringList vues;
        // Answers whichever clock window is on top: the summer/winter window by choosing E and
        // confirming, the PC-time window by cancelling. It stops once both have been seen.
        Surveiller(m_contexte, [&] {
            const QString dessus = ListeFenetres::instance().nomDuDessus();
            if (auto* r = qobject_cast<Reglage_Ete_Hiver*>(ListeFenetres::instance().dessus())) {
                vues << dessus;
                r->findChild<QRadioButton*>("choixE")->click();
                r->ok();
            } else if (auto* h = qobject_cast<Heure_ordinateur*>(ListeFenetres::instance().dessus())) {
                vues << dessus;
                h->annuler();
            }
            return vues.size() == 2;
        });
        // Posting is asynchronous, so the result is polled with QTRY.
        Notification::poster(w, Notification::commande(3));
        QTRY_COMPARE(w->choixEteHiver(), EteHiver::Ete);
        Notification::poster(w, Notification::commande(2));
        QTRY_COMPARE(vues.size(), 2);
        QCOMPARE(vues, (QStringList{"Reglage_Ete_Hiver", "Heure_ordinateur"}));
        QTRY_COMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetreTransfert"));
        // Because the PC-time window was cancelled, the clock was never set.
        QVERIFY(m_horloge->reglages().isEmpty());
        w->annuler();
        QTRY_VERIFY(w.isNull());
    }

    // The summer/winter choice lives in the window: a search made again does not undo it.
    void choixEteHiverGardeParUneNouvelleRecherche() {
        PARAMETRE p = Parametre({{1, {}}});
        installer(&p);
        QPointer<FenetreTransfert> w = ouvrir();
        QVERIFY(attendre(w));
        bool fait = false;
        Surveiller(m_contexte, [&] {
            if (auto* r = qobject_cast<Reglage_Ete_Hiver*>(ListeFenetres::instance().dessus())) {
                r->findChild<QRadioButton*>("choixH")->click();
                r->ok();
                fait = true;
            }
            return fait;
        });
        // This call returns only after the timer has answered the summer/winter window, so fait is
        // already true here.
        w->eteHiver();
        QVERIFY(fait);
        QCOMPARE(w->choixEteHiver(), EteHiver::Hiver);
        // A new search leaves the chosen Hiver in place.
        w->recherche();
        QVERIFY(attendre(w));
        QCOMPARE(w->choixEteHiver(), EteHiver::Hiver);
        w->annuler();
        QTRY_VERIFY(w.isNull());
    }

    // A doubtful terminal turns "L" into "S" for as long as the window stays open.
    void choixEteHiverSansApresUnTerminalDouteux() {
        // The simulator's local terminal starts with one byte of memory set by --poke. After the
        // run its TES_QT is 1, and the choice turns from Laisser to Sans and stays Sans through a
        // new search.
        QVERIFY2(m_sim->demarrer({"--local", "--poke", "10040:02"}), qPrintable(m_sim->erreurs()));
        PARAMETRE p = Parametre({{1, {}}});
        installer(&p);
        QPointer<FenetreTransfert> w = ouvrir();
        QVERIFY(attendre(w));
        QCOMPARE(w->choixEteHiver(), EteHiver::Laisser);
        w->transfert();
        QVERIFY(attendre(w));
        QCOMPARE(w->etat().pointeuses.at(0).TES_QT, quint8(1));
        QCOMPARE(w->choixEteHiver(), EteHiver::Sans);
        w->recherche();
        QVERIFY(attendre(w));
        QCOMPARE(w->choixEteHiver(), EteHiver::Sans);
        w->annuler();
        QTRY_VERIFY(w.isNull());
    }

    // Closed while a run goes on, the window waits for the current terminal, then closes and
    // imports what was collected; the next terminal is left untouched. The simulation holds the
    // first request of the run until the window has heard the close.
    void fermeturePendantLeTransfert() {
        QStringList options{"--local", "--punch", "0042,14/04/2008,07.58"};
        options << "--remote"
                << "0123456789"
                << "--punch"
                << "0043,14/04/2008,08.15";
        QVERIFY2(m_sim->demarrer(options), qPrintable(m_sim->erreurs()));
        PARAMETRE p = Parametre({{1, {}}, {2, "0123456789"}});
        installer(&p, {Employe(42, "DUPONT", "Jean"), Employe(43, "MARTIN", "Zoé")});
        QPointer<FenetreTransfert> w = ouvrir();
        QVERIFY(attendre(w));
        // Holds the first request of the run in the simulator until relacher.
        SimulateurInterne::retenir();
        w->transfert();
        QVERIFY(w->occupe());
        QTRY_VERIFY(Visible(w, 1, "feuVert"));
        Notification::poster(w, Notification::Fermer);
        // The close was heard, but the window stays while the current terminal is held.
        QTRY_VERIFY(w->fermetureDemandee());
        QVERIFY(!w.isNull());
        SimulateurInterne::relacher();
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 30000);
        // The local terminal's punch was collected, so its count is 0; the remote terminal was
        // never called and still holds its punch.
        QCOMPARE(m_sim->valeur("[local]", "punches"), QStringLiteral("0"));
        QCOMPARE(m_sim->valeur("[remote 0123456789]", "punches"), QStringLiteral("1"));
        // Only card 42's punch from the local terminal, 07.58 = 478, reaches the day records.
        QCOMPARE(jour(42, "14/04/2008"), (QList<int>{478}));
        QCOMPARE(jour(43, "14/04/2008"), QList<int>{});
    }

    // With no terminal in use the search clears both ports and the window closes by itself:
    // the cleared ports are written back, and the import still runs.
    void sansTerminalEnServiceFermeEtOublieLesPorts() {
        // An empty terminal list still has PARAMETRE default ports 1 and 2, checked here so that
        // the later 0s show that the search cleared them.
        PARAMETRE p = Parametre({});
        QCOMPARE(p.PORTLOCAL, quint8(1));
        QCOMPARE(p.PORTMODEM, quint8(2));
        installer(&p, {Employe(42, "DUPONT", "Jean")});
        {
            // One line is put in the origin file before the window opens, so the import run at
            // closing has a punch to bring in: 07.58 for card 42, 478 minutes.
            QFile f(d().chemins().origine);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("0042,14/04/2008,07.58,01\r\n");
        }
        QPointer<FenetreTransfert> w = ouvrir();
        // No search is awaited: the window closes on its own.
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 20000);
        d().acquerir(d().parametre);
        QVERIFY(d().lirePremier(d().parametre));
        QCOMPARE(d().parametre.tampon.PORTLOCAL, quint8(0));
        QCOMPARE(d().parametre.tampon.PORTMODEM, quint8(0));
        d().liberer(d().parametre);
        QCOMPARE(jour(42, "14/04/2008"), (QList<int>{478}));
    }

    // Without a PARAMETRE record the window closes at once; the import still runs.
    // Terminal 2 alone, behind a device server: neither the local terminal nor the modem is
    // sought, yet "transfert" works it over the network; its column says so.
    void pointeuseEnReseauSeule() {
        SimulateurTcp sim;
        QVERIFY2(sim.demarrer(
                     {"--clock", "16/04/2008,09.58", "--freeze-clock", "--punch", "0042,14/04/2008,07.58"}),
                 qPrintable(sim.erreurs()));
        PARAMETRE p = Parametre({{2, {}}});
        installer(&p, {Employe(42, "DUPONT", "Jean")});
        AdressesReseau adresses;
        // Entry 1 of the network table maps terminal 2 to the loopback TCP simulator in raw mode.
        adresses[1] = {2, QStringLiteral("127.0.0.1"), sim.port(), RESEAU::Brut};
        QVERIFY(EcrireReseaux(d(), adresses));
        QPointer<FenetreTransfert> w = ouvrir();
        QVERIFY(attendre(w));
        QVERIFY(w->etat().pret);
        // The search found neither the local terminal nor the modem, yet the window is ready
        // because terminal 2 is reached over the network.
        QVERIFY(!w->etat().pointeuseTrouvee && !w->etat().modemTrouve);
        QCOMPARE(Texte(w, 1, "entete"), QStringLiteral("2  Réseau"));
        QVERIFY(!Visible(w, 1, "introuvable"));
        w->transfert();
        QVERIFY(w->occupe());
        QVERIFY(attendre(w));
        QCOMPARE(w->etat().pointeuses.at(0).TES_QT, quint8(1));
        // After the run the TCP simulator holds no punches; the one collected shows up in the day
        // record checked at the end.
        QVERIFY(sim.pointages().isEmpty());
        w->annuler();
        QTRY_VERIFY(w.isNull());
        QCOMPARE(jour(42, "14/04/2008"), (QList<int>{478}));
    }

    void sansParametreFermeEtImporte() {
        // No PARAMETRE record is installed; the origin file is filled before the window opens, so
        // the import that runs when it closes has a line to read.
        installer(nullptr, {Employe(42, "DUPONT", "Jean")});
        {
            QFile f(d().chemins().origine);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("0042,14/04/2008,07.58,01\r\n");
        }
        QPointer<FenetreTransfert> w = ouvrir();
        QTRY_VERIFY(w.isNull());
        QCOMPARE(jour(42, "14/04/2008"), (QList<int>{478}));
        QVERIFY(QFile::exists(d().chemins().origineGeneration(1)));
    }
};

// QTEST_MAIN builds the QApplication and runs each private slot in turn, with init before it and
// cleanup after it.
QTEST_MAIN(TstFenetreTransfert)
#include "tst_fenetretransfert.moc"
