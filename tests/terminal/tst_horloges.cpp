// The summer/winter window and the PC clock window.
#include "horlogefixe.h"
#include "punches/dates.h"
#include "store/dialogue.h"
#include "terminal/choixetehiver.h"
#include "terminal/ui/heureordinateur.h"
#include "terminal/ui/reglageetehiver.h"
#include "widgets/choisirdate.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// A choice by the letter that names its button: "L", "S", "E" or "H".
EteHiver Choix(const QString& lettre) {
    // Maps a letter to the EteHiver whose value is the letter's position in "LSEH". For example,
    // "E" gives 2 and "H" gives 3. A letter not in the string gives -1.
    return EteHiver(QStringLiteral("LSEH").indexOf(lettre));
}

// Runs `etape` every few milliseconds while a called window's own loop runs, until it
// returns true.
void Surveiller(QObject* contexte, std::function<bool()> etape) {
    // The timer is parented to `contexte`, and `contexte` is also the connection's receiver. So
    // deleting `contexte` in cleanup stops a step that never returned true before it can touch the
    // finished test's captured locals. The timer has to be started before the blocking call that
    // opens the window, because only that window's own event loop can fire it.
    auto* minuterie = new QTimer(contexte);
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, contexte, [minuterie, etape] {
        // This uses deleteLater, not delete, because the timer is still inside its own timeout
        // signal.
        if (etape()) minuterie->deleteLater();
    });
    minuterie->start();
}

// Returns the window on top of ListeFenetres cast to T. It gives null when there is no top window
// or the top window is not a T.
template <class T> T* Dessus() {
    return qobject_cast<T*>(ListeFenetres::instance().dessus());
}

// Gives minutes since midnight and drops the seconds, so 23:30 gives 1410. The tests express all
// window times in these units.
int Minutes(const QTime& t) {
    return t.hour() * 60 + t.minute();
}

} // namespace

// Drives the summer/winter window and the PC clock window against a fixed clock. Called windows
// are operated from timer steps while `executer` blocks. The tests also check the window list, the
// recorded message boxes and the settings the clock received.
class TstHorloges : public QObject {
    Q_OBJECT

private:
    // This is the clock both windows read. Heure_ordinateur first shows 16/04/2008 10:00:00, the
    // instant set in init. Tests move it with `fixer` and read back `reglages()` and
    // `maintenant()`.
    std::unique_ptr<HorlogeFixe> m_horloge;
    // Parent of every timer that Surveiller creates in one test. It is deleted in cleanup.
    QObject* m_contexte = nullptr;

private slots:
    // Each test starts with an empty window list and no recorded dialogues. The clock is fixed at
    // 16/04/2008 10:00, which the calendar tests use as the base for "demain" and "hier".
    void init() {
        ListeFenetres::instance().reinitialiser();
        Dialogue::oublier();
        m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(10, 0, 0)));
        m_contexte = new QObject;
    }
    void cleanup() {
        // The context is deleted first, so any leftover timer step dies before the clock it might
        // reach through a window.
        delete m_contexte;
        m_horloge.reset();
        ListeFenetres::instance().reinitialiser();
    }

    // Times are in minutes. Summer caps at 22:59, and a later time such as 23:30 (1410) becomes 0.
    // Winter starts at 01:00, and 00:30 (30) becomes 60. Times inside the range, and every time
    // under L or S, are unchanged. Only E and H are editable.
    void bornesDesHeures_data() {
        QTest::addColumn<QString>("choix");
        QTest::addColumn<int>("avant");
        QTest::addColumn<int>("apres");
        QTest::addColumn<bool>("modifiable");
        QTest::newRow("été, 23:30") << "E" << 23 * 60 + 30 << 0 << true;
        QTest::newRow("été, 22:59") << "E" << 22 * 60 + 59 << 22 * 60 + 59 << true;
        QTest::newRow("été, 00:00") << "E" << 0 << 0 << true;
        QTest::newRow("hiver, 00:30") << "H" << 30 << 60 << true;
        QTest::newRow("hiver, 23:59") << "H" << 23 * 60 + 59 << 23 * 60 + 59 << true;
        QTest::newRow("hiver, 01:00") << "H" << 60 << 60 << true;
        QTest::newRow("laisser") << "L" << 23 * 60 + 30 << 23 * 60 + 30 << false;
        QTest::newRow("sans") << "S" << 30 << 30 << false;
    }
    void bornesDesHeures() {
        QFETCH(QString, choix);
        QFETCH(int, avant);
        QFETCH(int, apres);
        QFETCH(bool, modifiable);
        QCOMPARE(HeureEteHiverBornee(Choix(choix), avant), apres);
        QCOMPARE(EteHiverModifiable(Choix(choix)), modifiable);
    }

    // The date 29/03/2008 is shown without its year as "29/03". The labels are collected by text
    // because their texts carry the '&' mnemonic marker.
    void eteHiverLibellesEtConseils() {
        Reglage_Ete_Hiver w(EteHiver::Laisser, TexteEnDate("29/03/2008"), 60);
        QCOMPARE(w.findChild<QGroupBox*>("choix")->toolTip(), QStringLiteral("Sélection du choix"));
        QCOMPARE(w.findChild<QRadioButton*>("choixL")->text(), QStringLiteral("Laisser tel quel"));
        QCOMPARE(w.findChild<QRadioButton*>("choixS")->text(), QStringLiteral("Sans"));
        QCOMPARE(w.findChild<QRadioButton*>("choixE")->text(), QStringLiteral("Eté + 1 heure"));
        QCOMPARE(w.findChild<QRadioButton*>("choixH")->text(), QStringLiteral("Hiver - 1 heure"));
        QCOMPARE(w.findChild<QLineEdit*>("date")->toolTip(),
                 QStringLiteral("Sélectionne la date du passage"));
        QCOMPARE(w.findChild<QLineEdit*>("date")->text(), QStringLiteral("29/03"));
        QCOMPARE(w.findChild<QTimeEdit*>("heure")->toolTip(), QStringLiteral("Heure du passage"));
        QCOMPARE(w.findChild<QTimeEdit*>("heure")->displayFormat(), QStringLiteral("HH:mm"));
        QCOMPARE(w.findChild<QPushButton*>("ok")->text(), QStringLiteral("ok"));
        QCOMPARE(w.findChild<QPushButton*>("annuler")->text(), QStringLiteral("Annuler"));
        QStringList invites;
        for (QLabel* l : w.findChildren<QLabel*>())
            invites << l->text();
        QVERIFY(invites.contains("&Date:"));
        QVERIFY(invites.contains("&Heure:"));
    }

    // Picking a choice limits the time; a time outside becomes the start of the range.
    void choixEtHeure_data() {
        QTest::addColumn<QString>("depart");
        QTest::addColumn<int>("heure");
        QTest::addColumn<QString>("choix");
        QTest::addColumn<int>("attendue");
        QTest::addColumn<bool>("groupe");
        // Clamping already happens at construction. In the "sans" row, 23:00 under E is past
        // 22:59, so the time is 0 before S is clicked, and S keeps it. In the "laisser" row, 00:30
        // under H is already 60 when L is clicked.
        QTest::newRow("été avec 23:30") << "L" << 23 * 60 + 30 << "E" << 0 << true;
        QTest::newRow("hiver avec 00:30") << "L" << 30 << "H" << 60 << true;
        QTest::newRow("hiver puis été, 23:30") << "H" << 23 * 60 + 30 << "E" << 0 << true;
        QTest::newRow("été puis hiver, 00:00") << "E" << 0 << "H" << 60 << true;
        QTest::newRow("été avec 12:15") << "S" << 12 * 60 + 15 << "E" << 12 * 60 + 15 << true;
        QTest::newRow("sans") << "E" << 23 * 60 << "S" << 0 << false;
        QTest::newRow("laisser") << "H" << 30 << "L" << 60 << false;
    }
    void choixEtHeure() {
        QFETCH(QString, depart);
        QFETCH(int, heure);
        QFETCH(QString, choix);
        QFETCH(int, attendue);
        QFETCH(bool, groupe);
        Reglage_Ete_Hiver w(Choix(depart), TexteEnDate("29/03/2008"), heure);
        w.findChild<QRadioButton*>("choix" + choix)->click();
        QCOMPARE(w.choix(), Choix(choix));
        // The "passage" group, holding the date and time, is enabled only for E and H.
        QCOMPARE(w.findChild<QGroupBox*>("passage")->isEnabled(), groupe);
        QCOMPARE(w.heure(), attendue);
        // The choice's value and the editor's displayed time must agree.
        QCOMPARE(Minutes(w.findChild<QTimeEdit*>("heure")->time()), attendue);
    }

    // Typed times are limited by the editor's own bounds, not by the reset-to-start rule. Under E,
    // 23:30 lands on the maximum 22:59 rather than 0. After switching to H, 00:10 lands on the
    // 01:00 minimum.
    void heureLimiteeALaSaisie() {
        Reglage_Ete_Hiver w(EteHiver::Ete, TexteEnDate("29/03/2008"), 120);
        auto* heure = w.findChild<QTimeEdit*>("heure");
        QCOMPARE(heure->maximumTime(), QTime(22, 59));
        heure->setTime(QTime(23, 30));
        QCOMPARE(w.heure(), 22 * 60 + 59);
        w.findChild<QRadioButton*>("choixH")->click();
        QCOMPARE(heure->minimumTime(), QTime(1, 0));
        heure->setTime(QTime(0, 10));
        QCOMPARE(w.heure(), 60);
    }

    // Called, the window registers under its name; the summary's accept and close act as
    // "ok" and "Annuler".
    void eteHiverAppele_data() {
        QTest::addColumn<QString>("depart");
        QTest::addColumn<QString>("clic");
        QTest::addColumn<int>("notification");
        QTest::addColumn<bool>("confirme");
        QTest::addColumn<QString>("choix");
        QTest::addColumn<int>("heure");
        // The notification column selects the closing action. 0 clicks "ok", -1 clicks "annuler",
        // and a positive value posts that notification to the window. After a cancel, both the
        // choice and the time keep their starting values even though a choice was clicked.
        QTest::newRow("ok après été") << "L"
                                      << "choixE" << 0 << true << "E" << 0;
        QTest::newRow("Accepter du sommaire")
            << "L"
            << "choixH" << int(Notification::Accepter) << true << "H" << 23 * 60 + 30;
        QTest::newRow("Annuler") << "L"
                                 << "choixE" << -1 << false << "L" << 23 * 60 + 30;
        QTest::newRow("Annuler du sommaire")
            << "S"
            << "choixH" << int(Notification::Fermer) << false << "S" << 23 * 60 + 30;
        QTest::newRow("ok sur laisser") << "L"
                                        << "" << 0 << true << "L" << 23 * 60 + 30;
        QTest::newRow("ok sur sans") << "S"
                                     << "" << 0 << true << "S" << 23 * 60 + 30;
    }
    void eteHiverAppele() {
        QFETCH(QString, depart);
        QFETCH(QString, clic);
        QFETCH(int, notification);
        QFETCH(bool, confirme);
        QFETCH(QString, choix);
        QFETCH(int, heure);
        EteHiver c = Choix(depart);
        qint32 date = TexteEnDate("29/03/2008");
        int h = 23 * 60 + 30;
        QString nom;
        bool editable = true;
        // The step captures this test's locals by reference. It waits until the called window is
        // on top and visible, then records what it sees before closing it.
        Surveiller(m_contexte, [&] {
            auto* w = Dessus<Reglage_Ete_Hiver>();
            if (!w || !w->isVisible()) return false;
            nom = ListeFenetres::instance().nomDuDessus();
            editable = w->findChild<QGroupBox*>("passage")->isEnabled();
            // An empty `clic` keeps the starting choice. This is how the "ok sur laisser" and "ok
            // sur sans" rows confirm L and S.
            if (!clic.isEmpty()) w->findChild<QRadioButton*>(clic)->click();
            if (notification > 0)
                Notification::poster(w, notification);
            else
                w->findChild<QPushButton*>(notification == 0 ? "ok" : "annuler")->click();
            return true;
        });
        // `executer` blocks until the window closes. It writes the confirmed choice and time back
        // into `c` and `h`, which the checks below read.
        QCOMPARE(Reglage_Ete_Hiver::executer(c, date, h), confirme);
        QCOMPARE(nom, QStringLiteral("Reglage_Ete_Hiver"));
        // At opening, the group is editable only when the starting choice is E or H.
        QCOMPARE(editable, depart != "L" && depart != "S");
        QCOMPARE(c, Choix(choix));
        QCOMPARE(h, heure);
        QCOMPARE(date, TexteEnDate("29/03/2008"));
        // A closed window must no longer be listed.
        QVERIFY(!ListeFenetres::instance().contient(QStringLiteral("Reglage_Ete_Hiver")));
    }

    // "demain" yields 17/04/2008, the day after the fixed clock's date rather than after the shown
    // 29/03.
    void dateDuPassageParLeCalendrier() {
        Reglage_Ete_Hiver w(EteHiver::Ete, TexteEnDate("29/03/2008"), 120);
        Surveiller(m_contexte, [&] {
            // The picker runs modally, so the `click()` below returns only after this step has
            // closed it.
            auto* picker = qobject_cast<ChoisirDate*>(QApplication::activeModalWidget());
            if (!picker) return false;
            QTest::mouseClick(picker->findChild<QWidget*>("demain"), Qt::LeftButton);
            return true;
        });
        w.findChild<QToolButton*>("calendrier")->click();
        QCOMPARE(w.date(), TexteEnDate("17/04/2008"));
        QCOMPARE(w.findChild<QLineEdit*>("date")->text(), QStringLiteral("17/04"));
        // The date field is read-only, so the calendar is the only way to change it.
        QVERIFY(w.findChild<QLineEdit*>("date")->isReadOnly());
    }

    void heurePcLibellesEtValeurs() {
        Heure_ordinateur w;
        QCOMPARE(w.findChild<QLabel*>("dateCourante")->text(), QStringLiteral("16/04/2008"));
        QCOMPARE(w.findChild<QLabel*>("heureCourante")->text(), QStringLiteral("10:00:00"));
        QCOMPARE(w.findChild<QLineEdit*>("nouvelleDate")->text(), QStringLiteral("16/04/2008"));
        QCOMPARE(w.findChild<QTimeEdit*>("nouvelleHeure")->time(), QTime(10, 0, 0));
        QCOMPARE(w.findChild<QTimeEdit*>("nouvelleHeure")->displayFormat(), QStringLiteral("HH:mm:ss"));
        QCOMPARE(w.findChild<QTimeEdit*>("nouvelleHeure")->toolTip(), QStringLiteral("Heure courante"));
        QCOMPARE(w.findChild<QToolButton*>("calendrier")->toolTip(), QStringLiteral("Sélection de la date"));
        QCOMPARE(w.findChild<QLabel*>("horlogeParlante")->text(), QStringLiteral("Horloge parlante: 3699"));
        // The PC's time follows the clock at each tick.
        m_horloge->fixer(QDateTime(QDate(2008, 4, 17), QTime(0, 0, 5)));
        // The labels change on a timer tick rather than at once, so this polls until the text
        // matches.
        QTRY_COMPARE(w.findChild<QLabel*>("heureCourante")->text(), QStringLiteral("00:00:05"));
        QCOMPARE(w.findChild<QLabel*>("dateCourante")->text(), QStringLiteral("17/04/2008"));
    }

    void heurePcAppele_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("regle");
        // "ok" and "annuler" are also the buttons' object names, used directly by the step.
        QTest::newRow("ok") << "ok" << true;
        QTest::newRow("Accepter du sommaire") << "accepter" << true;
        QTest::newRow("Annuler") << "annuler" << false;
        QTest::newRow("Annuler du sommaire") << "fermer" << false;
    }
    void heurePcAppele() {
        QFETCH(QString, action);
        QFETCH(bool, regle);
        QString nom;
        Surveiller(m_contexte, [&] {
            auto* w = Dessus<Heure_ordinateur>();
            if (!w || !w->isVisible()) return false;
            nom = ListeFenetres::instance().nomDuDessus();
            // Only the time is changed. On acceptance, the single setting therefore keeps the date
            // 16/04/2008 from the date field.
            w->findChild<QTimeEdit*>("nouvelleHeure")->setTime(QTime(11, 22, 33));
            if (action == "accepter")
                Notification::poster(w, Notification::Accepter);
            else if (action == "fermer")
                Notification::poster(w, Notification::Fermer);
            else
                w->findChild<QPushButton*>(action)->click();
            return true;
        });
        QCOMPARE(Heure_ordinateur::executer(), regle);
        QCOMPARE(nom, QStringLiteral("Heure_ordinateur"));
        if (regle)
            QCOMPARE(m_horloge->reglages(),
                     (QList<QDateTime>{QDateTime(QDate(2008, 4, 16), QTime(11, 22, 33))}));
        else
            QVERIFY(m_horloge->reglages().isEmpty());
        QVERIFY(!ListeFenetres::instance().contient(QStringLiteral("Heure_ordinateur")));
    }

    // "hier" gives 15/04/2008. Calling `ok()` directly applies that date with the editor's
    // unchanged 10:00:00.
    void heurePcNouvelleDateParLeCalendrier() {
        Heure_ordinateur w;
        Surveiller(m_contexte, [&] {
            auto* picker = qobject_cast<ChoisirDate*>(QApplication::activeModalWidget());
            if (!picker) return false;
            QTest::mouseClick(picker->findChild<QWidget*>("hier"), Qt::LeftButton);
            return true;
        });
        w.findChild<QToolButton*>("calendrier")->click();
        QCOMPARE(w.findChild<QLineEdit*>("nouvelleDate")->text(), QStringLiteral("15/04/2008"));
        w.ok();
        QCOMPARE(m_horloge->reglages(), (QList<QDateTime>{QDateTime(QDate(2008, 4, 15), QTime(10, 0, 0))}));
    }

    // The system refuses: the user reads why, the clock is untouched and the window stays.
    void heurePcRefusee() {
        // The clock will refuse the next setting with this message.
        m_horloge->refuser(
            QStringLiteral("Le système refuse de changer l'heure : il faut les droits d'administrateur"));
        bool ouverteApresRefus = false;
        Surveiller(m_contexte, [&] {
            auto* w = Dessus<Heure_ordinateur>();
            if (!w || !w->isVisible()) return false;
            w->findChild<QPushButton*>("ok")->click();
            // The window is read as still on top after "ok" fails, before "annuler" closes it.
            ouverteApresRefus = ListeFenetres::instance().nomDuDessus() == QStringLiteral("Heure_ordinateur");
            w->findChild<QPushButton*>("annuler")->click();
            return true;
        });
        QVERIFY(!Heure_ordinateur::executer());
        QVERIFY(ouverteApresRefus);
        // Exactly one message box must be shown, with the Stop icon and the refusal text. The
        // clock keeps its init value.
        QCOMPARE(Dialogue::montres().size(), 1);
        QCOMPARE(Dialogue::montres().first().icone, Icone::Stop);
        QCOMPARE(
            Dialogue::montres().first().texte,
            QStringLiteral("Le système refuse de changer l'heure : il faut les droits d'administrateur"));
        QCOMPARE(m_horloge->maintenant(), QDateTime(QDate(2008, 4, 16), QTime(10, 0, 0)));
    }
};

// QTEST_MAIN builds a full QApplication, which the widget windows need.
QTEST_MAIN(TstHorloges)
#include "tst_horloges.moc"
