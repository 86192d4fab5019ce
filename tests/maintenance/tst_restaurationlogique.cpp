/*
 * Tests restoring data from a backup folder without any window. preparer saves employees 1 and 2
 * with one day each, then adds data the backup lacks. RestaurerSauvegarde then either brings the
 * data back to the backup and keeps what it replaced in a folder of its own, or refuses and leaves
 * the data files untouched, which empreinte checks by hashing them. Other slots damage or remove
 * backup files, block the swap of files, hold files or the installation lock from elsewhere, list
 * the backups with their counts, check the wording of the question, and restore a backup written
 * in the previous version's layout. Each slot gets a fixed clock and fresh temporary data.
 */
#include "degats.h"
#include "donneestemp.h"
#include "employes.h"
#include "horlogefixe.h"
#include "maintenance/restauration.h"
#include "store/fichiers.h"
#include "store/installation.h"
#include "store/migration.h"
#include "store/sauvegarde.h"
#include "versionprecedente.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

// Day records as (card, day), sorted.
using Jours = QList<QPair<int, qint32>>;

class TstRestaurationLogique : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void restaurationRameneLesDonnees_data();
    void restaurationRameneLesDonnees();
    void restaurationSeDefait();
    void sauvegardeEndommageeRefusee_data();
    void sauvegardeEndommageeRefusee();
    void donneesEndommageesRemplacees();
    void remplacementEchoueRemetTout();
    void fichiersOccupes_data();
    void fichiersOccupes();
    void listeDesSauvegardes();
    void questionNommeCeQuiEstRemplace();
    void sauvegardeDeLaVersionPrecedente();

private:
    Donnees& d() { return **m_d; }
    void ajouterEmploye(int carte);
    void ajouterJour(int carte, qint32 date);
    void ajouterCorrection(int carte, qint32 jour);
    Jours jours();
    qint64 corrections();
    // The five data files' contents, to show that nothing changed.
    QByteArray empreinte();
    // Employees 1 and 2, one day each, saved into `repertoire`; then employee 3, a second day
    // and a correction entry, which the backup does not hold.
    void preparer(const QString& repertoire);

    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;
};

void TstRestaurationLogique::init() {
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
    m_d = std::make_unique<DonneesTemp>();
}

void TstRestaurationLogique::cleanup() {
    m_d.reset();
    m_horloge.reset();
}

void TstRestaurationLogique::ajouterEmploye(int carte) {
    FichiersAcquis acquis(d(), {&d().personnel});
    d().personnel.tampon = Employe(carte, QStringLiteral("Nom%1").arg(carte));
    QCOMPARE(d().personnel.ajouter(), int(FichierOk));
}

void TstRestaurationLogique::ajouterJour(int carte, qint32 date) {
    FichiersAcquis acquis(d(), {&d().pointval});
    d().pointval.tampon = AvecPointages(Employe(carte, QStringLiteral("Nom%1").arg(carte)), date, {480, 720});
    QCOMPARE(d().pointval.ajouter(), int(FichierOk));
}

void TstRestaurationLogique::ajouterCorrection(int carte, qint32 jour) {
    FichiersAcquis acquis(d(), {&d().correction});
    CORRECTION& c = d().correction.tampon;
    c = CORRECTION{};
    // Entry numbers follow the current count, starting at 1 for an empty log.
    c.NUMERO = int(d().correction.nombre()) + 1;
    c.DATE = D("16/04/2008");
    c.NATURE = CORRECTION::Grille;
    c.CARTE = qint16(carte);
    c.JOUR = jour;
    QCOMPARE(d().correction.ajouter(), int(FichierOk));
}

Jours TstRestaurationLogique::jours() {
    Jours r;
    FichiersAcquis acquis(d(), {&d().pointval});
    d().pointval.positionnerDebut();
    while (d().pointval.suivant() == FichierOk)
        r.append({d().pointval.tampon.CARTE, d().pointval.tampon.DATE});
    // Sorted by card and then by day, so comparisons do not depend on the order of the file.
    std::sort(r.begin(), r.end());
    return r;
}

qint64 TstRestaurationLogique::corrections() {
    FichiersAcquis acquis(d(), {&d().correction});
    return d().correction.nombre();
}

QByteArray TstRestaurationLogique::empreinte() {
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Each restored file's name is hashed even when the file cannot be opened, so a file appearing
    // or disappearing changes the result.
    for (const QString& nom : FichiersRestaures()) {
        QFile f(d().chemins().data + "/" + nom);
        h.addData(nom.toUtf8());
        if (f.open(QIODevice::ReadOnly)) h.addData(f.readAll());
    }
    // The names of all files in the data folder are hashed as well, so a leftover work file
    // changes the result too.
    h.addData(QDir(d().chemins().data).entryList(QDir::Files).join('|').toUtf8());
    return h.result();
}

void TstRestaurationLogique::preparer(const QString& repertoire) {
    ajouterEmploye(1);
    ajouterEmploye(2);
    ajouterJour(1, D("14/04/2008"));
    ajouterJour(2, D("14/04/2008"));
    // The backup must be complete before the extra employee, day and correction are added.
    QVERIFY(SauvegarderDonnees(d().chemins(), repertoire).complete());
    ajouterEmploye(3);
    ajouterJour(1, D("15/04/2008"));
    ajouterCorrection(1, D("15/04/2008"));
}

void TstRestaurationLogique::restaurationRameneLesDonnees_data() {
    QTest::addColumn<GenreSauvegarde>("genre");
    QTest::newRow("sauvegarde manuelle") << GenreSauvegarde::Manuelle;
    QTest::newRow("sauvegarde automatique") << GenreSauvegarde::Automatique;
}

void TstRestaurationLogique::restaurationRameneLesDonnees() {
    QFETCH(GenreSauvegarde, genre);
    const QString repertoire =
        genre == GenreSauvegarde::Manuelle ? d().chemins().saveManu : d().chemins().saveAuto;
    preparer(repertoire);
    QCOMPARE(CartesEmployes(d()), (QList<int>{1, 2, 3}));

    // On failure, the restore message text is printed with the test output.
    const ResultatRestauration r = RestaurerSauvegarde(d(), repertoire);
    QVERIFY2(r.reussie(), qPrintable(MessageRestauration(r, {}).texte));
    QCOMPARE(CartesEmployes(d()), (QList<int>{1, 2}));
    QCOMPARE(jours(), (Jours{{1, D("14/04/2008")}, {2, D("14/04/2008")}}));
    // The log was empty when saved: it is empty again.
    QCOMPARE(corrections(), qint64(0));
    // Nothing of the work is left in Data.
    for (const QString& nom : QDir(d().chemins().data).entryList(QDir::Files))
        QVERIFY2(!nom.contains(".restauree") && !nom.contains(".remplacee"), qPrintable(nom));

    // The replaced data is kept, and listed.
    QVERIFY(r.sauvegardeAvant.startsWith(RepertoireAvantRestauration(d().chemins()) + "/"));
    // The kept folder describes the replaced data: three employees, three day records, the later
    // added day as the last one, plus the correction log file.
    const SauvegardeListee avant = DecrireSauvegarde(r.sauvegardeAvant, GenreSauvegarde::AvantRestauration);
    QCOMPARE(avant.employes, qint64(3));
    QCOMPARE(avant.jours, qint64(3));
    QCOMPARE(avant.dernierJour, D("15/04/2008"));
    QVERIFY(QFile::exists(r.sauvegardeAvant + "/" + DescriptionCorrection().disque));
    const QList<SauvegardeListee> liste = ListerSauvegardes(d().chemins());
    // The list holds two entries, and the kept folder comes last, after the manual backup.
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.last().repertoire, r.sauvegardeAvant);
}

// Restoring the data kept before a restore brings back what that restore replaced, and keeps
// the restored data in turn.
void TstRestaurationLogique::restaurationSeDefait() {
    preparer(d().chemins().saveManu);
    const ResultatRestauration premiere = RestaurerSauvegarde(d(), d().chemins().saveManu);
    QVERIFY(premiere.reussie());

    // The clock moves on five minutes before the second restore, and the folder kept by that
    // restore must differ from the first one.
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(8, 5)));
    // Restoring the folder kept by the first restore undoes that restore: employee 3, the second
    // day and the correction come back.
    const ResultatRestauration annulation = RestaurerSauvegarde(d(), premiere.sauvegardeAvant);
    QVERIFY2(annulation.reussie(), qPrintable(MessageRestauration(annulation, {}).texte));
    QCOMPARE(CartesEmployes(d()), (QList<int>{1, 2, 3}));
    QCOMPARE(jours(), (Jours{{1, D("14/04/2008")}, {1, D("15/04/2008")}, {2, D("14/04/2008")}}));
    QCOMPARE(corrections(), qint64(1));
    QVERIFY(annulation.sauvegardeAvant != premiere.sauvegardeAvant);
    // The folder kept this time holds the data the first restore brought back, with its two
    // employees.
    QCOMPARE(DecrireSauvegarde(annulation.sauvegardeAvant, GenreSauvegarde::AvantRestauration).employes,
             qint64(2));
    // Newest first after the manual backup.
    const QList<SauvegardeListee> liste = ListerSauvegardes(d().chemins());
    QCOMPARE(liste.size(), 3);
    QCOMPARE(liste[1].repertoire, annulation.sauvegardeAvant);
    QCOMPARE(liste[2].repertoire, premiere.sauvegardeAvant);
}

void TstRestaurationLogique::sauvegardeEndommageeRefusee_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<int>("degat"); // -1: cut to half its size; -2: removed
    QTest::addColumn<IssueRestauration>("issue");
    // -1 and -2 are this test's own codes; any other value is a Degat value passed to Endommager.
    const int tronque = -1;
    QTest::newRow("jours tronqués") << DescriptionPointVal().disque << tronque
                                    << IssueRestauration::SauvegardeEndommagee;
    QTest::newRow("personnel tronqué")
        << DescriptionPersonnel().disque << tronque << IssueRestauration::SauvegardeEndommagee;
    QTest::newRow("journal tronqué") << DescriptionCorrection().disque << tronque
                                     << IssueRestauration::SauvegardeEndommagee;
    QTest::newRow("jours, pages écrasées") << DescriptionPointVal().disque << int(Degat::PagesEcrasees)
                                           << IssueRestauration::SauvegardeEndommagee;
    QTest::newRow("paramètres d'une autre disposition")
        << DescriptionParametre().disque << int(Degat::AutreDisposition)
        << IssueRestauration::SauvegardeEndommagee;
    QTest::newRow("pas une base") << DescriptionPersonnel().disque << int(Degat::PasUneBase)
                                  << IssueRestauration::SauvegardeEndommagee;
    QTest::newRow("jours absents") << DescriptionPointVal().disque << -2
                                   << IssueRestauration::SauvegardeIncomplete;
}

// A backup that fails a check changes nothing: not the data, not the folder of replaced data.
void TstRestaurationLogique::sauvegardeEndommageeRefusee() {
    QFETCH(QString, fichier);
    QFETCH(int, degat);
    QFETCH(IssueRestauration, issue);
    const QString manu = d().chemins().saveManu;
    preparer(manu);
    // Enough records that half the file loses pages of them.
    RemplirPointVal(d(), 500);
    for (int i = 0; i < 30; ++i)
        ajouterCorrection(1, D("15/04/2008"));
    // Saves again over preparer's backup, so the backup holds the larger files.
    QVERIFY(SauvegarderDonnees(d().chemins(), manu).complete());
    // Employee 4 exists only in the live data, so finding it afterwards shows that nothing was
    // restored.
    ajouterEmploye(4);
    const QString chemin = manu + "/" + fichier;
    if (degat == -1) {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
    } else if (degat == -2) {
        QVERIFY(QFile::remove(chemin));
    } else {
        Endommager(chemin, Degat(degat));
    }
    const QByteArray avant = empreinte();

    const ResultatRestauration r = RestaurerSauvegarde(d(), manu);
    QCOMPARE(r.issue, issue);
    // The result names the backup file that failed its check.
    QCOMPARE(r.fichier, chemin);
    QCOMPARE(empreinte(), avant);
    // The folder for replaced data may be missing, or may exist but must be empty.
    QVERIFY(!QFileInfo::exists(RepertoireAvantRestauration(d().chemins())) ||
            QDir(RepertoireAvantRestauration(d().chemins())).isEmpty());
    QCOMPARE(CartesEmployes(d()), (QList<int>{1, 2, 3, 4}));
    const MessageBoite m = MessageRestauration(r, DecrireSauvegarde(manu, GenreSauvegarde::Manuelle));
    QVERIFY(m.texte.contains(QDir::toNativeSeparators(chemin)));
    // The message names the file with native separators and ends by saying that no data was
    // changed.
    QVERIFY(m.texte.endsWith(QStringLiteral("Aucune de vos données n'a été modifiée.")));
}

// Damaged data is what a restore is most often for: it is kept as it is, and replaced.
void TstRestaurationLogique::donneesEndommageesRemplacees() {
    preparer(d().chemins().saveManu);
    // Turns the live day file into something that is not a database, and reads its bytes to
    // compare with the kept copy later.
    Endommager(d().pointval.chemin(), Degat::PasUneBase);
    QFile abime(d().pointval.chemin());
    QVERIFY(abime.open(QIODevice::ReadOnly));
    const QByteArray octets = abime.readAll();

    const ResultatRestauration r = RestaurerSauvegarde(d(), d().chemins().saveManu);
    QVERIFY2(r.reussie(), qPrintable(MessageRestauration(r, {}).texte));
    QCOMPARE(jours(), (Jours{{1, D("14/04/2008")}, {2, D("14/04/2008")}}));
    QFile gardee(r.sauvegardeAvant + "/" + DescriptionPointVal().disque);
    QVERIFY(gardee.open(QIODevice::ReadOnly));
    // The damaged file is kept byte for byte in the folder of replaced data.
    QCOMPARE(gardee.readAll(), octets);
    QVERIFY(Dialogue::montres().isEmpty());
}

// A rename that fails half-way through the swap puts back the files already swapped.
void TstRestaurationLogique::remplacementEchoueRemetTout() {
    preparer(d().chemins().saveManu);
    // Parameters and modem types exist, so that files before the day file are swapped first.
    for (Fichier* f : {static_cast<Fichier*>(&d().parametre), static_cast<Fichier*>(&d().typmodem)}) {
        d().acquerir(*f);
        d().liberer(*f);
    }
    // Saves again, so the backup also holds the parameter and modem files.
    QVERIFY(SauvegarderDonnees(d().chemins(), d().chemins().saveManu).complete());
    ajouterEmploye(4);
    // The day file cannot be moved aside: a directory holds the name it would take.
    const QString bouchon = d().pointval.chemin() + ".remplacee";
    QVERIFY(QDir().mkpath(bouchon + "/plein"));
    const QByteArray avant = empreinte();

    const ResultatRestauration r = RestaurerSauvegarde(d(), d().chemins().saveManu);
    // The issue names the day file, and the files swapped before it are put back, so the hash does
    // not change.
    QCOMPARE(r.issue, IssueRestauration::RemplacementImpossible);
    QCOMPARE(r.fichier, d().pointval.chemin());
    QCOMPARE(empreinte(), avant);
    QCOMPARE(CartesEmployes(d()), (QList<int>{1, 2, 3, 4}));
    // Three day records: the two saved in the backup plus the one added after it.
    QCOMPARE(jours().size(), 3);
    // Nothing is left in the folder for replaced data.
    QVERIFY(QDir(RepertoireAvantRestauration(d().chemins())).isEmpty());
}

void TstRestaurationLogique::fichiersOccupes_data() {
    QTest::addColumn<QString>("occupant");
    QTest::addColumn<IssueRestauration>("issue");
    QTest::newRow("fenêtre de cette session") << "session" << IssueRestauration::FichiersOccupes;
    QTest::newRow("autre poste, jours") << "poste" << IssueRestauration::FichiersOccupes;
    QTest::newRow("autre poste, journal des corrections") << "journal" << IssueRestauration::FichiersOccupes;
    QTest::newRow("kad-outil tient l'installation") << "kad-outil" << IssueRestauration::InstallationOccupee;
    // The installation this very Kad holds is no other user.
    QTest::newRow("installation tenue par ce Kad") << "ce Kad" << IssueRestauration::Restauree;
}

void TstRestaurationLogique::fichiersOccupes() {
    QFETCH(QString, occupant);
    QFETCH(IssueRestauration, issue);
    preparer(d().chemins().saveManu);

    // A second session on the same data plays the part of another workstation.
    auto autre = m_d->autreSession();
    Installation installation(QStringLiteral("Kad"));
    int verrou = -1;
    if (occupant == "session") d().acquerir(d().personnel);
    if (occupant == "poste") autre->acquerir(autre->pointval);
    if (occupant == "journal") autre->acquerir(autre->correction);
    // This process taking its own installation's lock does not count as another user, so the
    // restore goes through.
    if (occupant == "ce Kad") QCOMPARE(installation.prendre(m_d->kad().racine()), IssueInstallation::Ok);
    if (occupant == "kad-outil") {
        // Another process's lock: its line names a live process other than this one.
        verrou =
            ::open(QFile::encodeName(d().chemins().verrou).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
        QVERIFY(verrou >= 0);
        QCOMPARE(::flock(verrou, LOCK_EX | LOCK_NB), 0);
        const QByteArray ligne =
            QStringLiteral("kad-outil collecter (processus %1)\n").arg(::getppid()).toUtf8();
        QCOMPARE(::write(verrou, ligne.constData(), size_t(ligne.size())), ssize_t(ligne.size()));
    }
    const QByteArray avant = empreinte();

    const ResultatRestauration r = RestaurerSauvegarde(d(), d().chemins().saveManu);
    // Locks and holds are given back before any comparison, because a failed QCOMPARE leaves the
    // slot at once.
    if (verrou >= 0) ::close(verrou);
    if (occupant == "session") d().liberer(d().personnel);
    autre.reset();
    QCOMPARE(r.issue, issue);
    if (issue == IssueRestauration::Restauree) {
        QCOMPARE(CartesEmployes(d()), (QList<int>{1, 2}));
        return;
    }
    // A refused restore leaves the data and the employees as they were, and creates no folder for
    // replaced data.
    QCOMPARE(empreinte(), avant);
    QCOMPARE(CartesEmployes(d()), (QList<int>{1, 2, 3}));
    QVERIFY(!QFileInfo::exists(RepertoireAvantRestauration(d().chemins())));
    const QString texte = MessageRestauration(r, {}).texte;
    // For the installation lock, the message quotes the lock's line; for held files, it gives the
    // sentence about other windows or workstations.
    if (occupant == "kad-outil")
        QVERIFY(texte.contains(QStringLiteral("kad-outil collecter")));
    else
        QVERIFY(texte.contains(QStringLiteral("ouvert par une autre fenêtre de Kad ou par un autre poste")));
}

void TstRestaurationLogique::listeDesSauvegardes() {
    ajouterEmploye(1);
    ajouterJour(1, D("10/04/2008"));
    // The automatic backup holds employee 1 with one day; the manual one holds two employees with
    // three days.
    QVERIFY(SauvegarderDonnees(d().chemins(), d().chemins().saveAuto).complete());
    ajouterEmploye(2);
    ajouterJour(2, D("11/04/2008"));
    ajouterJour(2, D("12/04/2008"));
    QVERIFY(SauvegarderDonnees(d().chemins(), d().chemins().saveManu).complete());
    // A folder without any data file is no backup.
    QDir().mkpath(RepertoireAvantRestauration(d().chemins()) + "/vide");
    const QDateTime moment(QDate(2008, 4, 15), QTime(18, 30));
    // Setting the modification time of every manual backup file gives that backup a known date for
    // texteDate.
    for (const QString& nom : QDir(d().chemins().saveManu).entryList(QDir::Files)) {
        QFile f(d().chemins().saveManu + "/" + nom);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(moment, QFileDevice::FileModificationTime));
    }

    const QList<SauvegardeListee> liste = ListerSauvegardes(d().chemins());
    QCOMPARE(liste.size(), 2);
    // The automatic backup comes first, then the manual one; the empty folder is not listed.
    QCOMPARE(liste[0].genre, GenreSauvegarde::Automatique);
    QCOMPARE(liste[0].employes, qint64(1));
    QCOMPARE(liste[0].jours, qint64(1));
    QCOMPARE(liste[0].texteDernierJour(), QStringLiteral("10/04/2008"));
    QCOMPARE(liste[1].genre, GenreSauvegarde::Manuelle);
    QCOMPARE(liste[1].employes, qint64(2));
    QCOMPARE(liste[1].jours, qint64(3));
    QCOMPARE(liste[1].texteDernierJour(), QStringLiteral("12/04/2008"));
    QCOMPARE(liste[1].texteDate(), QStringLiteral("15/04/2008 à 18:30"));
    QVERIFY(liste[1].restaurable());

    // A backup whose day file is unreadable is listed, not restorable.
    Endommager(d().chemins().saveAuto + "/" + DescriptionPointVal().disque, Degat::PasUneBase);
    const SauvegardeListee abimee = ListerSauvegardes(d().chemins()).first();
    // An unreadable day file gives a count of -1 and makes the backup not restorable, though it is
    // still listed.
    QCOMPARE(abimee.jours, qint64(-1));
    QVERIFY(!abimee.restaurable());

    // One without a day file had none to save: no day records, not an unreadable file.
    QVERIFY(QFile::remove(d().chemins().saveManu + "/" + DescriptionPointVal().disque));
    const SauvegardeListee sansJours = ListerSauvegardes(d().chemins()).at(1);
    // A missing day file counts as zero days, and the staff count is still read.
    QCOMPARE(sansJours.jours, qint64(0));
    QCOMPARE(sansJours.employes, qint64(2));
}

void TstRestaurationLogique::questionNommeCeQuiEstRemplace() {
    SauvegardeListee s;
    s.repertoire = d().chemins().saveManu;
    s.genre = GenreSauvegarde::Manuelle;
    s.date = QDateTime(QDate(2008, 4, 15), QTime(18, 30));
    s.employes = 12;
    s.jours = 3400;
    s.dernierJour = D("15/04/2008");
    // The question offers Yes and No, with No as the default, and must name the backup, its
    // folder, its counts, what is replaced and where the replaced data goes.
    const MessageBoite q = QuestionRestauration(s, d().chemins());
    QCOMPARE(q.boutons, BoutonOui | BoutonNon);
    QCOMPARE(q.defaut, int(BoutonNon));
    for (const QString& attendu :
         {QStringLiteral("Sauvegarde manuelle du 15/04/2008 à 18:30"), QDir::toNativeSeparators(s.repertoire),
          QStringLiteral("12 employés"), QStringLiteral("journées de pointages"),
          QStringLiteral("dernier jour de pointage : 15/04/2008"), QStringLiteral("le personnel"),
          QStringLiteral("le journal des corrections"),
          QDir::toNativeSeparators(RepertoireAvantRestauration(d().chemins()))})
        QVERIFY2(q.texte.contains(attendu), qPrintable(attendu));
}

// A backup made by the previous version is listed with its counts and comes back in the current
// layouts, every record as it was saved.
void TstRestaurationLogique::sauvegardeDeLaVersionPrecedente() {
    const QString repertoire = m_d->kad().chemin(QStringLiteral("SaveManu"));
    // Fills the manual backup folder with files in the previous version's layout.
    QVERIFY(versionprecedente::CopierDans(repertoire));
    const SauvegardeListee s = DecrireSauvegarde(repertoire, GenreSauvegarde::Manuelle);
    QCOMPARE(s.employes, qint64(versionprecedente::Personnel().size()));
    QCOMPARE(s.jours, qint64(versionprecedente::Journees().size()));
    // The last day is two days after the previous version's Monday.
    QCOMPARE(s.dernierJour, versionprecedente::Lundi + 2);
    QVERIFY(s.restaurable());

    const ResultatRestauration r = RestaurerSauvegarde(d(), repertoire);
    QVERIFY2(r.reussie(), qPrintable(r.fichier + " " + r.erreur.texte));
    const Chemins chemins = d().chemins();
    // After the restore, none of the key data files is left in the old layout.
    QVERIFY(FichiersAnciens(FichiersCles(chemins)).isEmpty());
    // The backup itself is left as the previous version wrote it.
    QVERIFY(!FichiersAnciens({repertoire + "/Parametr.kdb"}).isEmpty());

    // Reading through the normal files shows the parameter record and every day record just as
    // they were saved.
    FichiersAcquis acquis(d(), {&d().parametre, &d().pointval});
    d().lirePremier(d().parametre);
    QCOMPARE(d().parametre.tampon, versionprecedente::Parametre());
    QList<POINTVAL> jours;
    d().pointval.positionnerDebut();
    while (d().pointval.suivant() == FichierOk)
        jours.append(d().pointval.tampon);
    QCOMPARE(jours, versionprecedente::Journees());
}

QTEST_GUILESS_MAIN(TstRestaurationLogique)
#include "tst_restaurationlogique.moc"
