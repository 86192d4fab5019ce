/*
 * Unit tests for the helpers in punches/dates.h. They cover serial day numbers and their text and
 * QDate forms, ISO weeks and their Monday-to-Sunday bounds up to the ends of the 32-bit range,
 * French day names, minutes written as hours and minutes or as hours and hundredths, the parsing
 * of hours typed as text, and the total of punch pairs on a day's line. Each data slot fills rows
 * that QTest then feeds one by one to the test slot of the same name. Aujourdhui is tested under
 * HorlogeFixe, which sets the current time for as long as it exists.
 */
#include "employes.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "store/records.h"

#include <QTest>
#include <array>
#include <cstdlib>
#include <limits>

class TstDates : public QObject {
    Q_OBJECT

private slots:
    void origine();
    void dateSerie_data();
    void dateSerie();
    void texteEnDate_data();
    void texteEnDate();
    void dateEnTexte();
    void qdate();
    void aujourdhui();
    void semaineDeDate_data();
    void semaineDeDate();
    void bornesSemaine_data();
    void bornesSemaine();
    void bornesSemaineDeDate_data();
    void bornesSemaineDeDate();
    void bornesSemaineDeDateAuxLimites_data();
    void bornesSemaineDeDateAuxLimites();
    void bornesSemaineHorsLimites_data();
    void bornesSemaineHorsLimites();
    void semaineDeDateAuxLimites_data();
    void semaineDeDateAuxLimites();
    void semainesDeLAnnee_data();
    void semainesDeLAnnee();
    void nomDuJour_data();
    void nomDuJour();
    void minutesEnTexte_data();
    void minutesEnTexte();
    void minutesEnDecimal_data();
    void minutesEnDecimal();
    void centiemesAuPlusPres();
    void texteEnMinutes_data();
    void texteEnMinutes();
    void totalDesPaires_data();
    void totalDesPaires();
};

// Because 01/01/1801 is day 4, day 0 is 28/12/1800, a Sunday, and the day before it is -1.
void TstDates::origine() {
    // Positive from 1801 on, multiples of 7 on Sundays.
    QCOMPARE(DateSerie(1, 1, 1801), 4);
    QCOMPARE(DateSerie(28, 12, 1800), 0);
    QCOMPARE(DateSerie(27, 12, 1800), -1);
    QCOMPARE(JourSemaine(DateSerie(1, 1, 1801)), 4); // a Thursday
    QCOMPARE(JourSemaine(DateSerie(6, 1, 2008)), 0); // a Sunday
    QCOMPARE(JourSemaine(-1), 6);                    // non-negative remainder
    QCOMPARE(JourSemaine(-7), 0);
}

// DateSerie does not reject days or months out of range; it carries them over. Day 0 is the last
// day of the previous month. Month 13 is January of the next year. Month 0 is December of the
// previous year, so month -12 goes back a further year: 15, -12, 2008 gives 15/12/2006. Month 25
// gives 01/01/2010.
void TstDates::dateSerie_data() {
    QTest::addColumn<int>("jour");
    QTest::addColumn<int>("mois");
    QTest::addColumn<int>("annee");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("ordinaire") << 5 << 3 << 2008 << "05/03/2008";
    QTest::newRow("jour 0 en mars bissextile") << 0 << 3 << 2008 << "29/02/2008";
    QTest::newRow("jour 0 en mars") << 0 << 3 << 2009 << "28/02/2009";
    QTest::newRow("32 janvier") << 32 << 1 << 2008 << "01/02/2008";
    QTest::newRow("30 février") << 30 << 2 << 2008 << "01/03/2008";
    QTest::newRow("jour négatif") << -1 << 1 << 2008 << "30/12/2007";
    QTest::newRow("mois 13") << 1 << 13 << 2008 << "01/01/2009";
    QTest::newRow("mois 0") << 1 << 0 << 2008 << "01/12/2007";
    QTest::newRow("mois -12") << 15 << -12 << 2008 << "15/12/2006";
    QTest::newRow("mois 25") << 1 << 25 << 2008 << "01/01/2010";
    QTest::newRow("jour 0 de janvier") << 0 << 1 << 2010 << "31/12/2009";
    QTest::newRow("1900 non bissextile") << 29 << 2 << 1900 << "01/03/1900";
    QTest::newRow("2000 bissextile") << 29 << 2 << 2000 << "29/02/2000";
    QTest::newRow("fin de siècle") << 31 << 12 << 2099 << "31/12/2099";
}

// The text is parsed back to the same number. The decomposed day, month and year are already
// brought into range, and DateSerie maps them to the same number. AnneeDe agrees with the
// decomposed year.
void TstDates::dateSerie() {
    QFETCH(int, jour);
    QFETCH(int, mois);
    QFETCH(int, annee);
    QFETCH(QString, attendu);
    const qint32 date = DateSerie(jour, mois, annee);
    QCOMPARE(DateEnTexte(date), attendu);
    QCOMPARE(TexteEnDate(attendu), date);
    int j = 0, m = 0, a = 0;
    DateEnJMA(date, &j, &m, &a);
    QCOMPARE(DateSerie(j, m, a), date);
    QCOMPARE(AnneeDe(date), a);
}

// TexteEnDate is strict where DateSerie carries over: any day or month out of range gives 0. So do
// two-digit years, dates before 1801, signs, a fourth part, other separators and digits that are
// not ASCII. Single digits and surrounding blanks are accepted. Since 0 lies before 1801, it can
// stand for "no date".
void TstDates::texteEnDate_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<qint32>("attendu");

    QTest::newRow("ordinaire") << "05/03/2008" << DateSerie(5, 3, 2008);
    QTest::newRow("29 février bissextile") << "29/02/2008" << DateSerie(29, 2, 2008);
    QTest::newRow("chiffre seul") << "5/3/2008" << DateSerie(5, 3, 2008);
    QTest::newRow("blancs de cadrage") << " 5/ 3/2008 " << DateSerie(5, 3, 2008);
    QTest::newRow("1801") << "01/01/1801" << 4;
    QTest::newRow("vide") << "" << 0;
    QTest::newRow("blancs") << "  /  /    " << 0;
    QTest::newRow("29 février non bissextile") << "29/02/2009" << 0;
    QTest::newRow("31 avril") << "31/04/2008" << 0;
    QTest::newRow("jour 0") << "00/03/2008" << 0;
    QTest::newRow("mois 13") << "01/13/2008" << 0;
    QTest::newRow("mois 0") << "01/00/2008" << 0;
    QTest::newRow("année à deux chiffres") << "01/01/08" << 0;
    QTest::newRow("avant 1801") << "31/12/1800" << 0;
    QTest::newRow("lettres") << "aa/bb/cccc" << 0;
    QTest::newRow("signe") << "-1/03/2008" << 0;
    QTest::newRow("quatre parties") << "01/03/2008/1" << 0;
    QTest::newRow("tirets") << "01-03-2008" << 0;
    QTest::newRow("chiffres arabes-indiens") << QString::fromUtf8("٠١/03/2008") << 0;
}

void TstDates::texteEnDate() {
    QFETCH(QString, texte);
    QFETCH(qint32, attendu);
    QCOMPARE(TexteEnDate(texte), attendu);
}

// Day number 0 is written as an empty string, consistent with its use as "no date".
void TstDates::dateEnTexte() {
    QCOMPARE(DateEnTexte(0), QString());
    QCOMPARE(DateEnTexte(4), QStringLiteral("01/01/1801"));
    QCOMPARE(DateEnTexte(DateSerie(7, 4, 2008)), QStringLiteral("07/04/2008"));
}

// A null QDate and an invalid QDate both map to 0, and 0 maps back to a null QDate, so "no date"
// survives the conversion both ways.
void TstDates::qdate() {
    QCOMPARE(DateDe(QDate()), 0);
    QCOMPARE(DateDe(QDate(2008, 2, 30)), 0); // invalid
    QVERIFY(QDateDe(0).isNull());
    const QDate q(2008, 4, 16);
    QCOMPARE(DateDe(q), DateSerie(16, 4, 2008));
    QCOMPARE(QDateDe(DateDe(q)), q);
    // Qt's weekday (1 Monday .. 7 Sunday) agrees with ours.
    for (int i = 0; i < 14; ++i)
        QCOMPARE(q.addDays(i).dayOfWeek() % 7, JourSemaine(DateDe(q) + i));
}

// At 23:59 the day must not roll over. fixer then moves the same fixed clock, and the next call
// must follow it.
void TstDates::aujourdhui() {
    HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(23, 59)));
    QCOMPARE(Aujourdhui(), DateSerie(16, 4, 2008));
    horloge.fixer(QDateTime(QDate(2008, 1, 1), QTime(0, 0)));
    QCOMPARE(Aujourdhui(), DateSerie(1, 1, 2008));
}

// Rows around the turn of the year, where the ISO year differs from the calendar year. A Monday 31
// December already belongs to week 1 of the next year. A Friday, Saturday or Sunday 1 January
// still belongs to the last week of the previous year.
void TstDates::semaineDeDate_data() {
    QTest::addColumn<qint32>("date");
    QTest::addColumn<int>("semaine");
    QTest::addColumn<int>("annee");

    QTest::newRow("samedi 01/01/2005") << D("01/01/2005") << 53 << 2004;
    QTest::newRow("dimanche 01/01/2006") << D("01/01/2006") << 52 << 2005;
    QTest::newRow("mardi 01/01/2008") << D("01/01/2008") << 1 << 2008;
    QTest::newRow("lundi 31/12/2007") << D("31/12/2007") << 1 << 2008;
    QTest::newRow("dimanche 30/12/2007") << D("30/12/2007") << 52 << 2007;
    QTest::newRow("lundi 29/12/2008") << D("29/12/2008") << 1 << 2009;
    QTest::newRow("dimanche 28/12/2008") << D("28/12/2008") << 52 << 2008;
    QTest::newRow("vendredi 01/01/2010") << D("01/01/2010") << 53 << 2009;
    QTest::newRow("dimanche 03/01/2010") << D("03/01/2010") << 53 << 2009;
    QTest::newRow("lundi 04/01/2010") << D("04/01/2010") << 1 << 2010;
    QTest::newRow("lundi 31/12/2012") << D("31/12/2012") << 1 << 2013;
    QTest::newRow("jeudi 31/12/2015") << D("31/12/2015") << 53 << 2015;
    QTest::newRow("mercredi 16/04/2008") << D("16/04/2008") << 16 << 2008;
    QTest::newRow("jeudi 01/01/2015") << D("01/01/2015") << 1 << 2015;
}

void TstDates::semaineDeDate() {
    QFETCH(qint32, date);
    QFETCH(int, semaine);
    QFETCH(int, annee);
    qint32 s = 0, a = 0;
    SemaineDeDate(date, &s, &a);
    QCOMPARE(s, semaine);
    QCOMPARE(a, annee);

    // The narrow form fills the day record's own fields.
    POINTVAL pov;
    SemaineDeDate(date, &pov.NUM_SEMAINE, &pov.NUM_ANNEE);
    QCOMPARE(int(pov.NUM_SEMAINE), semaine);
    QCOMPARE(int(pov.NUM_ANNEE), annee);
}

// Week numbers are carried over like DateSerie's months. Week 0 is the week before week 1. Week 53
// of 2008, a 52-week year, gives 29/12/2008, the Monday of week 1 of 2009.
void TstDates::bornesSemaine_data() {
    QTest::addColumn<int>("semaine");
    QTest::addColumn<int>("annee");
    QTest::addColumn<qint32>("lundi");

    QTest::newRow("semaine 1 de 2009") << 1 << 2009 << D("29/12/2008");
    QTest::newRow("semaine 53 de 2009") << 53 << 2009 << D("28/12/2009");
    QTest::newRow("semaine 1 de 2008") << 1 << 2008 << D("31/12/2007");
    QTest::newRow("semaine 1 de 2010") << 1 << 2010 << D("04/01/2010");
    QTest::newRow("semaine 1 de 2006 (1er janvier dimanche)") << 1 << 2006 << D("02/01/2006");
    QTest::newRow("semaine 1 de 2005 (1er janvier samedi)") << 1 << 2005 << D("03/01/2005");
    QTest::newRow("semaine 1 de 2015 (1er janvier jeudi)") << 1 << 2015 << D("29/12/2014");
    QTest::newRow("semaine 0: celle d'avant") << 0 << 2008 << D("24/12/2007");
    QTest::newRow("semaine 53 de 2008 déborde") << 53 << 2008 << D("29/12/2008");
    QTest::newRow("semaine 16 de 2008") << 16 << 2008 << D("14/04/2008");
}

// The Mondays are compared as text so that a failure shows readable dates. The Sunday must be six
// days later, and JourSemaine must give 1 for the Monday.
void TstDates::bornesSemaine() {
    QFETCH(int, semaine);
    QFETCH(int, annee);
    QFETCH(qint32, lundi);
    qint32 l = 0, d = 0;
    BornesSemaine(semaine, annee, &l, &d);
    QCOMPARE(DateEnTexte(l), DateEnTexte(lundi));
    QCOMPARE(d, lundi + 6);
    QCOMPARE(JourSemaine(l), 1);
}

// Every day of a week, Sunday included, leads back to that week's Monday. The last row shows that
// a week spanning two years is not split.
void TstDates::bornesSemaineDeDate_data() {
    QTest::addColumn<qint32>("date");
    QTest::addColumn<qint32>("lundi");

    QTest::newRow("dimanche") << D("20/04/2008") << D("14/04/2008");
    QTest::newRow("lundi") << D("14/04/2008") << D("14/04/2008");
    QTest::newRow("mercredi") << D("16/04/2008") << D("14/04/2008");
    QTest::newRow("samedi") << D("19/04/2008") << D("14/04/2008");
    QTest::newRow("à cheval sur l'année") << D("01/01/2009") << D("29/12/2008");
}

void TstDates::bornesSemaineDeDate() {
    QFETCH(qint32, date);
    QFETCH(qint32, lundi);
    qint32 l = 0, d = 0;
    BornesSemaineDeDate(date, &l, &d);
    QCOMPARE(DateEnTexte(l), DateEnTexte(lundi));
    QCOMPARE(d, lundi + 6);
}

// The weeks at the ends of the 32-bit day numbers: those that fit keep their Monday and Sunday,
// those that would run past the limit have no date.
void TstDates::bornesSemaineDeDateAuxLimites_data() {
    QTest::addColumn<qint32>("date");
    QTest::addColumn<qint32>("lundi");
    QTest::addColumn<qint32>("dimanche");
    // Rows at the ends of the 32-bit range. A week whose Monday or Sunday would not fit gives 0
    // for both bounds. For max, a Monday, the Sunday would lie six days past the limit. For min, a
    // Friday, and for min + 2, a Sunday, the Monday would lie before the limit. min + 3 is the
    // first Monday whose whole week fits.
    constexpr qint32 max = std::numeric_limits<qint32>::max(); // a Monday
    constexpr qint32 min = std::numeric_limits<qint32>::min(); // a Friday

    QTest::newRow("max, un lundi") << max << 0 << 0;
    QTest::newRow("max - 1, un dimanche") << max - 1 << max - 7 << max - 1;
    QTest::newRow("max - 4, un jeudi") << max - 4 << max - 7 << max - 1;
    QTest::newRow("min, un vendredi") << min << 0 << 0;
    QTest::newRow("min + 2, un dimanche") << min + 2 << 0 << 0;
    QTest::newRow("min + 3, un lundi") << min + 3 << min + 3 << min + 9;
    QTest::newRow("min + 9, un dimanche") << min + 9 << min + 3 << min + 9;
}

// The outputs start at -1, so a call that left them untouched cannot pass as a correct 0.
void TstDates::bornesSemaineDeDateAuxLimites() {
    QFETCH(qint32, date);
    QFETCH(qint32, lundi);
    QFETCH(qint32, dimanche);
    qint32 l = -1, d = -1;
    BornesSemaineDeDate(date, &l, &d);
    QCOMPARE(l, lundi);
    QCOMPARE(d, dimanche);
}

// A year or week number whose Monday cannot be held as a 32-bit day number gives 0 for both
// bounds. For example, 310 000 000 weeks is 2 170 000 000 days, beyond the qint32 limit of 2 147
// 483 647.
void TstDates::bornesSemaineHorsLimites_data() {
    QTest::addColumn<int>("semaine");
    QTest::addColumn<int>("annee");
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();

    QTest::newRow("an 6 000 000") << 1 << 6000000;
    QTest::newRow("an -6 000 000") << 1 << -6000000;
    QTest::newRow("an max") << 1 << max;
    QTest::newRow("an min") << 53 << min;
    QTest::newRow("semaine max") << max << 2008;
    QTest::newRow("semaine min") << min << 2008;
    QTest::newRow("semaine 310 000 000") << 310000000 << 2008;
}

void TstDates::bornesSemaineHorsLimites() {
    QFETCH(int, semaine);
    QFETCH(int, annee);
    qint32 l = -1, d = -1;
    BornesSemaine(semaine, annee, &l, &d);
    QCOMPARE(l, 0);
    QCOMPARE(d, 0);
}

// Dates near both limits still get their ISO week, and that week's bounds give them back.
void TstDates::semaineDeDateAuxLimites_data() {
    QTest::addColumn<qint32>("dimanche");
    // Each row is a Sunday. Dividing by 7 and multiplying back rounds the positive day number down
    // to a multiple of 7, which origine shows is a Sunday.
    QTest::newRow("dernier dimanche") << std::numeric_limits<qint32>::max() - 1;
    QTest::newRow("premier dimanche entier") << std::numeric_limits<qint32>::min() + 9;
    QTest::newRow("an 5 000 000") << qint32(DateSerie(28, 12, 5000000) / 7 * 7);
}

// Round trip at the extremes: SemaineDeDate gives a week, and BornesSemaine must return the Monday
// six days earlier and the Sunday itself. The week number must not exceed the number of weeks
// SemainesDeLAnnee gives for that year.
void TstDates::semaineDeDateAuxLimites() {
    QFETCH(qint32, dimanche);
    QCOMPARE(JourSemaine(dimanche), 0);
    qint32 semaine = 0, annee = 0;
    SemaineDeDate(dimanche, &semaine, &annee);
    QVERIFY(semaine >= 1 && semaine <= 53);
    qint32 l = 0, d = 0;
    BornesSemaine(semaine, annee, &l, &d);
    QCOMPARE(l, dimanche - 6);
    QCOMPARE(d, dimanche);
    int premiere = 0, derniere = 0;
    SemainesDeLAnnee(annee, &premiere, &derniere);
    QVERIFY(derniere == 52 || derniere == 53);
    QVERIFY(semaine <= derniere);
}

// Years with 53 ISO weeks and years with 52.
void TstDates::semainesDeLAnnee_data() {
    QTest::addColumn<int>("annee");
    QTest::addColumn<int>("derniere");

    QTest::newRow("2004") << 2004 << 53;
    QTest::newRow("2009") << 2009 << 53;
    QTest::newRow("2015") << 2015 << 53;
    QTest::newRow("2020") << 2020 << 53;
    QTest::newRow("2008") << 2008 << 52;
    QTest::newRow("2005") << 2005 << 52;
    QTest::newRow("2010") << 2010 << 52;
}

void TstDates::semainesDeLAnnee() {
    QFETCH(int, annee);
    QFETCH(int, derniere);
    int p = 0, d = 0;
    SemainesDeLAnnee(annee, &p, &d);
    QCOMPARE(p, 1);
    QCOMPARE(d, derniere);
}

// Day -1 is a Saturday, as origine shows, so names before day 0 follow the same cycle.
void TstDates::nomDuJour_data() {
    QTest::addColumn<qint32>("date");
    QTest::addColumn<QString>("nom");

    QTest::newRow("dimanche") << D("20/04/2008") << "Dimanche";
    QTest::newRow("lundi") << D("14/04/2008") << "Lundi";
    QTest::newRow("mardi") << D("15/04/2008") << "Mardi";
    QTest::newRow("mercredi") << D("16/04/2008") << "Mercredi";
    QTest::newRow("jeudi") << D("17/04/2008") << "Jeudi";
    QTest::newRow("vendredi") << D("18/04/2008") << "Vendredi";
    QTest::newRow("samedi") << D("19/04/2008") << "Samedi";
    QTest::newRow("avant l'origine") << qint32(-1) << "Samedi";
}

void TstDates::nomDuJour() {
    QFETCH(qint32, date);
    QFETCH(QString, nom);
    QCOMPARE(NomDuJour(date), nom);
}

// Two forms per row. In hmm, the figures after the point are minutes; in hcc, they are hundredths
// of an hour rounded to the nearest. Hours are padded to two places with a space, and a minus sign
// takes that place for short negatives. For example, 22 minutes is 36.67 hundredths, written as
// 37, and 2 minutes is 3.33, written as 3. 59 minutes gives 98, never a whole hour. -32768 minutes
// is 546 h 08, and 8/60 is 13.33 hundredths, written as 13.
void TstDates::minutesEnTexte_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("hmm");
    QTest::addColumn<QString>("hcc");

    QTest::newRow("8 h 30") << 510 << " 8.30"
                            << " 8.50";
    QTest::newRow("23 h 59") << 1439 << "23.59"
                             << "23.98";
    QTest::newRow("zéro") << 0 << " 0.00"
                          << " 0.00";
    QTest::newRow("1 h 05") << 65 << " 1.05"
                            << " 1.08";
    QTest::newRow("une minute, arrondie") << 1 << " 0.01"
                                          << " 0.02";
    QTest::newRow("deux minutes, arrondies en dessous") << 2 << " 0.02"
                                                        << " 0.03";
    QTest::newRow("22 minutes, arrondies au-dessus") << 22 << " 0.22"
                                                     << " 0.37";
    QTest::newRow("13 h 31") << 811 << "13.31"
                             << "13.52";
    QTest::newRow("36 h 22") << 2182 << "36.22"
                             << "36.37";
    QTest::newRow("59 minutes, jamais une heure") << 59 << " 0.59"
                                                  << " 0.98";
    QTest::newRow("après minuit moins 1440") << 1500 - 1440 << " 1.00"
                                             << " 1.00";
    QTest::newRow("47 h 59") << 2879 << "47.59"
                             << "47.98";
    QTest::newRow("99 h 59") << 5999 << "99.59"
                             << "99.98";
    QTest::newRow("100 heures") << 6000 << "100.00"
                                << "100.00";
    QTest::newRow("négatif") << -65 << "-1.05"
                             << "-1.08";
    QTest::newRow("négatif sous l'heure") << -5 << "-0.05"
                                          << "-0.08";
    QTest::newRow("moins une minute") << -1 << "-0.01"
                                      << "-0.02";
    QTest::newRow("moins 22 minutes") << -22 << "-0.22"
                                      << "-0.37";
    QTest::newRow("négatif à deux chiffres") << -600 << "-10.00"
                                             << "-10.00";
    QTest::newRow("plus petit 16 bits") << -32768 << "-546.08"
                                        << "-546.13";
}

// MinutesEnTexte takes a 16-bit count, hence the cast. The decimal form must print, at two places,
// the same figures as the text without its padding.
void TstDates::minutesEnTexte() {
    QFETCH(int, minutes);
    QFETCH(QString, hmm);
    QFETCH(QString, hcc);
    QCOMPARE(MinutesEnTexte(static_cast<qint16>(minutes), false), hmm);
    QCOMPARE(MinutesEnTexte(static_cast<qint16>(minutes), true), hcc);
    // The decimal form reads the same digits.
    QCOMPARE(QString::number(MinutesEnDecimal(minutes, false), 'f', 2), hmm.trimmed());
    QCOMPARE(QString::number(MinutesEnDecimal(minutes, true), 'f', 2), hcc.trimmed());
}

// 2350 minutes is 39 h 10, and 10/60 is 16.67 hundredths, so 39.17 in hundredths. 120000 minutes
// is exactly 2000 hours in both forms.
void TstDates::minutesEnDecimal_data() {
    QTest::addColumn<qint32>("minutes");
    QTest::addColumn<double>("hmm");
    QTest::addColumn<double>("hcc");

    QTest::newRow("510") << 510 << 8.30 << 8.50;
    QTest::newRow("165") << 165 << 2.45 << 2.75;
    QTest::newRow("zéro") << 0 << 0.0 << 0.0;
    QTest::newRow("semaine de 39 h 10") << 2350 << 39.10 << 39.17;
    QTest::newRow("36 h 22") << 2182 << 36.22 << 36.37;
    QTest::newRow("13 h 31") << 811 << 13.31 << 13.52;
    QTest::newRow("une minute") << 1 << 0.01 << 0.02;
    QTest::newRow("59 minutes") << 59 << 0.59 << 0.98;
    QTest::newRow("23 h 59") << 1439 << 23.59 << 23.98;
    QTest::newRow("47 h 59") << 2879 << 47.59 << 47.98;
    QTest::newRow("total d'un an") << 120000 << 2000.0 << 2000.0;
    QTest::newRow("négatif") << -165 << -2.45 << -2.75;
    QTest::newRow("négatif arrondi") << -22 << -0.22 << -0.37;
}

// The overload with an output pointer must write the same value as the return of the other form.
// The output starts at -1 so that an untouched output fails.
void TstDates::minutesEnDecimal() {
    QFETCH(qint32, minutes);
    QFETCH(double, hmm);
    QFETCH(double, hcc);
    QCOMPARE(MinutesEnDecimal(minutes, false), hmm);
    QCOMPARE(MinutesEnDecimal(minutes, true), hcc);
    double dest = -1;
    MinutesEnDecimal(minutes, true, &dest);
    QCOMPARE(dest, hcc);
}

// Every part of an hour is written as the nearest hundredth, in the text and the number alike.
void TstDates::centiemesAuPlusPres() {
    for (int r = 0; r < 60; ++r) {
        const QString texte = MinutesEnTexte(qint16(600 + r), true);
        QVERIFY(texte.startsWith("10."));
        const int centiemes = texte.mid(3).toInt();
        // A hundredth figure c for r minutes is within half a hundredth of r/60 of an hour exactly
        // when |c·60 − r·100| ≤ 30. For example, r = 22 and c = 37 give |2220 − 2200| = 20.
        QVERIFY2(std::abs(centiemes * 60 - r * 100) <= 30, qPrintable(QString::number(r) + " : " + texte));
        // The decimal value, times 100 and rounded, must give the same hundredths as the text, so
        // the two forms cannot disagree.
        QCOMPARE(qRound(MinutesEnDecimal(600 + r, true) * 100), 1000 + centiemes);
    }
}

// TexteEnMinutes reads the part after the point as two digits, a lone digit being tenths, and adds
// that figure as minutes without checking it is below 60: ".1" gives 10, ".01" gives 1, "8.75"
// gives 555. A third decimal rounds half up, and the rounding can carry into the hours: "8.995"
// gives 9.00, which is 540. Results are capped at 99.99, which is 99 × 60 + 99 = 6039. A comma
// works like the point. Anything else unreadable gives 0.
void TstDates::texteEnMinutes_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<qint32>("minutes");

    QTest::newRow("8.30") << "8.30" << 510;
    QTest::newRow("8.3") << "8.3" << 510;
    QTest::newRow("8") << "8" << 480;
    QTest::newRow("1") << "1" << 60;
    QTest::newRow(".1") << ".1" << 10;
    QTest::newRow(".01") << ".01" << 1;
    QTest::newRow("8.75 non vérifié") << "8.75" << 555;
    QTest::newRow("texte de MinutesEnTexte") << " 8.30" << 510;
    QTest::newRow("virgule") << "8,30" << 510;
    QTest::newRow("14.00") << "14.00" << 840;
    QTest::newRow("zéros de tête") << "008.30" << 510;
    QTest::newRow("point final") << "8." << 480;
    QTest::newRow("troisième décimale arrondie") << "8.305" << 511;
    QTest::newRow("troisième décimale basse") << "8.304" << 510;
    QTest::newRow("arrondi qui porte") << "8.995" << 540;
    QTest::newRow("99.99 au plus") << "99.99" << 99 * 60 + 99;
    QTest::newRow("au-delà, plafonné") << "123.45" << 99 * 60 + 99;
    QTest::newRow("négatif") << "-1.30" << -90;
    QTest::newRow("vide") << "" << 0;
    QTest::newRow("blancs") << "   " << 0;
    QTest::newRow("point seul") << "." << 0;
    QTest::newRow("lettres") << "abc" << 0;
    QTest::newRow("deux points") << "1.2.3" << 0;
    QTest::newRow("heures-minutes") << "8h30" << 0;
    // Only ASCII digits are digits: others are not read as some other number.
    QTest::newRow("chiffres pleine chasse") << "１７" << 0;
    QTest::newRow("heure pleine chasse") << "８.30" << 0;
    QTest::newRow("chiffre arabe") << "\u0668.30" << 0;
}

void TstDates::texteEnMinutes() {
    QFETCH(QString, texte);
    QFETCH(qint32, minutes);
    QCOMPARE(TexteEnMinutes(texte), minutes);
}

// Only slots holding two non-negative values count, pair by pair: 480, 720, 780, -9999 gives 720 −
// 480 = 240. An out punch past 1440 counts across midnight: 1320 to 1800 is 480. Values in the
// fifteenth and sixteenth slots are never read.
void TstDates::totalDesPaires_data() {
    QTest::addColumn<QList<int>>("valeurs");
    QTest::addColumn<int>("total");

    QTest::newRow("paire et entrée ouverte") << QList<int>{480, 720, 780, -9999} << 240;
    QTest::newRow("première paire incomplète") << QList<int>{-9999, 720, 780, 1020} << 240;
    QTest::newRow("deux paires") << QList<int>{480, 720, 780, 1020} << 480;
    QTest::newRow("vide") << QList<int>{} << 0;
    QTest::newRow("nuit") << QList<int>{1320, 1800} << 480;
    QTest::newRow("sept paires") << QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130}
                                 << 70;
    QTest::newRow("créneaux 15 et 16 jamais lus")
        << QList<int>{-9999, -9999, -9999, -9999, -9999, -9999, -9999, -9999,
                      -9999, -9999, -9999, -9999, -9999, -9999, 100,   200}
        << 0;
}

// The 20 slots start as POINTAGE_VIDE and take the row's values in order. A span of 14 slots must
// give the same total. A span of 3 holds a single whole pair, so its total is just that pair's
// difference, or 0.
void TstDates::totalDesPaires() {
    QFETCH(QList<int>, valeurs);
    QFETCH(int, total);
    std::array<qint16, 20> l;
    l.fill(POINTAGE_VIDE);
    for (int i = 0; i < valeurs.size(); ++i)
        l[i] = static_cast<qint16>(valeurs[i]);
    QCOMPARE(int(TotalDesPaires(l)), total);
    // A line of exactly 14 slots is read the same; a shorter one is never read past its end.
    QCOMPARE(int(TotalDesPaires(std::span<const qint16>(l.data(), 14))), total);
    QCOMPARE(int(TotalDesPaires(std::span<const qint16>(l.data(), 3))),
             l[0] >= 0 && l[1] >= 0 ? l[1] - l[0] : 0);
}

QTEST_GUILESS_MAIN(TstDates)
#include "tst_dates.moc"
