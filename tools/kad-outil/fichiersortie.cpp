/*
 * Writes kad-outil's output files so a target is replaced whole or left as it was. A command-line
 * target is resolved link by link to a folder and a final name, refused when it lands on Kad's own
 * files or on something that is not a plain file, then written through a randomly named temporary
 * file created in that folder through a held folder descriptor. Writes are gathered in a 64 KiB
 * buffer; valider flushes and syncs the file, renames it over the target and syncs the folder,
 * while abandonner or the destructor removes the temporary. The expected order is ouvrir, the
 * writes, then valider or abandonner, which EcrireSortie follows while turning each Issue into an
 * exit code.
 */
#include "kad-outil/fichiersortie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype TailleTampon = 64 * 1024;
// The resolving loop allows LiensAuPlus + 1 rounds, that many links followed before giving up.
constexpr int LiensAuPlus = 40; // as the kernel's own limit on a path's links

QByteArray Encode(const QString& chemin) {
    return QFile::encodeName(chemin);
}

// Avoids a double slash for the root: Joindre("/", "x") gives "/x".
QString Joindre(const QString& dossier, const QString& nom) {
    return dossier.endsWith(QLatin1Char('/')) ? dossier + nom : dossier + QLatin1Char('/') + nom;
}

// A path in its canonical form when it exists, cleaned otherwise.
QString Canonique(const QString& chemin) {
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path then
    // still allows a comparison.
    const QString c = QFileInfo(chemin).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(chemin).absoluteFilePath()) : c;
}

bool Dans(const QString& chemin, const QString& dossier) {
    // The added slash keeps "/kad/Data2" from counting as inside "/kad/Data".
    return chemin == dossier || chemin.startsWith(dossier + QLatin1Char('/'));
}

bool PlusDePlace(int erreur) {
    // Full disk, exceeded quota and too large a file are all reported as DisquePlein.
    return erreur == ENOSPC || erreur == EDQUOT || erreur == EFBIG;
}

// Retries a call the delivery of a signal interrupted.
template <typename F> auto SansInterruption(F appel) {
    // The call is repeated while it fails with EINTR; any other result, success or error, is
    // returned as it is.
    decltype(appel()) r;
    do {
        r = appel();
    } while (r == -1 && errno == EINTR);
    return r;
}

} // namespace

QString CibleSortie::chemin() const {
    return Joindre(dossier, nom);
}

bool ResoudreCible(const QString& chemin, CibleSortie* cible, QString* erreur) {
    // Each round canonicalizes the folder and reads the last name as a link; a link's target
    // becomes the next path. Example: /home/a/out.csv linking to ../x/out.csv continues with
    // /home/x/out.csv.
    QString courant = QDir::cleanPath(chemin);
    for (int i = 0; i <= LiensAuPlus; ++i) {
        const QFileInfo info(courant);
        const QString nom = info.fileName();
        // "/", "." or ".." as last part has no file name to write.
        if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String("..")) {
            *erreur = QStringLiteral("« %1 » n'est pas un nom de fichier").arg(chemin);
            return false;
        }
        // The canonical folder already has its own links resolved, so only the last name has to be
        // followed by hand.
        const QString dossier = QFileInfo(info.path()).canonicalFilePath();
        if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) {
            *erreur = QStringLiteral("le dossier %1 n'existe pas").arg(info.path());
            return false;
        }
        const QString complet = Joindre(dossier, nom);
        char lien[PATH_MAX];
        // readlink does not terminate the text, so its length n is used; any failure, a missing
        // name or a plain file alike, ends the resolution.
        const ssize_t n = ::readlink(Encode(complet).constData(), lien, sizeof lien);
        if (n < 0) {
            // Not a link (or nothing there yet): the name is the target.
            cible->dossier = dossier;
            cible->nom = nom;
            return true;
        }
        const QString vers = QFile::decodeName(QByteArray(lien, qsizetype(n)));
        // An absolute target replaces the path; a relative one is taken from the link's folder.
        courant = QDir::cleanPath(QDir::isAbsolutePath(vers) ? vers : Joindre(dossier, vers));
    }
    *erreur = QStringLiteral("trop de liens symboliques dans « %1 »").arg(chemin);
    return false;
}

bool FichierDeKad(const Chemins& chemins, const QString& cheminResolu) {
    // The resolved path is a canonical folder plus a name, so it is compared with each data folder
    // in canonical form.
    for (const QString& dossier : {chemins.data, chemins.saveAuto, chemins.saveManu})
        if (Dans(cheminResolu, Canonique(dossier))) return true;
    const QString installation = Canonique(chemins.installation);
    // Also the data folders as named below the installation, should they be links themselves.
    for (const char* dossier : {"Data", "SaveAuto", "SaveManu"})
        if (Dans(cheminResolu, Joindre(installation, QLatin1String(dossier)))) return true;
    // The demo's simulator keeps its terminals' memory beside Kad's data.
    for (const char* fichier : {"Collecte.log", "kt2200-sim.json", "kt2200-sim.log"})
        if (cheminResolu == Joindre(installation, QLatin1String(fichier))) return true;
    return false;
}

FichierSortie::FichierSortie(const Chemins& chemins, const QString& cible)
    : m_chemins(chemins)
    , m_cible(cible) {}

FichierSortie::~FichierSortie() {
    abandonner();
}

FichierSortie::Issue FichierSortie::Verifier(const Chemins& chemins, const QString& cible, QString* message) {
    CibleSortie resolue;
    QString erreur;
    // A target that cannot be resolved is not refused here; ouvrir resolves again and reports it
    // as Erreur.
    if (!ResoudreCible(cible, &resolue, &erreur)) return Issue::Ok;
    if (!FichierDeKad(chemins, resolue.chemin())) return Issue::Ok;
    // The message names where the target leads only when that differs from the cleaned path given.
    const QString vraie = resolue.chemin();
    *message = vraie == QDir::cleanPath(cible)
                   ? QStringLiteral("« %1 » est un fichier que Kad tient lui-même (données, sauvegardes, "
                                    "journal de la collecte) : choisissez un autre fichier.")
                         .arg(cible)
                   : QStringLiteral("« %1 » mène à « %2 », un fichier que Kad tient lui-même (données, "
                                    "sauvegardes, journal de la collecte) : choisissez un autre fichier.")
                         .arg(cible, vraie);
    return Issue::Refuse;
}

// The disk-full text says whether an older file is kept, from m_existait; abandonner then removes
// the temporary before the result is returned.
FichierSortie::Issue FichierSortie::echec(int erreur, const QString& quoi) {
    if (PlusDePlace(erreur)) {
        m_message =
            QStringLiteral("disque plein : %1 n'a pas pu être écrit en entier ; %2. Libérez de la place "
                           "sur le disque puis recommencez.")
                .arg(m_cible, m_existait ? QStringLiteral("le fichier précédent est gardé tel quel")
                                         : QStringLiteral("aucun fichier n'a été créé"));
    } else {
        m_message =
            QStringLiteral("impossible d'écrire %1 : %2 (%3)").arg(m_cible, quoi, qt_error_string(erreur));
    }
    abandonner();
    return PlusDePlace(erreur) ? Issue::DisquePlein : Issue::Erreur;
}

FichierSortie::Issue FichierSortie::ouvrir() {
    // Opening again starts over: any earlier temporary file and descriptor are dropped.
    abandonner();
    m_message.clear();
    if (Verifier(m_chemins, m_cible, &m_message) == Issue::Refuse) return Issue::Refuse;
    QString erreur;
    if (!ResoudreCible(m_cible, &m_resolue, &erreur)) {
        m_message = QStringLiteral("impossible d'écrire %1 : %2").arg(m_cible, erreur);
        return Issue::Erreur;
    }

    // The folder is held open: the checks, the temporary file and the rename all act on the same
    // folder, whatever happens to its path meanwhile.
    m_dossier = SansInterruption(
        [&] { return ::open(Encode(m_resolue.dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    // Every later step acts through this folder descriptor.
    if (m_dossier < 0) return echec(errno, QStringLiteral("dossier inaccessible"));

    struct stat etat {};
    const QByteArray nom = Encode(m_resolue.nom);
    mode_t mode = 0666; // less the umask, as any new file
    // The name is examined without following it, so a link placed there after the resolution is
    // not a regular file and is refused.
    m_existait = ::fstatat(m_dossier, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0;
    if (m_existait) {
        if (!S_ISREG(etat.st_mode)) {
            m_message = QStringLiteral("« %1 » n'est pas un fichier ordinaire : choisissez un autre fichier.")
                            .arg(m_cible);
            abandonner();
            return Issue::Refuse;
        }
        // Only the old file's permission bits are kept, to be given to the temporary below.
        mode = etat.st_mode & 07777;
    }

    // Up to 100 random names are tried; EEXIST means the name is taken and another is drawn, any
    // other error stops at once. O_EXCL with O_NOFOLLOW never opens an existing file or a link.
    for (int essai = 0; essai < 100 && m_fd < 0; ++essai) {
        // The name is a hidden file of 16 hex digits drawn from 64 random bits.
        m_provisoire = QStringLiteral(".kad-outil-%1.tmp")
                           .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        m_fd = SansInterruption([&] {
            return ::openat(m_dossier, Encode(m_provisoire).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        });
        if (m_fd < 0 && errno != EEXIST) {
            m_provisoire.clear();
            return echec(errno, QStringLiteral("création du fichier provisoire impossible"));
        }
    }
    // All 100 names taken is reported as EEXIST.
    if (m_fd < 0) {
        m_provisoire.clear();
        return echec(EEXIST, QStringLiteral("création du fichier provisoire impossible"));
    }
    // A new target keeps 0666 less the umask; a replaced one gets the old file's bits.
    if (m_existait && ::fchmod(m_fd, mode) != 0) return echec(errno, QStringLiteral("droits du fichier"));
    m_erreur = 0;
    m_tampon.clear();
    m_tampon.reserve(TailleTampon);
    // Unbuffered makes QIODevice hand every write straight to writeData, which does its own
    // buffering.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return Issue::Ok;
}

qint64 FichierSortie::writeData(const char* donnees, qint64 taille) {
    // After the first failed write every further write fails, and m_erreur keeps that first errno.
    if (m_fd < 0 || m_erreur != 0) return -1;
    m_tampon.append(donnees, taille);
    // Example: three writes of 30 KiB each; the third brings the buffer to 90 KiB, at least
    // TailleTampon, and the whole buffer is written out at once.
    if (m_tampon.size() >= TailleTampon && !vider()) return -1;
    return taille;
}

bool FichierSortie::vider() {
    if (m_erreur != 0) return false;
    const char* p = m_tampon.constData();
    qsizetype reste = m_tampon.size();
    // write may take only part of the buffer, so the loop advances until all of it is written.
    while (reste > 0) {
        const ssize_t n = SansInterruption([&] { return ::write(m_fd, p, size_t(reste)); });
        if (n < 0) {
            m_erreur = errno;
            setErrorString(qt_error_string(m_erreur));
            return false;
        }
        p += n;
        reste -= n;
    }
    m_tampon.clear();
    return true;
}

FichierSortie::Issue FichierSortie::valider() {
    // Without a successful ouvrir there is no file to put in place.
    if (m_fd < 0) return echec(EBADF, QStringLiteral("fichier non ouvert"));
    if (!vider()) return echec(m_erreur, QStringLiteral("écriture"));
    // On the disk before it takes the target's place: a power cut leaves the old file or the new.
    if (SansInterruption([&] { return ::fsync(m_fd); }) != 0) return echec(errno, QStringLiteral("écriture"));
    // m_fd is reset before close so that echec's abandonner does not close it a second time.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) return echec(errno, QStringLiteral("écriture"));
    // Both names are in the same held folder, so the rename puts the new file in the target's
    // place in one step.
    if (::renameat(m_dossier, Encode(m_provisoire).constData(), m_dossier,
                   Encode(m_resolue.nom).constData()) != 0)
        return echec(errno, QStringLiteral("remplacement du fichier"));
    // From here the temporary name is the target, so abandonner must no longer remove it.
    m_provisoire.clear();
    // The rename itself must reach the disk; a file system that cannot sync a folder says EINVAL.
    const int synchro = SansInterruption([&] { return ::fsync(m_dossier); });
    // errno is saved before the closes below can change it.
    const int erreur = errno;
    QIODevice::close();
    fermerDescripteurs();
    // The new file is already in place at this point; only a failed sync of the folder is told.
    if (synchro != 0 && erreur != EINVAL) {
        m_message = QStringLiteral("impossible d'écrire %1 : %2").arg(m_cible, qt_error_string(erreur));
        return PlusDePlace(erreur) ? Issue::DisquePlein : Issue::Erreur;
    }
    return Issue::Ok;
}

void FichierSortie::abandonner() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // The temporary is removed through the held folder, even if the folder's path has changed
    // since.
    if (m_dossier >= 0 && !m_provisoire.isEmpty()) ::unlinkat(m_dossier, Encode(m_provisoire).constData(), 0);
    m_provisoire.clear();
    m_tampon.clear();
    // QIODevice::close only when it is open.
    if (isOpen()) QIODevice::close();
    fermerDescripteurs();
}

void FichierSortie::fermerDescripteurs() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (m_dossier >= 0) ::close(m_dossier);
    m_dossier = -1;
}

int EcrireSortie(FichierSortie& fichier, Console& console, const Ecriture& ecrire) {
    // A refused target is a command-line mistake (1); every other failure gives 4.
    const auto code = [](FichierSortie::Issue issue) {
        return issue == FichierSortie::Issue::Refuse ? SortieOptions : SortieErreurFichier;
    };
    if (const FichierSortie::Issue issue = fichier.ouvrir(); issue != FichierSortie::Issue::Ok) {
        console.message(QStringLiteral("kad-outil : ") + fichier.message());
        return code(issue);
    }
    QString erreur;
    // When a write of the device failed, the command's own reason is skipped and valider reports
    // the file system's reason instead.
    if (!ecrire(fichier, &erreur) && !fichier.enErreur()) {
        fichier.abandonner();
        console.message(QStringLiteral("kad-outil : %1 n'a pas été écrit : %2").arg(fichier.cible(), erreur));
        return SortieErreurFichier;
    }
    // A failed write shows here, with the reason of the file system.
    if (const FichierSortie::Issue issue = fichier.valider(); issue != FichierSortie::Issue::Ok) {
        console.message(QStringLiteral("kad-outil : ") + fichier.message());
        return code(issue);
    }
    return SortieOk;
}
