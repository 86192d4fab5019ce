/*
 * Tests the logic that creates empty day records for each employee over a period of whole weeks
 * around a fixed Wednesday, without any window. Each slot gets fresh temporary data, and init
 * holds the staff and day files open. Employees and existing records go in through ajouter. Then
 * initialiser, or the step-by-step calls, run. jours and jour read a card's records back through
 * the card-and-date key. The returned report counts employees and the records created, marked
 * inactive, reactivated and failed.
 */
#include "donneestemp.h"
#include "employes.h"
#include "maintenance/initialisejournee.h"
#include "punches/dates.h"
#include "punches/regles.h"
#include "store/fichiers.h"

#include <QTest>
#include <memory>

namespace {

const qint32 AUJOURDHUI = D(QStringLiteral("16/04/2008")); // a Wednesday

} // namespace

class TstInitialisation : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void periode_data();
    void periode();
    void chaqueJourDeLaPeriode();
    void embaucheAujourdhui();
    void debaucheArreteLesCreations();
    void periodeInactiviteMarqueSansCreer();
    void periodeRetireeReactive();
    void horsPeriodeIntact();
    void deuxLancementsMemeResultat();
    void fichiersRendus();

private:
    Donnees& d() { return **m_d; }
    void ajouter(const PERSONNEL& per) {
        d().personnel.tampon = per;
        QCOMPARE(d().personnel.ajouter(), int(FichierOk));
    }
    void ajouter(const POINTVAL& pov) {
        d().pointval.tampon = pov;
        QCOMPARE(d().pointval.ajouter(), int(FichierOk));
    }
    // The day records of a card, in date order.
    QList<POINTVAL> jours(int carte) {
        QList<POINTVAL> l;
        // Walks the whole file in card-and-date key order and keeps only this card's records, so
        // the list comes out sorted by date.
        d().pointval.positionnerCle(POV::K_CARTE_DATE);
        while (d().pointval.suivant() == FichierOk)
            if (d().pointval.tampon.CARTE == carte) l.append(d().pointval.tampon);
        return l;
    }
    POINTVAL jour(int carte, const QString& date) {
        for (const POINTVAL& p : jours(carte))
            if (p.DATE == D(date)) return p;
        // A default record, with DATE 0, stands for a day that has no record.
        return {};
    }

    std::unique_ptr<DonneesTemp> m_d;
};

void TstInitialisation::init() {
    m_d = std::make_unique<DonneesTemp>();
    d().acquerir(d().personnel);
    d().acquerir(d().pointval);
}

void TstInitialisation::cleanup() {
    m_d.reset();
}

void TstInitialisation::periode_data() {
    QTest::addColumn<QString>("aujourdhui");
    QTest::addColumn<QString>("premier");
    QTest::addColumn<QString>("dernier");
    QTest::addColumn<int>("jours");

    // Each count is last minus first plus one, and every period runs from a Monday to a Sunday: 98
    // days is fourteen weeks.
    QTest::newRow("mercredi") << "16/04/2008"
                              << "14/01/2008"
                              << "20/04/2008" << 98;
    QTest::newRow("lundi") << "14/04/2008"
                           << "14/01/2008"
                           << "20/04/2008" << 98;
    // When the day is a Sunday, the period ends on that day and is one week shorter, 91 days.
    QTest::newRow("dimanche") << "20/04/2008"
                              << "21/01/2008"
                              << "20/04/2008" << 91;
    // The period may begin in the previous year.
    QTest::newRow("au passage de l'année") << "03/01/2008"
                                           << "01/10/2007"
                                           << "06/01/2008" << 98;
}

void TstInitialisation::periode() {
    QFETCH(QString, aujourdhui);
    QFETCH(QString, premier);
    QFETCH(QString, dernier);
    QFETCH(int, jours);

    qint32 p = 0, d = 0;
    PeriodeInitialisation(D(aujourdhui), &p, &d);
    QCOMPARE(DateEnTexte(p), premier);
    QCOMPARE(DateEnTexte(d), dernier);
    QCOMPARE(d - p + 1, jours);
    QCOMPARE(JourSemaine(p), 1);
    QCOMPARE(JourSemaine(d), 0);
}

void TstInitialisation::chaqueJourDeLaPeriode() {
    ajouter(Employe(7));
    ajouter(Employe(42, QStringLiteral("Martin")));
    const BilanInitialisation bilan = InitialiseJourneeLogique::initialiser(d(), AUJOURDHUI);
    QCOMPARE(bilan.employes, 2);
    // Each of the two employees gets a record for every one of the 98 days.
    QCOMPARE(bilan.crees, 2 * 98);
    const QList<POINTVAL> l = jours(42);
    QCOMPARE(l.size(), 98);
    QCOMPARE(l.first().DATE, D(QStringLiteral("14/01/2008")));
    QCOMPARE(l.last().DATE, D(QStringLiteral("20/04/2008")));
    // A created record is exactly JourVide for its employee and day.
    QCOMPARE(l.last(), JourVide(Employe(42, QStringLiteral("Martin")), D(QStringLiteral("20/04/2008"))));
}

void TstInitialisation::embaucheAujourdhui() {
    PERSONNEL nouveau = Employe(42);
    nouveau.DATE_EMBAUCHE = AUJOURDHUI;
    ajouter(nouveau);
    InitialiseJourneeLogique::initialiser(d(), AUJOURDHUI);
    const QList<POINTVAL> l = jours(42);
    // An employee hired on the Wednesday gets records only from that day to the period's Sunday:
    // five days, all active.
    QCOMPARE(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        QCOMPARE(l[i].DATE, AUJOURDHUI + i);
        QCOMPARE(int(l[i].INACTIF), 0);
    }
}

void TstInitialisation::debaucheArreteLesCreations() {
    PERSONNEL parti = Employe(42);
    parti.DATE_DEBAUCHE = D(QStringLiteral("01/03/2008"));
    ajouter(parti);
    InitialiseJourneeLogique::initialiser(d(), AUJOURDHUI);
    const QList<POINTVAL> l = jours(42);
    // 18 January days from the period's first Monday, plus the 29 days of a leap-year February,
    // plus the leaving day itself, which still gets a record.
    QCOMPARE(l.size(), 18 + 29 + 1); // 14/01 to 01/03/2008
    QCOMPARE(l.last().DATE, D(QStringLiteral("01/03/2008")));
}

// Last week's existing records are marked inactive; the days without a record get none.
void TstInitialisation::periodeInactiviteMarqueSansCreer() {
    PERSONNEL absent = Employe(42);
    absent.PERIODE_INACTIVITE_DEBUT[0] = D(QStringLiteral("07/04/2008"));
    absent.PERIODE_INACTIVITE_FIN[0] = D(QStringLiteral("13/04/2008"));
    ajouter(absent);
    const POINTVAL pointe = AvecPointages(absent, D(QStringLiteral("08/04/2008")), {480, 720});
    ajouter(pointe);

    const BilanInitialisation bilan = InitialiseJourneeLogique::initialiser(d(), AUJOURDHUI);
    // Only the record that already existed inside the inactivity period counts as marked.
    QCOMPARE(bilan.inactives, 1);
    // The seven inactive days get no new record, but the one already there is kept.
    QCOMPARE(jours(42).size(), 98 - 7 + 1);
    POINTVAL attendu = pointe;
    attendu.INACTIF = 1;
    QCOMPARE(jour(42, QStringLiteral("08/04/2008")), attendu); // punches and total kept
    for (const char* vide : {"07/04/2008", "09/04/2008", "13/04/2008"})
        QCOMPARE(jour(42, QString::fromLatin1(vide)).DATE, 0);
    // The Monday after the inactivity period is active again.
    QCOMPARE(int(jour(42, QStringLiteral("14/04/2008")).INACTIF), 0);
}

void TstInitialisation::periodeRetireeReactive() {
    const PERSONNEL per = Employe(42);
    ajouter(per);
    POINTVAL marque = AvecPointages(per, D(QStringLiteral("10/04/2008")), {480, 720});
    marque.INACTIF = 1;
    ajouter(marque);

    // A record marked inactive, with no inactivity period covering it, is set back to active and
    // keeps its punches.
    const BilanInitialisation bilan = InitialiseJourneeLogique::initialiser(d(), AUJOURDHUI);
    QCOMPARE(bilan.reactives, 1);
    POINTVAL attendu = marque;
    attendu.INACTIF = 0;
    QCOMPARE(jour(42, QStringLiteral("10/04/2008")), attendu);
}

void TstInitialisation::horsPeriodeIntact() {
    PERSONNEL per = Employe(42);
    per.DATE_EMBAUCHE = D(QStringLiteral("01/04/2008"));
    ajouter(per);
    // Before the hire date and before the period: wrongly marked active, but out of reach.
    const POINTVAL ancien = AvecPointages(per, D(QStringLiteral("02/01/2008")), {480});
    ajouter(ancien);
    InitialiseJourneeLogique::initialiser(d(), AUJOURDHUI);
    QCOMPARE(jour(42, QStringLiteral("02/01/2008")), ancien);
    // Only the old record plus the 20 days from hire to the period's Sunday; no record is created
    // before the hire date.
    QCOMPARE(jours(42).size(), 1 + 20); // 01/04 to 20/04
}

void TstInitialisation::deuxLancementsMemeResultat() {
    PERSONNEL absent = Employe(42);
    absent.PERIODE_INACTIVITE_DEBUT[0] = D(QStringLiteral("07/04/2008"));
    absent.PERIODE_INACTIVITE_FIN[0] = D(QStringLiteral("13/04/2008"));
    ajouter(absent);
    ajouter(Employe(7, QStringLiteral("Martin")));
    ajouter(AvecPointages(absent, D(QStringLiteral("08/04/2008")), {480, 720}));

    InitialiseJourneeLogique::initialiser(d(), AUJOURDHUI);
    const QList<POINTVAL> premier = jours(42) + jours(7);
    const BilanInitialisation second = InitialiseJourneeLogique::initialiser(d(), AUJOURDHUI);
    // A second run on the same day finds nothing to create, mark, reactivate or fail, and leaves
    // the records identical.
    QCOMPARE(second.crees + second.inactives + second.reactives + second.echecs, 0);
    QCOMPARE(jours(42) + jours(7), premier);
}

void TstInitialisation::fichiersRendus() {
    ajouter(Employe(42));
    {
        InitialiseJourneeLogique init(d());
        init.ouvrir();
        // init already holds the day file once, and ouvrir takes it a second time.
        QCOMPARE(d().compteur(d().pointval), 2);
        init.commencer(AUJOURDHUI);
        QCOMPARE(init.nombre(), 1);
        // The test accepts the one employee being finished on either of two one-unit steps.
        QVERIFY(init.avancer(1) || init.avancer(1));
        QCOMPARE(init.compteur(), 1);
        // Left without terminer(): what was done is still written out.
    }
    // Leaving the scope gives back the hold the logic took, even though terminer was never called,
    // leaving only init's hold on each file.
    QCOMPARE(d().compteur(d().pointval), 1);
    QCOMPARE(d().compteur(d().personnel), 1);
    auto autre = (*m_d).autreSession();
    autre->acquerir(autre->pointval);
    // A second session reads the 98 records of the one employee, which shows they reached the
    // disk.
    QCOMPARE(autre->pointval.nombre(), qint64(98));
    autre->liberer(autre->pointval);
}

QTEST_GUILESS_MAIN(TstInitialisation)
#include "tst_initialisejourneelogique.moc"
