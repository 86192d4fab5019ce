#include "store/installation.h"

#include "store/connexion.h"
#include "store/fichier.h"
#include "store/fichiers.h"
#include "store/records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool Accessible(const QString& repertoire) {
    const QFileInfo info(repertoire);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString LireOccupant(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readLine(200)).trimmed();
}

} // namespace

Installation::Installation(QString occupant)
    : m_occupant(std::move(occupant)) {}

Installation::~Installation() {
    liberer();
}

void Installation::liberer() {
    if (m_verrou < 0) return;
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

    // A Kad keeps ONOFF open as long as it runs: exclusive use is then refused.
    {
        Connexion connexion;
        connexion.setFichierControle(c.controle);
        Table<ONOFF> onoff(connexion, DescriptionOnOff());
        onoff.setChemin(c.onoff);
        if (onoff.ouvrir(Acces::ToutRefuse) == AccesRefuse) {
            ::close(fd);
            m_occupantActuel = QStringLiteral("Kad");
            return IssueInstallation::DejaEnCours;
        }
        onoff.fermer();
    }

    const QByteArray texte = (m_occupant + QStringLiteral(" (processus %1)\n").arg(::getpid())).toUtf8();
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ecrit = ::pwrite(fd, texte.constData(), size_t(texte.size()), 0);
        Q_UNUSED(ecrit);
    }
    m_verrou = fd;
    return IssueInstallation::Ok;
}
