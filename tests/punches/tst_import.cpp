/*
 * Tests ImportOrigine, which reads the raw punch file and checks each line. It merges each
 * accepted punch into the card's day record through FusionnerPointage and updates the employee's
 * first and last punch dates. Problem lines are listed, punches outside the accepted dates go to
 * the hors-dates file, and the raw file is shifted into numbered archive generations. init gives
 * each test a fresh DonneesTemp and a clock fixed at 16/04/2008 10:00. Tests either call the
 * one-shot importer and check its Issue, BilanImport counts and problem texts, or drive ouvrir,
 * commencer, avancer until it returns true, terminer and archiver in that order.
 */
#include "donneestemp.h"
#include "employes.h"
#include "horlogefixe.h"
#include "punches/archiveorigine.h"
#include "punches/dates.h"
#include "punches/fusion.h"
#include "punches/importorigine.h"
#include "punches/regles.h"
#include "store/fichiers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// A raw line: L(42, "15/04/2008", "08.00", 3) is 0042,15/04/2008,08.00,03.
QString L(int carte, const char* date, const char* heure, int terminal = 1) {
    // Card and terminal are zero-padded to 4 and 2 digits. Date and time are inserted as given, so
    // tests can also build malformed lines.
    return QStringLiteral("%1,%2,%3,%4")
        .arg(carte, 4, 10, QLatin1Char('0'))
        .arg(QLatin1String(date), QLatin1String(heure))
        .arg(terminal, 2, 10, QLatin1Char('0'));
}

// Keeps only the filled slots, in order, so lines compare without their trailing empty slots.
QList<int> Ligne(const std::array<qint16, 20>& ligne) {
    QList<int> l;
    for (qint16 v : ligne)
        if (v != POINTAGE_VIDE) l.append(v);
    return l;
}

// A missing file reads as a marker, so it cannot be mistaken for an existing empty file, which
// reads as an empty array.
QByteArray LireFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// QVERIFY leaves only this helper on failure; the failure is still recorded against the running
// test.
void EcrireFichier(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

// Each line is written as Latin-1 followed by CRLF; an empty list gives an empty file.
QByteArray Brut(const QStringList& lignes) {
    QByteArray b;
    for (const QString& l : lignes)
        b += l.toLatin1() + "\r\n";
    return b;
}

// Everything the import may change, in key order.
struct Etat {
    QList<POINTVAL> jours;
    QList<PERSONNEL> employes;
    bool operator==(const Etat&) const = default;
};

} // namespace

class TstImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fusion_data();
    void fusion();
    void fusionRecalculeModif();

    void controles_data();
    void controles();
    void fichierVide();
    void fichierPropreArchive();
    void problemes_data();
    void problemes();
    void problemesGardentLeFichier();
    void horsDatesGardesUneFois();
    void periodeClose();
    void supprimerArchiveLesRejetes();
    void memeFichierDeuxFois_data();
    void memeFichierDeuxFois();
    void arretAvantArchivage();
    void momentDejaClasseAilleurs();
    void jourCorrige_data();
    void jourCorrige();
    void regleAppliquee();
    void premierEtDernierPointage();
    void lignesArriveesPendantLaPasse();
    void archivageImpossibleGardeLeFichier();
    void ecritureRefuseeNePerdRien();
    void octetsEcritsInchanges();

private:
    // Both dereferences go through the DonneesTemp that init creates, so this is valid only
    // between init and cleanup.
    Donnees& d() { return **m_d; }
    // The record is staged in the file's buffer and then added; anything other than FichierOk
    // fails the test.
    void ajouter(const PERSONNEL& per) {
        d().personnel.tampon = per;
        QCOMPARE(d().personnel.ajouter(), int(FichierOk));
    }
    void brut(const QStringList& lignes) { EcrireFichier(d().chemins().origine, Brut(lignes)); }
    // On success the day record is left in pointval.tampon, where the callers go on to read its
    // lines.
    bool jour(int carte, const QString& date) {
        d().pointval.effacerTampon();
        d().pointval.tampon.CARTE = static_cast<qint16>(carte);
        d().pointval.tampon.DATE = D(date);
        return d().pointval.lire(POV::K_CARTE_DATE) == FichierOk;
    }
    // Returns the buffer as it stands after a read by card.
    PERSONNEL employe(int carte) {
        d().personnel.effacerTampon();
        d().personnel.tampon.CARTE = static_cast<qint16>(carte);
        d().personnel.lire(PER::K_CARTE);
        return d().personnel.tampon;
    }
    // Walks both files in key order, so two states taken from the same records compare equal.
    Etat etat() {
        Etat e;
        d().pointval.positionnerCle(POV::K_CARTE_DATE);
        while (d().pointval.suivant() == FichierOk)
            e.jours.append(d().pointval.tampon);
        d().personnel.positionnerCle(PER::K_CARTE);
        while (d().personnel.suivant() == FichierOk)
            e.employes.append(d().personnel.tampon);
        return e;
    }

    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;
};

// The clock is fixed before the data is created, and each test starts from empty employee and day
// files.
void TstImport::init() {
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
    m_d = std::make_unique<DonneesTemp>();
    // The test holds both files, like a window would, so that it can read them between passes.
    d().acquerir(d().personnel);
    d().acquerir(d().pointval);
}

// The data is released before the clock, the reverse of init.
void TstImport::cleanup() {
    m_d.reset();
    m_horloge.reset();
}

// --- merge of one punch ------------------------------------------------------------------------

void TstImport::fusion_data() {
    QTest::addColumn<QList<int>>("avant"); // origin line, every punch from terminal 2
    QTest::addColumn<int>("heure");        // the new punch, from terminal 9
    QTest::addColumn<bool>("doublon");
    QTest::addColumn<QList<int>>("apres");
    QTest::addColumn<QList<int>>("terminaux");

    // A full day: one punch in each of the PointagesParJour slots, ten minutes apart from 08:00.
    QList<int> quatorze;
    for (int i = 0; i < PointagesParJour; ++i)
        quatorze.append(480 + 10 * i); // 08:00 to 10:10
    QList<int> deux(PointagesParJour, 2);

    // The merge rules. A punch at the same minute is a Doublon and leaves the record untouched. A
    // punch up to 2 minutes after an existing one is absorbed without being a Doublon, while 3
    // minutes after is kept. A punch up to 2 minutes before an existing one replaces it. On a full
    // day a later punch is lost, and an earlier one goes in while the last slot is dropped.
    QTest::newRow("premier") << QList<int>{} << 480 << false << QList<int>{480} << QList<int>{9};
    QTest::newRow("même minute") << QList<int>{480, 720} << 720 << true << QList<int>{480, 720}
                                 << QList<int>{2, 2};
    QTest::newRow("plus tôt que tout")
        << QList<int>{480, 720} << 470 << false << QList<int>{470, 480, 720} << QList<int>{9, 2, 2};
    QTest::newRow("entre deux") << QList<int>{480, 720} << 600 << false << QList<int>{480, 600, 720}
                                << QList<int>{2, 9, 2};
    QTest::newRow("2 minutes après") << QList<int>{480} << 482 << false << QList<int>{480} << QList<int>{2};
    QTest::newRow("3 minutes après") << QList<int>{480} << 483 << false << QList<int>{480, 483}
                                     << QList<int>{2, 9};
    QTest::newRow("2 minutes avant: le plus tôt reste")
        << QList<int>{480, 720} << 478 << false << QList<int>{478, 720} << QList<int>{9, 2};
    QTest::newRow("après minuit") << QList<int>{1320} << 1800 << false << QList<int>{1320, 1800}
                                  << QList<int>{2, 9};
    QTest::newRow("quinzième plus tard: perdu") << quatorze << 700 << false << quatorze << deux;
    // The expected line for an early punch on a full day: 400 first, the former last punch gone,
    // and terminal 9 in the first slot.
    QList<int> plusTot = quatorze;
    plusTot.prepend(400);
    plusTot.removeLast();
    QList<int> terminauxPlusTot = deux;
    terminauxPlusTot[0] = 9;
    QTest::newRow("quinzième plus tôt: le dernier part")
        << quatorze << 400 << false << plusTot << terminauxPlusTot;
}

// All three lines start from the same punches, all from terminal 2. After the merge, slots past
// the used ones must hold terminal 1, and the slots from index 14 onward must stay empty.
void TstImport::fusion() {
    QFETCH(QList<int>, avant);
    QFETCH(int, heure);
    QFETCH(bool, doublon);
    QFETCH(QList<int>, apres);
    QFETCH(QList<int>, terminaux);

    POINTVAL pov = JourVide(Employe(42), D(QStringLiteral("15/04/2008")));
    for (int i = 0; i < avant.size(); ++i) {
        pov.POINTAGE_ORIGINE[i] = pov.POINTAGE_PROGRAMME[i] = pov.POINTAGE_UTILISATEUR[i] = qint16(avant[i]);
        pov.TERMINAL[i] = 2;
    }
    const POINTVAL lu = pov;

    const Fusion f = FusionnerPointage(pov, qint16(heure), 9);
    QCOMPARE(f == Fusion::Doublon, doublon);
    if (doublon) QCOMPARE(pov, lu);
    QCOMPARE(Ligne(pov.POINTAGE_ORIGINE), apres);
    QList<int> t;
    for (int i = 0; i < 20; ++i)
        t.append(pov.TERMINAL[i]);
    QCOMPARE(t.mid(0, apres.size()), terminaux);
    QVERIFY(std::all_of(t.begin() + apres.size(), t.end(), [](int v) { return v == 1; }));
    for (int i = 14; i < 20; ++i)
        QCOMPARE(int(pov.POINTAGE_ORIGINE[i]), int(POINTAGE_VIDE));
}

// MODIF follows the merge. While the operator's line differs from the programme's, here 470
// against 480, it is set to 1. Once all the lines agree, a leftover 1 is cleared to 0.
void TstImport::fusionRecalculeModif() {
    POINTVAL pov = JourVide(Employe(42), D(QStringLiteral("15/04/2008")));
    pov.POINTAGE_ORIGINE[0] = pov.POINTAGE_PROGRAMME[0] = 480;
    pov.POINTAGE_UTILISATEUR[0] = 470; // corrected by the operator
    FusionnerPointage(pov, 720, 1);
    QCOMPARE(int(pov.MODIF), 1);

    pov.POINTAGE_PROGRAMME = pov.POINTAGE_UTILISATEUR = pov.POINTAGE_ORIGINE;
    pov.MODIF = 1; // a stale flag goes
    FusionnerPointage(pov, 1020, 1);
    QCOMPARE(int(pov.MODIF), 0);
}

// --- the silent checks -------------------------------------------------------------------------

void TstImport::controles_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("importe");
    QTest::addColumn<bool>("horsDates"); // a sound punch outside the dates: kept aside, counted

    // Today is 16/04/2008: dates run from 01/01/2007 to 16/05/2008.
    QTest::newRow("valide") << L(42, "15/04/2008", "08.00", 3) << true << false;
    QTest::newRow("carte 0") << L(0, "15/04/2008", "08.00", 3) << false << false;
    QTest::newRow("carte 9999") << L(9999, "15/04/2008", "08.00", 3) << true << false;
    QTest::newRow("23:59") << L(42, "15/04/2008", "23.59", 3) << true << false;
    QTest::newRow("24:00") << L(42, "15/04/2008", "24.00", 3) << false << false;
    QTest::newRow("minute 60") << L(42, "15/04/2008", "08.60", 3) << false << false;
    QTest::newRow("terminal 0") << L(42, "15/04/2008", "08.00", 0) << false << false;
    QTest::newRow("terminal 1") << L(42, "15/04/2008", "08.00", 1) << true << false;
    QTest::newRow("terminal 16") << L(42, "15/04/2008", "08.00", 16) << true << false;
    QTest::newRow("terminal 17") << L(42, "15/04/2008", "08.00", 17) << false << false;
    QTest::newRow("il y a deux ans") << L(42, "16/04/2006", "08.00") << false << true;
    QTest::newRow("31/12 d'il y a deux ans") << L(42, "31/12/2006", "08.00") << false << true;
    QTest::newRow("1er janvier de l'an dernier") << L(42, "01/01/2007", "08.00") << true << false;
    QTest::newRow("dans 30 jours") << L(42, "16/05/2008", "08.00") << true << false;
    QTest::newRow("dans 31 jours") << L(42, "17/05/2008", "08.00") << false << true;
    QTest::newRow("31 février") << L(42, "31/02/2008", "08.00") << false << false;
    QTest::newRow("mois 13") << L(42, "01/13/2007", "08.00") << false << false;
    QTest::newRow("carte non numérique") << QStringLiteral("00a2,15/04/2008,08.00,03") << false << false;
    QTest::newRow("terminal blanc") << QStringLiteral("0042,15/04/2008,08.00,  ") << false << false;
    QTest::newRow("heure négative") << QStringLiteral("0042,15/04/2008,-1.00,03") << false << false;
    QTest::newRow("ligne trop courte") << QStringLiteral("0042,15/04") << false << false;
    QTest::newRow("ligne vide") << QString() << false << false;
    QTest::newRow("séparateurs jamais lus") << QStringLiteral("0042;15-04-2008;08:00;03") << true << false;
}

// Cards 42 and 9999 exist, so no row fails for an unknown card. An ignored line still lets the
// pass archive. A hors-dates line makes the outcome Problemes, is copied byte for byte into the
// hors-dates file, and is reported through LigneHorsDates.
void TstImport::controles() {
    QFETCH(QString, ligne);
    QFETCH(bool, importe);
    QFETCH(bool, horsDates);
    ajouter(Employe(42));
    ajouter(Employe(9999, QStringLiteral("Martin")));
    brut({ligne});

    BilanImport bilan;
    QStringList problemes;
    QCOMPARE(ImportOrigine::importer(d(), &bilan, &problemes),
             horsDates ? ImportOrigine::Issue::Problemes : ImportOrigine::Issue::Archive);
    QCOMPARE(problemes, horsDates ? QStringList{LigneHorsDates(1)} : QStringList{});
    QCOMPARE(bilan.lus, 1);
    QCOMPARE(bilan.ignores, importe || horsDates ? 0 : 1);
    QCOMPARE(bilan.horsDates, horsDates ? 1 : 0);
    QCOMPARE(QFile::exists(d().chemins().horsDates), horsDates);
    if (horsDates) QCOMPARE(LireFichier(d().chemins().horsDates), Brut({ligne}));
    QCOMPARE(d().pointval.nombre(), importe ? 1 : 0);
}

// --- the raw file and its history --------------------------------------------------------------

void TstImport::fichierVide() {
    // With an empty raw file, ouvrir fails and importer reports Vide. Nothing is written, nothing
    // is archived, and the raw file stays in place.
    ajouter(Employe(42));
    brut({});
    const Etat avant = etat();
    ImportOrigine import(d());
    QVERIFY(!import.ouvrir());
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Vide);
    QCOMPARE(etat(), avant);
    QVERIFY(QFile::exists(d().chemins().origine));
    QVERIFY(!QFile::exists(d().chemins().origineGeneration(1)));
    // The files were released: only the test's own use remains.
    QCOMPARE(d().compteur(d().pointval), 1);
    QCOMPARE(d().compteur(d().personnel), 1);
}

void TstImport::fichierPropreArchive() {
    ajouter(Employe(42));
    // Each generation gets distinct content, so the test can see where each one moves when the
    // files are shifted.
    for (int k = 1; k <= GENERATIONS_ORIGINE; ++k)
        EcrireFichier(d().chemins().origineGeneration(k), QByteArray("generation ") + QByteArray::number(k));
    const QByteArray brutLu = Brut({L(42, "15/04/2008", "08.00"), L(42, "15/04/2008", "12.00")});
    EcrireFichier(d().chemins().origine, brutLu);

    ImportOrigine import(d());
    QVERIFY(import.ouvrir());
    QCOMPARE(import.nombre(), 2);
    QVERIFY(import.commencer());
    // Each call handles a batch of the given size and returns true once the whole file is done;
    // with two lines it returns true by the second call.
    while (!import.avancer(1)) {
    }
    QCOMPARE(import.progression(), 2);
    QVERIFY(import.terminer());
    QVERIFY(import.archiver());

    QCOMPARE(LireFichier(d().chemins().origine), QByteArray()); // an empty raw file is left
    QCOMPARE(LireFichier(d().chemins().origineGeneration(1)), brutLu);
    // Each generation moved up by one: generation k now holds what was in k − 1, and generation 1
    // holds the raw file as it was read.
    for (int k = 2; k <= GENERATIONS_ORIGINE; ++k)
        QCOMPARE(LireFichier(d().chemins().origineGeneration(k)),
                 QByteArray("generation ") + QByteArray::number(k - 1));
    // The oldest generation is dropped; no file appears past the last one.
    QVERIFY(!QFile::exists(d().chemins().data + QStringLiteral("/Origin51.txt")));
    QVERIFY(jour(42, QStringLiteral("15/04/2008")));
    QCOMPARE(Ligne(d().pointval.tampon.POINTAGE_ORIGINE), (QList<int>{480, 720}));
    // The day record from 08:00 to 12:00 totals 240 minutes.
    QCOMPARE(int(d().pointval.tampon.TOTAL), 240);
}

// --- problem lines -----------------------------------------------------------------------------

void TstImport::problemes_data() {
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QStringList>("problemes");
    QTest::addColumn<int>("jours");

    // 42 is away from 07/04 to 13/04; 43 left on 14/04; 44 was hired on 15/04. 77 is nobody.
    QTest::newRow("numéro inconnu, deux espaces après à")
        << QStringList{L(77, "15/04/2008", "08.05"), L(77, "15/04/2008", "17.30")}
        << QStringList{QStringLiteral("Numéro inconnu: 77 le 15/04/2008 à  8.05"),
                       QStringLiteral("Numéro inconnu: 77 le 15/04/2008 à 17.30")}
        << 0;
    QTest::newRow("période d'inactivité")
        << QStringList{L(42, "10/04/2008", "14.30")}
        << QStringList{QStringLiteral("Pointage en période d'inactivité: 42 le 10/04/2008 à 14.30")} << 0;
    // The inactivity period ends on 13/04 inclusive, so a punch on 14/04 is filed without a
    // problem.
    QTest::newRow("lendemain de la période")
        << QStringList{L(42, "14/04/2008", "08.00")} << QStringList{} << 1;
    // With a leaving date of 14/04, the 22:00 punch on 14/04 is filed, but the 05:00 punch on
    // 15/04 is rejected, although it would follow that night; only the 14/04 record exists.
    QTest::newRow("lendemain de la débauche, même pour la veille")
        << QStringList{L(43, "14/04/2008", "22.00"), L(43, "15/04/2008", "05.00")}
        << QStringList{QStringLiteral("Cet employé n'est pas considéré embauché: 43 le 15/04/2008 à  5.00")}
        << 1;
    QTest::newRow("veille de l'embauche")
        << QStringList{L(44, "14/04/2008", "08.00")}
        << QStringList{QStringLiteral("Cet employé n'est pas considéré embauché: 44 le 14/04/2008 à  8.00")}
        << 0;
    QTest::newRow("jour de l'embauche") << QStringList{L(44, "15/04/2008", "08.00")} << QStringList{} << 1;
    // Problems are listed in the order of the file, whatever their kind, and the only accepted
    // line makes one day record.
    QTest::newRow("dans l'ordre du fichier")
        << QStringList{L(77, "15/04/2008", "09.00"), L(42, "10/04/2008", "08.00"),
                       L(42, "15/04/2008", "08.00"), L(77, "14/04/2008", "08.00")}
        << QStringList{QStringLiteral("Numéro inconnu: 77 le 15/04/2008 à  9.00"),
                       QStringLiteral("Pointage en période d'inactivité: 42 le 10/04/2008 à  8.00"),
                       QStringLiteral("Numéro inconnu: 77 le 14/04/2008 à  8.00")}
        << 1;
}

void TstImport::problemes() {
    QFETCH(QStringList, lignes);
    QFETCH(QStringList, problemes);
    QFETCH(int, jours);

    PERSONNEL absent = Employe(42);
    absent.PERIODE_INACTIVITE_DEBUT[0] = D(QStringLiteral("07/04/2008"));
    absent.PERIODE_INACTIVITE_FIN[0] = D(QStringLiteral("13/04/2008"));
    ajouter(absent);
    PERSONNEL parti = Employe(43, QStringLiteral("Durand"));
    parti.DATE_DEBAUCHE = D(QStringLiteral("14/04/2008"));
    ajouter(parti);
    PERSONNEL nouveau = Employe(44, QStringLiteral("Petit"));
    nouveau.DATE_EMBAUCHE = D(QStringLiteral("15/04/2008"));
    ajouter(nouveau);
    brut(lignes);

    BilanImport bilan;
    QStringList lus;
    const auto issue = ImportOrigine::importer(d(), &bilan, &lus);
    QCOMPARE(lus, problemes);
    // Each rejected line gives exactly one problem text, so the rejected count equals the length
    // of the list.
    QCOMPARE(bilan.rejetes, problemes.size());
    QCOMPARE(issue, problemes.isEmpty() ? ImportOrigine::Issue::Archive : ImportOrigine::Issue::Problemes);
    QCOMPARE(d().pointval.nombre(), jours);
    // Only for the leaving-date row: the 14/04 record must hold the 22:00 punch alone, without the
    // rejected 05:00.
    if (QTest::currentDataTag() == QLatin1String("lendemain de la débauche, même pour la veille")) {
        QVERIFY(jour(43, QStringLiteral("14/04/2008")));
        QCOMPARE(Ligne(d().pointval.tampon.POINTAGE_ORIGINE), QList<int>{1320});
    }
}

// [GARDER]: the raw file stays as it was; the rejected punches are checked again next time and
// the punches already filed are recognised.
void TstImport::problemesGardentLeFichier() {
    ajouter(Employe(42));
    const QByteArray contenu = Brut({L(42, "15/04/2008", "08.00"), L(77, "15/04/2008", "08.01")});
    EcrireFichier(d().chemins().origine, contenu);
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Problemes);
    QCOMPARE(LireFichier(d().chemins().origine), contenu);
    QVERIFY(!QFile::exists(d().chemins().origineGeneration(1)));

    // The operator creates card 77 and the transfer window closes again.
    ajouter(Employe(77, QStringLiteral("Moreau")));
    BilanImport bilan;
    QCOMPARE(ImportOrigine::importer(d(), &bilan), ImportOrigine::Issue::Archive);
    QCOMPARE(bilan.doublons, 1);
    QCOMPARE(bilan.crees, 1);
    QCOMPARE(d().pointval.nombre(), 2);
    QCOMPARE(LireFichier(d().chemins().origineGeneration(1)), contenu);
}

// Punches of a terminal that lost its date: kept aside once, however often the raw file is read,
// and counted in the problem list, so the operator sees them before archiving.
void TstImport::horsDatesGardesUneFois() {
    ajouter(Employe(42));
    const QStringList hors{L(42, "03/01/2003", "08.00", 2), L(42, "03/01/2003", "12.00", 2)};
    brut(QStringList{L(42, "15/04/2008", "08.00")} + hors);
    QStringList problemes;
    // No BilanImport is passed; only the problem list is collected.
    QCOMPARE(ImportOrigine::importer(d(), nullptr, &problemes), ImportOrigine::Issue::Problemes);
    QCOMPARE(problemes, QStringList{QStringLiteral("Pointages hors dates gardés dans HorsDates.txt: 2")});
    QCOMPARE(LireFichier(d().chemins().horsDates), Brut(hors));
    QCOMPARE(d().pointval.nombre(), 1);

    // [GARDER], then the transfer window closes again.
    BilanImport bilan;
    // A second pass over the same raw file counts the two lines again, but the hors-dates file
    // must still hold them once.
    QCOMPARE(ImportOrigine::importer(d(), &bilan, &problemes), ImportOrigine::Issue::Problemes);
    QCOMPARE(bilan.horsDates, 2);
    QCOMPARE(LireFichier(d().chemins().horsDates), Brut(hors));
}

// A punch for a day of the closed pay period is not filed: it stays in the raw file, listed
// among the problems; once the period is reopened the next pass files it.
void TstImport::periodeClose() {
    const PERSONNEL per = Employe(42);
    ajouter(per);
    const POINTVAL paye = AvecPointages(per, D("14/04/2008"), {480, 720, 780});
    Ajouter(d(), paye);
    // Writes the closing date into the parameter record, adding that record if none exists yet;
    // parametre is held only for the scope of FichiersAcquis. A date of 0 reopens the period.
    const auto clore = [&](qint32 date) {
        FichiersAcquis acquis(d(), {&d().parametre});
        const bool existe = d().lirePremier(d().parametre);
        d().parametre.tampon.DATE_CLOTURE = date;
        QCOMPARE(existe ? d().parametre.reecrire() : d().parametre.ajouter(), int(FichierOk));
    };
    clore(D("14/04/2008"));
    const QByteArray contenu = Brut({L(42, "14/04/2008", "17.00"), L(42, "15/04/2008", "08.00")});
    EcrireFichier(d().chemins().origine, contenu);

    BilanImport bilan;
    QStringList problemes;
    QCOMPARE(ImportOrigine::importer(d(), &bilan, &problemes), ImportOrigine::Issue::Problemes);
    QCOMPARE(problemes, QStringList{QStringLiteral("Pointage en période close: 42 le 14/04/2008 à 17.00")});
    QCOMPARE(bilan.clos, 1);
    QCOMPARE(bilan.crees, 1);
    // The closed day must be exactly as it was filed before the pass.
    QCOMPARE(Relire(d(), 42, D("14/04/2008")), paye);
    QCOMPARE(Ligne(Relire(d(), 42, D("15/04/2008")).POINTAGE_ORIGINE), QList<int>{480});
    // The raw file is kept whole, the closed day's punch with it.
    QCOMPARE(LireFichier(d().chemins().origine), contenu);
    QVERIFY(!QFile::exists(d().chemins().origineGeneration(1)));

    // Once the period is reopened, the same raw file is read again: the 17:00 punch joins 14/04
    // and the file is archived.
    clore(0);
    QCOMPARE(ImportOrigine::importer(d(), &bilan, &problemes), ImportOrigine::Issue::Archive);
    QVERIFY(problemes.isEmpty());
    QCOMPARE(Ligne(Relire(d(), 42, D("14/04/2008")).POINTAGE_ORIGINE), (QList<int>{480, 720, 780, 1020}));
    QCOMPARE(LireFichier(d().chemins().origineGeneration(1)), contenu);
}

void TstImport::supprimerArchiveLesRejetes() {
    ajouter(Employe(42));
    const QByteArray contenu = Brut({L(77, "15/04/2008", "08.00"), L(42, "15/04/2008", "08.00")});
    EcrireFichier(d().chemins().origine, contenu);
    ImportOrigine import(d());
    QVERIFY(import.ouvrir());
    QVERIFY(import.commencer());
    // Archiving is refused after commencer until terminer has written the pass.
    QVERIFY(!import.archiver()); // not before the pass has been written
    while (!import.avancer(10)) {
    }
    QCOMPARE(import.problemes().size(), 1);
    QVERIFY(import.terminer());
    // A pass with a problem line can still be archived when the steps are driven one by one; the
    // rejected line goes into generation 1 with the rest.
    QVERIFY(import.archiver());
    import.fermer();
    QCOMPARE(LireFichier(d().chemins().origineGeneration(1)), contenu);
    QCOMPARE(LireFichier(d().chemins().origine), QByteArray());
    QCOMPARE(d().pointval.nombre(), 1);
}

// --- a second pass over the same file ----------------------------------------------------------

void TstImport::memeFichierDeuxFois_data() {
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QList<int>>("origine"); // origin line of card 42 on that date
    QTest::addColumn<int>("jours");

    // The punches at 08.02 and 08.04 are read before 08.00, yet the result is 480 and 484. 08.00
    // replaces 08.02, which lay within 2 minutes after it, and 08.04 is kept because it is 4
    // minutes after 08.00.
    QTest::newRow("chaîne de moins de 3 minutes, dans le désordre")
        << QStringList{L(42, "15/04/2008", "08.02", 2), L(42, "15/04/2008", "08.04", 2),
                       L(42, "15/04/2008", "08.00", 1)}
        << QStringLiteral("15/04/2008") << QList<int>{480, 484} << 1;
    // 08.01 and 08.02 both lie within 2 minutes after 08.00 and are absorbed.
    QTest::newRow("08:00, 08:01, 08:02")
        << QStringList{L(42, "15/04/2008", "08.00"), L(42, "15/04/2008", "08.01"),
                       L(42, "15/04/2008", "08.02")}
        << QStringLiteral("15/04/2008") << QList<int>{480} << 1;
    // Terminal 2 was read before terminal 1: the morning punch comes before the evening's.
    QTest::newRow("nuit lue dans le désordre")
        << QStringList{L(42, "15/04/2008", "06.00", 2), L(42, "14/04/2008", "22.00", 1)}
        << QStringLiteral("14/04/2008") << QList<int>{1320, 1800} << 1;
    QStringList quinze;
    QList<int> quatorze;
    // Fifteen punches from 08:20 down to 06:00, ten minutes apart. The hour is 6 + i / 6 and the
    // minutes are i % 6 × 10, so i = 14 gives 08:20. The latest, 08:20, is the one left out.
    for (int i = 14; i >= 0; --i)
        quinze.append(L(42, "15/04/2008",
                        qPrintable(QStringLiteral("%1.%2")
                                       .arg(6 + i / 6, 2, 10, QLatin1Char('0'))
                                       .arg(i % 6 * 10, 2, 10, QLatin1Char('0')))));
    for (int i = 0; i < PointagesParJour; ++i)
        quatorze.append(360 + 10 * i);
    QTest::newRow("quinze pointages à l'envers") << quinze << QStringLiteral("15/04/2008") << quatorze << 1;
    // 42's 12:01 from terminal 2 is read before its 12:00, which replaces it. The three records
    // are 43 on 15/04 and 42 on 15/04 and 14/04.
    QTest::newRow("plusieurs employés mêlés")
        << QStringList{L(43, "15/04/2008", "08.00"), L(42, "15/04/2008", "12.01", 2),
                       L(43, "15/04/2008", "12.00"), L(42, "15/04/2008", "08.00"),
                       L(42, "15/04/2008", "12.00"), L(42, "14/04/2008", "08.00")}
        << QStringLiteral("15/04/2008") << QList<int>{480, 720} << 3;
}

// A second pass over the same file changes nothing, and the order in which the terminals were
// read makes no difference.
void TstImport::memeFichierDeuxFois() {
    // A second pass must create and modify nothing and leave every record equal. A fresh
    // DonneesTemp then replaces the data; the clock is kept. The reversed lines must give the same
    // day records; employee records are not compared in that part.
    QFETCH(QStringList, lignes);
    QFETCH(QString, date);
    QFETCH(QList<int>, origine);
    QFETCH(int, jours);

    ajouter(Employe(42));
    ajouter(Employe(43, QStringLiteral("Durand")));
    brut(lignes);
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QVERIFY(jour(42, date));
    QCOMPARE(Ligne(d().pointval.tampon.POINTAGE_ORIGINE), origine);
    QCOMPARE(d().pointval.nombre(), jours);
    const Etat premier = etat();

    brut(lignes);
    BilanImport bilan;
    QCOMPARE(ImportOrigine::importer(d(), &bilan), ImportOrigine::Issue::Archive);
    QCOMPARE(bilan.crees + bilan.modifies, 0);
    QCOMPARE(etat(), premier);

    // The same punches read in the opposite order give the same day records.
    m_d = std::make_unique<DonneesTemp>();
    d().acquerir(d().personnel);
    d().acquerir(d().pointval);
    ajouter(Employe(42));
    ajouter(Employe(43, QStringLiteral("Durand")));
    QStringList inverse = lignes;
    std::reverse(inverse.begin(), inverse.end());
    brut(inverse);
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QCOMPARE(etat().jours, premier.jours);
}

// A stop after the day records were written but before the raw file was archived: the next
// import reads the whole file again, after more punches were appended, and files each punch
// exactly once.
void TstImport::arretAvantArchivage() {
    // The block ends without archiver, so the raw file remains. The next importer reads the three
    // lines again plus the two appended ones; 12.02 is absorbed by 12.00. The total is 08:00–12:00
    // plus 13:30–17:00, that is 240 + 210.
    ajouter(Employe(42));
    brut({L(42, "15/04/2008", "08.00"), L(42, "15/04/2008", "12.00"), L(42, "15/04/2008", "12.02")});
    {
        ImportOrigine import(d());
        QVERIFY(import.ouvrir());
        QVERIFY(import.commencer());
        while (!import.avancer(100)) {
        }
        QVERIFY(import.terminer());
        // stopped here: never archived
    }
    QFile ajout(d().chemins().origine);
    QVERIFY(ajout.open(QIODevice::Append));
    ajout.write(Brut({L(42, "15/04/2008", "13.30"), L(42, "15/04/2008", "17.00")}));
    ajout.close();

    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QCOMPARE(d().pointval.nombre(), 1);
    QVERIFY(jour(42, QStringLiteral("15/04/2008")));
    QCOMPARE(Ligne(d().pointval.tampon.POINTAGE_ORIGINE), (QList<int>{480, 720, 810, 1020}));
    QCOMPARE(int(d().pointval.tampon.TOTAL), 240 + 210);
}

// A morning punch filed on its own date stays there when the employee's midnight shift is
// changed before the file is read again: the same moment is never filed twice.
void TstImport::momentDejaClasseAilleurs() {
    // After the midnight shift becomes 360, 06:00 on 15/04 would now go to 14/04. The import
    // recognises that the moment is already filed on 15/04, so all three lines count as doublons
    // and nothing changes.
    ajouter(Employe(42));
    const QStringList lignes{L(42, "14/04/2008", "08.00"), L(42, "14/04/2008", "17.00"),
                             L(42, "15/04/2008", "06.00")};
    brut(lignes);
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QVERIFY(jour(42, QStringLiteral("15/04/2008")));
    QCOMPARE(Ligne(d().pointval.tampon.POINTAGE_ORIGINE), QList<int>{360});

    PERSONNEL per = employe(42);
    per.DECALAGE_MINUIT = 360; // from now on 06:00 belongs to the day before
    d().personnel.tampon = per;
    QCOMPARE(d().personnel.reecrire(), int(FichierOk));
    const Etat avant = etat();

    brut(lignes);
    BilanImport bilan;
    QCOMPARE(ImportOrigine::importer(d(), &bilan), ImportOrigine::Issue::Archive);
    QCOMPARE(bilan.doublons, 3);
    QCOMPARE(etat(), avant);
}

// --- day records -------------------------------------------------------------------------------

void TstImport::jourCorrige_data() {
    QTest::addColumn<bool>("corrige");
    QTest::newRow("corrigé par l'opérateur") << true;
    QTest::newRow("jamais corrigé") << false;
}

// The second pass adds 13:00 and 17:00 to the origin and programme lines either way. When the day
// carries MODIF 1, the operator's line and total are kept as corrected. Otherwise the operator's
// line follows the merged punches, and the total becomes 480.
void TstImport::jourCorrige() {
    QFETCH(bool, corrige);
    ajouter(Employe(42));
    brut({L(42, "15/04/2008", "08.00"), L(42, "15/04/2008", "12.00")});
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QVERIFY(jour(42, QStringLiteral("15/04/2008")));
    if (corrige) {
        d().pointval.tampon.POINTAGE_UTILISATEUR[1] = 700; // 11:40 instead of 12:00
        d().pointval.tampon.TOTAL = 220;
        d().pointval.tampon.MODIF = 1;
        QCOMPARE(d().pointval.reecrire(), int(FichierOk));
    }

    brut({L(42, "15/04/2008", "13.00"), L(42, "15/04/2008", "17.00")});
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QVERIFY(jour(42, QStringLiteral("15/04/2008")));
    const POINTVAL& pov = d().pointval.tampon;
    QCOMPARE(Ligne(pov.POINTAGE_ORIGINE), (QList<int>{480, 720, 780, 1020}));
    QCOMPARE(Ligne(pov.POINTAGE_PROGRAMME), (QList<int>{480, 720, 780, 1020}));
    QCOMPARE(int(pov.MODIF), corrige ? 1 : 0);
    const QList<int> utilisateur = corrige ? QList<int>{480, 700} : QList<int>{480, 720, 780, 1020};
    QCOMPARE(Ligne(pov.POINTAGE_UTILISATEUR), utilisateur);
    QCOMPARE(int(pov.TOTAL), corrige ? 220 : 480);
}

// The programme line follows the employee's rounding; a new record carries his identity.
void TstImport::regleAppliquee() {
    // With rounding "15", the programme line becomes 08:00 and 17:00, while the origin line keeps
    // 07:58 and 17:05. The total of 540 is taken from the rounded punches.
    PERSONNEL per = Employe(42, QStringLiteral("Bernard"));
    per.ARRONDI_ENTREE = per.ARRONDI_SORTIE = QStringLiteral("15");
    ajouter(per);
    brut({L(42, "15/04/2008", "07.58", 3), L(42, "15/04/2008", "17.05", 4)});
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QVERIFY(jour(42, QStringLiteral("15/04/2008")));
    const POINTVAL& pov = d().pointval.tampon;
    QCOMPARE(Ligne(pov.POINTAGE_ORIGINE), (QList<int>{478, 1025}));
    QCOMPARE(Ligne(pov.POINTAGE_PROGRAMME), (QList<int>{480, 1020}));
    QCOMPARE(Ligne(pov.POINTAGE_UTILISATEUR), (QList<int>{480, 1020}));
    QCOMPARE(int(pov.TOTAL), 540);
    QCOMPARE(int(pov.TERMINAL[0]), 3);
    QCOMPARE(int(pov.TERMINAL[1]), 4);
    QCOMPARE(pov.NOM, QStringLiteral("Bernard"));
    QCOMPARE(pov.MATRICULE, QStringLiteral("0000000042"));
    // Week 16 of 2008 agrees with the ISO week of 15/04/2008 in the date tests.
    QCOMPARE(int(pov.NUM_SEMAINE), 16);
    QCOMPARE(int(pov.NUM_ANNEE), 2008);
    QCOMPARE(int(pov.INACTIF), 0);
}

// First and last punch dates take the raw date, not the date of the record the punch went to.
void TstImport::premierEtDernierPointage() {
    ajouter(Employe(42));
    // The 06:00 punch of 15/04 joins the 14/04 night, so there is one record, yet the last punch
    // date is 15/04.
    brut({L(42, "14/04/2008", "22.00"), L(42, "15/04/2008", "06.00")});
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QCOMPARE(d().pointval.nombre(), 1);
    QCOMPARE(employe(42).PREMIER_POINTAGE, D(QStringLiteral("14/04/2008")));
    QCOMPARE(employe(42).DERNIER_POINTAGE, D(QStringLiteral("15/04/2008")));

    // A later pass with an earlier punch moves the first punch date back and leaves the last one.
    brut({L(42, "02/04/2008", "08.00")});
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QCOMPARE(employe(42).PREMIER_POINTAGE, D(QStringLiteral("02/04/2008")));
    QCOMPARE(employe(42).DERNIER_POINTAGE, D(QStringLiteral("15/04/2008")));
}

// Lines appended after the pass read the file are not archived unread: they wait in the new
// raw file.
void TstImport::lignesArriveesPendantLaPasse() {
    ajouter(Employe(42));
    const QByteArray lu = Brut({L(42, "15/04/2008", "08.00")});
    EcrireFichier(d().chemins().origine, lu);
    ImportOrigine import(d());
    QVERIFY(import.ouvrir());
    QVERIFY(import.commencer());
    while (!import.avancer(10)) {
    }
    // A line appended after the pass has read the file; synchroniser writes it out before terminer
    // and archiver.
    d().origine.ajouter(L(42, "15/04/2008", "12.00"));
    d().origine.synchroniser();
    QVERIFY(import.terminer());
    QVERIFY(import.archiver());
    // Generation 1 holds the file as it stands at archiving, late line included, and the new raw
    // file still holds the late line.
    QCOMPARE(LireFichier(d().chemins().origineGeneration(1)), lu + Brut({L(42, "15/04/2008", "12.00")}));
    QCOMPARE(LireFichier(d().chemins().origine), Brut({L(42, "15/04/2008", "12.00")}));
}

// When Origin00.txt cannot be moved it is kept, never deleted: its punches are read again.
void TstImport::archivageImpossibleGardeLeFichier() {
    // The paths are copied first, so the check works on the files alone, through
    // DecalerGenerations.
    const Chemins chemins = (*m_d).chemins();
    EcrireFichier(chemins.origine, Brut({L(42, "15/04/2008", "08.00")}));
    // Directories in the way of every generation cannot be removed as files.
    for (int k = 1; k <= GENERATIONS_ORIGINE; ++k)
        QVERIFY(QDir().mkpath(chemins.origineGeneration(k) + QStringLiteral("/bloque")));
    QString erreur;
    // DecalerGenerations must fail and explain why, rather than drop the raw file.
    QVERIFY(!DecalerGenerations(chemins, &erreur));
    QVERIFY(!erreur.isEmpty());
    QCOMPARE(LireFichier(chemins.origine), Brut({L(42, "15/04/2008", "08.00")}));
}

// The engine refuses a day record half-way through the pass: the raw file stays whole and is not
// archived, and the next pass, once the cause is gone, files every punch exactly once.
void TstImport::ecritureRefuseeNePerdRien() {
    ajouter(Employe(42));
    ajouter(Employe(77, QStringLiteral("Martin")));
    const QByteArray brutLu = Brut({L(42, "15/04/2008", "08.00"), L(77, "15/04/2008", "08.05"),
                                    L(42, "15/04/2008", "12.00"), L(77, "15/04/2008", "12.05")});
    EcrireFichier(d().chemins().origine, brutLu);
    auto executer = [&](const char* sql) {
        int rc = 0;
        BaseSqlite db = OuvrirBase(d().chemins().pointval, SQLITE_OPEN_READWRITE, &rc);
        QCOMPARE(Executer(db.get(), QString::fromLatin1(sql)), SQLITE_OK);
    };
    // The trigger aborts any insertion of a day record for card 77, so the pass fails after 42's
    // first punch has been handled.
    executer("CREATE TRIGGER refus BEFORE INSERT ON POINTVAL WHEN NEW.CARTE = 77 "
             "BEGIN SELECT RAISE(ABORT, 'disque plein'); END");

    // The failed pass reports Echec, leaves the raw file byte for byte, and creates no generation.
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Echec);
    QCOMPARE(LireFichier(d().chemins().origine), brutLu);
    QVERIFY(!QFile::exists(d().chemins().origineGeneration(1)));

    // Once the trigger is gone, the same file is read again: 42's punches appear once each, and
    // 77's are filed.
    executer("DROP TRIGGER refus");
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Archive);
    QCOMPARE(LireFichier(d().chemins().origineGeneration(1)), brutLu);
    QVERIFY(jour(42, QStringLiteral("15/04/2008")));
    QCOMPARE(Ligne(d().pointval.tampon.POINTAGE_ORIGINE), (QList<int>{480, 720}));
    QVERIFY(jour(77, QStringLiteral("15/04/2008")));
    QCOMPARE(Ligne(d().pointval.tampon.POINTAGE_ORIGINE), (QList<int>{485, 725}));
}

// --- what is written, to the byte --------------------------------------------------------------

namespace {

// Digest of every row of a table as stored, in row order: each value's type and bytes.
QByteArray Empreinte(const QString& chemin, const char* table) {
    // If the base cannot be opened, a fixed marker is returned in place of a digest.
    int rc = 0;
    BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READONLY, &rc);
    if (rc != SQLITE_OK) return "<ouverture impossible>";
    sqlite3_stmt* brut = nullptr;
    // Ordering by _id fixes the row order, so the same rows always give the same digest.
    const QByteArray sql = QByteArray("SELECT * FROM ") + table + " ORDER BY _id";
    sqlite3_prepare_v2(db.get(), sql.constData(), -1, &brut, nullptr);
    RequeteSqlite st(brut);
    QCryptographicHash h(QCryptographicHash::Sha1);
    // If prepare failed, the statement is null and no row is hashed.
    while (st && sqlite3_step(st.get()) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st.get()); ++c) {
            // The absence of a day is the grid's: the import writes it blank, the fingerprint leaves it out.
            if (QByteArray(sqlite3_column_name(st.get(), c)).startsWith("ABSENCE_")) continue;
            const int type = sqlite3_column_type(st.get(), c);
            // Each value is hashed as its storage type and then its content. Integers are hashed
            // as decimal text, other non-null values as raw bytes, and a NULL as its type alone.
            // ';' separates values and a newline separates rows.
            h.addData(QByteArray::number(type) + ':');
            if (type == SQLITE_INTEGER) {
                h.addData(QByteArray::number(sqlite3_column_int64(st.get(), c)));
            } else if (type != SQLITE_NULL) {
                const auto* octets = static_cast<const char*>(sqlite3_column_blob(st.get(), c));
                h.addData(QByteArrayView(octets, sqlite3_column_bytes(st.get(), c)));
            }
            h.addData(";");
        }
        h.addData("\n");
    }
    return h.result().toHex();
}

} // namespace

// A few hundred punches of employees with all kinds of rules and names, delivered out of
// order with duplicates, near neighbours, night punches and over-full days, over days already
// filed and one corrected by hand: the rows written, every byte of them, are those the engine
// has always written.
void TstImport::octetsEcritsInchanges() {
    const QStringList noms{QStringLiteral("Lefèvre"), QStringLiteral("ÉMILE"),  QStringLiteral("emile"),
                           QStringLiteral("Dupont"),  QStringLiteral("dupont"), QStringLiteral("Ødegård"),
                           QStringLiteral("Martin "), QStringLiteral("O'Hara"), QStringLiteral("Nguyễn"),
                           QStringLiteral("Zoë"),     QStringLiteral("d'Arc"),  QStringLiteral("Muller")};
    const QStringList prenoms{QStringLiteral("Zoé"),  QStringLiteral("Anne"),   QStringLiteral("Jean-Luc"),
                              QStringLiteral("jean"), QStringLiteral("Jeanne"), QStringLiteral("Åsa"),
                              QStringLiteral("Paul"), QStringLiteral("Seán"),   QStringLiteral("Văn"),
                              QStringLiteral("Ève"),  QStringLiteral("Jeanne"), QStringLiteral("Jürgen")};
    // Twelve employees, cards 101 to 112. Each setting cycles with a different modulus, so the
    // employees combine rounding, tolerance, offsets, midnight shift and punches per day in varied
    // ways.
    for (int i = 0; i < noms.size(); ++i) {
        PERSONNEL per =
            Employe(101 + i, noms[i], prenoms[i], i % 3 == 0 ? QStringLiteral("Mat-%1").arg(i) : QString());
        per.ARRONDI_ENTREE = QStringList{"00", "05", "10", "15", "30", "60"}[i % 6];
        per.ARRONDI_SORTIE = QStringList{"00", "15", "05", "30", "10", "60"}[i % 6];
        per.TOLERANCE_ENTREE = quint8(i % 4 * 5);
        per.TOLERANCE_SORTIE = quint8(i % 3 * 5);
        per.DECALAGE_ENTREE = quint8(i % 5 * 7);
        per.DECALAGE_SORTIE = quint8(i % 2 * 9);
        per.DECALAGE_MINUIT = i % 4 == 1 ? 180 : 0;
        per.EXTENSION = qint16(i % 3 * 300);
        per.NOMBRE = quint8(2 + 2 * (i % 7));
        // One inactivity period and one leaving date make some random lines fall into rejected
        // cases.
        if (i == 5) {
            per.PERIODE_INACTIVITE_DEBUT[0] = D(QStringLiteral("08/04/2008"));
            per.PERIODE_INACTIVITE_FIN[0] = D(QStringLiteral("09/04/2008"));
        }
        if (i == 7) per.DATE_DEBAUCHE = D(QStringLiteral("12/04/2008"));
        ajouter(per);
    }
    // A day filed before, then corrected by the operator.
    {
        // Card 104 already has a corrected day on 10/04 with MODIF set; a later line for that day
        // makes the pass merge into it.
        PERSONNEL per = employe(104);
        d().pointval.tampon = AvecPointages(per, D(QStringLiteral("10/04/2008")), {475, 730});
        d().pointval.tampon.POINTAGE_UTILISATEUR[1] = 700;
        d().pointval.tampon.TOTAL = 225;
        d().pointval.tampon.MODIF = 1;
        QCOMPARE(d().pointval.ajouter(), int(FichierOk));
    }

    quint32 alea = 12345;
    // A linear congruential generator with a fixed seed, so every run builds the same lines and
    // the digests can stay fixed; shifting by 8 drops the low bits before the modulus.
    auto tirer = [&](quint32 n) {
        alea = alea * 1103515245u + 12345u;
        return (alea >> 8) % n;
    };
    auto lot = [&](int combien) {
        QStringList lignes;
        for (int k = 0; k < combien; ++k) {
            // tirer(13) gives 101 to 113, and 113 has no employee, so both passes end with
            // problems.
            const int carte = 101 + int(tirer(13)); // 113 is nobody
            // Days from 03/04 to 16/04/2008, all inside the accepted dates for the fixed clock.
            const QDate jour = QDate(2008, 4, 3).addDays(tirer(14));
            // About seven lines in ten fall between 07:00 and 17:59, that is 420 + 0 to 659
            // minutes; the rest can be any minute of the day.
            int minutes = int(tirer(10)) < 7 ? 420 + int(tirer(660)) : int(tirer(1440));
            // In the line format, characters 16–17 are the hour and 19–20 the minutes, so this
            // reads the previous punch and adds 0 to 3 minutes, capped at 23:59.
            if (tirer(8) == 0 && !lignes.isEmpty()) // a neighbour of the previous punch
                minutes = std::min(1439, lignes.last().mid(16, 2).toInt() * 60 +
                                             lignes.last().mid(19, 2).toInt() + int(tirer(4)));
            // Terminals 1 to 16 are all accepted values.
            lignes.append(QStringLiteral("%1,%2,%3.%4,%5")
                              .arg(carte, 4, 10, QLatin1Char('0'))
                              .arg(jour.toString(QStringLiteral("dd/MM/yyyy")))
                              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                              .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                              .arg(1 + int(tirer(16)), 2, 10, QLatin1Char('0')));
        }
        return lignes;
    };
    brut(lot(400));
    QCOMPARE(ImportOrigine::importer(d()), ImportOrigine::Issue::Problemes);
    QStringList suite = lot(300);
    // The 12:10 line makes the second pass merge into the corrected 10/04 day of card 104.
    suite.append(L(104, "10/04/2008", "12.10"));
    brut(suite);
    BilanImport bilan;
    QCOMPARE(ImportOrigine::importer(d(), &bilan), ImportOrigine::Issue::Problemes);
    // All four counters must be positive, so the digests cover created, modified, doubled and
    // unchanged cases.
    QVERIFY(bilan.crees > 0 && bilan.modifies > 0 && bilan.doublons > 0 && bilan.inchanges > 0);

    // The digests of every stored row must match the fixed values: any change in the bytes the
    // import writes changes them.
    QCOMPARE(Empreinte(d().chemins().pointval, "POINTVAL"),
             QByteArray("ce81be3317fd91c147096839307974c4f5c769b4"));
    QCOMPARE(Empreinte(d().chemins().personnel, "PERSONNEL"),
             QByteArray("dcf503f91e1226ef7aabc71506837612afea911e"));
}

QTEST_GUILESS_MAIN(TstImport)
#include "tst_import.moc"
