// The transfer run without a window, against the simulated local terminal and the simulated
// modem with its remote terminals, down to the day records the import makes of the punches.
// The simulation runs in this process on its own clock, so the time limits hold however busy
// the machine is.
#include "donneestemp.h"
#include "horlogefixe.h"
#include "punches/importorigine.h"
#include "simulateurinterne.h"
#include "store/fichiers.h"
#include "terminal/commlnk.h"
#include "terminal/cycletransfert.h"
#include "terminal/journal.h"
#include "tst_simulation.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>
#include <stop_token>

using namespace simulation;

namespace {

const QString Local = QStringLiteral("[local]");
const QString Distant1 = QStringLiteral("[remote 0123456789]");
const QString Distant2 = QStringLiteral("[remote 0987654321]");

// What the run tells, but its state after each step: the message boxes, and one line for each
// other event ("commencée 2", "barre"). `apres` is called after each line.
struct Suivi : SuiviTransfert {
    QList<MessageBoite> messages;
    QStringList evenements;
    QList<int> progressions;
    std::function<void(const QString&)> apres;

    void noter(const QString& evenement) {
        evenements.append(evenement);
        if (apres) apres(evenement);
    }
    void rechercheTerminee(bool liste) override { noter(liste ? "recherche" : "recherche sans liste"); }
    void pointeuseCommencee(const PointeuseQT& t) override {
        noter(QStringLiteral("commencée %1").arg(t.NUM_QT));
    }
    // With the entry as the run left it: "terminée 2 abandonnée, Non" (its step status).
    void pointeuseTerminee(const PointeuseQT& t, IssuePointeuse issue) override {
        const QString issues[] = {"faite", "abandonnée", "non traitée"};
        noter(QStringLiteral("terminée %1 %2, %3")
                  .arg(t.NUM_QT)
                  .arg(issues[static_cast<int>(issue)], Texte(t.PRE_QT)));
    }
    // The progress bar shown ("barre") and hidden again ("barre cachée"); the values between.
    void progression(int pourcent) override {
        if (pourcent < 0)
            noter("barre cachée");
        else if (progressions.isEmpty() || progressions.last() < 0)
            noter("barre");
        progressions.append(pourcent);
    }
    void message(const MessageBoite& m) override { messages.append(m); }
};

// Everything a run needs: a fixed PC clock, a temporary installation, the simulator and the
// cycle over a component of its own.
struct Banc {
    HorlogeFixe horloge{QDateTime(QDate(2008, 4, 16), QTime(10, 0))};
    DonneesTemp d;
    SimulateurInterne sim;
    CommLnk comm;
    Journal journal;
    Suivi suivi;
    QList<MessageBoite>& messages = suivi.messages;
    std::unique_ptr<CycleTransfert> cycle;
    // Every action line (the journal itself keeps the last 200), and what the raw punch file
    // held on the disk when each memory reset began.
    QStringList lignes;
    QList<QByteArray> origineAuReset;

    Banc() {
        QObject::connect(&journal, &Journal::actionAjoutee, [this](const QString& ligne) {
            lignes.append(ligne);
            if (ligne.endsWith(QStringLiteral(") Reset mémoire"))) origineAuReset.append(origine());
        });
    }

    bool preparer(const QStringList& options, const PARAMETRE& parametre,
                  const QList<PERSONNEL>& employes = {}) {
        if (!options.isEmpty() && !sim.demarrer(options)) return false;
        d->acquerir(d->typmodem);
        d->typmodem.tampon = TypeHayes();
        if (d->typmodem.ajouter() != FichierOk) return false;
        d->acquerir(d->personnel);
        for (const PERSONNEL& e : employes) {
            d->personnel.tampon = e;
            if (d->personnel.ajouter() != FichierOk) return false;
        }
        cycle = std::make_unique<CycleTransfert>(comm, journal, *d, parametre, &suivi);
        cycle->preparerComposant();
        return true;
    }
    ~Banc() {
        cycle.reset();
        d->liberer(d->personnel);
        d->liberer(d->typmodem);
    }

    QByteArray origine() const {
        QFile f(d.chemins().origine);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList lignesOrigine() const {
        QStringList brutes = QString::fromLatin1(origine()).split(QStringLiteral("\r\n"));
        brutes.removeAll(QString());
        return brutes;
    }
    // Action lines of one port beginning with a wording: "(1) Reset mémoire".
    int actions(const QString& ligne) const { return static_cast<int>(lignes.count(ligne)); }
    QString tout() const { return (journal.actions() + QStringList{"--"} + journal.erreurs()).join('\n'); }
};

QStringList Punch(const QString& ligne) {
    return {QStringLiteral("--punch"), ligne};
}

} // namespace

class TstCycleTransfert : public QObject {
    Q_OBJECT

private slots:
    void init() { Dialogue::oublier(); }

    // The whole road: three terminals, their punches in the raw file, their memories reset,
    // and the import turning the punches into day records.
    void routeCompleteJusquAuxJournees() {
        Banc b;
        QStringList options{"--local"};
        options << Punch("0042,14/04/2008,07.58") << Punch("0042,14/04/2008,12.02")
                << Punch("0043,15/04/2008,08.00");
        options << "--remote"
                << "0123456789" << Punch("0042,14/04/2008,13.30") << Punch("0042,14/04/2008,17.45");
        options << "--remote"
                << "0987654321" << Punch("0043,15/04/2008,17.00");
        QVERIFY2(b.preparer(options, Parametre({{1, {}}, {2, "0123456789"}, {3, "0987654321"}}),
                            {Employe(42, "DUPONT", "Jean"), Employe(43, "MARTIN", "Zoé")}),
                 qPrintable(b.sim.erreurs()));
        CycleTransfert& c = *b.cycle;

        QVERIFY(c.rechercher());
        QVERIFY(c.etat().pointeuseTrouvee);
        QVERIFY(c.etat().modemTrouve);
        QCOMPARE(c.pointeuses().size(), 3);
        QCOMPARE(c.pointeuses()[0].MOD_QT, QStringLiteral("Local com 1"));
        QCOMPARE(c.pointeuses()[1].MOD_QT, QStringLiteral("Modem com 2"));
        QCOMPARE(c.pointeuses()[2].TEL_QT, QStringLiteral("0987654321"));
        QCOMPARE(c.pointeuses()[0].MES_QT, QStringLiteral("Bonjour"));
        QCOMPARE(c.etat().nombrePages, 1);

        QVERIFY(c.transferer({}));
        for (const PointeuseQT& t : c.pointeuses()) {
            QCOMPARE(t.TES_QT, quint8(1));
            QCOMPARE(t.PRE_QT, EtatEtape::Oui);
            QCOMPARE(t.VER_QT, QStringLiteral("K 22"));
        }
        QVERIFY2(b.journal.erreurs().isEmpty(), qPrintable(b.tout()));
        QCOMPARE(b.lignesOrigine(), (QStringList{"0042,14/04/2008,07.58,01", "0042,14/04/2008,12.02,01",
                                                 "0043,15/04/2008,08.00,01", "0042,14/04/2008,13.30,02",
                                                 "0042,14/04/2008,17.45,02", "0043,15/04/2008,17.00,03"}));
        // Each memory was reset only once its punches were on the disk.
        QCOMPARE(b.origineAuReset.size(), 3);
        QVERIFY(b.origineAuReset[0].contains("0043,15/04/2008,08.00,01\r\n"));
        QVERIFY(b.origineAuReset[1].contains("0042,14/04/2008,17.45,02\r\n"));
        QVERIFY(b.origineAuReset[2].contains("0043,15/04/2008,17.00,03\r\n"));
        // The clocks were left alone: the terminals were sound and the drop list said so.
        QCOMPARE(b.actions("(1) Ecriture heure") + b.actions("(2) Ecriture heure"), 0);
        for (const QString& t : {Local, Distant1, Distant2}) {
            QCOMPARE(b.sim.valeur(t, "punches"), QStringLiteral("0"));
            QCOMPARE(b.sim.valeur(t, "pointerA"), QStringLiteral("10051"));
            QCOMPARE(b.sim.valeur(t, "pointerB"), QStringLiteral("10051"));
            QCOMPARE(b.sim.valeur(t, "flag"), QStringLiteral("00"));
            QCOMPARE(b.sim.valeur(t, "displaySelection"), QStringLiteral("14"));
            QVERIFY(b.sim.dump().value(t).contains(QStringLiteral("name: 0042 \"DUPONT Jean     \"")));
            QVERIFY(b.sim.dump().value(t).contains(QStringLiteral("name: 0043 \"MARTIN Zoe      \"")));
        }
        c.fermerLiaison();
        QCOMPARE(c.liaison().portOuvert(), quint8(0));

        BilanImport bilan;
        QCOMPARE(ImportOrigine::importer(*b.d, &bilan), ImportOrigine::Issue::Archive);
        QCOMPARE(bilan.lus, 6);
        b.d->acquerir(b.d->pointval);
        const auto jour = [&](int carte, const QString& date) {
            b.d->pointval.tampon = POINTVAL{};
            b.d->pointval.tampon.CARTE = static_cast<qint16>(carte);
            b.d->pointval.tampon.DATE = TexteEnDate(date);
            QList<int> pointages;
            if (b.d->pointval.lire(POV::K_CARTE_DATE) != FichierOk) return pointages;
            for (int i = 0; i < 20; ++i) {
                if (b.d->pointval.tampon.POINTAGE_ORIGINE[i] == POINTAGE_VIDE) break;
                pointages << b.d->pointval.tampon.POINTAGE_ORIGINE[i] << b.d->pointval.tampon.TERMINAL[i];
            }
            return pointages;
        };
        QCOMPARE(jour(42, "14/04/2008"), (QList<int>{478, 1, 722, 1, 810, 2, 1065, 2}));
        QCOMPARE(jour(43, "15/04/2008"), (QList<int>{480, 1, 1020, 3}));
        b.d->liberer(b.d->pointval);
        QVERIFY(QFile::exists(b.d->chemins().origineGeneration(1)));
    }

    // What the run tells of each terminal it takes, in order: a terminal the search did not find
    // is never taken; one that does not answer is finished abandoned, and the run goes on.
    void evenementsDuPassage_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("numeros"); // dialled for terminals 2, 3...; terminal 1 is local
        QTest::addColumn<QStringList>("evenements");
        const QStringList local = QStringList{"--local"} + Punch("0042,15/04/2008,07.58");
        const QStringList distant = QStringList{"--remote", "0123456789"} + Punch("0043,15/04/2008,08.00");
        const QStringList autre = QStringList{"--remote", "0987654321"} + Punch("0044,15/04/2008,08.05");
        const QStringList faite1{"commencée 1", "barre", "barre cachée", "terminée 1 faite, Oui"};
        const QStringList faite3{"commencée 3", "barre", "barre cachée", "terminée 3 faite, Oui"};
        QTest::newRow("pointeuse distante muette")
            << local + distant + QStringList{"--drop", "all"} + autre
            << QStringList{"0123456789", "0987654321"}
            << QStringList{"recherche"} + faite1 + QStringList{"commencée 2", "terminée 2 abandonnée, Non"} +
                   faite3;
        QTest::newRow("numéro sans réponse")
            << local + distant + autre << QStringList{"0555555555", "0987654321"}
            << QStringList{"recherche"} + faite1 + QStringList{"commencée 2", "terminée 2 abandonnée, "} +
                   faite3;
        QTest::newRow("pointeuse locale introuvable")
            << distant << QStringList{"0123456789"}
            << QStringList{"recherche", "commencée 2", "barre", "barre cachée", "terminée 2 faite, Oui"};
        QTest::newRow("mémoire vide")
            << QStringList{"--local", "--remote", "0123456789"} << QStringList{"0123456789"}
            << QStringList{"recherche", "commencée 1", "terminée 1 faite, Oui", "commencée 2",
                           "terminée 2 faite, Oui"};
    }
    void evenementsDuPassage() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, numeros);
        QFETCH(QStringList, evenements);
        Banc b;
        QList<std::pair<int, QString>> terminaux{{1, {}}};
        for (int i = 0; i < numeros.size(); ++i)
            terminaux.append({i + 2, numeros[i]});
        QVERIFY2(b.preparer(options, Parametre(terminaux)), qPrintable(b.sim.erreurs()));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer({}));
        QCOMPARE(b.suivi.evenements, evenements);
        for (int pourcent : b.suivi.progressions)
            QVERIFY(pourcent >= -1 && pourcent <= 100);
    }

    // A stop asked while the run works takes effect before the next terminal; the next run
    // takes only what is left.
    void arretAvantLaPointeuseSuivante() {
        Banc b;
        QStringList options = QStringList{"--local"} + Punch("0042,15/04/2008,07.58");
        options << "--remote"
                << "0123456789" << Punch("0043,15/04/2008,08.00");
        QVERIFY2(b.preparer(options, Parametre({{1, {}}, {2, "0123456789"}})), qPrintable(b.sim.erreurs()));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        std::stop_source arret;
        b.suivi.apres = [&](const QString& evenement) {
            if (evenement.startsWith("terminée 1")) arret.request_stop();
        };
        QVERIFY(c.transferer({}, arret.get_token()));
        QCOMPARE(b.suivi.evenements,
                 (QStringList{"recherche", "commencée 1", "barre", "barre cachée", "terminée 1 faite, Oui"}));
        QCOMPARE(c.etat().colonne, 0);
        QCOMPARE(c.pointeuses()[1].TES_QT, quint8(0));
        QCOMPARE(b.sim.valeur(Distant1, "punches"), QStringLiteral("1"));

        b.suivi.evenements.clear();
        QVERIFY(c.transferer({}));
        QCOMPARE(b.suivi.evenements,
                 (QStringList{"commencée 2", "barre", "barre cachée", "terminée 2 faite, Oui"}));
        QCOMPARE(b.sim.valeur(Distant1, "punches"), QStringLiteral("0"));
    }

    void transfertSansRechercheOuSansRienTrouve() {
        Banc b;
        QVERIFY(b.preparer({}, Parametre({{1, {}}, {2, "0123456789"}})));
        CycleTransfert& c = *b.cycle;
        QVERIFY(!c.transferer({}));
        QVERIFY(b.journal.actions().isEmpty());

        // Every port missing: neither the terminal nor the modem is found.
        QVERIFY(c.rechercher());
        QVERIFY(!c.etat().pointeuseTrouvee);
        QVERIFY(!c.etat().modemTrouve);
        QCOMPARE(c.parametre().PORTLOCAL, quint8(0));
        QCOMPARE(c.parametre().PORTMODEM, quint8(0));
        QCOMPARE(b.journal.erreurs(), (QStringList{"Pointeuse introuvable !", "Modem introuvable !"}));
        QCOMPARE(b.messages.size(), 2);
        QCOMPARE(b.messages[0].titre, QStringLiteral("Impossible de détecter la pointeuse !"));
        QCOMPARE(b.messages[1].titre, QStringLiteral("Impossible de détecter le modem !"));
        QCOMPARE(b.messages[0].icone, Icone::Avertissement);
        const int lignes = static_cast<int>(b.journal.actions().size());
        QVERIFY(!c.transferer({}));
        QCOMPARE(b.journal.actions().size(), lignes);
    }

    void sansTerminalEnServicePasDeListe() {
        Banc b;
        QVERIFY(b.preparer({}, Parametre({})));
        QVERIFY(!b.cycle->rechercher());
        QVERIFY(b.cycle->pointeuses().isEmpty());
        QCOMPARE(b.suivi.evenements, QStringList{"recherche sans liste"});
        QVERIFY(b.journal.actions().isEmpty());
    }

    void sixTerminauxDeuxPages() {
        Banc b;
        QVERIFY(b.preparer({}, Parametre({{1, {}}, {3, "3"}, {4, "4"}, {7, "7"}, {9, "9"}, {16, "16"}})));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QCOMPARE(c.etat().nombrePages, 2);
        QList<int> numeros;
        for (const PointeuseQT& t : c.pointeuses())
            numeros << t.NUM_QT;
        QCOMPARE(numeros, (QList<int>{1, 3, 4, 7, 9, 16}));
        QCOMPARE(c.pointeuses()[4].LIB_QT, QStringLiteral("Pointeuse 9"));
        QCOMPARE(c.pointeuses()[5].MOD_QT, QStringLiteral("Modem com 0"));
    }

    // A terminal whose last work was interrupted (flag bit 1) or whose test bytes were lost.
    void pointeuseDouteuse_data() {
        QTest::addColumn<QString>("poke");
        QTest::newRow("travail interrompu") << "10040:02";
        QTest::newRow("octets de test perdus") << "10045:00";
    }
    void pointeuseDouteuse() {
        QFETCH(QString, poke);
        Banc b;
        QStringList options{"--clock", "01/01/2007,00.00", "--freeze-clock", "--poke", "10046:30022803"};
        options << "--local"
                << "--poke" << poke << Punch("0042,15/04/2008,07.58");
        options << "--remote"
                << "0123456789" << Punch("0043,15/04/2008,08.00");
        QVERIFY2(b.preparer(options, Parametre({{1, {}}, {2, "0123456789"}})), qPrintable(b.sim.erreurs()));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer({}));
        QVERIFY2(b.journal.erreurs().isEmpty(), qPrintable(b.tout()));

        // Clock set on both terminals although the drop list said not to; the change cleared.
        QCOMPARE(c.etat().choixMiseAHeure, MiseAHeure::Mettre);
        QCOMPARE(c.etat().choixEteHiver, EteHiver::Sans);
        for (const PointeuseQT& t : c.pointeuses()) {
            QCOMPARE(t.DAT_T_QT, QStringLiteral("16/04/08"));
            QCOMPARE(t.HEU_T_QT, QStringLiteral("10:00:01"));
            QCOMPARE(t.EH_QT, QStringLiteral("Sans"));
            QCOMPARE(t.TES_QT, quint8(1));
        }
        QCOMPARE(b.actions("(1) Ecriture heure"), 1);
        QCOMPARE(b.actions("(2) Ecriture heure"), 1);
        // The doubtful memory read whole and its test bytes rewritten; the sound one read to its
        // pointer.
        QCOMPARE(c.pointeuses()[0].MEM_O_QT, QStringLiteral("100.00 %"));
        QCOMPARE(c.pointeuses()[0].MEM_T_QT, QStringLiteral("100.00 %"));
        QCOMPARE(b.actions("(1) Ecriture octets de test"), 1);
        QCOMPARE(b.actions("(2) Ecriture octets de test"), 0);
        QCOMPARE(c.pointeuses()[1].MEM_O_QT, QStringLiteral("  0.13 %"));
        QCOMPARE(b.sim.valeur(Local, "test"), QStringLiteral("99 AA"));
        QCOMPARE(b.sim.valeur(Local, "flag"), QStringLiteral("00"));
        QCOMPARE(b.sim.valeur(Local, "summerWinter"), QStringLiteral("00 00 00 00"));
        QCOMPARE(b.sim.valeur(Distant1, "summerWinter"), QStringLiteral("00 00 00 00"));
        QCOMPARE(b.sim.valeur(Local, "punches"), QStringLiteral("0"));
        // Read whole, the blank memory after the punches gives no punch.
        QCOMPARE(b.lignesOrigine(), (QStringList{"0042,15/04/2008,07.58,01", "0043,15/04/2008,08.00,02"}));
    }

    // A memory read whole gives the punches it holds and nothing of the memory past them.
    void memoireEntiereSeulementLesPointages_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("lignes");
        const QStringList deux = Punch("0412,15/04/2008,18.05") + Punch("0413,15/04/2008,18.05") +
                                 QStringList{"--poke", "10040:02"};
        const QStringList attendues{"0412,15/04/2008,18.05,01", "0413,15/04/2008,18.05,01"};
        QTest::newRow("blanc à 00") << deux << attendues;
        QTest::newRow("blanc à FF") << deux + QStringList{"--fill", "FF"} << attendues;
        QTest::newRow("carte en 00 en dernier")
            << Punch("4213,15/04/2008,18.05") + Punch("4200,15/04/2008,18.05") +
                   QStringList{"--poke", "10040:02"}
            << QStringList{"4213,15/04/2008,18.05,01", "4200,15/04/2008,18.05,01"};
        // A reset whose last answer was lost: the pointer is back at the start and the flag tells
        // the work was interrupted; two new punches overwrite the first old record and the head of
        // the second.
        QTest::newRow("anciens pointages après le pointeur")
            << Punch("0042,14/04/2008,07.58") + Punch("0143,15/04/2008,12.02") +
                   Punch("0244,14/04/2008,09.00") + QStringList{"--rewind"} + Punch("0042,16/04/2008,08.00") +
                   Punch("0045,16/04/2008,08.00")
            << QStringList{"0042,16/04/2008,08.00,01", "0045,16/04/2008,08.00,01",
                           "0244,14/04/2008,09.00,01"};
    }
    void memoireEntiereSeulementLesPointages() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, lignes);
        Banc b;
        QVERIFY2(b.preparer(QStringList{"--local"} + options, Parametre({{1, {}}})),
                 qPrintable(b.sim.erreurs()));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer({}));
        QVERIFY2(b.journal.erreurs().isEmpty(), qPrintable(b.tout()));
        QCOMPARE(c.pointeuses()[0].MEM_O_QT, QStringLiteral("100.00 %"));
        QCOMPARE(c.pointeuses()[0].TES_QT, quint8(1));
        QCOMPARE(b.lignesOrigine(), lignes);
    }

    // 195 punches read whole (Ctrl+Alt+T): 195 raw lines, and every day record the import
    // makes holds only punches the terminal held.
    void memoireEntiere195Pointages() {
        Banc b;
        QVERIFY2(
            b.preparer({"--local", "--clock", "15/04/2008,18.00", "--punches", "195"}, Parametre({{1, {}}})),
            qPrintable(b.sim.erreurs()));
        const QStringList tenus = b.sim.pointages(Local);
        QCOMPARE(tenus.size(), 195);
        QSet<int> cartes;
        for (const QString& p : tenus)
            cartes.insert(p.left(4).toInt());
        for (int carte : cartes) {
            b.d->personnel.tampon = Employe(carte, QStringLiteral("NOM%1").arg(carte), "Test");
            QCOMPARE(b.d->personnel.ajouter(), FichierOk);
        }
        CycleTransfert& c = *b.cycle;
        DemandeTransfert total;
        total.transfertTotal = true;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer(total));
        QVERIFY2(b.journal.erreurs().isEmpty(), qPrintable(b.tout()));
        QStringList attendues;
        for (const QString& p : tenus)
            attendues.append(p + QStringLiteral(",01"));
        QCOMPARE(b.lignesOrigine(), attendues);
        QCOMPARE(b.sim.valeur(Local, "punches"), QStringLiteral("0"));

        c.fermerLiaison();
        BilanImport bilan;
        QCOMPARE(ImportOrigine::importer(*b.d, &bilan), ImportOrigine::Issue::Archive);
        QCOMPARE(bilan.lus, 195);
        QSet<QString> punches;
        for (const QString& p : tenus)
            punches.insert(p);
        b.d->acquerir(b.d->pointval);
        int jours = 0;
        QCOMPARE(b.d->pointval.positionnerDebut(), FichierOk);
        while (b.d->pointval.suivant() == FichierOk) {
            const POINTVAL& j = b.d->pointval.tampon;
            ++jours;
            for (int i = 0; i < PointagesParJour && j.POINTAGE_ORIGINE[i] != POINTAGE_VIDE; ++i) {
                const int t = j.POINTAGE_ORIGINE[i];
                const QString p = QStringLiteral("%1,%2,%3.%4")
                                      .arg(j.CARTE, 4, 10, QLatin1Char('0'))
                                      .arg(DateEnTexte(j.DATE + t / 1440))
                                      .arg(t % 1440 / 60, 2, 10, QLatin1Char('0'))
                                      .arg(t % 60, 2, 10, QLatin1Char('0'));
                QVERIFY2(punches.contains(p), qPrintable(p));
            }
        }
        b.d->liberer(b.d->pointval);
        QVERIFY(jours > 0);
    }

    // A terminal whose clock lost its date: the punches dated years off are kept aside before
    // the memory is reset, and the Erreurs list counts them.
    void pointagesHorsDatesGardes() {
        Banc b;
        QStringList options{"--local"};
        options << Punch("0042,15/04/2008,07.58") << Punch("0043,01/01/2000,00.02")
                << Punch("0044,01/01/2000,00.05");
        QVERIFY2(b.preparer(options, Parametre({{1, {}}})), qPrintable(b.sim.erreurs()));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer({}));
        QCOMPARE(b.journal.erreurs(),
                 QStringList{QStringLiteral("(1) 2 pointages hors dates gardés dans HorsDates.txt")});
        QCOMPARE(c.pointeuses()[0].TES_QT, quint8(1));
        QCOMPARE(b.lignesOrigine(), QStringList{"0042,15/04/2008,07.58,01"});
        QFile hors(b.d.chemins().horsDates);
        QVERIFY(hors.open(QIODevice::ReadOnly));
        QCOMPARE(hors.readAll(), QByteArray("0043,01/01/2000,00.02,01\r\n0044,01/01/2000,00.05,01\r\n"));
        QCOMPARE(b.sim.valeur(Local, "punches"), QStringLiteral("0"));
    }

    void changementEteHiverProgramme() {
        Banc b;
        QVERIFY(b.preparer({"--local"}, Parametre({{1, {}}})));
        CycleTransfert& c = *b.cycle;
        DemandeTransfert demande;
        demande.choixEteHiver = EteHiver::Ete;
        demande.dateEteHiver = TexteEnDate(QStringLiteral("29/03/2009"));
        demande.heureEteHiver = 120;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer(demande));
        QCOMPARE(b.sim.valeur(Local, "summerWinter"), QStringLiteral("00 02 29 83"));
        QCOMPARE(c.pointeuses()[0].EH_QT, QStringLiteral("Eté: +1h"));
        QCOMPARE(c.pointeuses()[0].EH_D_QT, QStringLiteral("29/03"));
        QCOMPARE(c.pointeuses()[0].EH_H_QT, QStringLiteral("02:00"));
        // The clock is not set: the choice only asked for the change.
        QCOMPARE(b.actions("(1) Ecriture heure"), 0);
        QCOMPARE(b.actions("(1) Ecriture registres été/hiver"), 1);
    }

    void memoireVideLibereeSansTransfertNiReset() {
        Banc b;
        QVERIFY(b.preparer({"--local"}, Parametre({{1, {}}})));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer({}));
        const PointeuseQT& t = c.pointeuses()[0];
        QCOMPARE(t.TES_QT, quint8(1));
        QCOMPARE(t.MEM_O_QT, QStringLiteral("  0.00 %"));
        QCOMPARE(b.actions("(1) Transfert mémoire"), 0);
        QCOMPARE(b.actions("(1) Reset mémoire"), 0);
        QCOMPARE(b.actions("(1) Libère le terminal"), 1);
        QVERIFY(b.origine().isEmpty());
    }

    void sansResetLaMemoireEtLaProgrammationRestent() {
        Banc b;
        QStringList options{"--local", "--poke", "10050:22"};
        options << Punch("0042,15/04/2008,07.58") << Punch("0043,15/04/2008,08.01");
        QVERIFY(b.preparer(options, Parametre({{1, {}}}), {Employe(42, "DUPONT", "Jean")}));
        CycleTransfert& c = *b.cycle;
        DemandeTransfert sansReset;
        sansReset.sansReset = true;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer(sansReset));
        QVERIFY2(b.journal.erreurs().isEmpty(), qPrintable(b.tout()));
        QCOMPARE(c.pointeuses()[0].TES_QT, quint8(1));
        QCOMPARE(b.lignesOrigine(), (QStringList{"0042,15/04/2008,07.58,01", "0043,15/04/2008,08.01,01"}));
        QCOMPARE(b.sim.pointages(Local), (QStringList{"0042,15/04/2008,07.58", "0043,15/04/2008,08.01"}));
        QCOMPARE(b.sim.valeur(Local, "displaySelection"), QStringLiteral("22"));
        QCOMPARE(b.sim.valeur(Local, "message").trimmed(),
                 QStringLiteral("\"                                \""));
        for (const QString& ligne : b.sim.dump().value(Local))
            QVERIFY2(!ligne.startsWith("name:"), qPrintable(ligne));
        // The flag is still written 0x02, then 0x00.
        const QStringList actions = b.lignes;
        const int reset =
            static_cast<int>(actions.indexOf(QRegularExpression("^\\(1\\) -> 0201054457273802.*")));
        const int fin =
            static_cast<int>(actions.indexOf(QRegularExpression("^\\(1\\) -> 0201054457273800.*")));
        QVERIFY2(reset >= 0 && fin > reset, qPrintable(b.tout()));
        QCOMPARE(b.sim.valeur(Local, "flag"), QStringLiteral("00"));
        for (const char* absente :
             {"(1) Reset mémoire", "(1) Ecriture des noms", "(1) Ecriture messages personnels",
              "(1) Ecriture du message général", "(1) Ecriture de la sélection de l'affichage"})
            QCOMPARE(b.actions(absente), 0);
    }

    // A failed dial hangs up and leaves the terminal to the next run, which skips the terminals
    // already done.
    void secondPassageSeulementLesNonFaits() {
        Banc b;
        QStringList options{"--local"};
        options << Punch("0042,15/04/2008,07.58") << "--remote"
                << "0123456789" << Punch("0043,15/04/2008,08.00");
        QVERIFY(b.preparer(options, Parametre({{1, {}}, {2, "0555555555"}})));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer({}));
        QCOMPARE(c.pointeuses()[0].TES_QT, quint8(1));
        QCOMPARE(c.pointeuses()[1].TES_QT, quint8(0));
        const QStringList premier = b.lignes;
        const int numerotation = static_cast<int>(premier.indexOf("Numérotation"));
        QVERIFY(numerotation >= 0);
        QVERIFY(premier.indexOf("Raccroche", numerotation) > numerotation);
        QCOMPARE(b.actions("(2) Accrochage du terminal"), 0);
        QCOMPARE(b.sim.valeur(Distant1, "punches"), QStringLiteral("1"));

        // The line answers at the next run (the test changes the number it dials).
        c.m_pointeuses[1].TEL_QT = QStringLiteral("0123456789");
        QVERIFY(c.transferer({}));
        const QStringList second = b.lignes.mid(premier.size());
        QVERIFY2(!second.contains("(1) Accrochage du terminal"), qPrintable(second.join('\n')));
        QVERIFY(!second.contains("Fermeture de com 2"));
        QVERIFY(second.contains("(2) Accrochage du terminal"));
        QCOMPARE(c.pointeuses()[1].TES_QT, quint8(1));
        QCOMPARE(b.lignesOrigine(), (QStringList{"0042,15/04/2008,07.58,01", "0043,15/04/2008,08.00,02"}));
        QCOMPARE(b.sim.valeur(Distant1, "punches"), QStringLiteral("0"));
        // A third run has nothing left to do.
        const int lignes = static_cast<int>(b.lignes.size());
        QVERIFY(c.transferer({}));
        QCOMPARE(b.lignes.size(), lignes);
    }

    // Punches that come in while the memory is read stay in the terminal, also when the memory
    // is read whole.
    void pointagesPendantLeTransfert_data() {
        QTest::addColumn<bool>("total");
        QTest::newRow("jusqu'au pointeur") << false;
        QTest::newRow("mémoire entière") << true;
    }
    void pointagesPendantLeTransfert() {
        QFETCH(bool, total);
        Banc b;
        QStringList options{"--local", "--clock", "16/04/2008,09.59", "--freeze-clock"};
        options << Punch("0042,15/04/2008,07.58") << "--punches-during-transfer"
                << "2";
        QVERIFY(b.preparer(options, Parametre({{1, {}}})));
        CycleTransfert& c = *b.cycle;
        DemandeTransfert demande;
        demande.transfertTotal = total;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer(demande));
        QCOMPARE(c.pointeuses()[0].TES_QT, quint8(1));
        QCOMPARE(b.actions("(1) Reset mémoire"), 0);
        QCOMPARE(b.actions("(1) Ecriture flag"), 0);
        QCOMPARE(b.sim.valeur(Local, "punches"), QStringLiteral("3"));
        QVERIFY(b.lignesOrigine().contains("0042,15/04/2008,07.58,01"));
    }

    // Failures on the line abandon the terminal with the lines that say why; no punch is lost.
    void pannesDeLigne_data() {
        QTest::addColumn<QStringList>("pannes");
        QTest::addColumn<QString>("erreur");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<bool>("dansLeFichier");
        // The search takes the first two answers (hook and release), the run's hook the third.
        QTest::newRow("pas de réponse") << QStringList{"--drop", "6"} << "(1) Pas de réception"
                                        << "Non" << false;
        QTest::newRow("trame abîmée")
            << QStringList{"--corrupt", "6"} << "(1) Bonne longueur reçue mais contenu mauvais"
            << "Erreur" << false;
        QTest::newRow("lecture refusée")
            << QStringList{"--refuse", "DR:10051"} << "(1) Le terminal n'a pas compris le message"
            << "Erreur" << false;
        QTest::newRow("écriture du flag refusée")
            << QStringList{"--refuse", "DW:10040"} << "(1) Le terminal n'a pas compris le message"
            << "Erreur" << true;
    }
    void pannesDeLigne() {
        QFETCH(QStringList, pannes);
        QFETCH(QString, erreur);
        QFETCH(QString, etat);
        QFETCH(bool, dansLeFichier);
        Banc b;
        QVERIFY(b.preparer(QStringList{"--local"} + Punch("0042,15/04/2008,07.58") + pannes,
                           Parametre({{1, {}}})));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.etat().pointeuseTrouvee);
        QVERIFY(c.transferer({}));
        QVERIFY2(b.journal.erreurs().contains(erreur), qPrintable(b.tout()));
        QCOMPARE(Texte(c.pointeuses()[0].PRE_QT), etat);
        QCOMPARE(c.pointeuses()[0].TES_QT, quint8(0));
        QCOMPARE(b.sim.valeur(Local, "punches"), QStringLiteral("1"));
        QCOMPARE(b.lignesOrigine(), dansLeFichier ? QStringList{"0042,15/04/2008,07.58,01"} : QStringList{});
        // Abandoned, the local terminal is released all the same (the simulator, stopped, has
        // written its last state).
        b.sim.arreter();
        QCOMPARE(b.sim.valeur(Local, "hooked"), QStringLiteral("no"));
        QCOMPARE(b.actions("(1) Libère le terminal"), dansLeFichier ? 2 : 1);
    }

    // A modem that answers its set-up differently from the modem type: the failed step says what
    // was awaited and what came, and the terminal is left to a later run.
    void modemQuiRepondAutrement_data() {
        QTest::addColumn<QStringList>("modem");
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("recu");
        QTest::newRow("écho sans CR, ATE0 ignoré") << QStringList{"--echo-without-cr", "--ignore-echo-off"}
                                                   << "(2) attendu : ATE0[13][13][10]OK[13][10]"
                                                   << "(2) reçu : ATE0[13][10]OK[13][10]";
        QTest::newRow("écho sans CR")
            << QStringList{"--echo-without-cr"} << "(2) attendu : ATE0[13][13][10]OK[13][10]"
            << "(2) reçu : ATE0[13][10]OK[13][10]";
    }
    void modemQuiRepondAutrement() {
        QFETCH(QStringList, modem);
        QFETCH(QString, attendu);
        QFETCH(QString, recu);
        Banc b;
        QVERIFY2(b.preparer(modem + QStringList{"--remote", "0123456789"} + Punch("0043,15/04/2008,08.00"),
                            Parametre({{2, "0123456789"}})),
                 qPrintable(b.sim.erreurs()));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.etat().modemTrouve);
        QVERIFY(c.transferer({}));
        const QStringList erreurs = b.journal.erreurs();
        QVERIFY2(erreurs.contains("(2) Modem, commande ATE0[13]"), qPrintable(b.tout()));
        QVERIFY2(erreurs.contains(attendu), qPrintable(b.tout()));
        QVERIFY2(erreurs.contains(recu), qPrintable(b.tout()));
        QVERIFY2(erreurs.contains("(2) Reset modem impossible"), qPrintable(b.tout()));
        QCOMPARE(c.pointeuses()[0].TES_QT, quint8(0));
        QCOMPARE(b.sim.valeur(Distant1, "punches"), QStringLiteral("1"));
    }

    // A write of the reset that fails while the later ones succeed: the reset is not done, the
    // terminal is shown in error and keeps its punches for the next run.
    void resetManque_data() {
        QTest::addColumn<QStringList>("panne");
        QTest::addColumn<QString>("erreur");
        QTest::addColumn<QString>("etat");
        QTest::newRow("pointeur sans réponse") << QStringList{"--lose", "DW:10041"} << "(1) Pas de réception"
                                               << "Non";
        QTest::newRow("pointeur refusé")
            << QStringList{"--refuse", "DW:10041"} << "(1) Le terminal n'a pas compris le message"
            << "Erreur";
        QTest::newRow("flag du reset sans réponse")
            << QStringList{"--lose", "DW:10040"} << "(1) Pas de réception"
            << "Non";
    }
    void resetManque() {
        QFETCH(QStringList, panne);
        QFETCH(QString, erreur);
        QFETCH(QString, etat);
        Banc b;
        QVERIFY(b.preparer(QStringList{"--local"} + Punch("0042,15/04/2008,07.58") +
                               Punch("0043,15/04/2008,08.01") + panne,
                           Parametre({{1, {}}})));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer({}));
        const QStringList erreurs = b.journal.erreurs();
        QVERIFY2(erreurs.contains(erreur), qPrintable(b.tout()));
        QVERIFY2(erreurs.contains("(1) Reset mémoire non fait : les pointages restent"),
                 qPrintable(b.tout()));
        QCOMPARE(Texte(c.pointeuses()[0].PRE_QT), etat);
        QVERIFY(c.pointeuses()[0].TES_QT != 1);
        // KM is never sent for pointers that were not written.
        QVERIFY2(!b.lignes.contains("(1) -> 0201024B4D0305"), qPrintable(b.tout()));
        QCOMPARE(b.sim.valeur(Local, "punches"), QStringLiteral("2"));
        QCOMPARE(b.lignesOrigine(), (QStringList{"0042,15/04/2008,07.58,01", "0043,15/04/2008,08.01,01"}));
        b.sim.arreter();
        QCOMPARE(b.sim.valeur(Local, "hooked"), QStringLiteral("no"));
    }

    // The time limits of the run, kept to the millisecond on the simulation's clock: 30
    // hundredths for the local terminal's answers, 100 for a terminal reached by modem, 6000 for
    // the modem to connect a call. An answer at the limit counts; later, the terminal is left
    // for the next run with its punches.
    void limitesDeTemps_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<bool>("fait");
        QTest::addColumn<QString>("erreur");
        const QStringList local{"--local", "--punch", "0042,15/04/2008,07.58"};
        const QStringList distant{"--remote", "0123456789", "--punch", "0043,15/04/2008,08.00"};
        QTest::newRow("pointeuse locale à 30 centièmes")
            << local + QStringList{"--delay", "300"} << 1 << true << QString();
        QTest::newRow("pointeuse par modem à 100 centièmes")
            << distant + QStringList{"--delay", "1000"} << 2 << true << QString();
        QTest::newRow("pointeuse par modem trop lente") << distant + QStringList{"--delay", "1001"} << 2
                                                        << false << "(2) Impossible d'accrocher le terminal";
        QTest::newRow("appel établi en 60 secondes")
            << QStringList{"--dial-delay", "60000"} + distant << 2 << true << QString();
        QTest::newRow("appel trop long à s'établir")
            << QStringList{"--dial-delay", "60001"} + distant << 2 << false << "(2) Numérotation impossible";
    }
    void limitesDeTemps() {
        QFETCH(QStringList, options);
        QFETCH(int, terminal);
        QFETCH(bool, fait);
        QFETCH(QString, erreur);
        Banc b;
        const QList<std::pair<int, QString>> terminaux{{terminal, terminal == 1 ? QString() : "0123456789"}};
        QVERIFY2(b.preparer(options, Parametre(terminaux)), qPrintable(b.sim.erreurs()));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.transferer({}));
        QCOMPARE(c.pointeuses()[0].TES_QT, quint8(fait ? 1 : 0));
        const QString t = terminal == 1 ? Local : Distant1;
        QCOMPARE(b.sim.valeur(t, "punches"), fait ? QStringLiteral("0") : QStringLiteral("1"));
        if (fait)
            QVERIFY2(b.journal.erreurs().isEmpty(), qPrintable(b.tout()));
        else
            QVERIFY2(b.journal.erreurs().contains(erreur), qPrintable(b.tout()));
        // The line was hung up all the same.
        if (terminal != 1) QVERIFY(b.lignes.contains("Raccroche"));
    }

    // The port of the modem is taken by another program, or its device is gone, between the
    // search and the run: the modem terminal is skipped and tried again by the next run.
    void portPerduPendantLeTransfert_data() {
        QTest::addColumn<bool>("occupe");
        QTest::addColumn<QString>("code");
        QTest::newRow("occupé") << true << "8005";
        QTest::newRow("inexistant") << false << "8002";
    }
    void portPerduPendantLeTransfert() {
        QFETCH(bool, occupe);
        QFETCH(QString, code);
        Banc b;
        QStringList options{"--local"};
        options << Punch("0042,15/04/2008,07.58") << "--remote"
                << "0123456789" << Punch("0043,15/04/2008,08.00");
        QVERIFY(b.preparer(options, Parametre({{1, {}}, {2, "0123456789"}})));
        CycleTransfert& c = *b.cycle;
        QVERIFY(c.rechercher());
        QVERIFY(c.etat().modemTrouve);
        CommLnk autre;
        autre.setPort(2);
        if (occupe)
            QVERIFY(autre.OuvrePort());
        else
            qputenv("KAD_COM2", b.sim.absent(2).toLocal8Bit());
        QVERIFY(c.transferer({}));
        QCOMPARE(c.pointeuses()[0].TES_QT, quint8(1));
        QCOMPARE(c.pointeuses()[1].TES_QT, quint8(0));
        QVERIFY(b.lignes.contains("Ouverture de com 2"));
        const QStringList erreurs = b.journal.erreurs();
        QVERIFY2(erreurs.contains("(2) Erreur système lors de l'ouverture de com 2"), qPrintable(b.tout()));
        QCOMPARE(erreurs.filter(QRegularExpression("^\\(2\\) " + code + " .+")).size(), 1);
        QCOMPARE(b.sim.valeur(Distant1, "punches"), QStringLiteral("1"));

        // The port back, the next run reaches the terminal.
        autre.FermePort();
        qputenv("KAD_COM2", b.sim.device(2).toLocal8Bit());
        QVERIFY(c.transferer({}));
        QCOMPARE(c.pointeuses()[1].TES_QT, quint8(1));
        QCOMPARE(b.lignesOrigine(), (QStringList{"0042,15/04/2008,07.58,01", "0043,15/04/2008,08.00,02"}));
    }
};

QTEST_GUILESS_MAIN(TstCycleTransfert)
#include "tst_cycletransfert.moc"
