/*
 * Tests reading modem-type definitions from text into TYPMODEM rows, and loading those rows into
 * the TYPMODEM table of a temporary data set. Each case gets a fresh DonneesTemp from init(), with
 * the typmodem table acquired, and cleanup() drops it, so no row or trigger carries over to the
 * next case. The reading cases check the rows and the exact error list that LireTypModemTexte and
 * LireTypModemFichier return. The loading cases check ChargerTypModem's counts, the resulting
 * order under the K_TERMINAL_NOM key, and that a refused row leaves nothing written.
 */
#include "donneestemp.h"
#include "store/sqlite.h"
#include "store/typmodemtexte.h"

#include <QTest>

namespace {

// Walks the table through the K_TERMINAL_NOM key and copies the buffer after each successful
// suivant(). The loop stops at the first status other than FichierOk, so the list is what a caller
// walking that key would see.
QList<TYPMODEM> lignesDansLOrdre(Table<TYPMODEM>& t) {
    QList<TYPMODEM> r;
    t.positionnerCle(TYPMOD::K_TERMINAL_NOM);
    while (t.suivant() == FichierOk)
        r.append(t.tampon);
    return r;
}

// Builds a minimal row with a name, a terminal, a first command and "*" as the first answer; every
// other command and answer keeps its default.
TYPMODEM type(const QString& nom, const QString& terminal, const QString& commande1) {
    TYPMODEM t;
    t.NOM_MODEM = nom;
    t.TERMINAL = terminal;
    t.COMMANDE[0] = commande1;
    t.REPONSE[0] = QStringLiteral("*");
    return t;
}

} // namespace

class TestTypModem : public QObject {
    Q_OBJECT

private slots:
    // Each case gets a new installation whose TYPMODEM file is already acquired, so the case can
    // write into it directly.
    void init() {
        m_d = std::make_unique<DonneesTemp>();
        (*m_d)->acquerir((*m_d)->typmodem);
    }
    void cleanup() { m_d.reset(); }

    void lectureDUnType() {
        // The comment and blank lines are expected to be skipped, and keys may have spaces around
        // "=", the accented "réponse" and a CRLF ending. Values are trimmed at both ends but keep
        // inner spaces, a "!" with its trailing text, and quotes. Numbers 1 to 30 map to indexes 0
        // to 29, so "commande 11" lands in COMMANDE[10].
        const LectureTypModem l = LireTypModemTexte(QStringLiteral("# essai\n"
                                                                   "\n"
                                                                   "nom = Modem   standard  \n"
                                                                   "terminal=KT2200\n"
                                                                   "commande 1 = ATZ[13] ! remise à zéro\n"
                                                                   "reponse 1 = *\r\n"
                                                                   "commande 11 = ATDT\"\"[13]\n"
                                                                   "réponse 11 =   [13][10]CONNECT\n"
                                                                   "commande 30 = ATH0[13]\n"));
        QVERIFY2(l.ok(), qPrintable(l.erreurs.join('\n')));
        QCOMPARE(l.lignes.size(), 1);
        const TYPMODEM& t = l.lignes[0];
        QCOMPARE(t.NOM_MODEM, QStringLiteral("Modem   standard"));
        QCOMPARE(t.TERMINAL, QStringLiteral("KT2200"));
        QCOMPARE(t.COMMANDE[0], QStringLiteral("ATZ[13] ! remise à zéro"));
        QCOMPARE(t.REPONSE[0], QStringLiteral("*"));
        QCOMPARE(t.COMMANDE[10], QStringLiteral("ATDT\"\"[13]"));
        QCOMPARE(t.REPONSE[10], QStringLiteral("[13][10]CONNECT"));
        QCOMPARE(t.COMMANDE[29], QStringLiteral("ATH0[13]"));
        // Slots the text never names stay empty.
        QVERIFY(t.COMMANDE[1].isEmpty());
        QVERIFY(t.REPONSE[29].isEmpty());
    }

    // Each row is a text and the single error it must produce, with lines counted from 1.
    void erreursDeLecture_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("sans nom") << "terminal = KT2200"
                                  << "ligne 1 : « nom = » doit ouvrir chaque type de modem";
        QTest::newRow("sans égal") << "nom = A\ncommande 1 ATZ"
                                   << "ligne 2 : « clé = valeur » attendu";
        QTest::newRow("numéro 0") << "nom = A\ncommande 0 = ATZ"
                                  << "ligne 2 : numéro hors de 1 à 30";
        QTest::newRow("numéro 31") << "nom = A\nreponse 31 = OK"
                                   << "ligne 2 : numéro hors de 1 à 30";
        QTest::newRow("clé inconnue") << "nom = A\nvitesse = 9600"
                                      << "ligne 2 : clé inconnue « vitesse »";
        QTest::newRow("commande trop longue")
            << "nom = A\ncommande 1 = " + QString(61, 'A') << "ligne 2 : texte de plus de 60 caractères";
        QTest::newRow("nom trop long")
            << "nom = " + QString(61, 'N') << "ligne 1 : nom vide ou de plus de 60 caractères";
        QTest::newRow("nom vide") << "nom ="
                                  << "ligne 1 : nom vide ou de plus de 60 caractères";
        QTest::newRow("terminal trop long") << "nom = A\nterminal = KT2200XX"
                                            << "ligne 2 : terminal de plus de 7 caractères";
        QTest::newRow("hors Windows-1252") << "nom = Modem \u4E2D"
                                           << "ligne 1 : caractère hors de Windows-1252";
        // Keys compare without letter case, so "HAYES" for kt2200 clashes with "Hayes" for KT2200.
        // That message carries no line number and quotes the second spelling.
        QTest::newRow("deux fois la même clé")
            << "nom = Hayes\nterminal = KT2200\nnom = HAYES\nterminal = kt2200"
            << "« HAYES » pour kt2200 figure deux fois";
    }

    void erreursDeLecture() {
        QFETCH(QString, texte);
        QFETCH(QString, erreur);
        const LectureTypModem l = LireTypModemTexte(texte);
        // Comparing the whole list also checks that exactly one error is reported, not merely the
        // first of several.
        QCOMPARE(l.erreurs, QStringList{erreur});
    }

    // The rows delivered with the installation read without error, and each KT2200 row can
    // reset, dial and hang up.
    void typesLivres() {
        // QFINDTESTDATA gives an empty path when the file is not found, so the check below fails
        // before anything is read.
        const QString chemin = QFINDTESTDATA("../../resources/typmodem.txt");
        QVERIFY(!chemin.isEmpty());
        const LectureTypModem l = LireTypModemFichier(chemin);
        QVERIFY2(l.ok(), qPrintable(l.erreurs.join('\n')));
        QVERIFY(!l.lignes.isEmpty());
        QCOMPARE(l.lignes[0].NOM_MODEM, QStringLiteral("Modem Hayes standard"));
        for (const TYPMODEM& t : l.lignes) {
            QCOMPARE(t.TERMINAL, QStringLiteral("KT2200"));
            // Commands 1, 11 and 21 are indexes 0, 10 and 20; a failure message names the modem.
            for (int debut : {0, 10, 20})
                QVERIFY2(!t.COMMANDE[debut].isEmpty(), qPrintable(t.NOM_MODEM));
            QVERIFY(t.COMMANDE[10].contains(QStringLiteral("\"\"")));
            QVERIFY(t.COMMANDE[0].contains(QStringLiteral("[13]")));
        }
    }

    // The path points into the installation but the file was never created: the read must give one
    // error and no row.
    void fichierIllisible() {
        const LectureTypModem l = LireTypModemFichier(m_d->kad().chemin("absent.txt"));
        QCOMPARE(l.erreurs.size(), 1);
        QVERIFY(l.lignes.isEmpty());
    }

    void chargementAjoutePuisRemplace() {
        Table<TYPMODEM>& t = (*m_d)->typmodem;
        // A row with the same name on another terminal is written first; it must survive both
        // loads unchanged.
        const TYPMODEM autreTerminal = type("Modem standard Hayes", "KT3000", "ATZ[13]");
        t.tampon = autreTerminal;
        QCOMPARE(t.ajouter(), int(FichierOk));

        int ajoutees = -1, remplacees = -1;
        QCOMPARE(
            ChargerTypModem(t, {type("Modem standard Hayes", "KT2200", "ATZ[13]"), type("B", "KT2200", "AT")},
                            &ajoutees, &remplacees),
            int(FichierOk));
        // The KT2200 row with that name counts as added, not replaced, because the key includes
        // the terminal.
        QCOMPARE(ajoutees, 2);
        QCOMPARE(remplacees, 0);

        // Same key with other letter case: replaced, spelled as newly written.
        const TYPMODEM nouveau = type("MODEM STANDARD HAYES", "KT2200", "AT&F[13]");
        QCOMPARE(ChargerTypModem(t, {nouveau}, &ajoutees, &remplacees), int(FichierOk));
        QCOMPARE(ajoutees, 0);
        QCOMPARE(remplacees, 1);
        // In key order: B comes first among the KT2200 rows, then the replaced row, then the
        // KT3000 row.
        const QList<TYPMODEM> lignes = lignesDansLOrdre(t);
        QCOMPARE(lignes.size(), 3);
        QCOMPARE(lignes[0].NOM_MODEM, QStringLiteral("B"));
        QCOMPARE(lignes[1], nouveau);
        QCOMPARE(lignes[2], autreTerminal);
    }

    void chargementToutOuRien() {
        Table<TYPMODEM>& t = (*m_d)->typmodem;
        // The file refuses the second row, for real: the first one must not stay either.
        {
            // A raw connection to the same file adds a trigger that aborts any insert of a row
            // named B, so the load fails on its second row.
            int rc = SQLITE_OK;
            BaseSqlite brute = OuvrirBase((*m_d)->chemins().typmodem, SQLITE_OPEN_READWRITE, &rc);
            QCOMPARE(rc, SQLITE_OK);
            QCOMPARE(Executer(brute.get(), "CREATE TRIGGER garde BEFORE INSERT ON TYPMODEM WHEN "
                                           "new.NOM_MODEM = 'B' BEGIN SELECT RAISE(ABORT, 'refusé'); END"),
                     SQLITE_OK);
        }
        QVERIFY(ChargerTypModem(t, {type("A", "KT2200", "AT"), type("B", "KT2200", "AT")}) != FichierOk);
        // After the failure no transaction may remain open, and the table holds no row, not even
        // A.
        QVERIFY(!t.connexion().enTransaction());
        QCOMPARE(t.nombre(), qint64(0));
    }

private:
    // Owned per case so that cleanup() destroys the installation before the next init() makes
    // another.
    std::unique_ptr<DonneesTemp> m_d;
};

// Runs the test class with a console application, without a GUI.
QTEST_GUILESS_MAIN(TestTypModem)
#include "tst_typmodem.moc"
