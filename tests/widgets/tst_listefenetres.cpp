/*
 * Qt Test suite for ListeFenetres alone, using plain Temoin widgets that log every notification
 * they receive. Posted notifications are turned into "name:type" strings in the shared journal, so
 * each test compares the order and targets of what the list sent. lister registers witnesses f1 to
 * fn, and f1, being first, plays the summary. traiter() delivers the posted events before the
 * journal is read, and init and cleanup reset the singleton, the journal and the witnesses.
 */
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QTest>

namespace {

// Every notification received, in order, by any Temoin, as "name:number".
QStringList journal;

class Temoin : public QWidget {
public:
    explicit Temoin(const QString& nom) { setObjectName(nom); }

protected:
    bool event(QEvent* e) override {
        const int type = e->type();
        // Catches the range from Accepter to RafraichirBoutons and any command number; returning
        // true marks the event handled instead of passing it to QWidget.
        if ((type >= Notification::Accepter && type <= Notification::RafraichirBoutons) ||
            Notification::numeroCommande(type) != 0) {
            journal << QStringLiteral("%1:%2").arg(objectName()).arg(type);
            return true;
        }
        // Logged as "repos" rather than its number, so the expected lists stay readable.
        if (type == Notification::Repositionner) {
            journal << objectName() + ":repos";
            return true;
        }
        return QWidget::event(e);
    }
};

void traiter() {
    // Delivers only events already posted, without timers or input, so the journal holds exactly
    // what the list posted.
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TestListeFenetres : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void passeAfficherMasquer_data();
    void passeAfficherMasquer();
    void enregistrerPrevientLeSommaire();
    void desenregistrerRemontreLaPrecedente();
    void desenregistrerHorsListeNeFaitRien();
    void retirerUneEntreeDuMilieu();
    void repositionnerDuPremierAuDernier();
    void fermerToutDuDernierAuPremierPuisVide();
    void fenetreDetruiteIgnoree();

private:
    QList<Temoin*> lister(int n);
    QList<Temoin*> m_temoins;
};

void TestListeFenetres::init() {
    ListeFenetres::instance().reinitialiser();
    journal.clear();
}

void TestListeFenetres::cleanup() {
    qDeleteAll(m_temoins);
    m_temoins.clear();
    ListeFenetres::instance().reinitialiser();
}

// Returns every witness created so far; each test calls it once, so that is exactly the new ones,
// owned by m_temoins until cleanup.
QList<Temoin*> TestListeFenetres::lister(int n) {
    for (int i = 1; i <= n; ++i) {
        auto* t = new Temoin(QStringLiteral("f%1").arg(i));
        m_temoins << t;
        ListeFenetres::instance().ajouter(t, t->objectName());
    }
    return m_temoins;
}

void TestListeFenetres::passeAfficherMasquer_data() {
    QTest::addColumn<int>("nombre");
    QTest::addColumn<QStringList>("attendu");

    const QString masquer = QString::number(Notification::Masquer);
    const QString afficher = QString::number(Notification::Afficher);
    // The summary alone is shown, never hidden; between it and the top everything is hidden.
    QTest::newRow("sommaire seul") << 1 << QStringList{"f1:" + afficher};
    QTest::newRow("sommaire et principale") << 2 << QStringList{"f2:" + afficher};
    QTest::newRow("deux fenetres de travail")
        << 4 << QStringList{"f2:" + masquer, "f3:" + masquer, "f4:" + afficher};
}

void TestListeFenetres::passeAfficherMasquer() {
    QFETCH(int, nombre);
    QFETCH(QStringList, attendu);

    lister(nombre);
    ListeFenetres::instance().passeAfficherMasquer();
    traiter();
    QCOMPARE(journal, attendu);
}

void TestListeFenetres::enregistrerPrevientLeSommaire() {
    lister(2);
    Temoin f3("f3");
    // Registering sends three notifications in order: summary refresh, hide to the previous top,
    // show to the new one.
    ListeFenetres::instance().enregistrer(&f3, "TablePersonnel");
    traiter();

    QCOMPARE(ListeFenetres::instance().nombre(), 3);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("TablePersonnel"));
    QCOMPARE(ListeFenetres::instance().dessus(), &f3);
    QCOMPARE(journal, (QStringList{QStringLiteral("f1:%1").arg(Notification::RafraichirBoutons),
                                   QStringLiteral("f2:%1").arg(Notification::Masquer),
                                   QStringLiteral("f3:%1").arg(Notification::Afficher)}));
    // f3 lives on the stack, so it is removed before it leaves scope.
    ListeFenetres::instance().retirer(&f3);
}

void TestListeFenetres::desenregistrerRemontreLaPrecedente() {
    const QList<Temoin*> t = lister(4);
    // Unregistering the top returns true and sends the same three notifications, now showing f3.
    QVERIFY(ListeFenetres::instance().desenregistrer(t[3]));
    traiter();

    QCOMPARE(ListeFenetres::instance().nombre(), 3);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("f3"));
    QCOMPARE(journal, (QStringList{QStringLiteral("f1:%1").arg(Notification::RafraichirBoutons),
                                   QStringLiteral("f2:%1").arg(Notification::Masquer),
                                   QStringLiteral("f3:%1").arg(Notification::Afficher)}));
}

// After the frame has emptied the list, closing windows only close.
void TestListeFenetres::desenregistrerHorsListeNeFaitRien() {
    const QList<Temoin*> t = lister(3);
    Temoin etrangere("x");
    // A window that is not listed gives false, posts nothing and leaves the count at 3.
    QVERIFY(!ListeFenetres::instance().desenregistrer(&etrangere));
    traiter();
    QCOMPARE(ListeFenetres::instance().nombre(), 3);
    QVERIFY(journal.isEmpty());
}

void TestListeFenetres::retirerUneEntreeDuMilieu() {
    const QList<Temoin*> t = lister(4);
    // Removing a middle entry by pointer drops its name too, while the top (f4) and the summary
    // (f1) remain.
    QVERIFY(ListeFenetres::instance().retirer(t[2]));
    QVERIFY(!ListeFenetres::instance().contient(t[2]));
    QVERIFY(!ListeFenetres::instance().contient(QStringLiteral("f3")));
    QCOMPARE(ListeFenetres::instance().nombre(), 3);
    QCOMPARE(ListeFenetres::instance().dessus(), t[3]);
    QCOMPARE(ListeFenetres::instance().sommaire(), t[0]);
}

void TestListeFenetres::repositionnerDuPremierAuDernier() {
    lister(3);
    ListeFenetres::instance().repositionnerTout();
    traiter();
    QCOMPARE(journal, (QStringList{"f1:repos", "f2:repos", "f3:repos"}));
    QCOMPARE(ListeFenetres::instance().nombre(), 3);
}

void TestListeFenetres::fermerToutDuDernierAuPremierPuisVide() {
    lister(3);
    // The list is empty right away, before any Fermer is delivered; the closes were posted from
    // the last entry to the first.
    ListeFenetres::instance().fermerTout();
    QCOMPARE(ListeFenetres::instance().nombre(), 0);
    QVERIFY(ListeFenetres::instance().nomDuDessus().isEmpty());
    QCOMPARE(ListeFenetres::instance().dessus(), nullptr);
    traiter();
    const QString fermer = QString::number(Notification::Fermer);
    QCOMPARE(journal, (QStringList{"f3:" + fermer, "f2:" + fermer, "f1:" + fermer}));
}

void TestListeFenetres::fenetreDetruiteIgnoree() {
    lister(2);
    auto* fantome = new Temoin("fantome");
    ListeFenetres::instance().ajouter(fantome, "fantome");
    // The list still holds the deleted entry: with three entries the pass hides f2 and skips the
    // show meant for the destroyed top, then repositioning reaches only f1 and f2.
    delete fantome;
    // Posting to a destroyed window is skipped, the others are still served.
    ListeFenetres::instance().passeAfficherMasquer();
    ListeFenetres::instance().repositionnerTout();
    traiter();
    QCOMPARE(journal,
             (QStringList{QStringLiteral("f2:%1").arg(Notification::Masquer), "f1:repos", "f2:repos"}));
}

QTEST_MAIN(TestListeFenetres)
#include "tst_listefenetres.moc"
