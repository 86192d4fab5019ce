/*
 * Tests the week correction model and its cell helpers against a temporary installation whose
 * clock is fixed on Wednesday 16/04/2008. The first group checks pure functions: parsing a typed
 * cell, the reason for refusing it, naming a cell, showing a stored minute value, and finding a
 * second midnight crossing. The second group drives SemaineCorrection in a fixed order:
 * choisirEmploye, then chargerSemaine, then saisir, then sauver or sauverSansQuestion. It then
 * reads the records back to check the overtime split, night shifts, save questions, closed
 * periods, employee navigation and erasing the user line. Dialogue answers are scripted with
 * repondre or a presenter callback. The last test relaunches this binary with --enfant-sauvegarde,
 * which main sends to Enfant instead of QTest.
 */
#include "donneestemp.h"
#include "employes.h"
#include "essai.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "punches/importorigine.h"
#include "punches/regles.h"
#include "review/cellules.h"
#include "review/semainecorrection.h"
#include "store/fichiers.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Wednesday 16/04/2008: the week of 14/04/2008 to 20/04/2008.
const qint32 Lundi = DateSerie(14, 4, 2008);

// The pay period closed up to `date` (0: reopened), as the utilities window leaves it.
void Clore(Donnees& d, qint32 date) {
    // Holds the parameter file only for this call, so the caller does not need to have acquired
    // it.
    FichiersAcquis acquis(d, {&d.parametre});
    // There must be a single parameter record: rewrite it when one exists, otherwise add it. The
    // return value of the write is checked against FichierOk.
    const bool existe = d.lirePremier(d.parametre);
    // Days up to and including this date count as closed; 0 leaves no day closed.
    d.parametre.tampon.DATE_CLOTURE = date;
    QCOMPARE(existe ? d.parametre.reecrire() : d.parametre.ajouter(), int(FichierOk));
}

} // namespace

// Runs every slot inside an EssaiInstallation. The personnel and pointval files are held by
// preparer and released by terminer.
class TestSemaineCorrection : public EssaiInstallation {
    Q_OBJECT

public:
    // With the clock fixed on Wednesday 16/04/2008 at 10:00, "today" for the code under test falls
    // inside the week that starts at Lundi.
    TestSemaineCorrection()
        : EssaiInstallation(QDateTime(QDate(2008, 4, 16), QTime(10, 0))) {}

private slots:
    // Each slot with a matching _data slot is run once per row added there, and QFETCH reads that
    // row's columns.
    void celluleSaisie_data();
    void celluleSaisie();
    void motifRefusCellule_data();
    void motifRefusCellule();
    void nomCase_data();
    void nomCase();
    void celluleStockee_data();
    void celluleStockee();
    void secondPassageMinuit_data();
    void secondPassageMinuit();

    void chargementDeLaSemaine();
    void semaineInactiveMasqueTout();
    void heuresSupplementaires();
    void equipeDeNuit();
    void doubleMinuitRefuse();
    void retablirJourOublieLaSaisie();
    void questions_data();
    void questions();
    void okUneFoisPuisPlusDeQuestion();
    void doubleMinuitNeSEcritPas();
    void jourDisparuIgnore();
    void aucuneTransactionPendantLaQuestion();
    void employeVoisin_data();
    void employeVoisin();
    void effacementPuisImport();
    void effacementAnnule();
    void sauvegardeSurvitAUnArretBrutal();
    void joursClos();
    void clotureAilleursPendantLaSaisie();
    void effacementJourClos();

private:
    void preparer() override;
    void terminer() override;
    void ajouter(const PERSONNEL& p);
    void ajouter(const POINTVAL& p);
    POINTVAL lire(qint16 carte, qint32 date);
};

// Acquires the two files every test reads or writes. terminer releases them in the reverse order.
void TestSemaineCorrection::preparer() {
    Donnees& d = this->d();
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
}

void TestSemaineCorrection::terminer() {
    Donnees& d = this->d();
    d.liberer(d.pointval);
    d.liberer(d.personnel);
}

// Adds an employee record through the fixture's shared Donnees.
void TestSemaineCorrection::ajouter(const PERSONNEL& p) {
    Ajouter(d(), p);
}

// Adds a day record. The file is left positioned on the new record, which effacementAnnule relies
// on when it calls position().
void TestSemaineCorrection::ajouter(const POINTVAL& p) {
    Ajouter(d(), p);
}

// Reads back the record for a card and date. The tests treat a DATE of 0, or a result equal to
// POINTVAL{}, as no record.
POINTVAL TestSemaineCorrection::lire(qint16 carte, qint32 date) {
    return Relire(d(), carte, date);
}

// --- cells -------------------------------------------------------------------------------------

void TestSemaineCorrection::celluleSaisie_data() {
    // An accepted cell has 0–23 hours, an optional dot and at most two minute digits (00–59), in
    // at most five characters. It is written back right-aligned as "H.MM" in five characters. A
    // single minute digit counts as tens: ".3" gives " 0.30", while ".01" gives " 0.01".
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<bool>("acceptee");
    QTest::addColumn<QString>("cellule");
    QTest::newRow("8") << "8" << true << " 8.00";
    QTest::newRow(".3") << ".3" << true << " 0.30";
    QTest::newRow("10") << "10" << true << "10.00";
    QTest::newRow("1") << "1" << true << " 1.00";
    QTest::newRow(".1") << ".1" << true << " 0.10";
    QTest::newRow(".01") << ".01" << true << " 0.01";
    QTest::newRow("23.59") << "23.59" << true << "23.59";
    QTest::newRow("0") << "0" << true << " 0.00";
    // Blank or empty input is accepted and clears the cell to an empty string rather than " 0.00".
    QTest::newRow("blancs") << "   " << true << "";
    QTest::newRow("vide") << "" << true << "";
    // 75 is not a valid minute count, so 7.75 is refused rather than read as a decimal hour.
    QTest::newRow("7.75 minutes") << "7.75" << false << "";
    QTest::newRow("24 heures") << "24" << false << "";
    QTest::newRow("8h3") << "8h3" << false << "";
    QTest::newRow("deux points") << "8.3.1" << false << "";
    QTest::newRow("trois decimales") << "1.234" << false << "";
    QTest::newRow("point seul") << "." << false << "";
    QTest::newRow("virgule") << "8,30" << false << "";
    QTest::newRow("six caracteres") << "008.30" << false << "";
    QTest::newRow("9.99 minutes") << "9.99" << false << "";
    QTest::newRow("25 heures") << "25" << false << "";
    QTest::newRow("24.00 heures") << "24.00" << false << "";
    // Only ASCII digits and the dot count. Digits and spaces from other Unicode ranges are refused
    // even where they stand for a digit.
    QTest::newRow("chiffres pleine chasse") << "１７" << false << "";
    QTest::newRow("heure pleine chasse") << "８.30" << false << "";
    QTest::newRow("minutes pleine chasse") << "8.３0" << false << "";
    QTest::newRow("chiffre arabe") << "\u0668" << false << "";
    QTest::newRow("chiffre devanagari") << "1\u096E" << false << "";
    // This character is a surrogate pair in a QString, so it takes two UTF-16 units.
    QTest::newRow("chiffre mathematique") << "\U0001D7F4" << false << ""; // outside the BMP
    QTest::newRow("espace ideographique") << "\u3000" << false << "";
    QTest::newRow("espace insecable") << "8\u00A0" << false << "";
}

void TestSemaineCorrection::celluleSaisie() {
    QFETCH(QString, saisie);
    QFETCH(bool, acceptee);
    QFETCH(QString, cellule);
    // The preset text shows that an accepted blank really overwrites the cell with an empty
    // string.
    QString texte = QStringLiteral("inchangé");
    QCOMPARE(LireCellule(saisie, &texte), acceptee);
    if (acceptee) {
        QCOMPARE(texte, cellule);
        // What the grid writes reads back to the same time.
        if (!cellule.isEmpty()) QCOMPARE(MinutesCellule(texte), TexteEnMinutes(saisie));
    }
}

void TestSemaineCorrection::motifRefusCellule_data() {
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<int>("motif");
    QTest::addColumn<QString>("caractere");
    // Refusal reasons, in the order the rows test them: none, a foreign character, a bad layout,
    // hours out of range, minutes out of range.
    const int aucun = int(RefusCellule::Aucun), caractere = int(RefusCellule::Caractere),
              forme = int(RefusCellule::Forme), heures = int(RefusCellule::Heures),
              minutes = int(RefusCellule::Minutes);
    QTest::newRow("23.59") << "23.59" << aucun << "";
    QTest::newRow("blanc") << "  " << aucun << "";
    QTest::newRow("7.75") << "7.75" << minutes << "";
    QTest::newRow("24") << "24" << heures << "";
    // Both parts are out of range here; the hours are reported, so hours are checked before
    // minutes.
    QTest::newRow("25.75 heures d'abord") << "25.75" << heures << "";
    // For a Caractere refusal, the first offending character is returned through the second
    // argument.
    QTest::newRow("8h3") << "8h3" << caractere << "h";
    QTest::newRow("virgule") << "8,30" << caractere << ",";
    QTest::newRow("signe") << "-1" << caractere << "-";
    QTest::newRow("pleine chasse") << "８.30" << caractere << "８";
    // The whole code point, both surrogate units, is returned, not a lone half.
    QTest::newRow("hors BMP entier") << "\U0001D7F4" << caractere << "\U0001D7F4";
    // Every character is allowed here, but the layout is not: a second dot, an inner space, a
    // third decimal or a sixth character.
    QTest::newRow("deux points") << "8.3.1" << forme << "";
    QTest::newRow("espace au milieu") << "8 3" << forme << "";
    QTest::newRow("trois decimales") << "1.234" << forme << "";
    QTest::newRow("six caracteres") << "008.30" << forme << "";
}

void TestSemaineCorrection::motifRefusCellule() {
    QFETCH(QString, saisie);
    QFETCH(int, motif);
    QFETCH(QString, caractere);
    QString lu;
    QCOMPARE(int(MotifRefusCellule(saisie, &lu)), motif);
    QCOMPARE(lu, caractere);
    // LireCellule accepts a null output and succeeds exactly when MotifRefusCellule reports Aucun.
    QCOMPARE(LireCellule(saisie, nullptr), motif == int(RefusCellule::Aucun));
}

// Cells run from 1 to 14 over seven entry/exit pairs. Odd cells are entries and even cells are
// exits, and the pair number is (case + 1) / 2. For example, cell 4 is exit 2 and cell 13 is entry
// 7. The day offset counts from Monday.
void TestSemaineCorrection::nomCase_data() {
    QTest::addColumn<int>("jour");
    QTest::addColumn<int>("case_");
    QTest::addColumn<QString>("nom");
    QTest::newRow("premiere entree") << 0 << 1 << "Lundi 14/04/2008, entrée 1";
    QTest::newRow("sortie 2") << 1 << 4 << "Mardi 15/04/2008, sortie 2";
    QTest::newRow("entree 7") << 6 << 13 << "Dimanche 20/04/2008, entrée 7";
    QTest::newRow("derniere sortie") << 6 << 14 << "Dimanche 20/04/2008, sortie 7";
}

void TestSemaineCorrection::nomCase() {
    QFETCH(int, jour);
    QFETCH(int, case_);
    QFETCH(QString, nom);
    QCOMPARE(NomCase(Lundi + jour, case_), nom);
}

// Stored values are minutes. Values from 1440 to 2879 mean the next day and show with 1440 taken
// off: 1800 → 360 → " 6.00", and 1500 → 60 → " 1.00". The empty marker and anything from 2880 up
// show as an empty cell.
void TestSemaineCorrection::celluleStockee_data() {
    QTest::addColumn<int>("valeur");
    QTest::addColumn<QString>("cellule");
    QTest::newRow("vide") << -9999 << "";
    QTest::newRow("minuit") << 0 << " 0.00";
    QTest::newRow("23.59") << 1439 << "23.59";
    QTest::newRow("apres minuit") << 1800 << " 6.00";
    QTest::newRow("1500") << 1500 << " 1.00";
    QTest::newRow("dernier") << 2879 << "23.59";
    QTest::newRow("trop loin") << 2880 << "";
}

void TestSemaineCorrection::celluleStockee() {
    QFETCH(int, valeur);
    QFETCH(QString, cellule);
    QCOMPARE(TexteCellule(qint16(valeur)), cellule);
}

// second is -1 when the times cross midnight at most once. Otherwise it is the 0-based index of
// the cell where the times fall back a second time. In "22, 2, 1", the step 22→2 crosses once and
// 2→1 crosses again at index 2.
void TestSemaineCorrection::secondPassageMinuit_data() {
    QTest::addColumn<QStringList>("cellules");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("total");
    QTest::newRow("journee") << QStringList{"8", "12", "13", "17"} << -1 << 480;
    QTest::newRow("nuit") << QStringList{"22", "6"} << -1 << 480;
    // Entry/exit pairs are summed across midnight: 22→1 is 180 minutes and 1.30→6 is 270 minutes,
    // so the total is 450.
    QTest::newRow("nuit et pause") << QStringList{"22", "1", "1.30", "6"} << -1 << 450;
    QTest::newRow("deux passages") << QStringList{"22", "2", "1"} << 2 << 240;
    // An exit equal to its entry counts as a full 24 hours, not zero.
    QTest::newRow("egalite") << QStringList{"8", "8"} << -1 << 1440;
    // The first pair has no exit, so it adds nothing; only 13→17 counts, giving 240.
    QTest::newRow("trou") << QStringList{"8", "", "13", "17"} << -1 << 240;
}

void TestSemaineCorrection::secondPassageMinuit() {
    QFETCH(QStringList, cellules);
    QFETCH(int, second);
    QFETCH(int, total);
    CellulesJour c;
    for (int i = 0; i < cellules.size(); ++i)
        QVERIFY(LireCellule(cellules[i], &c[i]));
    QCOMPARE(SecondPassageMinuit(c), second);
    // The total is only meaningful when there is no second crossing.
    if (second < 0) QCOMPARE(TotalCellules(c), total);
}

// --- the week ----------------------------------------------------------------------------------

void TestSemaineCorrection::chargementDeLaSemaine() {
    PERSONNEL per = Employe(42, "Martin");
    // A "+15" rounding takes the week total up to the next quarter hour, checked in
    // texteTotalArrondi below.
    per.ARRONDI_SEMAINE = QStringLiteral("+15");
    ajouter(per);
    // Monday has 8.00 to 12.00 and 13.00 to 17.00, which is 480 minutes.
    ajouter(AvecPointages(per, Lundi, {480, 720, 780, 1020}, Lignes::Toutes, 0));
    // Tuesday's exit at 17.02 adds two minutes: 482.
    ajouter(AvecPointages(per, Lundi + 1, {480, 720, 780, 1022}, Lignes::Toutes, 0));
    POINTVAL inactif = AvecPointages(per, Lundi + 2, {480, 720}, Lignes::Toutes, 0);
    inactif.INACTIF = 1; // wrongly marked: the loading brings it back
    ajouter(inactif);

    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    QCOMPARE(s.entete(), QStringLiteral("Martin Jean 42"));
    // Any date in the week may be given; the Thursday here loads the week starting Monday 14/04.
    s.chargerSemaine(Lundi + 3);
    QCOMPARE(s.lundi(), Lundi);
    QCOMPARE(s.texteSemaine(), QStringLiteral("Sem.: 16/2008"));
    QCOMPARE(s.texteDu(), QStringLiteral("Du 14/04/2008"));
    QCOMPARE(s.texteAu(), QStringLiteral("au 20/04/2008"));
    // jour() is 1-based, from 1 for Monday to 7 for Sunday.
    for (int j = 1; j <= 7; ++j)
        QVERIFY2(s.jour(j).affiche, qPrintable(QString::number(j)));
    // Every active day has its record now.
    for (int j = 3; j < 7; ++j)
        QCOMPARE(lire(42, Lundi + j).DATE, Lundi + j);
    QCOMPARE(lire(42, Lundi + 2).INACTIF, quint8(0));
    // utilisateur holds the user-line cells in their displayed text; index 3 is the second exit.
    QCOMPARE(s.jour(1).utilisateur[3], QStringLiteral("17.00"));
    QCOMPARE(s.jour(1).total, QStringLiteral(" 8.00"));
    // Day 3 is Wednesday, the one loaded with a single pair.
    QCOMPARE(s.jour(3).total, QStringLiteral(" 4.00"));
    // 480 + 482 + 240 = 1202 minutes, shown as 20.02 and rounded up to 20.15.
    QCOMPARE(s.totalSemaine(), 480 + 482 + 240);
    QCOMPARE(s.texteTotal(), QStringLiteral("20.02"));
    QCOMPARE(s.texteTotalArrondi(), QStringLiteral("20.15"));
    // A freshly loaded day counts as unchanged.
    QVERIFY(!s.jourChange(1));
}

// The rounded week total, not the plain one, is split at the threshold; typing moves the split;
// an employee's own threshold replaces the installation's, whose rules are read as they stand.
void TestSemaineCorrection::heuresSupplementaires() {
    PERSONNEL per = Employe(42, "Martin");
    per.ARRONDI_SEMAINE = QStringLiteral("+15");
    ajouter(per);
    PERSONNEL partiel = Employe(43, "Durand");
    // Employee 43 has a 24 h threshold of its own and no rounding.
    partiel.SEUIL_HEBDO = 24 * 60;
    ajouter(partiel);
    // Five days of 8 h 32: 42 h 40, rounded up to 42 h 45.
    for (int j = 0; j < 5; ++j) {
        ajouter(AvecPointages(per, Lundi + j, {480, 720, 780, 1052}, Lignes::Toutes, 0));
        ajouter(AvecPointages(partiel, Lundi + j, {480, 720, 780, 1052}, Lignes::Toutes, 0));
    }

    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // 1052 − 780 = 272, plus 240 gives 512 minutes a day; 5 × 512 = 2560, which is 42 h 40.
    QCOMPARE(s.totalSemaine(), 5 * 512);
    // With no parameter record added yet, the rounded 2565 minutes split into 35 h, then 7 h 45 in
    // the first band, with nothing left for the second.
    QCOMPARE(s.heuresSemaine(), (HeuresSemaine{35 * 60, 7 * 60 + 45, 0}));
    QCOMPARE(s.textesHeuresSemaine(), (std::array<QString, 3>{"35.00", "7.45", "0.00"}));
    // Friday's exit an hour later: 43 h 40, rounded to 43 h 45, of which 45 minutes beyond the band.
    QCOMPARE(s.saisir(5, 4, "18.32"), SaisieCellule::Acceptee);
    // 2620 minutes rounds up to 2625, split into 2100 + 480 + 45. This shows the first band holds
    // at most 8 h here.
    QCOMPARE(s.heuresSemaine(), (HeuresSemaine{35 * 60, 8 * 60, 45}));
    // The three parts always add up to the rounded total.
    QCOMPARE(s.heuresSemaine().total(), s.totalArrondi());

    QVERIFY(s.choisirEmploye(43));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.regles().seuil, 24 * 60);
    // Without rounding, 2560 minutes split into 1440 + 480 + 640.
    QCOMPARE(s.heuresSemaine(), (HeuresSemaine{24 * 60, 8 * 60, 5 * 512 - 32 * 60}));

    Donnees& d = this->d();
    d.acquerir(d.parametre);
    // Starting from a default buffer means only the fields set below differ from zero in the new
    // record.
    d.parametre.tampon = PARAMETRE{};
    d.parametre.tampon.SEUIL_HEBDO = 39 * 60;
    d.parametre.tampon.BANDE1_DUREE = 4 * 60;
    d.parametre.tampon.BANDE1_TAUX = 10;
    d.parametre.tampon.BANDE2_TAUX = 20;
    QCOMPARE(d.parametre.ajouter(), int(FichierOk));
    // The record is already on disk with a rate of 10; changing the shared buffer afterwards shows
    // whether loading the week reads from the file or from this buffer.
    d.parametre.tampon.BANDE1_TAUX = 99; // the buffer other windows share is left as it is
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // Loading the week must not touch the buffer other windows share.
    QCOMPARE(d.parametre.tampon.BANDE1_TAUX, quint8(99));
    d.liberer(d.parametre);
    QCOMPARE(s.regles(), (ReglesHeuresSup{39 * 60, 4 * 60, 10, 20}));
    // Under the 39 h threshold and a 4 h band, 2565 minutes split into 2340 + 225, and 225 stays
    // under the band.
    QCOMPARE(s.heuresSemaine(), (HeuresSemaine{39 * 60, 3 * 60 + 45, 0}));
}

void TestSemaineCorrection::semaineInactiveMasqueTout() {
    PERSONNEL per = Employe(42, "Martin");
    // Hired on the following Monday, so every day of this week falls before the hiring date.
    per.DATE_EMBAUCHE = Lundi + 7;
    ajouter(per);
    ajouter(AvecPointages(per, Lundi + 4, {480, 720}, Lignes::Toutes, 0));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QVERIFY(s.aucunJourAffiche());
    QCOMPARE(s.premierJourAffiche(), 0);
    QCOMPARE(s.totalSemaine(), 0);
    // Inactive days get no record; the existing one is marked.
    QCOMPARE(lire(42, Lundi).DATE, 0);
    QCOMPARE(lire(42, Lundi + 4).INACTIF, quint8(1));
    // No day is shown, so typing in any cell is refused.
    QCOMPARE(s.saisir(1, 1, "8"), SaisieCellule::Refusee);
    // With nothing to write, the save completes without asking anything.
    QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
    QVERIFY(Dialogue::montres().isEmpty());
}

void TestSemaineCorrection::equipeDeNuit() {
    ajouter(Employe(42, "Martin"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // Day 2 is Tuesday. Entry 22.00, exit 6.00: 480 minutes across midnight.
    QCOMPARE(s.saisir(2, 1, "22.00"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(2, 2, "6.00"), SaisieCellule::Acceptee);
    QCOMPARE(s.jour(2).total, QStringLiteral(" 8.00"));
    QCOMPARE(s.texteTotal(), QStringLiteral("8.00"));
    QVERIFY(s.jourChange(2));
    // sauverSansQuestion writes the changed days without any dialogue.
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    QVERIFY(Dialogue::montres().isEmpty());

    const POINTVAL pov = lire(42, Lundi + 1);
    QCOMPARE(pov.POINTAGE_UTILISATEUR[0], qint16(1320));
    // The exit after midnight is stored as 1440 + 360 = 1800.
    QCOMPARE(pov.POINTAGE_UTILISATEUR[1], qint16(1800));
    QCOMPARE(pov.POINTAGE_UTILISATEUR[2], POINTAGE_VIDE);
    QCOMPARE(pov.TOTAL, qint16(480));
    // MODIF is set on a record saved from this window.
    QCOMPARE(pov.MODIF, quint8(1));
    // Loaded again, the exit shows as 6.00.
    QCOMPARE(s.jour(2).utilisateur[1], QStringLiteral(" 6.00"));
    QCOMPARE(s.jour(2).total, QStringLiteral(" 8.00"));
    // The saved day no longer counts as changed.
    QVERIFY(!s.jourChange(2));
}

void TestSemaineCorrection::doubleMinuitRefuse() {
    ajouter(Employe(42, "Martin"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisir(1, 1, "22.00"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(1, 2, "2.00"), SaisieCellule::Acceptee);
    const QString avant = s.jour(1).total;
    int fautive = 0;
    // 22 → 2 → 1 crosses midnight twice. The offending cell number comes back through the optional
    // pointer.
    QCOMPARE(s.saisir(1, 3, "1.00", &fautive), SaisieCellule::DoubleMinuit);
    QCOMPARE(fautive, 3);
    // The text stays in its cell; the total is not recomputed.
    QCOMPARE(s.jour(1).utilisateur[2], QStringLiteral(" 1.00"));
    QCOMPARE(s.jour(1).total, avant);
    // A malformed time gives Refusee, which is separate from the double-midnight result.
    QCOMPARE(s.saisir(1, 3, "7.75"), SaisieCellule::Refusee);
}

void TestSemaineCorrection::retablirJourOublieLaSaisie() {
    const PERSONNEL per = Employe(42, "Martin");
    ajouter(per);
    ajouter(AvecPointages(per, Lundi, {480, 720}, Lignes::Toutes, 0));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisir(1, 3, "13"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(1, 4, "17"), SaisieCellule::Acceptee);
    QCOMPARE(s.totalSemaine(), 480);
    QVERIFY(s.jourChange(1));
    // Brings the day back to its record, dropping the typed pair.
    s.retablirJour(1);
    QVERIFY(!s.jourChange(1));
    QCOMPARE(s.jour(1).utilisateur[2], QString());
    QCOMPARE(s.jour(1).total, QStringLiteral(" 4.00"));
    QCOMPARE(s.totalSemaine(), 240);
    // Nothing left to write: no question, the record stays as it was.
    s.definirMode(ModeSauvegarde::Annulation);
    QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
    QVERIFY(Dialogue::montres().isEmpty());
    QCOMPARE(lire(42, Lundi).POINTAGE_UTILISATEUR[2], POINTAGE_VIDE);
}

// Annulation asks Oui/Non. Autres asks OK/Oui/Non. Non interrupts the save, writes nothing and
// keeps the mode. Oui writes; when quitting it also switches to Auto. OK writes and switches to
// Auto, so later saves no longer ask.
void TestSemaineCorrection::questions_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<int>("issue");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("ecrits");
    QTest::addColumn<int>("modeApres");
    const int annulation = int(ModeSauvegarde::Annulation), autres = int(ModeSauvegarde::Autres);
    const int complete = int(IssueSauvegarde::Complete), interrompue = int(IssueSauvegarde::Interrompue);
    QTest::newRow("quitter Non") << annulation << int(BoutonNon) << interrompue << 1 << false << annulation;
    QTest::newRow("quitter Oui") << annulation << int(BoutonOui) << complete << 1 << true
                                 << int(ModeSauvegarde::Auto);
    QTest::newRow("autres Non") << autres << int(BoutonNon) << interrompue << 1 << false << autres;
    QTest::newRow("autres Oui") << autres << int(BoutonOui) << complete << 1 << true << autres;
    QTest::newRow("autres Ok") << autres << int(BoutonOK) << complete << 1 << true
                               << int(ModeSauvegarde::Auto);
}

void TestSemaineCorrection::questions() {
    QFETCH(int, mode);
    QFETCH(int, reponse);
    QFETCH(int, issue);
    QFETCH(int, questions);
    QFETCH(bool, ecrits);
    QFETCH(int, modeApres);
    ajouter(Employe(42, "Martin"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    // Two changed days, Monday and Wednesday, so that an all-or-nothing write can be checked.
    QCOMPARE(s.saisir(1, 1, "8"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(1, 2, "12"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(3, 1, "9"), SaisieCellule::Acceptee);
    s.definirMode(ModeSauvegarde(mode));
    // Scripts the answer to the next dialogue.
    Dialogue::repondre(reponse);
    QCOMPARE(int(s.sauver()), issue);
    // Each shown dialogue is recorded; its title, text and buttons are checked below.
    const QList<MessageBoite> montres = Dialogue::montres();
    QCOMPARE(montres.size(), questions);
    QCOMPARE(montres[0].titre, QStringLiteral("Sauvegarde de la semaine"));
    if (mode == int(ModeSauvegarde::Annulation)) {
        QCOMPARE(montres[0].texte, QStringLiteral("Sauvegarder avant de quitter ?"));
        QCOMPARE(montres[0].boutons, BoutonOui | BoutonNon);
    } else {
        QCOMPARE(montres[0].texte, QStringLiteral("Voulez vous sauvegarder ?\r\nCliquez Oui = sauvegarde\r\n"
                                                  "Cliquez Ok = sauvegarde et ne plus poser la question"));
        QCOMPARE(montres[0].boutons, BoutonOK | BoutonOui | BoutonNon);
    }
    // Both changed days are written, or neither.
    QCOMPARE(lire(42, Lundi).POINTAGE_UTILISATEUR[0] == 480, ecrits);
    QCOMPARE(lire(42, Lundi).TOTAL == 240, ecrits);
    QCOMPARE(lire(42, Lundi + 2).POINTAGE_UTILISATEUR[0] == 540, ecrits);
    QCOMPARE(int(s.mode()), modeApres);
}

void TestSemaineCorrection::okUneFoisPuisPlusDeQuestion() {
    ajouter(Employe(42, "Martin"));
    ajouter(Employe(43, "Durand"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisir(1, 1, "8"), SaisieCellule::Acceptee);
    Dialogue::repondre(BoutonOK);
    QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
    // The OK answer switches the mode to Auto.
    QCOMPARE(Dialogue::montres().size(), 1);
    // Next employee, next week, closing: never asked again.
    QVERIFY(s.employeVoisin(false, true));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisir(2, 1, "7"), SaisieCellule::Acceptee);
    QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
    s.chargerSemaine(Lundi + 7);
    QCOMPARE(s.saisir(2, 1, "6"), SaisieCellule::Acceptee);
    // Chooses the quitting mode only when Auto is not already set. Since OK set Auto, no question
    // is asked.
    s.definirMode(s.mode() == ModeSauvegarde::Auto ? ModeSauvegarde::Auto : ModeSauvegarde::Annulation);
    QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
    QCOMPARE(Dialogue::montres().size(), 1);
    QCOMPARE(lire(43, Lundi + 1).POINTAGE_UTILISATEUR[0], qint16(420));
    // Lundi + 8 is Tuesday of the following week.
    QCOMPARE(lire(43, Lundi + 8).POINTAGE_UTILISATEUR[0], qint16(360));
}

void TestSemaineCorrection::doubleMinuitNeSEcritPas() {
    ajouter(Employe(42, "Martin"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisir(1, 1, "8"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(4, 1, "22"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(4, 2, "2"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(4, 3, "1"), SaisieCellule::DoubleMinuit);
    int jour = 0, cellule = 0;
    // The save stops at the first day with a second midnight crossing and reports that day and its
    // cell.
    QCOMPARE(s.sauverSansQuestion(&jour, &cellule), IssueSauvegarde::DoubleMinuit);
    QCOMPARE(jour, 4);
    QCOMPARE(cellule, 3);
    // The day before it is written, the faulty day is not, and it stays on screen.
    QCOMPARE(lire(42, Lundi).POINTAGE_UTILISATEUR[0], qint16(480));
    QCOMPARE(lire(42, Lundi + 3).POINTAGE_UTILISATEUR[0], POINTAGE_VIDE);
    QCOMPARE(s.jour(4).utilisateur[2], QStringLiteral(" 1.00"));
}

void TestSemaineCorrection::jourDisparuIgnore() {
    ajouter(Employe(42, "Martin"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisir(1, 1, "8"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(2, 1, "9"), SaisieCellule::Acceptee);
    // Reading Monday's record right before supprimer selects the record that is deleted behind the
    // window.
    lire(42, Lundi);
    QCOMPARE((d()).pointval.supprimer(), int(FichierOk));
    // The save still completes and writes Tuesday, even though Monday's record is gone.
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    QCOMPARE(lire(42, Lundi + 1).POINTAGE_UTILISATEUR[0], qint16(540));
}

void TestSemaineCorrection::aucuneTransactionPendantLaQuestion() {
    ajouter(Employe(42, "Martin"));
    ajouter(Employe(43, "Durand"));
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisir(1, 1, "8"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(2, 1, "9"), SaisieCellule::Acceptee);
    // While each question waits, another station writes a day record.
    std::unique_ptr<Donnees> autre = installation().autreSession();
    autre->acquerir(autre->pointval);
    QList<int> codes;
    // The presenter runs while each question is shown. The other station's add must succeed then,
    // which it cannot do if the save keeps the file locked during the question.
    Dialogue::installerPresentateur([&](const MessageBoite&) {
        // The date moves with the number of earlier calls, so a repeated call would add a distinct
        // record.
        autre->pointval.tampon = JourVide(Employe(43, "Durand"), Lundi + 20 + int(codes.size()));
        codes.append(autre->pointval.ajouter());
        return int(BoutonOui);
    });
    QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
    Dialogue::installerPresentateur({});
    // Exactly one question was asked, and the other station's write went through during it.
    QCOMPARE(codes, QList<int>{int(FichierOk)});
    // The day written before the question was already on disk for the other station.
    autre->pointval.tampon.CARTE = 42;
    autre->pointval.tampon.DATE = Lundi;
    QCOMPARE(autre->pointval.lire(POV::K_CARTE_DATE), int(FichierOk));
    QCOMPARE(autre->pointval.tampon.POINTAGE_UTILISATEUR[0], qint16(480));
    autre->liberer(autre->pointval);
}

void TestSemaineCorrection::employeVoisin_data() {
    QTest::addColumn<int>("depart");
    QTest::addColumn<bool>("parNom");
    QTest::addColumn<bool>("suivant");
    QTest::addColumn<int>("arrivee");
    // Cards 5 Zola, 12 Adam, 40 Martin.
    QTest::newRow("carte suivante") << 5 << false << true << 12;
    QTest::newRow("plus haute carte vers la plus basse") << 40 << false << true << 5;
    QTest::newRow("plus basse carte vers la plus haute") << 5 << false << false << 40;
    QTest::newRow("nom suivant") << 12 << true << true << 40;
    QTest::newRow("dernier nom vers le premier") << 5 << true << true << 12;
    QTest::newRow("premier nom vers le dernier") << 12 << true << false << 5;
}

void TestSemaineCorrection::employeVoisin() {
    QFETCH(int, depart);
    QFETCH(bool, parNom);
    QFETCH(bool, suivant);
    QFETCH(int, arrivee);
    ajouter(Employe(12, "Adam"));
    ajouter(Employe(40, "Martin"));
    ajouter(Employe(5, "Zola"));
    SemaineCorrection s(d());
    int code = -1;
    // The list comes back sorted by name, and the code is 0 on success.
    QVERIFY(s.chargerEmployes(&code));
    QCOMPARE(code, 0);
    QCOMPARE(s.employes().size(), 3);
    QCOMPARE(s.employes().first().NOM, QStringLiteral("Adam"));
    QVERIFY(s.choisirEmploye(qint16(depart)));
    QVERIFY(s.employeVoisin(parNom, suivant));
    QCOMPARE(int(s.carte()), arrivee);
}

void TestSemaineCorrection::effacementPuisImport() {
    const PERSONNEL per = Employe(42, "Martin");
    ajouter(per);
    ajouter(AvecPointages(per, Lundi, {480, 720}, Lignes::Toutes, 0));
    (d()).pointval.tampon.CARTE = 42;
    (d()).pointval.tampon.DATE = Lundi;
    QCOMPARE((d()).pointval.lire(POV::K_CARTE_DATE), int(FichierOk));
    const Position p = (d()).pointval.position();

    // The erasure asks Oui/Annuler first; the scripted Oui confirms it.
    Dialogue::repondre(BoutonOui);
    QVERIFY(EffacerLigneUtilisateur(d(), p));
    const QList<MessageBoite> montres = Dialogue::montres();
    QCOMPARE(montres.size(), 1);
    QCOMPARE(montres[0].titre, QStringLiteral("Confirmer effacement"));
    QCOMPARE(montres[0].boutons, BoutonOui | BoutonAnnuler);
    QCOMPARE(montres[0].texte,
             QStringLiteral("Journée du Lundi 14/04/2008 de Martin Jean (carte 42).\r\n"
                            "Les pointages des lignes origine et programme ne seront pas modifiés.\r\n"
                            "Les pointages de la ligne utilisateur vont être supprimés et le total de la "
                            "journée sera positionné à 0.\r\nCliquez OUI pour confirmer votre intention."));
    // Only the user line is cleared and the total set to 0; the origin and programme lines keep
    // their punches.
    POINTVAL pov = lire(42, Lundi);
    QCOMPARE(pov.TOTAL, qint16(0));
    QCOMPARE(pov.MODIF, quint8(1));
    QCOMPARE(pov.POINTAGE_ORIGINE[1], qint16(720));
    QCOMPARE(pov.POINTAGE_PROGRAMME[1], qint16(720));
    for (qint16 v : pov.POINTAGE_UTILISATEUR)
        QCOMPARE(v, POINTAGE_VIDE);

    // A punch imported later reaches the origin line only.
    QFile brut((d()).chemins().origine);
    QVERIFY(brut.open(QIODevice::WriteOnly));
    brut.write("0042,14/04/2008,17.00,01\r\n");
    brut.close();
    {
        ImportOrigine import(d());
        QVERIFY(import.ouvrir());
        QVERIFY(import.commencer());
        // avancer is called until it reports that the import is done.
        while (!import.avancer(100)) {
        }
        QVERIFY(import.terminer());
    }
    pov = lire(42, Lundi);
    // The punch lands in the origin line's third slot: 17 × 60 = 1020.
    QCOMPARE(pov.POINTAGE_ORIGINE[2], qint16(1020));
    QCOMPARE(pov.MODIF, quint8(1));
    // Because MODIF is 1, the import does not refill the user line or recompute the total.
    QCOMPARE(pov.TOTAL, qint16(0));
    for (qint16 v : pov.POINTAGE_UTILISATEUR)
        QCOMPARE(v, POINTAGE_VIDE);
}

void TestSemaineCorrection::effacementAnnule() {
    const PERSONNEL per = Employe(42, "Martin");
    ajouter(per);
    ajouter(AvecPointages(per, Lundi, {480, 720}, Lignes::Toutes, 0));
    // Uses the position the add left on Monday's record.
    const Position p = (d()).pointval.position();
    Dialogue::repondre(BoutonAnnuler);
    QVERIFY(!EffacerLigneUtilisateur(d(), p));
    const POINTVAL pov = lire(42, Lundi);
    QCOMPARE(pov.TOTAL, qint16(240));
    QCOMPARE(pov.POINTAGE_UTILISATEUR[0], qint16(480));
}

// Days up to the closing date are shown but take nothing typed, and no record is made for them.
void TestSemaineCorrection::joursClos() {
    const PERSONNEL per = Employe(42, "Martin");
    ajouter(per);
    const POINTVAL lundi = AvecPointages(per, Lundi, {480, 720});
    ajouter(lundi);
    ajouter(AvecPointages(per, Lundi + 2, {480, 720}));
    // Closes the period up to Tuesday 15/04.
    Clore(d(), Lundi + 1);
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.texteCloture(), QStringLiteral("Période close jusqu'au 15/04/2008"));
    QVERIFY(s.jour(1).clos && s.jour(1).affiche);
    QVERIFY(s.jour(2).clos);
    QVERIFY(!s.jour(3).clos);
    // Tuesday had no record: a closed day gets none.
    QVERIFY(!s.jour(2).affiche);
    // No record was created for the closed Tuesday.
    QCOMPARE(lire(42, Lundi + 1), POINTVAL{});
    // A closed day refuses typing with Close and keeps its cell unchanged.
    QCOMPARE(s.saisir(1, 3, "13"), SaisieCellule::Close);
    QCOMPARE(s.jour(1).utilisateur[2], QString());
    QVERIFY(!s.jourChange(1));
    QCOMPARE(s.saisir(3, 3, "13"), SaisieCellule::Acceptee);
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    QCOMPARE(lire(42, Lundi), lundi);
    // Wednesday is open: 13 becomes 780 minutes.
    QCOMPARE(lire(42, Lundi + 2).POINTAGE_UTILISATEUR[2], qint16(780));
}

// Another station closes the period while a day of it is being typed: the save does not
// write it, says so, and gives the day back as it was; the open days are written.
void TestSemaineCorrection::clotureAilleursPendantLaSaisie() {
    const PERSONNEL per = Employe(42, "Martin");
    ajouter(per);
    const POINTVAL lundi = AvecPointages(per, Lundi, {480, 720});
    ajouter(lundi);
    SemaineCorrection s(d());
    QVERIFY(s.choisirEmploye(42));
    s.chargerSemaine(Lundi);
    QCOMPARE(s.saisir(1, 3, "13"), SaisieCellule::Acceptee);
    QCOMPARE(s.saisir(3, 1, "9"), SaisieCellule::Acceptee);
    std::unique_ptr<Donnees> autre = installation().autreSession();
    // The other session closes Monday after it has been typed here.
    Clore(*autre, Lundi);
    QStringList messages;
    Dialogue::installerPresentateur([&](const MessageBoite& m) {
        messages.append(m.texte);
        // Answers every dialogue with its default button and keeps its text.
        return m.defaut;
    });
    QCOMPARE(s.sauverSansQuestion(), IssueSauvegarde::Complete);
    Dialogue::installerPresentateur({});
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(QStringLiteral("14/04/2008")));
    QVERIFY(messages.first().contains(QStringLiteral("période close")));
    QCOMPARE(lire(42, Lundi), lundi);
    QCOMPARE(lire(42, Lundi + 2).POINTAGE_UTILISATEUR[0], qint16(540));
    // Only the open day left an entry in the log.
    const QList<CORRECTION> journal = LireJournalCorrections(d().chemins());
    QCOMPARE(journal.size(), 1);
    QCOMPARE(journal.first().JOUR, Lundi + 2);
}

void TestSemaineCorrection::effacementJourClos() {
    const PERSONNEL per = Employe(42, "Martin");
    ajouter(per);
    const POINTVAL lundi = AvecPointages(per, Lundi, {480, 720}, Lignes::Toutes, 0);
    ajouter(lundi);
    const Position p = (d()).pointval.position();
    Clore(d(), Lundi);
    // Refused before any question: only the message, no confirmation.
    Dialogue::repondre(BoutonOui);
    QVERIFY(!EffacerLigneUtilisateur(d(), p));
    QCOMPARE(lire(42, Lundi), lundi);
    QVERIFY(LireJournalCorrections(d().chemins()).isEmpty());
}

// The child process: saves a night shift, says so, then waits to be killed.
static int Enfant(const QString& racine) {
    Donnees d(Chemins::depuis(racine));
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
    SemaineCorrection s(d);
    if (!s.choisirEmploye(42)) return 2;
    s.chargerSemaine(Lundi);
    // Day 5 is Friday (Lundi + 4): entry 22, exit 6.
    if (s.saisir(5, 1, "22") != SaisieCellule::Acceptee || s.saisir(5, 2, "6") != SaisieCellule::Acceptee)
        return 3;
    // Auto mode makes sauver write without showing a question.
    s.definirMode(ModeSauvegarde::Auto);
    if (s.sauver() != IssueSauvegarde::Complete) return 4;
    // The line is flushed right away, since the parent waits for it before killing the child.
    std::fputs("sauve\n", stdout);
    std::fflush(stdout);
    std::getchar(); // the parent kills us here
    return 0;
}

void TestSemaineCorrection::sauvegardeSurvitAUnArretBrutal() {
    ajouter(Employe(42, "Martin"));
    QProcess enfant;
    enfant.setProgram(QCoreApplication::applicationFilePath());
    // Runs this same test binary in child mode on this installation's root.
    enfant.setArguments({QStringLiteral("--enfant-sauvegarde"), installation().kad().racine()});
    enfant.start();
    QVERIFY(enfant.waitForStarted());
    QByteArray sortie;
    // Reads output until the child reports its save or stops, waiting at most 30 s for each read.
    while (!sortie.contains("sauve\n") && enfant.state() == QProcess::Running)
        if (enfant.waitForReadyRead(30000)) sortie += enfant.readAllStandardOutput();
    QVERIFY2(sortie.contains("sauve\n"), enfant.readAllStandardError().constData());
    ::kill(pid_t(enfant.processId()), SIGKILL);
    QVERIFY(enfant.waitForFinished());
    QCOMPARE(enfant.exitStatus(), QProcess::CrashExit);

    // A fresh session reads Data/PointVal.kdb as the next start would.
    std::unique_ptr<Donnees> apres = installation().autreSession();
    apres->acquerir(apres->pointval);
    apres->pointval.tampon.CARTE = 42;
    apres->pointval.tampon.DATE = Lundi + 4;
    QCOMPARE(apres->pointval.lire(POV::K_CARTE_DATE), int(FichierOk));
    // The saved Friday must read back as 22.00, 6.00 stored as 1800, and a 480-minute total.
    QCOMPARE(apres->pointval.tampon.POINTAGE_UTILISATEUR[0], qint16(1320));
    QCOMPARE(apres->pointval.tampon.POINTAGE_UTILISATEUR[1], qint16(1800));
    QCOMPARE(apres->pointval.tampon.TOTAL, qint16(480));
    apres->liberer(apres->pointval);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // With exactly one option and a root after it, the binary runs the child and returns its exit
    // code without starting QTest.
    if (argc == 3 && QByteArray(argv[1]) == "--enfant-sauvegarde") {
        Dialogue::oublier();
        return Enfant(QString::fromLocal8Bit(argv[2]));
    }
    TestSemaineCorrection test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_semainecorrection.moc"
