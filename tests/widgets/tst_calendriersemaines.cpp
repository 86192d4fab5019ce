/*
 * Checks CalendrierSemaines, a dialog that lists the weeks of one month in up to five rows, each
 * showing a number with its Monday and Sunday, numbered as in ISO 8601. The data shows that a week
 * is listed under the month of its Monday, except week 1, which goes under January of its year.
 * The dialog opens on a received week and year and falls back to today's week when they are
 * invalid. The month and year spins wrap around, the month radio buttons move the month, and a row
 * or a shortcut accepts a week. Closing the dialog returns the week it received. Widgets are found
 * by objectName, and today comes from m_horloge.
 */
#include "horlogefixe.h"
#include "punches/dates.h"
#include "widgets/calendriersemaines.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// The rows shown, as "number dd/mm/yyyy au dd/mm/yyyy".
QStringList lignesVisibles(CalendrierSemaines& f) {
    QStringList r;
    // The rows sit in five fixed slots, semaineN, numeroN and bornesN, so a four-week month leaves
    // slot 5 hidden.
    for (int i = 1; i <= 5; ++i) {
        auto* b = f.findChild<QPushButton*>(QStringLiteral("semaine%1").arg(i));
        // isHidden and not isVisible, because the dialog is never shown, so isVisible would be
        // false for every row.
        if (b->isHidden()) continue;
        r << f.findChild<QLabel*>(QStringLiteral("numero%1").arg(i))->text() + QLatin1Char(' ') +
                 f.findChild<QLabel*>(QStringLiteral("bornes%1").arg(i))->text();
    }
    return r;
}

// Returns null when no spin box has that name, and the test then crashes on the call that follows.
QSpinBox* spin(CalendrierSemaines& f, const char* nom) {
    return f.findChild<QSpinBox*>(QString::fromLatin1(nom));
}

} // namespace

class TestCalendrierSemaines : public QObject {
    Q_OBJECT

private slots:
    // The clock is reset before each test, because raccourcis moves it.
    void init() { m_horloge.fixer(QDateTime(QDate(2008, 4, 16), QTime(10, 0))); }

    void lignesDuMois_data();
    void lignesDuMois();
    void ouvertureSurLaSemaineRecue();
    void semaineRecueInvalide_data();
    void semaineRecueInvalide();
    void roulementDeLAnnee_data();
    void roulementDeLAnnee();
    void moisParSpinEtParChoix();
    void couleurDesNumeros();
    void choisirUneLigne();
    void raccourcis_data();
    void raccourcis();
    void fermetureRendLaSemaineRecue();
    void appelerAttendLeChoix();

private:
    // The dialog takes today from this clock, as the fallback in semaineRecueInvalide shows with
    // 16/04/2008, week 16.
    HorlogeFixe m_horloge{QDateTime(QDate(2008, 4, 16), QTime(10, 0))};
};

void TestCalendrierSemaines::lignesDuMois_data() {
    QTest::addColumn<int>("annee");
    QTest::addColumn<int>("mois");
    QTest::addColumn<QStringList>("lignes");

    // 31/12/2007 is a Monday and its week holds 03/01/2008, so it is week 1 of 2008 and opens
    // January.
    QTest::newRow("janvier 2008: la semaine 1 commence en décembre")
        << 2008 << 1
        << QStringList{"1 31/12/2007 au 06/01/2008", "2 07/01/2008 au 13/01/2008",
                       "3 14/01/2008 au 20/01/2008", "4 21/01/2008 au 27/01/2008",
                       "5 28/01/2008 au 03/02/2008"};
    // The week of Monday 29/12/2008 is week 1 of 2009, so it goes under January 2009 and December
    // keeps four rows.
    QTest::newRow("décembre 2008: quatre semaines")
        << 2008 << 12
        << QStringList{"49 01/12/2008 au 07/12/2008", "50 08/12/2008 au 14/12/2008",
                       "51 15/12/2008 au 21/12/2008", "52 22/12/2008 au 28/12/2008"};
    QTest::newRow("janvier 2009: la semaine du 29/12/2008")
        << 2009 << 1
        << QStringList{"1 29/12/2008 au 04/01/2009", "2 05/01/2009 au 11/01/2009",
                       "3 12/01/2009 au 18/01/2009", "4 19/01/2009 au 25/01/2009",
                       "5 26/01/2009 au 01/02/2009"};
    // Monday 30/11 puts week 49 under November even though most of its days fall in December.
    QTest::newRow("novembre 2009: la semaine 49 du 30/11")
        << 2009 << 11
        << QStringList{"45 02/11/2009 au 08/11/2009", "46 09/11/2009 au 15/11/2009",
                       "47 16/11/2009 au 22/11/2009", "48 23/11/2009 au 29/11/2009",
                       "49 30/11/2009 au 06/12/2009"};
    // 2009 starts on a Thursday, so it has 53 weeks, and the last one ends on 03/01/2010.
    QTest::newRow("décembre 2009: jusqu'à la semaine 53")
        << 2009 << 12
        << QStringList{"50 07/12/2009 au 13/12/2009", "51 14/12/2009 au 20/12/2009",
                       "52 21/12/2009 au 27/12/2009", "53 28/12/2009 au 03/01/2010"};
}

void TestCalendrierSemaines::lignesDuMois() {
    QFETCH(int, annee);
    QFETCH(int, mois);
    QFETCH(QStringList, lignes);

    // The week the dialog opens on does not matter here, since afficher then shows the month and
    // year asked for, month first.
    CalendrierSemaines f(10, 2008);
    f.afficher(mois, annee);
    QCOMPARE(lignesVisibles(f), lignes);
    // Slot 5 is hidden exactly when the month has fewer than five weeks.
    QCOMPARE(f.findChild<QPushButton*>(QStringLiteral("semaine5"))->isHidden(), lignes.size() < 5);
}

void TestCalendrierSemaines::ouvertureSurLaSemaineRecue() {
    CalendrierSemaines f(12, 2008);
    // The title reads week-year, then the Monday and Sunday; week 12 of 2008 runs from 17/03 to
    // 23/03, so the dialog opens on March.
    QCOMPARE(f.windowTitle(), QStringLiteral("12-2008 du 17/03/2008 au 23/03/2008"));
    // Without a window manager the title shows only in the line inside the border.
    QCOMPARE(f.findChild<QLabel*>(QStringLiteral("titre"))->text(), f.windowTitle());
    QVERIFY(f.findChild<QFrame*>(QStringLiteral("bordure")));
    QCOMPARE(f.moisAffiche(), 3);
    QCOMPARE(spin(f, "spinMois")->value(), 3);
    QCOMPARE(spin(f, "spinAnnee")->value(), 2008);
    QVERIFY(f.findChild<QRadioButton*>(QStringLiteral("mois3"))->isChecked());

    // Week 1 of 2009 starts in December 2008 but is filed under January.
    CalendrierSemaines g(1, 2009);
    // The Monday is 29/12/2008, but week 1 goes under January, so the month shown is 1 and not 12.
    QCOMPARE(g.moisAffiche(), 1);
    QCOMPARE(g.windowTitle(), QStringLiteral("1-2009 du 29/12/2008 au 04/01/2009"));
}

// Weeks outside 1..53 and years outside 1980..2099, the range the year spin wraps within.
void TestCalendrierSemaines::semaineRecueInvalide_data() {
    QTest::addColumn<int>("semaine");
    QTest::addColumn<int>("annee");

    QTest::newRow("semaine 0") << 0 << 2008;
    QTest::newRow("semaine 54") << 54 << 2008;
    QTest::newRow("année 1975") << 10 << 1975;
    QTest::newRow("année 2100") << 10 << 2100;
}

void TestCalendrierSemaines::semaineRecueInvalide() {
    QFETCH(int, semaine);
    QFETCH(int, annee);

    CalendrierSemaines f(semaine, annee); // today: Wednesday 16/04/2008, week 16
    // Each invalid pair gives way to today's week; nothing of the received week or year is kept
    // for display.
    QCOMPARE(f.semaine(), 16);
    QCOMPARE(f.annee(), 2008);
    QCOMPARE(f.moisAffiche(), 4);
    QCOMPARE(f.windowTitle(), QStringLiteral("16-2008 du 14/04/2008 au 20/04/2008"));
}

void TestCalendrierSemaines::roulementDeLAnnee_data() {
    QTest::addColumn<int>("annee");
    QTest::addColumn<bool>("monter");
    QTest::addColumn<int>("attendue");

    // The year spin wraps both ways between 2099 and 1980.
    QTest::newRow("2099 + 1") << 2099 << true << 1980;
    QTest::newRow("1980 - 1") << 1980 << false << 2099;
    QTest::newRow("2008 + 1") << 2008 << true << 2009;
}

void TestCalendrierSemaines::roulementDeLAnnee() {
    QFETCH(int, annee);
    QFETCH(bool, monter);
    QFETCH(int, attendue);

    CalendrierSemaines f(20, annee);
    // The month shown must stay the same through a change of year.
    const int mois = f.moisAffiche();
    monter ? spin(f, "spinAnnee")->stepUp() : spin(f, "spinAnnee")->stepDown();
    QCOMPARE(f.anneeAffichee(), attendue);
    QCOMPARE(f.moisAffiche(), mois);
    // Rows refilled from the new year's table.
    const QList<SemaineAnnee> lignes = f.lignes();
    QVERIFY(!lignes.isEmpty());
    int mois1 = 0, annee1 = 0;
    // The last row's Monday must fall in the same month of the new year, which shows that the rows
    // came from the new year's weeks.
    DateEnJMA(lignes.last().lundi, nullptr, &mois1, &annee1);
    QCOMPARE(annee1, attendue);
    QCOMPARE(mois1, mois);
    // The title keeps the received week number but takes the year now shown.
    QVERIFY(f.windowTitle().startsWith(QStringLiteral("20-%1 du ").arg(attendue)));
}

void TestCalendrierSemaines::moisParSpinEtParChoix() {
    // Week 2 of 2008 runs from 07/01 to 13/01, so the dialog opens on January.
    CalendrierSemaines f(2, 2008);
    spin(f, "spinMois")->stepDown(); // January - 1 wraps to December, same year
    QCOMPARE(f.moisAffiche(), 12);
    QCOMPARE(f.anneeAffichee(), 2008);
    QVERIFY(f.findChild<QRadioButton*>(QStringLiteral("mois12"))->isChecked());
    QCOMPARE(lignesVisibles(f).first(), QStringLiteral("49 01/12/2008 au 07/12/2008"));

    // A radio button moves the month and the spin follows it; 02/06/2008 is the first Monday of
    // June, in week 23.
    f.findChild<QRadioButton*>(QStringLiteral("mois6"))->click();
    QCOMPARE(f.moisAffiche(), 6);
    QCOMPARE(spin(f, "spinMois")->value(), 6);
    QCOMPARE(lignesVisibles(f).first(), QStringLiteral("23 02/06/2008 au 08/06/2008"));

    spin(f, "spinMois")->setValue(12);
    // From 12, stepping up wraps to 1 and the year stays 2008.
    spin(f, "spinMois")->stepUp();
    QCOMPARE(f.moisAffiche(), 1);
    QCOMPARE(f.anneeAffichee(), 2008);
}

void TestCalendrierSemaines::couleurDesNumeros() {
    CalendrierSemaines f(12, 2008);
    QStringList couleurs;
    for (int i = 1; i <= 5; ++i) {
        auto* numero = f.findChild<QLabel*>(QStringLiteral("numero%1").arg(i));
        numero->ensurePolished(); // the colour comes through a style sheet
        couleurs << numero->text() + QLatin1Char(':') + numero->palette().color(QPalette::WindowText).name();
    }
    // The row of the received week (12) is blue and the other rows are red.
    QCOMPARE(couleurs, (QStringList{"10:#ff0000", "11:#ff0000", "12:#0000ff", "13:#ff0000", "14:#ff0000"}));
}

void TestCalendrierSemaines::choisirUneLigne() {
    CalendrierSemaines f(12, 2008);
    // The year becomes 2009 and January is chosen, so row 1 is the week of 29/12/2008, week 1 of
    // 2009.
    spin(f, "spinAnnee")->stepUp();
    f.findChild<QRadioButton*>(QStringLiteral("mois1"))->click();
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("semaine1")), Qt::LeftButton);
    QVERIFY(f.choisie());
    QCOMPARE(f.semaine(), 1);
    QCOMPARE(f.annee(), 2009);
}

void TestCalendrierSemaines::raccourcis_data() {
    QTest::addColumn<QDate>("aujourdhui");
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<int>("semaine");
    QTest::addColumn<int>("annee");

    QTest::newRow("cette semaine") << QDate(2008, 4, 16) << "cetteSemaine" << 16 << 2008;
    // On a Monday the previous week is the one that ended the day before.
    QTest::newRow("précédente un lundi") << QDate(2008, 4, 14) << "semainePrecedente" << 15 << 2008;
    // 06/01/2010 lies in week 1 of 2010, so the previous week is week 53 of 2009.
    QTest::newRow("précédente passe à l'année d'avant")
        << QDate(2010, 1, 6) << "semainePrecedente" << 53 << 2009;
    // 30/12/2008 lies in the week from 29/12/2008, which is week 1 of 2009.
    QTest::newRow("cette semaine, 1 de l'année suivante")
        << QDate(2008, 12, 30) << "cetteSemaine" << 1 << 2009;
}

void TestCalendrierSemaines::raccourcis() {
    QFETCH(QDate, aujourdhui);
    QFETCH(QString, bouton);
    QFETCH(int, semaine);
    QFETCH(int, annee);

    m_horloge.fixer(QDateTime(aujourdhui, QTime(9, 0)));
    // Week 30 of 1999 is valid, but the shortcuts count from today and not from the week shown.
    CalendrierSemaines f(30, 1999);
    QTest::mouseClick(f.findChild<QPushButton*>(bouton), Qt::LeftButton);
    QVERIFY(f.choisie());
    QCOMPARE(f.semaine(), semaine);
    QCOMPARE(f.annee(), annee);
}

void TestCalendrierSemaines::fermetureRendLaSemaineRecue() {
    // Week 0 is invalid, so the dialog shows today's week, yet closing it still gives back 0 and
    // 2008 and not today.
    CalendrierSemaines f(0, 2008);
    spin(f, "spinAnnee")->stepUp();
    f.reject();
    QVERIFY(!f.choisie());
    QCOMPARE(f.semaine(), 0);
    QCOMPARE(f.annee(), 2008);
}

void TestCalendrierSemaines::appelerAttendLeChoix() {
    qint32 semaine = 12, annee = 2008;
    // The timer fires inside the modal loop that appeler starts, so the lambda reaches the dialog
    // as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<CalendrierSemaines*>(QApplication::activeModalWidget());
        QVERIFY(f);
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("semaine4")), Qt::LeftButton);
    });
    // The dialog opens on March 2008, whose rows hold weeks 10 to 14, so row 4 is week 13.
    QVERIFY(CalendrierSemaines::appeler(semaine, annee));
    QCOMPARE(semaine, 13);
    QCOMPARE(annee, 2008);

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    // A close returns false and leaves both variables as the first call set them.
    QVERIFY(!CalendrierSemaines::appeler(semaine, annee));
    QCOMPARE(semaine, 13);
    QCOMPARE(annee, 2008);
}

QTEST_MAIN(TestCalendrierSemaines)
#include "tst_calendriersemaines.moc"
