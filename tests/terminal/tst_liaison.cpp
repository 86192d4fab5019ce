/*
 * Tests Liaison's exchanges with a terminal through FauxTerminal, a simulated terminal whose sent
 * bytes and queued replies the tests inspect, and through a Journal that collects action and error
 * lines. Each test builds a fresh Banc, queues replies or sets failure flags, calls one Liaison
 * operation, then compares the bytes sent, the resulting state and the journal lines. The covered
 * topics are request frame building, reply validation, trace width, command and memory-read
 * outcomes, port opening and closing, modem text preparation, and the reset, dial and hang-up
 * sequences. Pauses are routed through InstallerAttente into m_pauses for the whole test case so
 * tests can assert them.
 */
#include "terminal/attente.h"
#include "terminal/journal.h"
#include "terminal/liaison.h"
#include "tst_fauxterminal.h"

#include <QSignalSpy>
#include <QTest>

using Reponse = std::optional<QByteArray>;
// Registers the optional reply type so it can be a QTest data column. An empty optional stands for
// nothing received.
Q_DECLARE_METATYPE(Reponse)

class TstLiaison : public QObject {
    Q_OBJECT
private:
    // Each pause requested through the hook, as (count, flag). It is cleared before every test.
    QList<QPair<int, bool>> m_pauses;

    struct Banc {
        FauxTerminal comm;
        Journal journal;
        Liaison liaison{comm, journal};
        // Marks port 1 as open. This is why expected traces and errors begin with "(1)"; port 3 in
        // ouvertureEnEchec gives "(3)".
        Banc() { liaison.noterPortOuvert(1); }
    };

    static TypeModemPrepare modem(const QStringList& commandes, const QStringList& reponses) {
        return PreparerTypeModem(commandes, reponses);
    }

private slots:
    void initTestCase() {
        InstallerAttente([this](int c, bool l) { m_pauses.append({c, l}); });
    }
    void init() { m_pauses.clear(); }
    void cleanupTestCase() { InstallerAttente({}); }

    void trameDeLecture() {
        // The byte after 02 01 is the payload length. It is 05 here for "DR" plus three bytes, and
        // 02 for "C1" below.
        const QByteArray trame = TrameRequete(QByteArray("DR") + QByteArray::fromHex("273801"));
        QCOMPARE(trame, QByteArray::fromHex("0201054452273801030C"));
    }

    void trameDAccrochage() { QCOMPARE(TrameRequete("C1"), QByteArray::fromHex("02010243310371")); }

    void trameReponse_data() {
        QTest::addColumn<QByteArray>("recu");
        QTest::addColumn<int>("longueur");
        QTest::addColumn<bool>("valide");
        // The first row is the accepted 6-byte reply. Each failing row alters one part of it, as
        // its name says. "second octet faux" also adjusts the last byte, so only the second-byte
        // check can reject it.
        QTest::newRow("commande acceptée") << QByteArray::fromHex("0E0101060F06") << 6 << true;
        QTest::newRow("second octet faux, contrôle juste")
            << QByteArray::fromHex("0E0201060F05") << 6 << false;
        QTest::newRow("octet de contrôle faux") << QByteArray::fromHex("0E0101060F07") << 6 << false;
        QTest::newRow("premier octet faux") << QByteArray::fromHex("020101060F06") << 6 << false;
        QTest::newRow("fin de trame fausse") << QByteArray::fromHex("0E0101060306") << 6 << false;
        QTest::newRow("longueur codée fausse") << QByteArray::fromHex("0E0102060F05") << 6 << false;
        QTest::newRow("trop court") << QByteArray::fromHex("0E01") << 2 << false;
        // A declared length of 40 exceeds the 6 bytes actually held.
        QTest::newRow("longueur au-delà du tampon") << QByteArray::fromHex("0E0101060F06") << 40 << false;
        QTest::newRow("version") << FauxTerminal::trameReponse("K\x21") << 7 << true;
    }
    void trameReponse() {
        QFETCH(QByteArray, recu);
        QFETCH(int, longueur);
        QFETCH(bool, valide);
        QCOMPARE(TrameReponseValide(recu, longueur), valide);
    }

    // Traces are "(1) -> " (7 characters) plus upper-case hex. The 25-byte frame makes 7 + 50 = 57
    // characters and is kept whole. The 26-character modem text would make 59, so it is cut to 57
    // plus "..." for 60, within LargeurLigne.
    void traces_data() {
        QTest::addColumn<bool>("brut");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("trace");
        const QByteArray longue =
            TrameRequete(QByteArray("DW") + QByteArray::fromHex("2044") + QByteArray(16, 'A'));
        QTest::newRow("requête de 25 octets entière")
            << false << longue << "(1) -> " + QString(longue.toHex().toUpper());
        const QByteArray modem = QByteArray("ATDT0123456789012345678901");
        QTest::newRow("commande modem de 26 caractères coupée")
            << true << modem << QString("(1) -> " + modem.toHex().toUpper()).left(57) + "...";
    }
    void traces() {
        QFETCH(bool, brut);
        QFETCH(QByteArray, octets);
        QFETCH(QString, trace);
        Banc b;
        QVERIFY(brut ? b.liaison.EnvoyerTexte(octets) : b.liaison.EnvoyerTrame(octets));
        QCOMPARE(b.journal.actions().last(), trace);
        QVERIFY(trace.size() <= Journal::LargeurLigne);
        QCOMPARE(b.comm.envois.last(), octets);
    }

    void commande_data() {
        QTest::addColumn<Reponse>("reponse");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QString>("erreur");
        // The reception outcome maps to a state text and at most one error line. A well-formed
        // reply that is neither an acceptance nor a refusal gives Erreur without any journal line.
        QTest::newRow("rien reçu") << Reponse() << "Non"
                                   << "(1) Pas de réception";
        QTest::newRow("acceptée") << Reponse(FauxTerminal::accepte()) << "Oui"
                                  << "";
        QTest::newRow("refusée") << Reponse(FauxTerminal::refuse()) << "Erreur"
                                 << "(1) Le terminal n'a pas compris le message";
        QTest::newRow("autre réponse") << Reponse(FauxTerminal::trameReponse("\x07")) << "Erreur"
                                       << "";
        QTest::newRow("second octet faux") << Reponse(QByteArray::fromHex("0E0201060F05")) << "Erreur"
                                           << "(1) Bonne longueur reçue mais contenu mauvais";
        QTest::newRow("tampon plein") << Reponse(QByteArray(128, 'x')) << "Erreur"
                                      << "(1) La longueur reçue n'était pas celle attendue";
        QTest::newRow("autre longueur") << Reponse(FauxTerminal::trameReponse("\x06\x06")) << "Erreur"
                                        << "(1) Longueur reçue <> longueur codée";
    }
    void commande() {
        QFETCH(Reponse, reponse);
        QFETCH(QString, etat);
        QFETCH(QString, erreur);
        Banc b;
        b.comm.reponsesForcees.append(reponse);
        b.liaison.EnvoyerCommande("C0");
        // `charges` lists the payloads of sent frames. Exactly one frame carrying "C0" must go
        // out.
        QCOMPARE(b.comm.charges(), QList<QByteArray>{"C0"});
        QCOMPARE(Texte(b.liaison.etat()), etat);
        QCOMPARE(b.journal.erreurs(), erreur.isEmpty() ? QStringList() : QStringList{erreur});
    }

    void envoiEnEchec_data() {
        QTest::addColumn<bool>("silence");
        QTest::addColumn<QStringList>("erreurs");
        QTest::newRow("bavard") << false
                                << QStringList{"(1) Erreur système lors de l'écriture",
                                               "(1) 8005 Port occupé"};
        // Silent mode suppresses only the two journal lines. The state is still Erreur.
        QTest::newRow("silencieux") << true << QStringList();
    }
    void envoiEnEchec() {
        QFETCH(bool, silence);
        QFETCH(QStringList, erreurs);
        Banc b;
        b.comm.envoiOk = false;
        b.liaison.rendreSilencieuse(silence);
        b.liaison.EnvoyerCommande("C1");
        QCOMPARE(b.liaison.etat(), EtatEtape::Erreur);
        QCOMPARE(b.journal.erreurs(), erreurs);
    }

    void lecture_data() {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<Reponse>("reponse");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QString>("erreur");
        const QByteArray donnees = QByteArray::fromHex("0102030405");
        QByteArray mauvaise = FauxTerminal::trameReponse("\x06" + donnees);
        // Flips the low bit of the last byte so that only the check byte is wrong.
        mauvaise[mauvaise.size() - 1] = static_cast<char>(mauvaise.at(mauvaise.size() - 1) ^ 1);
        QTest::newRow("lue") << 5 << Reponse(FauxTerminal::trameReponse("\x06" + donnees)) << "Oui"
                             << "";
        QTest::newRow("bonne longueur, contrôle faux") << 5 << Reponse(mauvaise) << "Erreur"
                                                       << "(1) Bonne longueur reçue mais contenu mauvais";
        QTest::newRow("bonne longueur, pas 0x06")
            << 5 << Reponse(FauxTerminal::trameReponse("\x15" + donnees)) << "Erreur"
            << "(1) Bonne longueur reçue mais contenu mauvais";
        QTest::newRow("refus") << 5 << Reponse(FauxTerminal::refuse()) << "Erreur"
                               << "(1) Le terminal n'a pas compris le message";
        // A plain acceptance is not a read reply, so a 5-byte read rejects it.
        QTest::newRow("six octets acceptés") << 5 << Reponse(FauxTerminal::accepte()) << "Erreur"
                                             << "(1) Bonne longueur reçue mais contenu mauvais";
        QTest::newRow("rien") << 5 << Reponse() << "Non"
                              << "(1) Pas de réception";
        QTest::newRow("tampon plein") << 5 << Reponse(QByteArray(128, '\x0E')) << "Erreur"
                                      << "(1) La longueur reçue n'était pas celle attendue";
        QTest::newRow("trop court") << 5 << Reponse(FauxTerminal::trameReponse("\x06\x01")) << "Erreur"
                                    << "(1) Longueur reçue <> longueur codée";
    }
    void lecture() {
        QFETCH(int, nombre);
        QFETCH(Reponse, reponse);
        QFETCH(QString, etat);
        QFETCH(QString, erreur);
        Banc b;
        b.comm.reponsesForcees.append(reponse);
        b.liaison.LireMemoire(10040, nombre);
        // The read request frame is 10 bytes whatever the address and count.
        QCOMPARE(b.comm.envois.last().size(), 10);
        QCOMPARE(Texte(b.liaison.etat()), etat);
        QCOMPARE(b.journal.erreurs(), erreur.isEmpty() ? QStringList() : QStringList{erreur});
        // The data after the 0x06 byte is checked only when the read succeeded.
        if (etat == "Oui") QCOMPARE(b.liaison.DonneesLues(), QByteArray::fromHex("0102030405"));
    }

    // A reply holding one data byte is traced with "<-" only when one byte was asked for. Asking
    // for 5 logs no reception line.
    void lectureTraceSeulementLesLongueursAttendues() {
        Banc b;
        b.comm.reponsesForcees.append(FauxTerminal::trameReponse("\x06\x01"));
        b.liaison.LireMemoire(10040, 5);
        QVERIFY(!b.journal.actions().last().contains("<-"));
        b.liaison.LireMemoire(10040, 1);
        QVERIFY(b.journal.actions().last().startsWith("(1) <- 0E0102"));
    }

    void ouvertureEnEchec() {
        Banc b;
        b.liaison.noterPortOuvert(0);
        b.comm.ouvertureOk = false;
        // A failed opening leaves port 0 and logs one action and two errors, all for com 3.
        // Success then sets port 3, and closing returns to 0.
        b.liaison.OuvrirPort(3);
        QCOMPARE(b.liaison.portOuvert(), quint8(0));
        QCOMPARE(b.journal.actions(), QStringList{"Ouverture de com 3"});
        QCOMPARE(b.journal.erreurs(), (QStringList{"(3) Erreur système lors de l'ouverture de com 3",
                                                   "(3) 8002 Port inexistant"}));
        b.comm.ouvertureOk = true;
        b.liaison.OuvrirPort(3);
        QCOMPARE(b.liaison.portOuvert(), quint8(3));
        b.liaison.FermerPort();
        QCOMPARE(b.liaison.portOuvert(), quint8(0));
        QCOMPARE(b.journal.actions().last(), QStringLiteral("Fermeture de com 3"));
    }

    void texteModem_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<bool>("code");
        // "[13]" becomes CR and "[10]" becomes LF. "!" drops everything after it, including a
        // later code. Unbalanced or reversed brackets stay as written, and `code` is true only
        // when a code was converted.
        QTest::newRow("retour chariot") << "ATZ[13]"
                                        << "ATZ\r" << true;
        QTest::newRow("commentaire") << "ATZ[13]! remise à zéro [10]"
                                     << "ATZ\r" << true;
        QTest::newRow("réponse encadrée") << "[13][10]OK[13][10]"
                                          << "\r\nOK\r\n"
                                          << true;
        QTest::newRow("crochet non fermé") << "AT[13"
                                           << "AT[13" << false;
        QTest::newRow("fermant avant ouvrant") << "AT]13["
                                               << "AT]13[" << false;
        QTest::newRow("sans code") << "*"
                                   << "*" << false;
        QTest::newRow("vide") << ""
                              << "" << false;
    }
    void texteModem() {
        QFETCH(QString, texte);
        QFETCH(QString, prepare);
        QFETCH(bool, code);
        // `trouve` is preset to the opposite of the expected value, which proves the function
        // writes it.
        bool trouve = !code;
        QCOMPARE(PreparerTexteModem(texte, &trouve), prepare);
        QCOMPARE(trouve, code);
    }

    void modemUtilisableSeulementAvecUnCode() {
        // A code in a reply alone does not make the type usable. COMMANDE is still padded to 30
        // entries when nothing is given.
        QVERIFY(modem({"ATZ[13]"}, {"OK"}).utilisable);
        QVERIFY(!modem({"ATZ"}, {"[13]OK"}).utilisable);
        QVERIFY(!modem({}, {}).utilisable);
        QCOMPARE(modem({}, {}).COMMANDE.size(), 30);
    }

    // The reset plays its first command three times, each answer checked, and stops at the
    // first answer that differs; a modem type without any command fails.
    void reset_data() {
        QTest::addColumn<QStringList>("commandes");
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<QList<Reponse>>("recues");
        QTest::addColumn<bool>("resultat");
        QTest::addColumn<QList<QByteArray>>("envois");
        QTest::addColumn<QList<int>>("attentes");
        QTest::newRow("sans commande, échec") << QStringList() << QStringList() << QList<Reponse>() << false
                                              << QList<QByteArray>() << QList<int>();
        // The wait length is the expected reply's length: 2 for "OK", 0 for "*". The third reply
        // "OK  " still matches "OK". Because the second reply "ERROR" differs, ATE0 is never sent
        // in the last row.
        QTest::newRow("première commande jouée trois fois")
            << QStringList{"ATZ[13]", "ATE0[13]"} << QStringList{"OK", "*"}
            << QList<Reponse>{QByteArray("OK"), QByteArray("OK"), QByteArray("OK  ")} << true
            << QList<QByteArray>{"ATZ\r", "ATZ\r", "ATZ\r", "ATE0\r"} << QList<int>{2, 2, 2, 0};
        QTest::newRow("arrêt au premier désaccord")
            << QStringList{"ATZ[13]", "ATE0[13]"} << QStringList{"OK", "OK"}
            << QList<Reponse>{QByteArray("OK"), QByteArray("ERROR")} << false
            << QList<QByteArray>{"ATZ\r", "ATZ\r"} << QList<int>{2, 2};
    }
    void reset() {
        QFETCH(QStringList, commandes);
        QFETCH(QStringList, reponses);
        QFETCH(QList<Reponse>, recues);
        QFETCH(bool, resultat);
        QFETCH(QList<QByteArray>, envois);
        QFETCH(QList<int>, attentes);
        Banc b;
        b.liaison.prendreTypeModem(modem(commandes, reponses));
        b.comm.reponsesModem = recues;
        QCOMPARE(b.liaison.ResetModem(), resultat);
        QCOMPARE(b.comm.envois, envois);
        QCOMPARE(b.comm.attentesModem, attentes);
        // After a reset, the reception timeout is 500.
        QCOMPARE(b.comm.TempoReceive(), 500);
        QCOMPARE(b.journal.actions().first(), QStringLiteral("Reset modem"));
    }

    void reponses_data() {
        QTest::addColumn<QString>("attendue");
        QTest::addColumn<Reponse>("recue");
        QTest::addColumn<bool>("resultat");
        // "*" accepts anything, even no reply. A blank expectation accepts no reply or only
        // blanks. Any other text must match exactly.
        QTest::newRow("étoile, rien reçu") << "*" << Reponse() << true;
        QTest::newRow("étoile, n'importe quoi") << "*" << Reponse("NO CARRIER") << true;
        QTest::newRow("blanc, rien reçu") << "" << Reponse() << true;
        QTest::newRow("blanc, des blancs") << "" << Reponse("   ") << true;
        QTest::newRow("blanc, du texte") << "" << Reponse("OK") << false;
        QTest::newRow("égale") << "CONNECT" << Reponse("CONNECT") << true;
        QTest::newRow("différente") << "CONNECT" << Reponse("BUSY") << false;
    }
    void reponses() {
        QFETCH(QString, attendue);
        QFETCH(Reponse, recue);
        QFETCH(bool, resultat);
        Banc b;
        QStringList commandes(30), reponses(30);
        // Entry 10 is the dial command. Its `""` is replaced by the terminal's number with
        // trailing blanks dropped, giving "ATDT0123456789\r" in numerotation.
        commandes[10] = "ATDT\"\"[13]";
        reponses[10] = attendue;
        const TypeModemPrepare t = modem(commandes, reponses);
        b.liaison.prendreTypeModem(t);
        b.liaison.choisirTerminal(false, "0123456789");
        b.comm.reponsesModem = {recue};
        QCOMPARE(b.liaison.Numeroter(), resultat);
        // Waits for as many characters as expected, for example 7 for "CONNECT", and 0 for "*".
        QCOMPARE(b.comm.attentesModem, QList<int>{attendue == "*" ? 0 : int(attendue.size())});
    }

    void numerotation() {
        Banc b;
        QStringList commandes(30), reponses(30);
        commandes[10] = "ATDT\"\"[13]";
        commandes[11] = "AT&V[13]";
        reponses[10] = "*";
        reponses[11] = "*";
        const TypeModemPrepare t = modem(commandes, reponses);
        b.liaison.prendreTypeModem(t);
        b.liaison.choisirTerminal(true, "0123456789    ");
        b.journal.setPause(0);
        QVERIFY(b.liaison.Numeroter());
        QCOMPARE(b.comm.envois, (QList<QByteArray>{"ATDT0123456789\r", "AT&V\r"}));
        // During dialing, the reception timeout is 6000.
        QCOMPARE(b.comm.TempoReceive(), 6000);
        QCOMPARE(b.journal.actions().first(), QStringLiteral("Numérotation"));
        // Each send to a modem terminal waits 10 hundredths first.
        QCOMPARE(m_pauses.count({10, false}), 2);
    }

    // Entry 20 is the hang-up text. Its first recorded pause is 200 with the flag set, unlike the
    // (10, false) pause before each send.
    void raccrocherAttendEnLaissantTravailler() {
        Banc b;
        QStringList commandes(30), reponses(30);
        commandes[20] = "+++";
        reponses[20] = "*";
        const TypeModemPrepare t = modem(commandes, reponses);
        b.liaison.prendreTypeModem(t);
        b.journal.setPause(0);
        QVERIFY(b.liaison.Raccrocher());
        QCOMPARE(m_pauses.first(), qMakePair(200, true));
        QCOMPARE(b.comm.envois, QList<QByteArray>{"+++"});
        // After hanging up, the reception timeout is 1000.
        QCOMPARE(b.comm.TempoReceive(), 1000);
    }

    // Adds 205 errors. Only the last 200 are kept, so the first kept line is "ligne 6". Each line
    // is cut to 60 characters. The signal and the pause (7, false) from `setPause(7)` still occur
    // for all 205, and errors never appear among the actions.
    void journalGardeDeuxCentsLignes() {
        Journal journal;
        journal.setPause(7);
        QSignalSpy erreurs(&journal, &Journal::erreurAjoutee);
        for (int i = 1; i <= 205; ++i)
            journal.AjouterErreur(QStringLiteral("ligne %1 ").arg(i) + QString(70, 'x'));
        QCOMPARE(journal.erreurs().size(), 200);
        QVERIFY(journal.erreurs().first().startsWith("ligne 6 "));
        QVERIFY(journal.erreurs().last().startsWith("ligne 205 "));
        QCOMPARE(journal.erreurs().last().size(), 60);
        QCOMPARE(erreurs.size(), 205);
        QCOMPARE(erreurs.last().first().toString(), journal.erreurs().last());
        QCOMPARE(m_pauses.size(), 205);
        QCOMPARE(m_pauses.last(), qMakePair(7, false));
        QVERIFY(journal.actions().isEmpty());
    }
};

// No GUI application is built, since only Liaison and Journal objects are used.
QTEST_GUILESS_MAIN(TstLiaison)
#include "tst_liaison.moc"
