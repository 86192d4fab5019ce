#include "donneestemp.h"

#include <QDir>

DonneesTemp::DonneesTemp() {
    QDir(m_kad.racine()).mkpath(QStringLiteral("Data"));
    QDir(m_kad.racine()).mkpath(QStringLiteral("SaveAuto"));
    QDir(m_kad.racine()).mkpath(QStringLiteral("SaveManu"));
    Dialogue::oublier();
    InstallerArret([](const QString& texte) { throw ArretApplication{texte}; });
    m_donnees = std::make_unique<Donnees>(chemins());
}

DonneesTemp::~DonneesTemp() {
    m_donnees.reset();
    InstallerArret({});
    Dialogue::oublier();
}
