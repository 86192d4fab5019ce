/*
 * Tests CommandesTerminal against a FauxTerminal. Each test builds a Banc that wires the fake
 * device, a Journal and a Liaison on port 1 to a PointeuseQT and a ValeursTransfert. It drives one
 * or more commands, then checks the frames sent, the reads and writes of the fake memory, the
 * journal's actions and errors, and the status columns. reponsesForcees scripts the device's
 * answers in order, an empty Reponse being a silence, and refus lists commands the fake refuses.
 * The wait function is replaced by one that returns at once, so no test sleeps. A few tests call
 * pure helpers directly: text folding, name and message lists, percentages.
 */
#include "employes.h"
#include "horlogefixe.h"
#include "kadtemp.h"
#include "punches/dates.h"
#include "store/origine.h"
#include "terminal/attente.h"
#include "terminal/commandes.h"
#include "terminal/journal.h"
#include "terminal/liaison.h"
#include "tst_fauxterminal.h"

#include <QFile>
#include <QTest>

using Reponse = std::optional<QByteArray>;
// Lets QTest data columns hold an optional answer and a step status.
Q_DECLARE_METATYPE(Reponse)
Q_DECLARE_METATYPE(EtatEtape)

namespace {
// A terminal on COM1 with its operations, as a transfer run holds them.
struct Banc {
    FauxTerminal comm;
    Journal journal;
    Liaison liaison{comm, journal};
    PointeuseQT pointeuse;
    ValeursTransfert valeurs;
    CommandesTerminal commandes{liaison, pointeuse, valeurs};
    // The terminal starts hooked (Oui) on port 1, so the commands run without hooking it first.
    Banc() {
        liaison.noterPortOuvert(1);
        pointeuse.NUM_QT = 3;
        pointeuse.PRE_QT = EtatEtape::Oui;
        liaison.noterEtat(EtatEtape::Oui);
    }
    void ecrireMemoire(int adresse, const QByteArray& octets) {
        comm.memoire.replace(adresse, octets.size(), octets);
    }
};

QByteArray Octets(const char* hexa) {
    return QByteArray::fromHex(hexa);
}
} // namespace

class TstCommandes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Pauses return at once; cleanupTestCase puts the default back.
        InstallerAttente([](int, bool) {});
    }
    void cleanupTestCase() { InstallerAttente({}); }

    void accrochage_data() {
        QTest::addColumn<QList<Reponse>>("reponses");
        QTest::addColumn<int>("essais");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QStringList>("erreurs");
        // With no forced answer, the fake answers properly on the first try.
        QTest::newRow("du premier coup") << QList<Reponse>{} << 1 << "Oui" << QStringList();
        QTest::newRow("après deux silences et un refus")
            << QList<Reponse>{Reponse(), Reponse(), Reponse(FauxTerminal::refuse())} << 4 << "Oui"
            << QStringList{"(1) Le terminal n'a pas compris le message"};
        // Each kind of bad answer logs its own error and costs one attempt; the fourth try
        // succeeds.
        QTest::newRow("trame fausse puis longueur fausse")
            << QList<Reponse>{Reponse(Octets("0E0201060F05")), Reponse(Octets("0E0101")),
                              Reponse(QByteArray(128, 'x'))}
            << 4 << "Oui"
            << QStringList{"(1) Bonne longueur reçue mais contenu mauvais",
                           "(1) Longueur reçue <> longueur codée",
                           "(1) La longueur reçue n'était pas celle attendue"};
        // Ten silences use up every attempt, and the status becomes Non.
        QTest::newRow("dix silences") << QList<Reponse>(10, Reponse()) << 10 << "Non"
                                      << QStringList{"(1) Impossible d'accrocher le terminal"};
    }
    void accrochage() {
        QFETCH(QList<Reponse>, reponses);
        QFETCH(int, essais);
        QFETCH(QString, etat);
        QFETCH(QStringList, erreurs);
        Banc b;
        // The pause is set beforehand and checked unchanged at the end, so hooking must restore
        // it.
        b.journal.setPause(3);
        b.comm.reponsesForcees = reponses;
        b.commandes.AccrocherTerminal();
        QCOMPARE(b.comm.envois.size(), essais);
        for (const QByteArray& envoi : b.comm.envois)
            QCOMPARE(envoi, Octets("02010243310371"));
        QCOMPARE(Texte(b.liaison.etat()), etat);
        QCOMPARE(Texte(b.pointeuse.PRE_QT), etat);
        QCOMPARE(b.journal.erreurs(), erreurs);
        QCOMPARE(b.journal.actions().first(), QStringLiteral("(1) Accrochage du terminal"));
        if (etat == "Oui") QCOMPARE(b.journal.actions().last(), QStringLiteral("(1) Terminal accroché"));
        QVERIFY(!b.liaison.silencieuse());
        QCOMPARE(b.journal.pause(), 3);
    }

    void accrochageSilencieuxSurErreurSysteme() {
        Banc b;
        // Sends fail at system level: all ten attempts are made, but only the final error is
        // logged, none per attempt.
        b.comm.envoiOk = false;
        b.commandes.AccrocherTerminal();
        QCOMPARE(b.comm.envois.size(), 10);
        QCOMPARE(b.journal.erreurs(), QStringList{"(1) Impossible d'accrocher le terminal"});
    }

    void liberation() {
        Banc b;
        b.comm.reponsesForcees = {Reponse()};
        b.commandes.LibererTerminal();
        // Even a silent answer to the release ends with the terminal released and the status Non.
        QCOMPARE(b.comm.charges(), QList<QByteArray>{"C0"});
        QCOMPARE(b.journal.actions().last(), QStringLiteral("(1) Terminal libéré"));
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Non);
    }

    void affichages() {
        Banc b;
        b.commandes.AfficherCommunications();
        b.commandes.AfficherMiseALHeure();
        b.commandes.AfficherTransfert();
        const QList<QByteArray> attendues{"A1 Communications ", "A2  en cours ...  ", "A1 Mise a l'heure ",
                                          "A2  en cours ...  ", "A1   Transfert    ", "A2  en cours ...  "};
        // The texts are padded with spaces, so every payload is 18 bytes.
        QCOMPARE(b.comm.charges(), attendues);
        for (const QByteArray& c : b.comm.charges())
            QCOMPARE(c.size(), 18);
        QVERIFY(b.journal.actions().contains("(1) Affiche message de mise à l'heure"));
    }

    void affichageGardeLEtatDeLaDerniereCommande() {
        Banc b;
        // AfficherTransfert sends two commands and keeps the status of the second. It is Non when
        // the second is silent, even though the first was accepted, and Oui in the reverse case.
        b.comm.reponsesForcees = {Reponse(FauxTerminal::accepte()), Reponse()};
        b.commandes.AfficherTransfert();
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Non);
        b.comm.reponsesForcees = {Reponse(), Reponse(FauxTerminal::accepte())};
        b.commandes.AfficherTransfert();
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Oui);
    }

    void version_data() {
        QTest::addColumn<Reponse>("reponse");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QString>("ver");
        QTest::addColumn<QString>("erreur");
        // The version's two bytes show as a letter and the second byte in hexadecimal: 0x21 gives
        // "21".
        QTest::newRow("lue") << Reponse(FauxTerminal::trameReponse("K\x21")) << "Oui"
                             << "K 21"
                             << "";
        QTest::newRow("rien") << Reponse() << "Non"
                              << ""
                              << "(1) Pas de réception";
        QTest::newRow("refus") << Reponse(FauxTerminal::refuse()) << "Erreur"
                               << ""
                               << "(1) Le terminal n'a pas compris le message";
        // A frame of an acceptance's length is still the wrong content for a version, so it counts
        // as a bad frame with status Erreur.
        QTest::newRow("six octets acceptés") << Reponse(FauxTerminal::accepte()) << "Erreur"
                                             << ""
                                             << "(1) Bonne longueur reçue mais contenu mauvais";
        QTest::newRow("sept octets faux") << Reponse(Octets("0E01024B210F00")) << "Erreur"
                                          << ""
                                          << "(1) Bonne longueur reçue mais contenu mauvais";
        // A frame whose length differs from the length it declares gets its own error.
        QTest::newRow("autre longueur") << Reponse(FauxTerminal::trameReponse("K\x21\x01")) << "Erreur"
                                        << ""
                                        << "(1) Longueur reçue <> longueur codée";
    }
    void version() {
        QFETCH(Reponse, reponse);
        QFETCH(QString, etat);
        QFETCH(QString, ver);
        QFETCH(QString, erreur);
        Banc b;
        b.comm.reponsesForcees = {reponse};
        b.commandes.LireVersion();
        QCOMPARE(b.comm.envois, QList<QByteArray>{Octets("02010256450310")});
        QCOMPARE(Texte(b.pointeuse.PRE_QT), etat);
        QCOMPARE(b.pointeuse.VER_QT, ver);
        QCOMPARE(b.journal.erreurs(), erreur.isEmpty() ? QStringList() : QStringList{erreur});
    }

    void flagEtOctetsDeTest() {
        Banc b;
        // Values are planted in the fake memory; each read must ask for exactly one byte at its
        // address.
        b.ecrireMemoire(10040, Octets("05"));
        b.ecrireMemoire(10045, Octets("99"));
        b.ecrireMemoire(16375, Octets("AA"));
        b.commandes.LireFlag();
        QCOMPARE(b.valeurs.Flag, quint8(0x05));
        b.commandes.LireOctetsTest();
        QCOMPARE(b.valeurs.OctetTest1, quint8(0x99));
        QCOMPARE(b.valeurs.OctetTest2, quint8(0xAA));
        QCOMPARE(b.comm.lectures(), (QList<QPair<int, int>>{{10040, 1}, {10045, 1}, {16375, 1}}));
    }

    void octetDeTestIlliblePasIntact() {
        Banc b;
        b.ecrireMemoire(10045, Octets("99"));
        b.ecrireMemoire(16375, Octets("AA"));
        // The first read is silent: OctetTest1 keeps its old value, the second read still happens,
        // and the status stays Oui.
        b.comm.reponsesForcees = {Reponse()};
        b.commandes.LireOctetsTest();
        QVERIFY(b.valeurs.OctetTest1 != 0x99);
        QCOMPARE(b.valeurs.OctetTest2, quint8(0xAA));
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Oui);
    }

    void poserEtOterLeFlag() {
        Banc b;
        // PoserFlag sets one bit by reading and writing back, and OterFlag clears it, keeping the
        // other bits: 0x81 becomes 0x83 and then 0x81 again.
        b.ecrireMemoire(10040, Octets("81"));
        b.commandes.PoserFlag();
        QCOMPARE(b.comm.memoire.at(10040), '\x83');
        b.commandes.OterFlag();
        QCOMPARE(b.comm.memoire.at(10040), '\x81');
        QCOMPARE(b.journal.actions().count("(1) Ecriture flag"), 2);
    }

    // A step the terminal fails stops the operation where the failure leaves it: no write
    // after a read that failed, no release of a clock never held, but always the release of one
    // that was held; the column keeps the status of the failure.
    void echecsForces_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<Reponse>>("reponses");
        QTest::addColumn<QList<QByteArray>>("refus");
        QTest::addColumn<int>("envois");
        QTest::addColumn<bool>("horlogeRelachee");
        QTest::addColumn<EtatEtape>("etat");
        // The read of the flag is silent, so no write follows; the read is the only frame.
        QTest::newRow("flag non écrit si la lecture échoue")
            << "PoserFlag" << QList<Reponse>{Reponse()} << QList<QByteArray>() << 1 << false
            << EtatEtape::Non;
        // The time write is refused, so there is no hold to release and only one frame goes out.
        QTest::newRow("mise à l'heure refusée ne relâche pas")
            << "EcrireHeure" << QList<Reponse>() << QList<QByteArray>{"DW"} << 1 << false
            << EtatEtape::Erreur;
        // Three frames: the write before the read, the refused read, and the release, which must
        // still follow.
        QTest::newRow("lecture de l'heure échouée relâche l'horloge")
            << "LireHeure" << QList<Reponse>() << QList<QByteArray>{"DR"} << 3 << true << EtatEtape::Erreur;
        // Six accepted answers and then a silence: the seventh list write fails, so no name is
        // written and 7 frames go out in all.
        QList<Reponse> septiemeSansReponse(6, Reponse(FauxTerminal::accepte()));
        septiemeSansReponse.append(Reponse());
        QTest::newRow("textes non écrits si la liste échoue")
            << "EcrireNoms" << septiemeSansReponse << QList<QByteArray>() << 7 << false << EtatEtape::Non;
    }
    void echecsForces() {
        QFETCH(QString, operation);
        QFETCH(QList<Reponse>, reponses);
        QFETCH(QList<QByteArray>, refus);
        QFETCH(int, envois);
        QFETCH(bool, horlogeRelachee);
        QFETCH(EtatEtape, etat);
        HorlogeFixe horloge(QDateTime(QDate(2008, 3, 12), QTime(14, 30, 5)));
        Banc b;
        b.comm.reponsesForcees = reponses;
        b.comm.refus = refus;
        if (operation == "PoserFlag")
            b.commandes.PoserFlag();
        else if (operation == "EcrireHeure")
            b.commandes.EcrireHeure();
        else if (operation == "LireHeure")
            b.commandes.LireHeure();
        else
            b.commandes.EcrireNoms({{1, "A"}, {2, "B"}});
        QCOMPARE(b.comm.envois.size(), envois);
        const auto relache = qMakePair(16376, Octets("00"));
        // The release is a zero byte written to 16376, and it must be the last write whenever it
        // is expected.
        QCOMPARE(!b.comm.ecritures().isEmpty() && b.comm.ecritures().last() == relache, horlogeRelachee);
        QCOMPARE(b.pointeuse.PRE_QT, etat);
        // A failed step leaves the terminal's time column empty.
        QVERIFY(b.pointeuse.HEU_T_QT.isEmpty());
    }

    void miseALHeure_data() {
        QTest::addColumn<QDateTime>("pc");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("mercredi") << QDateTime(QDate(2008, 3, 12), QTime(14, 30, 5))
                                  << Octets("8006301403120308");
        QTest::newRow("dimanche : jour 7")
            << QDateTime(QDate(2008, 3, 16), QTime(9, 5, 0)) << Octets("8001050907160308");
        QTest::newRow("une seconde avant minuit : le lendemain")
            << QDateTime(QDate(2008, 3, 15), QTime(23, 59, 59)) << Octets("8000000007160308");
        QTest::newRow("réveillon") << QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59))
                                   << Octets("8000000005010110");
    }
    // The time written comes from HorlogeFixe. A second write of zero to the same address follows,
    // so there are exactly two writes.
    void miseALHeure() {
        QFETCH(QDateTime, pc);
        QFETCH(QByteArray, octets);
        HorlogeFixe horloge(pc);
        Banc b;
        b.commandes.EcrireHeure();
        const auto ecritures = b.comm.ecritures();
        QCOMPARE(ecritures.size(), 2);
        QCOMPARE(ecritures.at(0).first, 16376);
        QCOMPARE(ecritures.at(0).second, octets);
        // The first payload is a memory write whose address bytes are 16376 in hexadecimal, 3F F8.
        QCOMPARE(b.comm.charges().first().left(4), QByteArray("DW\x3F\xF8"));
        QCOMPARE(ecritures.at(1), qMakePair(16376, Octets("00")));
        QCOMPARE(b.journal.actions().first(), QStringLiteral("(1) Ecriture heure"));
    }

    void eteHiver_data() {
        QTest::addColumn<QString>("choix");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("heure");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("été") << "E" << QDate(2008, 3, 30) << 2 * 60 << Octets("00023083");
        QTest::newRow("été le 29/03, 00:30") << "E" << QDate(2009, 3, 29) << 30 << Octets("30002983");
        QTest::newRow("hiver") << "H" << QDate(2008, 10, 26) << 3 * 60 << Octets("00032610");
        QTest::newRow("hiver en décembre") << "H" << QDate(2008, 12, 7) << 23 * 60 + 59 << Octets("59230712");
        QTest::newRow("sans") << "S" << QDate(2008, 3, 30) << 60 << Octets("00000000");
    }
    void eteHiver() {
        QFETCH(QString, choix);
        QFETCH(QDate, date);
        QFETCH(int, heure);
        QFETCH(QByteArray, octets);
        Banc b;
        // The choice letter becomes the enum value of its index in "LSEH", so E gives 2 and H
        // gives 3.
        b.valeurs.ChoixEteHiver = EteHiver(QStringLiteral("LSEH").indexOf(choix));
        b.valeurs.DateEteHiver = DateDe(date);
        b.valeurs.HeureEteHiver = heure;
        b.commandes.EcrireEteHiver();
        // All four bytes go out in one write.
        QCOMPARE(b.comm.ecritures(), (QList<QPair<int, QByteArray>>{{10046, octets}}));
        QCOMPARE(b.journal.actions().first(), QStringLiteral("(1) Ecriture registres été/hiver"));
    }

    void eteHiverLaisseNEnvoieRien() {
        Banc b;
        // Laisser sends nothing and leaves the status as it was.
        b.liaison.noterEtat(EtatEtape::Oui);
        b.valeurs.ChoixEteHiver = EteHiver::Laisser;
        b.commandes.EcrireEteHiver();
        QVERIFY(b.comm.envois.isEmpty());
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Oui);
    }

    void lectureEteHiver_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("eh");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("heure");
        QTest::newRow("été") << Octets("30002883") << QStringLiteral("Eté: +1h") << "28/03"
                             << "00:30";
        QTest::newRow("hiver") << Octets("00032610") << QStringLiteral("Hiv: -1h") << "26/10"
                               << "03:00";
        QTest::newRow("sans") << Octets("00000000") << QStringLiteral("Sans") << "----"
                              << "----";
    }
    void lectureEteHiver() {
        QFETCH(QByteArray, octets);
        QFETCH(QString, eh);
        QFETCH(QString, date);
        QFETCH(QString, heure);
        Banc b;
        b.ecrireMemoire(10046, octets);
        b.commandes.LireEteHiver();
        QCOMPARE(b.comm.lectures(), (QList<QPair<int, int>>{{10046, 4}}));
        QCOMPARE(b.pointeuse.EH_QT, eh);
        QCOMPARE(b.pointeuse.EH_D_QT, date);
        QCOMPARE(b.pointeuse.EH_H_QT, heure);
    }

    void lectureHeure() {
        HorlogeFixe horloge(QDateTime(QDate(2008, 3, 12), QTime(14, 30, 5)));
        Banc b;
        // The planted terminal time is expected to read seven seconds behind the PC's fixed time.
        b.ecrireMemoire(16377, Octets("58291403120308"));
        b.commandes.LireHeure();
        // Reading the time is framed by two writes to 16376, the second one releasing the clock.
        QCOMPARE(b.comm.ecritures(),
                 (QList<QPair<int, QByteArray>>{{16376, Octets("40")}, {16376, Octets("00")}}));
        QCOMPARE(b.comm.lectures(), (QList<QPair<int, int>>{{16377, 7}}));
        QCOMPARE(b.pointeuse.HEU_T_QT, QStringLiteral("14:29:58"));
        QCOMPARE(b.pointeuse.DAT_T_QT, QStringLiteral("12/03/08"));
        QCOMPARE(b.pointeuse.HEU_P_QT, QStringLiteral("14:30:05"));
        QCOMPARE(b.pointeuse.DAT_P_QT, QStringLiteral("12/03/08"));
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Oui);
    }

    void selectionAffichage_data() {
        QTest::addColumn<QString>("ligne1");
        QTest::addColumn<QString>("ligne2");
        QTest::addColumn<int>("octet");
        QTest::newRow("D N") << "D"
                             << "N" << 0x14;
        QTest::newRow("C C") << "C"
                             << "C" << 0x22;
        QTest::newRow("N rien") << "N"
                                << " " << 0x40;
        QTest::newRow("autres") << "X"
                                << "D" << 0x00;
    }
    // Each pair is checked through CalculerSelectionAffichage, then written as one byte at a
    // single address.
    void selectionAffichage() {
        QFETCH(QString, ligne1);
        QFETCH(QString, ligne2);
        QFETCH(int, octet);
        QCOMPARE(int(CalculerSelectionAffichage(ligne1, ligne2)), octet);
        Banc b;
        b.valeurs.SelectionAffichage = static_cast<quint8>(octet);
        b.commandes.EcrireSelectionAffichage();
        QCOMPARE(b.comm.ecritures(), (QList<QPair<int, QByteArray>>{{10050, QByteArray(1, char(octet))}}));
    }

    void messageGeneral() {
        Banc b;
        b.pointeuse.MES_QT = "Bonjour, glissez votre carte ...";
        b.commandes.EcrireMessageGeneral();
        // The message is cut into 16-byte pieces at addresses 16 apart; the third write holds only
        // three spaces.
        QCOMPARE(b.comm.ecritures(),
                 (QList<QPair<int, QByteArray>>{
                     {8193, "Bonjour, glissez"}, {8209, " votre carte ..."}, {8225, "   "}}));
        // Clearing envois empties the history, so ecritures() then lists only the second call's
        // writes.
        b.comm.envois.clear();
        b.pointeuse.MES_QT = "Court";
        b.commandes.EcrireMessageGeneral();
        // A short message is padded with spaces to 16 bytes, and the second piece is all spaces.
        QCOMPARE(b.comm.ecritures().at(0).second, QByteArray("Court           "));
        QCOMPARE(b.comm.ecritures().at(1).second, QByteArray(16, ' '));
    }

    void textes_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("plie");
        // Only lowercase accented letters that have a plain form here are folded; capitals, ü and
        // ñ stay as they are.
        QTest::newRow("minuscules") << "éèêë ûù àâ îï ç ô"
                                    << "eeee uu aa ii c o";
        QTest::newRow("capitales inchangées") << "ÉLODIE Ça Û"
                                              << "ÉLODIE Ça Û";
        QTest::newRow("autres") << "Noël-Müller ñ"
                                << "Noel-Müller ñ";
    }
    void textes() {
        QFETCH(QString, texte);
        QFETCH(QString, plie);
        QCOMPARE(PlierAccents(texte), plie);
    }

    void texteNom() {
        // The result is always 16 characters. A long name is cut and the first name is lost; a
        // short one is followed by the first name and padding.
        QCOMPARE(TexteNom("DUPONT-MARTINEZ     ", "Jean"), QStringLiteral("DUPONT-MARTINEZ "));
        QCOMPARE(TexteNom("LI", "Bo"), QStringLiteral("LI Bo           "));
    }

    void listes() {
        QList<PERSONNEL> employes;
        for (int carte = 1; carte <= 51; ++carte)
            employes.append(Employe(carte, QStringLiteral("NOM%1").arg(carte), "Prénom"));
        // 51 staff give at most 50 names, the first 50 in order.
        QCOMPARE(ListeNoms(employes, 1).size(), 50);
        QCOMPARE(ListeNoms(employes, 1).last().carte, 50);

        employes = {Employe(7, "A", {}), Employe(8, "B", {}), Employe(9, "C", {}), Employe(10, "D", {}),
                    Employe(11, "E", {})};
        employes[1].AUTORISATION[2] = 0; // not on terminal 3
        const qint32 aujourdhui = DateDe(QDate(2008, 3, 12));
        for (PERSONNEL& p : employes) {
            p.MESSAGE = "Bon anniversaire";
            p.PREMIER_JOUR = aujourdhui;
            p.DERNIER_JOUR = aujourdhui;
        }
        employes[2].MESSAGE = "   ";
        employes[3].PREMIER_JOUR = aujourdhui + 1;
        employes[4].DERNIER_JOUR = aujourdhui - 1;
        // Card 8 is not allowed on terminal 3, so 4 names remain.
        QCOMPARE(ListeNoms(employes, 3).size(), 4);
        // On terminal 3 only card 7 has a message today: 8 is not allowed, 9's message is blank,
        // 10 starts tomorrow and 11 ended yesterday.
        QCOMPARE(ListeMessages(employes, 3, aujourdhui), (ListeCartes{{7, "Bon anniversaire"}}));
        // Card 8 is allowed on terminal 2, so cards 7 and 8 remain.
        QCOMPARE(ListeMessages(employes, 2, aujourdhui).size(), 2);
    }

    void nomsEcrits() {
        Banc b;
        QList<PERSONNEL> employes;
        for (int carte = 101; carte <= 151; ++carte)
            employes.append(Employe(carte, "DUPONT-MARTINEZ", QStringLiteral("Hélène")));
        // Card 1234 sorts last, so it is the 51st and falls outside the 50.
        employes[0].CARTE = 1234;
        std::sort(employes.begin(), employes.end(), [](auto& a, auto& c) { return a.CARTE < c.CARTE; });
        b.journal.setPause(10);
        QList<int> pauses;
        // Records the pause in force at each journal action, to check that only the first action
        // uses the pause that was set.
        QObject::connect(&b.journal, &Journal::actionAjoutee, [&] { pauses.append(b.journal.pause()); });
        b.commandes.EcrireNoms(ListeNoms(employes, 3));
        const auto ecritures = b.comm.ecritures();
        // Seven list writes (six of 16 bytes, then one at 9224), followed by one 16-byte name per
        // staff member: 7 + 50.
        QCOMPARE(ecritures.size(), 7 + 50);
        for (int k = 0; k < 6; ++k)
            QCOMPARE(ecritures.at(k).first, 9128 + 16 * k);
        QCOMPARE(ecritures.at(6), qMakePair(9224, Octets("01500151")));
        QCOMPARE(b.comm.memoire.mid(9128, 4), Octets("01020103"));
        QCOMPARE(b.comm.memoire.mid(9128 + 98, 2), Octets("0151")); // card 1234 comes 51st: left out
        QCOMPARE(ecritures.at(7).first, 9228);
        QCOMPARE(ecritures.last().first, 9228 + 16 * 49);
        QCOMPARE(b.comm.memoire.mid(9228, 16), QByteArray("DUPONT-MARTINEZ "));
        // The pause is back to 10 after the bulk writes.
        QCOMPARE(b.journal.pause(), 10);
        QCOMPARE(pauses.first(), 10);
        QCOMPARE(pauses.mid(1), QList<int>(pauses.size() - 1, 0)); // no pause during the bulk writes
        QCOMPARE(b.journal.actions().first(), QStringLiteral("(1) Ecriture des noms"));
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Oui);
    }

    void messagesEcritsPlies() {
        Banc b;
        b.commandes.EcrireMessagesPersonnels({{42, "Réunion à 9h"}, {9999, "Congés payés"}});
        QCOMPARE(b.comm.memoire.mid(8228, 6), Octets("004299990000"));
        QCOMPARE(b.comm.memoire.mid(8328, 16), QByteArray("Reunion a 9h    "));
        QCOMPARE(b.comm.memoire.mid(8344, 16), QByteArray("Conges payes    "));
        // Nine writes in all for two messages; the texts are folded and padded to 16 bytes.
        QCOMPARE(b.comm.ecritures().size(), 9);
        QCOMPARE(b.journal.actions().first(), QStringLiteral("(1) Ecriture messages personnels"));
    }

    void listeVide() {
        Banc b;
        // Memory is filled with a marker first, so the test can see the empty list overwrite the
        // list area with zeros.
        b.comm.memoire.replace(9128, 100, QByteArray(100, '\x77'));
        b.commandes.EcrireNoms({});
        // An empty list still sends all seven list writes.
        QCOMPARE(b.comm.ecritures().size(), 7);
        QCOMPARE(b.comm.memoire.mid(9128, 100), QByteArray(100, '\0'));
    }

    void statistiques_data() {
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("adresse");
        QTest::newRow("pointeur A") << 0x01 << 10041;
        QTest::newRow("pointeur B") << 0x02 << 10043;
    }
    void statistiques() {
        QFETCH(int, flag);
        QFETCH(int, adresse);
        Banc b;
        // The flag picks the pointer: 0x01 reads two bytes at 10041, 0x02 reads two at 10043.
        b.ecrireMemoire(10040, QByteArray(1, char(flag)));
        b.ecrireMemoire(10041, Octets("27602800"));
        b.commandes.LireStatistiquesMemoire();
        QCOMPARE(b.comm.lectures(), (QList<QPair<int, int>>{{10040, 1}, {adresse, 2}}));
        // The four planted bytes give pointer A as 0x2760 and pointer B as 0x2800.
        QCOMPARE(b.valeurs.PointeurMemoire, adresse == 10041 ? 0x2760 : 0x2800);
        QCOMPARE(b.journal.actions().first(), QStringLiteral("(1) Lecture statistiques mémoire"));
    }

    void transfert_data() {
        QTest::addColumn<int>("octets");
        QTest::addColumn<int>("pointeur");
        QTest::addColumn<int>("lectures");
        QTest::addColumn<QString>("transfere");
        // From 10051 up to 16375 the memory holds 6324 bytes, and each read takes at most 15. So
        // 12 bytes need one read, 31 need 15 + 15 + 1, and 6324 need 421 full reads and one of 9,
        // 422 in all. The percent is octets over 6324: 12 / 6324 gives 0.19 %.
        QTest::newRow("douze octets") << 12 << 10051 + 12 << 1 << "  0.19 %";
        QTest::newRow("trente et un octets") << 31 << 10051 + 31 << 3 << "  0.49 %";
        QTest::newRow("mémoire pleine") << 6324 << 16375 << 422 << "100.00 %";
        // A pointer past 16375 is bounded to 16375.
        QTest::newRow("pointeur au-delà : borné") << 6324 << 20000 << 422 << "100.00 %";
        // An empty memory makes no read and leaves the percent empty.
        QTest::newRow("vide") << 0 << 10051 << 0 << "";
    }
    void transfert() {
        QFETCH(int, octets);
        QFETCH(int, pointeur);
        QFETCH(int, lectures);
        QFETCH(QString, transfere);
        KadTemp kad;
        HorlogeFixe horloge(QDateTime(QDate(2008, 3, 20), QTime(10, 0)));
        const QString origine = kad.chemin("Origin00.txt");
        {
            QFile f(origine);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("0001,01/03/2008,08.00,01\r\n");
        }
        FichierOrigine fichier(origine);
        Banc b;
        b.commandes.setFichierOrigine(&fichier);
        // The first 12 bytes are the three records checked in the file below; filler records of
        // three bytes follow, cut to the length under test.
        QByteArray memoire = Octets("CB0803121430012345C23167");
        while (memoire.size() < octets)
            memoire += Octets("C20042"); // minute 00, card low 42
        memoire.truncate(octets);
        b.ecrireMemoire(10051, memoire);
        b.ecrireMemoire(16375, Octets("AA"));
        b.valeurs.PointeurMemoire = pointeur;
        QList<int> progres;
        int redessins = 0;
        b.commandes.progression = [&](int p) { progres.append(p); };
        b.commandes.redessiner = [&] { ++redessins; };
        b.commandes.TransfererMemoire();
        fichier.fermer();

        const auto lues = b.comm.lectures();
        QCOMPARE(lues.size(), lectures);
        int adresse = 10051;
        for (const auto& [a, n] : lues) {
            QCOMPARE(a, adresse);
            QVERIFY(n >= 1 && n <= 15);
            adresse += n;
        }
        QVERIFY(adresse <= 16375);
        // The reads cover exactly the bytes up to the pointer, bounded to 16375.
        QCOMPARE(adresse, qMin(pointeur, 16375));
        // One redraw per read. Progress starts at 0 and ends at -1, with 100 just before the end
        // whenever anything was read.
        QCOMPARE(redessins, lectures);
        QCOMPARE(progres.first(), 0);
        QCOMPARE(progres.last(), -1);
        if (lectures > 0) QCOMPARE(progres.at(progres.size() - 2), 100);
        QCOMPARE(b.pointeuse.MEM_T_QT, transfere);
        QVERIFY(b.valeurs.TransfertComplet);
        // A complete transfer ends with the C0 payload, the same one the release sends.
        QCOMPARE(b.comm.charges().last(), QByteArray("C0"));
        QVERIFY(b.journal.actions().contains("Vérification et écriture des pointages"));

        QFile f(origine);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contenu = f.readAll();
        const QList<QByteArray> lignes = contenu.split('\n');
        QCOMPARE(lignes.first(), QByteArray("0001,01/03/2008,08.00,01\r"));
        // Every line of the origin file is 25 bytes including its CR, and the earlier line stays
        // first.
        for (const QByteArray& l : lignes.mid(0, lignes.size() - 1))
            QCOMPARE(l.size(), 25);
        if (octets >= 12) {
            QCOMPARE(lignes.at(1), QByteArray("0123,12/03/2008,14.30,03\r"));
            QCOMPARE(lignes.at(2), QByteArray("0145,12/03/2008,14.30,03\r"));
            QCOMPARE(lignes.at(3), QByteArray("0167,12/03/2008,14.31,03\r"));
        } else {
            // With fewer than 12 bytes no record is complete: only the earlier line remains, plus
            // the empty piece after its newline.
            QCOMPARE(lignes.size(), 2);
        }
    }

    void transfertInterrompu() {
        KadTemp kad;
        HorlogeFixe horloge(QDateTime(QDate(2008, 3, 20), QTime(10, 0)));
        FichierOrigine fichier(kad.chemin("Origin00.txt"));
        Banc b;
        b.commandes.setFichierOrigine(&fichier);
        b.ecrireMemoire(10051, Octets("CB0803121430012345C23167"));
        b.valeurs.PointeurMemoire = 10051 + 40;
        // The first read gets an answer and the second a silence, so the transfer stops partway.
        b.comm.reponsesForcees = {Reponse(FauxTerminal::trameReponse("\x06" + QByteArray(15, '\0'))),
                                  Reponse()};
        QList<int> progres;
        b.commandes.progression = [&](int p) { progres.append(p); };
        b.journal.setPause(10);
        b.commandes.TransfererMemoire();
        QVERIFY(!b.valeurs.TransfertComplet);
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Non);
        QCOMPARE(progres.last(), -1);
        QCOMPARE(b.journal.pause(), 10);
        // An interrupted transfer leaves no origin file and never sends the final C0.
        QVERIFY(!QFile::exists(kad.chemin("Origin00.txt")));
        QVERIFY(!b.comm.charges().contains("C0"));
    }

    void pointeurAvantLaMemoireRefuse() {
        KadTemp kad;
        FichierOrigine fichier(kad.chemin("Origin00.txt"));
        Banc b;
        b.commandes.setFichierOrigine(&fichier);
        // A pointer below the memory's start at 10051 is refused before anything is sent.
        b.valeurs.PointeurMemoire = 10000;
        b.commandes.TransfererMemoire();
        QVERIFY(b.comm.envois.isEmpty());
        QVERIFY(!b.valeurs.TransfertComplet);
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Erreur);
        QCOMPARE(b.journal.erreurs().size(), 1);
    }

    void fichierInaccessible() {
        KadTemp kad;
        HorlogeFixe horloge(QDateTime(QDate(2008, 3, 20), QTime(10, 0)));
        // The origin file's directory does not exist, so writing the file fails.
        FichierOrigine fichier(kad.chemin("absent/Origin00.txt"));
        Banc b;
        b.commandes.setFichierOrigine(&fichier);
        b.ecrireMemoire(10051, Octets("CB08031214300123"));
        b.valeurs.PointeurMemoire = 10051 + 8;
        b.commandes.TransfererMemoire();
        QVERIFY(!b.valeurs.TransfertComplet);
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Erreur);
        QVERIFY(b.journal.erreurs().last().startsWith("(1) Ecriture impossible"));
    }

    void resetEtFlags() {
        Banc b;
        b.commandes.EcrireFlagReset();
        b.commandes.ResetMemoire();
        b.commandes.EcrireOctetsTest();
        b.commandes.EcrireFlagFin();
        // The order is flag, reset, test bytes, end flag. The last payload is built with an
        // explicit length because it ends in a zero byte, where a plain string would stop.
        QCOMPARE(b.comm.charges(),
                 (QList<QByteArray>{"DW\x27\x38\x02", "DW\x27\x39\x27\x43\x27\x43", "KM", "DW\x27\x3D\x99",
                                    "DW\x3F\xF7\xAA", QByteArray("DW\x27\x38\x00", 5)}));
        QCOMPARE(b.journal.actions().count("(1) Ecriture flag"), 2);
        QVERIFY(b.journal.actions().contains("(1) Reset mémoire"));
        QVERIFY(b.journal.actions().contains("(1) Ecriture octets de test"));
    }

    void sansReset() {
        Banc b;
        // With SansReset, the list and message writes and the reset are all skipped: nothing is
        // sent, nothing is logged, and the statuses stay as they were.
        b.valeurs.SansReset = true;
        b.liaison.noterEtat(EtatEtape::Non);
        b.pointeuse.PRE_QT = EtatEtape::Non;
        b.commandes.EcrireSelectionAffichage();
        b.commandes.EcrireMessageGeneral();
        b.commandes.EcrireMessagesPersonnels({{1, "Message"}});
        b.commandes.EcrireNoms({{1, "Nom"}});
        b.commandes.ResetMemoire();
        QVERIFY(b.comm.envois.isEmpty());
        QVERIFY(b.journal.actions().isEmpty());
        QCOMPARE(b.liaison.etat(), EtatEtape::Non);
        QCOMPARE(b.pointeuse.PRE_QT, EtatEtape::Non);
        // The flag is still written around the (skipped) reset.
        b.commandes.EcrireFlagReset();
        b.commandes.EcrireFlagFin();
        QCOMPARE(b.comm.ecritures().size(), 2);
    }

    void pourcentages() {
        // Two decimals, right-aligned in 6 characters before " %".
        QCOMPARE(Pourcentage(100), QStringLiteral("100.00 %"));
        QCOMPARE(Pourcentage(0), QStringLiteral("  0.00 %"));
        QCOMPARE(Pourcentage(12.5), QStringLiteral(" 12.50 %"));
    }
};

QTEST_GUILESS_MAIN(TstCommandes)
#include "tst_commandes.moc"
