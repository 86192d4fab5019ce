#pragma once

#include "store/erreurs.h"
#include "store/serveurconf.h"
#include "store/sqlite.h"

#include <QString>
#include <memory>

struct pg_conn;
struct pg_result;

// One engine session, one per thread that uses the files. On SQLite (the default): a connection
// whose main database is the transaction-control file (so that one transaction over several
// attached files commits or rolls back across all of them), to which each open keyed file is
// attached. On a database server (the installation's Data/Serveur.conf): one server connection,
// each keyed file a table of the installation's schema. The same layout opens on either backend:
// a backup or a move between backends reads through one session and writes through another (a
// plain Connexion with the copies' paths, or one given choisirServeur()).
class Connexion {
public:
    Connexion() = default;
    ~Connexion();
    Connexion(const Connexion&) = delete;
    Connexion& operator=(const Connexion&) = delete;

    // The installation's data directory decides the backend: with a Serveur.conf there, the
    // server it names; without, SQLite files. A Serveur.conf that cannot be used leaves the
    // session on the server with its error, so that nothing is written to files beside it.
    void choisirInstallation(const QString& dossierData);
    // The files of this session are the tables of a server's schema.
    void choisirServeur(const ConfigurationServeur& configuration);
    bool surServeur() const { return m_surServeur; }
    const ConfigurationServeur& configurationServeur() const { return m_configuration; }
    // "hote:port/base" for messages.
    QString nomServeur() const;

    // Sets the transaction-control file ("TCF="); must come before the first file is opened.
    void choisirFichierControle(const QString& chemin) { m_tcf = chemin; }
    QString fichierControle() const { return m_tcf; }
    // The connection, opened on first use; nullptr when that failed (see derniereErreur). A
    // control file that cannot be opened fails it; a damaged one, which holds no record, is made
    // again.
    sqlite3* db();
    // Whether the last db() failed on the control file.
    bool controleEnEchec() const { return m_controleEnEchec; }

    // The server connection, made on first use and again after it was lost; nullptr when that
    // failed, or while a transaction that the lost connection took with it has not been ended
    // by the caller (see derniereErreur).
    pg_conn* pg();
    // The server connection when one is up, without connecting: what a lost one held (locks,
    // prepared statements) went with it.
    pg_conn* pgActif() const;
    // Changes whenever a new server connection was made: what was prepared on the old one is gone.
    quint64 numeroConnexionPg() const { return m_numeroPg; }
    // A name for a prepared statement, unique on the connection.
    QByteArray nomRequete() { return "k" + QByteArray::number(++m_requetes); }
    // Turns a failed server statement into the engine's error, noting a lost connection.
    ErreurFichier traduirePg(const pg_result* resultat, const QString& contexte);
    // Runs a statement without parameters or rows on the server; the engine code.
    int executerPg(const char* sql, const QString& contexte = {});

    // Transactions over the open files, waiting at most 2 seconds for files another user holds.
    int commencer();
    int valider();
    int annuler();
    bool enTransaction() const { return m_transaction; }

    // Bulk mode: writes gather in one transaction until the last flush.
    int commencerLot();
    int viderLot();
    bool enLot() const { return m_lots > 0; }
    // After a commit failed: ends the transaction the backend may have left open.
    void abandonnerTransactionOuverte();

    // Changes at every write and at every start or end of a transaction: what was read ahead
    // before may no longer be what the files hold.
    quint64 generation() const { return m_generation; }
    void noterEcriture() { ++m_generation; }

    // The engine's last error, whichever file it came from.
    const ErreurFichier& derniereErreur() const { return m_derniere; }
    void noterErreur(const ErreurFichier& e) { m_derniere = e; }
    // Turns a SQLite result into an engine error (one place for the whole mapping).
    ErreurFichier traduire(int rc, const QString& contexte = {}) const;

private:
    struct FinPg {
        void operator()(pg_conn* c) const;
    };
    int executer(const char* sql);
    int ouvrirControle();
    ErreurFichier transactionPerdue() const;
    BaseSqlite m_db;
    QString m_tcf;
    bool m_controleEnEchec = false;
    bool m_transaction = false;
    int m_lots = 0;
    quint64 m_generation = 0;
    ErreurFichier m_derniere;

    bool m_surServeur = false;
    ConfigurationServeur m_configuration;
    ErreurFichier m_erreurConfiguration;
    std::unique_ptr<pg_conn, FinPg> m_pg;
    quint64 m_numeroPg = 0;
    quint64 m_requetes = 0;
    bool m_transactionPerdue = false; // the connection went with a transaction still open
};
