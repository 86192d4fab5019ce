#pragma once

#include "store/serveurconf.h"

#include <QString>
#include <QtGlobal>

// The throw-away server the test command starts (scripts/pg-essai), found through the
// environment that kad_essai_serveur() gives a test.

inline bool ServeurEssai() {
    return !qEnvironmentVariableIsEmpty("KAD_ESSAI_PGHOST");
}

// The test server's connection, on a schema of the test's own.
inline ConfigurationServeur ConfigurationEssai(const QString& schema) {
    ConfigurationServeur c;
    c.hote = qEnvironmentVariable("KAD_ESSAI_PGHOST");
    c.port = qEnvironmentVariable("KAD_ESSAI_PGPORT");
    c.base = qEnvironmentVariable("KAD_ESSAI_PGBASE", QStringLiteral("kad_essai"));
    c.utilisateur = qEnvironmentVariable("KAD_ESSAI_PGUSER", QStringLiteral("kad_essai"));
    c.schema = schema;
    return c;
}

// The text of a Data/Serveur.conf naming it.
inline QString TexteServeurConf(const ConfigurationServeur& c) {
    return QStringLiteral("hote = %1\nport = %2\nbase = %3\nutilisateur = %4\nschema = %5\n")
        .arg(c.hote, c.port, c.base, c.utilisateur, c.schema);
}
