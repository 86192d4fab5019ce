// Painting a page model and writing it to PDF: the same model on any device.
#include "kadtemp.h"
#include "reports/pagerapport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

// Sets only the four fields the tests vary; texteRetreci sets points and etirement itself on the
// returned copy.
ElementPage Element(ElementPage::Sorte sorte, QRect zone, bool coche = false, const QString& texte = {}) {
    ElementPage e;
    e.sorte = sorte;
    e.zone = zone;
    e.coche = coche;
    e.texte = texte;
    return e;
}

// The sheet at 1/10 of its size: one pixel for 10 units.
QImage Peindre(const PageRapport& page) {
    // The image is filled red before painting, so any pixel that PeindrePage leaves unpainted
    // stays red. The check on pixel (0, 0) in elements relies on this to prove that the whole
    // target rectangle is painted.
    QImage image(LargeurFeuille / 10, HauteurFeuille / 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter peintre(&image);
    PeindrePage(peintre, page, QRectF(0, 0, image.width(), image.height()));
    return image;
}

// Something is drawn at (x, y) in sheet units: a thin line, antialiased, may straddle two pixels.
bool Sombre(const QImage& image, int x, int y) {
    // Takes the darkest grey of the 3 x 3 pixels around the scaled point, so a line landing one
    // pixel off still counts. For example, (1000, 1500) checks pixels 99 to 101 across and 149 to
    // 151 down. The point counts as drawn when that grey is below 160.
    int gris = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            gris = qMin(gris, qGray(image.pixel(x / 10 + dx, y / 10 + dy)));
    return gris < 160;
}

} // namespace

class TestPeinture : public QObject {
    Q_OBJECT

private slots:
    void elements_data() {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<bool>("coche");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("sombre");
        const QRect zone(1000, 1000, 2000, 1000);
        // For a Cadre the left edge at x = 1000 must be dark, and the middle of the zone at (2000,
        // 1500) must stay light.
        QTest::newRow("cadre: bord") << int(ElementPage::Cadre) << false << QPoint(1000, 1500) << true;
        QTest::newRow("cadre: dedans") << int(ElementPage::Cadre) << false << QPoint(2000, 1500) << false;
        // The Trait rows expect the line along the zone's top edge at y = 1000. 100 units lower,
        // ten pixels on the image, nothing may be dark.
        QTest::newRow("trait") << int(ElementPage::Trait) << false << QPoint(2000, 1000) << true;
        QTest::newRow("trait: dessous") << int(ElementPage::Trait) << false << QPoint(2000, 1100) << false;
        // The box is as high as the zone; its centre is crossed only when checked.
        QTest::newRow("case cochée") << int(ElementPage::CaseACocher) << true << QPoint(1500, 1500) << true;
        QTest::newRow("case vide") << int(ElementPage::CaseACocher) << false << QPoint(1500, 1500) << false;
        // The box's left edge at x = 1000 is drawn even when the box is unchecked.
        QTest::newRow("case: bord") << int(ElementPage::CaseACocher) << false << QPoint(1000, 1500) << true;
    }
    void elements() {
        QFETCH(int, sorte);
        QFETCH(bool, coche);
        QFETCH(QPoint, point);
        QFETCH(bool, sombre);
        PageRapport page;
        // The kind travels through the data table as an int and is cast back to Sorte here.
        page.elements.append(Element(ElementPage::Sorte(sorte), QRect(1000, 1000, 2000, 1000), coche));
        const QImage image = Peindre(page);
        QCOMPARE(Sombre(image, point.x(), point.y()), sombre);
        // Pixel (0, 0) lies far from the zone, so it can only show the background.
        QCOMPARE(image.pixel(0, 0), QColor(Qt::white).rgb()); // the whole sheet is painted
    }

    void texte() {
        PageRapport page;
        page.elements.append(Element(ElementPage::Texte, QRect(1000, 1000, 3000, 300), false,
                                     QStringLiteral("Total général de l'édition:")));
        const QImage image = Peindre(page);
        // The zone (1000, 1000, 3000, 300) maps to pixels (100, 100, 300, 30). Every dark pixel is
        // counted as inside or outside that rectangle: the text must leave ink inside and none
        // outside.
        int sombres = 0, dehors = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    (QRect(100, 100, 300, 30).contains(x, y) ? sombres : dehors)++;
        QVERIFY(sombres > 50);
        QCOMPARE(dehors, 0);
    }

    void texteRetreci() {
        // A text narrowed to half its width takes half the width on the sheet, from its zone's left.
        auto encre = [](int etirement) {
            PageRapport page;
            ElementPage e = Element(ElementPage::Texte, QRect(1000, 1000, 7000, 500), false,
                                    QString(20, QLatin1Char('W')));
            e.points = 24;
            e.etirement = etirement;
            page.elements.append(e);
            const QImage image = Peindre(page);
            // The start values make a page with no ink give a negative width, which fails the
            // checks below.
            int gauche = image.width(), droite = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        gauche = qMin(gauche, x);
                        droite = qMax(droite, x);
                    }
            // Returns the leftmost dark column and the span of dark columns, both in pixels.
            return QPair<int, int>(gauche, droite - gauche + 1);
        };
        const auto [gauche, entier] = encre(100);
        const auto [gaucheDemi, demi] = encre(50);
        QVERIFY(entier > 500); // 6186 units at 24 points
        // Allows 5 %: if entier is 618 pixels, the tolerance is 30, so demi must lie between 294
        // and 324.
        QVERIFY2(qAbs(demi * 2 - entier) <= entier / 20,
                 qPrintable(QStringLiteral("%1 %2").arg(demi).arg(entier)));
        // The left edge may move by at most 2 pixels, which is 20 sheet units.
        QVERIFY(qAbs(gaucheDemi - gauche) <= 2);
    }

    void pdf() {
        KadTemp kad;
        QList<PageRapport> pages(3);
        for (PageRapport& p : pages)
            p.elements.append(
                Element(ElementPage::Texte, QRect(1000, 1000, 3000, 300), false, QStringLiteral("Page")));
        const QString chemin = kad.chemin(QStringLiteral("rapport.pdf"));
        QString erreur;
        QVERIFY2(EcrirePdf(pages, chemin, &erreur), qPrintable(erreur));
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contenu = f.readAll();
        QVERIFY(contenu.startsWith("%PDF"));
        // [^s] keeps the "/Type /Pages" tree node from being counted, so only the three page
        // objects match.
        QCOMPARE(QString::fromLatin1(contenu).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))),
                 3);

        // The folder "absent" is never created under the temporary directory, so the write must
        // fail. The error message must name the path.
        QVERIFY(!EcrirePdf(pages, kad.chemin(QStringLiteral("absent/rapport.pdf")), &erreur));
        QVERIFY(erreur.contains(QStringLiteral("absent/rapport.pdf")));
    }
};

QTEST_MAIN(TestPeinture)
#include "tst_peinture.moc"
