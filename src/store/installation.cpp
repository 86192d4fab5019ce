#include "store/installation.h"

#include "store/connexion.h"
#include "store/fichier.h"
#include "store/fichiers.h"
#include "store/records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool Accessible(const QString& repertoire) {
    const QFileInfo info(repertoire);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// The holder's line of the lock file; nothing when it names a process that is gone (a holder
// that could not write its own line leaves an earlier one there).
QString LireOccupant(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString ligne = QString::fromUtf8(f.readLine(200)).trimmed();
    static const QRegularExpression processus(QStringLiteral("\\(processus (\\d+)\\)$"));
    const QRegularExpressionMatch m = processus.match(ligne);
    if (m.hasMatch()) {
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH)) return {};
    }
    return ligne;
}

} // namespace

bool InstallationTenueAilleurs(const Chemins& chemins, QString* occupant) {
    const int fd = ::open(chemins.verrou.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false; // never taken
    const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    if (libre) return false;
    const QString ligne = LireOccupant(chemins.verrou);
    if (ligne.endsWith(QStringLiteral("(processus %1)").arg(::getpid()))) return false;
    if (occupant) *occupant = ligne;
    return true;
}

Installation::Installation(QString occupant)
    : m_occupant(std::move(occupant)) {}

Installation::~Installation() {
    liberer();
}

void Installation::liberer() {
    if (m_verrou < 0) return;
    // The next holder may be unable to write its own line: none is left to mislead.
    const int vide = ::ftruncate(m_verrou, 0);
    Q_UNUSED(vide);
    ::close(m_verrou);
    m_verrou = -1;
}

IssueInstallation Installation::prendre(const QString& repertoireCourant) {
    liberer();
    m_inaccessible.clear();
    m_occupantActuel.clear();
    QString installation = QFileInfo(repertoireCourant).canonicalFilePath();
    if (installation.isEmpty()) installation = QDir::cleanPath(repertoireCourant);
    while (installation.endsWith(QLatin1Char(' ')))
        installation.chop(1);
    m_repertoire = installation;

    if (QFileInfo(installation).fileName().compare(QLatin1String("Kad"), Qt::CaseInsensitive) != 0)
        return IssueInstallation::MauvaisRepertoire;

    const Chemins c = Chemins::depuis(installation);
    for (const QString& repertoire : {c.data, c.saveAuto, c.saveManu}) {
        if (!Accessible(repertoire)) QDir().mkpath(repertoire);
        if (!Accessible(repertoire)) {
            m_inaccessible = repertoire;
            return IssueInstallation::AccesImpossible;
        }
    }
    m_chemins = c;

    const QByteArray chemin = c.verrou.toLocal8Bit();
    int fd = ::open(chemin.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
    // Created by another user (the nightly job's): a lock needs no write access.
    if (fd < 0 && errno == EACCES) fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_inaccessible = c.verrou;
        return IssueInstallation::AccesImpossible;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        m_occupantActuel = LireOccupant(c.verrou);
        return IssueInstallation::DejaEnCours;
    }
    // Who holds it is written at once, so that a program refused a moment later can say who.
    // The first line is whole as soon as it is written; the rest of an earlier text goes after.
    const QByteArray texte = (m_occupant + QStringLiteral(" (processus %1)\n").arg(::getpid())).toUtf8();
    if (::pwrite(fd, texte.constData(), size_t(texte.size()), 0) == texte.size()) {
        const int tronque = ::ftruncate(fd, texte.size());
        Q_UNUSED(tronque);
    }

    // A Kad keeps ONOFF open as long as it runs: exclusive use is then refused.
    {
        Connexion connexion;
        connexion.choisirInstallation(c.data);
        connexion.choisirFichierControle(c.controle);
        Table<ONOFF> onoff(connexion, DescriptionOnOff());
        onoff.changerChemin(c.onoff);
        if (onoff.ouvrir(Acces::ToutRefuse) == AccesRefuse) {
            m_verrou = fd;
            liberer();
            m_occupantActuel = QStringLiteral("Kad");
            return IssueInstallation::DejaEnCours;
        }
        onoff.fermer();
    }
    m_verrou = fd;
    return IssueInstallation::Ok;
}
