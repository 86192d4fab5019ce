/*
 * Checks the byte helpers of the terminal dialogue: integers packed big-endian into a fixed byte
 * count and read back, hexadecimal text both ways, packed BCD bytes, and card numbers as two BCD
 * bytes.
 */
#include "terminal/octets.h"

#include <QTest>

class TstOctets : public QObject {
    Q_OBJECT
private slots:
    // 10040 is 0x2738, and 0x12345 in two bytes loses its high 0x01, which leaves 2345.
    void enOctets_data() {
        QTest::addColumn<int>("valeur");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("attendu");
        QTest::newRow("adresse 10040") << 10040 << 2 << QByteArray::fromHex("2738");
        QTest::newRow("pointeur vide") << 10051 << 2 << QByteArray::fromHex("2743");
        QTest::newRow("un octet") << 0x99 << 1 << QByteArray::fromHex("99");
        QTest::newRow("trois octets") << 0x123456 << 3 << QByteArray::fromHex("123456");
        QTest::newRow("deux octets, haut perdu") << 0x12345 << 2 << QByteArray::fromHex("2345");
    }
    void enOctets() {
        QFETCH(int, valeur);
        QFETCH(int, n);
        QFETCH(QByteArray, attendu);
        QCOMPARE(EnOctets(valeur, n), attendu);
        // The read back is only checked when the value fits in n bytes; 0x12345 exceeds 1 << 16,
        // so that row skips it.
        if (valeur < (1 << (8 * n))) QCOMPARE(DeOctets(attendu), valeur);
    }

    void deOctetsLitAuPlusTrois() { QCOMPARE(DeOctets(QByteArray::fromHex("01020304")), 0x010203); }

    void hexa() {
        QCOMPARE(EnHexa(QByteArray::fromHex("0e01ff")), QStringLiteral("0E01FF"));
        // NombreEnHexa pads with zeros to the width and keeps only the last digits of a longer
        // number, as 1ABCDEF in six digits shows.
        QCOMPARE(NombreEnHexa(10040, 4), QStringLiteral("2738"));
        QCOMPARE(NombreEnHexa(5, 2), QStringLiteral("05"));
        QCOMPARE(NombreEnHexa(0x1ABCDEF, 6), QStringLiteral("ABCDEF"));
    }

    // In these rows a leading blank and a letter outside A-F add nothing, at most six digits are
    // read, and empty text gives no bytes.
    void deHexa_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QByteArray>("attendu");
        QTest::newRow("deux octets") << "2738" << QByteArray::fromHex("2738");
        QTest::newRow("blanc en tête") << " 5" << QByteArray::fromHex("05");
        QTest::newRow("lettre hors A-F") << "G1" << QByteArray::fromHex("01");
        QTest::newRow("six chiffres au plus") << "ABCDEF12" << QByteArray::fromHex("ABCDEF");
        QTest::newRow("vide") << "" << QByteArray();
    }
    void deHexa() {
        QFETCH(QString, texte);
        QFETCH(QByteArray, attendu);
        QCOMPARE(DeHexa(texte), attendu);
    }

    void bcd_data() {
        QTest::addColumn<int>("valeur");
        QTest::addColumn<int>("octet");
        QTest::newRow("0") << 0 << 0x00;
        QTest::newRow("9") << 9 << 0x09;
        QTest::newRow("59") << 59 << 0x59;
        QTest::newRow("99") << 99 << 0x99;
        QTest::newRow("mars été") << 83 << 0x83;
    }
    void bcd() {
        QFETCH(int, valeur);
        QFETCH(int, octet);
        QCOMPARE(int(EnBCD(valeur)), octet);
        QCOMPARE(DeBCD(static_cast<quint8>(octet)), valeur);
    }

    // A nibble above 9 in either half makes DeBCD return -1.
    void bcdChiffreHorsDecimal() {
        QCOMPARE(DeBCD(0x1A), -1);
        QCOMPARE(DeBCD(0xC1), -1);
        QCOMPARE(DeBCD(0xFF), -1);
    }

    // Card numbers go out as four decimal digits in two BCD bytes, zero-filled on the left.
    void carte() {
        QCOMPARE(CarteEnBCD(123), QByteArray::fromHex("0123"));
        QCOMPARE(CarteEnBCD(9999), QByteArray::fromHex("9999"));
        QCOMPARE(CarteEnBCD(42), QByteArray::fromHex("0042"));
    }
};

QTEST_GUILESS_MAIN(TstOctets)
#include "tst_octets.moc"
