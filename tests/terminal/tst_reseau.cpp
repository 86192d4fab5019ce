// Terminals behind a serial device server, reached over real loopback TCP: the simulator's
// terminal served on a port the system chose (simulateurtcp.h), the transfer run and the link
// layer as they are. Punches go to disk exactly once; a refused, dropped or stalled connection
// is named in the error list and never costs a reset of punches that are not on disk.
#include "donneestemp.h"
#include "horlogefixe.h"
#include "kt2200-sim/serveurtcp.h"
#include "simulateurtcp.h"
#include "store/fichiers.h"
#include "store/origine.h"
#include "store/reindex.h"
#include "store/reseaux.h"
#include "store/sauvegarde.h"
#include "store/sqlite.h"
#include "terminal/collecte.h"
#include "terminal/commlnk.h"
#include "terminal/cycletransfert.h"
#include "terminal/journal.h"
#include "tst_simulation.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace simulation;

namespace {

const QString Hote = QStringLiteral("127.0.0.1");

// Terminal 2 behind the device server, terminal 1 not in use.
void Preparer(Donnees& d, quint16 port, quint8 protocole) {
    {
        FichiersAcquis fichiers(d, {&d.typmodem, &d.personnel, &d.parametre});
        d.typmodem.tampon = TypeHayes();
        QCOMPARE(d.typmodem.ajouter(), int(FichierOk));
        d.personnel.tampon = Employe(42, "DUPONT", "Jean");
        QCOMPARE(d.personnel.ajouter(), int(FichierOk));
        d.parametre.tampon = Parametre({{2, {}}});
        QCOMPARE(d.parametre.ajouter(), int(FichierOk));
    }
    AdressesReseau adresses;
    adresses[1] = {2, Hote, port, protocole};
    QVERIFY(EcrireReseaux(d, adresses));
}

// The simulator's punches ("0042,14/04/2008,07.58") as the transfer writes them for terminal 2.
QStringList LignesAttendues(const QStringList& pointages) {
    static const QRegularExpression forme(QStringLiteral(R"(^(\d+),(\d+)/(\d+)/(\d+),(\d+)\.(\d+)$)"));
    QStringList lignes;
    for (const QString& p : pointages) {
        const QRegularExpressionMatch m = forme.match(p);
        lignes.append(LigneOrigine(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                   m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), 2));
    }
    return lignes;
}

QStringList LignesOrigine(const Chemins& c) {
    QFile f(c.origine);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lignes = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    lignes.removeAll(QString());
    return lignes;
}

// Punches of 14/04/2008 from 07:00, a minute apart, cards 40 to 49 in turn.
QStringList Pointages(int nombre) {
    QStringList options;
    for (int i = 0; i < nombre; ++i)
        options << "--punch"
                << QStringLiteral("%1,14/04/2008,%2.%3")
                       .arg(40 + i % 10, 4, 10, QLatin1Char('0'))
                       .arg(7 + i / 60, 2, 10, QLatin1Char('0'))
                       .arg(i % 60, 2, 10, QLatin1Char('0'));
    return options;
}

// One run of the transfer window's work on the installation.
// The run's listener in these tests: the search's message boxes are answered by nobody.
struct SansMessage : SuiviTransfert {
    void message(const MessageBoite&) override {}
};

struct Passage {
    Journal journal;
    QStringList erreurs;
    PointeuseQT pointeuse;

    bool jouer(Donnees& d) {
        QObject::connect(&journal, &Journal::erreurAjoutee, [this](const QString& l) { erreurs.append(l); });
        journal.setPause(0);
        PARAMETRE p;
        {
            FichiersAcquis parametre(d, {&d.parametre});
            d.lirePremier(d.parametre);
            p = d.parametre.tampon;
        }
        CommLnk comm;
        SansMessage suivi;
        CycleTransfert cycle(comm, journal, d, p, &suivi);
        cycle.preparerComposant();
        const bool fait = cycle.rechercher() && cycle.transferer(DemandeTransfert{});
        if (!cycle.pointeuses().isEmpty()) pointeuse = cycle.pointeuses().first();
        cycle.fermerLiaison();
        return fait;
    }
    bool erreurContient(const QString& texte) const {
        for (const QString& l : erreurs)
            if (l.contains(texte)) return true;
        return false;
    }
};

} // namespace

class TstReseau : public QObject {
    Q_OBJECT

private slots:
    void init() { Dialogue::oublier(); }

    void transfertDeChaquePointageUneFois_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<quint8>("protocole");
        QTest::addColumn<bool>("memoireEntiere");
        QTest::newRow("brut") << QStringList{} << quint8(RESEAU::Brut) << false;
        QTest::newRow("RFC 2217") << QStringList{"--rfc2217"} << quint8(RESEAU::Rfc2217) << false;
        // Doubtful test bytes: the whole memory is read, its 0xFF filling included, which Telnet
        // must carry doubled.
        QTest::newRow("RFC 2217, mémoire entière remplie de FF")
            << QStringList{"--rfc2217", "--fill", "FF", "--poke", "10045:00"} << quint8(RESEAU::Rfc2217)
            << true;
    }
    void transfertDeChaquePointageUneFois() {
        QFETCH(QStringList, options);
        QFETCH(quint8, protocole);
        QFETCH(bool, memoireEntiere);
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        SimulateurTcp sim;
        QVERIFY2(sim.demarrer(QStringList{"--clock", "16/04/2008,09.58", "--freeze-clock"} + Pointages(150) +
                              options),
                 qPrintable(sim.erreurs()));
        const QStringList attendues = LignesAttendues(sim.pointages());
        QCOMPARE(attendues.size(), 150);
        DonneesTemp d;
        Preparer(*d, sim.port(), protocole);

        Passage passage;
        QVERIFY(passage.jouer(*d));
        QVERIFY2(passage.erreurs.isEmpty(), qPrintable(passage.erreurs.join('\n')));
        QCOMPARE(passage.pointeuse.MOD_QT, QStringLiteral("Réseau"));
        QCOMPARE(passage.pointeuse.ADR_QT, Hote + QLatin1Char(':') + QString::number(sim.port()));
        QCOMPARE(passage.pointeuse.TES_QT, quint8(1));
        if (memoireEntiere)
            QCOMPARE(passage.pointeuse.MEM_O_QT.trimmed(), QStringLiteral("100.00 %"));
        else
            QVERIFY(passage.pointeuse.MEM_O_QT.trimmed() != QStringLiteral("100.00 %"));
        QCOMPARE(LignesOrigine(d.chemins()), attendues);
        // Read and reset: nothing left in the terminal for a second run to bring twice.
        QVERIFY(sim.pointages().isEmpty());
        Passage encore;
        QVERIFY(encore.jouer(*d));
        QCOMPARE(LignesOrigine(d.chemins()), attendues);
        QCOMPARE(sim.connexions(), 2);
        if (protocole == RESEAU::Rfc2217) {
            const ReglagesPort r = sim.reglages();
            QVERIFY(r.comPort);
            QCOMPARE(r.vitesse, quint32(9600));
            QCOMPARE(r.bitsDonnees, 8);
            QCOMPARE(r.parite, 1);
            QCOMPARE(r.stop, 1);
            QCOMPARE(r.controle, 1);
        }
    }

    // Whatever goes wrong with the connection, the error list names the server and what
    // happened, the punches stay in the terminal, and the next run brings each of them once.
    void panneDeConnexion_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("attendu");
        // 300 punches take about 900 bytes of memory, read in 60 answers of 21 bytes after some
        // 300 bytes of set-up: 1000 bytes is well inside the memory transfer.
        QTest::newRow("coupée au milieu du transfert")
            << QStringList{"--tcp-drop-after", "1000"} << "connexion coupée";
        QTest::newRow("coupée dès l'accrochage")
            << QStringList{"--tcp-drop-after", "3"} << "connexion coupée";
        QTest::newRow("serveur occupé") << QStringList{"--tcp-refuse", "1"} << "connexion coupée";
        QTest::newRow("plus rien ne passe") << QStringList{"--tcp-stall-after", "1000"} << "Pas de réception";
        QTest::newRow("RFC 2217 coupée")
            << QStringList{"--rfc2217", "--tcp-drop-after", "1000"} << "connexion coupée";
    }
    void panneDeConnexion() {
        QFETCH(QStringList, options);
        QFETCH(QString, attendu);
        HorlogeFixe horloge(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        SimulateurTcp sim;
        QVERIFY2(sim.demarrer(QStringList{"--clock", "16/04/2008,09.58", "--freeze-clock"} + Pointages(300) +
                              options),
                 qPrintable(sim.erreurs()));
        const QStringList attendues = LignesAttendues(sim.pointages());
        const QString pointeur = sim.valeur("pointerB");
        DonneesTemp d;
        Preparer(*d, sim.port(), options.contains("--rfc2217") ? RESEAU::Rfc2217 : RESEAU::Brut);

        Passage panne;
        panne.jouer(*d);
        QVERIFY2(panne.erreurContient(attendu), qPrintable(panne.erreurs.join('\n')));
        if (attendu != QStringLiteral("Pas de réception"))
            QVERIFY2(panne.erreurContient(QStringLiteral("%1:%2").arg(Hote).arg(sim.port())),
                     qPrintable(panne.erreurs.join('\n')));
        QVERIFY(panne.pointeuse.TES_QT != 1);
        // Not reset: every punch is still in the terminal.
        QCOMPARE(LignesAttendues(sim.pointages()), attendues);
        QCOMPARE(sim.valeur("pointerB"), pointeur);

        Passage reprise;
        QVERIFY(reprise.jouer(*d));
        QCOMPARE(reprise.pointeuse.TES_QT, quint8(1));
        QVERIFY(sim.pointages().isEmpty());
        QCOMPARE(LignesOrigine(d.chemins()), attendues);
    }

    void connexionRefusee() {
        DonneesTemp d;
        const quint16 port = SimulateurTcp::PortLibre();
        Preparer(*d, port, RESEAU::Brut);
        Passage passage;
        passage.jouer(*d);
        const QString adresse = QStringLiteral("%1:%2").arg(Hote).arg(port);
        QCOMPARE(passage.erreurs, (QStringList{QStringLiteral("(R2) Connexion impossible à ") + adresse,
                                               QStringLiteral("(R2) 8005 connexion refusée : ") + adresse}));
        QCOMPARE(passage.pointeuse.TES_QT, quint8(0));
        QVERIFY(LignesOrigine(d.chemins()).isEmpty());
    }

    void hoteInconnu() {
        DonneesTemp d;
        {
            FichiersAcquis fichiers(*d, {&d->parametre});
            d->parametre.tampon = Parametre({{3, {}}});
            QCOMPARE(d->parametre.ajouter(), int(FichierOk));
        }
        AdressesReseau adresses;
        adresses[2] = {3, QStringLiteral("pointeuse.invalid"), 4001, RESEAU::Brut};
        QVERIFY(EcrireReseaux(*d, adresses));
        Passage passage;
        passage.jouer(*d);
        QCOMPARE(passage.erreurs.value(0),
                 QStringLiteral("(R3) Connexion impossible à pointeuse.invalid:4001"));
        QVERIFY2(passage.erreurs.value(1).endsWith(QStringLiteral(" : pointeuse.invalid:4001")),
                 qPrintable(passage.erreurs.join('\n')));
        QCOMPARE(passage.pointeuse.TES_QT, quint8(0));
    }

    // An installation made before the network addresses existed: PARAMETRE as it was, every
    // remote terminal dialled. Writing addresses never touches Parametr.kdb, so the previous
    // version still reads the parameters written by this one.
    void ancienneInstallationEtParametreIntact() {
        DonneesTemp d;
        {
            // No local terminal and no modem type: the search probes no serial port.
            FichiersAcquis fichiers(*d, {&d->parametre});
            d->parametre.tampon = Parametre({{2, "0123456789"}, {3, "0987654321"}});
            QCOMPARE(d->parametre.ajouter(), int(FichierOk));
        }
        QVERIFY(!QFile::exists(d.chemins().reseau));
        const auto empreinte = [&] {
            QFile f(d.chemins().parametre);
            return f.open(QIODevice::ReadOnly)
                       ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                       : QByteArray();
        };
        const QByteArray avant = empreinte();
        for (const RESEAU& r : LireReseaux(*d))
            QVERIFY(r.HOTE.isEmpty());

        // The terminal list the search builds from the installation's records.
        const auto cherchees = [&] {
            PARAMETRE p;
            {
                FichiersAcquis parametre(*d, {&d->parametre});
                d->lirePremier(d->parametre);
                p = d->parametre.tampon;
            }
            Journal journal;
            CommLnk comm;
            SansMessage suivi;
            CycleTransfert cycle(comm, journal, *d, p, &suivi);
            cycle.rechercher();
            return cycle.pointeuses();
        };
        {
            const QList<PointeuseQT> pointeuses = cherchees();
            QCOMPARE(pointeuses.size(), 2);
            QCOMPARE(pointeuses.at(0).MOD_QT, QStringLiteral("Modem com 0"));
            QCOMPARE(pointeuses.at(1).MOD_QT, QStringLiteral("Modem com 0"));
            QVERIFY(pointeuses.at(1).ADR_QT.isEmpty());
        }

        AdressesReseau adresses;
        adresses[2] = {3, QStringLiteral("atelier.orvak.lan"), 4001, RESEAU::Rfc2217};
        QVERIFY(EcrireReseaux(*d, adresses));
        QCOMPARE(empreinte(), avant);
        const AdressesReseau relues = LireReseaux(*d);
        QCOMPARE(relues[2], adresses[2]);
        QVERIFY(relues[1].HOTE.isEmpty());
        {
            const QList<PointeuseQT> pointeuses = cherchees();
            QCOMPARE(pointeuses.at(1).MOD_QT, QStringLiteral("Réseau"));
            QCOMPARE(pointeuses.at(1).ADR_QT, QStringLiteral("atelier.orvak.lan:4001"));
            QCOMPARE(pointeuses.at(0).MOD_QT, QStringLiteral("Modem com 0"));
        }
    }

    // A write the engine refuses leaves the addresses kept before, none half replaced.
    void ecritureRefuseeLaisseLesAdresses() {
        DonneesTemp d;
        AdressesReseau avant;
        avant[1] = {2, QStringLiteral("atelier"), 4001, RESEAU::Brut};
        avant[2] = {3, QStringLiteral("magasin"), 4001, RESEAU::Brut};
        QVERIFY(EcrireReseaux(*d, avant));
        // Kept open, as the refusal is added behind the engine's back.
        FichiersAcquis garde(*d, {&d->reseau});
        {
            int rc = 0;
            BaseSqlite db = OuvrirBase(d.chemins().reseau, SQLITE_OPEN_READWRITE, &rc);
            QCOMPARE(rc, SQLITE_OK);
            QCOMPARE(sqlite3_exec(db.get(),
                                  "CREATE TRIGGER refus BEFORE INSERT ON RESEAU WHEN NEW.TERMINAL = 3 "
                                  "BEGIN SELECT RAISE(ABORT, 'refus'); END",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }
        AdressesReseau apres = avant;
        apres[1].HOTE = QStringLiteral("bureau");
        QVERIFY(!EcrireReseaux(*d, apres));
        const AdressesReseau relues = LireReseaux(*d);
        QCOMPARE(relues[1], avant[1]);
        QCOMPARE(relues[2], avant[2]);
    }

    // The addresses travel with the backups and keep their records through the key rebuild.
    void sauvegardeEtReindexation() {
        DonneesTemp d;
        AdressesReseau adresses;
        adresses[4] = {5, QStringLiteral("10.0.4.21"), 950, RESEAU::Brut};
        adresses[15] = {16, QStringLiteral("magasin"), 4001, RESEAU::Rfc2217};
        QVERIFY(EcrireReseaux(*d, adresses));
        const BilanSauvegarde bilan = SauvegarderDonnees(d.chemins(), d.chemins().saveManu);
        QVERIFY(bilan.copies.contains(DescriptionReseau().disque));
        QVERIFY(QFile::exists(d.chemins().saveManu + QStringLiteral("/Reseau.kdb")));
        ReindexerFichiers(*d);
        const AdressesReseau relues = LireReseaux(*d);
        QCOMPARE(relues[4], adresses[4]);
        QCOMPARE(relues[15], adresses[15]);
    }
};

QTEST_GUILESS_MAIN(TstReseau)
#include "tst_reseau.moc"
