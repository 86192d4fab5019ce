/*
 * Tests the absence-type rules: the default list of six types from a blank parameter record, which
 * codes count toward worked minutes, checks on an edited list with the faulty line and message,
 * codes dropped between two lists, per-code totals and their text, and how many stored days carry
 * a code. Two helpers turn short literals into a POINTVAL day and into a fixed-size ListeAbsences.
 * The installation fixture is built with the time 04/03/2026 10:00 and gives the last two tests
 * their data store.
 */
#include "employes.h"
#include "essai.h"
#include "punches/absences.h"
#include "punches/dates.h"
#include "store/fichiers.h"

#include <QTest>

namespace {

// Code, duration in minutes, inactive.
struct Jour {
    const char* code;
    int duree;
    bool inactif = false;
};

// Copies a Jour into the absence fields of an otherwise default day. The duration is narrowed to
// qint16, which the values used here, at most 420, fit.
POINTVAL JourAvec(const Jour& j) {
    POINTVAL r;
    r.ABSENCE_CODE = QString::fromUtf8(j.code);
    r.ABSENCE_DUREE = qint16(j.duree);
    r.INACTIF = j.inactif ? 1 : 0;
    return r;
}

// Fills the first slots of a fixed list with the given types in order and leaves the rest default.
// The caller must pass no more types than ListeAbsences holds.
ListeAbsences Liste(const QList<TypeAbsence>& types) {
    ListeAbsences l;
    for (qsizetype i = 0; i < types.size(); ++i)
        l[size_t(i)] = types[i];
    return l;
}

} // namespace

Q_DECLARE_METATYPE(QList<Jour>)
Q_DECLARE_METATYPE(ListeAbsences)
Q_DECLARE_METATYPE(VerificationAbsences::Defaut)

class TestAbsences : public EssaiInstallation {
    Q_OBJECT

public:
    TestAbsences()
        : EssaiInstallation(QDateTime(QDate(2026, 3, 4), QTime(10, 0))) {}

private slots:
    void listeParDefaut();
    void minutesComptees_data();
    void minutesComptees();
    void verification_data();
    void verification();
    void codesRetires();
    void cumulParCode();
    void journeesAvecAbsence();
    void parametresSansEnregistrement();
};

// The label lookup ignores case and trailing blanks, so "rec " finds Récupération.
void TestAbsences::listeParDefaut() {
    const PARAMETRE p;
    const QList<TypeAbsence> types = TypesAbsence(p);
    QCOMPARE(types.size(), 6);
    QCOMPARE(types[0], (TypeAbsence{"CP", QStringLiteral("Congé payé"), true}));
    QCOMPARE(types[1], (TypeAbsence{"MAL", "Maladie", false}));
    QCOMPARE(types[4], (TypeAbsence{"ANJ", QStringLiteral("Absence non justifiée"), false}));
    QCOMPARE(types[5], (TypeAbsence{"FOR", "Formation", true}));
    QVERIFY(VerifierListeAbsences(ListeAbsencesDe(p)).ok());
    QCOMPARE(LibelleAbsence(p, "rec "), QStringLiteral("Récupération"));
}

// Under the default flags CP, RTT, REC and FOR count and MAL and ANJ do not. For "semaine mêlée"
// that gives CP 420 + RTT 210 = 630. Lower-case codes still match, while a code not in the list or
// an inactive day adds nothing.
void TestAbsences::minutesComptees_data() {
    QTest::addColumn<QList<Jour>>("jours");
    QTest::addColumn<int>("attendu");
    QTest::newRow("aucune") << QList<Jour>{{"", 0}, {"", 0}} << 0;
    QTest::newRow("CP compte") << QList<Jour>{{"CP", 420}} << 420;
    QTest::newRow("MAL ne compte pas") << QList<Jour>{{"MAL", 420}} << 0;
    QTest::newRow("semaine mêlée")
        << QList<Jour>{{"CP", 420}, {"MAL", 420}, {"RTT", 210}, {"ANJ", 60}, {"", 0}} << 630;
    QTest::newRow("minuscules") << QList<Jour>{{"cp", 420}, {"for", 30}} << 450;
    QTest::newRow("code hors liste") << QList<Jour>{{"XYZ", 420}, {"REC", 15}} << 15;
    QTest::newRow("jour inactif") << QList<Jour>{{"CP", 420, true}, {"CP", 400}} << 400;
}

void TestAbsences::minutesComptees() {
    QFETCH(QList<Jour>, jours);
    QFETCH(int, attendu);
    QList<POINTVAL> semaine;
    for (const Jour& j : jours)
        semaine.append(JourAvec(j));
    QCOMPARE(MinutesAbsencesComptees(PARAMETRE{}, semaine), attendu);

    // A code whose flag is changed counts, or stops counting, from then on.
    PARAMETRE p;
    // With every flag set to 1, every code in the list counts. The expected sum is therefore
    // recomputed as the durations of the active days whose code IndiceAbsence finds.
    p.ABSENCE_SEUIL.fill(1);
    qint32 toutes = 0;
    for (const Jour& j : jours)
        if (!j.inactif && IndiceAbsence(p, QString::fromUtf8(j.code)) >= 0) toutes += j.duree;
    QCOMPARE(MinutesAbsencesComptees(p, semaine), toutes);
}

// Each row gives a list, the expected fault, its zero-based index (-1 when there is none) and the
// message, which counts lines from 1. Codes are trimmed and upper-cased before comparing, so "Rtt"
// and "rtt " clash at index 1 and the message shows RTT. A blank row in the middle is accepted,
// but a label without a code is not.
void TestAbsences::verification_data() {
    QTest::addColumn<ListeAbsences>("liste");
    QTest::addColumn<VerificationAbsences::Defaut>("defaut");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("texte");
    QTest::newRow("vide") << ListeAbsences{} << VerificationAbsences::Aucun << -1 << QString();
    QTest::newRow("ligne vide au milieu")
        << Liste({{"CP", "Congé", true}, {"", "", false}, {"MAL", "", false}}) << VerificationAbsences::Aucun
        << -1 << QString();
    QTest::newRow("code en double")
        << Liste({{"CP", "Congé", true}, {"MAL", "", false}, {"CP", "Autre", false}})
        << VerificationAbsences::CodeEnDouble << 2
        << QStringLiteral("Absence ligne 3 : le code « CP » est déjà dans la liste.");
    QTest::newRow("double sans égard à la casse")
        << Liste({{"Rtt", "", true}, {"rtt ", "", false}}) << VerificationAbsences::CodeEnDouble << 1
        << QStringLiteral("Absence ligne 2 : le code « RTT » est déjà dans la liste.");
    QTest::newRow("libellé sans code")
        << Liste({{"CP", "", true}, {"  ", "Maladie", false}}) << VerificationAbsences::CodeVide << 1
        << QStringLiteral("Absence ligne 2 : « Maladie » n'a pas de code.");
    QTest::newRow("code trop long") << Liste({{"CONG", "Congé", true}}) << VerificationAbsences::CodeTropLong
                                    << 0
                                    << QStringLiteral(
                                           "Absence ligne 1 : le code « CONG » a plus de 3 caractères.");
    QTest::newRow("blancs autour") << Liste({{" CP ", "Congé", true}}) << VerificationAbsences::Aucun << -1
                                   << QString();
    QTest::newRow("accent") << Liste({{QStringLiteral("CÉ"), "", true}}) << VerificationAbsences::CodeInvalide
                            << 0
                            << QStringLiteral(
                                   "Absence ligne 1 : le code « CÉ » ne peut contenir que des lettres "
                                   "sans accent et des chiffres.");
    QTest::newRow("point-virgule") << Liste({{"C;P", "", true}}) << VerificationAbsences::CodeInvalide << 0
                                   << QStringLiteral(
                                          "Absence ligne 1 : le code « C;P » ne peut contenir que des "
                                          "lettres sans accent et des chiffres.");
}

void TestAbsences::verification() {
    QFETCH(ListeAbsences, liste);
    QFETCH(VerificationAbsences::Defaut, defaut);
    QFETCH(int, ligne);
    QFETCH(QString, texte);
    const VerificationAbsences v = VerifierListeAbsences(liste);
    QCOMPARE(v.defaut, defaut);
    QCOMPARE(v.ligne, ligne);
    QCOMPARE(TexteVerificationAbsences(v, liste), texte);
}

// Codes are compared ignoring case and position. Emptying MAL and renaming CP remove them, while
// "rtt" and the swapped rows keep their codes; here the result lists CP before MAL, as in the
// first list.
void TestAbsences::codesRetires() {
    const ListeAbsences avant = ListeAbsencesDe(PARAMETRE{});
    ListeAbsences apres = avant;
    QVERIFY(CodesRetires(avant, apres).isEmpty());
    apres[1] = {};                         // MAL gone
    apres[0].code = QStringLiteral("CPA"); // CP renamed: gone too
    apres[2].code = QStringLiteral("rtt"); // the same code typed in small letters
    std::swap(apres[3], apres[5]);         // moved: kept
    QCOMPARE(CodesRetires(avant, apres), (QStringList{"CP", "MAL"}));
}

// An empty code adds nothing to the text, and codes are shown upper-cased. The total 1050 is MAL
// 630 + CP 420, and only CP counts under the default flags. MAL's 630 minutes print as 10.30 in
// hours.minutes and as 10.50 in hundredths.
void TestAbsences::cumulParCode() {
    CumulAbsences c;
    QVERIFY(c.vide());
    c.ajouter(AbsenceJour{"MAL", 420});
    c.ajouter(AbsenceJour{"", 0});
    c.ajouter(AbsenceJour{"cp", 420});
    c.ajouter(AbsenceJour{"MAL", 210});
    QCOMPARE(c.total(), 1050);
    QCOMPARE(c.comptees(PARAMETRE{}), 420);
    QCOMPARE(c.texte(false), QStringLiteral("MAL 10.30  CP 7.00"));
    QCOMPARE(c.texte(true), QStringLiteral("MAL 10.50  CP 7.00"));
    QCOMPARE(TexteAbsence(AbsenceJour{"rtt", 90}), QStringLiteral("RTT 1.30"));
    QCOMPARE(TexteAbsence(AbsenceJour{"", 90}), QString());
}

// Five days from Monday 02/03/2026 get "cp" for the first three and MAL for the next two, and
// 09/03 has no absence. The stored code reads back upper-cased, and the day count matches codes in
// any case.
void TestAbsences::journeesAvecAbsence() {
    Donnees& d = this->d();
    FichiersAcquis acquis(d, {&d.pointval});
    const PERSONNEL per = Employe(7);
    for (int i = 0; i < 5; ++i) {
        POINTVAL r = AvecPointages(per, D("02/03/2026") + i, {480, 720});
        PoserAbsence(r, AbsenceJour{i < 3 ? "cp" : "MAL", 60});
        Ajouter(d, r);
    }
    Ajouter(d, AvecPointages(per, D("09/03/2026"), {480, 720}));
    QCOMPARE(Relire(d, 7, D("02/03/2026")).ABSENCE_CODE, QStringLiteral("CP"));
    QCOMPARE(JourneesAvecAbsence(d, "CP"), 3);
    QCOMPARE(JourneesAvecAbsence(d, "mal"), 2);
    QCOMPARE(JourneesAvecAbsence(d, "RTT"), 0);
}

void TestAbsences::parametresSansEnregistrement() {
    // A new installation has no parameters record: the default list is offered all the same.
    const PARAMETRE p = ParametresEnVigueur(d());
    // The default list is built from the blank defaults, so it holds six types even before any
    // parameters are saved.
    QCOMPARE(TypesAbsence(p).size(), 6);
    QVERIFY(AbsenceComptee(p, "CP"));
    QVERIFY(!AbsenceComptee(p, "MAL"));
}

QTEST_GUILESS_MAIN(TestAbsences)
#include "tst_absences.moc"
