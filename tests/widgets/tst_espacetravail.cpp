/*
 * Checks calculerRectangles, which splits a frame into a summary column and a work area side by
 * side, on the left or the right, with sizes scaled by a font factor. With the column on the left
 * at 1.5: the column is 228 px wide (152 units), the work area starts at 231 (154 units) and takes
 * the frame width less 156 units (1000 − 234 = 766). Both heights are 2 less than the frame's (600
 * gives 598), and sizes never go below zero.
 */
#include "widgets/espacetravail.h"

#include <QTest>

class TestEspaceTravail : public QObject {
    Q_OBJECT

private slots:
    void rectangles_data();
    void rectangles();
    void rectanglesNeSeCouvrentPas_data();
    void rectanglesNeSeCouvrentPas();
};

void TestEspaceTravail::rectangles_data() {
    QTest::addColumn<QSize>("cadre");
    QTest::addColumn<bool>("droite");
    QTest::addColumn<double>("facteur");
    QTest::addColumn<QRect>("sommaire");
    QTest::addColumn<QRect>("travail");

    // 152 units = 228 px, 154 = 231, 156 = 234, 1 = 2 (rounded) at 1.5 px a unit.
    QTest::newRow("gauche 1.5") << QSize(1000, 600) << false << 1.5 << QRect(0, 0, 228, 598)
                                << QRect(231, 0, 766, 598);
    // On the right the work area starts at 0 with the same width, and the column starts at 769, 3
    // px past the work area's 766.
    QTest::newRow("droite 1.5") << QSize(1000, 600) << true << 1.5 << QRect(769, 0, 228, 598)
                                << QRect(0, 0, 766, 598);
    QTest::newRow("gauche 2") << QSize(1280, 900) << false << 2.0 << QRect(0, 0, 304, 898)
                              << QRect(308, 0, 968, 898);
    QTest::newRow("droite 2") << QSize(1280, 900) << true << 2.0 << QRect(972, 0, 304, 898)
                              << QRect(0, 0, 968, 898);
    // A frame narrower than the column: the work area shrinks to nothing, never below.
    QTest::newRow("cadre minuscule") << QSize(100, 1) << false << 1.5 << QRect(0, 0, 228, 0)
                                     << QRect(231, 0, 0, 0);
}

void TestEspaceTravail::rectangles() {
    QFETCH(QSize, cadre);
    QFETCH(bool, droite);
    QFETCH(double, facteur);
    QFETCH(QRect, sommaire);
    QFETCH(QRect, travail);

    const RectanglesEspace r = calculerRectangles(cadre, droite, facteur);
    QCOMPARE(r.sommaire, sommaire);
    QCOMPARE(r.travail, travail);
}

void TestEspaceTravail::rectanglesNeSeCouvrentPas_data() {
    QTest::addColumn<bool>("droite");
    QTest::addColumn<double>("facteur");
    // Four factors by two sides give eight rows.
    for (double f : {1.0, 1.5, 1.75, 2.25})
        for (bool droite : {false, true})
            QTest::addRow("%s %.2f", droite ? "droite" : "gauche", f) << droite << f;
}

// Whatever the font, the column and the work area stand side by side inside the frame.
void TestEspaceTravail::rectanglesNeSeCouvrentPas() {
    QFETCH(bool, droite);
    QFETCH(double, facteur);

    // Even at 2.25 the 156 units take only 351 px, so a 1024 px frame leaves room for the work
    // area.
    const QSize cadre(1024, 700);
    const RectanglesEspace r = calculerRectangles(cadre, droite, facteur);
    QVERIFY(!r.sommaire.intersects(r.travail));
    QVERIFY(QRect(QPoint(0, 0), cadre).contains(r.sommaire));
    QVERIFY(QRect(QPoint(0, 0), cadre).contains(r.travail));
    // Beyond not overlapping, the column must sit on the side that droite asks for.
    if (droite)
        QVERIFY(r.sommaire.left() > r.travail.right());
    else
        QVERIFY(r.sommaire.right() < r.travail.left());
    QCOMPARE(r.sommaire.height(), r.travail.height());
}

QTEST_GUILESS_MAIN(TestEspaceTravail)
#include "tst_espacetravail.moc"
