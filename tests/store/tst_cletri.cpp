/*
 * Checks that CleDeTri gives byte keys whose order, compared as a server compares a bytea column,
 * matches ComparerCles on every pair. The pairs come from three sources: a fixed list of tricky
 * names, expected cases of the KAD order, and 600 random texts. ComparerOctets is the reference
 * byte order. Signe reduces both comparisons to -1, 0 or 1, so only their direction has to agree.
 * The random pass uses a fixed seed, so every run draws the same texts.
 */
#include "store/cletri.h"
#include "store/texte1252.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

namespace {

// The order a server gives a bytea column: bytes compared unsigned, shorter first on a common prefix.
int ComparerOctets(const QByteArray& a, const QByteArray& b) {
    // Bytes are read as unsigned, so 0xC9 counts as 201 and sorts after 'A' (65); read as a signed
    // char it would be -55 and sort first.
    const auto* pa = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    // With a common prefix the shorter array comes first: "ab" against "abc" compares two equal
    // bytes, then gives -1 on the sizes 2 and 3.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

int Signe(int v) {
    // Comparators may return any magnitude: 5 gives 1, -3 gives -1 and 0 stays 0.
    return (v > 0) - (v < 0);
}

// Names an office holds, and the traps of the order: case, accents, ligatures, blanks inside and
// trailing, digits, punctuation, one name the start of another.
QStringList Noms() {
    // The list holds pairs that differ only by case, accent, ligature, trailing blanks or a
    // no-break space. It also holds the empty text, so every equality class of the order is
    // exercised.
    return {QStringLiteral("Dupont"),
            QStringLiteral("DUPONT"),
            QStringLiteral("dupont  "),
            QStringLiteral("Du Pont"),
            QStringLiteral("Du  Pont"),
            QStringLiteral("Du-Pont"),
            QStringLiteral("Dupond"),
            QStringLiteral("Dupontel"),
            QStringLiteral("Dupon"),
            QStringLiteral("D'Artagnan"),
            QStringLiteral("Dartagnan"),
            QStringLiteral("Éric"),
            QStringLiteral("eric"),
            QStringLiteral("Èric"),
            QStringLiteral("Erica"),
            QStringLiteral("Ëric"),
            QStringLiteral("Émile"),
            QStringLiteral("Emile"),
            QStringLiteral("Zoé"),
            QStringLiteral("Zoe"),
            QStringLiteral("ZOÉ"),
            QStringLiteral("Zoë"),
            QStringLiteral("Œuvre"),
            QStringLiteral("oeuvre"),
            QStringLiteral("Oeuvre"),
            QStringLiteral("œuvre"),
            QStringLiteral("Ouvre"),
            QStringLiteral("Šimon"),
            QStringLiteral("Simon"),
            QStringLiteral("šimon"),
            QStringLiteral("Ÿvette"),
            QStringLiteral("Yvette"),
            QStringLiteral("ÿvette"),
            QStringLiteral("Ça va"),
            QStringLiteral("Cava"),
            QStringLiteral("Ç"),
            QStringLiteral("Ñuñez"),
            QStringLiteral("Nunez"),
            QStringLiteral("Ångström"),
            QStringLiteral("Angstrom"),
            QStringLiteral("Øre"),
            QStringLiteral("Ore"),
            QStringLiteral("Müller"),
            QStringLiteral("Muller"),
            QStringLiteral("Mueller"),
            QStringLiteral("Straße"),
            QStringLiteral("Strasse"),
            QStringLiteral("Žofia"),
            QStringLiteral("Zofia"),
            QStringLiteral("Agent 007"),
            QStringLiteral("Agent 7"),
            QStringLiteral("Agent 10"),
            QStringLiteral("Agent10"),
            QStringLiteral("10"),
            QStringLiteral("9"),
            QStringLiteral("009"),
            QStringLiteral("A.B."),
            QStringLiteral("A B"),
            QStringLiteral("AB"),
            QStringLiteral("A_B"),
            QStringLiteral("A/B"),
            QStringLiteral("(A)"),
            QStringLiteral("€uro"),
            QStringLiteral("Euro"),
            QStringLiteral("µ"),
            QStringLiteral("Ÿ"),
            QStringLiteral("Z"),
            QStringLiteral("z "),
            QStringLiteral("Þorn"),
            QStringLiteral("þorn"),
            QStringLiteral("Ðan"),
            QStringLiteral("Dan"),
            QStringLiteral("\u00A0espace"),
            QStringLiteral(" espace"),
            QStringLiteral("espace"),
            QStringLiteral("a"),
            QStringLiteral("A"),
            QStringLiteral("à"),
            QStringLiteral("À"),
            QStringLiteral("á"),
            QStringLiteral("â"),
            QStringLiteral("ä"),
            QStringLiteral("aa"),
            QStringLiteral("àa"),
            QStringLiteral("aà"),
            QStringLiteral(""),
            QStringLiteral("   ")};
}

// The alphabet of the random pass leans on letters that share a base letter, so that most pairs
// are decided late: by the length or by an accent.
const QString Alphabet = QStringLiteral("aAàÀáÁâäeEéÉèêëEoOœŒöÖøsSšŠyYýÿŸzZžŽcCçÇnNñ  -'.09");

QString TexteAuHasard(QRandomGenerator& g) {
    // bounded(8) yields 0 to 7, so empty texts are drawn too and must compare equal to each other.
    const int n = int(g.bounded(8));
    QString r;
    for (int i = 0; i < n; ++i) {
        // About one character in five is drawn from the whole code page rather than from Alphabet.
        if (g.bounded(5) == 0) {
            // Any byte of the code page but NUL, through the same mapping the files use.
            r += DeCp1252(QByteArray(1, char(1 + g.bounded(255))));
        } else {
            // bounded(size) yields an index from 0 to size - 1, so the index always falls inside
            // Alphabet.
            r += Alphabet[g.bounded(int(Alphabet.size()))];
        }
    }
    return r;
}

} // namespace

class TestCleTri : public QObject {
    Q_OBJECT

private slots:
    // Every pair of names: the keys compare as ComparerCles does, equal exactly where it says 0.
    void memeOrdreQueComparerCles() {
        // Each ordered pair is checked, a name against itself included, so both directions and
        // equality are covered. On failure the message shows both texts and both raw results.
        const QStringList noms = Noms();
        for (const QString& a : noms)
            for (const QString& b : noms)
                QVERIFY2(Signe(ComparerOctets(CleDeTri(a), CleDeTri(b))) == Signe(ComparerCles(a, b)),
                         qPrintable(QStringLiteral("« %1 » / « %2 » : clés %3, ComparerCles %4")
                                        .arg(a, b)
                                        .arg(ComparerOctets(CleDeTri(a), CleDeTri(b)))
                                        .arg(ComparerCles(a, b))));
    }

    // The list sorted by its keys and sorted by ComparerCles is the same list, both ways round.
    void listeTrieeDeLaMemeFacon() {
        // The sort is stable, so the two lists match only if both comparators also agree on which
        // names are equal: equal names keep their input order in both.
        QStringList parTexte = Noms();
        std::stable_sort(parTexte.begin(), parTexte.end(),
                         [](const QString& a, const QString& b) { return ComparerCles(a, b) < 0; });
        QStringList parCle = Noms();
        std::stable_sort(parCle.begin(), parCle.end(), [](const QString& a, const QString& b) {
            return ComparerOctets(CleDeTri(a), CleDeTri(b)) < 0;
        });
        QCOMPARE(parCle, parTexte);

        // Sorting the reversed input in descending order checks the same thing from the other
        // side: tied names keep the reversed order under both comparators.
        QStringList inverseTexte = Noms();
        std::reverse(inverseTexte.begin(), inverseTexte.end());
        QStringList inverseCle = inverseTexte;
        std::stable_sort(inverseTexte.begin(), inverseTexte.end(),
                         [](const QString& a, const QString& b) { return ComparerCles(a, b) > 0; });
        std::stable_sort(inverseCle.begin(), inverseCle.end(), [](const QString& a, const QString& b) {
            return ComparerOctets(CleDeTri(a), CleDeTri(b)) > 0;
        });
        QCOMPARE(inverseCle, inverseTexte);
    }

    // The KAD order itself on the cases that tell it from a plain or an ICU order.
    void ordreKad_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("signe");
        QTest::newRow("casse ignorée") << "dupont"
                                       << "DUPONT" << 0;
        QTest::newRow("blancs finaux ignorés") << "Dupont   "
                                               << "Dupont" << 0;
        // At the third character a blank meets 'p', and a blank sorts first even though "Dupond"
        // is shorter.
        QTest::newRow("blanc intérieur avant les lettres") << "Du Pont"
                                                           << "Dupond" << -1;
        QTest::newRow("accent après la lettre de base") << "Éric"
                                                        << "Erica" << -1;
        QTest::newRow("accent départage") << "Eric"
                                          << "Éric" << -1;
        QTest::newRow("ligature comme O") << "Ouvre"
                                          << "Œuvre" << -1;
        QTest::newRow("préfixe d'abord") << "Dupon"
                                         << "Dupont" << -1;
        // Digits are compared one character at a time, with no numeric value: '1' sorts before
        // '7', so "Agent 10" comes first.
        QTest::newRow("chiffres en caractères") << "Agent 10"
                                                << "Agent 7" << -1;
        QTest::newRow("ponctuation avant les lettres") << "D'Artagnan"
                                                       << "Dartagnan" << -1;
        QTest::newRow("Š comme S") << "Šimon"
                                   << "Simone" << -1;
        QTest::newRow("Ÿ comme Y") << "Ÿvette"
                                   << "Yvettes" << -1;
        QTest::newRow("vide d'abord") << ""
                                      << "A" << -1;
        // Blanks alone are trailing blanks, so once they are dropped the text is empty and equal
        // to "".
        QTest::newRow("blancs seuls comme vide") << "   "
                                                 << "" << 0;
    }
    void ordreKad() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, signe);
        QCOMPARE(Signe(ComparerCles(a, b)), signe);
        // Both key orders are checked, so a key that is only right one way round still fails.
        QCOMPARE(Signe(ComparerOctets(CleDeTri(a), CleDeTri(b))), signe);
        QCOMPARE(Signe(ComparerOctets(CleDeTri(b), CleDeTri(a))), -signe);
    }

    // Many random texts of the code page: every pair agrees, and equal keys mean equal texts.
    void textesAuHasard() {
        // Seed 25 makes the 600 texts, and so the 360 000 pairs, the same on every run.
        QRandomGenerator g(25);
        QStringList textes;
        for (int i = 0; i < 600; ++i)
            textes.append(TexteAuHasard(g));
        int egaux = 0;
        for (const QString& a : textes) {
            // The key of a is computed once per row; the key of b is rebuilt for each pair.
            const QByteArray ca = CleDeTri(a);
            for (const QString& b : textes) {
                const int attendu = Signe(ComparerCles(a, b));
                // egaux counts each text against itself (600 pairs) plus every pair of distinct
                // texts found equal. The final check needs more than 600, so at least one equal
                // pair of different texts must occur.
                if (attendu == 0) ++egaux;
                if (Signe(ComparerOctets(ca, CleDeTri(b))) != attendu)
                    QFAIL(
                        qPrintable(QStringLiteral("« %1 » / « %2 » : ComparerCles %3, clés dans l'autre sens")
                                       .arg(a, b)
                                       .arg(attendu)));
            }
        }
        // Pairs of the same text aside, some distinct texts must have met as equal.
        QVERIFY(egaux > textes.size());
    }
};

// The test builds no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestCleTri)
#include "tst_cletri.moc"
