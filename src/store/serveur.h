#pragma once

#include "store/erreurs.h"
#include "store/serveurconf.h"

#include <libpq-fe.h>
#include <memory>

// The connection to the database server, for the store's server backend only: nothing outside
// src/store includes this header.

struct FermerPg {
    void operator()(PGconn* c) const { PQfinish(c); }
    void operator()(PGresult* r) const { PQclear(r); }
};
using ConnexionPg = std::unique_ptr<PGconn, FermerPg>;
using ResultatPg = std::unique_ptr<PGresult, FermerPg>;

// Connects; on failure returns nullptr and *erreur holds ServeurInjoignable whose text names the
// server and what to check (server down or refusing, password wrong or missing, database or role
// missing). Whatever the cause, the station cannot reach its data: one code, so that no caller
// takes a refused password for a missing file (and creates one) or for a file another station holds.
ConnexionPg ConnecterServeur(const ConfigurationServeur& configuration, ErreurFichier* erreur);

// Engine error for a failed statement: 23505 → CleDupliquee; lock not available, deadlock or
// serialization failure → FichierVerrouille; undefined table → FichierAbsent; connection lost
// (or the server shutting down) → ServeurInjoignable naming the server; anything else →
// ErreurSysteme. The server's own message, with its SQLSTATE, goes in texteSysteme after contexte.
ErreurFichier TraduirePg(PGconn* connexion, const PGresult* resultat, const QString& contexte);
