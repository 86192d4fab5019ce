// Absences in the reports and in the CSV export: the day's line, the week's and the period's
// absences by code, the minutes counted towards the threshold, and pages that stay readable.
#include "jeurapports.h"
#include "punches/absences.h"
#include "punches/dates.h"
#include "punches/regles.h"
#include "reports/executionrapport.h"
#include "reports/exportcsv.h"
#include "store/fichiers.h"

#include <QTest>

// Each case generates a report or CSV totals on the base set plus the absences preparer adds;
// preparer rewrites DUPONT's existing days, so the base set has to be written first.
class TestAbsencesRapports : public EssaiJeuRapports {
    Q_OBJECT

protected:
    // DUPONT (card 7): Tuesday 03/03 worked 8 h and 3 h 30 of paid leave beside; Wednesday 04/03
    // ill all day, without a punch; Wednesday 11/03 a training hour. MARTIN has none.
    void preparer() override {
        EssaiJeuRapports::preparer();
        Donnees& d = this->d();
        FichiersAcquis fichiers(d, {&d.personnel, &d.pointval});
        POINTVAL r = Relire(d, 7, D("03/03/2026"));
        // 210 minutes is 3 h 30 of paid leave, on a day that already holds 480 worked.
        PoserAbsence(r, {"CP", 210});
        d.pointval.tampon = r;
        QCOMPARE(d.pointval.reecrire(), int(FichierOk));
        // DUPONT's employee record is read by card so that an empty day can be built for him on
        // 04/03.
        d.personnel.tampon.CARTE = 7;
        QCOMPARE(d.personnel.lire(PER::K_CARTE), int(FichierOk));
        const PERSONNEL dupont = d.personnel.tampon;
        const POINTVAL existant = Relire(d, 7, D("04/03/2026"));
        // DATE is 0 when no record was found; in that case a new day is built and added instead of
        // rewritten. 420 minutes is 7 h.
        r = existant.DATE != 0 ? existant : JourVide(dupont, D("04/03/2026"));
        PoserAbsence(r, {"MAL", 420});
        d.pointval.tampon = r;
        QCOMPARE(existant.DATE != 0 ? d.pointval.reecrire() : d.pointval.ajouter(), int(FichierOk));
        r = Relire(d, 7, D("11/03/2026"));
        PoserAbsence(r, {"FOR", 60});
        d.pointval.tampon = r;
        QCOMPARE(d.pointval.reecrire(), int(FichierOk));
    }

private slots:
    void semainesEtJours_data();
    void semainesEtJours();
    void origineEtUtilisateur();
    void editionControle();
    void totalPeriode();
    void pagesLisibles_data();
    void pagesLisibles();
    void exportParJour();
    void exportParSemaine();
};

void TestAbsencesRapports::semainesEtJours_data() {
    // Kinds 2 and 3 print each day's absence line; kind 6 must not.
    QTest::addColumn<int>("sorte");
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("6") << 6;
}

void TestAbsencesRapports::semainesEtJours() {
    QFETCH(int, sorte);
    const QString texte = LignesDesPages(GenererRapport(d(), Parametres(sorte)));
    // The day's absence under its punches; the day total stays the time worked.
    if (sorte != 6) {
        QVERIFY2(texte.contains("Mardi | 03/03/2026 | 8.00 | 12.00 | 13.00 | 17.00 | 8.00\n"
                                "Absence: CP Congé payé 3.30\n"),
                 qPrintable(texte));
        QVERIFY(texte.contains("Mercredi | 04/03/2026 | 0.00\nAbsence: MAL Maladie 7.00\n"));
    } else {
        QVERIFY(!texte.contains("Absence: CP"));
    }
    // The week: its normal total unchanged, then its absences and the minutes that count.
    QVERIFY2(texte.contains("Semaine: | 10 | / | 2026 | Total normal de la semaine: | 15.58\n"
                            "Arrondi aux 15 minutes supérieures | Total arrondi de la semaine: | 16.00\n"
                            "Absences: CP 3.30  MAL 7.00 | Absences comptées dans le seuil: | 3.30\n"),
             qPrintable(texte));
    QVERIFY(texte.contains("Absences: FOR 1.00 | Absences comptées dans le seuil: | 1.00\n"));
    // The employee: his total, then his absences over the period.
    QVERIFY(texte.contains(
        "Total général de: | 7 | DUPONT | Jean | 24.30\n"
        "Absences de la période: CP 3.30  MAL 7.00  FOR 1.00 | Total des absences: | 11.30\n"));
    // MARTIN has no absence: no line of them.
    QCOMPARE(texte.count("Absences de la période"), 1);
    // Two lines, one for each of DUPONT's weeks; MARTIN has none.
    QCOMPARE(texte.count("Absences comptées dans le seuil"), 2);
}

void TestAbsencesRapports::origineEtUtilisateur() {
    ParametresRapport p = Parametres(5);
    // In hundredths of an hour, 210 minutes prints as 3.50 and 690 as 11.50.
    p.formatCentiemes = true;
    const QString texte = LignesDesPages(GenererRapport(d(), p));
    QVERIFY2(texte.contains("Absence: CP 3.50 | 8.00 | 12.00 | 13.00 | 17.00 | 8.00\n"), qPrintable(texte));
    QVERIFY(texte.contains("Absence: MAL 7.00 | 0.00\n"));
    QVERIFY(texte.contains(
        "Absences de la période: CP 3.50  MAL 7.00  FOR 1.00 | Total des absences: | 11.50\n"));
}

void TestAbsencesRapports::editionControle() {
    ParametresRapport p = Parametres(8);
    p.dateFin = D("08/03/2026");
    const QString texte = LignesDesPages(GenererRapport(d(), p));
    QVERIFY2(texte.contains("03/03/2026 | Programme: | 8.00 | 12.00 | 13.00 | 17.00 | Absence: CP 3.30\n"),
             qPrintable(texte));
    QVERIFY(texte.contains("04/03/2026 | Programme: | Absence: MAL 7.00\n"));
}

void TestAbsencesRapports::totalPeriode() {
    // Kind 7 gives the unrounded total, 958 + 510 = 1468, which is 24 h 28; MARTIN's line has to
    // follow the absences directly.
    const QString texte = LignesDesPages(GenererRapport(d(), Parametres(7)));
    QVERIFY2(
        texte.contains("| 24.28\nAbsences de la période: CP 3.30  MAL 7.00  FOR 1.00 | Total des absences: | "
                       "11.30\n12 | MARTIN"),
        qPrintable(texte));
}

void TestAbsencesRapports::pagesLisibles_data() {
    QTest::addColumn<int>("sorte");
    for (int k = 2; k <= 8; ++k)
        QTest::addRow("%d", k) << k;
}

void TestAbsencesRapports::pagesLisibles() {
    QFETCH(int, sorte);
    // Every code of the list, the longest label among them, on twelve days of MARTIN: the week's
    // and the period's lines run onto more lines rather than out of their zone.
    {
        Donnees& d = this->d();
        FichiersAcquis fichiers(d, {&d.personnel, &d.pointval});
        d.personnel.tampon.CARTE = 12;
        QCOMPARE(d.personnel.lire(PER::K_CARTE), int(FichierOk));
        const PERSONNEL martin = d.personnel.tampon;
        // Twelve days from 02/03, codes cycled with i % 6 so that each code appears twice, each
        // absence 1439 minutes long.
        const QStringList codes{"ANJ", "CP", "MAL", "RTT", "REC", "FOR"};
        for (int i = 0; i < 12; ++i) {
            const qint32 jour = D("02/03/2026") + i;
            const POINTVAL existant = Relire(d, 12, jour);
            d.pointval.tampon = existant.DATE != 0 ? existant : JourVide(martin, jour);
            PoserAbsence(d.pointval.tampon, {codes[i % 6], 1439});
            QCOMPARE(existant.DATE != 0 ? d.pointval.reecrire() : d.pointval.ajouter(), int(FichierOk));
        }
    }
    const QList<PageRapport> pages = GenererRapport(d(), Parametres(sorte));
    QVERIFY(LignesDesPages(pages).contains("ANJ"));
    for (int i = 0; i < pages.size(); ++i) {
        // Each page is checked on its own; a failure names the page and lists every problem on it.
        const QStringList coupes = TextesCoupes(pages[i]);
        QVERIFY2(coupes.isEmpty(), qPrintable(QStringLiteral("page %1:\n").arg(i + 1) + coupes.join('\n')));
    }
}

void TestAbsencesRapports::exportParJour() {
    QList<LigneTotaux> lignes;
    // 478 minutes gives 7,97 and 7:58; a day without an absence leaves its four absence fields
    // empty.
    QVERIFY(CalculerTotaux(d(), Parametres(7), RegroupementTotaux::Jour, &lignes));
    QStringList dupont;
    for (const LigneTotaux& l : lignes)
        if (l.carte == 7) dupont.append(ChampsTotauxCsv(RegroupementTotaux::Jour, l).join(';'));
    QCOMPARE(dupont, (QStringList{
                         "7;DUPONT;Jean;M0007;02/03/2026;478;7,97;7:58;;;;",
                         "7;DUPONT;Jean;M0007;03/03/2026;480;8,00;8:00;CP;210;3,50;3:30",
                         "7;DUPONT;Jean;M0007;04/03/2026;0;0,00;0:00;MAL;420;7,00;7:00",
                         "7;DUPONT;Jean;M0007;11/03/2026;510;8,50;8:30;FOR;60;1,00;1:00",
                     }));
}

void TestAbsencesRapports::exportParSemaine() {
    QList<LigneTotaux> lignes;
    QVERIFY(CalculerTotaux(d(), Parametres(6), RegroupementTotaux::Semaine, &lignes));
    QStringList obtenu;
    for (const LigneTotaux& l : lignes)
        if (l.carte <= 12) obtenu.append(ChampsTotauxCsv(RegroupementTotaux::Semaine, l).join(';'));
    // Counted and not counted towards the threshold, after the totals and their split, which the
    // counted absences leave as they are under the threshold.
    QCOMPARE(obtenu, (QStringList{
                         "7;DUPONT;Jean;M0007;10;2026;02/03/2026;08/03/"
                         "2026;958;15,97;15:58;960;16,00;16:00;960;16,00;16:00;0;0,00;0:00;0;0,00;0:00;960;"
                         "16,00;16:00;210;3,50;3:30;420;7,00;7:00",
                         "7;DUPONT;Jean;M0007;11;2026;09/03/2026;15/03/"
                         "2026;510;8,50;8:30;510;8,50;8:30;510;8,50;8:30;0;0,00;0:00;0;0,00;0:00;510;8,50;8:"
                         "30;60;1,00;1:00;0;0,00;0:00",
                         "12;MARTIN;Paul;M0012;10;2026;02/03/2026;08/03/"
                         "2026;958;15,97;15:58;945;15,75;15:45;945;15,75;15:45;0;0,00;0:00;0;0,00;0:00;945;"
                         "15,75;15:45;0;0,00;0:00;0;0,00;0:00",
                         "12;MARTIN;Paul;M0012;11;2026;09/03/2026;15/03/"
                         "2026;180;3,00;3:00;180;3,00;3:00;180;3,00;3:00;0;0,00;0:00;0;0,00;0:00;180;3,00;3:"
                         "00;0;0,00;0:00;0;0,00;0:00",
                     }));
    QVERIFY(CalculerTotaux(d(), Parametres(7), RegroupementTotaux::Periode, &lignes));
    // The first period line is DUPONT's: counted 210 + 60 = 270, not counted MAL's 420, total 958
    // + 510 = 1468.
    QCOMPARE(lignes.first().absencesComptees, 270);
    QCOMPARE(lignes.first().absencesNonComptees, 420);
    QCOMPARE(lignes.first().total, 1468);
}

QTEST_GUILESS_MAIN(TestAbsencesRapports)
#include "tst_absencesrapports.moc"
