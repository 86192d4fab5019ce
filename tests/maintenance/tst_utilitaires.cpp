/*
 * Tests the maintenance utilities, both the free functions behind them and the Utilitaires window.
 * The free functions cover the purge limit, the week choice and its label, the fixed texts,
 * purging day records, manual backup and closing or reopening a period. The base fixture is built
 * with 16/04/2008 08:00, the date every expected result treats as today. The helpers ajouterJour
 * and jours write and read POINTVAL records through d(), each taking and giving back the file
 * around its work. Window tests find widgets by object name, click them, and use
 * Dialogue::oublier, repondre and montres to clear, answer and read the message boxes.
 */
#include "degats.h"
#include "donneestemp.h"
#include "employes.h"
#include "essaifenetres.h"
#include "horlogefixe.h"
#include "maintenance/ui/utilitaires.h"
#include "maintenance/utilitaires_logique.h"
#include "punches/cloture.h"
#include "punches/dates.h"
#include "review/journalcorrections.h"
#include "store/fichiers.h"
#include "store/origine.h"
#include "widgets/listefenetres.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

// Each private slot is one Qt Test case, and a slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TstUtilitaires : public EssaiFenetres {
    Q_OBJECT

public:
    // Every expected date below depends on this fixed moment: the limit 13/01/2008, "hier" being
    // 15/04/2008, and backups dated 16/04/2008.
    TstUtilitaires()
        : EssaiFenetres(QDateTime(QDate(2008, 4, 16), QTime(8, 0))) {}

private slots:
    void limite_data();
    void limite();
    void choixSemaine_data();
    void choixSemaine();
    void texteSemaine_data();
    void texteSemaine();
    void textes();

    void purgeJusquALaDate();
    void purgeRefuseeQuandPointvalEstPris_data();
    void purgeRefuseeQuandPointvalEstPris();
    void sauvegardeManuelle();
    void sauvegardeManuelleRefuseUnFichierEndommage_data();
    void sauvegardeManuelleRefuseUnFichierEndommage();
    void sauvegardeArreteeGardeSaDate();

    void fenetre();
    void fenetrePurgeImpossibleSeFerme();
    void avisDeLaPurge_data();
    void avisDeLaPurge();
    void boutonsRestentEnPlace();
    void cloturerEtRouvrir();

private:
    void ajouterJour(qint16 carte, qint32 date);
    QList<QPair<int, qint32>> jours();
};

// Adds one day record for a card, holding pointval only while writing. The file is released before
// the QCOMPARE because a failing QCOMPARE returns from the function and would otherwise leave the
// file held for the next test.
void TstUtilitaires::ajouterJour(qint16 carte, qint32 date) {
    d().acquerir(d().pointval);
    POINTVAL& pov = d().pointval.tampon;
    // Clears the buffer so no field from an earlier record is carried into this one.
    pov = POINTVAL{};
    pov.CARTE = carte;
    pov.NOM = QStringLiteral("Nom%1").arg(carte);
    pov.MATRICULE = QString::number(carte);
    pov.DATE = date;
    // The week and year fields are derived from the date rather than passed in, so they always
    // agree with DATE.
    SemaineDeDate(date, &pov.NUM_SEMAINE, &pov.NUM_ANNEE);
    const int code = d().pointval.ajouter();
    d().liberer(d().pointval);
    QCOMPARE(code, int(FichierOk));
}

// Walks pointval from its start until suivant stops answering FichierOk, collecting (card, date)
// pairs. Sorting orders them by card, then by date, so comparisons do not depend on the file's own
// order.
QList<QPair<int, qint32>> TstUtilitaires::jours() {
    QList<QPair<int, qint32>> r;
    d().acquerir(d().pointval);
    d().pointval.positionnerDebut();
    while (d().pointval.suivant() == FichierOk)
        r.append({d().pointval.tampon.CARTE, d().pointval.tampon.DATE});
    d().liberer(d().pointval);
    std::sort(r.begin(), r.end());
    return r;
}

void TstUtilitaires::limite_data() {
    QTest::addColumn<qint32>("aujourdhui");
    QTest::addColumn<qint32>("attendue");
    // 100 days back falls on a Monday: the Sunday closing that week, 94 days kept.
    QTest::newRow("mercredi") << D("16/04/2008") << D("13/01/2008");
    // 100 days back falls on a Saturday: its Sunday is the next day.
    QTest::newRow("lundi") << D("14/04/2008") << D("06/01/2008");
    // 100 days back is itself a Sunday.
    QTest::newRow("dimanche 100 jours") << D("20/04/2008") << D("13/01/2008");
    // 100 days back is Wednesday 24/09/2008; the Sunday ending that week, 28/09/2008, lies in the
    // year before today and leaves 96 days.
    QTest::newRow("sur deux annees") << D("02/01/2009") << D("28/09/2008");
}

void TstUtilitaires::limite() {
    QFETCH(qint32, aujourdhui);
    QFETCH(qint32, attendue);
    // The result must be a Sunday (JourSemaine 0) that still keeps at least 94 days.
    const qint32 l = LimitePurge(aujourdhui);
    QCOMPARE(DateEnTexte(l), DateEnTexte(attendue));
    QCOMPARE(JourSemaine(l), 0);
    // 94 is the least possible gap: when 100 days back is a Monday, its Sunday comes six days
    // later.
    QVERIFY(aujourdhui - l >= 94);
}

// DatePurgeChoisie gives the Sunday ending the chosen week when that Sunday is not after the
// limit, and otherwise the limit itself. For example, week 52 of 2007 gives Sunday 30/12/2007,
// while week 16 of 2008 falls back to 13/01/2008.
void TstUtilitaires::choixSemaine_data() {
    QTest::addColumn<int>("semaine");
    QTest::addColumn<int>("annee");
    QTest::addColumn<qint32>("attendue");
    const qint32 limite = D("13/01/2008"); // week 2 of 2008
    QTest::newRow("plus ancienne") << 1 << 2008 << D("06/01/2008");
    QTest::newRow("annee precedente") << 52 << 2007 << D("30/12/2007");
    QTest::newRow("celle de la limite") << 2 << 2008 << limite;
    QTest::newRow("plus recente") << 3 << 2008 << limite;
    QTest::newRow("cette semaine") << 16 << 2008 << limite;
}

void TstUtilitaires::choixSemaine() {
    QFETCH(int, semaine);
    QFETCH(int, annee);
    QFETCH(qint32, attendue);
    // Dates are compared as text so that a failure prints readable days rather than raw numbers.
    QCOMPARE(DateEnTexte(DatePurgeChoisie(semaine, annee, D("13/01/2008"))), DateEnTexte(attendue));
}

void TstUtilitaires::texteSemaine_data() {
    QTest::addColumn<qint32>("date");
    QTest::addColumn<QString>("attendu");
    // The week is padded to two characters after "Sem.: ", so week 3 reads "Sem.:  3/2008".
    QTest::newRow("semaine 3") << D("20/01/2008") << QStringLiteral("Sem.:  3/2008");
    QTest::newRow("semaine 13") << D("30/03/2008") << QStringLiteral("Sem.: 13/2008");
    // Monday 29/12/2008 belongs to week 1 of 2009.
    QTest::newRow("annee de la semaine") << D("29/12/2008") << QStringLiteral("Sem.:  1/2009");
    // Sunday 03/01/2010 still belongs to week 53 of 2009, so the year shown is the week's year,
    // not the date's.
    QTest::newRow("semaine 53") << D("03/01/2010") << QStringLiteral("Sem.: 53/2009");
}

void TstUtilitaires::texteSemaine() {
    QFETCH(qint32, date);
    QFETCH(QString, attendu);
    QCOMPARE(TexteSemainePurge(date), attendu);
    // Every row must give exactly 13 characters, whether the week has one digit or two.
    QCOMPARE(TexteSemainePurge(date).size(), 13);
}

void TstUtilitaires::textes() {
    QCOMPARE(
        TextePurge(),
        QStringLiteral("  Sélectionner la dernière semaine de pointages qui sera supprimée. Vous ne pouvez "
                       "purger en dessous de 3 mois d'historique. La semaine sélectionnée est incluse dans "
                       "la purge."));
    QCOMPARE(TexteIndexage(), QStringLiteral("  L'indexage est à effectuer en cas de problèmes d'accès aux "
                                             "fichiers. Kad effectue un indexage automatique quand le "
                                             "programme a été quitté anormalement."));
    // The backup directories are named as they are on this installation.
    const Chemins chemins = Chemins::depuis(QStringLiteral("/home/anne/Kad"));
    // Both backup texts open with this sentence naming the SaveManu and SaveAuto folders under the
    // installation path.
    const QString debut = QStringLiteral(
        "  Tous vos fichiers de données seront sauvegardés dans le sous répertoire de Kad: "
        "/home/anne/Kad/SaveManu. Kad "
        "sauvegarde automatiquement vos fichiers de données lors du premier démarrage de la journée dans le "
        "sous répertoire /home/anne/Kad/SaveAuto.");
    // With an earlier backup, the date sentence follows on the same paragraph and ends with CRLF.
    // The "faite" variant instead starts a new paragraph and says "maintenant".
    QCOMPARE(TexteSauvegarde(chemins, D("05/03/2008")),
             debut + QStringLiteral(" La dernière sauvegarde manuelle date du: 05/03/2008.\r\n"));
    QCOMPARE(TexteSauvegardeFaite(chemins, D("16/04/2008")),
             debut +
                 QStringLiteral("\r\n\r\n  La dernière sauvegarde manuelle date maintenant du: 16/04/2008."));
    // Never saved: no empty date in the sentence.
    QVERIFY(!TexteSauvegarde(chemins, 0).contains(QStringLiteral("du: .")));
    QCOMPARE(TextePurgeRealisee(D("06/01/2008")),
             QStringLiteral("\r\n\r\n  La purge a été réalisée jusqu'au: 06/01/2008."));
    QCOMPARE(TexteIndexageRealise(), QStringLiteral("\r\n\r\n  L'indexage a été réalisé."));
    // Each text as the window shows it, alone or followed by its completion sentence, must stay
    // within 400 characters.
    for (const QString& t :
         {TextePurge() + TextePurgeRealisee(D("06/01/2008")), TexteSauvegarde(chemins, D("05/03/2008")),
          TexteSauvegardeFaite(chemins, D("05/03/2008")), TexteIndexage() + TexteIndexageRealise()})
        QVERIFY(t.size() <= 400);
}

// Two cards with five days each. Purging up to 06/01/2008 inclusive removes 30/12, 05/01 and 06/01
// for both cards, which is 6 records, and leaves 07/01 and 20/01 for each.
void TstUtilitaires::purgeJusquALaDate() {
    for (qint16 carte : {qint16(7), qint16(42)})
        for (const char* jour : {"30/12/2007", "05/01/2008", "06/01/2008", "07/01/2008", "20/01/2008"})
            ajouterJour(carte, D(jour));
    QCOMPARE(PurgerPointages(d(), D("06/01/2008")), qint64(6));
    const QList<QPair<int, qint32>> attendus{
        {7, D("07/01/2008")}, {7, D("20/01/2008")}, {42, D("07/01/2008")}, {42, D("20/01/2008")}};
    QCOMPARE(jours(), attendus);
    // The purge closes pointval once done instead of keeping it open.
    QVERIFY(!d().pointval.estOuvert());
    // The file is free again for normal users.
    QCOMPARE(PurgerPointages(d(), D("06/01/2008")), qint64(0));
}

// The same refusal is checked when pointval is held by this same Donnees, as another window would
// hold it, and when it is held by a second session.
void TstUtilitaires::purgeRefuseeQuandPointvalEstPris_data() {
    QTest::addColumn<bool>("autreStation");
    QTest::newRow("autre fenetre") << false;
    QTest::newRow("autre station") << true;
}

void TstUtilitaires::purgeRefuseeQuandPointvalEstPris() {
    QFETCH(bool, autreStation);
    ajouterJour(7, D("01/01/2008"));
    // In the same-window row no second session is made and utilisateur is d() itself.
    std::unique_ptr<Donnees> autre = autreStation ? installation().autreSession() : nullptr;
    Donnees& utilisateur = autreStation ? *autre : d();
    utilisateur.acquerir(utilisateur.pointval);
    // -1 marks the refusal; the held file is not touched.
    QCOMPARE(PurgerPointages(d(), D("06/01/2008")), qint64(-1));
    // Released before jours(), which takes the file itself, and the single record must still be
    // there.
    utilisateur.liberer(utilisateur.pointval);
    QCOMPARE(jours().size(), 1);
}

void TstUtilitaires::sauvegardeManuelle() {
    // Each file is taken and released once before the backup. onoff is handled like the others
    // here yet must not appear among the copies.
    for (Fichier* f : {static_cast<Fichier*>(&d().parametre), static_cast<Fichier*>(&d().typmodem),
                       static_cast<Fichier*>(&d().personnel), static_cast<Fichier*>(&d().pointval),
                       static_cast<Fichier*>(&d().onoff)}) {
        d().acquerir(*f);
        d().liberer(*f);
    }
    ajouterJour(7, D("14/04/2008"));
    // Three origin generations, each holding its own number as text, so the copy of generation 0
    // can be told apart by its content.
    for (int n : {0, 3, 50}) {
        QFile f(d().chemins().origineGeneration(n));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(n));
    }
    // An older copy is replaced.
    const QString manu = d().chemins().saveManu;
    {
        // A stale copy with other content, which must be overwritten by the current generation 0.
        QFile ancien(manu + "/" + NomOrigine(0));
        QVERIFY(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien");
    }
    // DATESAVE is held by a window while the backup runs.
    d().acquerir(d().datesave);

    const QStringList copies = SauvegardeManuelle(d(), D("16/04/2008"));
    // The expected order is the four keyed files, then the origin generations in increasing
    // number.
    const QStringList attendues{DescriptionParametre().disque,
                                DescriptionTypModem().disque,
                                DescriptionPersonnel().disque,
                                DescriptionPointVal().disque,
                                NomOrigine(0),
                                NomOrigine(3),
                                NomOrigine(50)};
    QCOMPARE(copies, attendues);
    QSet<QString> presents;
    for (const QString& nom : QDir(manu).entryList(QDir::Files))
        presents.insert(nom);
    // SaveManu holds exactly the copied names: no DATESAVE, no ONOFF and no leftover temporary
    // file.
    QCOMPARE(presents, QSet<QString>(attendues.begin(), attendues.end()));
    QVERIFY(!presents.contains(DescriptionDateSave().disque));
    QVERIFY(!presents.contains(DescriptionOnOff().disque));
    QFile copie(manu + "/" + NomOrigine(0));
    QVERIFY(copie.open(QIODevice::ReadOnly));
    QCOMPARE(copie.readAll(), QByteArray("0"));

    QCOMPARE(d().compteur(d().datesave), 1);
    QVERIFY(d().lirePremier(d().datesave));
    // The backup records its own day as DATEMANU.
    QCOMPARE(DateEnTexte(d().datesave.tampon.DATEMANU), QStringLiteral("16/04/2008"));
    d().liberer(d().datesave);

    // The copied day file is a readable keyed file holding the record.
    Donnees sauvee(Chemins::depuis(d().chemins().installation));
    // A second Donnees on the same installation, with its pointval pointed at the copy. Opening it
    // and counting one record shows the copy is a usable keyed file holding the day added at the
    // start.
    sauvee.pointval.changerChemin(manu + "/" + DescriptionPointVal().disque);
    QCOMPARE(sauvee.pointval.ouvrir(), int(FichierOk));
    QCOMPARE(sauvee.pointval.nombre(), qint64(1));
    sauvee.pointval.fermer();
}

void TstUtilitaires::sauvegardeManuelleRefuseUnFichierEndommage_data() {
    QTest::addColumn<Degat>("degat");
    QTest::addColumn<bool>("copiePrecedente");
    QTest::newRow("autre disposition, copie précédente") << Degat::AutreDisposition << true;
    QTest::newRow("pages écrasées, copie précédente") << Degat::PagesEcrasees << true;
    QTest::newRow("pages écrasées, aucune copie") << Degat::PagesEcrasees << false;
    QTest::newRow("pas une base, aucune copie") << Degat::PasUneBase << false;
}

// A damaged day file never takes the place of the last good copy in SaveManu, and the
// operator is told; the other files are still saved.
void TstUtilitaires::sauvegardeManuelleRefuseUnFichierEndommage() {
    QFETCH(Degat, degat);
    QFETCH(bool, copiePrecedente);
    // 3000 records make the good copy larger than 100000 bytes, which the test checks before
    // comparing bytes.
    RemplirPointVal(d(), 3000);
    const Chemins& c = d().chemins();
    {
        // One raw origin line, so origin generation 0 is the only other file to copy in this test.
        QFile brut(c.origine);
        QVERIFY(brut.open(QIODevice::WriteOnly));
        brut.write("0042,15/04/2008,07.58,03\r\n");
    }
    const QString copie = c.saveManu + "/" + DescriptionPointVal().disque;
    QByteArray octets;
    if (copiePrecedente) {
        // In the rows with a previous copy, a first backup on 15/04/2008 leaves a good copy whose
        // bytes are kept for comparison.
        QVERIFY(SauvegardeManuelle(d(), D("15/04/2008")).contains(DescriptionPointVal().disque));
        QFile bonne(copie);
        QVERIFY(bonne.open(QIODevice::ReadOnly));
        octets = bonne.readAll();
        QVERIFY(octets.size() > 100000);
    }
    Endommager(c.pointval, degat);
    // Boxes from earlier steps are forgotten so that only the failure's box is counted.
    Dialogue::oublier();

    const QStringList copies = SauvegardeManuelle(d(), D("16/04/2008"));
    QVERIFY(!copies.contains(DescriptionPointVal().disque));
    // Only the origin file is copied; the damaged day file is left out without stopping the rest.
    QCOMPARE(copies, QStringList{NomOrigine(0)});
    // The SaveManu copy exists afterwards only if it existed before; a damaged file never creates
    // one.
    QCOMPARE(QFile::exists(copie), copiePrecedente);
    if (copiePrecedente) {
        QFile gardee(copie);
        QVERIFY(gardee.open(QIODevice::ReadOnly));
        QVERIFY(gardee.readAll() == octets);
    }
    // No temporary copy is left next to the kept file.
    QVERIFY(!QFile::exists(copie + ".tmp"));
    QCOMPARE(Dialogue::montres().size(), 1);
    const MessageBoite m = Dialogue::montres().value(0);
    QCOMPARE(m.titre, QStringLiteral("Erreur sauvegarde"));
    QCOMPARE(m.icone, Icone::Exclamation);
    const QString fin = copiePrecedente
                            ? " endommagé. La sauvegarde précédente " + copie + " a été conservée."
                            : " endommagé. Il n'a pas été sauvegardé : " + copie + " n'existe pas.";
    // The message names the damaged source path, then either the kept copy or the copy that does
    // not exist.
    QVERIFY2(m.texte.startsWith("Erreur: (") && m.texte.endsWith(") fichier " + c.pointval + fin),
             qPrintable(m.texte));
}

// A backup that stops before its last copy is in place does not claim the day: DAT:DATEMANU
// keeps the day of the last complete one, the operator is told, and what was copied stays.
void TstUtilitaires::sauvegardeArreteeGardeSaDate() {
    const Chemins& c = d().chemins();
    {
        QFile brut(c.origine);
        QVERIFY(brut.open(QIODevice::WriteOnly));
        brut.write("0042,15/04/2008,07.58,03\r\n");
    }
    // A complete backup on 15/04/2008 sets the date that the stopped backup must keep.
    SauvegardeManuelle(d(), D("15/04/2008"));
    d().acquerir(d().datesave);
    QVERIFY(d().lirePremier(d().datesave));
    QCOMPARE(d().datesave.tampon.DATEMANU, D("15/04/2008"));
    d().liberer(d().datesave);

    // The last file of the backup cannot take its place in SaveManu.
    {
        // New origin content for today, and a generation 50, which the copy order places last.
        QFile brut(c.origine);
        QVERIFY(brut.open(QIODevice::WriteOnly));
        brut.write("0042,16/04/2008,07.58,03\r\n");
        QFile dernier(c.origineGeneration(50));
        QVERIFY(dernier.open(QIODevice::WriteOnly));
        dernier.write("0042,01/01/2008,07.58,03\r\n");
    }
    // A non-empty directory at the destination of generation 50, so that file cannot take its
    // place while the earlier copies succeed.
    const QString bouchon = c.saveManu + "/" + NomOrigine(50);
    QVERIFY(QDir().mkpath(bouchon + "/occupé"));
    Dialogue::oublier();

    // QPointer because the window destroys itself once closed, which the end of the test waits
    // for.
    QPointer<Utilitaires> f = new Utilitaires(d());
    // demarrer is what takes DATESAVE, so the count below is read with the window's own hold.
    f->demarrer();
    f->findChild<QPushButton*>(QStringLiteral("sauvegarder"))->click();

    QCOMPARE(d().compteur(d().datesave), 1);
    QVERIFY(d().lirePremier(d().datesave));
    QCOMPARE(d().datesave.tampon.DATEMANU, D("15/04/2008"));
    // The window switches to the "incomplete" text, which still gives the day of the last complete
    // backup.
    QCOMPARE(f->texteSauvegarde(), TexteSauvegardeIncomplete(d().chemins(), D("15/04/2008")));
    QCOMPARE(Dialogue::montres().size(), 1);
    const MessageBoite m = Dialogue::montres().value(0);
    QCOMPARE(m.titre, QStringLiteral("Erreur sauvegarde"));
    QCOMPARE(m.icone, Icone::Exclamation);
    QVERIFY2(m.texte.startsWith("Erreur: (") &&
                 m.texte.contains(") copie de " + NomOrigine(50) + " dans " + c.saveManu + " impossible. "),
             qPrintable(m.texte));
    // The copies made before it are in place, whole.
    QFile copie(c.saveManu + "/" + NomOrigine(0));
    QVERIFY(copie.open(QIODevice::ReadOnly));
    // Generation 0 holds today's content, so the copies before the failure were made in full.
    QCOMPARE(copie.readAll(), QByteArray("0042,16/04/2008,07.58,03\r\n"));
    // No *.tmp file is left in SaveManu after the stop.
    QVERIFY(QDir(c.saveManu).entryList({"*.tmp"}, QDir::Files).isEmpty());
    f->findChild<QPushButton*>(QStringLiteral("Fermer"))->click();
    // The window is destroyed after the click through the event loop, so the check is retried
    // until the QPointer clears.
    QTRY_VERIFY(!f);
}

void TstUtilitaires::fenetre() {
    // Four days for card 7, on either side of the Sundays 06/01 and 13/01/2008.
    for (const char* jour : {"06/01/2008", "07/01/2008", "13/01/2008", "14/01/2008"})
        ajouterJour(7, D(jour));
    QWidget principale;
    // A main window is registered first, so the test can see it come back on top once Utilitaires
    // closes.
    ListeFenetres::instance().ajouter(&principale, QStringLiteral("FenetrePrincipale"));
    QPointer<Utilitaires> f = new Utilitaires(d());
    f->demarrer();
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("Utilitaires"));
    // The started window holds DATESAVE once, and gives it back only when closed (count 0 below).
    QCOMPARE(d().compteur(d().datesave), 1);

    auto* semaine = f->findChild<QLabel*>(QStringLiteral("semaine"));
    auto* calendrier = f->findChild<QToolButton*>(QStringLiteral("calendrier"));
    auto* lancer = f->findChild<QPushButton*>(QStringLiteral("lancerPurge"));
    auto* confirmer = f->findChild<QPushButton*>(QStringLiteral("confirmer"));
    auto* sauvegarder = f->findChild<QPushButton*>(QStringLiteral("sauvegarder"));
    auto* indexer = f->findChild<QPushButton*>(QStringLiteral("indexer"));
    QVERIFY(semaine && calendrier && lancer && confirmer && sauvegarder && indexer);
    QCOMPARE(calendrier->toolTip(), QStringLiteral("Sélection de la dernière semaine qui sera purgée"));
    QCOMPARE(lancer->text(), QStringLiteral("Lancer la Purge"));
    QVERIFY(confirmer->isHidden() && !calendrier->isHidden() && !semaine->isHidden());
    // Before any choice the purge date is the limit, Sunday 13/01/2008, which is week 2.
    QCOMPARE(f->datePurge(), D("13/01/2008"));
    QCOMPARE(semaine->text(), QStringLiteral("Sem.:  2/2008"));
    // DATEMANU has not been set yet, so the date reads as dashes.
    QVERIFY(f->texteSauvegarde().contains(QStringLiteral("date du: --/--/----.")));
    QVERIFY(f->texteSauvegarde().contains(": " + d().chemins().saveManu + ". "));
    QVERIFY(f->texteSauvegarde().contains(" " + d().chemins().saveAuto + ". "));

    // A later week goes back to the limit; an earlier one is taken.
    f->choisirSemaine(10, 2008);
    QCOMPARE(f->datePurge(), D("13/01/2008"));
    QCOMPARE(semaine->text(), QStringLiteral("Sem.:  2/2008"));
    f->choisirSemaine(1, 2008);
    QCOMPARE(f->datePurge(), D("06/01/2008"));
    QCOMPARE(semaine->text(), QStringLiteral("Sem.:  1/2008"));

    // "Lancer la Purge" only hides the week picker and shows "Confirmer"; no record is deleted
    // yet.
    lancer->click();
    QVERIFY(!confirmer->isHidden() && confirmer->isEnabled());
    QVERIFY(lancer->isHidden() && calendrier->isHidden() && semaine->isHidden());
    QCOMPARE(jours().size(), 4); // nothing deleted before "Confirmer"
    // Once the purge is launched, choosing another week no longer changes the date to purge.
    f->choisirSemaine(52, 2007);
    QCOMPARE(f->datePurge(), D("06/01/2008"));

    // Confirming purges through 06/01/2008 inclusive, so only that record goes.
    confirmer->click();
    QCOMPARE(jours(),
             (QList<QPair<int, qint32>>{{7, D("07/01/2008")}, {7, D("13/01/2008")}, {7, D("14/01/2008")}}));
    // Each operation's button is disabled once it has run, as with "sauvegarder" and "indexer"
    // below.
    QVERIFY(!confirmer->isEnabled());
    QCOMPARE(f->textePurge(), TextePurge() + TextePurgeRealisee(D("06/01/2008")));

    sauvegarder->click();
    QVERIFY(!sauvegarder->isEnabled());
    QCOMPARE(f->texteSauvegarde(), TexteSauvegardeFaite(d().chemins(), D("16/04/2008")));
    QVERIFY(QFile::exists(d().chemins().saveManu + "/" + DescriptionPointVal().disque));

    indexer->click();
    QVERIFY(!indexer->isEnabled());
    QCOMPARE(f->texteIndexage(), TexteIndexage() + TexteIndexageRealise());
    QCOMPARE(d().compteur(d().datesave), 1);
    // DATESAVE stays open and held once after the purge, the backup and the indexing.
    QVERIFY(d().datesave.estOuvert());

    f->findChild<QPushButton*>(QStringLiteral("Fermer"))->click();
    QTRY_VERIFY(!f);
    QCOMPARE(d().compteur(d().datesave), 0);
    QCOMPARE(ListeFenetres::instance().nomDuDessus(), QStringLiteral("FenetrePrincipale"));

    // Opened again, the backup text tells the day of that backup.
    Utilitaires encore(d());
    QCOMPARE(encore.texteSauvegarde(), TexteSauvegarde(d().chemins(), D("16/04/2008")));
}

void TstUtilitaires::fenetrePurgeImpossibleSeFerme() {
    ajouterJour(7, D("01/01/2008"));
    // A second session holds pointval, so the purge is refused.
    auto autre = installation().autreSession();
    autre->acquerir(autre->pointval);
    QPointer<Utilitaires> f = new Utilitaires(d());
    f->demarrer();
    f->findChild<QPushButton*>(QStringLiteral("lancerPurge"))->click();
    // On refusal the window closes by itself, without any message box, and the record remains.
    f->findChild<QPushButton*>(QStringLiteral("confirmer"))->click();
    QTRY_VERIFY(!f);
    QVERIFY(Dialogue::montres().isEmpty());
    autre->liberer(autre->pointval);
    QCOMPARE(jours().size(), 1);
}

void TstUtilitaires::avisDeLaPurge_data() {
    QTest::addColumn<int>("semaine");
    QTest::addColumn<int>("annee");
    QTest::addColumn<bool>("lancer");
    QTest::addColumn<QString>("avis");

    // On 16/04/2008 the limit is Sunday 13/01/2008, week 2.
    QTest::newRow("semaine après la limite")
        << 10 << 2008 << false
        << "La semaine choisie est trop récente : la purge doit garder 3 mois "
           "d'historique. Elle s'arrête au dimanche 13/01/2008 (Sem.: 2/2008).";
    QTest::newRow("semaine de la limite") << 2 << 2008 << false << "";
    QTest::newRow("semaine plus ancienne") << 1 << 2008 << false << "";
    QTest::newRow("Lancer la Purge")
        << 1 << 2008 << true
        << "Cliquez sur Confirmer pour supprimer les pointages jusqu'au dimanche "
           "06/01/2008 inclus (Sem.: 1/2008).";
    QTest::newRow("Lancer la Purge après une semaine ramenée")
        << 10 << 2008 << true
        << "Cliquez sur Confirmer pour supprimer les pointages jusqu'au dimanche 13/01/2008 inclus (Sem.: "
           "2/2008).";
}

// The week put back to the limit, and the week that "Confirmer" purges once it is no longer
// shown, are said in the line under the buttons.
void TstUtilitaires::avisDeLaPurge() {
    QFETCH(int, semaine);
    QFETCH(int, annee);
    QFETCH(bool, lancer);
    QFETCH(QString, avis);

    // The window is not started, so these checks rely only on its construction.
    Utilitaires f(d());
    auto* ligne = f.findChild<QLabel*>(QStringLiteral("avisPurge"));
    QVERIFY(ligne);
    QVERIFY(ligne->text().isEmpty());
    f.choisirSemaine(semaine, annee);
    if (lancer) f.findChild<QPushButton*>(QStringLiteral("lancerPurge"))->click();
    QCOMPARE(ligne->text(), avis);
    auto* confirmer = f.findChild<QPushButton*>(QStringLiteral("confirmer"));
    // "Confirmer" carries the notice as its tooltip only after the purge is launched.
    QCOMPARE(confirmer->toolTip(), lancer ? avis : QString());
    // No records were added, so the file stays empty whatever is chosen.
    QCOMPARE(jours().size(), 0);
    if (lancer) {
        confirmer->click();
        // After confirming, the notice line is cleared.
        QVERIFY(ligne->text().isEmpty()); // the purge text now says what was done
    }
}

// The texts grow as the operations run; the buttons under them stay where the pointer left them.
void TstUtilitaires::boutonsRestentEnPlace() {
    ajouterJour(7, D("06/01/2008"));
    Utilitaires f(d());
    // A fixed size, shown and exposed, so the layout has real geometry to measure.
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QStringList noms{"sauvegarder", "indexer", "Fermer"};
    // Activates the layout so that pending geometry changes are applied before reading. Each
    // button's top-left corner is then mapped into window coordinates, with (-1, -1) standing for
    // a hidden button.
    const auto positions = [&] {
        f.layout()->activate();
        QList<QPoint> r;
        for (const QString& nom : noms) {
            auto* b = f.findChild<QPushButton*>(nom);
            r << (b->isVisible() ? b->mapTo(&f, QPoint()) : QPoint(-1, -1));
        }
        return r;
    };
    const QList<QPoint> avant = positions();
    QVERIFY(!avant.contains(QPoint(-1, -1)));
    // After each operation, whose text grows, the three lower buttons must still be at their first
    // positions.
    for (const char* nom : {"lancerPurge", "confirmer", "sauvegarder", "indexer"}) {
        f.findChild<QPushButton*>(QString::fromLatin1(nom))->click();
        QCOMPARE(positions(), avant);
    }
}

namespace {

// Runs `action` on the next modal window as soon as it opens.
void QuandModale(const std::function<void(QWidget*)>& action) {
    // Clicking a button that opens a modal window blocks in that window's own event loop. This
    // timer has no parent and fires inside that loop every 10 ms until a modal widget is active.
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, action] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            // Stopped and scheduled for deletion before the action runs, so the action runs once
            // and the timer does not outlive it.
            t->stop();
            t->deleteLater();
            action(m);
        }
    });
    t->start();
}

} // namespace

// "Clôturer..." takes a day from the date picker, asks, and closes; a day not yet over is
// refused. "Rouvrir..." asks, then asks the reason, which goes to the log.
void TstUtilitaires::cloturerEtRouvrir() {
    // The operator name recorded in the log is taken from USER, checked at the end as "paie".
    qputenv("USER", "paie");
    Utilitaires f(d());
    auto* cloturer = f.findChild<QPushButton*>(QStringLiteral("cloturer"));
    auto* rouvrir = f.findChild<QPushButton*>(QStringLiteral("rouvrir"));
    auto* texte = f.findChild<QLabel*>(QStringLiteral("texteCloture"));
    QVERIFY(cloturer && rouvrir && texte);
    // With no closed period, "Rouvrir" starts disabled.
    QVERIFY(!rouvrir->isEnabled());
    QVERIFY(texte->text().endsWith(QStringLiteral("Aucune période n'est close.")));

    // Today: refused, nothing asked.
    QuandModale([](QWidget* m) { m->findChild<QPushButton*>(QStringLiteral("aujourdhui"))->click(); });
    cloturer->click();
    QCOMPARE(LireDateCloture(d().chemins()), 0);
    QVERIFY(Dialogue::montres().value(0).texte.contains(QStringLiteral("n'est pas encore passé")));

    // Yesterday, confirmed.
    Dialogue::oublier();
    // The next question is answered Oui, and the picker's "hier" gives 15/04/2008.
    Dialogue::repondre(BoutonOui);
    QuandModale([](QWidget* m) { m->findChild<QPushButton*>(QStringLiteral("hier"))->click(); });
    cloturer->click();
    // The closing question defaults to Non.
    QCOMPARE(Dialogue::montres().value(0).defaut, int(BoutonNon));
    QVERIFY(Dialogue::montres().value(0).texte.startsWith(
        QStringLiteral("Clôturer la période jusqu'au 15/04/2008 inclus ?")));
    QCOMPARE(LireDateCloture(d().chemins()), D("15/04/2008"));
    QVERIFY(texte->text().endsWith(QStringLiteral("Période close jusqu'au 15/04/2008.")));
    // Once a period is closed, "Rouvrir" becomes enabled.
    QVERIFY(rouvrir->isEnabled());

    Dialogue::repondre(BoutonOui);
    // The second modal window is the reason prompt, named motifReouverture; its text is filled in
    // and accepted.
    QuandModale([](QWidget* m) {
        auto* demande = qobject_cast<QInputDialog*>(m);
        QVERIFY(demande);
        QCOMPARE(demande->objectName(), QStringLiteral("motifReouverture"));
        demande->setTextValue(QStringLiteral("Heures de nuit oubliées"));
        demande->accept();
    });
    rouvrir->click();
    QCOMPARE(LireDateCloture(d().chemins()), 0);
    const QList<CORRECTION> journal = LireJournalCorrections(d().chemins());
    // Two entries after one closing and one reopening, the last being the reopening with its
    // reason and operator.
    QCOMPARE(journal.size(), 2);
    QCOMPARE(journal.last().NATURE, quint8(CORRECTION::Reouverture));
    QCOMPARE(MotifCorrection(journal.last()), QStringLiteral("Heures de nuit oubliées"));
    QCOMPARE(journal.last().OPERATEUR, QStringLiteral("paie"));
    QVERIFY(!rouvrir->isEnabled());
}

// QTEST_MAIN supplies main with a QApplication, which the widget tests need. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstUtilitaires)
#include "tst_utilitaires.moc"
