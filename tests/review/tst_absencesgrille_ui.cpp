/*
 * Drives the absence code list and duration field of one employee's correction window for the week
 * of 14/04/2008, then checks both the screen and the record read back from the store. Each test
 * starts from employee 40 with one morning of punches on Monday, so absence values can be checked
 * against an untouched punch total. The helpers open the window, pick a code, type a duration and
 * click Save, each followed by Traiter so queued events are handled before the next check.
 */
#include "fixtureui.h"
#include "punches/absences.h"
#include "review/ui/correctionpointage.h"
#include "store/fichiers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace fixture;

namespace {

// Monday 14/04/2008.
const qint32 Lundi = D(QStringLiteral("14/04/2008"));

} // namespace

// The absence controls of the correction grid's day blocks.
class TestAbsencesGrilleUi : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void choisirUnCodeEtSauver();
    void dureeRefuseePuisCorrigee();
    void effacerLAbsence();

private:
    Donnees& d() { return **m_d; }
    // Reads back the stored record of card 40 for a date, to see what a save actually wrote.
    POINTVAL lire(qint32 date) { return Relire(d(), 40, date); }
    CorrectionPointage* ouvrir(qint32 date) {
        DemandeCorrection demande;
        demande.date = date;
        demande.carte = 40;
        auto* f = new CorrectionPointage(d(), demande);
        f->demarrer();
        Traiter();
        return f;
    }
    void choisir(QComboBox* liste, const QString& code) {
        const int i = liste->findData(code);
        QVERIFY(i >= 0);
        liste->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices;
        // emitting it makes the window react as to a real pick.
        emit liste->activated(i);
        Traiter();
    }
    void taper(QLineEdit* champ, const QString& texte) {
        champ->setFocus();
        champ->selectAll();
        // Select all then Backspace empties the field, so the typed text replaces the shown value
        // instead of adding to it; Return commits it.
        QTest::keyClick(champ, Qt::Key_Backspace);
        QTest::keyClicks(champ, texte);
        QTest::keyClick(champ, Qt::Key_Return);
        Traiter();
    }
    void sauver(CorrectionPointage* f) {
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("sauver")), Qt::LeftButton);
        Traiter();
    }

    std::unique_ptr<DonneesTemp> m_d;
    HorlogeFixe m_horloge{QDateTime(QDate(2008, 4, 16), QTime(10, 0))};
    QWidget* m_zone = nullptr;
};

void TestAbsencesGrilleUi::init() {
    m_zone = OuvrirCadre();
    m_d = std::make_unique<DonneesTemp>();
    d().acquerir(d().personnel);
    d().acquerir(d().pointval);
    Ajouter(d(), Employe(40, "Martin"));
    // Monday's punches 480 and 720 minutes are 8.00 and 12.00, a four-hour day.
    Ajouter(d(), AvecPointages(Employe(40, "Martin"), Lundi, {480, 720}, Lignes::Toutes, 0));
}

void TestAbsencesGrilleUi::cleanup() {
    FermerCadre(m_zone);
    // Released in the reverse order of init.
    d().liberer(d().pointval);
    d().liberer(d().personnel);
    m_d.reset();
}

void TestAbsencesGrilleUi::choisirUnCodeEtSauver() {
    QPointer<CorrectionPointage> f = ouvrir(Lundi);
    QComboBox* code = f->codeAbsence(1);
    QCOMPARE(code->currentText(), QString());
    // The blank entry, then the six codes of a new installation.
    QCOMPARE(code->count(), 7);
    QCOMPARE(code->itemText(1), QStringLiteral("CP"));
    QCOMPARE(code->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("Congé payé"));
    choisir(code, "CP");
    // The usual day is proposed, and the cursor waits on it.
    QCOMPARE(f->dureeAbsence(1)->text(), QStringLiteral("7.00"));
    QCOMPARE(f->window()->focusWidget(), f->dureeAbsence(1));
    QCOMPARE(f->findChild<QLabel*>(QStringLiteral("absencesSemaine"))->text(),
             QStringLiteral("Absences: CP 7.00"));
    QCOMPARE(code->toolTip(), QStringLiteral("Congé payé"));
    // A colon is accepted and shown as a point; 3.30 is hours.minutes, stored as 3 × 60 + 30 = 210
    // minutes.
    taper(f->dureeAbsence(1), "3:30");
    QCOMPARE(f->dureeAbsence(1)->text(), QStringLiteral("3.30"));
    fixture::Capturer(f, QStringLiteral("grille-absence"));
    sauver(f);
    const POINTVAL r = lire(Lundi);
    QCOMPARE(r.ABSENCE_CODE, QStringLiteral("CP"));
    QCOMPARE(r.ABSENCE_DUREE, qint16(210));
    QCOMPARE(r.POINTAGE_UTILISATEUR[1], qint16(720));
    // TOTAL stays 720 − 480 = 240: the absence is stored apart and not added to the punched time.
    QCOMPARE(r.TOTAL, qint16(240));
    QCOMPARE(f->cellule(1, 2)->text(), QStringLiteral("12.00"));
    QCOMPARE(f->codeAbsence(1)->currentText(), QStringLiteral("CP"));
    delete f;
}

void TestAbsencesGrilleUi::dureeRefuseePuisCorrigee() {
    QPointer<CorrectionPointage> f = ouvrir(Lundi);
    // Tuesday is day 2 of the grid, hence the reads of Lundi + 1 below.
    choisir(f->codeAbsence(2), "MAL");
    taper(f->dureeAbsence(2), "7.75");
    QCOMPARE(
        f->findChild<QLabel*>(QStringLiteral("avis"))->text(),
        QStringLiteral("Mardi 15/04/2008 : la durée d'absence « 7.75 » n'est pas valable : de 0.01 à 23.59 "
                       "(heures.minutes)."));
    // The week model keeps the proposed 420 minutes while the refused text stays on screen.
    QCOMPARE(f->semaine().jour(2).absence, (AbsenceJour{"MAL", 420}));
    // Saving with the refused duration on screen stops there and writes nothing.
    sauver(f);
    QCOMPARE(lire(Lundi + 1).ABSENCE_CODE, QString());
    taper(f->dureeAbsence(2), "6");
    QCOMPARE(f->findChild<QLabel*>(QStringLiteral("avis"))->text(), QString());
    sauver(f);
    QCOMPARE(lire(Lundi + 1).ABSENCE_CODE, QStringLiteral("MAL"));
    // "6" means 6.00, 360 minutes.
    QCOMPARE(lire(Lundi + 1).ABSENCE_DUREE, qint16(360));
    delete f;
}

void TestAbsencesGrilleUi::effacerLAbsence() {
    POINTVAL r = lire(Lundi);
    // The absence is written straight into the store before the window opens, so the test checks
    // what is loaded: 120 minutes shows as 2.00.
    PoserAbsence(r, {"RTT", 120});
    d().pointval.tampon = r;
    QCOMPARE(d().pointval.reecrire(), int(FichierOk));
    QPointer<CorrectionPointage> f = ouvrir(Lundi);
    QCOMPARE(f->codeAbsence(1)->currentText(), QStringLiteral("RTT"));
    QCOMPARE(f->dureeAbsence(1)->text(), QStringLiteral("2.00"));
    // The blank entry carries an empty code; choosing it also empties the duration.
    choisir(f->codeAbsence(1), QString());
    QCOMPARE(f->dureeAbsence(1)->text(), QString());
    sauver(f);
    QCOMPARE(lire(Lundi).ABSENCE_CODE, QString());
    // Clearing the absence leaves Monday's punches as they were.
    QCOMPARE(lire(Lundi).POINTAGE_UTILISATEUR[0], qint16(480));
    delete f;
}

QTEST_MAIN(TestAbsencesGrilleUi)
#include "tst_absencesgrille_ui.moc"
