/*
 * Lists backups and restores one over the data folder. ListerSauvegardes gathers the automatic,
 * manual and before-restore folders, and DecrireSauvegarde counts each one's employees, days and
 * last day, reading older-version files directly with SQLite. RestaurerSauvegarde goes through
 * stages, and each can stop with Data unchanged. It refuses while the files are held, takes
 * exclusive locks and stages a checked, migrated copy of each backup file beside its target. It
 * then keeps the current data in a new before-restore folder and swaps the files by renames, which
 * are undone on failure. QuestionRestauration and MessageRestauration build the texts shown before
 * and after.
 */
#include "maintenance/restauration.h"

#include "punches/dates.h"
#include "store/chemins.h"
#include "store/connexion.h"
#include "store/disque.h"
#include "store/donnees.h"
#include "store/fichier.h"
#include "store/fichiers.h"
#include "store/horloge.h"
#include "store/installation.h"
#include "store/messages.h"
#include "store/migration.h"
#include "store/records.h"
#include "store/sauvegarde.h"
#include "store/sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Suffix of the staged copy placed beside the data file it will replace.
const QString SuffixeCopie = QStringLiteral(".restauree");
// Suffix of a current data file moved aside during the swap, deleted once the swap succeeds.
const QString SuffixeRemplace = QStringLiteral(".remplacee");
// Suffix of the journal file beside a data file, which moves with it.
const QString SuffixeJournal = QStringLiteral("-journal");

QString Dans(const QString& repertoire, const QString& nom) {
    return repertoire + QLatin1Char('/') + nom;
}

// A missing path, a folder or a zero-size file all count as not full.
bool FichierPlein(const QString& chemin) {
    const QFileInfo info(chemin);
    return info.isFile() && info.size() > 0;
}

// Exclusive locks of the engine's own kind on the data files, for the time of the restore: a
// station that opens one meanwhile is refused as for any file in exclusive use.
class Verrous {
public:
    // Closing each descriptor also releases its lock.
    ~Verrous() {
        for (int fd : m_fds)
            ::close(fd);
    }
    // False when another user has the file open.
    bool prendre(const QString& chemin) {
        const QByteArray c = QFile::encodeName(chemin);
        // Read-write first; when permission or a read-only file system refuses it, read-only is
        // tried, since flock does not need write access.
        int fd = ::open(c.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(c.constData(), O_RDONLY | O_CLOEXEC);
        // A file that does not exist blocks nobody, so it counts as taken without a lock; any
        // other opening error refuses.
        if (fd < 0) return errno == ENOENT;
        // LOCK_NB makes the call fail at once, instead of waiting, when another holder has the
        // file locked.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        m_fds.append(fd);
        return true;
    }

private:
    QList<int> m_fds;
};

// Renames done, so that a failure puts every one back.
class Renommages {
public:
    // Returns the errno of a failed rename, 0 on success; only successful renames are remembered.
    int renommer(const QString& de, const QString& vers) {
        if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(vers).constData()) != 0)
            return errno;
        m_faits.append({de, vers});
        return 0;
    }
    void defaire() {
        // Undone newest first. Example: after X moves to X.remplacee and X.restauree moves to X,
        // undoing first puts X back to X.restauree, which frees the name X for X.remplacee.
        for (auto it = m_faits.crbegin(); it != m_faits.crend(); ++it)
            std::rename(QFile::encodeName(it->second).constData(), QFile::encodeName(it->first).constData());
        m_faits.clear();
    }

private:
    QList<QPair<QString, QString>> m_faits;
};

void Supprimer(const QStringList& chemins) {
    for (const QString& c : chemins)
        QFile::remove(c);
}

// The table keeps the new path whether or not it opens; a missing or empty file returns false
// without an open attempt, and a failed open is closed before returning false.
template <class R> bool OuvrirCopie(Table<R>& table, const QString& chemin) {
    table.changerChemin(chemin);
    if (!FichierPlein(chemin)) return false;
    if (table.ouvrir(Acces::EcritureRefusee) == FichierOk) return true;
    table.fermer();
    return false;
}

QString Nombre(qint64 n) {
    // Formats the number with French digit grouping.
    return QLocale(QLocale::French, QLocale::France).toString(n);
}

// "12 employés", "1 employé".
QString Compte(qint64 n, const QString& singulier, const QString& pluriel) {
    // Only n above 1 takes the plural, so 0 reads as "0 employé".
    return Nombre(n) + QLatin1Char(' ') + (n > 1 ? pluriel : singulier);
}

// A new folder each time, named after the moment, so that no earlier one is ever written over.
QString NouveauRepertoireAvant(const Chemins& chemins) {
    // The folder is named by the current time in the form yyyy-MM-dd_HH-mm-ss.
    const QString base = Dans(RepertoireAvantRestauration(chemins),
                              Horloge::courante().maintenant().toString("yyyy-MM-dd_HH-mm-ss"));
    QString r = base;
    // When the name is taken, _2, _3 and so on are appended until a free name is found.
    for (int n = 2; QFileInfo::exists(r); ++n)
        r = base + QStringLiteral("_%1").arg(n);
    // An empty string means the folder could not be created, which the caller treats as a failure.
    return QDir().mkpath(r) ? r : QString();
}

} // namespace

QString RepertoireAvantRestauration(const Chemins& chemins) {
    return Dans(chemins.installation, QStringLiteral("AvantRestauration"));
}

QStringList FichiersRestaures() {
    // These are the same six files, in the same order, as the list of files in
    // RestaurerSauvegarde.
    return {DescriptionParametre().disque, DescriptionTypModem().disque,   DescriptionPersonnel().disque,
            DescriptionPointVal().disque,  DescriptionCorrection().disque, DescriptionReseau().disque};
}

QString SauvegardeListee::texteGenre() const {
    switch (genre) {
    case GenreSauvegarde::Automatique:
        return QStringLiteral("Sauvegarde automatique");
    case GenreSauvegarde::Manuelle:
        return QStringLiteral("Sauvegarde manuelle");
    case GenreSauvegarde::AvantRestauration:
        return QStringLiteral("Données remplacées par une restauration");
    }
    return {};
}

QString SauvegardeListee::texteDate() const {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm"))
                          : QStringLiteral("inconnue");
}

QString SauvegardeListee::texteDernierJour() const {
    // A last day of 0 is shown as "aucun".
    return dernierJour ? DateEnTexte(dernierJour) : QStringLiteral("aucun");
}

SauvegardeListee DecrireSauvegarde(const QString& repertoire, GenreSauvegarde genre) {
    SauvegardeListee s;
    s.repertoire = repertoire;
    s.genre = genre;
    for (const QString& nom : FichiersRestaures()) {
        const QFileInfo info(Dans(repertoire, nom));
        // The backup's date is the latest modification time among its non-empty files.
        if (info.isFile() && info.size() > 0 && (!s.date.isValid() || info.lastModified() > s.date))
            s.date = info.lastModified();
    }
    // Backups leave out a file that was empty: none there means none saved, not a damaged copy.
    if (!FichierPlein(Dans(repertoire, DescriptionPersonnel().disque))) s.employes = 0;
    // A count set to 0 here is also left alone by the reads below, which run only while a count is
    // still negative.
    if (!FichierPlein(Dans(repertoire, DescriptionPointVal().disque))) s.jours = 0;
    // A backup of an older version cannot be opened before its migration: its counts are read
    // as they are.
    const auto compterAncien = [&](const QString& disque, const QString& table, qint64* nombre,
                                   qint32* dernier) {
        const QString chemin = Dans(repertoire, disque);
        // Skipped when the count is already known or when FichiersAnciens does not report the file
        // as one of an older version.
        if (*nombre >= 0 || FichiersAnciens({chemin}).isEmpty()) return;
        int rc = SQLITE_OK;
        BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READONLY, &rc);
        sqlite3_stmt* st = nullptr;
        // For POINTVAL the query returns the row count and the maximum DATE; for PERSONNEL the
        // second column is the constant 0 and is not read. The table name is the description's
        // label.
        const QByteArray sql =
            QStringLiteral("SELECT count(*), %1 FROM \"%2\"")
                .arg(dernier ? QStringLiteral("max(\"DATE\")") : QStringLiteral("0"), table)
                .toUtf8();
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db.get(), sql.constData(), -1, &st, nullptr);
        // The guard releases the statement on every return below.
        RequeteSqlite garde(st);
        // Any failure leaves the count negative, so the opening in the current layout is tried
        // next.
        if (rc != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW) return;
        *nombre = sqlite3_column_int64(st, 0);
        if (dernier) *dernier = qint32(sqlite3_column_int64(st, 1));
    };
    compterAncien(DescriptionPersonnel().disque, DescriptionPersonnel().label, &s.employes, nullptr);
    compterAncien(DescriptionPointVal().disque, DescriptionPointVal().label, &s.jours, &s.dernierJour);
    Connexion connexion;
    Table<PERSONNEL> personnel(connexion, DescriptionPersonnel());
    // Only when no count was found yet; the copy is opened through a Table of its own on a
    // separate connection.
    if (s.employes < 0 && OuvrirCopie(personnel, Dans(repertoire, DescriptionPersonnel().disque))) {
        s.employes = personnel.nombre();
        personnel.fermer();
    }
    Table<POINTVAL> pointval(connexion, DescriptionPointVal());
    if (s.jours < 0 && OuvrirCopie(pointval, Dans(repertoire, DescriptionPointVal().disque))) {
        s.jours = pointval.nombre();
        // Stepping back right after setting the date key reads the last record in date order,
        // whose DATE is the latest day of punches.
        pointval.positionnerCle(POV::K_DATE_CARTE);
        if (pointval.precedent() == FichierOk) s.dernierJour = pointval.tampon.DATE;
        pointval.fermer();
    }
    return s;
}

QList<SauvegardeListee> ListerSauvegardes(const Chemins& chemins) {
    QList<QPair<QString, GenreSauvegarde>> repertoires{{chemins.saveAuto, GenreSauvegarde::Automatique},
                                                       {chemins.saveManu, GenreSauvegarde::Manuelle}};
    QStringList avant =
        QDir(RepertoireAvantRestauration(chemins)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Named after their moment: the name's order is the time's.
    std::sort(avant.begin(), avant.end(), std::greater<>());
    for (const QString& nom : avant)
        repertoires.append(
            {Dans(RepertoireAvantRestauration(chemins), nom), GenreSauvegarde::AvantRestauration});
    QList<SauvegardeListee> liste;
    for (const auto& [repertoire, genre] : repertoires) {
        const QStringList noms = FichiersRestaures();
        // A folder with none of the six files present and non-empty is left out of the list.
        if (std::none_of(noms.begin(), noms.end(),
                         [&](const QString& n) { return FichierPlein(Dans(repertoire, n)); }))
            continue;
        liste.append(DecrireSauvegarde(repertoire, genre));
    }
    return liste;
}

ResultatRestauration RestaurerSauvegarde(Donnees& donnees, const QString& repertoire) {
    const Chemins& chemins = donnees.chemins();
    ResultatRestauration r;

    QString occupant;
    // The occupant found here is what the message shows.
    if (InstallationTenueAilleurs(chemins, &occupant)) {
        r.issue = IssueRestauration::InstallationOccupee;
        r.fichier = occupant;
        return r;
    }
    const QList<Fichier*> fichiers{&donnees.parametre, &donnees.typmodem,   &donnees.personnel,
                                   &donnees.pointval,  &donnees.correction, &donnees.reseau};
    // A window of this session holding a file counts as another user.
    for (Fichier* f : fichiers) {
        // A use count above zero means that some window of this session holds the file through
        // FichiersAcquis.
        if (donnees.compteur(*f) > 0 || f->estOuvert()) {
            r.issue = IssueRestauration::FichiersOccupes;
            r.fichier = f->chemin();
            return r;
        }
    }
    Verrous verrous;
    // The locks last until verrous goes out of scope when the function returns, so they cover the
    // copying and the swap.
    for (Fichier* f : fichiers) {
        if (!verrous.prendre(f->chemin())) {
            r.issue = IssueRestauration::FichiersOccupes;
            r.fichier = f->chemin();
            return r;
        }
    }
    // Only PERSONNEL and POINTVAL are required; the other four may be absent from the backup.
    for (const QString& nom : {DescriptionPersonnel().disque, DescriptionPointVal().disque}) {
        if (!FichierPlein(Dans(repertoire, nom))) {
            r.issue = IssueRestauration::SauvegardeIncomplete;
            r.fichier = Dans(repertoire, nom);
            return r;
        }
    }

    // Every file of the backup copied beside the one it replaces and checked, before anything of
    // Data changes.
    QStringList copies;
    for (Fichier* f : fichiers) {
        const QString source = Dans(repertoire, QFileInfo(f->chemin()).fileName());
        // Staged beside the target, so the later rename stays within the data folder. Only a
        // Copiee outcome is recorded; any other outcome that is not a failure adds no copy.
        const CopieFichier c = CopierFichierDonnees(source, f->chemin() + SuffixeCopie, true);
        if (c.issue == IssueCopie::Copiee) copies.append(f->chemin() + SuffixeCopie);
        if (c.issue == IssueCopie::Endommagee || c.issue == IssueCopie::Echouee) {
            // The copies made so far are removed; nothing of Data has changed yet.
            Supprimer(copies);
            r.issue = c.issue == IssueCopie::Endommagee ? IssueRestauration::SauvegardeEndommagee
                                                        : IssueRestauration::CopieImpossible;
            r.fichier = source;
            r.erreur = c.erreur;
            return r;
        }
    }

    // A backup of an older version comes back in the current layouts: its copies are migrated
    // before anything of Data changes.
    if (const BilanMigration migration = MigrerFichiers(copies, chemins.controle); !migration.reussie()) {
        Supprimer(copies);
        r.issue = IssueRestauration::CopieImpossible;
        r.fichier = migration.fichier;
        r.erreur = migration.erreur;
        return r;
    }

    // The data about to be replaced, kept so that the restore can be undone. A damaged data file
    // (often why a backup is restored) is kept as it is.
    const QString avant = NouveauRepertoireAvant(chemins);
    // Every failure from here on removes the staged copies and the new before-restore folder, so
    // no partial restore is left behind.
    const auto abandonner = [&](IssueRestauration issue, const QString& fichier, const ErreurFichier& e) {
        Supprimer(copies);
        if (!avant.isEmpty()) QDir(avant).removeRecursively();
        r.issue = issue;
        r.fichier = fichier;
        r.erreur = e;
        return r;
    };
    // A folder that could not be created is reported as EACCES on the before-restore location.
    if (avant.isEmpty())
        return abandonner(IssueRestauration::CopieImpossible, RepertoireAvantRestauration(chemins),
                          ErreurFichier::systeme(EACCES));
    for (Fichier* f : fichiers) {
        const QString copie = Dans(avant, QFileInfo(f->chemin()).fileName());
        CopieFichier c = CopierFichierDonnees(f->chemin(), copie, true);
        // When the current file is judged damaged, it is still kept with a plain copy synced to
        // disk; the outcome then becomes Copiee, or Echouee if that copy fails.
        if (c.issue == IssueCopie::Endommagee) {
            const bool gardee = QFile::copy(f->chemin(), copie) && SynchroniserSurDisque(copie) == 0;
            c = {gardee ? IssueCopie::Copiee : IssueCopie::Echouee, ErreurFichier::systeme(EIO)};
        }
        if (c.issue == IssueCopie::Echouee)
            return abandonner(IssueRestauration::CopieImpossible, f->chemin(), c.erreur);
    }
    // The kept copies are flushed before the first rename touches Data.
    SynchroniserSurDisque(avant);

    // The swap: each current file (with any journal left beside it, which belongs to it) moves
    // aside, its copy takes its name; a failure puts back every rename done.
    Renommages renommages;
    QStringList remplaces;
    for (Fichier* f : fichiers) {
        const QString donnee = f->chemin();
        int e = 0;
        // The data file comes first, then its journal: X becomes X.remplacee and X-journal becomes
        // X.remplacee-journal.
        for (const QString& suffixe : {QString(), SuffixeJournal}) {
            // After the first failed rename, no further rename is tried for this file.
            if (!e && QFileInfo::exists(donnee + suffixe)) {
                e = renommages.renommer(donnee + suffixe, donnee + SuffixeRemplace + suffixe);
                if (!e) remplaces.append(donnee + SuffixeRemplace + suffixe);
            }
        }
        // A file with no staged copy stays moved aside and is deleted at the end, so after the
        // restore Data has no such file, as the backup had none.
        if (!e && copies.contains(donnee + SuffixeCopie))
            e = renommages.renommer(donnee + SuffixeCopie, donnee);
        // Every rename so far, of this file and earlier ones, is undone; the copies are back under
        // their staged names and are then deleted.
        if (e) {
            renommages.defaire();
            return abandonner(IssueRestauration::RemplacementImpossible, donnee, ErreurFichier::systeme(e));
        }
    }
    // Syncing the data folder makes the renames durable; if it fails, they are undone as well.
    if (const int e = SynchroniserSurDisque(chemins.data)) {
        renommages.defaire();
        return abandonner(IssueRestauration::RemplacementImpossible, chemins.data, ErreurFichier::systeme(e));
    }
    // The moved-aside files are deleted only after everything succeeded; the before-restore folder
    // keeps their copies.
    Supprimer(remplaces);
    // This folder is what the success message names as the way to undo the restore.
    r.sauvegardeAvant = avant;
    return r;
}

MessageBoite QuestionRestauration(const SauvegardeListee& s, const Chemins& chemins) {
    QString texte =
        QStringLiteral(
            "Restaurer la sauvegarde suivante ?\n\n%1 du %2\n(répertoire %3)\n%4, %5, dernier jour "
            "de pointage : %6.\n\n")
            .arg(s.texteGenre(), s.texteDate(), QDir::toNativeSeparators(s.repertoire),
                 Compte(s.employes, QStringLiteral("employé"), QStringLiteral("employés")),
                 Compte(s.jours, QStringLiteral("journée de pointages"),
                        QStringLiteral("journées de pointages")),
                 s.texteDernierJour());
    texte += QStringLiteral(
        "Vos données actuelles seront remplacées par celles de cette sauvegarde : les paramètres, "
        "les types de modem, le personnel, les journées de pointages, le journal des "
        "corrections et les adresses réseau des pointeuses. Tout ce qui a été saisi ou transféré depuis "
        "cette date ne sera plus dans "
        "Kad. Les pointages bruts pas encore transférés (Origin00.txt et ses archives) ne "
        "sont pas touchés.\n\n");
    texte += QStringLiteral(
                 "Avant de remplacer quoi que ce soit, Kad garde vos données actuelles dans le répertoire "
                 "%1 : elles apparaîtront dans cette liste et vous pourrez les restaurer de la même "
                 "façon pour annuler la restauration.")
                 .arg(QDir::toNativeSeparators(RepertoireAvantRestauration(chemins)));
    return {Icone::Question, QStringLiteral("Restauration d'une sauvegarde"), texte, BoutonOui | BoutonNon,
            BoutonNon};
}

MessageBoite MessageRestauration(const ResultatRestauration& r, const SauvegardeListee& s) {
    const QString titre = QStringLiteral("Restauration d'une sauvegarde");
    // Added to every failure message: each failure returns before Data changes or after its
    // renames are undone.
    const QString rien = QStringLiteral("\n\nAucune de vos données n'a été modifiée.");
    const QString fichier = QDir::toNativeSeparators(r.fichier);
    switch (r.issue) {
    case IssueRestauration::Restauree:
        return {Icone::Information, titre,
                QStringLiteral(
                    "Restauration faite : %1 du %2 (répertoire %3).\n\nLes données qu'elle a remplacées "
                    "sont gardées dans le répertoire %4 : restaurez-les depuis cette liste pour annuler.")
                    .arg(s.texteGenre(), s.texteDate(), QDir::toNativeSeparators(s.repertoire),
                         QDir::toNativeSeparators(r.sauvegardeAvant)),
                BoutonOK, BoutonOK};
    case IssueRestauration::InstallationOccupee:
        return {
            Icone::Exclamation, titre,
            QStringLiteral("Restauration impossible : les fichiers de données sont utilisés par %1. Attendez "
                           "qu'il ait terminé, puis recommencez.")
                    .arg(r.fichier.isEmpty() ? QStringLiteral("un autre programme") : r.fichier) +
                rien,
            BoutonOK, BoutonOK};
    case IssueRestauration::FichiersOccupes:
        return {Icone::Exclamation, titre,
                QStringLiteral(
                    "Restauration impossible : le fichier %1 est ouvert par une autre fenêtre de Kad ou par "
                    "un autre poste. Fermez les autres fenêtres (et Kad sur les autres postes), puis "
                    "recommencez.")
                        .arg(fichier) +
                    rien,
                BoutonOK, BoutonOK};
    case IssueRestauration::SauvegardeIncomplete:
        return {Icone::Exclamation, titre,
                QStringLiteral(
                    "Restauration impossible : la sauvegarde n'est pas complète, le fichier %1 est absent "
                    "ou vide.")
                        .arg(fichier) +
                    rien,
                BoutonOK, BoutonOK};
    case IssueRestauration::SauvegardeEndommagee:
        return {Icone::Exclamation, titre,
                QStringLiteral("Restauration impossible : le fichier %1 de la sauvegarde est endommagé (%2).")
                        .arg(fichier, TexteErreurMessage(r.erreur)) +
                    rien,
                BoutonOK, BoutonOK};
    case IssueRestauration::CopieImpossible:
    // Both cases share one text that gives the error and the file.
    case IssueRestauration::RemplacementImpossible:
        return {Icone::Exclamation, titre,
                QStringLiteral("Restauration impossible : erreur (%1) sur %2.")
                        .arg(TexteErreurMessage(r.erreur), fichier) +
                    rien,
                BoutonOK, BoutonOK};
    }
    return {};
}
