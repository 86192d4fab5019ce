/*
 * Builds each window on a small temporary data set and checks that no label, button or line edit
 * cuts its text. init fixes the clock, writes parameters, two employees with punches and a raw
 * import file, and then registers a summary window in a work zone at the frame's default size.
 * toutSeLit either builds the named window and places it, or runs a called window through appeler.
 * TextesCoupes then lists the cut texts, which must be none. cleanup tears the shared singletons
 * and data down again, so each row starts from the same state.
 */
#include "app/apropos.h"
#include "app/fenetreprincipale.h"
#include "donneestemp.h"
#include "employes.h"
#include "essaifenetres.h"
#include "horlogefixe.h"
#include "maintenance/ui/restauration.h"
#include "maintenance/ui/utilitaires.h"
#include "punches/dates.h"
#include "punches/importorigine.h"
#include "punches/ui/transfertorigine.h"
#include "reports/optionsimpression.h"
#include "reports/ui/impression.h"
#include "review/semainecorrection.h"
#include "review/ui/correctionpointage.h"
#include "review/ui/tablepointage.h"
#include "staff/parametres.h"
#include "staff/ui/saisieparametre.h"
#include "staff/ui/saisiepersonnel.h"
#include "staff/ui/tablepersonnel.h"
#include "terminal/ui/fenetretransfert.h"
#include "terminal/ui/heureordinateur.h"
#include "terminal/ui/reglageetehiver.h"
#include "textesvisibles.h"
#include "widgets/calendriersemaines.h"
#include "widgets/choisirdate.h"
#include "widgets/espacetravail.h"
#include "widgets/fenetretravail.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"
#include "widgets/ressources.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Every window at the frame's default size, in the application's font, with long but ordinary
// contents: no label, button or line edit may cut its text.

namespace {

// The long surname goes to card 42, which the CorrectionPointage row opens and the SaisiePersonnel
// rows type in.
const QString NomLong = QStringLiteral("DE LA FONTAINE-MARTIN"); // 20 characters, PER:NOM
const QString PrenomLong = QStringLiteral("Marie-Christine");    // 15 characters

} // namespace

class TestTextesVisibles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void toutSeLit_data();
    void toutSeLit();

private:
    void preparerDonnees();
    // Places a working window on the work rectangle and shows it.
    void placer(QWidget* w);
    // Runs a called window; `pret` tells when it shows what is to be read.
    QStringList appeler(const std::function<void()>& appel, const std::function<bool(QWidget*)>& pret);

    // Created in init and released in cleanup, so each data row gets a fresh data directory.
    std::unique_ptr<DonneesTemp> m_d;
    std::unique_ptr<HorlogeFixe> m_horloge;
    QWidget* m_zone = nullptr;
    OptionsImpression m_options;
};

void TestTextesVisibles::initTestCase() {
    // As the application does before its first window.
    Ressources::installerPolice();
}

void TestTextesVisibles::init() {
    // The clock is frozen on the last of the three days given punches in preparerDonnees.
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
    m_d = std::make_unique<DonneesTemp>();
    // No serial port of the machine is ever opened.
    for (int n = 1; n <= 8; ++n)
        qputenv(qPrintable(QStringLiteral("KAD_COM%1").arg(n)),
                (m_d->kad().racine() + QStringLiteral("/absent%1").arg(n)).toLocal8Bit());
    preparerDonnees();
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
    // The frame's client area at its default size.
    m_zone = new QWidget;
    // 640 by 400 in work-space units, turned into pixels by enPixels. The frame rectangle below is
    // set from the resulting pixel size.
    m_zone->resize(EspaceTravail::enPixels(640), EspaceTravail::enPixels(400));
    m_zone->show();
    FenetreTravail::definirZone(m_zone);
    EspaceTravail::instance().definirCadre(QRect(QPoint(0, 0), m_zone->size()));
    // The summary is registered under the same name used in the button table tests. cleanup
    // fetches it back through sommaire() to delete it.
    ListeFenetres::instance().ajouter(new Sommaire, QStringLiteral("FenetreSommaire"));
}

void TestTextesVisibles::cleanup() {
    // The summary and the zone are deleted before the singletons are reset and the data released,
    // in the reverse of init's order.
    delete ListeFenetres::instance().sommaire();
    delete m_zone;
    Traiter();
    ListeFenetres::instance().reinitialiser();
    EspaceTravail::instance().reinitialiser();
    m_d.reset();
    m_horloge.reset();
}

void TestTextesVisibles::preparerDonnees() {
    // Each file below is acquired, given one record in its buffer, checked with ajouter against
    // FichierOk, and then released.
    Donnees& d = **m_d;
    PARAMETRE p = ParametresInitiaux();
    for (int n = 1; n <= 16; ++n) {
        p.TERMINAL[n - 1] = 1;
        // Terminal 1 gets its own name and the others a two-digit number, for example terminal 2
        // becomes "Pointeuse Atelier 02", so every name is long.
        p.IDENTIFICATION[n - 1] =
            n == 1 ? QStringLiteral("Pointeuse Locale ABC")
                   : QStringLiteral("Pointeuse Atelier %1").arg(n, 2, 10, QLatin1Char('0'));
        p.TELEPHONE[n - 1] = QStringLiteral("0140506070");
        p.USEMESSAGEDEFAUT[n - 1] = 0;
        p.MESSAGEGENERAL[n - 1] = QStringLiteral("Bonjour, glissez votre carte ...");
    }
    p.NOM_MODEM = QStringLiteral("Modem Hayes standard");
    d.acquerir(d.parametre);
    d.parametre.tampon = p;
    QCOMPARE(d.parametre.ajouter(), int(FichierOk));
    d.liberer(d.parametre);
    d.acquerir(d.typmodem);
    d.typmodem.effacerTampon();
    d.typmodem.tampon.TERMINAL = QStringLiteral("KT2200");
    d.typmodem.tampon.NOM_MODEM = p.NOM_MODEM;
    QCOMPARE(d.typmodem.ajouter(), int(FichierOk));
    d.liberer(d.typmodem);
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
    // Two employees: card 42 with the long surname and card 9999 with MARTIN, both with the long
    // first name.
    for (int carte : {42, 9999}) {
        const PERSONNEL per = Employe(carte, carte == 42 ? NomLong : QStringLiteral("MARTIN"), PrenomLong);
        d.personnel.tampon = per;
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
        // Three consecutive days, each stored with the same four punches, so the review windows
        // have rows to show around the frozen date.
        for (qint32 jour = D("14/04/2008"); jour <= D("16/04/2008"); ++jour) {
            d.pointval.tampon = AvecPointages(per, jour, {478, 722, 781, 1050});
            QCOMPARE(d.pointval.ajouter(), int(FichierOk));
        }
    }
    d.liberer(d.pointval);
    d.liberer(d.personnel);
    // A punch of an unknown card, which the import window lists.
    QFile brut(d.chemins().origine);
    QVERIFY(brut.open(QIODevice::WriteOnly));
    // Card 9998 has no employee record, while 0042 matches card 42, so the import window has one
    // line it cannot match.
    brut.write("9998,15/04/2008,07.58,03\r\n0042,15/04/2008,08.01,03\r\n");
}

void TestTextesVisibles::placer(QWidget* w) {
    // The window takes the work rectangle from EspaceTravail, which depends on the frame set in
    // init.
    w->setGeometry(EspaceTravail::instance().rectangleTravail());
    w->show();
    Traiter();
}

QStringList TestTextesVisibles::appeler(const std::function<void()>& appel,
                                        const std::function<bool(QWidget*)>& pret) {
    // Kept as the answer if the timer never finds the window ready, so the test then fails with
    // this line.
    QStringList coupes{QStringLiteral("the window never showed")};
    auto* minuterie = new QTimer;
    minuterie->setInterval(5);
    // Polls every 5 ms while appel runs the called window. The timer is the connection's context,
    // so the connection goes when the timer is deleted.
    connect(minuterie, &QTimer::timeout, minuterie, [&, minuterie] {
        auto* dessus = qobject_cast<FenetreTravail*>(ListeFenetres::instance().dessus());
        // Waits until the top window is a visible FenetreTravail and pret accepts it, since the
        // window may still be filling itself.
        if (!dessus || !dessus->isVisible() || !pret(dessus)) return;
        // Stopped first, so the texts are captured only once.
        minuterie->stop();
        coupes = TextesCoupes(dessus);
        // The Accepter notification is posted through invokeMethod on the window, which closes it
        // so that appel can return.
        QMetaObject::invokeMethod(dessus, [dessus] {
            QCoreApplication::postEvent(dessus, new QEvent(QEvent::Type(Notification::Accepter)));
        });
    });
    minuterie->start();
    appel();
    // Deleted before coupes goes out of scope, since the lambda captures it by reference.
    delete minuterie;
    return coupes;
}

void TestTextesVisibles::toutSeLit_data() {
    QTest::addColumn<QString>("fenetre");
    for (const char* nom :
         {"FenetrePrincipale", "SaisieParametre 1", "SaisieParametre 2", "SaisieParametre 3",
          "TablePersonnel", "SaisiePersonnel", "SaisiePersonnel, durée refusée", "FenetreTransfert",
          "Heure_ordinateur", "Reglage_Ete_Hiver", "Utilitaires", "Utilitaires après Lancer la Purge",
          "TransfertOrigine", "ChoisirDate", "CalendrierSemaines", "APropos", "TablePointage",
          "CorrectionPointage", "Impression"})
        QTest::newRow(nom) << QString::fromUtf8(nom);
    // Added outside the loop with QStringLiteral, while the other names go through fromUtf8
    // because of their accented characters.
    QTest::newRow("Restauration") << QStringLiteral("Restauration");
}

void TestTextesVisibles::toutSeLit() {
    QFETCH(QString, fenetre);
    Donnees& d = **m_d;
    QStringList coupes;
    // Stays null for rows that fill coupes themselves, so the common measure after the chain is
    // skipped for them.
    std::unique_ptr<QWidget> w;
    if (fenetre == QLatin1String("FenetrePrincipale")) {
        auto* f = new FenetrePrincipale;
        w.reset(f);
        placer(f);
        f->annoncer(
            QStringLiteral("Transférer : les paramètres n'ont pas encore été enregistrés. Cliquez sur "
                           "Paramètres, vérifiez-les puis cliquez sur OK."));
    } else if (fenetre.startsWith(QLatin1String("SaisieParametre"))) {
        auto* f = new SaisieParametre(d);
        w.reset(f);
        placer(f);
        // The row name ends in a digit from 1 to 3, which selects tab 0 to 2.
        f->findChild<QTabWidget*>()->setCurrentIndex(fenetre.back().digitValue() - 1);
        Traiter();
    } else if (fenetre == QLatin1String("TablePersonnel")) {
        w.reset(TablePersonnel::nouvelle(d));
        QVERIFY(w);
        placer(w.get());
    } else if (fenetre.startsWith(QLatin1String("SaisiePersonnel"))) {
        // The personnel file is held for the whole life of the entry window and released only
        // after the window is destroyed.
        d.acquerir(d.personnel);
        auto* f = new SaisiePersonnel(d, {DemandeFiche::Insertion, {}});
        w.reset(f);
        placer(f);
        f->findChild<QLineEdit*>(QStringLiteral("nom"))->setText(NomLong);
        f->findChild<QLineEdit*>(QStringLiteral("prenom"))->setText(PrenomLong);
        // The value 15.00 is typed into the extension field and the field is left, so the window
        // shows whatever it says about a refused duration.
        if (fenetre.endsWith(QStringLiteral("refusée"))) {
            auto* extension = f->findChild<QLineEdit*>(QStringLiteral("extension"));
            extension->setText(QStringLiteral("15.00"));
            emit extension->editingFinished(); // the operator leaves the field
            Traiter();
        }
        // Measured here, before the window is destroyed, so this row skips the common measure.
        coupes = TextesCoupes(f);
        w.reset();
        d.liberer(d.personnel);
    } else if (fenetre == QLatin1String("FenetreTransfert")) {
        w = std::make_unique<FenetreTransfert>(d);
        placer(w.get());
    } else if (fenetre == QLatin1String("Heure_ordinateur")) {
        w = std::make_unique<Heure_ordinateur>();
        placer(w.get());
    } else if (fenetre == QLatin1String("Reglage_Ete_Hiver")) {
        // Built from a summer setting, a date and the number 120, passed straight to the window.
        w = std::make_unique<Reglage_Ete_Hiver>(EteHiver::Ete, D("29/03/2008"), 120);
        placer(w.get());
    } else if (fenetre.startsWith(QLatin1String("Utilitaires"))) {
        auto* f = new Utilitaires(d);
        w.reset(f);
        placer(f);
        if (fenetre.endsWith(QLatin1String("Purge"))) {
            f->choisirSemaine(30, 2008); // later than the limit: put back, and said
            f->findChild<QPushButton*>(QStringLiteral("lancerPurge"))->click();
        }
    } else if (fenetre == QLatin1String("Restauration")) {
        w = std::make_unique<Restauration>(d);
        // This window, like the next three, is shown at its own size rather than placed on the
        // work rectangle.
        w->show();
    } else if (fenetre == QLatin1String("TransfertOrigine")) {
        coupes = appeler([&] { QVERIFY(TransfertOrigine::executer(d)); },
                         [](QWidget* f) {
                             auto* explication = f->findChild<QWidget*>(QStringLiteral("explication"));
                             return explication && explication->isVisible();
                         });
    } else if (fenetre == QLatin1String("ChoisirDate")) {
        w = std::make_unique<ChoisirDate>(D("17/09/2008"));
        w->show();
    } else if (fenetre == QLatin1String("CalendrierSemaines")) {
        w = std::make_unique<CalendrierSemaines>(38, 2008);
        w->show();
    } else if (fenetre == QLatin1String("APropos")) {
        w = std::make_unique<APropos>();
        w->show();
    } else if (fenetre == QLatin1String("TablePointage")) {
        w.reset(TablePointage::nouvelle(d));
        QVERIFY(w);
        placer(w.get());
    } else if (fenetre == QLatin1String("CorrectionPointage")) {
        DemandeCorrection demande;
        demande.requete = DemandeCorrection::Modification;
        demande.date = D("15/04/2008");
        demande.carte = 42;
        auto* f = new CorrectionPointage(d, demande);
        w.reset(f);
        // pret() must hold before the window is shown, so that the measure is taken on a window
        // that loaded card 42 for that date.
        QVERIFY(f->pret());
        placer(f);
    } else if (fenetre == QLatin1String("Impression")) {
        w.reset(Impression::nouvelle(d, m_options));
        QVERIFY(w);
        placer(w.get());
    }
    // Reached by every row that kept its window. The events are processed once more before
    // measuring.
    if (w) {
        Traiter();
        coupes = TextesCoupes(w.get());
    }
    // On failure, each cut text is listed on its own indented line.
    QVERIFY2(coupes.isEmpty(), qPrintable(QStringLiteral("\n  ") + coupes.join(QStringLiteral("\n  "))));
}

// Uses QTEST_MAIN, unlike the button table test, because these tests create and show real widgets.
QTEST_MAIN(TestTextesVisibles)
#include "tst_textesvisibles.moc"
