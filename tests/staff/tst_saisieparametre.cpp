/*
 * Tests the parameter entry window SaisieParametre with Qt Test against a temporary data store.
 * Each test writes PARAMETRE and TYPMODEM records, opens the window, drives its controls by object
 * name, presses OK or Annuler, then reads the record back through a second session, as another
 * station would see it. init builds a fresh store and a shown frame that counts reposition
 * requests, and gives that frame to the work area. cleanup deletes the window and the frame and
 * resets the shared ListeFenetres and EspaceTravail singletons, so no state carries over from one
 * test to the next. Dialogs are recorded by Dialogue::montres and answered in advance with
 * Dialogue::repondre.
 */
#include "donneestemp.h"
#include "essaifenetres.h"
#include "staff/ui/saisieparametre.h"
#include "store/reseaux.h"
#include "widgets/espacetravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Stands for the frame: counts the reposition requests posted to it.
class Cadre : public QWidget {
public:
    // Number of Repositionner notifications received since this frame was created: 0 while the
    // window is open, then one more each time it closes in the tests below.
    int repositionnements = 0;

protected:
    // Repositionner is counted and accepted here, so QWidget::event never sees it; every other
    // event goes to the base class unchanged.
    bool event(QEvent* e) override {
        if (e->type() == Notification::Repositionner) {
            ++repositionnements;
            return true;
        }
        return QWidget::event(e);
    }
};

// Only NOM_MODEM, TERMINAL and the first COMMANDE entry are filled. TERMINAL matters because
// listeDesModems shows that rows for another terminal type are left out of the window's modem
// list.
TYPMODEM modem(const QString& nom, const QString& terminal = QStringLiteral("KT2200")) {
    TYPMODEM t;
    t.NOM_MODEM = nom;
    t.TERMINAL = terminal;
    t.COMMANDE[0] = QStringLiteral("ATZ[13]");
    return t;
}

} // namespace

// Each slot is one test; the matching _data slot supplies its rows, and each row runs between its
// own init and cleanup.
class TestSaisieParametre : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void premiereOuverture();
    void premiereOuvertureOKCreeLEnregistrement();
    void libellesEtConseils_data();
    void libellesEtConseils();
    void cocherUnTerminalDistant();
    void messageParDefautDesactiveSansEffacer();
    void listeDesModems_data();
    void listeDesModems();
    void sansChangementRienNEstEcrit_data();
    void sansChangementRienNEstEcrit();
    void modificationEcrite();
    void sommaireADroite_data();
    void sommaireADroite();
    void echecDEcriture_data();
    void echecDEcriture();
    void commandesDuSommaire();
    void modifieParUneAutreStation();
    void pointeuseParLeReseau();
    void reseauSansHoteRefuse();
    void heuresSupplementaires_data();
    void heuresSupplementaires();

private:
    // Valid only between init and cleanup, because cleanup resets m_d.
    Donnees& d() { return **m_d; }
    // A PARAMETRE record as a former run of the window left it.
    void ecrireParametres(const PARAMETRE& p) {
        // The file is acquired, one record is added and the file is released, so the window finds
        // the record when it opens; ajouter must return FichierOk.
        d().acquerir(d().parametre);
        d().parametre.tampon = p;
        QCOMPARE(d().parametre.ajouter(), int(FichierOk));
        d().liberer(d().parametre);
    }
    // Rows are added in the order given, so list order tests are about the window's sorting; an
    // empty list leaves the file without rows.
    void ecrireModems(const QList<TYPMODEM>& lignes) {
        d().acquerir(d().typmodem);
        for (const TYPMODEM& t : lignes) {
            d().typmodem.tampon = t;
            QCOMPARE(d().typmodem.ajouter(), int(FichierOk));
        }
        d().liberer(d().typmodem);
    }
    // The record as another station reads it now (cleared when there is none).
    PARAMETRE lireParametres(bool* present = nullptr) {
        // A separate session, so the read does not go through the window's own session and shows
        // what is really stored.
        auto autre = m_d->autreSession();
        autre->acquerir(autre->parametre);
        const bool lu = autre->lirePremier(autre->parametre);
        if (present) *present = lu;
        // When lirePremier finds nothing, the buffer is returned as it is; callers that care check
        // present.
        return autre->parametre.tampon;
    }
    // Traiter runs pending events so the window is laid out and shown before any check. m_fenetre
    // is a QPointer: it becomes null when the window deletes itself on OK or Annuler, which is how
    // the tests see that it closed.
    SaisieParametre* ouvrir() {
        auto* f = new SaisieParametre(d());
        f->demarrer();
        Traiter();
        m_fenetre = f;
        return f;
    }
    // Looks up a control by objectName under the current window. When there is no window or no
    // such control it warns with the name and returns nullptr.
    template <class T> T* controle(const char* nom) {
        T* c = m_fenetre ? m_fenetre->findChild<T*>(QLatin1String(nom)) : nullptr;
        if (!c) qWarning("no control %s", nom);
        return c;
    }
    void cliquer(const char* nom) {
        // A real mouse click, then Traiter, so the slots, posted notifications and deferred
        // deletion run before the next check.
        QTest::mouseClick(controle<QPushButton>(nom), Qt::LeftButton);
        Traiter();
    }

    // Recreated in every init, so each test starts on empty files.
    std::unique_ptr<DonneesTemp> m_d;
    // Created in init and deleted in cleanup; it stands in as the work area given to EspaceTravail
    // and FenetreTravail.
    Cadre* m_cadre = nullptr;
    // Null when no window is open or after the window has deleted itself.
    QPointer<SaisieParametre> m_fenetre;
};

// The frame is resized and shown before EspaceTravail is given its rectangle, because definirCadre
// takes the frame's size, here 1200 by 800 from (0,0).
void TestSaisieParametre::init() {
    m_d = std::make_unique<DonneesTemp>();
    m_cadre = new Cadre;
    m_cadre->resize(1200, 800);
    m_cadre->show();
    EspaceTravail::instance().reinitialiser();
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), m_cadre->size()));
    // Windows opened afterwards are placed inside this frame.
    FenetreTravail::definirZone(m_cadre);
}

// The window goes before the frame, and Traiter then flushes deferred deletions and posted events
// before the singletons are reset. The store is released last, after the window that was built on
// d() is gone.
void TestSaisieParametre::cleanup() {
    delete m_fenetre;
    delete m_cadre;
    Traiter();
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
    m_d.reset();
}

// With no PARAMETRE record the window opens in creation mode on its defaults, and nothing is
// written until OK.
void TestSaisieParametre::premiereOuverture() {
    ouvrir();
    QVERIFY(m_fenetre->creation());
    QVERIFY(m_fenetre->isVisible());
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("SaisieParametre"));
    QCOMPARE(controle<QTabWidget>("onglets")->currentIndex(), 0);

    // Only terminal 1 starts checked; the fields of terminals 2 to 16 stay disabled until their
    // box is ticked.
    QVERIFY(controle<QCheckBox>("terminal1")->isChecked());
    QCOMPARE(controle<QLineEdit>("identification1")->text(), QStringLiteral("Pointeuse Locale"));
    QVERIFY(controle<QLineEdit>("identification1")->isEnabled());
    for (int n = 2; n <= 16; ++n) {
        const QByteArray i = QByteArray::number(n);
        QVERIFY(!controle<QCheckBox>("terminal" + i)->isChecked());
        QVERIFY(!controle<QLineEdit>("identification" + i)->isEnabled());
        QVERIFY(!controle<QLineEdit>("telephone" + i)->isEnabled());
        QVERIFY(!controle<QCheckBox>("useMessageDefaut" + i)->isEnabled());
    }
    // All 16 terminals start on the general default message, so no personal message field is
    // enabled.
    for (int n = 1; n <= 16; ++n) {
        const QByteArray i = QByteArray::number(n);
        QVERIFY(controle<QCheckBox>("useMessageDefaut" + i)->isChecked());
        QVERIFY(!controle<QLineEdit>("message" + i)->isEnabled());
    }
    QCOMPARE(controle<QLineEdit>("messageDefaut")->text(),
             QStringLiteral("Bonjour, glissez votre carte ..."));
    QVERIFY(controle<QRadioButton>("ligne1D")->isChecked());
    QVERIFY(controle<QRadioButton>("ligne2N")->isChecked());
    QVERIFY(!controle<QCheckBox>("positionSommaire")->isChecked());
    // With terminal 1 alone no modem is needed, so the list and its label are disabled.
    QVERIFY(!controle<QComboBox>("modem")->isEnabled());
    QVERIFY(!controle<QLabel>("inviteModem")->isEnabled());

    // Nothing is written before OK.
    bool present = true;
    lireParametres(&present);
    QVERIFY(!present);
    cliquer("annuler");
    QVERIFY(m_fenetre.isNull());
    lireParametres(&present);
    QVERIFY(!present);
    // Annuler in creation mode leaves both files with no records.
    QCOMPARE(d().compteur(d().parametre), 0);
    QCOMPARE(d().compteur(d().typmodem), 0);
}

// OK in creation mode writes ParametresInitiaux with NOM_MODEM set to the only modem offered,
// although only terminal 1 is in use.
void TestSaisieParametre::premiereOuvertureOKCreeLEnregistrement() {
    ecrireModems({modem("Modem standard Hayes")});
    ouvrir();
    cliquer("ok");
    QVERIFY(m_fenetre.isNull());
    QVERIFY(Dialogue::montres().isEmpty());
    bool present = false;
    PARAMETRE attendu = ParametresInitiaux();
    attendu.NOM_MODEM = "Modem standard Hayes";
    QCOMPARE(lireParametres(&present), attendu);
    QVERIFY(present);
}

// texte is the visible text read by widget type and conseil is the tooltip; an empty value means
// the control has none. The '&' marks the keyboard mnemonic.
void TestSaisieParametre::libellesEtConseils_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("conseil");

    const QString distant = "Utiliser le terminal distant connecté sur cet ordinateur par modem";
    QTest::newRow("terminal 1") << "terminal1"
                                << "( 1) &J'utilise une pointeuse KT2200 en local nommée"
                                << "Utiliser le terminal local connecté sur cet ordinateur";
    QTest::newRow("terminal 2") << "terminal2"
                                << "( 2) &J'utilise cette pointeuse nommée" << distant;
    QTest::newRow("terminal 16") << "terminal16"
                                 << "(16) &J'utilise cette pointeuse nommée" << distant;
    QTest::newRow("nom 9") << "identification9"
                           << ""
                           << "Nom de ce terminal";
    QTest::newRow("téléphone 9") << "telephone9"
                                 << ""
                                 << "Numéro à composer pour ce terminal";
    QTest::newRow("invite téléphone") << "inviteTelephone9"
                                      << "avec le n° de téléphone"
                                      << "";
    QTest::newRow("invite modem") << "inviteModem"
                                  << "&Type du modem de votre Pc si utilisation des pointeuses 2 à 16:"
                                  << "";
    QTest::newRow("modem") << "modem"
                           << ""
                           << "Nom du modem";
    QTest::newRow("invite message") << "inviteMessageDefaut"
                                    << "&Message général par défaut:"
                                    << "";
    QTest::newRow("message par défaut") << "messageDefaut"
                                        << "Bonjour, glissez votre carte ..."
                                        << "Message général par défaut";
    QTest::newRow("ligne 1") << "affichageLigne1"
                             << "&Affichage ligne 1"
                             << "Sélection de l'affichage pour la première ligne";
    QTest::newRow("ligne 1 D") << "ligne1D"
                               << "Da&te et heure"
                               << "";
    QTest::newRow("ligne 1 C") << "ligne1C"
                               << "Ca&rte numéro"
                               << "";
    QTest::newRow("ligne 1 N") << "ligne1N"
                               << "N&om et prénom"
                               << "";
    QTest::newRow("ligne 2") << "affichageLigne2"
                             << "A&ffichage ligne 2"
                             << "Sélection de l'affichage pour la deuxième ligne";
    QTest::newRow("ligne 2 C") << "ligne2C"
                               << "Ca&rte numéro ou message personnel si présent"
                               << "";
    QTest::newRow("ligne 2 N") << "ligne2N"
                               << "N&om et prénom ou message personnel si présent"
                               << "";
    QTest::newRow("défaut 1") << "useMessageDefaut1"
                              << "( 1) &Utiliser le message général par défaut"
                              << "Utiliser le message général par défaut";
    QTest::newRow("défaut 16") << "useMessageDefaut16"
                               << "(16) &Utiliser le message général par défaut"
                               << "Utiliser le message général par défaut";
    QTest::newRow("message 7") << "message7"
                               << ""
                               << "Message général";
    QTest::newRow("sommaire") << "positionSommaire"
                              << "&Placer le sommaire à droite"
                              << "Placer le sommaire à droite";
    QTest::newRow("OK") << "ok"
                        << "OK"
                        << "";
    QTest::newRow("Annuler") << "annuler"
                             << "Annuler"
                             << "";
}

// Each row checks one control, then repeats the tab titles and the length limits.
void TestSaisieParametre::libellesEtConseils() {
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    QFETCH(QString, conseil);
    ouvrir();
    QWidget* c = controle<QWidget>(nom.toLatin1().constData());
    QVERIFY(c);
    QString lu;
    // Buttons (push, check, radio) give their text, labels their text, line edits their contents
    // and group boxes their title; any other type leaves lu empty.
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        lu = b->text();
    else if (auto* l = qobject_cast<QLabel*>(c))
        lu = l->text();
    else if (auto* e = qobject_cast<QLineEdit*>(c))
        lu = e->text();
    else if (auto* g = qobject_cast<QGroupBox*>(c))
        lu = g->title();
    QCOMPARE(lu, texte);
    QCOMPARE(c->toolTip(), conseil);

    // The five tabs and their order; commandesDuSommaire relies on the same indexes.
    const QTabWidget* onglets = controle<QTabWidget>("onglets");
    QCOMPARE(onglets->count(), 5);
    QCOMPARE(onglets->tabText(0), QStringLiteral("Pointeuses Utilisées"));
    QCOMPARE(onglets->tabText(1), QStringLiteral("Affichage Pointeuses"));
    QCOMPARE(onglets->tabText(2), QStringLiteral("Divers"));
    QCOMPARE(onglets->tabText(3), QStringLiteral("Heures Supplémentaires"));
    QCOMPARE(onglets->tabText(4), QStringLiteral("Absences"));
    // Names and telephone numbers are limited to 20 characters and messages to 32, checked on the
    // first or last index.
    QCOMPARE(controle<QLineEdit>("identification1")->maxLength(), 20);
    QCOMPARE(controle<QLineEdit>("telephone16")->maxLength(), 20);
    QCOMPARE(controle<QLineEdit>("messageDefaut")->maxLength(), 32);
    QCOMPARE(controle<QLineEdit>("message16")->maxLength(), 32);
}

// Ticking a distant terminal enables its own fields and the shared modem list; its personal
// message stays off until its default box is unticked.
void TestSaisieParametre::cocherUnTerminalDistant() {
    ouvrir();
    controle<QCheckBox>("terminal5")->setChecked(true);
    for (const char* nom :
         {"identification5", "telephone5", "inviteTelephone5", "useMessageDefaut5", "modem", "inviteModem"})
        QVERIFY2(controle<QWidget>(nom)->isEnabled(), nom);
    QVERIFY(!controle<QLineEdit>("message5")->isEnabled()); // still on the default message
    QVERIFY(!controle<QLineEdit>("telephone6")->isEnabled());

    controle<QCheckBox>("useMessageDefaut5")->setChecked(false);
    QVERIFY(controle<QLineEdit>("message5")->isEnabled());

    // Unticking the terminal disables all its fields, including message5, which had been enabled
    // just before.
    controle<QCheckBox>("terminal5")->setChecked(false);
    for (const char* nom : {"identification5", "telephone5", "useMessageDefaut5", "message5", "modem"})
        QVERIFY2(!controle<QWidget>(nom)->isEnabled(), nom);
    // Terminal 1 alone does not need the modem.
    controle<QCheckBox>("terminal1")->setChecked(false);
    // Any one terminal from 2 to 16 is enough to enable the modem list.
    controle<QCheckBox>("terminal16")->setChecked(true);
    QVERIFY(controle<QComboBox>("modem")->isEnabled());
}

// Arrays are zero based while control names start at 1: index 2 is terminal 3, so "message3" shows
// MESSAGEGENERAL[2].
void TestSaisieParametre::messageParDefautDesactiveSansEffacer() {
    PARAMETRE p = ParametresInitiaux();
    p.TERMINAL[2] = 1;
    p.USEMESSAGEDEFAUT[2] = 0;
    p.MESSAGEGENERAL[2] = "Entrée du dépôt";
    ecrireParametres(p);
    ouvrir();
    QLineEdit* message = controle<QLineEdit>("message3");
    QVERIFY(message->isEnabled());
    // Going back to the default message only disables the field; its text is kept and written on
    // OK.
    controle<QCheckBox>("useMessageDefaut3")->setChecked(true);
    QVERIFY(!message->isEnabled());
    QCOMPARE(message->text(), QStringLiteral("Entrée du dépôt"));
    cliquer("ok");
    const PARAMETRE lu = lireParametres();
    QCOMPARE(lu.USEMESSAGEDEFAUT[2], quint8(1));
    QCOMPARE(lu.MESSAGEGENERAL[2], QStringLiteral("Entrée du dépôt"));
}

// lignes are the TYPMODEM rows, avant the stored NOM_MODEM, offerts the combo items in order,
// choisi its current index, and apres the NOM_MODEM stored after OK.
void TestSaisieParametre::listeDesModems_data() {
    QTest::addColumn<QList<TYPMODEM>>("lignes");
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QStringList>("offerts");
    QTest::addColumn<int>("choisi");
    QTest::addColumn<QString>("apres");

    // Written in the order B, A, C: the list offers A then B, sorted, and leaves out C, whose
    // terminal type differs.
    const QList<TYPMODEM> trois{modem("Modem B"), modem("Modem A"), modem("Modem C", "KT3000")};
    // With no modem rows, the stored name is cleared on OK.
    QTest::newRow("TYPMODEM vide: nom effacé")
        << QList<TYPMODEM>{} << "Ancien modem" << QStringList{} << -1 << "";
    // With no stored name, the first sorted entry is selected: "Modem A" at index 0.
    QTest::newRow("aucun nom: le premier")
        << trois << "" << QStringList{"Modem A", "Modem B"} << 0 << "Modem A";
    QTest::newRow("nom présent") << trois << "Modem B" << QStringList{"Modem A", "Modem B"} << 1 << "Modem B";
    // A stored name that is not in the list is kept as it is, even though no item is selected.
    QTest::newRow("nom absent: rien de choisi")
        << trois << "Modem Z" << QStringList{"Modem A", "Modem B"} << -1 << "Modem Z";
    QTest::newRow("autre terminal seulement")
        << QList<TYPMODEM>{modem("Modem C", "KT3000")} << "Modem C" << QStringList{} << -1 << "";
}

void TestSaisieParametre::listeDesModems() {
    QFETCH(QList<TYPMODEM>, lignes);
    QFETCH(QString, avant);
    QFETCH(QStringList, offerts);
    QFETCH(int, choisi);
    QFETCH(QString, apres);

    ecrireModems(lignes);
    PARAMETRE p = ParametresInitiaux();
    // Terminal 2 in use, so the modem list is enabled.
    p.TERMINAL[1] = 1;
    p.NOM_MODEM = avant;
    ecrireParametres(p);
    ouvrir();
    const QComboBox* liste = controle<QComboBox>("modem");
    QStringList vus;
    for (int i = 0; i < liste->count(); ++i)
        vus.append(liste->itemText(i));
    QCOMPARE(vus, offerts);
    QCOMPARE(liste->currentIndex(), choisi);
    cliquer("ok");
    QVERIFY(m_fenetre.isNull());
    QCOMPARE(lireParametres().NOM_MODEM, apres);
}

void TestSaisieParametre::sansChangementRienNEstEcrit_data() {
    QTest::addColumn<bool>("modifier");
    QTest::addColumn<QString>("bouton");
    QTest::newRow("OK sans changement") << false << "ok";
    QTest::newRow("Annuler sans changement") << false << "annuler";
    QTest::newRow("Annuler après changement") << true << "annuler";
}

// The record differs from the initial one (PORTLOCAL 3, TABCORRECTION 4), so a rewrite built from
// defaults would show up in the final comparison.
void TestSaisieParametre::sansChangementRienNEstEcrit() {
    QFETCH(bool, modifier);
    QFETCH(QString, bouton);

    ecrireModems({modem("Modem A")});
    PARAMETRE p = ParametresInitiaux();
    p.NOM_MODEM = "Modem A";
    p.PORTLOCAL = 3;
    p.TABCORRECTION = 4;
    ecrireParametres(p);

    // Another station holds the record under watch: any write by the window would make its
    // rewrite fail.
    auto autre = m_d->autreSession();
    autre->acquerir(autre->parametre);
    QVERIFY(autre->lirePremier(autre->parametre));
    // From here on, the other session's reecrire succeeds only if nobody has written the record in
    // between.
    autre->parametre.surveiller();

    ouvrir();
    if (modifier) {
        controle<QLineEdit>("messageDefaut")->setText("Bonsoir");
        controle<QCheckBox>("positionSommaire")->setChecked(true);
        controle<QRadioButton>("ligne1C")->setChecked(true);
    }
    cliquer(bouton.toLatin1().constData());
    QVERIFY(m_fenetre.isNull());
    QVERIFY(Dialogue::montres().isEmpty());
    // This rewrite succeeding proves the window wrote nothing: OK without changes, and Annuler
    // even after changes.
    QCOMPARE(autre->parametre.reecrire(), int(FichierOk));
    QCOMPARE(lireParametres(), p);
    // The summary stays on the left, because nothing was saved.
    QVERIFY(!EspaceTravail::instance().sommaireADroite());
}

// Fields the window does not touch (PORTLOCAL, PORTMODEM, TABPERSONNEL) are kept in the record
// written on OK.
void TestSaisieParametre::modificationEcrite() {
    ecrireModems({modem("Modem A"), modem("Modem B")});
    PARAMETRE p = ParametresInitiaux();
    p.PORTLOCAL = 3;
    p.PORTMODEM = 2;
    p.TABPERSONNEL = 2;
    p.NOM_MODEM = "Modem A";
    ecrireParametres(p);
    ouvrir();
    QVERIFY(!m_fenetre->creation());
    controle<QCheckBox>("terminal5")->setChecked(true);
    // The trailing spaces are trimmed: "Dépôt Nord  " is stored as "Dépôt Nord".
    controle<QLineEdit>("identification5")->setText("Dépôt Nord  ");
    controle<QLineEdit>("telephone5")->setText("01 23 45 67 89");
    QComboBox* liste = controle<QComboBox>("modem");
    liste->setFocus();
    // From "Modem A" at index 0, one Down moves to index 1, "Modem B".
    QTest::keyClick(liste, Qt::Key_Down); // a choice by the user
    QCOMPARE(liste->currentText(), QStringLiteral("Modem B"));
    controle<QCheckBox>("useMessageDefaut5")->setChecked(false);
    controle<QLineEdit>("message5")->setText("Bienvenue au dépôt");
    controle<QRadioButton>("ligne1N")->setChecked(true);
    controle<QRadioButton>("ligne2C")->setChecked(true);
    cliquer("ok");
    QVERIFY(m_fenetre.isNull());

    PARAMETRE attendu = p;
    attendu.TERMINAL[4] = 1;
    attendu.IDENTIFICATION[4] = "Dépôt Nord";
    attendu.TELEPHONE[4] = "01 23 45 67 89";
    attendu.NOM_MODEM = "Modem B";
    attendu.USEMESSAGEDEFAUT[4] = 0;
    attendu.MESSAGEGENERAL[4] = "Bienvenue au dépôt";
    attendu.AFFICHAGELIGNE1 = "N";
    attendu.AFFICHAGELIGNE2 = "C";
    QCOMPARE(lireParametres(), attendu);
}

void TestSaisieParametre::sommaireADroite_data() {
    QTest::addColumn<bool>("creation");
    QTest::newRow("création") << true;
    QTest::newRow("modification") << false;
}

// Runs in both creation and modification mode. Ticking the box only moves the summary once OK
// saves it.
void TestSaisieParametre::sommaireADroite() {
    QFETCH(bool, creation);
    if (!creation) ecrireParametres(ParametresInitiaux());
    const QRect gauche = EspaceTravail::instance().rectangleSommaire();
    ouvrir();
    // Opening the window sends no reposition request.
    QCOMPARE(m_cadre->repositionnements, 0);
    controle<QTabWidget>("onglets")->setCurrentIndex(2);
    controle<QCheckBox>("positionSommaire")->setChecked(true);
    cliquer("ok");
    QVERIFY(m_fenetre.isNull());

    QVERIFY(EspaceTravail::instance().sommaireADroite());
    const QRect droite = EspaceTravail::instance().rectangleSommaire();
    QCOMPARE(droite.width(), gauche.width());
    // The summary keeps its width and moves past the right edge of the work rectangle; the frame
    // gets one reposition request.
    QVERIFY(droite.left() > EspaceTravail::instance().rectangleTravail().right());
    QCOMPARE(m_cadre->repositionnements, 1);
    QCOMPARE(lireParametres().POSITIONSOMMAIRE, quint8(1));
}

void TestSaisieParametre::echecDEcriture_data() {
    QTest::addColumn<int>("reponse"); // to "essayer de nouveau?"
    QTest::addColumn<bool>("resteOuverte");
    QTest::newRow("Non: fermée sans écrire") << int(BoutonNon) << false;
    QTest::newRow("Annuler: reste ouverte") << int(BoutonAnnuler) << true;
}

// The other session opens a transaction on the connection and keeps it open, so the window's write
// fails.
void TestSaisieParametre::echecDEcriture() {
    QFETCH(int, reponse);
    QFETCH(bool, resteOuverte);
    ecrireParametres(ParametresInitiaux());
    ouvrir();
    // Another station keeps the file in a transaction past the 2-second limit.
    auto autre = m_d->autreSession();
    autre->acquerir(autre->parametre);
    QCOMPARE(autre->connexion().commencer(), int(FichierOk));

    controle<QCheckBox>("positionSommaire")->setChecked(true);
    // Answers are queued in the order the dialogs appear: OK for "Erreur transaction", then
    // reponse for "Erreur en mise à jour".
    Dialogue::repondre(BoutonOK);
    Dialogue::repondre(reponse);
    cliquer("ok");
    QCOMPARE(Dialogue::montres().size(), 2);
    QCOMPARE(Dialogue::montres()[0].titre, QStringLiteral("Erreur transaction"));
    QCOMPARE(Dialogue::montres()[1].titre, QStringLiteral("Erreur en mise à jour"));
    QCOMPARE(m_fenetre.isNull(), !resteOuverte);
    // With Annuler the window stays open and is then closed without saving; with Non it has
    // already closed.
    if (resteOuverte) cliquer("annuler");
    autre->connexion().annuler();

    // Not saved: the summary stays on its side.
    QVERIFY(!EspaceTravail::instance().sommaireADroite());
    // The count is 1 although nothing was saved: the request comes from the window closing, as in
    // commandesDuSommaire, where two closings give 2.
    QCOMPARE(m_cadre->repositionnements, 1);
    QCOMPARE(lireParametres().POSITIONSOMMAIRE, quint8(0));
}

// Summary commands reach the window as posted notifications, and Traiter delivers them.
void TestSaisieParametre::commandesDuSommaire() {
    ecrireParametres(ParametresInitiaux());
    ouvrir();
    QTabWidget* onglets = controle<QTabWidget>("onglets");
    // Command k selects tab k - 2: 4 gives 2, 3 gives 1 and 2 gives 0. The descending order makes
    // each step change the tab.
    for (int k : {4, 3, 2}) {
        Notification::poster(m_fenetre, Notification::commande(k));
        Traiter();
        QCOMPARE(onglets->currentIndex(), k - 2);
    }
    // Accept is the window's OK: the change is written and the window closes.
    controle<QLineEdit>("identification1")->setText("Accueil");
    // Accepter saves and closes like OK.
    Notification::poster(m_fenetre, Notification::Accepter);
    Traiter();
    QVERIFY(m_fenetre.isNull());
    QCOMPARE(lireParametres().IDENTIFICATION[0], QStringLiteral("Accueil"));

    // Close is Annuler.
    ouvrir();
    controle<QLineEdit>("identification1")->setText("Perdu");
    // Fermer closes without saving, so "Perdu" is lost and the stored name stays "Accueil".
    Notification::poster(m_fenetre, Notification::Fermer);
    Traiter();
    QVERIFY(m_fenetre.isNull());
    QCOMPARE(lireParametres().IDENTIFICATION[0], QStringLiteral("Accueil"));
    QCOMPARE(m_cadre->repositionnements, 2);
}

// The other station rewrites the record after the window has read it.
void TestSaisieParametre::modifieParUneAutreStation() {
    ecrireParametres(ParametresInitiaux());
    ouvrir();
    {
        // The scope ends the other session before the window tries to write.
        auto autre = m_d->autreSession();
        autre->acquerir(autre->parametre);
        QVERIFY(autre->lirePremier(autre->parametre));
        autre->parametre.tampon.IDENTIFICATION[0] = "Atelier";
        QCOMPARE(autre->parametre.reecrire(), int(FichierOk));
    }
    controle<QLineEdit>("messageDefaut")->setText("Bonsoir");
    cliquer("ok");
    // The window shows the conflict message, reloads the other station's record and drops the
    // user's edit: messageDefaut is back to the default text and nothing new is stored.
    QVERIFY(!m_fenetre.isNull()); // stays open on the other station's version
    QCOMPARE(Dialogue::montres().size(), 1);
    QCOMPARE(Dialogue::montres()[0].texte,
             QStringLiteral("Cet enregistrement a été modifié par une autre station."));
    QCOMPARE(controle<QLineEdit>("identification1")->text(), QStringLiteral("Atelier"));
    QCOMPARE(controle<QLineEdit>("messageDefaut")->text(),
             QStringLiteral("Bonjour, glissez votre carte ..."));
    QCOMPARE(lireParametres().MESSAGEGENERALDEFAUT, QStringLiteral("Bonjour, glissez votre carte ..."));

    // OK again over that version writes it with the new change.
    controle<QLineEdit>("messageDefaut")->setText("Bonsoir");
    cliquer("ok");
    QVERIFY(m_fenetre.isNull());
    const PARAMETRE lu = lireParametres();
    QCOMPARE(lu.IDENTIFICATION[0], QStringLiteral("Atelier"));
    QCOMPARE(lu.MESSAGEGENERALDEFAUT, QStringLiteral("Bonsoir"));
}

// Terminal 3 reached through a device server: its telephone and the modem list give way to the
// host, TCP port and protocol; OK keeps them in Reseau.kdb and leaves PARAMETRE as it was.
void TestSaisieParametre::pointeuseParLeReseau() {
    PARAMETRE p = ParametresInitiaux();
    p.TERMINAL[2] = 1;
    p.TELEPHONE[2] = QStringLiteral("0123456789");
    p.NOM_MODEM = QStringLiteral("Hayes"); // as the window chose it when it opened last
    ecrireParametres(p);
    ecrireModems({modem(QStringLiteral("Hayes"))});
    // The PARAMETRE file's bytes before the window opens, or empty if the file cannot be opened;
    // they are compared byte for byte after OK.
    const QByteArray avant = [&] {
        QFile f(d().chemins().parametre);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ouvrir();
    QCOMPARE(controle<QCheckBox>("reseau3")->text(), QStringLiteral("( 3) par le réseau, hôte"));
    QVERIFY(controle<QCheckBox>("reseau3")->isEnabled());
    QVERIFY(controle<QCheckBox>("reseau3")->isVisibleTo(m_fenetre));
    // Network controls are hidden for terminals not in use, here terminal 4.
    QVERIFY(!controle<QCheckBox>("reseau4")->isVisibleTo(m_fenetre)); // terminal 4 not in use
    QVERIFY(!controle<QLineEdit>("hote4")->isVisibleTo(m_fenetre));
    QVERIFY(!controle<QLineEdit>("hote3")->isEnabled());
    QVERIFY(controle<QLineEdit>("telephone3")->isEnabled());
    QVERIFY(controle<QComboBox>("modem")->isEnabled());

    // Choosing the network swaps the telephone for host and port. With terminal 3 the only distant
    // one, no terminal is dialled any more.
    controle<QCheckBox>("reseau3")->setChecked(true);
    QVERIFY(controle<QLineEdit>("hote3")->isEnabled());
    QVERIFY(controle<QSpinBox>("portTcp3")->isEnabled());
    QVERIFY(!controle<QLineEdit>("telephone3")->isEnabled());
    // No terminal left to dial: no modem needed.
    QVERIFY(!controle<QComboBox>("modem")->isEnabled());
    controle<QLineEdit>("hote3")->setText(QStringLiteral("atelier.orvak.lan"));
    controle<QSpinBox>("portTcp3")->setValue(950);
    controle<QCheckBox>("rfc22173")->setChecked(true);
    cliquer("ok");
    QVERIFY(!m_fenetre);

    // Network addresses are read from their own store; index 2 is terminal 3.
    const AdressesReseau adresses = LireReseaux(d());
    QCOMPARE(adresses[2].HOTE, QStringLiteral("atelier.orvak.lan"));
    QCOMPARE(adresses[2].PORT, 950);
    QCOMPARE(adresses[2].PROTOCOLE, quint8(RESEAU::Rfc2217));
    QFile f(d().chemins().parametre);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is unchanged, so the stored telephone number survives for when the terminal is
    // dialled again.
    QCOMPARE(f.readAll(), avant);
    QCOMPARE(lireParametres().TELEPHONE[2], QStringLiteral("0123456789"));

    // Opened again, the window shows them; unticked, the terminal is dialled again.
    ouvrir();
    QVERIFY(controle<QCheckBox>("reseau3")->isChecked());
    QCOMPARE(controle<QLineEdit>("hote3")->text(), QStringLiteral("atelier.orvak.lan"));
    QCOMPARE(controle<QSpinBox>("portTcp3")->value(), 950);
    QVERIFY(controle<QCheckBox>("rfc22173")->isChecked());
    controle<QCheckBox>("reseau3")->setChecked(false);
    cliquer("ok");
    // Unticking clears the stored host for terminal 3.
    QVERIFY(LireReseaux(d())[2].HOTE.isEmpty());
}

// Terminal 5 (index 4) switched to the network with no host: OK is refused and nothing is stored.
void TestSaisieParametre::reseauSansHoteRefuse() {
    PARAMETRE p = ParametresInitiaux();
    p.TERMINAL[4] = 1;
    ecrireParametres(p);
    ouvrir();
    controle<QCheckBox>("reseau5")->setChecked(true);
    // Clears the dialogs recorded so far, so the count below covers only this OK.
    Dialogue::oublier();
    cliquer("ok");
    QVERIFY(m_fenetre);
    QCOMPARE(Dialogue::montres().size(), 1);
    QCOMPARE(Dialogue::montres()[0].texte,
             QStringLiteral("La pointeuse 5 est reliée par le réseau : indiquez le nom ou l'adresse de son "
                            "serveur série."));
    QVERIFY(LireReseaux(d())[4].HOTE.isEmpty());
}

// The four overtime entries: values at their limits are written, anything else is refused with
// the reason, the tab showing the field, and nothing is written.
void TestSaisieParametre::heuresSupplementaires_data() {
    // Durations are typed as hours.minutes, or hours:minutes, and stored in minutes; rates are
    // whole percentages from 0 to 200, with an optional %.
    QTest::addColumn<QString>("seuil");
    QTest::addColumn<QString>("bande1");
    QTest::addColumn<QString>("taux1");
    QTest::addColumn<QString>("taux2");
    QTest::addColumn<QString>("champFautif"); // empty when accepted
    QTest::addColumn<int>("seuilLu");
    QTest::addColumn<int>("bande1Lue");

    // 39.00 is 39 × 60 = 2340 minutes and 4.00 is 4 × 60 = 240.
    QTest::newRow("39 h, 4 h at 10 %, then 30 %") << "39.00"
                                                  << "4.00"
                                                  << "10"
                                                  << "30"
                                                  << "" << 2340 << 240;
    // 35:30 is 35 × 60 + 30 = 2130 and 8:00 is 480; the % signs and spaces are dropped.
    QTest::newRow("typed as a clock, rates with %") << "35:30"
                                                    << "8:00"
                                                    << "25 %"
                                                    << "50%"
                                                    << "" << 2130 << 480;
    // 99.59 is 99 × 60 + 59 = 5999, the highest duration; 200 is the highest rate.
    QTest::newRow("highest values") << "99.59"
                                    << "99.59"
                                    << "200"
                                    << "200"
                                    << "" << 5999 << 5999;
    // The threshold must be at least 0.01, one minute, while the band may be 0.
    QTest::newRow("lowest values") << "0.01"
                                   << "0.00"
                                   << "0"
                                   << "0"
                                   << "" << 1 << 0;
    QTest::newRow("threshold 0") << "0.00"
                                 << "8.00"
                                 << "25"
                                 << "50"
                                 << "seuilHebdo" << 0 << 0;
    QTest::newRow("threshold blank") << ""
                                     << "8.00"
                                     << "25"
                                     << "50"
                                     << "seuilHebdo" << 0 << 0;
    QTest::newRow("threshold 100 h") << "100.00"
                                     << "8.00"
                                     << "25"
                                     << "50"
                                     << "seuilHebdo" << 0 << 0;
    // The minutes part goes up to 59, so .60 is refused, as is .75 for the band further down.
    QTest::newRow("threshold 35.60") << "35.60"
                                     << "8.00"
                                     << "25"
                                     << "50"
                                     << "seuilHebdo" << 0 << 0;
    QTest::newRow("threshold in letters") << "35h"
                                          << "8.00"
                                          << "25"
                                          << "50"
                                          << "seuilHebdo" << 0 << 0;
    QTest::newRow("negative band") << "35.00"
                                   << "-1.00"
                                   << "25"
                                   << "50"
                                   << "bande1Duree" << 0 << 0;
    QTest::newRow("band blank minutes 75") << "35.00"
                                           << "8.75"
                                           << "25"
                                           << "50"
                                           << "bande1Duree" << 0 << 0;
    QTest::newRow("rate 201") << "35.00"
                              << "8.00"
                              << "201"
                              << "50"
                              << "bande1Taux" << 0 << 0;
    QTest::newRow("rate blank") << "35.00"
                                << "8.00"
                                << ""
                                << "50"
                                << "bande1Taux" << 0 << 0;
    QTest::newRow("rate 2.5") << "35.00"
                              << "8.00"
                              << "25"
                              << "2.5"
                              << "bande2Taux" << 0 << 0;
    QTest::newRow("rate -5") << "35.00"
                             << "8.00"
                             << "25"
                             << "-5"
                             << "bande2Taux" << 0 << 0;
}

// Every row starts from the initial record, whose values are checked first as shown in the fields.
void TestSaisieParametre::heuresSupplementaires() {
    QFETCH(QString, seuil);
    QFETCH(QString, bande1);
    QFETCH(QString, taux1);
    QFETCH(QString, taux2);
    QFETCH(QString, champFautif);
    QFETCH(int, seuilLu);
    QFETCH(int, bande1Lue);
    const PARAMETRE avant = ParametresInitiaux();
    ecrireParametres(avant);
    ouvrir();
    // A new installation shows 35 h, a first band of 8 h at 25 %, then 50 %.
    QCOMPARE(controle<QLineEdit>("seuilHebdo")->text(), QStringLiteral("35.00"));
    QCOMPARE(controle<QLineEdit>("bande1Duree")->text(), QStringLiteral("8.00"));
    QCOMPARE(controle<QLineEdit>("bande1Taux")->text(), QStringLiteral("25"));
    QCOMPARE(controle<QLineEdit>("bande2Taux")->text(), QStringLiteral("50"));
    // The explanation label quotes the current threshold.
    QVERIFY(controle<QLabel>("explicationHeuresSup")->text().contains(QStringLiteral("jusqu'à 35.00")));

    controle<QLineEdit>("seuilHebdo")->setText(seuil);
    controle<QLineEdit>("bande1Duree")->setText(bande1);
    controle<QLineEdit>("bande1Taux")->setText(taux1);
    controle<QLineEdit>("bande2Taux")->setText(taux2);
    Dialogue::oublier();
    cliquer("ok");
    if (champFautif.isEmpty()) {
        QVERIFY(m_fenetre.isNull());
        QVERIFY(Dialogue::montres().isEmpty());
        const PARAMETRE lu = lireParametres();
        QCOMPARE(int(lu.SEUIL_HEBDO), seuilLu);
        QCOMPARE(int(lu.BANDE1_DUREE), bande1Lue);
        // A stored rate printed as a number must equal the typed text once % and spaces are
        // removed: "25 %" gives "25".
        QCOMPARE(QString::number(lu.BANDE1_TAUX), QString(taux1).remove(u'%').trimmed());
        QCOMPARE(QString::number(lu.BANDE2_TAUX), QString(taux2).remove(u'%').trimmed());
        return;
    }
    QVERIFY(m_fenetre);
    QCOMPARE(Dialogue::montres().size(), 1);
    QVERIFY2(Dialogue::montres()[0].texte.contains(QStringLiteral("valeur refusée")),
             qPrintable(Dialogue::montres()[0].texte));
    // A refusal switches to the overtime tab and puts the focus on the first faulty field, the one
    // named in champFautif.
    QCOMPARE(controle<QTabWidget>("onglets")->currentWidget()->objectName(),
             QStringLiteral("heuresSupplementaires"));
    QCOMPARE(m_fenetre->focusWidget() ? m_fenetre->focusWidget()->objectName() : QString(), champFautif);
    // The whole record is unchanged after a refusal.
    QCOMPARE(lireParametres(), avant);
}

QTEST_MAIN(TestSaisieParametre)
#include "tst_saisieparametre.moc"
