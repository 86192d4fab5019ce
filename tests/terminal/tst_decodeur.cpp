/*
 * Tests the decoding of a terminal's raw memory into punch lines of the form
 * card,day/month/year,hour.minute,terminal. decodage passes a hex memory image, a terminal number
 * and a reference date to DecoderMemoire; the reference year sets which century a two-digit year
 * falls in and which records are kept. auDelaDuPointeur passes DecoderPointages the count of bytes
 * the terminal reports written, or the PointeurInconnu or JusquAuPointeur markers, and checks what
 * comes out of blank memory past that point. octetsAuHasard feeds many random images to
 * DecoderMemoire and TrameReponseValide and checks the shape of every line produced.
 */
#include "terminal/decodeur.h"
#include "terminal/liaison.h"
#include "terminal/octets.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

class TstDecodeur : public QObject {
    Q_OBJECT
private slots:
    void decodage_data() {
        QTest::addColumn<QByteArray>("memoire");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<int>("annee");
        QTest::addColumn<QStringList>("lignes");

        // Two of the punches share one instant, so only the third line differs, by one minute.
        // Terminal 3 is written as 03 at the end of each line.
        QTest::newRow("trois pointages, dont un même instant")
            << QByteArray::fromHex("CB080312143001234 5C23167") << 3 << 2008
            << QStringList{"0123,12/03/2008,14.30,03", "0145,12/03/2008,14.30,03",
                           "0167,12/03/2008,14.31,03"};
        // The short record before the first full header is refused, so only the punch after that
        // header comes out.
        QTest::newRow("premier pointage avec la minute seule refusé")
            << QByteArray::fromHex("C2304215CB08031214300123") << 1 << 2008
            << QStringList{"0123,12/03/2008,14.30,01"};
        // Bytes ahead of any header are skipped without producing a line. Terminal 16 is written
        // as 16.
        QTest::newRow("octets avant le premier en-tête sautés")
            << QByteArray::fromHex("00FF99BBCB08031214300123") << 16 << 2008
            << QStringList{"0123,12/03/2008,14.30,16"};
        QTest::newRow("année 50 : 2050, gardée en 2050") << QByteArray::fromHex("CB50010208000042") << 1
                                                         << 2050 << QStringList{"0042,02/01/2050,08.00,01"};
        // The same record as the row above is dropped when the reference year is 2008, because
        // 2050 lies outside the window around that year.
        QTest::newRow("année 50 : 2050, jetée en 2008")
            << QByteArray::fromHex("CB50010208000042") << 1 << 2008 << QStringList();
        // Year 51 becomes 1951 while year 50 becomes 2050, so the century changes between those
        // two values.
        QTest::newRow("année 51 : 1951") << QByteArray::fromHex("CB51010208000042") << 1 << 1952
                                         << QStringList{"0042,02/01/1951,08.00,01"};
        // With 2008 as the reference, records from 2007 and 2009 are kept and a record from 2006
        // is dropped.
        QTest::newRow("année dernière gardée, il y a deux ans jetée, l'an prochain gardé")
            << QByteArray::fromHex("CB07123123590001 CB06123123590002 CB09010100010003") << 2 << 2008
            << QStringList{"0001,31/12/2007,23.59,02", "0003,01/01/2009,00.01,02"};
        // A day of 0 rolls back to the last day of the month before, here 29/02/2008 because 2008
        // is a leap year.
        QTest::newRow("jour 0 : dernier jour du mois d'avant")
            << QByteArray::fromHex("CB08030007300007") << 1 << 2008
            << QStringList{"0007,29/02/2008,07.30,01"};
        // A day past the end of its month carries over into the next month, giving 02/03/2008.
        QTest::newRow("jour au-delà du mois : mois suivant")
            << QByteArray::fromHex("CB08023107300007") << 1 << 2008
            << QStringList{"0007,02/03/2008,07.30,01"};
        // Short records change only some fields. The second line keeps the date and the card's
        // first two digits from the line before but takes a new time. The third keeps that time
        // and takes new card digits.
        QTest::newRow("heure seule, puis carte haute seule")
            << QByteArray::fromHex("CF080312073012 34 C409 56 C1 99 78") << 1 << 2008
            << QStringList{"1234,12/03/2008,07.30,01", "1256,12/03/2008,09.30,01",
                           "9978,12/03/2008,09.30,01"};
        // The record with an invalid month is dropped, and decoding picks up again at the next
        // header.
        QTest::newRow("mois invalide : enregistrement jeté, reprise à l'en-tête")
            << QByteArray::fromHex("CB081312143001 23 CB0803121430 0123") << 1 << 2008
            << QStringList{"0123,12/03/2008,14.30,01"};
        QTest::newRow("chiffre BCD hors décimal") << QByteArray::fromHex("CB08031214300A23 CB08031214300123")
                                                  << 1 << 2008 << QStringList{"0123,12/03/2008,14.30,01"};
        // An invalid header that follows a punch resets the decoder, so the bytes after it produce
        // no line.
        QTest::newRow("en-tête invalide après un pointage : remise à zéro")
            << QByteArray::fromHex("CB08031214300123 C0 C2 31 67") << 1 << 2008
            << QStringList{"0123,12/03/2008,14.30,01"};
        QTest::newRow("mémoire vide") << QByteArray() << 1 << 2008 << QStringList();
    }
    void decodage() {
        QFETCH(QByteArray, memoire);
        QFETCH(int, terminal);
        QFETCH(int, annee);
        QFETCH(QStringList, lignes);
        // The reference date is mid-June of the row's year, and each row's expected list must
        // match exactly, including its order.
        QCOMPARE(DecoderMemoire(memoire, terminal, QDate(annee, 6, 15)), lignes);
    }

    // A memory read past the terminal's pointer: only the records the memory holds.
    void auDelaDuPointeur_data() {
        QTest::addColumn<QByteArray>("memoire");
        QTest::addColumn<qsizetype>("ecrits");
        QTest::addColumn<QStringList>("lignes");
        // Forty blank bytes stand for memory that the terminal never wrote, placed after one
        // complete record.
        const QByteArray zeros(40, '\0');
        const QByteArray pointage = QByteArray::fromHex("CB26010118050412");
        QTest::newRow("mémoire blanche à 00")
            << pointage + zeros << qsizetype(8) << QStringList{"0412,01/01/2026,18.05,01"};
        QTest::newRow("mémoire blanche à FF")
            << pointage + QByteArray(40, '\xFF') << qsizetype(8) << QStringList{"0412,01/01/2026,18.05,01"};
        QTest::newRow("pointeur inconnu : le blanc s'arrête aussi")
            << pointage + zeros << PointeurInconnu << QStringList{"0412,01/01/2026,18.05,01"};
        QTest::newRow("carte finissant par 00, la dernière, sous le pointeur")
            << QByteArray::fromHex("CB2601011805421300") + zeros << qsizetype(9)
            << QStringList{"4213,01/01/2026,18.05,01", "4200,01/01/2026,18.05,01"};
        // With no pointer known, a trailing 00 field directly before the blank is kept as a card,
        // and the blank after it adds nothing.
        QTest::newRow("champ finissant par 00 avant le blanc")
            << QByteArray::fromHex("CB26010118054200") + zeros << PointeurInconnu
            << QStringList{"4200,01/01/2026,18.05,01"};
        // After a reset whose answer was lost, new records overwrite the old ones from the start:
        // the old bytes past the pointer are never read as cards of the last minute written.
        QTest::newRow("anciens enregistrements après le pointeur")
            << QByteArray::fromHex("CB26010118054213 14 260101120201 43 CB26010109000244") + zeros
            << qsizetype(9)
            << QStringList{"4213,01/01/2026,18.05,01", "4214,01/01/2026,18.05,01",
                           "0244,01/01/2026,09.00,01"};
        // Read only up to the pointer, every byte is taken as a punch, so each of the two zero
        // bytes adds its own 0400 line.
        QTest::newRow("lue jusqu'au pointeur : tout octet est un pointage")
            << pointage + QByteArray(2, '\0') << JusquAuPointeur
            << QStringList{"0412,01/01/2026,18.05,01", "0400,01/01/2026,18.05,01",
                           "0400,01/01/2026,18.05,01"};
    }
    void auDelaDuPointeur() {
        QFETCH(QByteArray, memoire);
        QFETCH(qsizetype, ecrits);
        QFETCH(QStringList, lignes);
        // The reference date 2 January 2026 keeps every 2026 record inside the window.
        const PointagesDecodes d = DecoderPointages(memoire, 1, QDate(2026, 1, 2), ecrits);
        QCOMPARE(d.lignes, lignes);
        // horsFenetre must stay empty, because no record in these rows falls outside the year
        // window.
        QVERIFY(d.horsFenetre.isEmpty());
    }

    // Arbitrary bytes must never crash the decoder or the frame check, nor make them read
    // outside their input; every line written keeps the raw punch file's layout.
    void octetsAuHasard() {
        // A fixed seed makes every run build the same images, so a failure can be reproduced.
        QRandomGenerator hasard(20080312);
        const QRegularExpression forme(
            QStringLiteral("^\\d{4},\\d{2}/\\d{2}/\\d{4},\\d{2}\\.\\d{2},\\d{2}$"));
        int lignes = 0;
        for (int essai = 0; essai < 2000; ++essai) {
            // Whole records, lone card bytes and noise, so that punches do come out of it.
            QByteArray octets;
            // Each image joins up to 59 chunks, and an image with 0 chunks covers the empty input.
            const int morceaux = hasard.bounded(0, 60);
            for (int m = 0; m < morceaux; ++m) {
                // A draw of 0 to 3 (four in ten) gives a lone byte from 0xC1 to 0xCF followed by
                // up to seven EnBCD bytes. A draw of 4 to 6 gives a full record, and 7 to 9 gives
                // raw noise.
                const int tirage = hasard.bounded(10);
                if (tirage < 4) {
                    octets.append(static_cast<char>(0xC1 + hasard.bounded(15)));
                    for (int k = hasard.bounded(8); k > 0; --k)
                        octets.append(static_cast<char>(EnBCD(hasard.bounded(100))));
                } else if (tirage < 7) {
                    // The years 06 to 10 straddle the window around 2008, so some records are
                    // dropped and others are kept.
                    const int annee = 6 + hasard.bounded(5);
                    octets.append(QByteArray::fromHex("CB"));
                    // The fields are month 1 to 12, day 0 to 31, hour 0 to 23, minute 0 to 59,
                    // then two card values from 0 to 99. Day 0 and days past the end of a month
                    // exercise the rollover cases.
                    for (int v : {annee, 1 + hasard.bounded(12), hasard.bounded(32), hasard.bounded(24),
                                  hasard.bounded(60), hasard.bounded(100), hasard.bounded(100)})
                        octets.append(static_cast<char>(EnBCD(v)));
                } else {
                    for (int k = 1 + hasard.bounded(5); k > 0; --k)
                        octets.append(static_cast<char>(hasard.bounded(256)));
                }
            }
            const int terminal = 1 + hasard.bounded(16);
            for (const QString& ligne : DecoderMemoire(octets, terminal, QDate(2008, 1, 1))) {
                QVERIFY2(forme.match(ligne).hasMatch(), qPrintable(ligne));
                // The last two characters of every line must be the terminal number, which ranges
                // from 1 to 16.
                QCOMPARE(ligne.right(2).toInt(), terminal);
                // In a line such as 0123,12/03/2008,14.30,03 the year takes characters 11 to 14.
                const int annee = ligne.mid(11, 4).toInt();
                QVERIFY(annee >= 2007 && annee <= 2009);
                ++lignes;
            }
            // The lengths run from -2 to four past the buffer size, in random steps of 1 to 7. The
            // result is ignored, because only the absence of crashes and out-of-range reads is
            // being tested.
            for (int longueur = -2; longueur < octets.size() + 4; longueur += 1 + hasard.bounded(7))
                TrameReponseValide(octets, longueur);
        }
        // Requiring more than 100 lines over all the images ensures that the format checks above
        // actually ran.
        QVERIFY(lignes > 100);
    }
};

QTEST_GUILESS_MAIN(TstDecodeur)
#include "tst_decodeur.moc"
