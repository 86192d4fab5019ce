/*
 * Qt Test cases for the about dialog. They check row by row that texteVersion cuts its text at 20
 * characters, that the dialog builds its named labels and its Quit button, and that a click on
 * that button finishes and hides the dialog.
 */
#include "app/apropos.h"
#include "widgets/boutonimage.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class TestAPropos : public QObject {
    Q_OBJECT

private slots:
    void texteVersion_data();
    void texteVersion();
    void contenu();
    void quitterFerme();
};

void TestAPropos::texteVersion_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("court") << "Qt"
                           << "6.4.2"
                           << "Qt 6.4.2";
    QTest::newRow("tient") << "SQLite"
                           << "3.40.1.12345"
                           << "SQLite 3.40.1.12345";
    // The cut in this row: "SQLite 3.40.1-debian-build-7" is 28 characters, and the expected text
    // keeps its first 20. The "tient" row is 19 characters, so it stays whole.
    QTest::newRow("trop long") << "SQLite"
                               << "3.40.1-debian-build-7"
                               << "SQLite 3.40.1-debian";
}

void TestAPropos::texteVersion() {
    QFETCH(QString, nom);
    QFETCH(QString, version);
    QFETCH(QString, attendu);
    const QString texte = APropos::texteVersion(nom, version);
    QCOMPARE(texte, attendu);
    QVERIFY(texte.size() <= 20);
}

void TestAPropos::contenu() {
    APropos a;
    auto texte = [&a](const char* nom) {
        auto* l = a.findChild<QLabel*>(nom);
        // A missing label yields an empty string, so a wrong object name fails a comparison
        // instead of dereferencing null.
        return l ? l->text() : QString();
    };
    QCOMPARE(texte("produit"), QStringLiteral("Kad"));
    QVERIFY(texte("version1").startsWith("Qt "));
    QVERIFY(texte("version2").startsWith("SQLite 3"));
    for (const char* nom : {"version1", "version2"})
        QVERIFY(texte(nom).size() <= 20);
    QCOMPARE(a.boutonQuitter()->sorte(), QStringLiteral("Quitter"));
    QCOMPARE(a.boutonQuitter()->delai(), 300);
}

void TestAPropos::quitterFerme() {
    APropos a;
    a.show();
    QSignalSpy fini(&a, &QDialog::finished);
    // With the delay at 0, the spy sees finished right after the click. Without this, the default
    // delay checked in contenu, 300, would apply.
    a.boutonQuitter()->definirDelai(0);
    // The point (5, 5) lies inside the button, so the click lands on it.
    QTest::mouseClick(a.boutonQuitter(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fini.count(), 1);
    QVERIFY(!a.isVisible());
}

QTEST_MAIN(TestAPropos)
#include "tst_apropos.moc"
