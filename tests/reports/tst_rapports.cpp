// The reports over one small data set: the pages as text against the expected pages kept
// beside the test, then the totals and edge cases worked out by hand.
#include "donneestemp.h"
#include "horlogefixe.h"
#include "jeurapports.h"
#include "punches/dates.h"
#include "reports/executionrapport.h"
#include "reports/moteurrapport.h"
#include "reports/procedurerapport.h"
#include "reports/sortesrapport.h"

#include <QFile>
#include <QTest>

// Checks the report kinds against one shared data set that RemplirJeu fills once, with the clock
// fixed at Monday 16/03/2026 10:30:00. Generer runs GenererRapport over that set with the
// Parametres of a kind. The tests read the pages back as text through LignesDesPages,
// LignesDePage, FinDeRangee and ValeurApres. Totals are written as hours.minutes, or as
// hours.hundredths when formatCentiemes is set, so 958 minutes read 15.58 or 15.97. Tests that
// need other data build their own DonneesTemp, and the ExecutionRapport tests drive a run slice by
// slice while watching the file counters.
class TestRapports : public QObject {
    Q_OBJECT

    std::unique_ptr<DonneesTemp> m_d;
    // The fixed clock stays alive for the whole case, so every header prints Lundi, 16/03/2026 and
    // 10:30:00, as entete expects.
    std::unique_ptr<HorlogeFixe> m_horloge;

    // Every test on the shared set goes through here; tests with data of their own call
    // GenererRapport on it directly.
    QList<PageRapport> Generer(const ParametresRapport& p) { return GenererRapport(**m_d, p); }

private slots:
    // The reports only read: one data set serves every test.
    void initTestCase() {
        // Monday 16/03/2026 is the day after the data's last week, which ends on Sunday
        // 15/03/2026.
        m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2026, 3, 16), QTime(10, 30, 0)));
        // **m_d: the first star reaches the DonneesTemp and the second its Donnees, the same way
        // *autre gives a Donnees& further down.
        m_d = std::make_unique<DonneesTemp>();
        RemplirJeu(**m_d);
    }
    // Clears the dialogs recorded so far, so Dialogue::montres() in a test holds only the boxes
    // that test caused.
    void init() { Dialogue::oublier(); }
    void cleanupTestCase() {
        // The data goes before the clock, the reverse of the order they were made in.
        m_d.reset();
        m_horloge.reset();
    }

    // One row per kind, each compared against its own kindN.txt; kind 3 also has a page in
    // hundredths.
    void pagesAttendues_data() {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<bool>("centiemes");
        QTest::addColumn<QString>("fichier");
        for (int k = 1; k <= NombreSortesRapport; ++k)
            QTest::addRow("sorte %d", k) << k << false << QStringLiteral("kind%1.txt").arg(k);
        QTest::newRow("sorte 3 en centièmes") << 3 << true << QStringLiteral("kind3-centiemes.txt");
    }
    void pagesAttendues() {
        QFETCH(int, sorte);
        QFETCH(bool, centiemes);
        QFETCH(QString, fichier);
        ParametresRapport p = Parametres(sorte);
        p.formatCentiemes = centiemes;
        const QString obtenu = LignesDesPages(Generer(p));
        // KAD_ATTENDU names the directory where the expected pages sit beside the test.
        QFile f(QStringLiteral(KAD_ATTENDU "/") + fichier);
        if (!f.open(QIODevice::ReadOnly)) {
            qInfo().noquote() << obtenu; // what the page shows now, to be checked before it is kept
            // With no expected file the test fails only after it has printed the current text, so
            // the page can be checked and saved as the new expected file.
            QFAIL(qPrintable(QStringLiteral("pas de pages attendues dans ") + f.fileName()));
        }
        const QString attendu = QString::fromUtf8(f.readAll());
        // The texts are split into lines so a failure names the first differing line rather than
        // two whole pages; value(i) gives an empty string past the end, so an extra or a missing
        // line also shows as a difference.
        if (obtenu != attendu) {
            const QStringList a = attendu.split(QLatin1Char('\n')), o = obtenu.split(QLatin1Char('\n'));
            for (int i = 0; i < qMax(a.size(), o.size()); ++i)
                QCOMPARE(o.value(i), a.value(i));
        }
        // A report that matches but raised a message box still fails.
        QVERIFY(Dialogue::montres().isEmpty());
    }

    // Week totals worked out by hand: DUPONT (+15) 478 + 480 = 958 -> 960; MARTIN (-15) the same
    // -> 945; a single 510 (8 h 30) is a multiple of 15 and stays; the night 22:00-01:00 is 180.
    void totauxSemaines_data() {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<bool>("centiemes");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("valeur");
        // Kinds 2, 3 and 6 must agree on every weekly total, so the same eleven rows are repeated
        // for each of them.
        for (int k : {2, 3, 6}) {
            const QByteArray s = QByteArray::number(k);
            const QString normal = QStringLiteral("Total normal de la semaine:");
            const QString arrondi = QStringLiteral("Total arrondi de la semaine:");
            const QString general = QStringLiteral("Total général de:");
            // Occurrence counts rows with this label across all pages in order: for the rounded
            // total, 0 is DUPONT week 10, 1 DUPONT week 11 and 2 MARTIN week 10.
            QTest::newRow(s + " DUPONT s10 normal") << k << false << normal << 0 << QStringLiteral("15.58");
            QTest::newRow(s + " DUPONT s10 +15") << k << false << arrondi << 0 << QStringLiteral("16.00");
            QTest::newRow(s + " DUPONT s11 multiple") << k << false << arrondi << 1 << QStringLiteral("8.30");
            QTest::newRow(s + " DUPONT total") << k << false << general << 0 << QStringLiteral("24.30");
            QTest::newRow(s + " MARTIN s10 -15") << k << false << arrondi << 2 << QStringLiteral("15.45");
            QTest::newRow(s + " MARTIN s11 nuit") << k << false << normal << 3 << QStringLiteral("3.00");
            // 945 + 180 = 1125 minutes, 18 h 45.
            QTest::newRow(s + " MARTIN total") << k << false << general << 1 << QStringLiteral("18.45");
            // BERNARD's 240 minutes are a multiple of 15, so rounding leaves 4.00.
            QTest::newRow(s + " BERNARD total") << k << false << general << 2 << QStringLiteral("4.00");
            // 958 / 60 = 15.966, printed 15.97; the 8 h 30 week gives 8.50 and the 1470-minute
            // total 24.50.
            QTest::newRow(s + " centièmes normal") << k << true << normal << 0 << QStringLiteral("15.97");
            QTest::newRow(s + " centièmes 8h30") << k << true << arrondi << 1 << QStringLiteral("8.50");
            QTest::newRow(s + " centièmes total") << k << true << general << 0 << QStringLiteral("24.50");
        }
    }
    void totauxSemaines() {
        QFETCH(int, sorte);
        QFETCH(bool, centiemes);
        QFETCH(QString, libelle);
        QFETCH(int, occurrence);
        QFETCH(QString, valeur);
        ParametresRapport p = Parametres(sorte);
        p.formatCentiemes = centiemes;
        const QList<PageRapport> pages = Generer(p);
        QString trouve;
        for (const PageRapport& page : pages) {
            // Counts this page's rows with the label; the loop ends at the first index where
            // FinDeRangee returns empty.
            int avant = 0;
            while (!FinDeRangee(page, libelle, avant).isEmpty())
                ++avant;
            // The wanted row is on this page; otherwise its rows are skipped. For example, in kind
            // 2 (one page per employee) occurrence 2 of the rounded total becomes 0 on MARTIN's
            // page, after DUPONT's page held two.
            if (occurrence < avant) {
                trouve = FinDeRangee(page, libelle, occurrence);
                break;
            }
            occurrence -= avant;
        }
        QCOMPARE(trouve, valeur);
    }

    // Plain sums: DUPONT 478 + 480 + 510 = 1468, MARTIN 478 + 480 + 180 = 1138, BERNARD 240;
    // the edition 2846 minutes, 47 h 26.
    void totauxPeriode_data() {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QStringList>("valeurs");
        const QString general = QStringLiteral("Total général de:");
        // Kinds 4 and 5 print plain sums without weekly rounding: 1468 minutes is 24.28, 1138 is
        // 18.58, 240 is 4.00.
        QTest::newRow("4") << 4 << general << QStringList{"24.28", "18.58", "4.00"};
        QTest::newRow("5") << 5 << general << QStringList{"24.28", "18.58", "4.00"};
        // In kind 7 the employee's total sits at the end of the row that begins with the name.
        QTest::newRow("7 employés") << 7 << QStringLiteral("DUPONT") << QStringList{"24.28"};
        QTest::newRow("7 édition") << 7 << QStringLiteral("Total général de l'édition:")
                                   << QStringList{"47.26"};
    }
    void totauxPeriode() {
        QFETCH(int, sorte);
        QFETCH(QString, libelle);
        QFETCH(QStringList, valeurs);
        QStringList trouves;
        // Collects every matching row of every page in order, so the list also checks how many
        // totals there are.
        for (const PageRapport& page : Generer(Parametres(sorte)))
            for (int i = 0; !FinDeRangee(page, libelle, i).isEmpty(); ++i)
                trouves.append(FinDeRangee(page, libelle, i));
        QCOMPARE(trouves, valeurs);
    }

    void positionsDesTotaux() {
        // Kind 5 and 7 totals take ten positions, kind 4 six.
        auto texteDuTotal = [&](int sorte, const QString& libelle) {
            // Returns the raw text, leading spaces included, of the first element whose trimmed
            // text is one of the two totals; a non-empty libelle keeps only that total, which is
            // how kind 7 skips DUPONT's 24.28 and reaches the 47.26 of the edition.
            for (const PageRapport& page : Generer(Parametres(sorte)))
                for (const ElementPage& e : page.elements)
                    if (e.texte.trimmed() == QStringLiteral("24.28") ||
                        e.texte.trimmed() == QStringLiteral("47.26"))
                        if (libelle.isEmpty() || e.texte.trimmed() == libelle) return e.texte;
            return QString();
        };
        QCOMPARE(texteDuTotal(4, {}), QStringLiteral(" 24.28"));
        QCOMPARE(texteDuTotal(5, {}), QStringLiteral("     24.28"));
        QCOMPARE(texteDuTotal(7, QStringLiteral("47.26")), QStringLiteral("     47.26"));
    }

    void pointages_data() {
        QTest::addColumn<bool>("centiemes");
        QTest::addColumn<QString>("ligne");
        // The night: 22:00 and 1500 (01:00 after midnight), 180 minutes; empty slots print nothing.
        QTest::newRow("H et mn nuit")
            << false << QStringLiteral("Vendredi | 13/03/2026 | 22.00 | 1.00 | 3.00");
        // The night row reads the same in hundredths: whole hours have no minutes to convert.
        QTest::newRow("H et 100e nuit")
            << true << QStringLiteral("Vendredi | 13/03/2026 | 22.00 | 1.00 | 3.00");
        QTest::newRow("H et mn 8h30")
            << false << QStringLiteral("Mercredi | 11/03/2026 | 8.00 | 12.00 | 13.00 | 17.30 | 8.30");
        // Only the 17:30 punch and the 8 h 30 total change in hundredths, to 17.50 and 8.50.
        QTest::newRow("H et 100e 8h30")
            << true << QStringLiteral("Mercredi | 11/03/2026 | 8.00 | 12.00 | 13.00 | 17.50 | 8.50");
    }
    void pointages() {
        QFETCH(bool, centiemes);
        QFETCH(QString, ligne);
        // Kind 3 prints every punch row of the selection on one page.
        ParametresRapport p = Parametres(3);
        p.formatCentiemes = centiemes;
        const QList<PageRapport> pages = Generer(p);
        QVERIFY(!pages.isEmpty());
        // On failure the message carries the whole text, so the row that was printed can be
        // compared with the one expected.
        QVERIFY2(LignesDesPages(pages).split(QLatin1Char('\n')).contains(ligne),
                 qPrintable(LignesDesPages(pages)));
    }

    void caseCentiemes_data() {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<bool>("centiemes");
        // Each kind from 2 to 8 is tried in both formats.
        for (int k = 2; k <= 8; ++k) {
            QTest::addRow("%d H et mn", k) << k << false;
            QTest::addRow("%d H et 100e", k) << k << true;
        }
    }
    void caseCentiemes() {
        QFETCH(int, sorte);
        QFETCH(bool, centiemes);
        ParametresRapport p = Parametres(sorte);
        p.formatCentiemes = centiemes;
        const QList<PageRapport> pages = Generer(p);
        QVERIFY(!pages.isEmpty());
        for (const PageRapport& page : pages) {
            int cases = 0;
            for (const ElementPage& e : page.elements)
                if (e.sorte == ElementPage::CaseACocher &&
                    e.texte ==
                        QStringLiteral("Cette édition est en heure et centièmes si la case est cochée")) {
                    // Counts the hundredths checkbox on this page; exactly one is expected, ticked
                    // only in hundredths mode.
                    ++cases;
                    QCOMPARE(e.coche, centiemes);
                    // The box must lie at or below BasCorps, under the body of the page.
                    QCOMPARE(e.zone.top() >= BasCorps, true);
                }
            QCOMPARE(cases, 1);
        }
    }

    void listePersonnelSansCase() {
        // The staff list (kind 1) prints no durations, so no page may carry a checkbox.
        for (const PageRapport& page : Generer(Parametres(1)))
            for (const ElementPage& e : page.elements)
                QVERIFY(e.sorte != ElementPage::CaseACocher);
    }

    void sautsDePage_data() {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<int>("pages");
        // Three pages: one each for DUPONT, MARTIN and BERNARD.
        QTest::newRow("2: une page par employé") << 2 << 3;
        QTest::newRow("3: à la suite") << 3 << 1;
        QTest::newRow("4: une page par employé") << 4 << 3;
        QTest::newRow("5: à la suite") << 5 << 1;
        QTest::newRow("6") << 6 << 1;
        QTest::newRow("7") << 7 << 1;
        // Kind 8 gives one page per employee but only two pages over its default period.
        QTest::newRow("8: une page par employé") << 8 << 2;
    }
    void sautsDePage() {
        QFETCH(int, sorte);
        QFETCH(int, pages);
        const QList<PageRapport> l = Generer(Parametres(sorte));
        QCOMPARE(l.size(), pages);
        // The names are listed in page order, so page i must name employee i.
        if (pages > 1) // every page begins with its employee
            for (int i = 0; i < l.size(); ++i)
                QVERIFY(LignesDePage(l[i]).contains(QStringList{"DUPONT", "MARTIN", "BERNARD"}[i]));
    }

    void totalEditionUneFois_data() {
        QTest::addColumn<qint16>("carteFin");
        QTest::addColumn<QString>("jour");
        QTest::addColumn<QString>("total");
        // Card 9999 as the upper bound takes in every card of the set.
        QTest::newRow("toute la période") << qint16(9999) << QString() << QStringLiteral("47.26");
        // Card 7 alone on Monday 02/03/2026: DUPONT's 478 minutes.
        QTest::newRow("un jour, un employé")
            << qint16(7) << QStringLiteral("02/03/2026") << QStringLiteral("7.58");
        // Cards up to 12 add MARTIN: 478 + 478 = 956 minutes, 15.56.
        QTest::newRow("un jour, deux employés")
            << qint16(12) << QStringLiteral("02/03/2026") << QStringLiteral("15.56");
    }
    void totalEditionUneFois() {
        QFETCH(qint16, carteFin);
        QFETCH(QString, jour);
        QFETCH(QString, total);
        ParametresRapport p = Parametres(7);
        p.carteFin = carteFin;
        // A single day is set by giving dateDebut and dateFin the same date.
        if (!jour.isEmpty()) p.dateDebut = p.dateFin = D(qPrintable(jour));
        const QStringList lignes = LignesDesPages(Generer(p)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString libelle = QStringLiteral("Total général de l'édition:");
        // The edition total must appear once, however many employees are selected.
        QCOMPARE(lignes.filter(libelle).size(), 1);
        // The last row of the body; the page footer follows it.
        const qsizetype i = lignes.indexOf(libelle + QStringLiteral(" | ") + total);
        // The index must be past 0, because header rows come before the body.
        QVERIFY2(i > 0, qPrintable(lignes.join(QLatin1Char('\n'))));
        // Only the footer may follow the total: the rest of the lines, joined, must begin with the
        // page label.
        QVERIFY(lignes.mid(i + 1).join(QString()).startsWith(QStringLiteral("Page:")));
    }

    void inactifs() {
        // The inactive Thursday of DUPONT (5 h) is printed only in the control edition, checked,
        // and left out of its totals.
        for (int k = 2; k <= 7; ++k)
            QVERIFY2(!LignesDesPages(Generer(Parametres(k))).contains(QStringLiteral("05/03/2026")),
                     qPrintable(QString::number(k)));
        // Kind 8 is the control edition; its first page is DUPONT's.
        const QList<PageRapport> pages = Generer(Parametres(8));
        const QString texte = LignesDesPages(pages);
        // The inactive day shows its origin punches 8.00 and 13.00.
        QVERIFY(texte.contains(QStringLiteral("Jeudi | Origine: | 8.00 | 13.00")));
        QCOMPARE(texte.count(QStringLiteral("[x] Enregistrement inactif")), 1);
        QCOMPARE(texte.count(QStringLiteral("[x] Enregistrement modifié manuellement")), 1);
        // Week 10 keeps 958 minutes, 16.00 rounded, as in the other kinds, so the inactive 5 hours
        // do not count.
        QCOMPARE(ValeurApres(pages[0], QStringLiteral("Total normal de la semaine:")),
                 QStringLiteral("15.58"));
        QCOMPARE(ValeurApres(pages[0], QStringLiteral("Total arrondi de la semaine:")),
                 QStringLiteral("16.00"));
    }

    void controleSansEmploye() {
        // BERNARD has no employee record: no code, no label, no rounding.
        ParametresRapport p = Parametres(8);
        p.dateDebut = D("09/03/2026");
        p.dateFin = D("15/03/2026");
        // Card 30 alone selects BERNARD over the week of 09/03 to 15/03/2026.
        p.carteDebut = p.carteFin = 30;
        const QList<PageRapport> pages = Generer(p);
        QCOMPARE(pages.size(), 1);
        // The rounding row ends with its own label: there is no value after it.
        QCOMPARE(FinDeRangee(pages[0], QStringLiteral("Type d'arrondi de semaine:")),
                 QStringLiteral("Type d'arrondi de semaine:"));
        QCOMPARE(ValeurApres(pages[0], QStringLiteral("Total normal de la semaine:")),
                 QStringLiteral("4.00"));
        // With no rounding the rounded total repeats the plain 4.00.
        QCOMPARE(ValeurApres(pages[0], QStringLiteral("Total arrondi de la semaine:")),
                 QStringLiteral("4.00"));
    }

    void bornes_data() {
        QTest::addColumn<TriRapport>("tri");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QStringList>("employes");
        // Name bounds are inclusive at both ends: BERNARD and DUPONT are kept, MARTIN is left out.
        QTest::newRow("A") << TriRapport::Nom << QStringLiteral("BERNARD") << QStringLiteral("DUPONT")
                           << QStringList{"BERNARD", "DUPONT"};
        // Lower-case bounds select the same names as capitals would, and MARTIN is kept at the
        // upper bound.
        QTest::newRow("A sans casse")
            << TriRapport::Nom << QStringLiteral("bernard") << QStringLiteral("martin")
            << QStringList{"BERNARD", "DUPONT", "MARTIN"};
        QTest::newRow("A tout") << TriRapport::Nom << QStringLiteral("A") << QStringLiteral("Z")
                                << QStringList{"BERNARD", "DUPONT", "MARTIN"};
        // Staff number bounds M0007 to M0012 keep DUPONT and MARTIN.
        QTest::newRow("M") << TriRapport::Matricule << QStringLiteral("M0007") << QStringLiteral("M0012")
                           << QStringList{"DUPONT", "MARTIN"};
        QTest::newRow("M tout") << TriRapport::Matricule << QStringLiteral("0") << QStringLiteral("Z")
                                << QStringList{"BERNARD", "DUPONT", "MARTIN"};
        // Card bounds 12 to 30 keep MARTIN and BERNARD, in card order.
        QTest::newRow("N") << TriRapport::Carte << QStringLiteral("12") << QStringLiteral("30")
                           << QStringList{"MARTIN", "BERNARD"};
    }
    void bornes() {
        QFETCH(TriRapport, tri);
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(QStringList, employes);
        ParametresRapport p = Parametres(3);
        p.tri = tri;
        // Only the bounds of the chosen sort are filled in; the others keep the defaults from
        // Parametres.
        if (tri == TriRapport::Nom) {
            p.nomDebut = debut;
            p.nomFin = fin;
        } else if (tri == TriRapport::Matricule) {
            p.matriculeDebut = debut;
            p.matriculeFin = fin;
        } else {
            p.carteDebut = qint16(debut.toInt());
            p.carteFin = qint16(fin.toInt());
        }
        QStringList trouves;
        for (const QString& l : LignesDesPages(Generer(p)).split(QLatin1Char('\n')))
            if (l.startsWith(QStringLiteral("Total général de:")))
                trouves.append(l.section(QStringLiteral(" | "), 2, 2));
        QCOMPARE(trouves, employes);
    }

    void listePersonnelOrdre_data() {
        QTest::addColumn<TriRapport>("tri");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QStringList>("cartes");
        // Sorted by card the list reads 7, 12, 45.
        QTest::newRow("N") << TriRapport::Carte << QStringLiteral("1") << QStringLiteral("9999")
                           << QStringList{"7", "12", "45"};
        QTest::newRow("N bornes") << TriRapport::Carte << QStringLiteral("10") << QStringLiteral("50")
                                  << QStringList{"12", "45"};
        // Sorted by name, card 45 comes before DUPONT (7) and MARTIN (12).
        QTest::newRow("A") << TriRapport::Nom << QStringLiteral("A") << QStringLiteral("Z")
                           << QStringList{"45", "7", "12"};
        QTest::newRow("A bornes") << TriRapport::Nom << QStringLiteral("AUBERT") << QStringLiteral("DUPONT")
                                  << QStringList{"45", "7"};
        // If card bounds applied here, toInt on "M0012" would give 0 and select nothing; the
        // expected 12 and 45 show that only the staff number bounds count.
        QTest::newRow("M bornes") << TriRapport::Matricule << QStringLiteral("M0012")
                                  << QStringLiteral("M9999") << QStringList{"12", "45"};
    }
    void listePersonnelOrdre() {
        QFETCH(TriRapport, tri);
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(QStringList, cartes);
        ParametresRapport p = Parametres(1);
        p.tri = tri;
        // All three pairs of bounds are set from the same strings, so each row checks that the
        // list uses only the pair of its own sort.
        p.carteDebut = qint16(debut.toInt());
        p.carteFin = qint16(fin.toInt());
        p.nomDebut = p.matriculeDebut = debut;
        p.nomFin = p.matriculeFin = fin;
        QStringList trouvees;
        for (const QString& l : LignesDesPages(Generer(p)).split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral(" | Arrondis:")))
                trouvees.append(l.section(QStringLiteral(" | "), 0, 0));
        QCOMPARE(trouvees, cartes);
    }

    void selectionVide_data() {
        QTest::addColumn<int>("sorte");
        for (int k = 1; k <= 8; ++k)
            QTest::addRow("%d", k) << k;
    }
    void selectionVide() {
        QFETCH(int, sorte);
        ParametresRapport p = Parametres(sorte);
        // No card of the set lies between 100 and 200, so every kind selects nobody.
        p.carteDebut = 100;
        p.carteFin = 200;
        ExecutionRapport execution(**m_d, p);
        // demarrer returns false on an empty selection, and the run is already finished, with no
        // pages and no message.
        QVERIFY(!execution.demarrer());
        QVERIFY(execution.termine());
        QVERIFY(execution.pages().isEmpty());
        QVERIFY(Dialogue::montres().isEmpty());
        // Both counters back at 0 show that nothing was left acquired.
        QCOMPARE((*m_d)->compteur((*m_d)->pointval), 0);
        QCOMPARE((*m_d)->compteur((*m_d)->personnel), 0);
    }

    void tranchesEtProgression() {
        // Seven selected days in kind 3 (3 DUPONT, 3 MARTIN, 1 BERNARD): seven slices of one.
        ExecutionRapport execution(**m_d, Parametres(3));
        QVERIFY(execution.demarrer());
        // While the run is going, pointval is acquired once.
        QCOMPARE((*m_d)->compteur((*m_d)->pointval), 1);
        int tranches = 0, avant = execution.pourcentage();
        // After demarrer the progress is already past 0 but not yet at 100.
        QVERIFY(avant > 0 && avant < 100);
        bool fini = false;
        while (!fini) {
            // tranche(1) handles one selected day and returns true once the run is done; progress
            // may not go backwards.
            fini = execution.tranche(1);
            ++tranches;
            QVERIFY(execution.pourcentage() >= avant);
            avant = execution.pourcentage();
        }
        // 3 DUPONT + 3 MARTIN + 1 BERNARD = 7 days, one slice each.
        QCOMPARE(tranches, 7);
        QCOMPARE(execution.pourcentage(), 100);
        QVERIFY(execution.termine());
        QCOMPARE(execution.pages().size(), 1);
        // The finished run has released pointval and personnel.
        QCOMPARE((*m_d)->compteur((*m_d)->pointval), 0);
        QCOMPARE((*m_d)->compteur((*m_d)->personnel), 0);
    }

    void annulation() {
        // Ending the run early releases the files and leaves the shared buffer as it was.
        (*m_d)->acquerir((*m_d)->pointval);
        (*m_d)->pointval.tampon.NOM = QStringLiteral("GARDÉ");
        {
            // The test already holds pointval, with a name written into its buffer.
            ExecutionRapport execution(**m_d, Parametres(5));
            QVERIFY(execution.demarrer());
            // Two slices do not finish kind 5, so the run is still going when the block ends.
            QVERIFY(!execution.tranche(2));
            // The run's acquisition stacks on top of the test's own.
            QCOMPARE((*m_d)->compteur((*m_d)->pointval), 2);
        }
        // Destroying the unfinished run takes back only its own acquisition.
        QCOMPARE((*m_d)->compteur((*m_d)->pointval), 1);
        // The buffer shows the name the test wrote, not a record the run read.
        QCOMPARE((*m_d)->pointval.tampon.NOM, QStringLiteral("GARDÉ"));
        QVERIFY((*m_d)->pointval.estOuvert());
        (*m_d)->liberer((*m_d)->pointval);
    }

    void entete() {
        const QList<PageRapport> pages = Generer(Parametres(3));
        const QString lignes = LignesDePage(pages[0]);
        // The title takes two lines beside the edition label; the day name, date and time come
        // from the fixed clock.
        QVERIFY2(
            lignes.startsWith(QStringLiteral("Pointages Utilisateur (3e ligne), totaux jours, semaines et "
                                             "employés, de 1 à 5 semaines, gestion de | Edition du: | Lundi\n"
                                             "l'arrondi de la semaine | 16/03/2026\n"
                                             "Période du 02/03/2026 au 15/03/2026 | 10:30:00\n")),
            qPrintable(lignes));
        ParametresRapport p = Parametres(3);
        p.titre = QString(255, QLatin1Char('W')); // wider than the header: cut to two lines, the period under
        // Keeps the first four lines: two of title, the period, then the first body row.
        const QStringList titre = LignesDePage(Generer(p)[0]).split(QLatin1Char('\n')).mid(0, 4);
        const QString deuxieme = titre[1].section(QStringLiteral(" | "), 0, 0);
        QVERIFY2(deuxieme.startsWith(QStringLiteral("WWW")) && deuxieme.endsWith(QStringLiteral("...")),
                 qPrintable(titre.join(QLatin1Char('\n'))));
        QCOMPARE(titre[2], QStringLiteral("Période du 02/03/2026 au 15/03/2026 | 10:30:00"));
        // The body still begins right after the period, with card 7, DUPONT.
        QVERIFY(titre[3].startsWith(QStringLiteral("7 | DUPONT")));
        p.titre.clear(); // "/ST": no title, the period still printed
        p.dateDebut = p.dateFin = D("11/03/2026");
        QVERIFY(
            LignesDePage(Generer(p)[0])
                .startsWith(QStringLiteral("Période du 11/03/2026 au 11/03/2026 | Edition du: | Lundi\n")));
        // With no title the page holds no trace of the kind's name.
        QVERIFY(!LignesDePage(Generer(p)[0]).contains(QStringLiteral("Pointages")));
    }

    // The footer gives the page number out of the report's pages, on every page.
    void numerosDePage_data() {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("1") << 1 << QStringList{"1 / 1"};
        QTest::newRow("2") << 2 << QStringList{"1 / 3", "2 / 3", "3 / 3"};
        QTest::newRow("8") << 8 << QStringList{"1 / 2", "2 / 2"};
    }
    void numerosDePage() {
        QFETCH(int, sorte);
        QStringList numeros;
        for (const PageRapport& page : Generer(Parametres(sorte)))
            numeros.append(ValeurApres(page, QStringLiteral("Page:")));
        // QTEST compares the list with the "numeros" column of the current row.
        QTEST(numeros, "numeros");
    }

    // 100 days of 8 hours are 48,000 minutes: more than 16 bits hold, whatever the kind.
    void grandsTotaux_data() {
        QTest::addColumn<int>("sorte");
        for (int k : {2, 3, 4, 5, 6, 7})
            QTest::addRow("%d", k) << k;
    }
    // Builds a data set of its own, so the shared one keeps its small totals.
    void grandsTotaux() {
        QFETCH(int, sorte);
        DonneesTemp autre;
        Donnees& d = *autre;
        d.acquerir(d.personnel);
        d.acquerir(d.pointval);
        PERSONNEL per;
        // One employee, card 500, with weekly rounding "+15"; 480-minute days are multiples of 15,
        // so rounding leaves them as they are.
        per.CARTE = 500;
        per.NOM = QStringLiteral("LONG");
        per.ARRONDI_SEMAINE = QStringLiteral("+15");
        d.personnel.tampon = per;
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
        // The hundred day records are written between commencerLot and viderLot, and every write
        // must return FichierOk.
        d.pointval.commencerLot();
        for (int j = 0; j < 100; ++j) {
            POINTVAL v;
            v.CARTE = 500;
            v.NOM = per.NOM;
            v.DATE = D("02/03/2026") + j;
            // Each day gets the week number and year of its date, as the reports expect.
            SemaineDeDate(v.DATE, &v.NUM_SEMAINE, &v.NUM_ANNEE);
            v.viderPointages();
            // Punches at 480 and 960 minutes (8:00 and 16:00) and a total of 480 minutes.
            v.POINTAGE_UTILISATEUR[0] = 480;
            v.POINTAGE_UTILISATEUR[1] = 960;
            v.TOTAL = 480;
            d.pointval.tampon = v;
            QCOMPARE(d.pointval.ajouter(), int(FichierOk));
        }
        QCOMPARE(d.pointval.viderLot(), int(FichierOk));
        // Both files are released before the report runs.
        d.liberer(d.pointval);
        d.liberer(d.personnel);
        ParametresRapport p = Parametres(sorte);
        // 02/03/2026 plus 99 days is 09/06/2026, so all hundred days fall in the period.
        p.dateFin = D("09/06/2026"); // the hundredth day
        const QList<PageRapport> pages = GenererRapport(d, p);
        QVERIFY(!pages.isEmpty());
        const QString libelle =
            sorte == 7 ? QStringLiteral("Total général de l'édition:") : QStringLiteral("Total général de:");
        // 100 × 480 = 48000 minutes, 800 h 00, on the last page, whichever kind is run.
        QCOMPARE(FinDeRangee(pages.last(), libelle), QStringLiteral("800.00"));
    }

    void controleParSemaine() {
        // Over two weeks the control edition gives each week its own totals: DUPONT's week 11
        // is 8 h 30 alone.
        ParametresRapport p = Parametres(8);
        p.dateFin = D("15/03/2026");
        // Card 7 alone over two weeks: DUPONT's single page.
        p.carteDebut = p.carteFin = 7;
        const QList<PageRapport> pages = Generer(p);
        QCOMPARE(pages.size(), 1);
        // The third argument picks the first or second occurrence, one per week.
        QCOMPARE(ValeurApres(pages[0], QStringLiteral("Total normal de la semaine:"), 0),
                 QStringLiteral("15.58"));
        QCOMPARE(ValeurApres(pages[0], QStringLiteral("Total normal de la semaine:"), 1),
                 QStringLiteral("8.30"));
        QCOMPARE(ValeurApres(pages[0], QStringLiteral("Total arrondi de la semaine:"), 1),
                 QStringLiteral("8.30"));
    }

    void lectureEnEchec() {
        // A reading handle that cannot be set up: message 36, then the reading goes on through the
        // shared handle; a read that fails other than at the end: message 35 naming the file.
        Donnees& d = **m_d;
        // pointval must be closed for the setup of the reading handle to fail.
        QVERIFY(!d.pointval.estOuvert());
        LecteurRapport lecteur(d, d.pointval, POV::K_CARTE_DATE, QStringLiteral("POINTVAL"));
        lecteur.ouvrir();
        QVERIFY(!lecteur.suivant());
        QVERIFY(!lecteur.suivant());
        // Two boxes are expected in all: the opening error first, then the read error.
        const QList<MessageBoite> montres = Dialogue::montres();
        QCOMPARE(montres.size(), 2);
        QCOMPARE(montres[0].titre, QStringLiteral("Erreur ouverture Vue"));
        QCOMPARE(montres[1].titre, QStringLiteral("Erreur de lecture"));
        QVERIFY2(montres[1].texte.contains(QStringLiteral("du fichier POINTVAL.")),
                 qPrintable(montres[1].texte));
    }

    // Every text of every page is seen whole: the small data set, then fields as wide as the
    // record lets them be. Capitals as wide as a surname of 20 may be (MONTGOMERY-ALEXANDRE,
    // twenty M) print in the base font; W, wider than any name, prints narrower but whole.
    void textesEntiers_data() {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<QString>("matricule");
        QTest::addColumn<bool>("etroitPermis");
        for (int k = 1; k <= NombreSortesRapport; ++k) {
            QTest::addRow("%d jeu", k) << k << QString() << QString() << QString() << false;
            QTest::addRow("%d MONTGOMERY-ALEXANDRE", k)
                << k << QStringLiteral("MONTGOMERY-ALEXANDRE") << QStringLiteral("JEAN-CHRISTOPHE")
                << QStringLiteral("MMMMMMMMMM") << false;
            // Twenty M's fit the base font except in kind 7, where the narrower font is allowed.
            QTest::addRow("%d vingt M", k)
                << k << QString(20, QLatin1Char('M')) << QString(15, QLatin1Char('M'))
                << QString(10, QLatin1Char('M')) << (k == 7);
            // W, wider than M, is allowed to use the narrower font in every kind.
            QTest::addRow("%d vingt W", k)
                << k << QString(20, QLatin1Char('W')) << QString(15, QLatin1Char('W'))
                << QString(10, QLatin1Char('W')) << true;
        }
    }
    void textesEntiers() {
        QFETCH(int, sorte);
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QFETCH(QString, matricule);
        QFETCH(bool, etroitPermis);
        ParametresRapport p = Parametres(sorte);
        QList<PageRapport> pages;
        DonneesTemp large;
        if (nom.isEmpty()) {
            pages = Generer(p);
        } else {
            RemplirJeuLarge(*large, nom, prenom, matricule);
            // The longest period of the kind, ending on a Sunday.
            if (sorte == 4) p.dateFin = D("01/04/2026");
            // 02/03/2026 to Sunday 05/04/2026 is five whole weeks; kind 8 keeps its default
            // period.
            if (sorte != 4 && sorte != 8) p.dateFin = D("05/04/2026");
            pages = GenererRapport(*large, p);
        }
        QVERIFY(!pages.isEmpty());
        const QString texte = LignesDesPages(pages);
        if (!nom.isEmpty())
            for (const QString& champ : {nom, prenom, matricule})
                QVERIFY2(texte.contains(champ), qPrintable(champ));
        for (int i = 0; i < pages.size(); ++i) {
            // TextesCoupes lists every text on the page that does not fit whole, with the narrower
            // font allowed or not.
            const QStringList coupes = TextesCoupes(pages[i], etroitPermis);
            QVERIFY2(coupes.isEmpty(),
                     qPrintable(QStringLiteral("page %1:\n").arg(i + 1) + coupes.join(QLatin1Char('\n'))));
        }
    }

    // One table of the kinds, in the order of the print menu: each row is the kind of its number.
    void sortes() {
        const QList<DefinitionRapport>& definitions = DefinitionsRapports();
        QCOMPARE(definitions.size(), NombreSortesRapport);
        // Period limit codes by kind; the staff list has none, so its code is empty.
        const QStringList codes{"", "1/5s", "1/5s", "1/31j", "1/xj", "1/5s", "1/xj", "1s", "1/5s"};
        const QStringList procedures{"ListePersonnel",
                                     "PointagesUtilisateurPage",
                                     "PointagesUtilisateur",
                                     "PointagesOrigineUtilisateurPage",
                                     "PointagesOrigineUtilisateur",
                                     "TotauxSemaines",
                                     "TotalPeriode",
                                     "EditionControle",
                                     "HeuresSupplementaires"};
        for (int i = 0; i < NombreSortesRapport; ++i) {
            SorteRapport sorte;
            QVERIFY(SorteDeNumero(i + 1, &sorte));
            QCOMPARE(definitions[i].sorte, sorte);
            // Definition returns a reference into the same table, not a copy.
            QCOMPARE(&Definition(sorte), &definitions[i]);
            QCOMPARE(Texte(definitions[i].limite), codes[i]);
            QCOMPARE(definitions[i].procedure, procedures[i]);
            QVERIFY(definitions[i].creer);
        }
        // hors starts with a known value so the test can tell whether a failed SorteDeNumero wrote
        // to it.
        SorteRapport hors = SorteRapport::TotalPeriode;
        QVERIFY(!SorteDeNumero(0, &hors));
        QVERIFY(!SorteDeNumero(NombreSortesRapport + 1, &hors));
        // Both out-of-range numbers, 0 and one past the last kind, leave hors as it was.
        QCOMPARE(hors, SorteRapport::TotalPeriode);
        QCOMPARE(definitions[0].description, QStringLiteral("Liste du personnel"));
    }
};

QTEST_GUILESS_MAIN(TestRapports)
#include "tst_rapports.moc"
