/*
 * Qt Test cases for the absence list on the "Absences" page of SaisieParametre, where each line
 * has a code, a label and a threshold check box. A case may first store a parameter record. It
 * then opens the window in a shown 1200×800 frame, edits line widgets found by object name plus
 * line number, and clicks ok. An accepted list closes and deletes the window and is read back
 * through a second session. A refused one leaves the window open, shows one dialog and leaves the
 * stored record unchanged.
 */
#include "donneestemp.h"
#include "employes.h"
#include "essaifenetres.h"
#include "punches/absences.h"
#include "punches/regles.h"
#include "staff/parametres.h"
#include "staff/ui/saisieparametre.h"
#include "store/dialogue.h"
#include "widgets/espacetravail.h"
#include "widgets/listefenetres.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// The list of absences on the "Absences" page of the parameters window.
class TestAbsencesParametre : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listeParDefaut();
    void listeModifiee();
    void listeRefusee_data();
    void listeRefusee();
    void codePorteParDesJournees();

private:
    Donnees& d() { return **m_d; }
    // Acquires and releases around the write, so the window later opens the file on its own.
    void ecrireParametres(const PARAMETRE& p) {
        d().acquerir(d().parametre);
        d().parametre.tampon = p;
        QCOMPARE(d().parametre.ajouter(), int(FichierOk));
        d().liberer(d().parametre);
    }
    // Reads through autreSession rather than d(), so the check sees what was stored and not the
    // window's buffer.
    PARAMETRE lireParametres() {
        auto autre = m_d->autreSession();
        autre->acquerir(autre->parametre);
        autre->lirePremier(autre->parametre);
        return autre->parametre.tampon;
    }
    void ouvrir() {
        auto* f = new SaisieParametre(d());
        f->demarrer();
        Traiter();
        m_fenetre = f;
    }
    QLineEdit* code(int n) {
        return m_fenetre->findChild<QLineEdit*>(QStringLiteral("codeAbsence%1").arg(n));
    }
    QLineEdit* libelle(int n) {
        return m_fenetre->findChild<QLineEdit*>(QStringLiteral("libelleAbsence%1").arg(n));
    }
    QCheckBox* seuil(int n) {
        return m_fenetre->findChild<QCheckBox*>(QStringLiteral("seuilAbsence%1").arg(n));
    }
    void ok() {
        QTest::mouseClick(m_fenetre->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        Traiter();
    }

    std::unique_ptr<DonneesTemp> m_d;
    QWidget* m_cadre = nullptr;
    // Goes null when an accepted ok deletes the window, which is how the cases tell acceptance
    // from refusal; cleanup deletes it if it is still open.
    QPointer<SaisieParametre> m_fenetre;
};

void TestAbsencesParametre::init() {
    m_d = std::make_unique<DonneesTemp>();
    m_cadre = new QWidget;
    m_cadre->resize(1200, 800);
    m_cadre->show();
    EspaceTravail::instance().reinitialiser();
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), m_cadre->size()));
    FenetreTravail::definirZone(m_cadre);
    // Clears the record of shown dialogs so each case counts only its own.
    Dialogue::oublier();
}

void TestAbsencesParametre::cleanup() {
    // The window is deleted before the frame it was placed in.
    delete m_fenetre;
    delete m_cadre;
    Traiter();
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
    Dialogue::oublier();
    m_d.reset();
}

void TestAbsencesParametre::listeParDefaut() {
    ouvrir();
    QVERIFY(m_fenetre->creation());
    QCOMPARE(code(1)->text(), QStringLiteral("CP"));
    QCOMPARE(libelle(1)->text(), QStringLiteral("Congé payé"));
    QVERIFY(seuil(1)->isChecked());
    QCOMPARE(code(2)->text(), QStringLiteral("MAL"));
    QVERIFY(!seuil(2)->isChecked());
    QCOMPARE(libelle(5)->text(), QStringLiteral("Absence non justifiée"));
    QCOMPARE(code(7)->text(), QString());
    QCOMPARE(code(12)->text(), QString());
    QCOMPARE(code(1)->maxLength(), 3);
    QCOMPARE(libelle(1)->maxLength(), 24);
    ok();
    QVERIFY(m_fenetre.isNull());
    QCOMPARE(ListeAbsencesDe(lireParametres()), ListeAbsencesDe(PARAMETRE{}));
}

void TestAbsencesParametre::listeModifiee() {
    ecrireParametres(ParametresInitiaux());
    ouvrir();
    // " tt" is stored as "TT", so codes are trimmed and uppercased.
    code(7)->setText(QStringLiteral(" tt"));
    libelle(7)->setText(QStringLiteral("Télétravail"));
    seuil(7)->setChecked(true);
    seuil(2)->setChecked(true);   // sickness now counts
    libelle(6)->setText("Stage"); // a label changes, its code stays
    code(4)->clear();             // REC, carried by no day, goes
    libelle(4)->clear();
    ok();
    QVERIFY(m_fenetre.isNull());
    const PARAMETRE p = lireParametres();
    QCOMPARE(p.ABSENCE_CODE[6], QStringLiteral("TT"));
    QCOMPARE(p.ABSENCE_LIBELLE[6], QStringLiteral("Télétravail"));
    QCOMPARE(p.ABSENCE_SEUIL[6], quint8(1));
    QCOMPARE(p.ABSENCE_SEUIL[1], quint8(1));
    QCOMPARE(p.ABSENCE_LIBELLE[5], QStringLiteral("Stage"));
    QCOMPARE(p.ABSENCE_CODE[3], QString());
    QCOMPARE(IndiceAbsence(p, "REC"), -1);
    // The other fields as they were.
    PARAMETRE reste = p;
    EcrireListeAbsences(reste, ListeAbsencesDe(ParametresInitiaux()));
    QCOMPARE(reste, ParametresInitiaux());
}

void TestAbsencesParametre::listeRefusee_data() {
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<QString>("message");
    // A duplicate is found case-insensitively ("cp" matches "CP"), a label needs a code, and a
    // code allows only unaccented letters and digits. Each message names the line.
    QTest::newRow("en double") << 8 << "cp"
                               << "Congé"
                               << "Absence ligne 8 : le code « CP » est déjà dans la liste.";
    QTest::newRow("libellé sans code") << 9 << ""
                                       << "Télétravail"
                                       << "Absence ligne 9 : « Télétravail » n'a pas de code.";
    QTest::newRow("point-virgule")
        << 7 << "A;B"
        << ""
        << "Absence ligne 7 : le code « A;B » ne peut contenir que des lettres sans "
           "accent et des chiffres.";
}

void TestAbsencesParametre::listeRefusee() {
    QFETCH(int, ligne);
    QFETCH(QString, code);
    QFETCH(QString, libelle);
    QFETCH(QString, message);
    ecrireParametres(ParametresInitiaux());
    ouvrir();
    this->code(ligne)->setText(code);
    this->libelle(ligne)->setText(libelle);
    ok();
    QVERIFY(!m_fenetre.isNull());
    QCOMPARE(Dialogue::montres().size(), 1);
    QCOMPARE(Dialogue::montres().first().texte, message);
    // On refusal the window switches to the Absences tab and puts focus on the offending line's
    // code.
    QCOMPARE(m_fenetre->findChild<QTabWidget*>(QStringLiteral("onglets"))
                 ->tabText(m_fenetre->findChild<QTabWidget*>(QStringLiteral("onglets"))->currentIndex()),
             QStringLiteral("Absences"));
    QCOMPARE(m_fenetre->window()->focusWidget(), this->code(ligne));
    QCOMPARE(lireParametres(), ParametresInitiaux());
}

void TestAbsencesParametre::codePorteParDesJournees() {
    ecrireParametres(ParametresInitiaux());
    d().acquerir(d().pointval);
    const PERSONNEL per = Employe(7);
    for (int i = 0; i < 2; ++i) {
        POINTVAL r = JourVide(per, D("02/03/2026") + i);
        PoserAbsence(r, {"MAL", 420});
        Ajouter(d(), r);
    }
    d().liberer(d().pointval);
    ouvrir();
    code(2)->clear();
    libelle(2)->clear();
    ok();
    // Refused, whatever the answer: two days would lose their absence's meaning.
    QVERIFY(!m_fenetre.isNull());
    QCOMPARE(Dialogue::montres().size(), 1);
    QCOMPARE(
        Dialogue::montres().first().texte,
        QStringLiteral("Le code d'absence « MAL » est porté par 2 journées : il ne peut pas être retiré de "
                       "la liste.\r\nRetirez d'abord ces absences dans la grille de correction ; son "
                       "libellé peut changer."));
    QCOMPARE(lireParametres(), ParametresInitiaux());
    // Renamed: the same refusal.
    code(2)->setText("MLD");
    Dialogue::oublier();
    ok();
    QVERIFY(!m_fenetre.isNull());
    QCOMPARE(Dialogue::montres().size(), 1);
    // Kept under another label: written.
    code(2)->setText("mal");
    libelle(2)->setText("Arrêt maladie");
    ok();
    QVERIFY(m_fenetre.isNull());
    QCOMPARE(lireParametres().ABSENCE_LIBELLE[1], QStringLiteral("Arrêt maladie"));
}

QTEST_MAIN(TestAbsencesParametre)
#include "tst_absencesparametre.moc"
