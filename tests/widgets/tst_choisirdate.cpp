/*
 * Checks ChoisirDate, a dialog that picks a date from a grid of 37 cells, cellule1 to cellule37,
 * where cell N holds the day that falls N − p + 1, p being the cell of the 1st. The data puts a
 * Monday 1st in cell 1 and a Sunday 1st in cell 7, so the grid starts on Monday; six blank cells
 * plus 31 days make 37. A month list, a month spin and a year spin stay in step, the year wraps
 * within 1980..2099 and the month wraps without touching the year. A click on a filled cell or a
 * shortcut accepts, and closing the dialog returns the date it opened on. Dates are serial numbers
 * from DateSerie, 0 means today, and the expected values come from the Calendrier helpers.
 */
#include "horlogefixe.h"
#include "punches/dates.h"
#include "widgets/choisirdate.h"
#include "widgets/moiscalendrier.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QString texteCellule(ChoisirDate& f, int numero) {
    auto* c = f.findChild<QToolButton*>(QStringLiteral("cellule%1").arg(numero));
    // A missing cell reads "<absente>", so in comparisons it differs from an empty one.
    return c ? c->text() : QStringLiteral("<absente>");
}

QStringList textesCellules(ChoisirDate& f) {
    QStringList r;
    for (int i = 1; i <= 37; ++i)
        r << texteCellule(f, i);
    return r;
}

} // namespace

class TestChoisirDate : public QObject {
    Q_OBJECT

private slots:
    // The clock is reset before each test, because raccourcis moves it.
    void init() { m_horloge.fixer(QDateTime(QDate(2008, 4, 16), QTime(10, 0))); }

    void cellulesDuMois_data();
    void cellulesDuMois();
    void titreEtListeSuiventLeMois();
    void roulementDesSpins_data();
    void roulementDesSpins();
    void marqueSuitLeJourDuMois();
    void dateNulleOuvreSurAujourdhui();
    void clicSurUneCellule();
    void clicSurUneCelluleVide();
    void raccourcis_data();
    void raccourcis();
    void fermetureRendLaDateDOuverture();
    void appelerAttendLeChoix();

private:
    HorlogeFixe m_horloge{QDateTime(QDate(2008, 4, 16), QTime(10, 0))};
};

void TestChoisirDate::cellulesDuMois_data() {
    QTest::addColumn<int>("mois");
    QTest::addColumn<int>("annee");
    QTest::addColumn<int>("premiere"); // cell that shows 1
    QTest::addColumn<int>("jours");

    // March 2008 starts on a Saturday.
    QTest::newRow("mars 2008") << 3 << 2008 << 6 << 31;
    QTest::newRow("février 2008, bissextile") << 2 << 2008 << 5 << 29;
    QTest::newRow("février 2009") << 2 << 2009 << 7 << 28;
    QTest::newRow("septembre 2008 commence un lundi") << 9 << 2008 << 1 << 30;
    // 2000 is divisible by 400, so it is a leap year, and 01/02/2000 falls on a Tuesday, in cell
    // 2.
    QTest::newRow("février 2000, bissextile") << 2 << 2000 << 2 << 29;
    QTest::newRow("août 2010 commence un dimanche") << 8 << 2010 << 7 << 31;
    QTest::newRow("décembre 2099") << 12 << 2099 << 2 << 31;
}

void TestChoisirDate::cellulesDuMois() {
    QFETCH(int, mois);
    QFETCH(int, annee);
    QFETCH(int, premiere);
    QFETCH(int, jours);

    // The date the dialog opens on does not matter here, since afficherMois then shows the month
    // and year asked for.
    ChoisirDate f(DateSerie(1, 1, 2008));
    f.afficherMois(mois, annee);
    QStringList attendu;
    for (int i = 1; i <= 37; ++i) {
        // For March 2008 (premiere 6): cell 6 gives 1, cell 36 gives 31, and cell 37 gives 32,
        // which is past 31 and so blank.
        const int jour = i - premiere + 1;
        attendu << (jour >= 1 && jour <= jours ? QString::number(jour) : QString());
    }
    QCOMPARE(textesCellules(f), attendu);
    // Cells 7 to 28 always hold a day.
    for (int i = 7; i <= 28; ++i)
        QVERIFY(!texteCellule(f, i).isEmpty());
}

void TestChoisirDate::titreEtListeSuiventLeMois() {
    ChoisirDate f(DateSerie(5, 3, 2008));
    QCOMPARE(f.windowTitle(), QStringLiteral("Mars 2008"));
    auto* liste = f.findChild<QListWidget*>(QStringLiteral("mois"));
    QCOMPARE(liste->count(), 12);
    // List rows start at 0, so March is row 2.
    QCOMPARE(liste->currentRow(), 2);

    // Moving the list moves the month, the title, the title label, the spin and the cells
    // together.
    liste->setCurrentRow(7);
    QCOMPARE(f.moisAffiche(), 8);
    QCOMPARE(f.windowTitle(), QStringLiteral("Août 2008"));
    // Without a window manager the title shows only in the line inside the border.
    QCOMPARE(f.findChild<QLabel*>(QStringLiteral("titre"))->text(), QStringLiteral("Août 2008"));
    QCOMPARE(f.findChild<QSpinBox*>(QStringLiteral("spinMois"))->value(), 8);
    QCOMPARE(texteCellule(f, 5), QStringLiteral("1")); // 01/08/2008 is a Friday

    f.findChild<QSpinBox*>(QStringLiteral("spinMois"))->stepDown();
    // The link runs the other way too: the spin moves the list row.
    QCOMPARE(liste->currentRow(), 6);
    QCOMPARE(f.windowTitle(), QStringLiteral("Juillet 2008"));
}

void TestChoisirDate::roulementDesSpins_data() {
    QTest::addColumn<int>("mois");
    QTest::addColumn<int>("annee");
    QTest::addColumn<QString>("spin");
    QTest::addColumn<bool>("monter");
    QTest::addColumn<int>("moisAttendu");
    QTest::addColumn<int>("anneeAttendue");

    QTest::newRow("année 2099 + 1") << 2 << 2099 << "spinAnnee" << true << 2 << 1980;
    QTest::newRow("année 1980 - 1") << 6 << 1980 << "spinAnnee" << false << 6 << 2099;
    QTest::newRow("année ordinaire") << 6 << 2008 << "spinAnnee" << true << 6 << 2009;
    // The month wraps without touching the year.
    QTest::newRow("mois 12 + 1") << 12 << 2008 << "spinMois" << true << 1 << 2008;
    QTest::newRow("mois 1 - 1") << 1 << 2008 << "spinMois" << false << 12 << 2008;
}

void TestChoisirDate::roulementDesSpins() {
    QFETCH(int, mois);
    QFETCH(int, annee);
    QFETCH(QString, spin);
    QFETCH(bool, monter);
    QFETCH(int, moisAttendu);
    QFETCH(int, anneeAttendue);

    ChoisirDate f(DateSerie(10, mois, annee));
    auto* s = f.findChild<QSpinBox*>(spin);
    monter ? s->stepUp() : s->stepDown();
    QCOMPARE(f.moisAffiche(), moisAttendu);
    QCOMPARE(f.anneeAffichee(), anneeAttendue);
    // CelluleDuJour gives a 0-based index, as indexOf does, which is one less than the number in
    // the cell's name.
    QCOMPARE(f.windowTitle(), Calendrier::TitreDuMois(moisAttendu, anneeAttendue));
    QCOMPARE(textesCellules(f).indexOf(QStringLiteral("1")),
             Calendrier::CelluleDuJour(1, moisAttendu, anneeAttendue));
}

void TestChoisirDate::marqueSuitLeJourDuMois() {
    ChoisirDate f(DateSerie(31, 1, 2008));
    QCOMPARE(f.celluleMarquee(), 31); // January 2008 starts on a Tuesday: 31 is in cell 32
    auto* marquee = f.findChild<QToolButton*>(QStringLiteral("cellule32"));
    // The dynamic property "marque" flags the cell of the day the dialog opened on.
    QVERIFY(marquee->property("marque").toBool());

    auto* liste = f.findChild<QListWidget*>(QStringLiteral("mois"));
    liste->setCurrentRow(1); // February 2008 has no 31st
    // The marked day follows the day of the month, 31; with no 31st in February no cell is marked,
    // and the mark is -1.
    QCOMPARE(f.celluleMarquee(), -1);
    for (QToolButton* c : f.findChildren<QToolButton*>())
        QVERIFY2(!c->property("marque").toBool(), qPrintable(c->objectName()));

    liste->setCurrentRow(2);
    QCOMPARE(f.celluleMarquee(), 35); // cell 36 shows 31 in March 2008
    QCOMPARE(texteCellule(f, 36), QStringLiteral("31"));
}

void TestChoisirDate::dateNulleOuvreSurAujourdhui() {
    // A date of 0 opens on today, 16/04/2008 from the clock, and closing then gives back that date
    // and not 0.
    ChoisirDate f(0);
    QCOMPARE(f.moisAffiche(), 4);
    QCOMPARE(f.anneeAffichee(), 2008);
    QCOMPARE(f.celluleMarquee(), Calendrier::CelluleDuJour(16, 4, 2008));
    f.reject();
    QCOMPARE(f.date(), DateSerie(16, 4, 2008));
}

void TestChoisirDate::clicSurUneCellule() {
    ChoisirDate f(DateSerie(31, 1, 2008));
    f.findChild<QSpinBox*>(QStringLiteral("spinMois"))->stepUp();
    // Two steps up take January to March, where cell 6 holds the 1st.
    f.findChild<QSpinBox*>(QStringLiteral("spinMois"))->stepUp();
    QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("cellule6")), Qt::LeftButton);
    QVERIFY(f.choisie());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(f.date(), DateSerie(1, 3, 2008));
}

void TestChoisirDate::clicSurUneCelluleVide() {
    ChoisirDate f(DateSerie(5, 3, 2008));
    f.show();
    // Cell 37 in March 2008 would be day 32, so it is blank; the click does nothing and the dialog
    // stays open.
    QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("cellule37")), Qt::LeftButton);
    QVERIFY(!f.choisie());
    QVERIFY(f.isVisible());
    QCOMPARE(f.date(), DateSerie(5, 3, 2008));
}

void TestChoisirDate::raccourcis_data() {
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QDate>("attendu");

    QTest::newRow("Hier") << "hier" << QDate(2008, 12, 30);
    QTest::newRow("Aujourd'hui") << "aujourdhui" << QDate(2008, 12, 31);
    QTest::newRow("Demain passe à l'année suivante") << "demain" << QDate(2009, 1, 1);
}

void TestChoisirDate::raccourcis() {
    QFETCH(QString, bouton);
    QFETCH(QDate, attendu);

    // 23:59 on 31/12/2008 makes tomorrow fall in the next year.
    m_horloge.fixer(QDateTime(QDate(2008, 12, 31), QTime(23, 59)));
    // Whatever month is shown, the shortcuts count from today.
    ChoisirDate f(DateSerie(15, 6, 1995));
    QTest::mouseClick(f.findChild<QPushButton*>(bouton), Qt::LeftButton);
    QVERIFY(f.choisie());
    QCOMPARE(QDateDe(f.date()), attendu);
}

void TestChoisirDate::fermetureRendLaDateDOuverture() {
    ChoisirDate f(DateSerie(5, 3, 2008));
    // A change of year before closing does not alter the date that is returned.
    f.findChild<QSpinBox*>(QStringLiteral("spinAnnee"))->stepUp();
    f.reject();
    QVERIFY(!f.choisie());
    QCOMPARE(f.date(), DateSerie(5, 3, 2008));
}

void TestChoisirDate::appelerAttendLeChoix() {
    qint32 date = DateSerie(20, 2, 2008);
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<ChoisirDate*>(QApplication::activeModalWidget());
        QVERIFY(f);
        QTest::mouseClick(f->findChild<QToolButton*>(QStringLiteral("cellule14")), Qt::LeftButton);
    });
    QVERIFY(ChoisirDate::appeler(date));
    // The dialog opens on February, whose 1st is in cell 5, so cell 14 is 14 − 5 + 1 = 10.
    QCOMPARE(date, DateSerie(10, 2, 2008)); // February 2008 starts in cell 5

    date = 0;
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QVERIFY(!ChoisirDate::appeler(date));
    // A close returns false, but a date of 0 comes back as today, 16/04/2008.
    QCOMPARE(date, DateSerie(16, 4, 2008));
}

QTEST_MAIN(TestChoisirDate)
#include "tst_choisirdate.moc"
