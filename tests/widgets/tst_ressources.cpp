/*
 * Qt Test suite that checks every bundled image loads through Ressources. It requires the GIF, BMP
 * and ICO readers, 36 distinct button kinds, three distinct same-sized images for each button
 * state, and multi-size icons. Each data row names one resource, so a failure reports the exact
 * name.
 */
#include "widgets/ressources.h"

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>

class TestRessources : public QObject {
    Q_OBJECT

private slots:
    void lecteursDImages();
    void sortesDeBoutons();
    void boutonsEnTroisEtats_data();
    void boutonsEnTroisEtats();
    void imagesSeules_data();
    void imagesSeules();
    void icones_data();
    void icones();
};

// GIF and ICO are read by plugins: without them every button would be blank.
void TestRessources::lecteursDImages() {
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const char* f : {"gif", "bmp", "ico"})
        QVERIFY2(formats.contains(f), f);
}

void TestRessources::sortesDeBoutons() {
    const QStringList& sortes = Ressources::sortesDeBoutons();
    QCOMPARE(sortes.size(), 36);
    // Duplicate names would make the set smaller than 36.
    QCOMPARE(QSet<QString>(sortes.begin(), sortes.end()).size(), 36);
}

void TestRessources::boutonsEnTroisEtats_data() {
    QTest::addColumn<QString>("sorte");
    QTest::addColumn<QSize>("taille");
    // Every listed kind is 216x34; two extra names outside the list are checked as well, one of
    // them 200x56.
    const QSize bouton(216, 34);
    for (const QString& s : Ressources::sortesDeBoutons())
        QTest::newRow(qPrintable(s)) << s << bouton;
    QTest::newRow("Quitter_Orvak_Kad") << QStringLiteral("Quitter_Orvak_Kad") << bouton;
    QTest::newRow("ORVAK") << QStringLiteral("ORVAK") << QSize(200, 56);
}

// Every state of a button is a distinct image of the same size, so that the pointer feedback
// neither jumps nor goes unseen.
void TestRessources::boutonsEnTroisEtats() {
    QFETCH(QString, sorte);
    QFETCH(QSize, taille);

    QList<QImage> etats;
    for (int etat = 0; etat < 3; ++etat) {
        const QString nom = Ressources::nomBouton(etat, sorte);
        QImage image(Ressources::image(nom));
        QVERIFY2(!image.isNull(), qPrintable(nom));
        QCOMPARE(image.size(), taille);
        // Converted to one format, so the inequality checks compare pixels rather than differences
        // in storage format.
        etats << image.convertToFormat(QImage::Format_RGB32);
    }
    QVERIFY(etats[0] != etats[1]);
    QVERIFY(etats[1] != etats[2]);
    QVERIFY(etats[0] != etats[2]);
}

void TestRessources::imagesSeules_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("papier peint") << QStringLiteral("kad_2.bmp");
    QTest::newRow("logo") << QStringLiteral("Sigle.gif");
}

void TestRessources::imagesSeules() {
    QFETCH(QString, nom);
    QVERIFY(!QImage(Ressources::image(nom)).isNull());
    QVERIFY(!Ressources::pixmap(nom).isNull());
}

void TestRessources::icones_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("feu vert") << QStringLiteral("FEU_VERT.ICO");
    QTest::newRow("feu rouge") << QStringLiteral("FEU_ROUG.ICO");
    QTest::newRow("dates") << QStringLiteral("Dates.ico");
}

void TestRessources::icones() {
    QFETCH(QString, nom);
    QImageReader lecteur(Ressources::icone(nom));
    QVERIFY2(lecteur.canRead(), qPrintable(lecteur.errorString()));
    // An icon file must hold at least two images, one small and one large.
    QVERIFY(lecteur.imageCount() >= 2); // small and large sizes
    // Also checks QIcon can produce a 16x16 pixmap from the same file.
    QVERIFY(!QIcon(Ressources::icone(nom)).pixmap(16, 16).isNull());
}

QTEST_MAIN(TestRessources)
#include "tst_ressources.moc"
