/*
 * Checks the punch lines of the origin file. LigneOrigine builds a 24-character line from a card,
 * a day, a month, a year, an hour, a minute and a terminal. ORIGINE::depuisLigne cuts a line back
 * into four fields by fixed position. FichierOrigine appends a line after a cut one, syncs and
 * closes, then reads every line back with debut and suivante.
 */
#include "kadtemp.h"
#include "store/origine.h"

#include <QFile>
#include <QTest>

class TestOrigine : public QObject {
    Q_OBJECT

private slots:
    void ligneDeVingtQuatreCaracteres_data() {
        QTest::addColumn<int>("carte");
        QTest::addColumn<QString>("attendue");
        // 4 + 1 + 10 + 1 + 5 + 1 + 2 = 24 characters; the card is padded to four digits, so 42
        // gives "0042", and the other numbers to two digits each.
        QTest::newRow("exemple") << 42 << "0042,05/03/2008,07.58,03";
        QTest::newRow("carte 7") << 7 << "0007,05/03/2008,07.58,03";
        QTest::newRow("carte 9999") << 9999 << "9999,05/03/2008,07.58,03";
    }
    void ligneDeVingtQuatreCaracteres() {
        QFETCH(int, carte);
        QFETCH(QString, attendue);
        // The arguments are card, day, month, year, hour, minute and terminal: 5 and 3 come out as
        // "05/03", and 7 and 58 as "07.58".
        QCOMPARE(LigneOrigine(carte, 5, 3, 2008, 7, 58, 3), attendue);
    }

    void champsLusParPosition_data() {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QStringList>("champs");
        // Each field keeps its trailing comma: 5, 11 and 6 characters, then 2 for the terminal.
        QTest::newRow("complète") << "0042,05/03/2008,07.58,03"
                                  << QStringList{"0042,", "05/03/2008,", "07.58,", "03"};
        // A short line fills what it reaches: "0042," takes the first 5 characters, DATE gets only
        // the 8 that are left, and the fields past the end come back empty rather than failing.
        QTest::newRow("coupée") << "0042,05/03/20" << QStringList{"0042,", "05/03/20", "", ""};
        QTest::newRow("vide") << "" << QStringList{"", "", "", ""};
    }
    void champsLusParPosition() {
        QFETCH(QString, ligne);
        QFETCH(QStringList, champs);
        const ORIGINE o = ORIGINE::depuisLigne(ligne);
        QCOMPARE((QStringList{o.CARTE, o.DATE, o.HEURE, o.TERMINAL}), champs);
    }

    void ajoutPuisRelecture() {
        KadTemp kad;
        const QString chemin = kad.chemin("Origin00.txt");
        {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("0001,01/01/2008,08.00,01\r\n0002,01/01"); // an earlier line cut short, no line end
        }
        FichierOrigine origine(chemin);
        // The line is added after a file whose last line has no line end, so ajouter must close
        // that line first.
        QVERIFY(origine.ajouter(LigneOrigine(42, 5, 3, 2008, 7, 58, 3)));
        QVERIFY(origine.synchroniser());
        origine.fermer();

        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The cut line now ends in CRLF, and the new line follows it whole with its own CRLF.
        QVERIFY(f.readAll().endsWith("0002,01/01\r\n0042,05/03/2008,07.58,03\r\n"));

        QStringList lues;
        // Reading starts again from the first line after fermer; suivante returns false after the
        // last line.
        QVERIFY(origine.debut());
        QString ligne;
        while (origine.suivante(ligne))
            lues.append(ligne);
        // The cut line stays a line of its own: the new punch is whole.
        QCOMPARE(lues, (QStringList{"0001,01/01/2008,08.00,01", "0002,01/01", "0042,05/03/2008,07.58,03"}));
    }
};

QTEST_GUILESS_MAIN(TestOrigine)
#include "tst_origine.moc"
