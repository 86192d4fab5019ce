// The report engine: bands laid out into pages, and the text measure used to wrap the title.
#include "jeurapports.h"
#include "kadtemp.h"
#include "reports/mesuretexte.h"
#include "reports/moteurrapport.h"

#include <QTest>

class TestMoteurRapport : public QObject {
    Q_OBJECT

private:
    // Builds a band of the given height holding one text element at (MargeGauche, 0), 1000 wide,
    // so each band's text identifies it once laid out on a page.
    static Bande BandeDe(int hauteur, const QString& texte, bool saut = false) {
        Bande b;
        b.hauteur = hauteur;
        b.texte(MargeGauche, 0, 1000, texte);
        b.sautApres = saut;
        return b;
    }
    // Engine whose header callback gets the page number and whose footer callback gets the page
    // number and the page count; miseEnPages checks that count on every footer.
    static MoteurRapport Moteur() {
        MoteurRapport m;
        m.definirEntete(
            [](int page) { return BandeDe(HauteurEntete, QStringLiteral("entête %1").arg(page)); });
        m.definirPied([](int page, int pages) {
            return BandeDe(HauteurPied, QStringLiteral("pied %1 / %2").arg(page).arg(pages));
        });
        return m;
    }

    // Pages with every kind of element and texts that a byte-wise store could get wrong.
    static QList<PageRapport> PagesVariees(int nombre) {
        QList<PageRapport> pages;
        for (int n = 0; n < nombre; ++n) {
            Bande b;
            b.texte(MargeGauche, 0, 2000, QStringLiteral("Employé n° %1 « Çà »").arg(n), Qt::AlignRight,
                    n % 2);
            // The 300-wide field is narrower than this text, so the element is stored narrowed
            // (etirement below 100, as the etirement test shows).
            b.texte(MargeGauche + 2000, 0, 300, QStringLiteral("Trop large pour sa zone %1").arg(n));
            // The second argument sets the row's elements to bold on odd rows, matching the `gras`
            // flag printed by Champs.
            b.cadre(MargeGauche, 150, LargeurCorps, 300 + n);
            b.trait(MargeGauche, 450, LargeurCorps);
            // Every third page (n % 3 == 0) gets a check box with an empty label, and odd pages a
            // ticked one.
            b.caseACocher(MargeGauche, 500, 1200, 120, n % 3 ? QStringLiteral("Indicateur") : QString(),
                          n % 2);
            PageRapport page;
            for (int i = 0; i <= n % 7; ++i)
                for (ElementPage e : b.elements) {
                    e.zone.translate(0, i * 600);
                    page.elements.append(e);
                }
            pages.append(page);
        }
        pages.append(PageRapport{}); // a blank page stays a page
        // A page beyond what 16 bits hold, with the alignments a dump does not show.
        PageRapport large;
        ElementPage e;
        e.zone = QRect(-40000, 70000, 100000, 12);
        e.texte = QStringLiteral("loin");
        e.alignement = Qt::AlignHCenter | Qt::AlignBottom;
        e.points = 14;
        e.etirement = 55;
        large.elements.append(e);
        // The second element keeps the text, points and etirement of the first; only its zone and
        // alignment change.
        e.zone = QRect(10, 20, 30, 40);
        e.alignement = Qt::AlignJustify | Qt::AlignTop;
        large.elements.append(e);
        pages.append(large);
        return pages;
    }

    // Every field of every element, alignment included.
    static QString Champs(const PageRapport& page) {
        // One line per element with every field, the text in brackets; comparing these strings
        // compares all fields, and a failed QCOMPARE shows which line differs.
        QString s;
        for (const ElementPage& e : page.elements)
            s += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 [%11]\n")
                     .arg(int(e.sorte))
                     .arg(e.zone.x())
                     .arg(e.zone.y())
                     .arg(e.zone.width())
                     .arg(e.zone.height())
                     .arg(e.alignement)
                     .arg(e.gras)
                     .arg(e.points)
                     .arg(e.etirement)
                     .arg(e.coche)
                     .arg(e.texte);
        return s;
    }

private slots:
    // Read back from memory or from the file, in any order, the pages are those stored.
    void magasin_data() {
        // seuil is the store's size threshold and surDisque the state expected once all 42 pages
        // (40, the blank one, the large one) are added: 8 MiB keeps them all in memory, 0 sends
        // them to the file, 5000 still ends with the store on disk.
        QTest::addColumn<qsizetype>("seuil");
        QTest::addColumn<bool>("surDisque");
        QTest::newRow("en mémoire") << qsizetype(8 * 1024 * 1024) << false;
        QTest::newRow("dans le fichier") << qsizetype(0) << true;
        QTest::newRow("moitié-moitié") << qsizetype(5000) << true;
    }
    void magasin() {
        QFETCH(qsizetype, seuil);
        QFETCH(bool, surDisque);
        // KadTemp supplies the temporary directory where the store may write its file.
        KadTemp kad;
        const QList<PageRapport> attendues = PagesVariees(40);
        MagasinPages magasin(kad.racine());
        magasin.definirSeuil(seuil);
        for (const PageRapport& p : attendues)
            magasin.ajouter(p);
        QCOMPARE(magasin.surDisque(), surDisque);
        QCOMPARE(magasin.size(), attendues.size());
        // Reads from the last page down to the first (i takes size − 1 to 0), so the store must
        // serve any page in any order, not only in the order written.
        for (qsizetype i = magasin.size(); i-- > 0;)
            QCOMPARE(Champs(magasin.page(i)), Champs(attendues[i]));
        QCOMPARE(TexteDePage(magasin.page(3)), TexteDePage(attendues[3]));
    }

    // The engine gives the same pages, footers included, whether its store keeps them in memory
    // or in its file.
    void moteurSurDisque() {
        // Two engines get the same 500 bands; the one given a directory also gets the same header
        // and footer as Moteur(), and a threshold of 0 so its pages go to its file.
        KadTemp kad;
        MoteurRapport enMemoire = Moteur();
        MoteurRapport surDisque(kad.racine());
        surDisque.definirEntete(
            [](int page) { return BandeDe(HauteurEntete, QStringLiteral("entête %1").arg(page)); });
        surDisque.definirPied([](int page, int pages) {
            return BandeDe(HauteurPied, QStringLiteral("pied %1 / %2").arg(page).arg(pages));
        });
        surDisque.magasin().definirSeuil(0);
        for (int i = 0; i < 500; ++i) {
            // Heights run from 100 to 399; a break follows bands 0, 97, 194, 291, 388 and 485, six
            // forced breaks besides the page-full ones.
            const Bande b = BandeDe(100 + i % 300, QStringLiteral("bande %1 é").arg(i), i % 97 == 0);
            enMemoire.imprimer(b);
            surDisque.imprimer(b);
        }
        enMemoire.fermer();
        surDisque.fermer();
        QVERIFY(surDisque.magasin().surDisque());
        QVERIFY(!enMemoire.magasin().surDisque());
        QVERIFY(enMemoire.size() > 10);
        QCOMPARE(surDisque.size(), enMemoire.size());
        // On the last page the footer reads "pied N / N", N being the page count, so the count is
        // known when the last footer is made.
        const QString derniere = TexteDePage(surDisque.page(surDisque.size() - 1));
        QVERIFY(derniere.contains(QStringLiteral("pied %1 / %1").arg(surDisque.size())));
        for (qsizetype i = 0; i < enMemoire.size(); ++i)
            QCOMPARE(TexteDePage(surDisque.page(i)), TexteDePage(enMemoire.page(i)));
    }

    void miseEnPages_data() {
        QTest::addColumn<QList<int>>("hauteurs");
        QTest::addColumn<QList<bool>>("sauts");
        QTest::addColumn<QList<int>>("bandesParPage");
        // "dix par page": ten bands of 1000 use 10000 of the 10073, the eleventh would end at
        // 11000, so it opens page 2. "tout juste": 9973 + 100 fill the body exactly and still fit;
        // the band of 1 does not.
        const int corps = BasCorps - HautCorps; // 10073
        QTest::newRow("une page") << QList<int>{1000, 1000} << QList<bool>{false, false} << QList<int>{2};
        QTest::newRow("dix par page") << QList<int>(11, 1000) << QList<bool>(11, false) << QList<int>{10, 1};
        QTest::newRow("tout juste") << QList<int>{corps - 100, 100, 1} << QList<bool>(3, false)
                                    << QList<int>{2, 1};
        QTest::newRow("saut après") << QList<int>{100, 100, 100} << QList<bool>{true, false, false}
                                    << QList<int>{1, 2};
        QTest::newRow("saut après la dernière")
            << QList<int>{100, 100} << QList<bool>{false, true} << QList<int>{2};
        // A band taller than the body is neither dropped nor split: it gets a page of its own
        // between the other two.
        QTest::newRow("plus haute que le corps")
            << QList<int>{100, corps + 500, 100} << QList<bool>(3, false) << QList<int>{1, 1, 1};
    }
    // Each page must hold the header first, its bands in print order, then the footer; each
    // BandeDe yields one element, hence bandesParPage + 2.
    void miseEnPages() {
        QFETCH(QList<int>, hauteurs);
        QFETCH(QList<bool>, sauts);
        QFETCH(QList<int>, bandesParPage);
        MoteurRapport m = Moteur();
        for (int i = 0; i < hauteurs.size(); ++i)
            m.imprimer(BandeDe(hauteurs[i], QStringLiteral("bande %1").arg(i + 1), sauts[i]));
        m.fermer();
        QCOMPARE(m.pages().size(), bandesParPage.size());
        int bande = 1;
        for (int p = 0; p < m.pages().size(); ++p) {
            const QList<ElementPage> e = m.pages()[p].elements;
            QCOMPARE(e.size(), bandesParPage[p] + 2);
            QCOMPARE(e.first().texte, QStringLiteral("entête %1").arg(p + 1));
            QCOMPARE(e.first().zone.top(), HautEntete);
            // Every footer knows how many pages the report has.
            QCOMPARE(e.last().texte, QStringLiteral("pied %1 / %2").arg(p + 1).arg(m.pages().size()));
            QCOMPARE(e.last().zone.top(), BasCorps);
            // Band tops start at HautCorps and stack by the heights printed so far.
            int y = HautCorps;
            for (int i = 1; i <= bandesParPage[p]; ++i, ++bande) {
                QCOMPARE(e[i].texte, QStringLiteral("bande %1").arg(bande));
                QCOMPARE(e[i].zone.top(), y);
                y += hauteurs[bande - 1];
                // Only bands after the first on a page must end within the body; the first may
                // overflow, as in the taller-than-body row.
                if (i > 1) QVERIFY(y <= BasCorps);
            }
        }
    }

    // An empty band after a break, itself asking a break, opens no second page.
    void bandeVideApresSaut() {
        MoteurRapport m = Moteur();
        m.imprimer(BandeDe(100, QStringLiteral("bande 1"), true));
        Bande vide;
        vide.sautApres = true;
        m.imprimer(vide);
        m.fermer();
        QCOMPARE(m.pages().size(), 1);
    }

    // With no band printed, closing yields no page at all, not even one with a header and footer.
    void sansBandeAucunePage() {
        MoteurRapport m = Moteur();
        m.fermer();
        QVERIFY(m.pages().isEmpty());
    }

    void etirement_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("etirement");
        // MONTGOMERY-ALEXANDRE is 1532 wide, twenty W 2098.
        QTest::newRow("tient") << QStringLiteral("MONTGOMERY-ALEXANDRE") << 1532 << 100;
        QTest::newRow("un peu trop large") << QStringLiteral("MONTGOMERY-ALEXANDRE") << 1500 << 97;
        QTest::newRow("vingt W") << QString(20, QLatin1Char('W')) << 1600 << 76;
    }
    void etirement() {
        // A text wider than its field is printed narrower, never cut.
        QFETCH(QString, texte);
        QFETCH(int, largeur);
        Bande b;
        b.texte(MargeGauche, 0, largeur, texte);
        QCOMPARE(b.elements.size(), 1);
        QTEST(b.elements[0].etirement, "etirement");
        // Checks with integer arithmetic that the narrowed width fits the field.
        QVERIFY(LargeurTexte(texte) * b.elements[0].etirement / 100 <= largeur);
    }

    void texteDePage() {
        PageRapport page;
        Bande b;
        b.texte(100, 200, 400, QStringLiteral("Lundi"), Qt::AlignRight, true);
        b.texte(100, 200, 300, QStringLiteral("   ")); // blank: nothing printed
        b.cadre(1, 2, 3, 4);
        b.trait(5, 6, 7);
        b.caseACocher(8, 9, 10, 11, QStringLiteral("Enregistrement inactif"), true);
        page.elements = b.elements;
        // Expected lines: kind, x,y, width x height, then "gras" only when bold and the quoted
        // text; the blank text yields no line, a line has height 0, and a ticked box shows [x]
        // before its label.
        QCOMPARE(TexteDePage(page), QStringLiteral("texte 100,200 400x150 gras \"Lundi\"\n"
                                                   "cadre 1,2 3x4\n"
                                                   "trait 5,6 7x0\n"
                                                   "case 8,9 10x11 [x] \"Enregistrement inactif\"\n"));
    }

    void largeurs_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("gras");
        QTest::addColumn<int>("largeur");
        // Arial: a digit is 1139/2048 em, a point 569/2048; 8 points are 8/72 inch.
        QTest::newRow("8.30") << QStringLiteral("8.30") << 8 << false << 217; // 3986 units
        QTest::newRow("vide") << QString() << 8 << false << 0;
        QTest::newRow("W gras 10 pt") << QStringLiteral("W") << 10 << true << 132; // 1933 units
        QTest::newRow("é") << QStringLiteral("é") << 72 << false << 557;           // 1139 units
    }
    void largeurs() {
        QFETCH(QString, texte);
        QFETCH(int, points);
        QFETCH(bool, gras);
        QFETCH(int, largeur);
        QCOMPARE(LargeurTexte(texte, points, gras), largeur);
    }

    void coupure_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("lignes");
        const QString titre =
            QStringLiteral("Pointages Utilisateur (3e ligne), totaux jours, semaines et "
                           "employés, de 1 à 5 semaines, gestion de l'arrondi de la semaine");
        QTest::newRow("tient") << QStringLiteral("Liste du personnel") << 5300 << 1;
        QTest::newRow("titre") << titre << 5300 << 2;
        QTest::newRow("étroit") << titre << 1000 << 8;
        // A word wider than the field is itself cut: 26 letters in 500 take three lines.
        QTest::newRow("mot trop long") << QStringLiteral("Abcdefghijklmnopqrstuvwxyz") << 500 << 3;
    }
    void coupure() {
        QFETCH(QString, texte);
        QFETCH(int, largeur);
        QFETCH(int, lignes);
        const QStringList l = CouperTexte(texte, largeur);
        QCOMPARE(l.size(), lignes);
        for (const QString& s : l)
            QVERIFY2(LargeurTexte(s) <= largeur, qPrintable(s));
        // Joined with spaces removed, the lines equal the text with spaces removed: breaking drops
        // or adds nothing but spaces.
        QCOMPARE(l.join(QString()).remove(QLatin1Char(' ')), QString(texte).remove(QLatin1Char(' ')));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; none of them creates a widget.
QTEST_GUILESS_MAIN(TestMoteurRapport)
#include "tst_moteurrapport.moc"
