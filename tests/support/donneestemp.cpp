/*
 * Sets up a temporary installation: Data, SaveAuto and SaveManu directories, an optional
 * Serveur.conf, a halt handler that throws ArretApplication, and a data set over its paths. The
 * destructor removes the data set first, then the handler.
 */
#include "donneestemp.h"

#include <QDir>
#include <QFile>

DonneesTemp::DonneesTemp(const QString& serveur) {
    QDir(m_kad.racine()).mkpath(QStringLiteral("Data"));
    if (!serveur.isEmpty()) {
        QFile conf(m_kad.data() + QStringLiteral("/Serveur.conf"));
        if (conf.open(QIODevice::WriteOnly)) conf.write(serveur.toUtf8());
    }
    QDir(m_kad.racine()).mkpath(QStringLiteral("SaveAuto"));
    QDir(m_kad.racine()).mkpath(QStringLiteral("SaveManu"));
    Dialogue::oublier();
    InstallerArret([](const QString& texte) { throw ArretApplication{texte}; });
    // Made last, once the directories, the configuration and the halt handler are in place.
    m_donnees = std::make_unique<Donnees>(chemins());
}

DonneesTemp::~DonneesTemp() {
    m_donnees.reset();
    InstallerArret({});
    Dialogue::oublier();
}
