/*
 * Checks absence entry in the correction grid's week on employee 42. Each test adds its records,
 * loads the week of Monday 14/04/2008 into a SemaineCorrection, and calls saisirAbsence for a day,
 * where index 1 is Monday. The call returns a SaisieAbsence result and marks the day changed.
 * sauver or sauverSansQuestion then writes the POINTVAL records and the correction log, and the
 * tests read both back through lire and journal. preparer acquires the personnel and pointval
 * files, and terminer releases them in reverse order.
 */
#include "employes.h"
#include "essai.h"
#include "punches/absences.h"
#include "punches/dates.h"
#include "punches/regles.h"
#include "review/journalcorrections.h"
#include "review/semainecorrection.h"
#include "store/fichiers.h"

#include <QTest>

namespace {

// Monday 14/04/2008; the clock stands on Wednesday 16/04/2008.
const qint32 Lundi = D(QStringLiteral("14/04/2008"));

} // namespace

// Registers SaisieAbsence so it can be a data column read back by QFETCH.
Q_DECLARE_METATYPE(SaisieAbsence)

// The absence of a day in the correction grid's week, saved by the grid's save pass.
class TestAbsencesGrille : public EssaiInstallation {
    Q_OBJECT

public:
    // The clock stands on Wednesday 16/04/2008 10:00, inside the week being loaded.
    TestAbsencesGrille()
        : EssaiInstallation(QDateTime(QDate(2008, 4, 16), QTime(10, 0))) {}

private slots:
    void saisie_data();
    void saisie();
    void absenceAcotePointages();
    void semaineSansAucuneJournee();
    void journeeDisparueRecreee();
    void effacerAbsence();
    void retablirJour();
    void codeRetireResteSurSonJour();
    void absencesDeLaSemaine();
    void heuresSupAvecAbsences_data();
    void heuresSupAvecAbsences();
    void absenceRefuseeJourClos();

private:
    void preparer() override {
        d().acquerir(d().personnel);
        d().acquerir(d().pointval);
    }
    void terminer() override {
        d().liberer(d().pointval);
        d().liberer(d().personnel);
    }
    // Reads card 42's record for the date; journeeDisparueRecreee relies on the record it reads
    // being the one pointval.supprimer then deletes.
    POINTVAL lire(qint32 date) { return Relire(d(), 42, date); }
    QList<CORRECTION> journal() { return LireJournalCorrections(installation().chemins()); }
};

void TestAbsencesGrille::saisie_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("duree");
    QTest::addColumn<SaisieAbsence>("issue");
    QTest::addColumn<QString>("codeGarde");
    QTest::addColumn<int>("minutes");
    // "7.00" is 7 h 00, 420 minutes.
    QTest::newRow("CP 7.00") << "CP"
                             << "7.00" << SaisieAbsence::Acceptee << "CP" << 420;
    // "3:30" is read as hours and minutes: 210.
    QTest::newRow("h:mm") << "MAL"
                          << "3:30" << SaisieAbsence::Acceptee << "MAL" << 210;
    // The code is taken in capitals, and ".3" is 0 h 30, 30 minutes.
    QTest::newRow("saisie raccourcie") << "rtt"
                                       << ".3" << SaisieAbsence::Acceptee << "RTT" << 30;
    // An empty duration takes the default of 420 minutes.
    QTest::newRow("durée par défaut") << "FOR"
                                      << "" << SaisieAbsence::Acceptee << "FOR" << 420;
    QTest::newRow("durée nulle") << "CP"
                                 << "0" << SaisieAbsence::DureeRefusee << "" << 0;
    // 75 is beyond the minutes of an hour, so the duration is refused.
    QTest::newRow("minutes hors bornes") << "CP"
                                         << "7.75" << SaisieAbsence::DureeRefusee << "" << 0;
    QTest::newRow("24 heures") << "CP"
                               << "24" << SaisieAbsence::DureeRefusee << "" << 0;
    QTest::newRow("code inconnu") << "XYZ"
                                  << "7" << SaisieAbsence::CodeInconnu << "" << 0;
    // A blank code is accepted but keeps nothing, so the day is not marked changed.
    QTest::newRow("code blanc") << "  "
                                << "7" << SaisieAbsence::Acceptee << "" << 0;
}

void TestAbsencesGrille::saisie() {
    QFETCH(QString, code);
    QFETCH(QString, duree);
    QFETCH(SaisieAbsence, issue);
    QFETCH(QString, codeGarde);
    QFETCH(int, minutes);
    Ajouter(d(), Employe(42, "Martin"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisirAbsence(2, code, duree), issue);
    QCOMPARE(s.jour(2).absence.code, codeGarde);
    QCOMPARE(int(s.jour(2).absence.duree), minutes);
    // A day counts as changed exactly when a code was kept.
    QCOMPARE(s.jourChange(2), !codeGarde.isEmpty());
}

void TestAbsencesGrille::absenceAcotePointages() {
    const PERSONNEL per = Employe(42, "Martin");
    Ajouter(d(), per);
    // Monday has punches at 480 and 720, 8:00 to 12:00: 240 minutes worked.
    Ajouter(d(), AvecPointages(per, Lundi, {480, 720}, Lignes::Toutes, 1));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // Half a day worked, half a day of paid leave.
    QCOMPARE(s.saisirAbsence(1, "CP", "3.30"), SaisieAbsence::Acceptee);
    QVERIFY(s.jourChange(1));
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);

    const POINTVAL r = lire(Lundi);
    QCOMPARE(r.ABSENCE_CODE, QStringLiteral("CP"));
    QCOMPARE(r.ABSENCE_DUREE, qint16(210));
    QCOMPARE(r.POINTAGE_UTILISATEUR[0], qint16(480));
    QCOMPARE(r.POINTAGE_UTILISATEUR[1], qint16(720));
    QCOMPARE(r.POINTAGE_ORIGINE[1], qint16(720));
    // TOTAL stays 240 and does not add the 210 of the absence.
    QCOMPARE(r.TOTAL, qint16(240)); // the time worked, absence apart
    QCOMPARE(r.MODIF, quint8(0));
    // The week as loaded again: both kept, the worked total unchanged.
    QCOMPARE(s.jour(1).absence, (AbsenceJour{"CP", 210}));
    QCOMPARE(s.jour(1).utilisateur[1], QStringLiteral("12.00"));
    QCOMPARE(s.totalSemaine(), 240);
    QCOMPARE(s.absencesComptees(), 210);
    // After saving, the grid holds the saved week again, so Monday is no longer changed.
    QVERIFY(!s.jourChange(1));

    // Punches typed afterwards leave the absence as it is.
    QCOMPARE(s.saisir(1, 3, "13"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(1, 4, "14"), SaisieCellule::Acceptee);
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    QCOMPARE(lire(Lundi).TOTAL, qint16(300));
    QCOMPARE(lire(Lundi).ABSENCE_CODE, QStringLiteral("CP"));

    // The log tells the absence's write from a plain correction.
    const QList<CORRECTION> entrees = journal();
    QCOMPARE(entrees.size(), 2);
    QCOMPARE(entrees[0].NATURE, quint8(CORRECTION::Absence));
    QCOMPARE(ChampsCorrection(entrees[0])[4], QStringLiteral("Absence"));
    QCOMPARE(entrees[0].TOTAL_AVANT, qint16(240));
    QCOMPARE(entrees[0].TOTAL_APRES, qint16(240));
    QCOMPARE(entrees[1].NATURE, quint8(CORRECTION::Grille));
}

void TestAbsencesGrille::semaineSansAucuneJournee() {
    // Away the whole week, never punched: each day gets its record with its absence.
    Ajouter(d(), Employe(42, "Martin"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    // Loading from Wednesday gives the same week, Monday to Sunday, as loading from Monday.
    s.chargerSemaine(Lundi + 2);
    for (int j = 1; j <= 5; ++j)
        QCOMPARE(s.saisirAbsence(j, "MAL", "7"), SaisieAbsence::Acceptee);
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    for (int j = 0; j < 5; ++j) {
        const POINTVAL r = lire(Lundi + j);
        QCOMPARE(r.DATE, Lundi + j);
        QCOMPARE(r.ABSENCE_CODE, QStringLiteral("MAL"));
        QCOMPARE(r.ABSENCE_DUREE, qint16(420));
        QCOMPARE(r.TOTAL, qint16(0));
    }
    // Saturday was given no absence, so no record was made for it.
    QCOMPARE(lire(Lundi + 5).ABSENCE_CODE, QString());
    // Five days of 420 minutes are 2100, 35 h 00; sick leave is left out of absencesComptees.
    QCOMPARE(s.texteAbsences(), QStringLiteral("Absences: MAL 35.00"));
    QCOMPARE(s.absencesComptees(), 0);
}

void TestAbsencesGrille::journeeDisparueRecreee() {
    const PERSONNEL per = Employe(42, "Martin");
    Ajouter(d(), per);
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisirAbsence(1, "CP", "7"), SaisieAbsence::Acceptee);
    QCOMPARE(s.saisir(2, 1, "8"), SaisieCellule::Acceptee);
    // Both days' records are gone by the time the grid saves (another station purged them).
    for (qint32 date : {Lundi, Lundi + 1}) {
        // Reading the record places it in the buffer that supprimer deletes.
        lire(date);
        QCOMPARE(d().pointval.supprimer(), int(FichierOk));
    }
    QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
    // The absence makes its day again; the punches of a vanished day are dropped, as before.
    const POINTVAL r = lire(Lundi);
    QCOMPARE(r.DATE, Lundi);
    QCOMPARE(r.ABSENCE_CODE, QStringLiteral("CP"));
    QCOMPARE(r.ABSENCE_DUREE, qint16(420));
    QCOMPARE(r.NOM, per.NOM);
    // The rebuilt record carries the name and week number 16 of that Monday, and an empty first
    // punch.
    QCOMPARE(r.NUM_SEMAINE, quint8(16));
    QCOMPARE(r.POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
    // DATE 0 means no record was found for Tuesday: its typed punch was not written.
    QCOMPARE(lire(Lundi + 1).DATE, 0);
    const QList<CORRECTION> entrees = journal();
    QCOMPARE(entrees.size(), 1);
    QCOMPARE(entrees[0].JOUR, Lundi);
    QCOMPARE(entrees[0].NATURE, quint8(CORRECTION::Absence));
    QVERIFY(!s.jourChange(1));
}

void TestAbsencesGrille::effacerAbsence() {
    const PERSONNEL per = Employe(42, "Martin");
    Ajouter(d(), per);
    POINTVAL r = AvecPointages(per, Lundi, {480, 720});
    PoserAbsence(r, {"RTT", 180});
    Ajouter(d(), r);
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.jour(1).absence, (AbsenceJour{"RTT", 180}));
    // An empty code clears the absence even when a duration is given.
    QCOMPARE(s.saisirAbsence(1, QString(), QStringLiteral("3")), SaisieAbsence::Acceptee);
    QCOMPARE(s.jour(1).absence, AbsenceJour{});
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    const POINTVAL apres = lire(Lundi);
    QCOMPARE(apres.ABSENCE_CODE, QString());
    QCOMPARE(apres.ABSENCE_DUREE, qint16(0));
    QCOMPARE(apres.POINTAGE_UTILISATEUR[1], qint16(720)); // the punches stay
    QCOMPARE(apres.TOTAL, qint16(240));
}

void TestAbsencesGrille::retablirJour() {
    Ajouter(d(), Employe(42, "Martin"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisirAbsence(3, "CP", "7"), SaisieAbsence::Acceptee);
    // Restoring the day drops the pending absence, so the save writes nothing and logs nothing.
    s.retablirJour(3);
    QVERIFY(!s.jourChange(3));
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    QCOMPARE(lire(Lundi + 2).ABSENCE_CODE, QString());
    QVERIFY(journal().isEmpty());
}

void TestAbsencesGrille::codeRetireResteSurSonJour() {
    const PERSONNEL per = Employe(42, "Martin");
    Ajouter(d(), per);
    POINTVAL r = JourVide(per, Lundi);
    PoserAbsence(r, {"OLD", 60});
    Ajouter(d(), r);
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // Not in the list any more: kept where it is, its duration may change, no other day takes it.
    QCOMPARE(s.jour(1).absence.code, QStringLiteral("OLD"));
    // The same code keeps being accepted on its own day with a new duration, 2 h here.
    QCOMPARE(s.saisirAbsence(1, "OLD", "2"), SaisieAbsence::Acceptee);
    QCOMPARE(s.saisirAbsence(2, "OLD", "2"), SaisieAbsence::CodeInconnu);
    // An unlisted code adds nothing to the counted absences.
    QCOMPARE(s.absencesComptees(), 0);
}

void TestAbsencesGrille::absencesDeLaSemaine() {
    const PERSONNEL per = Employe(42, "Martin");
    Ajouter(d(), per);
    POINTVAL inactif = JourVide(per, Lundi + 4);
    PoserAbsence(inactif, {"CP", 420});
    inactif.INACTIF = 1;
    Ajouter(d(), inactif);
    d().personnel.tampon.CARTE = 42;
    QCOMPARE(d().personnel.lire(PER::K_CARTE), int(FichierOk));
    // The inactivity period covers only Friday, which the grid then hides.
    d().personnel.tampon.PERIODE_INACTIVITE_DEBUT[0] = d().personnel.tampon.PERIODE_INACTIVITE_FIN[0] =
        Lundi + 4;
    QCOMPARE(d().personnel.reecrire(), int(FichierOk));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QVERIFY(!s.jour(5).affiche);
    // The inactive Friday's leave is not listed.
    QCOMPARE(s.texteAbsences(), QString());
    QCOMPARE(s.saisirAbsence(1, "CP", "7"), SaisieAbsence::Acceptee);
    QCOMPARE(s.saisirAbsence(2, "MAL", "7"), SaisieAbsence::Acceptee);
    QCOMPARE(s.saisirAbsence(3, "CP", "3.30"), SaisieAbsence::Acceptee);
    // The inactive day's leave counts for nothing, as its punches would.
    QCOMPARE(s.texteAbsences(), QStringLiteral("Absences: CP 10.30  MAL 7.00"));
    // Only CP counts: 630; the week's total 1050 adds MAL's 420.
    QCOMPARE(s.absencesComptees(), 630);
    QCOMPARE(s.absencesSemaine().total(), 1050);
}

// Four days of 8.30 worked (34 hours) and an absence on Friday: the absences that count towards
// the threshold take the first hours of the week, so that the worked hours reach the overtime
// bands sooner; the parts still add up to the hours worked. The others change nothing.
void TestAbsencesGrille::heuresSupAvecAbsences_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("duree");
    QTest::addColumn<int>("normales");
    QTest::addColumn<int>("bande1");
    QTest::addColumn<int>("bande2");
    QTest::newRow("sans absence") << ""
                                  << "" << 2040 << 0 << 0;
    QTest::newRow("CP jusqu'au seuil") << "CP"
                                       << "1" << 2040 << 0 << 0;
    // CP 7 h takes 420 of the 2100 first, leaving 1680 normal; the other 360 worked go to band 1.
    QTest::newRow("CP 7 h") << "CP"
                            << "7" << 1680 << 360 << 0;
    // CP 600 leaves 1500 normal; band 1 takes 480 and band 2 the last 60, since 600 + 2040 = 2640.
    QTest::newRow("CP 10 h") << "CP"
                             << "10" << 1500 << 480 << 60;
    QTest::newRow("maladie, non comptée") << "MAL"
                                          << "7" << 2040 << 0 << 0;
}

void TestAbsencesGrille::heuresSupAvecAbsences() {
    QFETCH(QString, code);
    QFETCH(QString, duree);
    QFETCH(int, normales);
    QFETCH(int, bande1);
    QFETCH(int, bande2);
    const PERSONNEL per = Employe(42, "Martin");
    Ajouter(d(), per);
    for (int j = 0; j < 4; ++j)
        Ajouter(d(), AvecPointages(per, Lundi + j, {480, 990}, Lignes::Toutes, 1));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // The rounded week is 2040 before any absence.
    QCOMPARE(s.totalArrondi(), 2040);
    if (!code.isEmpty()) QCOMPARE(s.saisirAbsence(5, code, duree), SaisieAbsence::Acceptee);
    const HeuresSemaine h = s.heuresSemaine();
    QCOMPARE(h.normales, normales);
    QCOMPARE(h.bande1, bande1);
    QCOMPARE(h.bande2, bande2);
}

// A day of the closed pay period keeps the absence it was paid with.
void TestAbsencesGrille::absenceRefuseeJourClos() {
    const PERSONNEL per = Employe(42, "Martin");
    Ajouter(d(), per);
    POINTVAL lundi = AvecPointages(per, Lundi, {480, 720}, Lignes::Toutes, 1);
    PoserAbsence(lundi, {"CP", 210});
    Ajouter(d(), lundi);
    {
        // The closing date is written before the grid is created, so chargerSemaine sees Monday as
        // closed.
        FichiersAcquis acquis(d(), {&d().parametre});
        const bool existe = d().lirePremier(d().parametre);
        d().parametre.tampon.DATE_CLOTURE = Lundi;
        // The parameter record is rewritten if one exists, added otherwise.
        QCOMPARE(existe ? d().parametre.reecrire() : d().parametre.ajouter(), int(FichierOk));
    }
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QVERIFY(s.jour(1).clos);
    // On a closed day both clearing and replacing the absence are refused.
    QCOMPARE(s.saisirAbsence(1, "", ""), SaisieAbsence::Close);
    QCOMPARE(s.saisirAbsence(1, "MAL", "7"), SaisieAbsence::Close);
    QCOMPARE(s.jour(1).absence, (AbsenceJour{"CP", 210}));
    QVERIFY(!s.jourChange(1));
    QCOMPARE(s.saisirAbsence(2, "CP", "7"), SaisieAbsence::Acceptee);
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    // Monday's record is found exactly as it was added; only Tuesday gets the new leave.
    QCOMPARE(lire(Lundi), lundi);
    QCOMPARE(lire(Lundi + 1).ABSENCE_CODE, QStringLiteral("CP"));
}

QTEST_GUILESS_MAIN(TestAbsencesGrille)
#include "tst_absencesgrille.moc"
