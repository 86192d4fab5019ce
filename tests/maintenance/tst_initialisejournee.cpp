/*
 * Drives the day-initialisation window on two employees hired long before, and leaving long after,
 * the fixed Wednesday clock. One slot lets the window run to the end and then checks the records
 * it wrote, that the file counters are back to zero and that the window deletes itself. The other
 * slot closes the window at once and checks that nothing is written afterwards.
 */
#include "donneestemp.h"
#include "essaifenetres.h"
#include "horlogefixe.h"
#include "maintenance/ui/initialisejournee.h"
#include "punches/dates.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

class TstInitialiseJournee : public EssaiFenetres {
    Q_OBJECT

public:
    TstInitialiseJournee()
        : EssaiFenetres(QDateTime(QDate(2008, 4, 16), QTime(8, 0))) {}

private slots:
    void seLanceEtSeFermeSeule();
    void fermerAvantLeDeuxiemeTic();

private:
    void preparer() override;
    // Holds the day file just long enough to count its records, so the counters the slots check
    // are left as they were.
    qint64 jours() {
        d().acquerir(d().pointval);
        const qint64 n = d().pointval.nombre();
        d().liberer(d().pointval);
        return n;
    }
};

void TstInitialiseJournee::preparer() {
    d().acquerir(d().personnel);
    for (int carte : {7, 42}) {
        PERSONNEL& per = d().personnel.tampon;
        per = PERSONNEL{};
        per.CARTE = static_cast<qint16>(carte);
        per.NOM = QStringLiteral("Nom%1").arg(carte);
        per.MATRICULE = QString::number(carte);
        per.DATE_EMBAUCHE = TexteEnDate(QStringLiteral("01/01/2000"));
        per.DATE_DEBAUCHE = TexteEnDate(QStringLiteral("31/12/2099"));
        QCOMPARE(d().personnel.ajouter(), int(FichierOk));
    }
    d().liberer(d().personnel);
}

// Registered above the home window, deaf to the close notification, it does the work on its
// own and leaves the list, so the main menu comes back.
void TstInitialiseJournee::seLanceEtSeFermeSeule() {
    QWidget principale;
    ListeFenetres::instance().ajouter(&principale, QStringLiteral("FenetrePrincipale"));
    // The QPointer turns null when the window deletes itself, which the final check waits for.
    QPointer<InitialiseJournee> fenetre = new InitialiseJournee(d());
    QSignalSpy fermee(fenetre.data(), &FenetreTravail::fermee);
    fenetre->demarrer();
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("InitialiseJournee"));
    // While it runs, the window holds the day file open once.
    QCOMPARE(d().compteur(d().pointval), 1);

    Notification::poster(fenetre, Notification::Fermer);
    // The posted close request is delivered at once; the running window ignores it and stays open.
    QCoreApplication::sendPostedEvents(fenetre, Notification::Fermer);
    QVERIFY(fenetre && fenetre->estOuverte());

    QVERIFY(fermee.wait(10000));
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));
    // Two employees times the 98-day period.
    QCOMPARE(jours(), qint64(2 * 98));
    QCOMPARE(d().compteur(d().pointval), 0);
    QCOMPARE(d().compteur(d().personnel), 0);
    QTRY_VERIFY(!fenetre); // a started window is deleted once closed
}

void TstInitialiseJournee::fermerAvantLeDeuxiemeTic() {
    QPointer<InitialiseJournee> fenetre = new InitialiseJournee(d());
    fenetre->demarrer();
    auto* barre = fenetre->findChild<QProgressBar*>(QStringLiteral("barre"));
    QVERIFY(barre);
    QVERIFY(fenetre->findChild<QPushButton*>(QStringLiteral("lancer")));
    fenetre->findChild<QPushButton*>(QStringLiteral("Fermer"))->click();
    QTRY_VERIFY(!fenetre);
    // Waiting three timer periods gives any pending tick time to fire; none of them may add a
    // record after the close.
    QTest::qWait(3 * InitialiseJournee::PeriodeMinuterie);
    QCOMPARE(jours(), qint64(0));
    QCOMPARE(ListeFenetres::instance().nombre(), 0);
}

QTEST_MAIN(TstInitialiseJournee)
#include "tst_initialisejournee.moc"
