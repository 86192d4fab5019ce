/*
 * Tests the punch rules that need no store. They cover rounding entry and exit punches with a
 * step, tolerance and shift; building the programme line from the origin line; refreshing the user
 * line and its total; choosing the day a punch belongs to; weekly rounding; the code lists and
 * their labels; and inactivity. Rows write times as "hh:mm", with hours up to 47 for the next
 * morning. M and H convert these to and from minutes, and Ligne and Heures convert between string
 * lists and 20-slot lines, so expected values read as clock times. Arrondis builds employee 42
 * with separate rounding fields for each side.
 */
#include "employes.h"
#include "punches/dates.h"
#include "punches/regles.h"
#include "store/records.h"

#include <QTest>

namespace {
// "hh:mm" (hours up to 47 for the next morning) to minutes; "" is an empty slot.
int M(const QString& hhmm) {
    // "24:01" gives 1441 and "47:59" gives 2879. The text must contain a colon, as every row's
    // does.
    if (hhmm.isEmpty()) return POINTAGE_VIDE;
    const QStringList p = hhmm.split(u':');
    return p[0].toInt() * 60 + p[1].toInt();
}

// The sign is kept, so -6 prints "-00:06"; an empty slot prints "" so Heures can drop it.
QString H(int minutes) {
    if (minutes == POINTAGE_VIDE) return {};
    const int a = qAbs(minutes);
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? "-" : "")
        .arg(a / 60, 2, 10, QChar(u'0'))
        .arg(a % 60, 2, 10, QChar(u'0'));
}

// Slots after the given times stay POINTAGE_VIDE.
std::array<qint16, 20> Ligne(const QStringList& heures) {
    std::array<qint16, 20> l;
    l.fill(POINTAGE_VIDE);
    for (int i = 0; i < heures.size(); ++i)
        l[i] = static_cast<qint16>(M(heures[i]));
    return l;
}

QStringList Heures(const std::array<qint16, 20>& l) {
    QStringList h;
    for (qint16 v : l)
        h.append(H(v));
    // Only trailing empty slots are dropped; an empty slot inside the line stays as "" and must
    // appear in the expected list.
    while (!h.isEmpty() && h.last().isEmpty())
        h.removeLast();
    return h;
}

// Employee 42 with these roundings, tolerances and shifts of entries and exits.
PERSONNEL Arrondis(const QString& entree, int tolE, int decE, const QString& sortie, int tolS, int decS) {
    // Tolerance and shift are stored as quint8.
    PERSONNEL per = Employe(42);
    per.ARRONDI_ENTREE = entree;
    per.TOLERANCE_ENTREE = static_cast<quint8>(tolE);
    per.DECALAGE_ENTREE = static_cast<quint8>(decE);
    per.ARRONDI_SORTIE = sortie;
    per.TOLERANCE_SORTIE = static_cast<quint8>(tolS);
    per.DECALAGE_SORTIE = static_cast<quint8>(decS);
    return per;
}

} // namespace

class TstRegles : public QObject {
    Q_OBJECT

private slots:
    void arrondi_data();
    void arrondi();
    void pasArrondi_data();
    void pasArrondi();
    void calculProgramme_data();
    void calculProgramme();
    void calculProgrammeSansPointage();
    void rafraichir_data();
    void rafraichir();
    void ligneModifiee();
    void jourDuPointage_data();
    void jourDuPointage();
    void issues();
    void arrondiSemaine_data();
    void arrondiSemaine();
    void listes();
    void inactivite_data();
    void inactivite();
    void jourVide();
};

void TstRegles::arrondi_data() {
    QTest::addColumn<bool>("entree");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("decalage");
    QTest::addColumn<QString>("pointage");
    QTest::addColumn<QString>("attendu");

    auto e = [](const char* nom, const char* code, int tol, int dec, const char* t, const char* r) {
        QTest::newRow(nom) << true << code << tol << dec << t << r;
    };
    auto s = [](const char* nom, const char* code, int tol, int dec, const char* t, const char* r) {
        QTest::newRow(nom) << false << code << tol << dec << t << r;
    };
    // An entry rounds up to the grid, but an entry at most tol minutes after a grid line goes back
    // to it. With step 15 and tol 5, 07:50 is 5 after 07:45 and gives 07:45, while 07:51 gives
    // 08:00.
    e("E15 t5 07:50", "15", 5, 0, "07:50", "07:45");
    e("E15 t5 07:51", "15", 5, 0, "07:51", "08:00");
    e("E15 t5 08:05", "15", 5, 0, "08:05", "08:00");
    e("E15 t5 08:06", "15", 5, 0, "08:06", "08:15");
    e("E15 t0 08:00", "15", 0, 0, "08:00", "08:00");
    e("E15 t0 08:01", "15", 0, 0, "08:01", "08:15");
    e("E60 t0 08:01", "60", 0, 0, "08:01", "09:00");
    // A shift of 10 moves the grid to 07:55, 08:10, 08:25, so 08:12 is within 5 of 08:10 and 08:16
    // goes up to 08:25.
    e("E15 t5 d10 08:10", "15", 5, 10, "08:10", "08:10");
    e("E15 t5 d10 08:11", "15", 5, 10, "08:11", "08:10");
    e("E15 t5 d10 08:12", "15", 5, 10, "08:12", "08:10");
    e("E15 t5 d10 08:16", "15", 5, 10, "08:16", "08:25");
    // Step 0, from "00" or an empty code, keeps the minute whatever the tolerance and shift.
    e("E00 garde la minute", "00", 15, 59, "08:07", "08:07");
    e("E vide garde la minute", "", 15, 59, "08:07", "08:07");
    e("E15 après minuit", "15", 0, 0, "24:01", "24:15");
    // 47:59 rounds to 48:00 here; CalculProgramme caps it later.
    e("E15 jusqu'au bout de la nuit", "15", 0, 0, "47:59", "48:00");
    // Before 01:00 the quotient can be negative: truncation toward zero decides, not flooring.
    e("E05 t15 d59 00:02 tronqué", "05", 15, 59, "00:02", "-00:06");
    e("E05 t15 d59 00:00", "05", 15, 59, "00:00", "-00:11");

    // An exit rounds down, but one at most tol minutes before a grid line goes up to it: 16:55 is
    // 5 before 17:00 and gives 17:00, while 16:54 gives 16:45.
    s("S15 t5 16:54", "15", 5, 0, "16:54", "16:45");
    s("S15 t5 16:55", "15", 5, 0, "16:55", "17:00");
    s("S15 t5 17:04", "15", 5, 0, "17:04", "17:00");
    s("S15 t5 17:05", "15", 5, 0, "17:05", "17:00");
    s("S15 t0 16:59", "15", 0, 0, "16:59", "16:45");
    s("S60 t0 16:59", "60", 0, 0, "16:59", "16:00");
    // Shifted grid 16:55, 17:10: 17:04 is 6 short of 17:10 and goes down, while 17:05 goes up.
    s("S15 t5 d10 17:04", "15", 5, 10, "17:04", "16:55");
    s("S15 t5 d10 17:05", "15", 5, 10, "17:05", "17:10");
    s("S00 garde la minute", "00", 15, 59, "17:04", "17:04");
    s("S05 t0 d59 00:00 tronqué", "05", 0, 59, "00:00", "00:04");
    s("S15 après minuit", "15", 0, 0, "30:14", "30:00");
}

void TstRegles::arrondi() {
    QFETCH(bool, entree);
    QFETCH(QString, code);
    QFETCH(int, tolerance);
    QFETCH(int, decalage);
    QFETCH(QString, pointage);
    QFETCH(QString, attendu);

    // The rule is built from the parsed step, not from the code text.
    const RegleArrondi regle{PasArrondi(code), tolerance, decalage};
    const int r = entree ? ArrondiEntree(M(pointage), regle) : ArrondiSortie(M(pointage), regle);
    QCOMPARE(H(r), attendu);

    // The employee's own fields lead to the same grid, each side reading only its own fields.
    const PERSONNEL per = entree ? Arrondis(code, tolerance, decalage, "60", 15, 59)
                                 : Arrondis("60", 15, 59, code, tolerance, decalage);
    // The other side gets "60", 15, 59, so reading the wrong side's fields would change the
    // result.
    QCOMPARE(entree ? ArrondiEntree(M(pointage), per) : ArrondiSortie(M(pointage), per), r);
}

void TstRegles::pasArrondi_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("pas");
    // Empty, non-numeric or negative codes give step 0, that is no rounding.
    QTest::newRow("00") << "00" << 0;
    QTest::newRow("05") << "05" << 5;
    QTest::newRow("60") << "60" << 60;
    QTest::newRow("vide") << "" << 0;
    QTest::newRow("lettres") << "ab" << 0;
    QTest::newRow("négatif") << "-5" << 0;
}

void TstRegles::pasArrondi() {
    QFETCH(QString, code);
    QFETCH(int, pas);
    QCOMPARE(PasArrondi(code), pas);
}

void TstRegles::calculProgramme_data() {
    QTest::addColumn<PERSONNEL>("per");
    QTest::addColumn<QStringList>("origine");
    QTest::addColumn<QStringList>("programme");
    QTest::addColumn<int>("n");

    // q0 rounds strictly to the quarter hour, q5 allows 5 minutes of tolerance, and brut does not
    // round.
    const PERSONNEL q0 = Arrondis("15", 0, 0, "15", 0, 0);
    const PERSONNEL q5 = Arrondis("15", 5, 0, "15", 5, 0);
    const PERSONNEL brut = Arrondis("00", 0, 0, "00", 0, 0);

    // 07:58 and 13:29 are entries rounded up; 12:03 and 17:04 are exits within tolerance of the
    // grid line below.
    QTest::newRow("journée normale") << q5 << QStringList{"07:58", "12:03", "13:29", "17:04"}
                                     << QStringList{"08:00", "12:00", "13:30", "17:00"} << 4;
    // The entry goes up to 08:15, the exit down to 08:00: pushed to one minute after the entry.
    QTest::newRow("08:02 et 08:10") << q0 << QStringList{"08:02", "08:10"} << QStringList{"08:15", "08:16"}
                                    << 2;
    // The raw entry 08:00 stays, the exit 08:05 rounds down to 08:00, and it is pushed to 08:01.
    QTest::newRow("sortie arrondie sous l'entrée brute")
        << Arrondis("00", 0, 0, "15", 0, 0) << QStringList{"08:00", "08:05"} << QStringList{"08:00", "08:01"}
        << 2;
    QTest::newRow("entrée ouverte") << q0 << QStringList{"08:01"} << QStringList{"08:15"} << 1;
    QTest::newRow("sans arrondi") << brut << QStringList{"08:01", "12:02", "22:00", "30:00"}
                                  << QStringList{"08:01", "12:02", "22:00", "30:00"} << 4;
    // The entry rounds below zero and is clamped to 00:00.
    QTest::newRow("négatif en début de journée devient 0")
        << Arrondis("05", 15, 59, "00", 0, 0) << QStringList{"00:02", "00:30"}
        << QStringList{"00:00", "00:30"} << 2;
    // The entry rounds up to 48:00 and is capped at 47:59, that is 2879 minutes.
    QTest::newRow("plafond 2879, un pointage") << q0 << QStringList{"47:50"} << QStringList{"47:59"} << 1;
    // The entry is held at 47:58 so the exit, raised above it, still fits at 47:59.
    QTest::newRow("plafond 2879 laisse la place aux suivants")
        << Arrondis("15", 0, 0, "00", 0, 0) << QStringList{"47:46", "47:55"} << QStringList{"47:58", "47:59"}
        << 2;
    // A rounded entry landing exactly on 47:59 and an earlier exit after it: still inside the two days.
    QTest::newRow("plafond tenu quand l'ordre repousse la fin")
        << Arrondis("30", 0, 29, "00", 0, 0) << QStringList{"47:30", "47:33"} << QStringList{"47:58", "47:59"}
        << 2;
    // Entry 22:01 goes up to 22:15 and exit 30:14, the next morning, goes down to 30:00.
    QTest::newRow("nuit") << q0 << QStringList{"22:01", "30:14"} << QStringList{"22:15", "30:00"} << 2;
    QTest::newRow("quatorze pointages")
        << brut << QStringList{"08:00", "08:10", "08:20", "08:30", "08:40", "08:50", "09:00",
                               "09:10", "09:20", "09:30", "09:40", "09:50", "10:00", "10:10"}
        << QStringList{"08:00", "08:10", "08:20", "08:30", "08:40", "08:50", "09:00",
                       "09:10", "09:20", "09:30", "09:40", "09:50", "10:00", "10:10"}
        << 14;
    // A hole in the origin line ends the copy: no punch is made up for the empty slot.
    QTest::newRow("trou dans l'origine")
        << brut << QStringList{"08:00", "", "13:00", "17:00"} << QStringList{"08:00"} << 1;
}

void TstRegles::calculProgramme() {
    QFETCH(PERSONNEL, per);
    QFETCH(QStringList, origine);
    QFETCH(QStringList, programme);
    QFETCH(int, n);

    POINTVAL pov;
    pov.viderPointages();
    pov.POINTAGE_ORIGINE = Ligne(origine);
    // A non-empty placeholder; Heures finding nothing after slot n shows the unused slots were
    // emptied.
    pov.POINTAGE_PROGRAMME.fill(1234); // every slot is rewritten
    QCOMPARE(CalculProgramme(pov, per), n);
    QCOMPARE(Heures(pov.POINTAGE_PROGRAMME), programme);
    // The origin line is left untouched.
    QCOMPARE(pov.POINTAGE_ORIGINE, Ligne(origine));
}

// With no origin punch the result is 0 and the programme line is not cleared.
void TstRegles::calculProgrammeSansPointage() {
    POINTVAL pov;
    pov.viderPointages();
    pov.POINTAGE_PROGRAMME = Ligne({"08:00", "12:00"});
    QCOMPARE(CalculProgramme(pov, Arrondis("15", 0, 0, "15", 0, 0)), 0);
    QCOMPARE(pov.POINTAGE_PROGRAMME, Ligne({"08:00", "12:00"})); // nothing written
}

void TstRegles::rafraichir_data() {
    QTest::addColumn<QStringList>("origine");     // origin line after the merge of the new punch
    QTest::addColumn<QStringList>("programme");   // programme line before the new punch
    QTest::addColumn<QStringList>("utilisateur"); // user line before the new punch
    QTest::addColumn<int>("modif");
    QTest::addColumn<QStringList>("attenduUtilisateur");
    QTest::addColumn<int>("total");

    // On a new record, programme and user lines are both empty, so MODIF is 0 and the user line
    // follows the programme. A single punch makes no pair, so the total is 0.
    QTest::newRow("nouvel enregistrement")
        << QStringList{"07:58"} << QStringList{} << QStringList{} << 0 << QStringList{"08:00"} << 0;
    QTest::newRow("jour non corrigé suit le programme")
        << QStringList{"07:58", "12:03"} << QStringList{"08:00"} << QStringList{"08:00"} << 0
        << QStringList{"08:00", "12:00"} << 240;
    // The user line differs from the programme, so MODIF is 1 and the operator's times stay. The
    // total, 12:00 - 07:30 = 270, is taken from the user line.
    QTest::newRow("jour corrigé garde la main de l'opérateur")
        << QStringList{"07:58", "12:03", "13:29"} << QStringList{"08:00", "12:00"}
        << QStringList{"07:30", "12:00"} << 1 << QStringList{"07:30", "12:00"} << 270;
    // A correction only in slot 14 still counts; the first pair has no exit, which gives a total
    // of 0.
    QTest::newRow("correction au 14e créneau")
        << QStringList{"07:58", "12:03"} << QStringList{"08:00"}
        << QStringList{"08:00", "", "", "", "", "", "", "", "", "", "", "", "", "23:00"} << 1
        << QStringList{"08:00", "", "", "", "", "", "", "", "", "", "", "", "", "23:00"} << 0;
}

void TstRegles::rafraichir() {
    QFETCH(QStringList, origine);
    QFETCH(QStringList, programme);
    QFETCH(QStringList, utilisateur);
    QFETCH(int, modif);
    QFETCH(QStringList, attenduUtilisateur);
    QFETCH(int, total);

    const PERSONNEL per = Arrondis("15", 5, 0, "15", 5, 0);
    POINTVAL pov;
    pov.viderPointages();
    pov.POINTAGE_PROGRAMME = Ligne(programme);
    pov.POINTAGE_UTILISATEUR = Ligne(utilisateur);
    // MODIF must be taken before CalculProgramme rewrites the programme line.
    pov.MODIF = LigneModifiee(pov); // taken before the new punch
    QCOMPARE(int(pov.MODIF), modif);
    pov.POINTAGE_ORIGINE = Ligne(origine);
    const int n = CalculProgramme(pov, per);
    RafraichirUtilisateur(pov, n);
    QCOMPARE(Heures(pov.POINTAGE_UTILISATEUR), attenduUtilisateur);
    QCOMPARE(int(pov.TOTAL), total);
    QCOMPARE(int(pov.MODIF), modif);
}

void TstRegles::ligneModifiee() {
    POINTVAL pov;
    pov.viderPointages();
    QCOMPARE(int(LigneModifiee(pov)), 0);
    // Index 13, the 14th slot, counts as a correction.
    pov.POINTAGE_UTILISATEUR[13] = 600;
    QCOMPARE(int(LigneModifiee(pov)), 1);
    pov.POINTAGE_UTILISATEUR[13] = POINTAGE_VIDE;
    pov.POINTAGE_UTILISATEUR[14] = 600; // slot 15 is never used: not a correction
    QCOMPARE(int(LigneModifiee(pov)), 0);
    // A programme line that differs from the user line also counts.
    pov.POINTAGE_PROGRAMME[0] = 480;
    QCOMPARE(int(LigneModifiee(pov)), 1);
}

void TstRegles::jourDuPointage_data() {
    QTest::addColumn<int>("decalageMinuit");
    QTest::addColumn<int>("extension");
    QTest::addColumn<bool>("veilleExiste");
    QTest::addColumn<QStringList>("veille");
    QTest::addColumn<QString>("pointage");
    QTest::addColumn<bool>("versLaVeille");

    auto cas = [](const char* nom, int dm, int ext, bool existe, QStringList veille, const char* t, bool v) {
        QTest::newRow(nom) << dm << ext << existe << veille << QString::fromLatin1(t) << v;
    };
    // A punch goes to d-1 as t + 1440. Open 22:00 (1320) and 06:00 (1800) are 480 apart, within
    // the extension; the next rows check the bounds 480 and 479.
    cas("nuit, écart 480 dans l'extension 600", 0, 600, true, {"22:00"}, "06:00", true);
    cas("nuit, extension 420 trop courte", 0, 420, true, {"22:00"}, "06:00", false);
    cas("écart égal à l'extension", 0, 480, true, {"22:00"}, "06:00", true);
    cas("écart d'une minute de trop", 0, 479, true, {"22:00"}, "06:00", false);
    cas("entrée ouverte après une paire", 0, 600, true, {"08:00", "12:00", "22:00"}, "06:00", true);
    // Midnight shifted to 06:00 sends punches up to and including 06:00 back without a record;
    // 06:01 stays.
    cas("minuit décalé à 06:00, 06:00", 360, 0, false, {}, "06:00", true);
    cas("minuit décalé à 06:00, 06:01", 360, 0, false, {}, "06:01", false);
    cas("minuit décalé, 00:00", 360, 0, false, {}, "00:00", true);
    // 06:01 is 1801 - 1320 = 481 after 22:00, within 600, so the extension sends it back even past
    // the shifted midnight.
    cas("06:01 renvoyé par l'extension", 360, 600, true, {"22:00"}, "06:01", true);
    cas("minuit décalé même sur une veille complète", 360, 0, true, {"08:00", "17:00"}, "05:00", true);
    // A complete or empty day before, or no day before at all, keeps the punch on d when no shift
    // applies.
    cas("tout à 0, sans veille", 0, 0, false, {}, "00:00", false);
    cas("tout à 0, veille ouverte", 0, 0, true, {"23:59"}, "00:00", false);
    cas("extension sans veille", 0, 600, false, {}, "06:00", false);
    cas("veille vide", 0, 600, true, {}, "06:00", false);
    cas("veille complète", 0, 600, true, {"08:00", "17:00"}, "06:00", false);
    // The day before already runs past midnight: the punch follows only punches earlier than it.
    cas("veille finie après minuit, même minute", 0, 0, true, {"22:00", "30:00"}, "06:00", true);
    // The last punch of d-1 is 30:00, or 1800; 06:00 (1800) and 05:00 go back, and 06:01 does not.
    cas("veille finie après minuit, plus tôt", 0, 0, true, {"22:00", "30:00"}, "05:00", true);
    cas("veille finie après minuit, plus tard", 0, 0, true, {"22:00", "30:00"}, "06:01", false);
    cas("veille ouverte après minuit, plus tôt", 0, 0, true, {"22:00", "25:00", "26:00"}, "01:30", true);
    cas("veille ouverte après minuit, plus tard", 0, 900, true, {"22:00", "25:00", "26:00"}, "02:01", false);
}

void TstRegles::jourDuPointage() {
    QFETCH(int, decalageMinuit);
    QFETCH(int, extension);
    QFETCH(bool, veilleExiste);
    QFETCH(QStringList, veille);
    QFETCH(QString, pointage);
    QFETCH(bool, versLaVeille);

    PERSONNEL per;
    per.DECALAGE_MINUIT = static_cast<qint16>(decalageMinuit);
    per.EXTENSION = static_cast<qint16>(extension);
    POINTVAL pov;
    pov.viderPointages();
    pov.POINTAGE_ORIGINE = Ligne(veille);

    const qint32 d = D("16/04/2008");
    const int t = M(pointage);
    // Null stands for "no record on d-1".
    const JourPointage j = JourDuPointage(d, t, per, veilleExiste ? &pov : nullptr);
    QCOMPARE(j.veille, versLaVeille);
    QCOMPARE(j.jour, versLaVeille ? d - 1 : d);
    QCOMPARE(int(j.heure), versLaVeille ? t + 1440 : t);
    // 1800 - 1440 = 360 prints as " 6.00".
    if (versLaVeille && pointage == "06:00")
        QCOMPARE(MinutesEnTexte(static_cast<qint16>(j.heure - 1440), false), QStringLiteral(" 6.00"));
}

void TstRegles::issues() {
    // The second argument of IssueDuPointage says whether the record exists: "oui" means it must
    // be created, "non" that it exists.
    const JourPointage veille{100, 1800, true};
    const JourPointage jour{101, 360, false};
    QCOMPARE(TexteIssue(IssueDuPointage(veille, false)), QStringLiteral("j-1=oui"));
    QCOMPARE(TexteIssue(IssueDuPointage(veille, true)), QStringLiteral("j-1=non"));
    QCOMPARE(TexteIssue(IssueDuPointage(jour, false)), QStringLiteral("j=oui"));
    QCOMPARE(TexteIssue(IssueDuPointage(jour, true)), QStringLiteral("j=non"));
}

void TstRegles::arrondiSemaine_data() {
    QTest::addColumn<qint32>("total");
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint32>("attendu");

    // 2400 is a multiple of every step, so no code changes it.
    const char* codes[] = {"000", "+05", "+10", "+15", "+30", "+60", "-05", "-10", "-15", "-30", "-60"};
    for (const char* c : codes)
        QTest::addRow("2400 %s", c) << 2400 << c << 2400;
    // A "+" code rounds up and a "-" code rounds down: 2412 gives 2415 with +15 and 2400 with -15.
    QTest::newRow("2412 +15") << 2412 << "+15" << 2415;
    QTest::newRow("2412 -15") << 2412 << "-15" << 2400;
    QTest::newRow("2412 +60") << 2412 << "+60" << 2460;
    QTest::newRow("2412 -60") << 2412 << "-60" << 2400;
    QTest::newRow("2412 +05") << 2412 << "+05" << 2415;
    QTest::newRow("2412 -05") << 2412 << "-05" << 2410;
    QTest::newRow("2412 +10") << 2412 << "+10" << 2420;
    QTest::newRow("2412 +30") << 2412 << "+30" << 2430;
    QTest::newRow("2412 -30") << 2412 << "-30" << 2400;
    QTest::newRow("2412 000") << 2412 << "000" << 2412;
    // Codes that are not in the list leave the total as is.
    QTest::newRow("code hors liste +07") << 2412 << "+07" << 2412;
    QTest::newRow("code hors liste +5") << 2412 << "+5" << 2412;
    QTest::newRow("code vide") << 2412 << "" << 2412;
    // A trailing blank is ignored.
    QTest::newRow("blancs finaux") << 2412 << "+15 " << 2415;
    QTest::newRow("zéro") << 0 << "+60" << 0;
    // Even one minute goes up to a full step.
    QTest::newRow("une minute monte") << 1 << "+60" << 60;
    // The total is a qint32: 40001 goes up to 40020, that is 667 × 60.
    QTest::newRow("semaine au-delà de 16 bits") << 40001 << "+60" << 40020;
}

void TstRegles::arrondiSemaine() {
    QFETCH(qint32, total);
    QFETCH(QString, code);
    QFETCH(qint32, attendu);
    QCOMPARE(ArrondiSemaine(total, code), attendu);
}

void TstRegles::listes() {
    const QStringList entree{
        "00 Pas d'arrondi",
        "05 Arrondi aux 5 minutes supérieures",
        "10 Arrondi aux 10 minutes supérieures",
        "15 Arrondi aux 15 minutes supérieures",
        "30 Arrondi aux 30 minutes supérieures",
        "60 Arrondi aux 60 minutes supérieures",
    };
    const QStringList sortie{
        "00 Pas d'arrondi",
        "05 Arrondi aux 5 minutes inférieures",
        "10 Arrondi aux 10 minutes inférieures",
        "15 Arrondi aux 15 minutes inférieures",
        "30 Arrondi aux 30 minutes inférieures",
        "60 Arrondi aux 60 minutes inférieures",
    };
    const QStringList semaine{
        "000 Pas d'arrondi",
        "+05 Arrondi aux 5 minutes supérieures",
        "+10 Arrondi aux 10 minutes supérieures",
        "+15 Arrondi aux 15 minutes supérieures",
        "+30 Arrondi aux 30 minutes supérieures",
        "+60 Arrondi aux 60 minutes supérieures",
        "-05 Arrondi aux 5 minutes inférieures",
        "-10 Arrondi aux 10 minutes inférieures",
        "-15 Arrondi aux 15 minutes inférieures",
        "-30 Arrondi aux 30 minutes inférieures",
        "-60 Arrondi aux 60 minutes inférieures",
    };
    QCOMPARE(ArrondisEntree(), entree);
    QCOMPARE(ArrondisSortie(), sortie);
    QCOMPARE(ArrondisSemaine(), semaine);

    // LibelleArrondi returns the list line whose code matches exactly.
    QCOMPARE(LibelleArrondi(ArrondisEntree(), "15"), entree[3]);
    QCOMPARE(LibelleArrondi(ArrondisSortie(), "05"), sortie[1]);
    QCOMPARE(LibelleArrondi(ArrondisSemaine(), "-60"), semaine[10]);
    QCOMPARE(LibelleArrondi(ArrondisSemaine(), "000"), semaine[0]);
    QCOMPARE(LibelleArrondi(ArrondisEntree(), "07"), QString());
    QCOMPARE(LibelleArrondi(ArrondisEntree(), ""), QString());
    // Unknown, empty or one-digit codes give an empty label. The loop below checks that a total of
    // 1 changes under every weekly code but "000": up to the step, or down to 0.
    QCOMPARE(LibelleArrondi(ArrondisEntree(), "1"), QString());

    // Every weekly code of the list is one ArrondiSemaine knows.
    for (const QString& l : semaine)
        if (!l.startsWith("000")) QVERIFY2(ArrondiSemaine(1, l.left(3)) != 1, qPrintable(l));
}

void TstRegles::inactivite_data() {
    QTest::addColumn<qint32>("date");
    QTest::addColumn<int>("periode");
    QTest::addColumn<bool>("embauche");

    // Hired 01/03/2008, leaves 30/06/2008; away 10/04-20/04 (period 1) and 01/05 (period 3).
    QTest::newRow("veille de l'embauche") << D("29/02/2008") << -1 << false;
    // Hire and leave days both count as employed; the day before hire and the day after leaving do
    // not.
    QTest::newRow("jour de l'embauche") << D("01/03/2008") << -1 << true;
    QTest::newRow("jour de la débauche") << D("30/06/2008") << -1 << true;
    QTest::newRow("lendemain de la débauche") << D("01/07/2008") << -1 << false;
    QTest::newRow("veille de la période") << D("09/04/2008") << -1 << true;
    QTest::newRow("premier jour de la période") << D("10/04/2008") << 0 << true;
    QTest::newRow("dernier jour de la période") << D("20/04/2008") << 0 << true;
    QTest::newRow("lendemain de la période") << D("21/04/2008") << -1 << true;
    QTest::newRow("période d'un jour en 3e place") << D("01/05/2008") << 2 << true;
}

void TstRegles::inactivite() {
    QFETCH(qint32, date);
    QFETCH(int, periode);
    QFETCH(bool, embauche);

    PERSONNEL per;
    per.DATE_EMBAUCHE = D("01/03/2008");
    per.DATE_DEBAUCHE = D("30/06/2008");
    per.PERIODE_INACTIVITE_DEBUT[0] = D("10/04/2008");
    per.PERIODE_INACTIVITE_FIN[0] = D("20/04/2008");
    per.PERIODE_INACTIVITE_DEBUT[2] = D("01/05/2008");
    per.PERIODE_INACTIVITE_FIN[2] = D("01/05/2008");

    // The result is the index of the matching period, or -1; the one-day period at index 2 is
    // found on its only day.
    QCOMPARE(PeriodeInactivite(per, date), periode);
    QCOMPARE(EstEmbauche(per, date), embauche);
    // A day is inactive when it lies in a period or falls outside employment.
    QCOMPARE(JourInactif(per, date), periode >= 0 || !embauche);
}

void TstRegles::jourVide() {
    PERSONNEL per;
    per.CARTE = 42;
    per.MATRICULE = "0000000042";
    per.NOM = "DUPONT";
    per.PRENOM = "Jean";
    const POINTVAL pov = JourVide(per, D("29/12/2008"));
    QCOMPARE(pov.CARTE, qint16(42));
    QCOMPARE(pov.MATRICULE, QStringLiteral("0000000042"));
    QCOMPARE(pov.NOM, QStringLiteral("DUPONT"));
    QCOMPARE(pov.PRENOM, QStringLiteral("Jean"));
    QCOMPARE(pov.DATE, D("29/12/2008"));
    // Monday 29/12/2008 lies in ISO week 1 of 2009, so both the week and the year come from the
    // ISO week, not from the calendar date.
    QCOMPARE(int(pov.NUM_SEMAINE), 1);
    QCOMPARE(int(pov.NUM_ANNEE), 2009);
    QCOMPARE(int(pov.TOTAL), 0);
    QCOMPARE(int(pov.MODIF), 0);
    QCOMPARE(int(pov.INACTIF), 0);
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(int(pov.TERMINAL[i]), 1);
        QCOMPARE(pov.POINTAGE_ORIGINE[i], POINTAGE_VIDE);
        QCOMPARE(pov.POINTAGE_PROGRAMME[i], POINTAGE_VIDE);
        QCOMPARE(pov.POINTAGE_UTILISATEUR[i], POINTAGE_VIDE);
    }
}

QTEST_GUILESS_MAIN(TstRegles)
#include "tst_regles.moc"
