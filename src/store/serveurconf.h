#pragma once

#include <QString>

// Data/Serveur.conf sends an installation's data to a PostgreSQL server; without it Kad keeps its
// files in Data/ (the PG* environment variables alone never switch to a server, so a station
// where they happen to be set does not leave its files).
//
// Text, UTF-8, one "cle = valeur" a line; blank lines and lines starting with "#" are ignored:
//   hote = serveur.bureau        host name, address or socket folder
//   port = 5432
//   base = kad                   database
//   utilisateur = kad            role
//   schema = kad                 one schema per installation (default kad)
// A key left out or empty is left to libpq: its PG* environment variables, then its defaults.
// No password here: it goes in .pgpass or the file PGPASSFILE names, a key for one is refused.
struct ConfigurationServeur {
    QString hote, port, base, utilisateur, schema = QStringLiteral("kad");
};

struct LectureServeur {
    bool present = false;               // the file exists: the data are on a server
    ConfigurationServeur configuration; // meaningful when erreur is empty
    QString erreur;                     // "<file>, ligne N : why", one line per fault
};

// Reads <dossierData>/Serveur.conf.
LectureServeur LireConfigurationServeur(const QString& dossierData);

// "hote:port/base" as shown to the user, what the file leaves out filled in as libpq would.
QString NomServeur(const ConfigurationServeur& configuration);
