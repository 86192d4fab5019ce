/*
 * Runs the project's serial-date functions against std::chrono for each day of 1980 through 2099.
 * semaineIso is the reference: it finds the ISO week through the Monday and Thursday of the day's
 * week. chaqueJour turns each chrono day count into the project's day number through one fixed
 * offset. It then compares DateEnJMA, the DateSerie round trip, JourSemaine, SemaineDeDate and
 * both week-bound functions with the reference, counting every mismatch but describing only the
 * first. chaqueAnnee checks the week count that SemainesDeLAnnee gives for each year against the
 * week that holds 28 December.
 */
#include "punches/dates.h"

#include <QTest>
#include <chrono>

// Every day from 1980 to 2099 checked against the standard library's calendar, which computes
// ISO weeks by its own road (the Thursday of the week decides the year).
namespace {
using namespace std::chrono;

// Reference ISO week of a day: the week number, the ISO year, which can differ from the calendar
// year, and the Monday that opens the week.
struct SemaineIso {
    int semaine;
    int annee;
    sys_days lundi;
};

SemaineIso semaineIso(sys_days jour) {
    const weekday w{jour};
    // c_encoding counts from Sunday as 0, so (c + 6) % 7 is the number of days since Monday:
    // Sunday gives 6, Monday gives 0, Wednesday gives 2.
    const sys_days lundi = jour - days{(w.c_encoding() + 6) % 7};
    const sys_days jeudi = lundi + days{3};
    // The ISO year is the calendar year of that Thursday. For Monday 31/12/2007 the Thursday is
    // 03/01/2008, so the year is 2008.
    const year annee = year_month_day{jeudi}.year();
    const sys_days premierJanvier = sys_days{annee / January / 1};
    // Full weeks from 1 January of the ISO year to the Thursday, plus one. For Thursday 03/01/2008
    // that is 2 / 7 + 1, which is week 1.
    return {static_cast<int>((jeudi - premierJanvier).count() / 7 + 1), static_cast<int>(annee), lundi};
}
} // namespace

class TstCalendrier : public QObject {
    Q_OBJECT

private slots:
    void chaqueJour();
    void chaqueAnnee();
};

void TstCalendrier::chaqueJour() {
    const sys_days debut = sys_days{year{1980} / January / 1};
    const sys_days fin = sys_days{year{2099} / December / 31};
    // Both counts advance by one per day, so a single offset, taken at 01/01/1980, maps every
    // chrono day to the project's day number.
    const qint32 ecart = DateSerie(1, 1, 1980) - static_cast<qint32>(debut.time_since_epoch().count());

    int erreurs = 0;
    QString premiere;
    // Every call adds to the count, but only the first call formats a message, so the final
    // failure names one date and the number of mismatches.
    auto signaler = [&](sys_days jour, const QString& quoi) {
        if (erreurs++ == 0) {
            const year_month_day ymd{jour};
            premiere = QStringLiteral("%1-%2-%3: %4")
                           .arg(static_cast<int>(ymd.year()))
                           .arg(static_cast<unsigned>(ymd.month()))
                           .arg(static_cast<unsigned>(ymd.day()))
                           .arg(quoi);
        }
    };

    for (sys_days jour = debut; jour <= fin; jour += days{1}) {
        const qint32 date = static_cast<qint32>(jour.time_since_epoch().count()) + ecart;
        const year_month_day ymd{jour};

        int j = 0, m = 0, a = 0;
        DateEnJMA(date, &j, &m, &a);
        if (j != static_cast<int>(static_cast<unsigned>(ymd.day())) ||
            m != static_cast<int>(static_cast<unsigned>(ymd.month())) || a != static_cast<int>(ymd.year()))
            signaler(jour, QStringLiteral("DateEnJMA"));
        // Feeds the decomposed day, month and year back into DateSerie, which must give the same
        // day number.
        if (DateSerie(j, m, a) != date) signaler(jour, QStringLiteral("DateSerie"));
        // Both sides number the weekdays from Sunday as 0, so the values compare directly.
        if (JourSemaine(date) != static_cast<int>(weekday{jour}.c_encoding()))
            signaler(jour, QStringLiteral("JourSemaine"));

        const SemaineIso iso = semaineIso(jour);
        qint32 semaine = 0, annee = 0;
        SemaineDeDate(date, &semaine, &annee);
        if (semaine != iso.semaine || annee != iso.annee)
            signaler(jour, QStringLiteral("SemaineDeDate %1/%2, attendu %3/%4")
                               .arg(semaine)
                               .arg(annee)
                               .arg(iso.semaine)
                               .arg(iso.annee));

        // The reference Monday in the project's numbering; the Sunday of that week is expected six
        // days later.
        const qint32 lundiIso = static_cast<qint32>(iso.lundi.time_since_epoch().count()) + ecart;
        qint32 lundi = 0, dimanche = 0;
        // Both bound functions must agree with the reference: one from the week number and year,
        // the other from the date alone.
        BornesSemaine(iso.semaine, iso.annee, &lundi, &dimanche);
        if (lundi != lundiIso || dimanche != lundiIso + 6) signaler(jour, QStringLiteral("BornesSemaine"));
        BornesSemaineDeDate(date, &lundi, &dimanche);
        if (lundi != lundiIso || dimanche != lundiIso + 6)
            signaler(jour, QStringLiteral("BornesSemaineDeDate"));
    }
    QVERIFY2(erreurs == 0, qPrintable(QStringLiteral("%1 écarts, premier %2").arg(erreurs).arg(premiere)));
}

void TstCalendrier::chaqueAnnee() {
    for (int a = 1980; a <= 2099; ++a) {
        // A year has 53 weeks exactly when 28 December falls in week 53.
        const SemaineIso dernier = semaineIso(sys_days{year{a} / December / 28});
        int premiere = 0, derniere = 0;
        // The first week is always expected to be 1, so only the last week number varies between
        // years.
        SemainesDeLAnnee(a, &premiere, &derniere);
        QCOMPARE(premiere, 1);
        QVERIFY2(derniere == dernier.semaine, qPrintable(QString::number(a)));
    }
}

QTEST_GUILESS_MAIN(TstCalendrier)
#include "tst_calendrier.moc"
