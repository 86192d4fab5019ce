/*
 * Qt Test suite for the staff entry form SaisiePersonnel and the rules it uses. The first group
 * calls the rules directly: hour.minute parsing, rounding examples, sorting and trimming of
 * inactivity periods, and the range of day records to mark. The form tests go through `lancer`. It
 * queues a zero-delay timer and then calls `SaisiePersonnel::executer`; the timer runs the test's
 * driver on the top window and cancels the form if it is still open. Every test runs between
 * `init` and `cleanup`. `init` fixes the clock at 16/04/2008 10:00, leaves a summary as the only
 * listed window, and writes a parameter record. It also keeps PERSONNEL acquired, as the staff
 * list does. `cleanup` releases both files and checks that no POINTVAL acquisition was left
 * behind. Results are read back with the `Employes` and `Journees` helpers and compared field by
 * field.
 */
#include "donneestemp.h"
#include "employes.h"
#include "essaifenetres.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "punches/regles.h"
#include "staff/fichepersonnel.h"
#include "staff/marquagepersonnel.h"
#include "staff/ui/saisiepersonnel.h"
#include "widgets/choisirdate.h"
#include "widgets/listefenetres.h"
#include "widgets/moiscalendrier.h"
#include "widgets/notifications.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// The day of the fixed clock. Date ranges in the tests are counted from it: 90 days back, or up to
// the Sunday four days later, 20/04/2008.
const QDate Aujourdhui16Avril(2008, 4, 16); // a Wednesday

// The shared employee, hired on 01/01/2008 with his message shown that day only, as the form
// prepares a new one on that day.
PERSONNEL EmployeDe2008(int carte, const QString& nom, const QString& prenom, const QString& matricule) {
    PERSONNEL p = Employe(carte, nom, prenom, matricule);
    // The hire date and first message day share one value well before the clock's day, so changes
    // to hiring or periods start from an existing employment.
    p.DATE_EMBAUCHE = p.PREMIER_JOUR = DateSerie(1, 1, 2008);
    // The message window closes the day after it opens, matching what a new record gets on its
    // creation day.
    p.DERNIER_JOUR = DateSerie(2, 1, 2008);
    return p;
}

// Reads every stored employee in card-key order by stepping with `suivant` until it stops
// returning FichierOk. It does not acquire PERSONNEL, because `init` already holds it for the
// whole test.
QList<PERSONNEL> Employes(Donnees& d) {
    // Each element is a copy of the shared buffer at that step, so later reads do not change the
    // result.
    QList<PERSONNEL> r;
    d.personnel.positionnerCle(PER::K_CARTE);
    while (d.personnel.suivant() == FichierOk)
        r.append(d.personnel.tampon);
    return r;
}

// Collects one card's day records. The walk covers every card, so records are filtered on CARTE;
// tests take first() as the earliest date under the card-and-date key.
QList<POINTVAL> Journees(Donnees& d, int carte) {
    QList<POINTVAL> r;
    // The acquire here and the release after the walk keep the acquisition count balanced, which
    // `cleanup` checks is zero.
    d.acquerir(d.pointval);
    d.pointval.positionnerCle(POV::K_CARTE_DATE);
    while (d.pointval.suivant() == FichierOk)
        if (d.pointval.tampon.CARTE == carte) r.append(d.pointval.tampon);
    d.liberer(d.pointval);
    return r;
}

// Flattens every dialog shown so far into "title | text", so one string comparison checks both
// parts.
QStringList Messages() {
    QStringList r;
    for (const MessageBoite& m : Dialogue::montres())
        r << m.titre + QStringLiteral(" | ") + m.texte;
    return r;
}

// Finds a control by its object name anywhere under the widget. When it is missing, it logs the
// name and returns null; callers dereference the result directly.
template <class T> T* Controle(QWidget* f, const char* nom) {
    T* c = f->findChild<T*>(QString::fromLatin1(nom));
    if (!c) qWarning("control %s not found", nom);
    return c;
}

// Selects the entry whose text starts with the code followed by a space. So "15" picks "15 …" but
// not "150 …". When several entries match, the last one wins; with no match the selection stays.
// The index change fires the combo's signal, and the form reacts to it as to a user's choice.
void ChoisirCode(QWidget* f, const char* liste, const QString& code) {
    auto* c = Controle<QComboBox>(f, liste);
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(code + QLatin1Char(' '))) c->setCurrentIndex(i);
}

// Types a text over what a field holds, as the user would.
void Taper(QLineEdit* champ, const QString& texte) {
    // Focus, select-all and Delete clear the old contents first, so the typed text replaces it
    // instead of being inserted into it.
    champ->setFocus();
    champ->selectAll();
    QTest::keyClick(champ, Qt::Key_Delete);
    // Real key events, unlike setText, go through the field's editing handlers the way a user's
    // typing does.
    QTest::keyClicks(champ, texte);
}

// Picks a date in the calendar that the button opens.
void ChoisirParCalendrier(QWidget* f, const char* bouton, qint32 date) {
    // Queued before the button is clicked, so it runs inside the calendar dialog's own modal loop,
    // once that dialog is the active modal widget.
    QTimer::singleShot(0, [date] {
        auto* c = qobject_cast<ChoisirDate*>(QApplication::activeModalWidget());
        // When no modal calendar is up, nothing is chosen and the button click alone happens.
        if (!c) return;
        int j = 0, m = 0, a = 0;
        DateEnJMA(date, &j, &m, &a);
        // The calendar first shows the target month, so the day's cell exists among the cells on
        // display.
        c->afficherMois(m, a);
        // Cell object names count from 1, hence the +1 added to the index that `CelluleDuJour`
        // returns for that day in that month.
        const int cellule = Calendrier::CelluleDuJour(j, m, a) + 1;
        c->findChild<QToolButton*>(QStringLiteral("cellule%1").arg(cellule))->click();
    });
    Controle<QToolButton>(f, bouton)->click();
}

} // namespace

// Private slots run as separate test functions, each wrapped by `init` and `cleanup`. Data-driven
// ones run once per row of their `_data` function.
class TestSaisiePersonnel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Rules without a window.
    void lectureHeuresMinutes_data();
    void lectureHeuresMinutes();
    void exemples_data();
    void exemples();
    void periodesTriees();
    void onzePeriodesGardentLesDixDernieres();
    void etendueDuMarquage_data();
    void etendueDuMarquage();

    // The form.
    void insertionAvecValeursParDefaut();
    void doublonNommeLaPremiereCle_data();
    void doublonNommeLaPremiereCle();
    void nomVideRefuse_data();
    void nomVideRefuse();
    void matriculeSuitLaCarteEnregistree_data();
    void matriculeSuitLaCarteEnregistree();
    void resserrementDesTolerances_data();
    void resserrementDesTolerances();
    void exempleSuitLaDerniereRegleChangee();
    void heuresMinutes_data();
    void heuresMinutes();
    void seuilHebdomadaire_data();
    void seuilHebdomadaire();
    void echangeDesDates_data();
    void echangeDesDates();
    void periodesAjouteesEtSupprimees();
    void datesDInactiviteTapees_data();
    void datesDInactiviteTapees();
    void dateDInactiviteValideeParEntree();
    void joursPointesRendusInactifs_data();
    void joursPointesRendusInactifs();
    void marquageDepuisQuatreVingtDixJours();
    void marquageApresChangementDEmbauche();
    void pasDeMarquageSansChangementDEmploi();
    void annulerNEcritRien();
    void modificationSansChangement();
    void renommageReporteDansLesJournees();
    void versionDUneAutreStation();
    void suppression_data();
    void suppression();
    void terminauxEnService();
    void sansParametres();
    void employeDisparu_data();
    void employeDisparu();
    void tamponDesParametresIntact();
    void bullesDesChamps();

private:
    // Runs the form for a request; `pendant` drives it while it is open. Afterwards a form still
    // open is cancelled, so a failing test never hangs.
    ResultatFiche lancer(DemandeFiche::Requete requete, const std::function<void(SaisiePersonnel&)>& pendant,
                         bool* restee = nullptr);
    // The employee of the card becomes the one the list has selected: requests name his place.
    void choisir(int carte);
    // Writes the record through the shared PERSONNEL buffer, which `init` keeps acquired, and
    // overwrites whatever the buffer held.
    void ajouter(const PERSONNEL& p);
    // Stores a day record with no punches for that employee and date, as built by `JourVide`.
    void ajouterJournee(const PERSONNEL& p, qint32 date);
    // Acquires POINTVAL only for this one write, so the count checked in `cleanup` returns to
    // zero.
    void ajouterJournee(const POINTVAL& journee);

    // Temporary data store for one test: built in `init`, destroyed in `cleanup`, so no record
    // carries over between tests.
    std::unique_ptr<DonneesTemp> m_d;
    // The selected employee's place, passed with every request. It is empty for insertions and set
    // by `choisir` for modifications and deletions.
    Position m_choisi;
    // Fixed clock. `init` sets it again to the same moment, so a test that moves it cannot change
    // the next test's today.
    HorlogeFixe m_horloge{QDateTime(Aujourdhui16Avril, QTime(10, 0))};
};

void TestSaisiePersonnel::init() {
    m_horloge.fixer(QDateTime(Aujourdhui16Avril, QTime(10, 0)));
    // The window list is emptied and gets only the summary, so checks of `nombre()` equal to 1
    // prove the form never registered itself.
    ListeFenetres::instance().reinitialiser();
    ListeFenetres::instance().ajouter(new Sommaire, QStringLiteral("FenetreSommaire"));
    m_d = std::make_unique<DonneesTemp>();
    Donnees& d = **m_d;
    // Parameters stay acquired until `cleanup`, as other open windows would hold them while the
    // form runs.
    d.acquerir(d.parametre);
    // Starts from an empty buffer, so only the fields set below differ from zero in the stored
    // record.
    d.parametre.effacerTampon();
    // Indices 0 and 2 mark terminals 1 and 3 as in use. `terminauxEnService` expects exactly those
    // two check boxes to be enabled.
    d.parametre.tampon.TERMINAL[0] = 1;
    d.parametre.tampon.TERMINAL[2] = 1;
    d.parametre.tampon.TABPERSONNEL = 1;
    // A failure here ends the test before the form is ever involved.
    QCOMPARE(d.parametre.ajouter(), int(FichierOk));
    // The list holds PERSONNEL open while it calls the form.
    d.acquerir(d.personnel);
    // Cleared so an insertion test passes an empty position, and no selection leaks from the
    // previous test.
    m_choisi = {};
}

void TestSaisiePersonnel::cleanup() {
    Donnees& d = **m_d;
    // Releases in the reverse order of `init`'s acquisitions.
    d.liberer(d.personnel);
    d.liberer(d.parametre);
    // Any path through the form, including refusals and cancellations, must leave POINTVAL with no
    // outstanding acquisition.
    QCOMPARE(d.compteur(d.pointval), 0);
    m_d.reset();
    // The summary added in `init` is owned by the test and deleted here before the list is reset.
    delete ListeFenetres::instance().sommaire();
    ListeFenetres::instance().reinitialiser();
}

ResultatFiche TestSaisiePersonnel::lancer(DemandeFiche::Requete requete,
                                          const std::function<void(SaisiePersonnel&)>& pendant,
                                          bool* restee) {
    // Queued before `executer` blocks, so it fires inside the form's event loop once the form is
    // on top. `pendant` is captured by reference, which stays valid because `lancer` is still on
    // the stack until `executer` returns.
    QTimer::singleShot(0, [&pendant, restee] {
        // A QPointer, because the driver's OK can close the form and destroy it; every later use
        // checks it first.
        QPointer<SaisiePersonnel> f = qobject_cast<SaisiePersonnel*>(ListeFenetres::instance().dessus());
        // Without a form on top, for example when the request never opens one, the driver is not
        // run at all.
        if (!f) return;
        pendant(*f);
        // Records whether the driver left the form open, which is how tests see that an OK was
        // refused.
        if (restee) *restee = f && f->estOuverte();
        // Cancelling a form that is still open ends `executer`'s loop, so a driver that never
        // closes it cannot hang the run.
        if (f && f->estOuverte()) f->annuler();
    });
    // The request carries the selected position, which is empty unless `choisir` ran.
    return SaisiePersonnel::executer(**m_d, {requete, m_choisi});
}

void TestSaisiePersonnel::choisir(int carte) {
    Donnees& d = **m_d;
    // Clears the buffer so only CARTE is set for the card-key read.
    d.personnel.effacerTampon();
    d.personnel.tampon.CARTE = qint16(carte);
    // A missing card fails the test here, before any request is made.
    QCOMPARE(d.personnel.lire(PER::K_CARTE), int(FichierOk));
    // The position is what the list would hand to the form for a modification or deletion.
    m_choisi = d.personnel.position();
    d.personnel.effacerTampon(); // the form reads him itself
}

void TestSaisiePersonnel::ajouter(const PERSONNEL& p) {
    Donnees& d = **m_d;
    d.personnel.tampon = p;
    QCOMPARE(d.personnel.ajouter(), int(FichierOk));
}

void TestSaisiePersonnel::ajouterJournee(const PERSONNEL& p, qint32 date) {
    ajouterJournee(JourVide(p, date));
}

void TestSaisiePersonnel::ajouterJournee(const POINTVAL& journee) {
    Donnees& d = **m_d;
    d.acquerir(d.pointval);
    d.pointval.tampon = journee;
    QCOMPARE(d.pointval.ajouter(), int(FichierOk));
    d.liberer(d.pointval);
}

// --- rules -------------------------------------------------------------------------------------

void TestSaisiePersonnel::lectureHeuresMinutes_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("valide");
    QTest::addColumn<int>("minutes");

    // The maximum is in minutes: 840 is 14.00. So "14.00" is accepted and "14.01" is one minute
    // too many.
    QTest::newRow("14.00") << "14.00" << 840 << true << 840;
    // The part after the point is minutes, so 75 is out of range even though 10 hours 75 minutes
    // is under the maximum.
    QTest::newRow("10.75: minutes au-delà de 59") << "10.75" << 840 << false << 0;
    QTest::newRow("15.00: au-delà de 14.00") << "15.00" << 840 << false << 0;
    QTest::newRow("14.01") << "14.01" << 840 << false << 0;
    QTest::newRow("12.00 pour minuit") << "12.00" << 720 << true << 720;
    QTest::newRow("12.01 pour minuit") << "12.01" << 720 << false << 0;
    // A single digit after the point counts as tens of minutes: "8.5" reads 8 hours 50, which is
    // 8×60+50 = 530.
    QTest::newRow("8.5 vaut 8.50") << "8.5" << 840 << true << 530;
    // A comma works as the point: 8 hours 30 is 510.
    QTest::newRow("virgule") << "8,30" << 840 << true << 510;
    QTest::newRow("heures seules") << "8" << 840 << true << 480;
    QTest::newRow("point seul") << ".45" << 840 << true << 45;
    // Empty text and text padded with blanks are both valid and read as zero minutes.
    QTest::newRow("vide") << "" << 840 << true << 0;
    QTest::newRow("blancs") << " 0.00 " << 840 << true << 0;
    QTest::newRow("négatif") << "-1.00" << 840 << false << 0;
    QTest::newRow("lettres") << "dix" << 840 << false << 0;
    QTest::newRow("deux points") << "1.2.3" << 840 << false << 0;
    // A number that cannot be read in range is refused, not wrapped.
    QTest::newRow("énorme") << "99999999999" << 840 << false << 0;
}

void TestSaisiePersonnel::lectureHeuresMinutes() {
    QFETCH(QString, texte);
    QFETCH(int, maximum);
    QFETCH(bool, valide);
    QFETCH(int, minutes);

    // Starts at -1, so an accepted text that never writes its result fails the comparison.
    int lu = -1;
    QCOMPARE(LireHeuresMinutes(texte, maximum, &lu), valide);
    // Refused rows say nothing about the output value, so it is only checked when the text is
    // valid.
    if (valide) QCOMPARE(lu, minutes);
}

void TestSaisiePersonnel::exemples_data() {
    QTest::addColumn<bool>("entree");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("decalage");
    QTest::addColumn<QStringList>("plages");
    QTest::addColumn<QStringList>("valeurs");

    // Entry code 15 with tolerance 5: each value covers a 15-minute range ending 5 minutes after
    // it. For example 8.00 covers 7.51-8.05.
    QTest::newRow("entrée 15, 5, 0") << true << "15" << 5 << 0
                                     << QStringList{"7.21-7.35", "7.36-7.50", "7.51-8.05", "8.06-8.20",
                                                    "8.21-8.35"}
                                     << QStringList{"7.30", "7.45", "8.00", "8.15", "8.30"};
    QTest::newRow("sortie 15, 5, 0") << false << "15" << 5 << 0
                                     << QStringList{"16.25-16.39", "16.40-16.54", "16.55-17.09",
                                                    "17.10-17.24", "17.25-17.39"}
                                     << QStringList{"16.30", "16.45", "17.00", "17.15", "17.30"};
    // An offset of 10 moves every range and value 10 minutes later: 8.10 covers 8.01-8.15.
    QTest::newRow("entrée 15, 5, 10")
        << true << "15" << 5 << 10
        << QStringList{"7.31-7.45", "7.46-8.00", "8.01-8.15", "8.16-8.30", "8.31-8.45"}
        << QStringList{"7.40", "7.55", "8.10", "8.25", "8.40"};
    // Code "00" gives one-minute ranges, each punch kept as it is.
    QTest::newRow("entrée sans arrondi: pas d'une minute")
        << true << "00" << 0 << 0
        << QStringList{"7.58-7.58", "7.59-7.59", "8.00-8.00", "8.01-8.01", "8.02-8.02"}
        << QStringList{"7.58", "7.59", "8.00", "8.01", "8.02"};
    QTest::newRow("sortie 60, 0, 0") << false << "60" << 0 << 0
                                     << QStringList{"15.00-15.59", "16.00-16.59", "17.00-17.59",
                                                    "18.00-18.59", "19.00-19.59"}
                                     << QStringList{"15.00", "16.00", "17.00", "18.00", "19.00"};
}

void TestSaisiePersonnel::exemples() {
    QFETCH(bool, entree);
    QFETCH(QString, code);
    QFETCH(int, tolerance);
    QFETCH(int, decalage);
    QFETCH(QStringList, plages);
    QFETCH(QStringList, valeurs);

    // The example table is computed from the same code, tolerance and offset that the rounding
    // rule uses.
    const ExempleArrondi e =
        entree ? ExempleEntree(code, tolerance, decalage) : ExempleSortie(code, tolerance, decalage);
    QCOMPARE(e.plages, plages);
    QCOMPARE(e.valeurs, valeurs);
    // Every range holds punches that the day rules round to the value shown beside it.
    const RegleArrondi regle{PasArrondi(code), tolerance, decalage};
    // When `PasArrondi` gives a step of 0, the cross-check is skipped and only the table is
    // compared.
    for (int i = 0; i < 5 && regle.pas > 0; ++i) {
        // Both ends of each range must round to that range's value. For entry 15/5/0, both 7.51
        // and 8.05 must give 8.00.
        const QStringList bornes = e.plages[i].split(QLatin1Char('-'));
        for (const QString& b : bornes) {
            const int t = TexteEnMinutes(b);
            QCOMPARE(HeuresMinutesEnTexte(entree ? ArrondiEntree(t, regle) : ArrondiSortie(t, regle)),
                     e.valeurs[i]);
        }
    }
}

void TestSaisiePersonnel::periodesTriees() {
    PERSONNEL p;
    // Index 4 is empty at both ends. Index 5 has a start but an end of 0, which also counts as
    // unused.
    p.PERIODE_INACTIVITE_DEBUT = {
        DateSerie(1, 3, 2008), DateSerie(1, 1, 2008), DateSerie(5, 2, 2008), DateSerie(3, 2, 2008), 0,
        DateSerie(9, 9, 2008)};
    p.PERIODE_INACTIVITE_FIN = {
        DateSerie(2, 3, 2008), DateSerie(10, 2, 2008), DateSerie(10, 2, 2008), DateSerie(10, 2, 2008), 0, 0};
    // Unused elements (an end of 0) are left out; latest end first, then latest start.
    const QList<Periode> attendu{{DateSerie(1, 3, 2008), DateSerie(2, 3, 2008)},
                                 {DateSerie(5, 2, 2008), DateSerie(10, 2, 2008)},
                                 {DateSerie(3, 2, 2008), DateSerie(10, 2, 2008)},
                                 {DateSerie(1, 1, 2008), DateSerie(10, 2, 2008)}};
    QCOMPARE(PeriodesDe(p), attendu);

    // Writes the periods back packed from index 0 in the given order and clears the remaining
    // slots.
    EcrirePeriodes(p, attendu);
    QCOMPARE(p.PERIODE_INACTIVITE_DEBUT[3], DateSerie(1, 1, 2008));
    QCOMPARE(p.PERIODE_INACTIVITE_DEBUT[4], 0);
    // The lone start left at index 5 is wiped along with the rest.
    QCOMPARE(p.PERIODE_INACTIVITE_DEBUT[5], 0); // the half-filled element is cleared
    // Checks the tenth end slot, the last of those `AjouterPeriode` is shown to keep.
    QCOMPARE(p.PERIODE_INACTIVITE_FIN[9], 0);
}

void TestSaisiePersonnel::onzePeriodesGardentLesDixDernieres() {
    QList<Periode> periodes;
    // Ten periods from February to November, each running from the 1st to the 5th of its month.
    for (int i = 0; i < 10; ++i)
        AjouterPeriode(periodes, {DateSerie(1, i + 2, 2008), DateSerie(5, i + 2, 2008)});
    QCOMPARE(periodes.size(), 10);
    // Every stored end is later than 03/01/2008, so the new period falls last and is the one cut
    // to keep ten.
    AjouterPeriode(periodes,
                   {DateSerie(1, 1, 2008), DateSerie(3, 1, 2008)}); // the earliest end: dropped at once
    QCOMPARE(periodes.size(), 10);
    // The February period, with the earliest end, remains last.
    QCOMPARE(periodes.last(), (Periode{DateSerie(1, 2, 2008), DateSerie(5, 2, 2008)}));
    // A later end puts this period first, pushing February out.
    AjouterPeriode(periodes, {DateSerie(1, 12, 2008), DateSerie(2, 12, 2008)});
    QCOMPARE(periodes.size(), 10);
    QCOMPARE(periodes.first(), (Periode{DateSerie(1, 12, 2008), DateSerie(2, 12, 2008)}));
    // March is now the earliest end kept.
    QCOMPARE(periodes.last(), (Periode{DateSerie(1, 3, 2008), DateSerie(5, 3, 2008)}));
}

void TestSaisiePersonnel::etendueDuMarquage_data() {
    QTest::addColumn<qint32>("derniere");
    QTest::addColumn<qint32>("debut");
    QTest::addColumn<qint32>("fin");

    const qint32 aujourdhui = DateSerie(16, 4, 2008);
    // With no day record, the range ends on the Sunday after today, 20/04/2008. The start is
    // always 90 days before today.
    QTest::newRow("aucune journée: jusqu'au dimanche") << 0 << aujourdhui - 90 << DateSerie(20, 4, 2008);
    // A last record after that Sunday extends the end to that record.
    QTest::newRow("jusqu'à la dernière journée")
        << DateSerie(30, 4, 2008) << aujourdhui - 90 << DateSerie(30, 4, 2008);
    // A last record older than the start gives an end before the start, so there is nothing to
    // mark.
    QTest::newRow("dernière journée ancienne: rien")
        << DateSerie(1, 1, 2008) << aujourdhui - 90 << DateSerie(1, 1, 2008);
}

void TestSaisiePersonnel::etendueDuMarquage() {
    QFETCH(qint32, derniere);
    QFETCH(qint32, debut);
    QFETCH(qint32, fin);

    const EtendueMarquage e = EtendueDuMarquage(DateSerie(16, 4, 2008), derniere);
    QCOMPARE(e.debut, debut);
    QCOMPARE(e.fin, fin);
}

// --- the form ----------------------------------------------------------------------------------

void TestSaisiePersonnel::insertionAvecValeursParDefaut() {
    QString minuit, extension;
    const ResultatFiche reponse = lancer(DemandeFiche::Insertion, [&](SaisiePersonnel& f) {
        // The defaults are read before anything is typed.
        minuit = Controle<QLineEdit>(&f, "decalageMinuit")->text();
        extension = Controle<QLineEdit>(&f, "extension")->text();
        // `setValue` and `setText` change the fields without key events; clicking OK then
        // validates and saves.
        Controle<QSpinBox>(&f, "carte")->setValue(42);
        Controle<QLineEdit>(&f, "nom")->setText(QStringLiteral("DUPONT"));
        Controle<QLineEdit>(&f, "prenom")->setText(QStringLiteral("Jean"));
        Controle<QPushButton>(&f, "ok")->click();
    });
    QVERIFY(reponse.faite);
    // The result names the new employee's place.
    QCOMPARE((**m_d).personnel.relire(reponse.position), int(FichierOk));
    QCOMPARE((**m_d).personnel.tampon.CARTE, qint16(42));
    QCOMPARE(minuit, QStringLiteral("0.00"));
    QCOMPARE(extension, QStringLiteral("10.00"));

    const QList<PERSONNEL> employes = Employes(**m_d);
    QCOMPARE(employes.size(), 1);
    const PERSONNEL& p = employes.first();
    QCOMPARE(p.CARTE, qint16(42));
    // With no number typed, the employee number is the card padded with zeros to ten characters.
    QCOMPARE(p.MATRICULE, QStringLiteral("0000000042"));
    QCOMPARE(p.NOM, QStringLiteral("DUPONT"));
    QCOMPARE(p.NOMBRE, quint8(4));
    QCOMPARE(p.ARRONDI_ENTREE, QStringLiteral("00"));
    QCOMPARE(p.ARRONDI_SORTIE, QStringLiteral("00"));
    QCOMPARE(p.ARRONDI_SEMAINE, QStringLiteral("000"));
    // 600 minutes, the "10.00" shown in the field.
    QCOMPARE(p.EXTENSION, qint16(600));
    QCOMPARE(p.DECALAGE_MINUIT, qint16(0));
    // Hire date and message window default to today, with the message ending tomorrow.
    QCOMPARE(p.PREMIER_JOUR, DateSerie(16, 4, 2008));
    QCOMPARE(p.DERNIER_JOUR, DateSerie(17, 4, 2008));
    QCOMPARE(p.DATE_EMBAUCHE, DateSerie(16, 4, 2008));
    // An open employment ends on this far leaving date.
    QCOMPARE(p.DATE_DEBAUCHE, DateSerie(31, 12, 2099));
    // All sixteen terminals are authorized, even though the parameters mark only terminals 1 and 3
    // as in use.
    std::array<quint8, 16> toutes;
    toutes.fill(1);
    QCOMPARE(p.AUTORISATION, toutes);
}

void TestSaisiePersonnel::doublonNommeLaPremiereCle_data() {
    QTest::addColumn<int>("carte");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("matricule");
    QTest::addColumn<QString>("cle");

    // The existing employee: card 42, MARTIN Paul, employee number A1.
    QTest::newRow("carte") << 42 << "DURAND"
                           << "" << QStringLiteral("Clé sur nø carte");
    // The name comparison ignores case, so "martin" with the same first name clashes with MARTIN
    // Paul.
    QTest::newRow("nom et prénom, casse ignorée") << 43 << "martin"
                                                  << "B2" << QStringLiteral("Clé sur nom et prénom");
    QTest::newRow("matricule") << 44 << "DURAND"
                               << "A1" << QStringLiteral("Clé sur matricule");
    // When card and employee number both clash, only the card key is named, so the card is checked
    // first.
    QTest::newRow("carte et matricule: la carte seule") << 42 << "DURAND"
                                                        << "A1" << QStringLiteral("Clé sur nø carte");
}

void TestSaisiePersonnel::doublonNommeLaPremiereCle() {
    QFETCH(int, carte);
    QFETCH(QString, nom);
    QFETCH(QString, matricule);
    QFETCH(QString, cle);

    ajouter(EmployeDe2008(42, QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("A1")));
    bool restee = false;
    bool focusSurCarte = false;
    QStringList messages;
    const ResultatFiche reponse = lancer(
        DemandeFiche::Insertion,
        [&](SaisiePersonnel& f) {
            // Each row sets these fields the same way, and only the column values make it clash.
            Controle<QSpinBox>(&f, "carte")->setValue(carte);
            Controle<QLineEdit>(&f, "nom")->setText(nom);
            Controle<QLineEdit>(&f, "prenom")->setText(QStringLiteral("Paul"));
            Controle<QLineEdit>(&f, "matricule")->setText(matricule);
            Controle<QPushButton>(&f, "ok")->click();
            // Captured inside the driver, at the moment of the refusal, before `lancer` cancels
            // the form.
            messages = Messages();
            // After the refusal the cursor goes to the card field, whichever key clashed.
            focusSurCarte = f.focusWidget() == Controle<QSpinBox>(&f, "carte");
        },
        &restee);
    // A duplicate does not close the form. It stays for correction, and `lancer` then cancels it.
    QVERIFY(restee);
    QVERIFY(focusSurCarte);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(
        messages.first(),
        QStringLiteral("Erreur clé dupliquée | L'ajout de cet enregistrement crée un doublon dans la clé :") +
            cle);
    QVERIFY(!reponse.faite);
    // The existing employee is still the only record.
    QCOMPARE(Employes(**m_d).size(), 1);
}

void TestSaisiePersonnel::nomVideRefuse_data() {
    QTest::addColumn<bool>("insertion");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");

    // Name and first name are set together; the name alone decides the refusal.
    QTest::newRow("création sans nom ni prénom") << true << ""
                                                 << "";
    QTest::newRow("création sans nom, avec prénom") << true << ""
                                                    << "Paul";
    // A name made only of blanks counts as empty.
    QTest::newRow("création, nom fait de blancs") << true << "   "
                                                  << "Paul";
    QTest::newRow("modification qui efface le nom") << false << ""
                                                    << "Luc";
}

void TestSaisiePersonnel::nomVideRefuse() {
    QFETCH(bool, insertion);
    QFETCH(QString, nom);
    QFETCH(QString, prenom);

    const PERSONNEL existant =
        Employe(7, QStringLiteral("PETIT"), QStringLiteral("Luc"), QStringLiteral("M7"));
    ajouter(existant);
    if (!insertion) choisir(7);
    bool restee = false;
    bool focusSurNom = false;
    const ResultatFiche reponse = lancer(
        insertion ? DemandeFiche::Insertion : DemandeFiche::Modification,
        [&](SaisiePersonnel& f) {
            // Card 8 avoids a clash with card 7, so the empty name is the only reason to refuse.
            if (insertion) Controle<QSpinBox>(&f, "carte")->setValue(8);
            Controle<QLineEdit>(&f, "nom")->setText(nom);
            Controle<QLineEdit>(&f, "prenom")->setText(prenom);
            Controle<QPushButton>(&f, "ok")->click();
            // The cursor is sent back to the name field.
            focusSurNom = f.focusWidget() == Controle<QLineEdit>(&f, "nom");
        },
        &restee);
    QVERIFY(restee);
    QVERIFY(focusSurNom);
    QVERIFY(!reponse.faite);
    QCOMPARE(Messages(),
             QStringList{QStringLiteral(
                 "Nom manquant | Le nom de l'employé est vide. Tapez son nom avant de cliquer OK.")});
    // The whole employee list still equals the one record added, field by field.
    QCOMPARE(Employes(**m_d), QList<PERSONNEL>{existant}); // nothing written
}

void TestSaisiePersonnel::matriculeSuitLaCarteEnregistree_data() {
    // The card is validated with Return before the first, refused OK; 0 means it is never set.
    QTest::addColumn<int>("carteValidee"); // card typed and left before the refused OK, 0 none
    QTest::addColumn<QString>("tape");     // employee number typed before it
    QTest::addColumn<int>("effaces");      // characters of it erased again
    QTest::addColumn<QString>("apresRefus");
    QTest::addColumn<QString>("enregistre");

    QTest::newRow("rien tapé: le numéro de la carte enregistrée")
        << 0 << "" << 0 << "" << QStringLiteral("0000000077");
    // Validating card 5 shows its number, but that number is still a default. Card 77 is set later
    // without Return, and the saved number follows 77.
    QTest::newRow("carte validée puis changée")
        << 5 << "" << 0 << QStringLiteral("0000000005") << QStringLiteral("0000000077");
    QTest::newRow("numéro tapé: gardé") << 5 << "A5" << 0 << QStringLiteral("A5") << QStringLiteral("A5");
    // An emptied field, validated by Return, shows the number of the card then in the spin box, 1
    // here since no card was set. It still follows the card saved in the end.
    QTest::newRow("numéro tapé puis effacé: suit la carte")
        << 0 << "A5" << 2 << QStringLiteral("0000000001") << QStringLiteral("0000000077");
}

// A refused OK fills nothing in: the number is the saved card's, or the one the user typed.
void TestSaisiePersonnel::matriculeSuitLaCarteEnregistree() {
    QFETCH(int, carteValidee);
    QFETCH(QString, tape);
    QFETCH(int, effaces);
    QFETCH(QString, apresRefus);
    QFETCH(QString, enregistre);

    QString matriculeApresRefus;
    QStringList messagesApresRefus;
    const ResultatFiche reponse = lancer(DemandeFiche::Insertion, [&](SaisiePersonnel& f) {
        auto* carte = Controle<QSpinBox>(&f, "carte");
        auto* matricule = Controle<QLineEdit>(&f, "matricule");
        if (carteValidee) {
            carte->setValue(carteValidee);
            // Return validates the card, which shows the card's default number in the employee
            // number field.
            QTest::keyClick(carte, Qt::Key_Return);
        }
        if (!tape.isEmpty()) Taper(matricule, tape);
        for (int i = 0; i < effaces; ++i)
            QTest::keyClick(matricule, Qt::Key_Backspace);
        // Return validates the emptied employee number field.
        if (effaces) QTest::keyClick(matricule, Qt::Key_Return);
        // No name has been set yet, so this OK is always refused.
        Controle<QPushButton>(&f, "ok")->click(); // no name: refused
        messagesApresRefus = Messages();
        matriculeApresRefus = matricule->text();
        // Changed without Return, so only the saving OK sees card 77.
        carte->setValue(77);
        Controle<QLineEdit>(&f, "nom")->setText(QStringLiteral("DUPONT"));
        Controle<QPushButton>(&f, "ok")->click();
    });
    QCOMPARE(messagesApresRefus.size(), 1);
    QVERIFY(messagesApresRefus.first().startsWith(QStringLiteral("Nom manquant")));
    QCOMPARE(matriculeApresRefus, apresRefus);
    QVERIFY(reponse.faite);
    const QList<PERSONNEL> employes = Employes(**m_d);
    QCOMPARE(employes.size(), 1);
    QCOMPARE(employes.first().CARTE, qint16(77));
    QCOMPARE(employes.first().MATRICULE, enregistre);
}

void TestSaisiePersonnel::resserrementDesTolerances_data() {
    QTest::addColumn<bool>("entree");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("toleranceAttendue");
    QTest::addColumn<int>("toleranceMax");
    QTest::addColumn<int>("decalageAttendu");
    QTest::addColumn<int>("decalageMax");

    // Starting from code 30, tolerance as given and offset 20.
    QTest::newRow("entrée 05 baisse 10 à 4") << true << "05" << 10 << 4 << 4 << 20 << 59;
    QTest::newRow("entrée 00 met tout à 0") << true << "00" << 10 << 0 << 0 << 0 << 0;
    QTest::newRow("entrée 15 garde 14") << true << "15" << 14 << 14 << 14 << 20 << 59;
    QTest::newRow("entrée 10 baisse 15 à 9") << true << "10" << 15 << 9 << 9 << 20 << 59;
    QTest::newRow("entrée 60 permet 15") << true << "60" << 15 << 15 << 15 << 20 << 59;
    QTest::newRow("sortie 05 baisse 10 à 4") << false << "05" << 10 << 4 << 4 << 20 << 59;
    QTest::newRow("sortie 00 met tout à 0") << false << "00" << 7 << 0 << 0 << 0 << 0;
}

void TestSaisiePersonnel::resserrementDesTolerances() {
    QFETCH(bool, entree);
    QFETCH(QString, code);
    QFETCH(int, tolerance);
    QFETCH(int, toleranceAttendue);
    QFETCH(int, toleranceMax);
    QFETCH(int, decalageAttendu);
    QFETCH(int, decalageMax);

    // Built directly, without `executer`, so its controls can be checked synchronously. It is
    // cancelled at the end.
    SaisiePersonnel f(**m_d, {DemandeFiche::Insertion, {}});
    const char* liste = entree ? "arrondiEntree" : "arrondiSortie";
    auto* tol = Controle<QSpinBox>(&f, entree ? "toleranceEntree" : "toleranceSortie");
    auto* dec = Controle<QSpinBox>(&f, entree ? "decalageEntree" : "decalageSortie");
    // A new employee has no rounding: nothing but 0 is allowed.
    QCOMPARE(tol->maximum(), 0);
    QCOMPARE(dec->maximum(), 0);

    // Code 30 opens the tolerance up to 15.
    ChoisirCode(&f, liste, QStringLiteral("30"));
    QCOMPARE(tol->maximum(), 15);
    // The offset is set together with the tolerance, so clamping of both can be seen after the
    // next code change.
    tol->setValue(tolerance);
    dec->setValue(20);
    ChoisirCode(&f, liste, code);
    QCOMPARE(tol->value(), toleranceAttendue);
    QCOMPARE(tol->maximum(), toleranceMax);
    QCOMPARE(dec->value(), decalageAttendu);
    QCOMPARE(dec->maximum(), decalageMax);
    f.annuler();
}

void TestSaisiePersonnel::exempleSuitLaDerniereRegleChangee() {
    SaisiePersonnel f(**m_d, {DemandeFiche::Insertion, {}});
    auto* titre = Controle<QLabel>(&f, "exempleTitre");
    // At opening the exit example is computed first, then the entry one, which is shown.
    QCOMPARE(
        titre->text(),
        QStringLiteral(
            "Exemple d'ENTREE autour de 8h: pour un pointage en plage verte, la valeur rouge est retenue"));

    // Changing an exit setting switches the example to exit, at the values of the "sortie 15, 5,
    // 0" rule row.
    ChoisirCode(&f, "arrondiSortie", QStringLiteral("15"));
    Controle<QSpinBox>(&f, "toleranceSortie")->setValue(5);
    QCOMPARE(
        titre->text(),
        QStringLiteral(
            "Exemple de SORTIE autour de 17h: pour un pointage en plage verte, la valeur rouge est retenue"));
    QCOMPARE(Controle<QLabel>(&f, "plage1")->text(), QStringLiteral("16.25-16.39"));
    QCOMPARE(Controle<QLabel>(&f, "valeur5")->text(), QStringLiteral("17.30"));

    // Changing an entry setting brings the entry example back; 8.00 then covers 7.51-8.05.
    ChoisirCode(&f, "arrondiEntree", QStringLiteral("15"));
    Controle<QSpinBox>(&f, "toleranceEntree")->setValue(5);
    QVERIFY(titre->text().startsWith(QStringLiteral("Exemple d'ENTREE")));
    QCOMPARE(Controle<QLabel>(&f, "plage3")->text(), QStringLiteral("7.51-8.05"));
    QCOMPARE(Controle<QLabel>(&f, "valeur3")->text(), QStringLiteral("8.00"));
    f.annuler();
}

void TestSaisiePersonnel::heuresMinutes_data() {
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("stocke"); // -1: refused

    // Extension accepts up to 14.00; 75 minutes is out of range.
    QTest::newRow("extension 10.75 refusée") << "extension"
                                             << "10.75" << -1;
    QTest::newRow("extension 15.00 refusée") << "extension"
                                             << "15.00" << -1;
    QTest::newRow("extension 14.00 = 840") << "extension"
                                           << "14.00" << 840;
    QTest::newRow("extension 0 = 0") << "extension"
                                     << "0" << 0;
    // The midnight offset accepts up to 12.00, which is 720 minutes.
    QTest::newRow("minuit 12.00 = 720") << "decalageMinuit"
                                        << "12.00" << 720;
    QTest::newRow("minuit 12.01 refusé") << "decalageMinuit"
                                         << "12.01" << -1;
    // 6 hours 30 is 390 minutes.
    QTest::newRow("minuit 6.30 = 390") << "decalageMinuit"
                                       << "6.30" << 390;
    QTest::newRow("minuit 5.60 refusé") << "decalageMinuit"
                                        << "5.60" << -1;
}

void TestSaisiePersonnel::heuresMinutes() {
    QFETCH(QString, champ);
    QFETCH(QString, texte);
    QFETCH(int, stocke);

    PERSONNEL p = EmployeDe2008(7, QStringLiteral("PETIT"), QStringLiteral("Luc"), QStringLiteral("M7"));
    // 60 minutes, which the form must display as "1.00".
    p.DECALAGE_MINUIT = 60;
    ajouter(p);
    choisir(7);
    bool restee = false;
    QWidget* focus = nullptr;
    QWidget* attendu = nullptr;
    QString avis;
    const ResultatFiche reponse = lancer(
        DemandeFiche::Modification,
        [&](SaisiePersonnel& f) {
            QCOMPARE(Controle<QLineEdit>(&f, "decalageMinuit")->text(), QStringLiteral("1.00"));
            attendu = Controle<QLineEdit>(&f, qPrintable(champ));
            // The cast is needed because the control is kept as a QWidget for the focus
            // comparison.
            static_cast<QLineEdit*>(attendu)->setText(texte);
            Controle<QPushButton>(&f, "ok")->click();
            // Lets queued focus changes and notices take effect before they are read.
            QCoreApplication::processEvents();
            focus = f.focusWidget();
            avis = Controle<QLabel>(&f, "avis")->text();
        },
        &restee);
    // The single stored employee, read back from the file.
    const PERSONNEL lu = Employes(**m_d).first();
    if (stocke < 0) {
        QVERIFY(restee);
        QCOMPARE(focus, attendu); // the cursor stays in the field
        // and the form says what it expects
        const QString invite = champ == QLatin1String("extension") ? QStringLiteral("Extension de journée")
                                                                   : QStringLiteral("Décalage minuit");
        const QString maximum =
            champ == QLatin1String("extension") ? QStringLiteral("14.00") : QStringLiteral("12.00");
        QVERIFY2(avis.startsWith(invite) && avis.contains(maximum), qPrintable(avis));
        QVERIFY(!reponse.faite);
        // A refused value leaves the whole record as it was stored.
        QCOMPARE(lu, p);
    } else {
        QVERIFY(!restee);
        QVERIFY(reponse.faite);
        QCOMPARE(champ == QLatin1String("extension") ? lu.EXTENSION : lu.DECALAGE_MINUIT, qint16(stocke));
    }
}

// The employee's own weekly threshold: blank leaves the installation's (shown greyed), a
// duration up to 99.59 is his, anything else keeps the form open and says what to type.
void TestSaisiePersonnel::seuilHebdomadaire_data() {
    QTest::addColumn<int>("avant");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("stocke"); // -1: refused

    // Stored in minutes: 24 hours is 1440.
    QTest::newRow("24.00") << 0 << "24.00" << 1440;
    // A colon is accepted as the separator: 28 hours 30 is 1710.
    QTest::newRow("typed as a clock") << 0 << "28:30" << 1710;
    QTest::newRow("99.59") << 0 << "99.59" << 5999;
    // Blank or zero stores 0, meaning the installation's threshold applies.
    QTest::newRow("blank: the installation's") << 1440 << "" << 0;
    QTest::newRow("0: the installation's") << 1440 << "0.00" << 0;
    // Minutes above 59 and anything from 100.00 up are refused, as is text.
    QTest::newRow("24.60 refused") << 0 << "24.60" << -1;
    QTest::newRow("100.00 refused") << 0 << "100.00" << -1;
    QTest::newRow("letters refused") << 1440 << "mi-temps" << -1;
}

void TestSaisiePersonnel::seuilHebdomadaire() {
    QFETCH(int, avant);
    QFETCH(QString, texte);
    QFETCH(int, stocke);

    PERSONNEL p = EmployeDe2008(7, QStringLiteral("PETIT"), QStringLiteral("Luc"), QStringLiteral("M7"));
    // The threshold stored beforehand, 0 meaning none of his own.
    p.SEUIL_HEBDO = qint16(avant);
    ajouter(p);
    choisir(7);
    bool restee = false;
    QString affiche, grise, avis;
    const ResultatFiche reponse = lancer(
        DemandeFiche::Modification,
        [&](SaisiePersonnel& f) {
            auto* champ = Controle<QLineEdit>(&f, "seuilHebdo");
            affiche = champ->text();
            grise = champ->placeholderText();
            champ->setText(texte);
            Controle<QPushButton>(&f, "ok")->click();
            QCoreApplication::processEvents();
            avis = Controle<QLabel>(&f, "avis")->text();
        },
        &restee);
    // The field shows the stored minutes as H.MM, for example 1440 as "24.00". A 0 shows an empty
    // field.
    QCOMPARE(affiche, avant > 0 ? QStringLiteral("%1.%2").arg(avant / 60).arg(avant % 60, 2, 10, QChar(u'0'))
                                : QString());
    // The greyed placeholder reads 35.00 with the parameter record written in `init`.
    QCOMPARE(grise, QStringLiteral("35.00"));
    const PERSONNEL lu = Employes(**m_d).first();
    if (stocke < 0) {
        QVERIFY(restee);
        QVERIFY(!reponse.faite);
        QVERIFY2(avis.startsWith(QStringLiteral("Seuil hebdomadaire")) &&
                     avis.contains(QStringLiteral("99.59")),
                 qPrintable(avis));
        QCOMPARE(lu, p);
    } else {
        QVERIFY(!restee);
        QVERIFY(reponse.faite);
        QCOMPARE(lu.SEUIL_HEBDO, qint16(stocke));
    }
}

void TestSaisiePersonnel::echangeDesDates_data() {
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<qint32>("choisie");
    QTest::addColumn<qint32>("premier");
    QTest::addColumn<qint32>("dernier");

    // The message runs from 16/04/2008 to 17/04/2008.
    QTest::newRow("dernier jour avant le premier")
        << "calDernierJour" << DateSerie(10, 4, 2008) << DateSerie(10, 4, 2008) << DateSerie(16, 4, 2008);
    // Choosing a first day of 30/04, after the last day 17/04, makes the old last day the first.
    QTest::newRow("premier jour après le dernier")
        << "calPremierJour" << DateSerie(30, 4, 2008) << DateSerie(17, 4, 2008) << DateSerie(30, 4, 2008);
    QTest::newRow("dans l'ordre") << "calDernierJour" << DateSerie(20, 4, 2008) << DateSerie(16, 4, 2008)
                                  << DateSerie(20, 4, 2008);
}

void TestSaisiePersonnel::echangeDesDates() {
    QFETCH(QString, bouton);
    QFETCH(qint32, choisie);
    QFETCH(qint32, premier);
    QFETCH(qint32, dernier);

    lancer(DemandeFiche::Insertion, [&](SaisiePersonnel& f) {
        Controle<QSpinBox>(&f, "carte")->setValue(5);
        Controle<QLineEdit>(&f, "nom")->setText(QStringLiteral("MARTIN"));
        // The date is chosen in the calendar, which writes both fields at once, so the swap is
        // visible right away.
        ChoisirParCalendrier(&f, qPrintable(bouton), choisie);
        QCOMPARE(Controle<QLineEdit>(&f, "premierJour")->text(), DateEnTexte(premier));
        QCOMPARE(Controle<QLineEdit>(&f, "dernierJour")->text(), DateEnTexte(dernier));
        Controle<QPushButton>(&f, "ok")->click();
    });
    // `value(0)` returns a default record if nothing was saved, so the checks fail without
    // crashing.
    const PERSONNEL p = Employes(**m_d).value(0);
    QCOMPARE(p.PREMIER_JOUR, premier);
    QCOMPARE(p.DERNIER_JOUR, dernier);
}

void TestSaisiePersonnel::periodesAjouteesEtSupprimees() {
    QStringList debuts, fins;
    lancer(DemandeFiche::Insertion, [&](SaisiePersonnel& f) {
        Controle<QSpinBox>(&f, "carte")->setValue(8);
        Controle<QLineEdit>(&f, "nom")->setText(QStringLiteral("MARTIN"));
        // Entry fields at today and tomorrow: a first period as they stand.
        QCOMPARE(Controle<QLineEdit>(&f, "debutInactivite")->text(), QStringLiteral("16/04/2008"));
        QCOMPARE(Controle<QLineEdit>(&f, "finInactivite")->text(), QStringLiteral("17/04/2008"));
        // Adds the period already in the fields, 16/04-17/04.
        Controle<QPushButton>(&f, "ajouterPeriode")->click();
        // An end chosen before the start swaps them.
        ChoisirParCalendrier(&f, "calFinInactivite", DateSerie(1, 3, 2008));
        QCOMPARE(Controle<QLineEdit>(&f, "debutInactivite")->text(), QStringLiteral("01/03/2008"));
        QCOMPARE(Controle<QLineEdit>(&f, "finInactivite")->text(), QStringLiteral("16/04/2008"));
        // The new end of 05/03 falls after the start of 01/03, so the next period added is
        // 01/03-05/03.
        ChoisirParCalendrier(&f, "calFinInactivite", DateSerie(5, 3, 2008));
        Controle<QPushButton>(&f, "ajouterPeriode")->click();
        ChoisirParCalendrier(&f, "calDebutInactivite", DateSerie(1, 2, 2008));
        ChoisirParCalendrier(&f, "calFinInactivite", DateSerie(2, 2, 2008));
        Controle<QPushButton>(&f, "ajouterPeriode")->click();

        auto* lDebuts = Controle<QListWidget>(&f, "debutsPeriodes");
        auto* lFins = Controle<QListWidget>(&f, "finsPeriodes");
        QCOMPARE(lDebuts->count(), 3);
        // The lists run latest end first, so the April period heads them.
        QCOMPARE(lFins->item(0)->text(), QStringLiteral("17/04/2008"));
        // Selecting a row in one list selects it in the other, and removal takes the pair.
        lFins->setCurrentRow(1);
        QCOMPARE(lDebuts->currentRow(), 1);
        Controle<QPushButton>(&f, "supprimerPeriode")->click();
        for (int i = 0; i < lDebuts->count(); ++i) {
            debuts << lDebuts->item(i)->text();
            fins << lFins->item(i)->text();
        }
        Controle<QPushButton>(&f, "ok")->click();
    });
    // The March period is gone from both lists together.
    QCOMPARE(debuts, (QStringList{"16/04/2008", "01/02/2008"}));
    QCOMPARE(fins, (QStringList{"17/04/2008", "02/02/2008"}));
    const PERSONNEL p = Employes(**m_d).value(0);
    // The periods are stored in the order the lists show them, and the unused slots are zeroed.
    QCOMPARE(p.PERIODE_INACTIVITE_DEBUT[0], DateSerie(16, 4, 2008));
    QCOMPARE(p.PERIODE_INACTIVITE_FIN[0], DateSerie(17, 4, 2008));
    QCOMPARE(p.PERIODE_INACTIVITE_DEBUT[1], DateSerie(1, 2, 2008));
    QCOMPARE(p.PERIODE_INACTIVITE_FIN[1], DateSerie(2, 2, 2008));
    QCOMPARE(p.PERIODE_INACTIVITE_DEBUT[2], 0);
    QCOMPARE(p.PERIODE_INACTIVITE_FIN[2], 0);
}

void TestSaisiePersonnel::datesDInactiviteTapees_data() {
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("refus"); // start of the reason shown, empty when added

    QTest::newRow("deux dates") << "07/04/2008"
                                << "08/04/2008"
                                << "";
    // One-digit days and months are accepted; here start and end are the same day.
    QTest::newRow("un seul jour, un chiffre") << "7/4/2008"
                                              << "07/4/2008"
                                              << "";
    // A leap day is a real date and is accepted.
    QTest::newRow("29 février") << "29/02/2008"
                                << "03/03/2008"
                                << "";
    QTest::newRow("31 février") << "31/02/2008"
                                << "03/03/2008" << QStringLiteral("Début d'inactivité : date refusée");
    // A two-digit year is refused.
    QTest::newRow("année sur deux chiffres") << "07/04/2008"
                                             << "8/4/08" << QStringLiteral("Fin d'inactivité : date refusée");
    QTest::newRow("texte") << "lundi"
                           << "08/04/2008" << QStringLiteral("Début d'inactivité : date refusée");
    QTest::newRow("vide") << "07/04/2008"
                          << "" << QStringLiteral("Fin d'inactivité : date refusée");
    // An end before the start is refused, and the message names the end date.
    QTest::newRow("fin avant le début")
        << "08/04/2008"
        << "07/04/2008" << QStringLiteral("Fin d'inactivité : le 07/04/2008 précède le début");
}

// The dates typed are the ones added; a bad one is refused, said and adds nothing.
void TestSaisiePersonnel::datesDInactiviteTapees() {
    QFETCH(QString, debut);
    QFETCH(QString, fin);
    QFETCH(QString, refus);

    QString avis;
    int lignes = -1;
    QWidget* focus = nullptr;
    QLineEdit* champRefuse = nullptr;
    QStringList debuts, fins;
    bool restee = false;
    const ResultatFiche reponse = lancer(
        DemandeFiche::Insertion,
        [&](SaisiePersonnel& f) {
            Controle<QSpinBox>(&f, "carte")->setValue(8);
            Controle<QLineEdit>(&f, "nom")->setText(QStringLiteral("MARTIN"));
            auto* champDebut = Controle<QLineEdit>(&f, "debutInactivite");
            auto* champFin = Controle<QLineEdit>(&f, "finInactivite");
            // The field must accept typing, not only calendar choices.
            QVERIFY(!champDebut->isReadOnly());
            Taper(champDebut, debut);
            Taper(champFin, fin);
            // Straight to the button, as its mnemonic does: the field is never left.
            Controle<QPushButton>(&f, "ajouterPeriode")->click();
            QApplication::processEvents();
            avis = Controle<QLabel>(&f, "avis")->text();
            focus = f.focusWidget();
            // The field whose date was refused is the one expected to hold the cursor.
            champRefuse = refus.startsWith(QStringLiteral("Début")) ? champDebut : champFin;
            auto* lDebuts = Controle<QListWidget>(&f, "debutsPeriodes");
            auto* lFins = Controle<QListWidget>(&f, "finsPeriodes");
            lignes = lDebuts->count();
            for (int i = 0; i < lignes; ++i) {
                debuts << lDebuts->item(i)->text();
                fins << lFins->item(i)->text();
            }
            // Only accepted rows save. Refused ones are left open, and `lancer` cancels them.
            if (refus.isEmpty()) Controle<QPushButton>(&f, "ok")->click();
        },
        &restee);

    if (!refus.isEmpty()) {
        QVERIFY2(avis.startsWith(refus), qPrintable(avis));
        // A refused date adds no row to the lists.
        QCOMPARE(lignes, 0);
        QCOMPARE(focus, champRefuse);
        QVERIFY(!reponse.faite);
        return;
    }
    QVERIFY2(avis.isEmpty(), qPrintable(avis));
    // Converting back normalizes the text, so "7/4/2008" is listed as "07/04/2008".
    const qint32 d = TexteEnDate(debut);
    const qint32 f = TexteEnDate(fin);
    QCOMPARE(debuts, QStringList{DateEnTexte(d)});
    QCOMPARE(fins, QStringList{DateEnTexte(f)});
    QVERIFY(reponse.faite);
    const PERSONNEL p = Employes(**m_d).value(0);
    QCOMPARE(p.PERIODE_INACTIVITE_DEBUT[0], d);
    QCOMPARE(p.PERIODE_INACTIVITE_FIN[0], f);
    QCOMPARE(p.PERIODE_INACTIVITE_DEBUT[1], 0);
}

// Enter in the field takes the date as every field does: refused with its reason, or written out.
void TestSaisiePersonnel::dateDInactiviteValideeParEntree() {
    QString avisRefus, avisApres, texteApres;
    lancer(DemandeFiche::Insertion, [&](SaisiePersonnel& f) {
        auto* champ = Controle<QLineEdit>(&f, "finInactivite");
        // A two-digit year is refused on Return, and the message gives the JJ/MM/AAAA format.
        Taper(champ, QStringLiteral("30/04/08"));
        QTest::keyClick(champ, Qt::Key_Return);
        avisRefus = Controle<QLabel>(&f, "avis")->text();
        // A valid one-digit form is accepted, rewritten with zeros, and the message is cleared.
        Taper(champ, QStringLiteral("3/5/2008"));
        QTest::keyClick(champ, Qt::Key_Return);
        avisApres = Controle<QLabel>(&f, "avis")->text();
        texteApres = champ->text();
    });
    QVERIFY2(avisRefus.startsWith(QStringLiteral("Fin d'inactivité : date refusée")), qPrintable(avisRefus));
    QVERIFY2(avisRefus.contains(QStringLiteral("JJ/MM/AAAA")), qPrintable(avisRefus));
    QVERIFY2(avisApres.isEmpty(), qPrintable(avisApres));
    QCOMPARE(texteApres, QStringLiteral("03/05/2008"));
}

void TestSaisiePersonnel::joursPointesRendusInactifs_data() {
    QTest::addColumn<qint32>("debut"); // period added, 0 none
    QTest::addColumn<qint32>("fin");
    QTest::addColumn<qint32>("embauche"); // hire date chosen, 0 unchanged
    QTest::addColumn<int>("reponse");     // answer to the question, 0 when none is expected
    QTest::addColumn<QString>("question");
    QTest::addColumn<QList<qint32>>("inactifs"); // days marked inactive once saved

    // Punches on 07/04 (4), 08/04 (2) and 10/04 (4); 09/04 is an empty day record; a period
    // already covers 01/04 and 02/04, which hold punches.
    const QString periodes = QStringLiteral("Avec les périodes d'inactivité de cette fiche, ");
    // The period 07-09/04 covers punched days 07/04 (4 punches) and 08/04 (2 punches): 2 days, 6
    // punches. The empty 09/04 is marked inactive without being named. The dates already inactive,
    // 01/04 and 02/04, stay in the list.
    QTest::newRow("deux jours pointés: Oui")
        << DateSerie(7, 4, 2008) << DateSerie(9, 4, 2008) << 0 << int(BoutonOui)
        << periodes + "2 jour(s) pointé(s) du 07/04/2008 au 08/04/2008 (6 pointage(s))"
        << QList<qint32>{DateSerie(1, 4, 2008), DateSerie(2, 4, 2008), DateSerie(7, 4, 2008),
                         DateSerie(8, 4, 2008), DateSerie(9, 4, 2008)};
    QTest::newRow("deux jours pointés: Non")
        << DateSerie(7, 4, 2008) << DateSerie(9, 4, 2008) << 0 << int(BoutonNon)
        << periodes + "2 jour(s) pointé(s) du 07/04/2008 au 08/04/2008 (6 pointage(s))" << QList<qint32>{};
    // Only 10/04 is punched inside the period, so the message says "le" and gives a single date.
    QTest::newRow("un jour pointé") << DateSerie(10, 4, 2008) << DateSerie(12, 4, 2008) << 0 << int(BoutonOui)
                                    << periodes + "1 jour(s) pointé(s) le 10/04/2008 (4 pointage(s))"
                                    << QList<qint32>{DateSerie(1, 4, 2008), DateSerie(2, 4, 2008),
                                                     DateSerie(10, 4, 2008)};
    // A period over a day with no punches is saved without asking.
    QTest::newRow("jour sans pointage: pas de question")
        << DateSerie(9, 4, 2008) << DateSerie(9, 4, 2008) << 0 << 0 << QString()
        << QList<qint32>{DateSerie(1, 4, 2008), DateSerie(2, 4, 2008), DateSerie(9, 4, 2008)};
    // Days that are already inactive are not counted again, so no question is asked.
    QTest::newRow("jours déjà inactifs: pas de question")
        << DateSerie(31, 3, 2008) << DateSerie(2, 4, 2008) << 0 << 0 << QString()
        << QList<qint32>{DateSerie(1, 4, 2008), DateSerie(2, 4, 2008)};
    // Moving the hire date to 09/04 makes 07/04 and 08/04 fall before it. The hire day itself
    // stays active.
    QTest::newRow("embauche après des jours pointés")
        << 0 << 0 << DateSerie(9, 4, 2008) << int(BoutonOui)
        << QStringLiteral("Avec les dates de travail de cette fiche, 2 jour(s) pointé(s) du 07/04/2008 au "
                          "08/04/2008 (6 pointage(s))")
        << QList<qint32>{DateSerie(1, 4, 2008), DateSerie(2, 4, 2008), DateSerie(7, 4, 2008),
                         DateSerie(8, 4, 2008)};
    // Period 10/04 (4 punches) and hire date 08/04, which excludes 07/04 (4 punches): 2 days, 8
    // punches, named from the first date to the last.
    QTest::newRow("période et embauche")
        << DateSerie(10, 4, 2008) << DateSerie(10, 4, 2008) << DateSerie(8, 4, 2008) << int(BoutonNon)
        << QStringLiteral("Avec les périodes d'inactivité et les dates de travail de cette fiche, 2 jour(s) "
                          "pointé(s) du 07/04/2008 au 10/04/2008 (8 pointage(s))")
        << QList<qint32>{};
}

// Before dates or periods put days holding punches out of the reports, the form asks, naming
// them; on No nothing is written.
void TestSaisiePersonnel::joursPointesRendusInactifs() {
    QFETCH(qint32, debut);
    QFETCH(qint32, fin);
    QFETCH(qint32, embauche);
    QFETCH(int, reponse);
    QFETCH(QString, question);
    QFETCH(QList<qint32>, inactifs);

    PERSONNEL p = EmployeDe2008(9, QStringLiteral("BLANC"), QStringLiteral("Eve"), QStringLiteral("M9"));
    // An existing period already covers 01/04 and 02/04.
    p.PERIODE_INACTIVITE_DEBUT[0] = DateSerie(1, 4, 2008);
    p.PERIODE_INACTIVITE_FIN[0] = DateSerie(2, 4, 2008);
    ajouter(p);
    for (const POINTVAL& j :
         {AvecPointages(p, DateSerie(1, 4, 2008), {480, 720}),
          AvecPointages(p, DateSerie(2, 4, 2008), {480, 720}),
          AvecPointages(p, DateSerie(7, 4, 2008), {480, 720, 780, 1020}),
          AvecPointages(p, DateSerie(8, 4, 2008), {480, 720}), JourVide(p, DateSerie(9, 4, 2008)),
          AvecPointages(p, DateSerie(10, 4, 2008), {480, 720, 780, 1020})}) {
        // Each record is stored with the inactive flag that the current data implies, so 01/04 and
        // 02/04 start inactive.
        POINTVAL marque = j;
        marque.INACTIF = JourInactif(p, j.DATE) ? 1 : 0;
        ajouterJournee(marque);
    }
    // A snapshot for checking that a No answer leaves the day records untouched.
    const QList<POINTVAL> avant = Journees(**m_d, 9);
    choisir(9);

    // The answer is given ahead of the question; rows that expect no question give none.
    if (reponse) Dialogue::repondre(reponse);
    QString avis;
    bool restee = false;
    const ResultatFiche r = lancer(
        DemandeFiche::Modification,
        [&](SaisiePersonnel& f) {
            if (embauche) ChoisirParCalendrier(&f, "calDateEmbauche", embauche);
            if (debut) {
                Taper(Controle<QLineEdit>(&f, "debutInactivite"), DateEnTexte(debut));
                Taper(Controle<QLineEdit>(&f, "finInactivite"), DateEnTexte(fin));
                Controle<QPushButton>(&f, "ajouterPeriode")->click();
            }
            Controle<QPushButton>(&f, "ok")->click();
            // The notice is read after OK, while the form may still be open.
            avis = Controle<QLabel>(&f, "avis")->text();
        },
        &restee);

    const QList<MessageBoite> montres = Dialogue::montres();
    if (question.isEmpty()) {
        QVERIFY(montres.isEmpty());
    } else {
        QCOMPARE(montres.size(), 1);
        const MessageBoite& m = montres.first();
        QCOMPARE(m.titre, QStringLiteral("Jours pointés rendus inactifs"));
        QCOMPARE(m.texte,
                 question + QStringLiteral(" deviennent inactifs : leurs heures ne compteront plus dans "
                                           "les états ni dans les exports.\n\nEnregistrer quand même?"));
        QCOMPARE(m.boutons, BoutonOui | BoutonNon);
        // No is the default button, so confirming by reflex writes nothing.
        QCOMPARE(m.defaut, int(BoutonNon));
    }

    // On No the form stays open, says nothing was saved, and neither the employee nor the day
    // records change.
    if (reponse == BoutonNon) {
        QVERIFY(restee);
        QVERIFY(!r.faite);
        QVERIFY2(avis.startsWith(QStringLiteral("Rien n'a été enregistré")), qPrintable(avis));
        QCOMPARE(Employes(**m_d), QList<PERSONNEL>{p});
        QCOMPARE(Journees(**m_d, 9), avant);
        return;
    }
    QVERIFY(!restee);
    QVERIFY(r.faite);
    const QList<POINTVAL> apres = Journees(**m_d, 9);
    QList<qint32> marques;
    for (const POINTVAL& j : apres) {
        // The inactive dates are collected in key order, for comparison with the expected list.
        if (j.INACTIF) marques << j.DATE;
        // Punches are never touched, only the flag.
        for (const POINTVAL& a : avant)
            if (a.DATE == j.DATE) QCOMPARE(j.POINTAGE_UTILISATEUR, a.POINTAGE_UTILISATEUR);
    }
    QCOMPARE(marques, inactifs);
}

void TestSaisiePersonnel::marquageDepuisQuatreVingtDixJours() {
    const qint32 aujourdhui = DateSerie(16, 4, 2008);
    lancer(DemandeFiche::Insertion, [&](SaisiePersonnel& f) {
        Controle<QSpinBox>(&f, "carte")->setValue(42);
        Controle<QLineEdit>(&f, "nom")->setText(QStringLiteral("DUPONT"));
        // Hired 200 days back, but day records only go back 90 days.
        ChoisirParCalendrier(&f, "calDateEmbauche", aujourdhui - 200);
        QCOMPARE(Controle<QLineEdit>(&f, "dateEmbauche")->text(), DateEnTexte(aujourdhui - 200));
        Controle<QPushButton>(&f, "ok")->click();
    });
    const QList<POINTVAL> jours = Journees(**m_d, 42);
    // From 90 days back up to Sunday 20/04/2008, one empty active record a day.
    QCOMPARE(jours.size(), 90 + 4 + 1);
    QCOMPARE(jours.first().DATE, aujourdhui - 90);
    QCOMPARE(jours.last().DATE, DateSerie(20, 4, 2008));
    for (const POINTVAL& v : jours) {
        QCOMPARE(v.MATRICULE, QStringLiteral("0000000042"));
        QCOMPARE(v.NOM, QStringLiteral("DUPONT"));
        QCOMPARE(v.INACTIF, quint8(0));
        // The first punch slot holds the empty marker on every created record.
        QCOMPARE(v.POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
    }
}

void TestSaisiePersonnel::marquageApresChangementDEmbauche() {
    // Hired on 01/01/2008 with a day record on 30/04/2008; hired instead on 01/04/2008.
    PERSONNEL p = EmployeDe2008(9, QStringLiteral("BLANC"), QStringLiteral("Eve"), QStringLiteral("M9"));
    ajouter(p);
    // A day on 01/03, before the new hire date, and one on 30/04, after the Sunday.
    ajouterJournee(p, DateSerie(1, 3, 2008));
    ajouterJournee(p, DateSerie(30, 4, 2008));
    choisir(9);
    const ResultatFiche reponse = lancer(DemandeFiche::Modification, [&](SaisiePersonnel& f) {
        // Hiring moves later, to 01/04.
        ChoisirParCalendrier(&f, "calDateEmbauche", DateSerie(1, 4, 2008));
        Controle<QPushButton>(&f, "ok")->click();
    });
    QVERIFY(reponse.faite);
    const QList<POINTVAL> jours = Journees(**m_d, 9);
    // Days before the new hire date are inactive; every day from 01/04 to 30/04 has its record.
    QCOMPARE(jours.first().DATE, DateSerie(1, 3, 2008));
    QCOMPARE(jours.first().INACTIF, quint8(1));
    // The 01/03 record plus one per day from 01/04 to 30/04. No record is created before the new
    // hire date.
    QCOMPARE(jours.size(), 1 + 30);
    QCOMPARE(jours[1].DATE, DateSerie(1, 4, 2008));
    QCOMPARE(jours.last().DATE, DateSerie(30, 4, 2008));
    for (int i = 1; i < jours.size(); ++i)
        QCOMPARE(jours[i].INACTIF, quint8(0));
}

void TestSaisiePersonnel::pasDeMarquageSansChangementDEmploi() {
    PERSONNEL p = EmployeDe2008(9, QStringLiteral("BLANC"), QStringLiteral("Eve"), QStringLiteral("M9"));
    ajouter(p);
    choisir(9);
    const ResultatFiche reponse = lancer(DemandeFiche::Modification, [&](SaisiePersonnel& f) {
        // Only the message changes; the employment dates stay as stored.
        Controle<QLineEdit>(&f, "message")->setText(QStringLiteral("Bonjour Eve"));
        Controle<QPushButton>(&f, "ok")->click();
    });
    QVERIFY(reponse.faite);
    QCOMPARE(Employes(**m_d).first().MESSAGE, QStringLiteral("Bonjour Eve"));
    // Without a change to the employment dates, no day records are created.
    QVERIFY(Journees(**m_d, 9).isEmpty());
}

void TestSaisiePersonnel::annulerNEcritRien() {
    const ResultatFiche reponse = lancer(DemandeFiche::Insertion, [&](SaisiePersonnel& f) {
        Controle<QSpinBox>(&f, "carte")->setValue(42);
        // Even with a period added and the hire date changed, cancelling writes nothing, creates
        // no day records and asks nothing.
        Controle<QPushButton>(&f, "ajouterPeriode")->click();
        ChoisirParCalendrier(&f, "calDateEmbauche", DateSerie(1, 1, 2008));
        Controle<QPushButton>(&f, "annuler")->click();
    });
    QVERIFY(!reponse.faite);
    QVERIFY(Employes(**m_d).isEmpty());
    QVERIFY(Journees(**m_d, 42).isEmpty());
    QVERIFY(Dialogue::montres().isEmpty());
}

void TestSaisiePersonnel::modificationSansChangement() {
    const PERSONNEL p =
        EmployeDe2008(9, QStringLiteral("BLANC"), QStringLiteral("Eve"), QStringLiteral("M9"));
    ajouter(p);
    choisir(9);
    // Another station changes the record: a write from the form would be refused with 89.
    auto autre = m_d->autreSession();
    autre->acquerir(autre->personnel);
    autre->personnel.tampon.CARTE = 9;
    QCOMPARE(autre->personnel.lire(PER::K_CARTE), int(FichierOk));
    autre->personnel.tampon.MESSAGE = QStringLiteral("ailleurs");
    // The rewrite goes through a second session, so the form's copy of the record is now out of
    // date.
    QCOMPARE(autre->personnel.reecrire(), int(FichierOk));
    autre->liberer(autre->personnel);

    // OK with nothing edited.
    const ResultatFiche reponse = lancer(
        DemandeFiche::Modification, [&](SaisiePersonnel& f) { Controle<QPushButton>(&f, "ok")->click(); });
    // Nothing changed in the form: it closes without writing, so no conflict is reported.
    QVERIFY(reponse.faite);
    QVERIFY(Dialogue::montres().isEmpty());
    // The other station's message survives, because the form never wrote.
    QCOMPARE(Employes(**m_d).first().MESSAGE, QStringLiteral("ailleurs"));
}

void TestSaisiePersonnel::renommageReporteDansLesJournees() {
    const PERSONNEL p =
        EmployeDe2008(9, QStringLiteral("BLANC"), QStringLiteral("Eve"), QStringLiteral("M9"));
    ajouter(p);
    ajouterJournee(p, DateSerie(1, 4, 2008));
    ajouterJournee(p, DateSerie(2, 4, 2008));
    choisir(9);
    const ResultatFiche reponse = lancer(DemandeFiche::Modification, [&](SaisiePersonnel& f) {
        QCOMPARE(Controle<QLineEdit>(&f, "nom")->text(), QStringLiteral("BLANC"));
        // The new name must also reach every existing day record of the card.
        Controle<QLineEdit>(&f, "nom")->setText(QStringLiteral("NOIR"));
        Controle<QPushButton>(&f, "ok")->click();
    });
    QVERIFY(reponse.faite);
    QCOMPARE(Employes(**m_d).first().NOM, QStringLiteral("NOIR"));
    const QList<POINTVAL> jours = Journees(**m_d, 9);
    QCOMPARE(jours.size(), 2);
    for (const POINTVAL& v : jours)
        QCOMPARE(v.NOM, QStringLiteral("NOIR"));
}

void TestSaisiePersonnel::versionDUneAutreStation() {
    const PERSONNEL p =
        EmployeDe2008(9, QStringLiteral("BLANC"), QStringLiteral("Eve"), QStringLiteral("M9"));
    ajouter(p);
    ajouterJournee(p, DateSerie(1, 4, 2008));
    choisir(9);

    QString nomMontre;
    bool restee = false;
    const ResultatFiche reponse = lancer(
        DemandeFiche::Modification,
        [&](SaisiePersonnel& f) {
            // Meanwhile another station renames him, carrying the name into his day records.
            auto autre = m_d->autreSession();
            autre->acquerir(autre->personnel);
            autre->personnel.tampon.CARTE = 9;
            QCOMPARE(autre->personnel.lire(PER::K_CARTE), int(FichierOk));
            autre->personnel.surveiller();
            // The identity before the rename, which `MettreAJourPersonnel` uses to carry the new
            // name into the day records.
            const IdentiteEmploye avant = IdentiteEmploye::de(autre->personnel.tampon);
            autre->personnel.tampon.NOM = QStringLiteral("GRIS");
            QCOMPARE(MettreAJourPersonnel(*autre, avant), int(MiseAJourFaite));
            autre->liberer(autre->personnel);

            Controle<QLineEdit>(&f, "message")->setText(QStringLiteral("premier essai"));
            // Refused because the record changed since the form read it. The form then shows the
            // other station's version, GRIS.
            Controle<QPushButton>(&f, "ok")->click();
            nomMontre = Controle<QLineEdit>(&f, "nom")->text();
            // The form now works on that version: a second OK writes over it.
            Controle<QLineEdit>(&f, "nom")->setText(QStringLiteral("ROUX"));
            // This OK is based on the reloaded version, so it succeeds.
            Controle<QPushButton>(&f, "ok")->click();
        },
        &restee);
    QCOMPARE(nomMontre, QStringLiteral("GRIS"));
    QVERIFY(Messages().contains(
        QStringLiteral("Erreur en modification | Cet enregistrement a été modifié par une autre station.")));
    QVERIFY(!restee);
    QVERIFY(reponse.faite);
    QCOMPARE(Employes(**m_d).first().NOM, QStringLiteral("ROUX"));
    // The day record follows the identity he had when the form wrote.
    QCOMPARE(Journees(**m_d, 9).first().NOM, QStringLiteral("ROUX"));
}

void TestSaisiePersonnel::suppression_data() {
    QTest::addColumn<int>("bouton");
    QTest::addColumn<bool>("supprime");

    QTest::newRow("OK") << int(BoutonOK) << true;
    QTest::newRow("Annuler") << int(BoutonAnnuler) << false;
}

void TestSaisiePersonnel::suppression() {
    QFETCH(int, bouton);
    QFETCH(bool, supprime);

    const PERSONNEL p =
        EmployeDe2008(9, QStringLiteral("BLANC"), QStringLiteral("Eve"), QStringLiteral("M9"));
    ajouter(p);
    ajouter(EmployeDe2008(10, QStringLiteral("VERT"), QStringLiteral("Ali"), QStringLiteral("M10")));
    ajouterJournee(p, DateSerie(1, 4, 2008));
    ajouterJournee(p, DateSerie(2, 4, 2008));
    choisir(9);
    // The answer to the confirmation is given before the request.
    Dialogue::repondre(bouton);
    // Never shown: no driver needed.
    const ResultatFiche reponse = SaisiePersonnel::executer(**m_d, {DemandeFiche::Suppression, m_choisi});
    QCOMPARE(reponse.faite, supprime);
    QCOMPARE(Messages().first(),
             QStringLiteral("Confirmer suppression | L'enregistrement sélectionné (carte 9, BLANC Eve) va "
                            "être supprimé. Cliquez OK pour confirmer votre intention."));
    // Only card 9 is removed; card 10 stays.
    QCOMPARE(Employes(**m_d).size(), supprime ? 1 : 2);
    // The deleted employee's day records go with him.
    QCOMPARE(Journees(**m_d, 9).size(), supprime ? 0 : 2);
    QCOMPARE(ListeFenetres::instance().nombre(), 1); // the summary alone: the form never opened
}

void TestSaisiePersonnel::terminauxEnService() {
    PERSONNEL p = EmployeDe2008(9, QStringLiteral("BLANC"), QStringLiteral("Eve"), QStringLiteral("M9"));
    // Terminal 2 is the only authorization, and `init` does not mark terminal 2 as in use.
    p.AUTORISATION.fill(0);
    p.AUTORISATION[1] = 1; // terminal 2, not in use
    ajouter(p);
    choisir(9);
    QList<bool> actives;
    lancer(DemandeFiche::Modification, [&](SaisiePersonnel& f) {
        for (int n = 1; n <= 16; ++n)
            actives
                << Controle<QCheckBox>(&f, qPrintable(QStringLiteral("autorisation%1").arg(n)))->isEnabled();
        Controle<QCheckBox>(&f, "autorisation3")->setChecked(true);
        Controle<QPushButton>(&f, "ok")->click();
    });
    // Boxes 1 and 3 are enabled, the terminals marked in use in `init`.
    QList<bool> attendu(16, false);
    attendu[0] = attendu[2] = true;
    QCOMPARE(actives, attendu);
    const PERSONNEL lu = Employes(**m_d).first();
    // An authorization on a disabled box is kept as stored.
    QCOMPARE(lu.AUTORISATION[1], quint8(1)); // kept, though its box is disabled
    QCOMPARE(lu.AUTORISATION[2], quint8(1));
    // Box 1 was enabled but never checked, so it stays 0.
    QCOMPARE(lu.AUTORISATION[0], quint8(0));
}

void TestSaisiePersonnel::sansParametres() {
    Donnees& d = **m_d;
    // `init` wrote the only parameter record, so the first `suivant` from the start reads it for
    // deletion.
    d.parametre.positionnerDebut();
    QCOMPARE(d.parametre.suivant(), int(FichierOk));
    QCOMPARE(d.parametre.supprimer(), int(FichierOk));
    SaisiePersonnel f(d, {DemandeFiche::Insertion, {}});
    // With no parameter record, the form reports nothing to show and no result, and it leaves
    // POINTVAL with no outstanding acquisition.
    QVERIFY(!f.aAfficher());
    QVERIFY(!f.resultat().faite);
    QCOMPARE(d.compteur(d.pointval), 0);
}

void TestSaisiePersonnel::employeDisparu_data() {
    QTest::addColumn<int>("requete");
    QTest::newRow("Modification") << int(DemandeFiche::Modification);
    QTest::newRow("Suppression") << int(DemandeFiche::Suppression);
}

// Another station deleted the selected employee: the form neither opens nor asks anything.
void TestSaisiePersonnel::employeDisparu() {
    QFETCH(int, requete);
    ajouter(EmployeDe2008(9, QStringLiteral("BLANC"), QStringLiteral("Eve"), QStringLiteral("M9")));
    choisir(9);
    Donnees& d = **m_d;
    // The record at the chosen place is read back and deleted, as another station would do it.
    QCOMPARE(d.personnel.relire(m_choisi), int(FichierOk));
    QCOMPARE(d.personnel.supprimer(), int(FichierOk));
    const ResultatFiche r = SaisiePersonnel::executer(d, {DemandeFiche::Requete(requete), m_choisi});
    QVERIFY(!r.faite);
    // No confirmation or error is shown, and no window is listed besides the summary.
    QVERIFY(Messages().isEmpty());
    QCOMPARE(ListeFenetres::instance().nombre(), 1);
}

// The form reads the parameters for itself: what other windows hold in the shared buffer stays.
void TestSaisiePersonnel::tamponDesParametresIntact() {
    Donnees& d = **m_d;
    // The shared buffer is given contents that differ from the stored record, including
    // TERMINAL[0] at 0.
    d.parametre.effacerTampon();
    d.parametre.tampon.TABPERSONNEL = 3;
    SaisiePersonnel f(d, {DemandeFiche::Insertion, {}});
    QVERIFY(f.aAfficher());
    // After construction the buffer still holds what was put in it, so the form read the
    // parameters into its own copy.
    QCOMPARE(d.parametre.tampon.TABPERSONNEL, quint8(3));
    QCOMPARE(d.parametre.tampon.TERMINAL[0], quint8(0));
    f.annuler();
}

void TestSaisiePersonnel::bullesDesChamps() {
    SaisiePersonnel f(**m_d, {DemandeFiche::Insertion, {}});
    // Prompt, in the order of the form, and the tip of the control it leads to.
    const QList<QPair<QString, QString>> attendu{
        {"&Numéro de carte:", "Numéro de la carte de 1 à 9999"},
        {"&Nom:", "Nom de l'employé sur 20 caractères"},
        {"&Prénom:", "Prénom de l'employé sur 15 caractères"},
        {"&Matricule:", "Matricule alphanumérique sur 10 caractères"},
        {"&Arrondi d'entrée:", "Sélectionne l'arrondi d'entrée de 0 à 60 minutes"},
        {"&Arrondi de sortie:", "Sélectionne l'arrondi de sortie de 0 à 60 minutes"},
        {"&Tolérance d'entrée:", "Délai de tolérance sur l'entrée de 0 à 15 minutes"},
        {"&Tolérance de sortie:", "Délai de tolérance sur la sortie de 0 à 15 minutes"},
        {"&Décalage d'entrée:", "Décalage de l'heure d'entrée de 0 à 59"},
        {"&Décalage de sortie:", "Décalage de l'heure de sortie de 0 à 59"},
        {"&Arrondi du total de la semaine:", "Sélectionne l'arrodi de semaine"},
        {"Seuil &hebdomadaire:",
         "Seuil des heures normales de la semaine propre à l'employé (temps partiel), de "
         "0.01 à 99.59 ; vide : celui des paramètres"},
        {"&Décalage minuit:", "Décalage fixe du point minuit de 0.00 à 12.00"},
        {"&Extension de journée:", "Extension maximum de la journée sur le lendemain de 0.00 à 14.00"},
        {"&Nombre de pointages théoriques par jour:", "Nombre de pointages par jour de 2 à 14"},
        {"&Message:", "Message sur 16 caractères"},
        {"&Premier jour:", "Sélectionne le premier jour d'émission du message"},
        {"&Dernier jour:", "Sélectionne le dernier jour d'émission du message"},
        {"&Premier jour de travail:", "Sélectionne le premier jour de travail"},
        {"&Dernier jour de travail:", "Sélectionne le dernier jour de travail"},
        {"&Début d'inactivité:", "Sélectionne le premier jour d'inactivité"},
        {"&Fin d'inactivité:", "Sélectionne le dernier jour d'inactivité"},
        {"&Pointeuses autorisées:", "Terminaux autorisés"},
    };
    QList<QPair<QString, QString>> vus;
    // Only labels that have a buddy are kept, each paired with its control's tooltip.
    for (QLabel* l : f.findChildren<QLabel*>())
        if (l->buddy()) vus.append({l->text(), l->buddy()->toolTip()});
    QCOMPARE(vus, attendu);
    QCOMPARE(Controle<QPushButton>(&f, "ajouterPeriode")->toolTip(),
             QStringLiteral("Ajouter la période d'inactivité à la liste"));
    QCOMPARE(Controle<QPushButton>(&f, "supprimerPeriode")->text(),
             QStringLiteral("&Supprimer la période sélectionnée"));
    // The theoretical punches-per-day list offers seven choices.
    QCOMPARE(Controle<QComboBox>(&f, "nombre")->count(), 7);
    f.annuler();
}

// Creates the application object the widgets need and runs every private slot.
QTEST_MAIN(TestSaisiePersonnel)
#include "tst_saisiepersonnel.moc"
