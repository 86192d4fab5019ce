// The command set through the serial-link component against the KT2200 simulator, which runs
// in this process on its own clock: the time limits of the dialogue are kept exactly.
#include "horlogefixe.h"
#include "kadtemp.h"
#include "punches/dates.h"
#include "simulateurinterne.h"
#include "store/origine.h"
#include "terminal/commandes.h"
#include "terminal/commlnk.h"
#include "terminal/journal.h"
#include "terminal/liaison.h"

#include <QFile>
#include <QTest>
#include <memory>

using simulation::SimulateurInterne;

namespace {

// The link and the operations of a transfer run on terminal 1, COM1.
struct Poste {
    // Members are built in declaration order, so the serial component and the journal exist before
    // the link that takes them, and the link, terminal record and transfer values exist before the
    // commands that use all three.
    CommLnk comm;
    Journal journal;
    Liaison liaison{comm, journal};
    PointeuseQT pointeuse;
    ValeursTransfert valeurs;
    CommandesTerminal commandes{liaison, pointeuse, valeurs};

    // Sets 9600 baud, no parity, 8 data bits and one stop bit, with send and receive limits of 30,
    // then opens the port; success means the link reports that same port open.
    bool ouvrir(int port = 1) {
        comm.setSettings(QStringLiteral("9600,N,8,1"));
        comm.setTempoSend(30);
        comm.setTempoReceive(30);
        pointeuse.NUM_QT = static_cast<quint8>(port);
        liaison.OuvrirPort(static_cast<quint8>(port));
        return liaison.portOuvert() == port;
    }
    // Reads memory in requests of at most 15 bytes and returns an empty array as soon as one step
    // is not Oui; 35 bytes at 8193 take requests of 15, 15 and 5.
    QByteArray lire(int adresse, int nombre) {
        QByteArray octets;
        while (nombre > 0) {
            const int n = qMin(15, nombre);
            liaison.LireMemoire(adresse, n);
            if (liaison.etat() != EtatEtape::Oui) return {};
            octets += liaison.DonneesLues();
            adresse += n;
            nombre -= n;
        }
        return octets;
    }
};

// Punches that fill the 6324 bytes of the punch memory exactly, all at 12/03/2008 14:30: a whole
// record, then lone card-low bytes, and a three-byte record at each change of the card's high part.
QList<int> CartesPourMemoirePleine() {
    // The total is 106 + 60 × 102 + 98 = 6324 bytes for 6195 cards, the gap between the empty
    // pointer 10051 and the full pointer 16375 checked below.
    QList<int> cartes;
    for (int c = 101; c <= 199; ++c) // 8 + 98 bytes
        cartes.append(c);
    for (int c = 200; c <= 6199; ++c) // 60 groups of 3 + 99 bytes
        cartes.append(c);
    for (int c = 6200; c <= 6295; ++c) // 3 + 95 bytes
        cartes.append(c);
    return cartes;
}

} // namespace

class TstPointeuseSim : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<SimulateurInterne> m_sim;
    std::unique_ptr<Poste> m_poste;

    // The local terminal on COM1, unless the options ask for the modem (COM2).
    void demarrer(const QStringList& options, int port = 1) {
        // Without --modem the simulator starts with --local in front of the options; the station
        // then opens the port asked.
        m_sim = std::make_unique<SimulateurInterne>();
        QVERIFY2(m_sim->demarrer(options.contains("--modem") ? options : QStringList{"--local"} + options),
                 qPrintable(m_sim->erreurs()));
        m_poste = std::make_unique<Poste>();
        QVERIFY(m_poste->ouvrir(port));
    }
    void accrocher() {
        // Hooking must end in Oui before the commands that follow it.
        m_poste->commandes.AccrocherTerminal();
        QCOMPARE(m_poste->pointeuse.PRE_QT, EtatEtape::Oui);
    }

private slots:
    void cleanup() {
        // The station goes first, so its link is torn down while the simulator it talked to still
        // exists.
        m_poste.reset();
        m_sim.reset();
    }

    void accrochageVersionFlagEtOctetsDeTest() {
        // The simulator reports version K22, read back as K 22, and starts with 03 poked at 10040,
        // where the flag is read; removing the flag leaves 01, and the test bytes read 99 and AA.
        demarrer({"--version-id", "K22", "--poke", "10040:03"});
        accrocher();
        Poste& p = *m_poste;
        QCOMPARE(p.journal.actions().last(), QStringLiteral("(1) Terminal accroché"));
        p.commandes.AfficherCommunications();
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
        p.commandes.LireVersion();
        QCOMPARE(p.pointeuse.VER_QT, QStringLiteral("K 22"));
        p.commandes.LireFlag();
        QCOMPARE(p.valeurs.Flag, quint8(0x03));
        p.commandes.OterFlag();
        p.commandes.LireFlag();
        QCOMPARE(p.valeurs.Flag, quint8(0x01));
        p.commandes.LireOctetsTest();
        QCOMPARE(p.valeurs.OctetTest1, quint8(0x99));
        QCOMPARE(p.valeurs.OctetTest2, quint8(0xAA));
        p.commandes.LibererTerminal();
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
        QVERIFY2(p.journal.erreurs().isEmpty(), qPrintable(p.journal.erreurs().join('\n')));
    }

    void horlogeEcriteEtRelue() {
        demarrer({"--clock", "01/01/2007,00.00", "--freeze-clock"});
        accrocher();
        HorlogeFixe pc(QDateTime(QDate(2008, 3, 16), QTime(9, 5, 0)));
        Poste& p = *m_poste;
        p.commandes.PoserFlag();
        p.commandes.EcrireHeure();
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
        p.commandes.OterFlag();
        p.commandes.LireHeure();
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
        // The terminal time reads one second ahead of the fixed PC time, while the two dates
        // agree.
        QCOMPARE(p.pointeuse.HEU_T_QT, QStringLiteral("09:05:01"));
        QCOMPARE(p.pointeuse.DAT_T_QT, QStringLiteral("16/03/08"));
        QCOMPARE(p.pointeuse.HEU_P_QT, QStringLiteral("09:05:00"));
        QCOMPARE(p.pointeuse.DAT_P_QT, QStringLiteral("16/03/08"));
        // A Sunday goes to the terminal as weekday 7.
        QCOMPARE(p.lire(16380, 1), QByteArray(1, '\x07'));
    }

    void eteHiverEcritPuisRelu() {
        demarrer({});
        accrocher();
        Poste& p = *m_poste;
        // Summer time from 28/03/2009 with HeureEteHiver 30 reads back as +1h at 00:30; choosing
        // Sans afterwards reads back as Sans.
        p.valeurs.ChoixEteHiver = EteHiver::Ete;
        p.valeurs.DateEteHiver = DateDe(QDate(2009, 3, 28));
        p.valeurs.HeureEteHiver = 30;
        p.commandes.EcrireEteHiver();
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
        p.commandes.LireEteHiver();
        QCOMPARE(p.pointeuse.EH_QT, QStringLiteral("Eté: +1h"));
        QCOMPARE(p.pointeuse.EH_D_QT, QStringLiteral("28/03"));
        QCOMPARE(p.pointeuse.EH_H_QT, QStringLiteral("00:30"));
        p.valeurs.ChoixEteHiver = EteHiver::Sans;
        p.commandes.EcrireEteHiver();
        p.commandes.LireEteHiver();
        QCOMPARE(p.pointeuse.EH_QT, QStringLiteral("Sans"));
    }

    void nomsMessagesEtAffichage() {
        demarrer({});
        accrocher();
        Poste& p = *m_poste;
        // Selection D, N is stored as hexadecimal 14 at address 10050, which is read back below.
        p.valeurs.SelectionAffichage = CalculerSelectionAffichage("D", "N");
        p.commandes.EcrireSelectionAffichage();
        p.pointeuse.MES_QT = QStringLiteral("Bonjour, glissez votre carte ...");
        p.commandes.EcrireMessageGeneral();
        // Name texts reach the terminal as 16 bytes, so DUPONT-MARTINEZ Jean keeps only
        // DUPONT-MARTINEZ and a blank.
        p.commandes.EcrireNoms(
            {{42, TexteNom("DUPONT-MARTINEZ", "Jean")}, {1234, TexteNom("LEFÈVRE", "Zoé")}});
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
        p.commandes.EcrireMessagesPersonnels({{1234, QStringLiteral("Réunion à 9h")}});
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);

        QCOMPARE(p.lire(10050, 1), QByteArray(1, '\x14'));
        // The general message is padded to 35 bytes: 32 characters and three blanks.
        QCOMPARE(p.lire(8193, 35), QByteArray("Bonjour, glissez votre carte ...   "));
        // The name cards sit at 9128 as BCD pairs, 0042 then 1234, closed by a zero card; the
        // message cards at 8228 take the same form.
        QCOMPARE(p.lire(9128, 6), QByteArray::fromHex("004212340000"));
        // In the stored texts the capital È stays a single Latin-1 byte, while the lower-case é
        // and à become e and a.
        QCOMPARE(p.lire(9228, 32), QByteArray("DUPONT-MARTINEZ ") + QByteArray("LEF\xC8VRE Zoe     "));
        QCOMPARE(p.lire(8228, 4), QByteArray::fromHex("12340000"));
        QCOMPARE(p.lire(8328, 16), QByteArray("Reunion a 9h    "));
        QVERIFY2(p.journal.erreurs().isEmpty(), qPrintable(p.journal.erreurs().join('\n')));
    }

    void transfertDeLaMemoirePleineEtReset() {
        const QList<int> cartes = CartesPourMemoirePleine();
        QStringList options;
        QStringList attendues;
        for (int carte : cartes) {
            // Each punch goes to the simulator as card,date,time and is expected back in the
            // origin file with the card on four digits and ,01 appended.
            options << "--punch" << QStringLiteral("%1,12/03/2008,14.30").arg(carte);
            attendues << QStringLiteral("%1,12/03/2008,14.30,01").arg(carte, 4, 10, QLatin1Char('0'));
        }
        demarrer(options);
        KadTemp kad;
        HorlogeFixe pc(QDateTime(QDate(2008, 3, 20), QTime(10, 0)));
        FichierOrigine origine(kad.chemin("Origin00.txt"));
        Poste& p = *m_poste;
        p.commandes.setFichierOrigine(&origine);
        accrocher();
        p.commandes.LireStatistiquesMemoire();
        QCOMPARE(p.valeurs.PointeurMemoire, 16375);
        p.commandes.TransfererMemoire();
        QVERIFY(p.valeurs.TransfertComplet);
        // A full transfer reports 100.00 % of the memory read.
        QCOMPARE(p.pointeuse.MEM_T_QT, QStringLiteral("100.00 %"));
        origine.fermer();

        QFile f(kad.chemin("Origin00.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contenu = f.readAll();
        // Each line, such as 0101,12/03/2008,14.30,01 plus CR LF, is 26 bytes, so the file size
        // follows from the card count.
        QCOMPARE(contenu.size(), qsizetype(26) * cartes.size());
        QStringList lignes = QString::fromLatin1(contenu).split(QStringLiteral("\r\n"));
        // The final CR LF leaves an empty string at the end of the split, which is removed before
        // comparing.
        QCOMPARE(lignes.takeLast(), QString());
        QCOMPARE(lignes, attendues);

        // The transfer released the terminal; hook it again to reset the memory.
        accrocher();
        // The reset runs between the reset flag and the end flag, with the test bytes written
        // back; afterwards the pointer is back at 10051 and the flag at 00.
        p.commandes.EcrireFlagReset();
        p.commandes.ResetMemoire();
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
        p.commandes.EcrireOctetsTest();
        p.commandes.EcrireFlagFin();
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
        p.commandes.LireStatistiquesMemoire();
        QCOMPARE(p.valeurs.PointeurMemoire, 10051);
        p.commandes.LireFlag();
        QCOMPARE(p.valeurs.Flag, quint8(0x00));
        QVERIFY2(p.journal.erreurs().isEmpty(), qPrintable(p.journal.erreurs().join('\n')));
    }

    void sansResetLaMemoireReste() {
        demarrer({"--punch", "42,12/03/2008,07.58", "--punch", "43,12/03/2008,07.59"});
        KadTemp kad;
        HorlogeFixe pc(QDateTime(QDate(2008, 3, 20), QTime(10, 0)));
        FichierOrigine origine(kad.chemin("Origin00.txt"));
        Poste& p = *m_poste;
        p.commandes.setFichierOrigine(&origine);
        // With SansReset the reset step leaves the memory as it was, so the pointer read after it
        // equals the one read before the transfer.
        p.valeurs.SansReset = true;
        accrocher();
        p.commandes.LireStatistiquesMemoire();
        const qint32 pointeur = p.valeurs.PointeurMemoire;
        // Two punches put the pointer past the empty value 10051.
        QVERIFY(pointeur > 10051);
        p.commandes.TransfererMemoire();
        QVERIFY(p.valeurs.TransfertComplet);
        accrocher();
        p.commandes.EcrireFlagReset();
        p.commandes.ResetMemoire();
        p.commandes.EcrireFlagFin();
        p.commandes.LireStatistiquesMemoire();
        QCOMPARE(p.valeurs.PointeurMemoire, pointeur);
        origine.fermer();
        QFile f(kad.chemin("Origin00.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("0042,12/03/2008,07.58,01\r\n0043,12/03/2008,07.59,01\r\n"));
    }

    // The scripts of a modem type, then a terminal reached through the modem. The modem hears
    // "+++" only after a guard time of silence (a second), which the pause before hanging up
    // gives it.
    void modemNumeroteEtRaccroche() {
        // The modem is on COM2 and answers the number 0123456789 with a terminal whose version is
        // M31.
        demarrer({"--modem", "--remote", "0123456789", "--version-id", "M31"}, 2);
        Poste& p = *m_poste;
        p.journal.setPause(0);
        // There are thirty script slots; the test fills 0 to 2 for the reset, 10 for the dial and
        // 20 to 21 for the hang-up, and leaves the rest empty. Bytes are written as decimal codes
        // in brackets, [13][10] being CR LF.
        QStringList commandes(30), reponses(30);
        commandes[0] = "ATZ[13] ! remise à zéro";
        reponses[0] = "ATZ[13][13][10]OK[13][10]";
        commandes[1] = "ATE0[13]";
        reponses[1] = "ATE0[13][13][10]OK[13][10]";
        commandes[2] = "AT[13]";
        reponses[2] = "[13][10]OK[13][10]";
        // The empty quotes take the dialled number, as the failed dial's journal line
        // ATDT0999999999[13] shows.
        commandes[10] = "ATDT\"\"[13]";
        reponses[10] = "[13][10]CONNECT";
        commandes[20] = "+++";
        reponses[20] = "[13][10]OK[13][10]";
        commandes[21] = "ATH0[13]";
        reponses[21] = "[13][10]OK[13][10]";
        const TypeModemPrepare type = PreparerTypeModem(commandes, reponses);
        QVERIFY(type.utilisable);
        p.liaison.prendreTypeModem(type);
        p.pointeuse.MOD_QT = QStringLiteral("Modem com 2");

        p.liaison.choisirTerminal(true, QStringLiteral("0123456789"));
        QVERIFY(p.liaison.ResetModem());
        QVERIFY(p.liaison.Numeroter());
        // Through the modem the receive limit goes from 30 to 100 before the terminal is hooked.
        p.comm.setTempoReceive(100);
        p.commandes.AccrocherTerminal();
        QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
        p.commandes.LireVersion();
        QCOMPARE(p.pointeuse.VER_QT, QStringLiteral("M 31"));
        p.commandes.LibererTerminal();
        QVERIFY(p.liaison.Raccrocher());

        // A number nobody answers: NO CARRIER, then the line is hung up all the same.
        p.liaison.choisirTerminal(true, QStringLiteral("0999999999"));
        // The NO CARRIER answer is logged as nine bytes, as many as the awaited [13][10]CONNECT.
        QVERIFY(!p.liaison.Numeroter());
        QVERIFY(p.liaison.Raccrocher());
        // The failed dial says what was awaited and what came; the hang-up went through.
        QCOMPARE(p.journal.erreurs(),
                 (QStringList{"(2) Modem, commande ATDT0999999999[13]", "(2) attendu : [13][10]CONNECT",
                              "(2) reçu : [13][10]NO CARR", "(2) Numérotation impossible"}));
    }

    // An answer counts until the end of the time limit, 30 hundredths for the local terminal, and
    // not a millisecond later; a reception that gets nothing has waited exactly its limit.
    void limiteDeReception_data() {
        QTest::addColumn<int>("retard"); // ms before the terminal answers
        QTest::addColumn<QString>("etat");
        QTest::addColumn<int>("attente"); // ms the reception lasted
        QTest::newRow("aussitôt") << 0 << "Oui" << 0;
        QTest::newRow("avant la limite") << 120 << "Oui" << 120;
        QTest::newRow("à la limite") << 300 << "Oui" << 300;
        // One millisecond past the 300 ms limit, the reception gives up at exactly 300 and reports
        // Non.
        QTest::newRow("après la limite") << 301 << "Non" << 300;
    }
    void limiteDeReception() {
        QFETCH(int, retard);
        QFETCH(QString, etat);
        QFETCH(int, attente);
        demarrer({"--delay", QString::number(retard)});
        Poste& p = *m_poste;
        p.journal.setPause(0);
        // Times are taken on the simulator's clock, so the waited milliseconds compare exactly.
        const qint64 avant = SimulateurInterne::maintenantMs();
        // The read goes straight to the link without hooking; when answered, it brings one zero
        // byte.
        p.liaison.LireMemoire(10040, 1);
        QCOMPARE(SimulateurInterne::maintenantMs() - avant, qint64(attente));
        QCOMPARE(Texte(p.liaison.etat()), etat);
        if (etat == "Non")
            QCOMPARE(p.journal.erreurs(), QStringList{"(1) Pas de réception"});
        else
            QCOMPARE(p.liaison.DonneesLues(), QByteArray(1, '\0'));
    }

    void pannes_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("accroche");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QString>("erreur");
        // The rows cover all answers dropped, every control byte corrupted, the hook command C1
        // refused, the read at 10040 refused, and only the second answer lost after the hook
        // succeeded.
        QTest::newRow("pas de réponse") << QStringList{"--drop", "all"} << false << "Non"
                                        << "(1) Impossible d'accrocher le terminal";
        QTest::newRow("octet de contrôle faux") << QStringList{"--corrupt", "all"} << false << "Erreur"
                                                << "(1) Bonne longueur reçue mais contenu mauvais";
        QTest::newRow("accrochage refusé") << QStringList{"--refuse", "C1"} << false << "Erreur"
                                           << "(1) Le terminal n'a pas compris le message";
        QTest::newRow("lecture refusée") << QStringList{"--refuse", "DR:10040"} << true << "Erreur"
                                         << "(1) Le terminal n'a pas compris le message";
        QTest::newRow("réponse perdue") << QStringList{"--drop", "2"} << true << "Non"
                                        << "(1) Pas de réception";
    }
    void pannes() {
        QFETCH(QStringList, options);
        QFETCH(bool, accroche);
        QFETCH(QString, etat);
        QFETCH(QString, erreur);
        demarrer(options);
        Poste& p = *m_poste;
        p.commandes.AccrocherTerminal();
        // When the hook succeeds, the flag read is the step that meets the fault, and PRE_QT then
        // carries its state.
        if (accroche) {
            QCOMPARE(p.pointeuse.PRE_QT, EtatEtape::Oui);
            p.commandes.LireFlag();
        }
        QCOMPARE(Texte(p.pointeuse.PRE_QT), etat);
        QVERIFY2(p.journal.erreurs().contains(erreur), qPrintable(p.journal.erreurs().join('\n')));
        // A failed hook ends the error list with this line, after the cause.
        if (!accroche)
            QCOMPARE(p.journal.erreurs().last(), QStringLiteral("(1) Impossible d'accrocher le terminal"));
    }
};

QTEST_GUILESS_MAIN(TstPointeuseSim)
#include "tst_pointeuse_sim.moc"
