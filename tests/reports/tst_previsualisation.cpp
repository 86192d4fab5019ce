/*
 * Drives the preview window Previsualisation over generated pages, together with its dialogs
 * SauterPage and ModifierAffichage. Each test builds a window, shows it, and sets a grid with
 * definirGrille or a zoom with choisirZoom. It then acts through named child actions, spin boxes,
 * clicks or keys, and reads the state back through courante, pagesAffichees and the zone texts. A
 * modal dialog is answered by a zero-delay timer queued before the action that opens it. The
 * blocking call appeler is answered through the callback given to repondre. The last test feeds
 * the window from a MagasinPages whose pages are kept on disk.
 */
#include "kadtemp.h"
#include "reports/pagerapport.h"
#include "reports/ui/dialoguesprevisualisation.h"
#include "reports/ui/previsualisation.h"
#include "reports/ui/vuepage.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {
// Page i holds the text "Page numéro i", numbered from 1 like the window's own page numbers, so a
// test can tell from a cell's element which page it shows.
QList<PageRapport> Pages(int n) {
    QList<PageRapport> pages;
    for (int i = 1; i <= n; ++i) {
        PageRapport page;
        ElementPage texte;
        texte.zone = QRect(396, 396, 7458, 531);
        texte.texte = QStringLiteral("Page numéro %1").arg(i);
        page.elements.append(texte);
        pages.append(page);
    }
    return pages;
}
} // namespace

class TstPrevisualisation : public QObject {
    Q_OBJECT

private slots:
    void unePage();
    void navigation_data();
    void navigation();
    void cellulesRemplissentLaFenetre_data();
    void cellulesRemplissentLaFenetre();
    void cliquerTroisiemeCellule();
    void touchesPage();
    void spinBoxesRamenes();
    void sortie_data();
    void sortie();
    void sauterAnnuler();
    void sauterOK_data();
    void sauterOK();
    void allerALaPageParLeMenu();
    void changerAffichage();
    void longRapportDepuisLeMagasin();
};

void TstPrevisualisation::unePage() {
    const QList<PageRapport> pages = Pages(1);
    Previsualisation p(pages);
    p.resize(800, 600);
    p.show();
    // With a single page, the page spin box, both grid spin boxes and the Voir menu are all
    // disabled.
    QCOMPARE(p.findChild<QSpinBox*>("page")->isEnabled(), false);
    QCOMPARE(p.findChild<QSpinBox*>("horizontal")->isEnabled(), false);
    QCOMPARE(p.findChild<QSpinBox*>("vertical")->isEnabled(), false);
    QCOMPARE(p.findChild<QMenu*>("menuVoir")->isEnabled(), false);
    QCOMPARE(p.texteZonePage(), QStringLiteral("Page 1 sur 1"));
    QCOMPARE(p.texteZoneZoom(), QStringLiteral("Pas de zoom"));
    QCOMPARE(p.windowTitle(), QStringLiteral("Prévisualisation"));
    QCOMPARE(p.pagesAffichees(), QList<int>{1});
    // The page fills the height of the area it is fitted in.
    auto* cellule = p.findChild<VuePage*>("cellule1");
    QVERIFY(cellule && cellule->isVisible());
    QCOMPARE(cellule->page(), &pages.first());
    const QWidget* zone = p.findChild<QWidget*>("zonePages");
    // A 3-pixel margin is allowed on the fitted height, and the cell must still end inside the
    // area.
    QVERIFY(cellule->rectFeuille().height() >= zone->height() - 3);
    QVERIFY(cellule->geometry().bottom() < zone->height());
}

// Commands: 's' next, 'p' previous, '0'..'6' a zoom, 'g<n>' go to page n.
void TstPrevisualisation::navigation_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("travers");
    QTest::addColumn<int>("bas");
    QTest::addColumn<QString>("commandes");
    QTest::addColumn<int>("courante");
    QTest::addColumn<QList<int>>("affichees");
    QTest::addColumn<QString>("zonePage");
    QTest::addColumn<bool>("suivantePermise");
    QTest::addColumn<bool>("precedentePermise");

    // In affichees, 0 marks a cell with no page, and an empty list means an enlarged view with no
    // cells. In 2 x 2 over 5 pages, 's' jumps from page 1 to page 5, the first page of the next
    // group of four, so three cells stay empty.
    QTest::newRow("2x2 sur 5 pages") << 5 << 2 << 2 << "" << 1 << QList<int>{1, 2, 3, 4} << "Pages 1-4 sur 5"
                                     << true << false;
    QTest::newRow("2x2 suivante: page 5 seule")
        << 5 << 2 << 2 << "s" << 5 << QList<int>{5, 0, 0, 0} << "Page 5 sur 5" << false << true;
    QTest::newRow("2x2 suivante deux fois reste")
        << 5 << 2 << 2 << "ss" << 5 << QList<int>{5, 0, 0, 0} << "Page 5 sur 5" << false << true;
    QTest::newRow("2x2 suivante puis precedente")
        << 5 << 2 << 2 << "sp" << 1 << QList<int>{1, 2, 3, 4} << "Pages 1-4 sur 5" << true << false;
    QTest::newRow("2x2 sur 4 pages: pas de suivante")
        << 4 << 2 << 2 << "" << 1 << QList<int>{1, 2, 3, 4} << "Pages 1-4 sur 4" << false << false;
    // "g3p" goes to page 3 and then back one group of four, which stops at page 1 rather than
    // going below it.
    QTest::newRow("precedente jamais sous 1")
        << 9 << 2 << 2 << "g3p" << 1 << QList<int>{1, 2, 3, 4} << "Pages 1-4 sur 9" << true << false;
    QTest::newRow("une cellule") << 3 << 1 << 1 << "s" << 2 << QList<int>{2} << "Page 2 sur 3" << true
                                 << true;
    // allerA starts the group at the requested page instead of aligning it to the grid, so "g2" in
    // 3 x 1 shows pages 2 and 3 and leaves the third cell empty.
    QTest::newRow("3x1 pages 2 a 3") << 3 << 3 << 1 << "g2" << 2 << QList<int>{2, 3, 0} << "Pages 2-3 sur 3"
                                     << false << true;
    // Zoom '6' (300 %) and '5' (200 %) show one enlarged page, so 's' moves a single page even in
    // a 2 x 2 grid.
    QTest::newRow("300 % page a page")
        << 5 << 1 << 1 << "6s" << 2 << QList<int>{} << "Page 2 sur 5" << true << true;
    QTest::newRow("300 % s'arrete a la derniere")
        << 5 << 1 << 1 << "6ssssss" << 5 << QList<int>{} << "Page 5 sur 5" << false << true;
    QTest::newRow("200 % en 2x2 avance d'une page")
        << 8 << 2 << 2 << "5s" << 2 << QList<int>{} << "Page 2 sur 8" << true << true;
    // After two single steps from page 1, '0' returns to the grid starting at the current page 3,
    // not at 1.
    QTest::newRow("retour au multi-page")
        << 8 << 2 << 2 << "5ss0" << 3 << QList<int>{3, 4, 5, 6} << "Pages 3-6 sur 8" << true << true;
}

void TstPrevisualisation::navigation() {
    QFETCH(int, pages);
    QFETCH(int, travers);
    QFETCH(int, bas);
    QFETCH(QString, commandes);
    const QList<PageRapport> liste = Pages(pages);
    Previsualisation p(liste);
    p.resize(900, 700);
    p.show();
    p.definirGrille(travers, bas);
    // 'g' consumes the next character as one digit, so these commands can only reach pages 1 to 9.
    // Any other character names the action "zoom" followed by that character.
    for (int i = 0; i < commandes.size(); ++i) {
        const QChar c = commandes.at(i);
        if (c == 's')
            p.findChild<QAction*>("suivante")->trigger();
        else if (c == 'p')
            p.findChild<QAction*>("precedente")->trigger();
        else if (c == 'g')
            p.allerA(commandes.at(++i).digitValue());
        else
            p.findChild<QAction*>(QStringLiteral("zoom%1").arg(c))->trigger();
    }
    QTEST(p.courante(), "courante");
    QTEST(p.pagesAffichees(), "affichees");
    QTEST(p.texteZonePage(), "zonePage");
    QTEST(p.findChild<QAction*>("suivante")->isEnabled(), "suivantePermise");
    QTEST(p.findChild<QAction*>("precedente")->isEnabled(), "precedentePermise");
    // The page spin box always follows the current page.
    QCOMPARE(p.findChild<QSpinBox*>("page")->value(), p.courante());
}

void TstPrevisualisation::cellulesRemplissentLaFenetre_data() {
    QTest::addColumn<QSize>("fenetre");
    QTest::newRow("large") << QSize(1200, 700);
    QTest::newRow("haute") << QSize(500, 900);
}

void TstPrevisualisation::cellulesRemplissentLaFenetre() {
    // In 2 x 2 the four cells share the whole page area, whatever its shape; each page keeps
    // the sheet's aspect, as large as its cell allows, in the cell's middle.
    QFETCH(QSize, fenetre);
    const QList<PageRapport> liste = Pages(5);
    Previsualisation p(liste);
    p.resize(fenetre);
    p.show();
    p.definirGrille(2, 2);
    const QWidget* zone = p.findChild<QWidget*>("zonePages");
    QList<QRect> rects;
    QList<VuePage*> cellules;
    for (int k = 1; k <= 4; ++k) {
        cellules.append(p.findChild<VuePage*>(QStringLiteral("cellule%1").arg(k)));
        rects.append(cellules.last()->geometry());
    }
    // The cells start at (1, 1) with a 3-pixel gap between them. If the first cell ends at x =
    // 200, the second starts at x = 204.
    QCOMPARE(rects[0].topLeft(), QPoint(1, 1));
    QCOMPARE(rects[1].left(), rects[0].right() + 1 + 3);
    QCOMPARE(rects[2].top(), rects[0].bottom() + 1 + 3);
    QCOMPARE(rects[3].topLeft(), QPoint(rects[1].left(), rects[2].top()));
    QVERIFY(zone->width() - rects[3].right() <= 3);
    QVERIFY(zone->height() - rects[3].bottom() <= 3);
    const double aspect = double(HauteurFeuille) / LargeurFeuille;
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(rects[k].size(), rects[0].size());
        QVERIFY(zone->rect().contains(rects[k]));
        const QRect feuille = cellules[k]->rectFeuille();
        QVERIFY(cellules[k]->rect().contains(feuille));
        QVERIFY(qAbs(double(feuille.height()) / feuille.width() - aspect) < 0.01);
        // The sheet fills its cell, within one pixel, in at least one direction.
        QVERIFY(feuille.width() >= rects[k].width() - 1 || feuille.height() >= rects[k].height() - 1);
        QVERIFY(qAbs(feuille.center().x() - cellules[k]->rect().center().x()) <= 1);
        QVERIFY(qAbs(feuille.center().y() - cellules[k]->rect().center().y()) <= 1);
    }
}

void TstPrevisualisation::cliquerTroisiemeCellule() {
    const QList<PageRapport> liste = Pages(8);
    Previsualisation p(liste);
    p.resize(900, 700);
    p.show();
    p.definirGrille(2, 2);
    p.findChild<QAction*>("suivante")->trigger();
    // From 8 pages in 2 x 2, one 's' shows pages 5 to 8, so the third cell holds liste.at(6),
    // which is page 7.
    QCOMPARE(p.pagesAffichees(), (QList<int>{5, 6, 7, 8}));
    auto* cellule = p.findChild<VuePage*>("cellule3");
    QCOMPARE(cellule->page(), &liste.at(6));
    QTest::mouseClick(cellule, Qt::LeftButton);
    QCOMPARE(p.courante(), 7);
    QCOMPARE(p.zoom(), Previsualisation::LargeurPage);
    QCOMPARE(p.texteZoneZoom(), QStringLiteral("Zoom (Largeur page)"));
    QCOMPARE(p.texteZonePage(), QStringLiteral("Page 7 sur 8"));
    auto* agrandie = p.findChild<VuePage*>("pageAgrandie");
    QCOMPARE(agrandie->page(), &liste.at(6));
    // At the page width the page never needs sideways scrolling.
    const QWidget* zone = p.findChild<QWidget*>("zonePages");
    QVERIFY(agrandie->width() < zone->width());
    // At the page-width zoom the enlarged page takes between 90 % and 100 % of the area's width.
    QVERIFY(agrandie->width() > zone->width() * 9 / 10);
    QTest::mouseClick(agrandie, Qt::LeftButton);
    QCOMPARE(p.zoom(), Previsualisation::PasDeZoom);
    // Clicking the enlarged page returns to the grid, which starts at the clicked page 7 and
    // leaves two cells empty.
    QCOMPARE(p.pagesAffichees(), (QList<int>{7, 8, 0, 0}));
}

void TstPrevisualisation::touchesPage() {
    const QList<PageRapport> liste = Pages(3);
    Previsualisation p(liste);
    p.resize(800, 600);
    p.show();
    // The window is made active before the key clicks are sent. Page Down past the last page stays
    // at page 3.
    QApplication::setActiveWindow(&p);
    QTest::keyClick(&p, Qt::Key_PageDown);
    QCOMPARE(p.courante(), 2);
    QTest::keyClick(&p, Qt::Key_PageDown);
    QTest::keyClick(&p, Qt::Key_PageDown);
    QCOMPARE(p.courante(), 3);
    QTest::keyClick(&p, Qt::Key_PageUp);
    QCOMPARE(p.courante(), 2);
    // In a spin box too the keys turn the pages, not the box's value by ten.
    auto* horizontal = p.findChild<QSpinBox*>("horizontal");
    horizontal->setFocus();
    QTest::keyClick(horizontal, Qt::Key_PageUp);
    QCOMPARE(p.courante(), 1);
    // Page Up inside the spin box turns the page but leaves the box's own value at 1.
    QCOMPARE(horizontal->value(), 1);
}

void TstPrevisualisation::spinBoxesRamenes() {
    const QList<PageRapport> liste = Pages(12);
    Previsualisation p(liste);
    p.resize(800, 600);
    p.show();
    p.choisirZoom(Previsualisation::Zoom100);
    auto* page = p.findChild<QSpinBox*>("page");
    page->setFocus();
    page->selectAll();
    QTest::keyClicks(page, "99");
    QTest::keyClick(page, Qt::Key_Return);
    // Typing 99 lands on the last page, 12, and the zoom stays at 100 % with the enlarged page at
    // taillePage.
    QCOMPARE(p.courante(), 12);
    QCOMPARE(p.zoom(), Previsualisation::Zoom100);
    QCOMPARE(p.findChild<VuePage*>("pageAgrandie")->size(), p.taillePage());
    // Changing the pages across goes back to the multi-page view.
    auto* horizontal = p.findChild<QSpinBox*>("horizontal");
    horizontal->setValue(3);
    QCOMPARE(p.zoom(), Previsualisation::PasDeZoom);
    QCOMPARE(p.travers(), 3);
    // Setting three pages across restarts the grid at the current page 12, leaving two empty
    // cells.
    QCOMPARE(p.pagesAffichees(), (QList<int>{12, 0, 0}));
}

void TstPrevisualisation::sortie_data() {
    QTest::addColumn<QString>("commande");
    QTest::addColumn<bool>("imprimer");
    QTest::newRow("&Imprimer") << "imprimer" << true;
    QTest::newRow("E&xit") << "quitter" << false;
    QTest::newRow("bouton imprimer") << "boutonImprimer" << true;
    QTest::newRow("bouton quitter") << "boutonQuitter" << false;
    QTest::newRow("fermeture") << "" << false;
}

void TstPrevisualisation::sortie() {
    QFETCH(QString, commande);
    const QList<PageRapport> liste = Pages(2);
    // The callback stands in for the user while appeler runs. An empty command closes the window;
    // otherwise an action with that name is triggered, or failing that a button with that name is
    // clicked. What appeler returns must match imprimer.
    Previsualisation::repondre([&](Previsualisation& p) {
        if (commande.isEmpty())
            p.close();
        else if (auto* a = p.findChild<QAction*>(commande))
            a->trigger();
        else
            p.findChild<QAbstractButton*>(commande)->click();
        return p.imprimer();
    });
    QTEST(Previsualisation::appeler(liste), "imprimer");
}

void TstPrevisualisation::sauterAnnuler() {
    SauterPage d(4, 9);
    QCOMPARE(d.windowTitle(), QStringLiteral("Sauter à une page"));
    auto* spin = d.findChild<QSpinBox*>("page");
    QCOMPARE(spin->value(), 4);
    QCOMPARE(spin->toolTip(), QStringLiteral("Sélectionner le numéro de page"));
    spin->setValue(7);
    d.findChild<QPushButton*>("annuler")->click();
    // Cancel discards the value 7 typed into the spin box and keeps the starting page 4.
    QCOMPARE(d.resultat(), 4);
}

void TstPrevisualisation::sauterOK_data() {
    QTest::addColumn<QString>("tape");
    QTest::addColumn<int>("resultat");
    QTest::newRow("7") << "7" << 7;
    // Typing 90 is capped at the last page, 9.
    QTest::newRow("au-dela de la derniere") << "90" << 9;
}

void TstPrevisualisation::sauterOK() {
    QFETCH(QString, tape);
    SauterPage d(4, 9);
    d.show();
    auto* spin = d.findChild<QSpinBox*>("page");
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, tape);
    d.findChild<QPushButton*>("ok")->click();
    QTEST(d.resultat(), "resultat");
}

void TstPrevisualisation::allerALaPageParLeMenu() {
    const QList<PageRapport> liste = Pages(9);
    Previsualisation p(liste);
    p.resize(800, 600);
    p.show();
    p.allerA(3);
    for (const char* bouton : {"annuler", "ok"}) {
        // The zero-delay timer fires once the dialog's modal loop runs and finds it as the active
        // modal widget. Annuler runs first, so the current page is still 3 when the ok round
        // begins.
        QTimer::singleShot(0, &p, [bouton] {
            auto* d = qobject_cast<SauterPage*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->findChild<QSpinBox*>("page")->setValue(8);
            d->findChild<QPushButton*>(bouton)->click();
        });
        p.findChild<QAction*>("allerA")->trigger();
        QCOMPARE(p.courante(), QByteArray(bouton) == "ok" ? 8 : 3);
    }
}

void TstPrevisualisation::changerAffichage() {
    const QList<PageRapport> liste = Pages(9);
    Previsualisation p(liste);
    p.resize(800, 600);
    p.show();
    p.choisirZoom(Previsualisation::Zoom50);
    QTimer::singleShot(0, &p, [] {
        auto* d = qobject_cast<ModifierAffichage*>(QApplication::activeModalWidget());
        QVERIFY(d);
        d->findChild<QSpinBox*>("horizontal")->setValue(3);
        d->findChild<QSpinBox*>("vertical")->setValue(2);
        d->findChild<QPushButton*>("ok")->click();
    });
    // The grid chosen in the dialog is stored while the 50 % zoom stays on, and applies as 3 x 2
    // once choisirZoom returns to PasDeZoom.
    p.findChild<QAction*>("changerAffichage")->trigger();
    // The enlarged view stays; the grid applies when the multi-page view comes back.
    QCOMPARE(p.zoom(), Previsualisation::Zoom50);
    QCOMPARE(p.findChild<QSpinBox*>("horizontal")->value(), 3);
    p.choisirZoom(Previsualisation::PasDeZoom);
    QCOMPARE(p.pagesAffichees(), (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(p.texteZonePage(), QStringLiteral("Pages 1-6 sur 9"));
}

// A long report kept on disk: the last page is reached and shown, pages come back as they were,
// and walking through the report keeps only a few pages besides those shown.
void TstPrevisualisation::longRapportDepuisLeMagasin() {
    KadTemp kad;
    MagasinPages magasin(kad.racine());
    // With the threshold at 0, the store is expected to be on disk once the 3000 pages are added.
    magasin.definirSeuil(0);
    const QList<PageRapport> pages = Pages(3000);
    for (const PageRapport& page : pages)
        magasin.ajouter(page);
    QVERIFY(magasin.surDisque());

    Previsualisation p(magasin);
    p.show();
    QCOMPARE(p.total(), 3000);
    p.allerA(3000);
    QCOMPARE(p.pagesAffichees(), QList<int>{3000});
    auto* cellule = p.findChild<VuePage*>("cellule1");
    QVERIFY(cellule && cellule->page());
    QCOMPARE(cellule->page()->elements.first().texte, QStringLiteral("Page numéro 3000"));
    QCOMPARE(p.texteZonePage(), QStringLiteral("Page 3000 sur 3000"));

    p.choisirZoom(Previsualisation::Zoom300);
    p.precedente();
    auto* agrandie = p.findChild<VuePage*>("pageAgrandie");
    QVERIFY(agrandie && agrandie->page());
    QCOMPARE(agrandie->page()->elements.first().texte, QStringLiteral("Page numéro 2999"));

    p.choisirZoom(Previsualisation::PasDeZoom);
    p.definirGrille(5, 2);
    p.allerA(1);
    // A 5 x 2 grid moves ten pages per step, so 30 steps from page 1 end at page 1 + 30 × 10 =
    // 301.
    for (int i = 0; i < 30; ++i)
        p.suivante();
    QCOMPARE(p.courante(), 301);
    // The window keeps no more than PagesGardees pages in its cache.
    QVERIFY(p.pagesEnCache() <= Previsualisation::PagesGardees);
    const QList<int> affichees = p.pagesAffichees();
    // Each cell must show the text of its own page number, which proves that pages reread from
    // disk are not mixed up.
    for (int k = 0; k < affichees.size(); ++k) {
        auto* c = p.findChild<VuePage*>(QStringLiteral("cellule%1").arg(k + 1));
        QCOMPARE(c->page()->elements.first().texte, QStringLiteral("Page numéro %1").arg(affichees[k]));
    }
}

QTEST_MAIN(TstPrevisualisation)
#include "tst_previsualisation.moc"
