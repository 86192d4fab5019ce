/*
 * Runs one engine session on SQLite files or on a database server, the backend fixed by
 * choisirInstallation or choisirServeur before use. db() and pg() open their connection on first
 * use, and pg() connects again after a loss. commencer, valider, annuler and the bulk calls share
 * m_transaction and m_lots to decide between BEGIN, SAVEPOINT, COMMIT and RELEASE, all sent
 * through executer, which routes them to the backend. Every failure lands in m_derniere. A server
 * connection lost with a transaction open sets m_transactionPerdue, which blocks reconnection
 * until the caller ends that transaction.
 */
#include "store/connexion.h"

#include "store/fichier.h"
#include "store/serveur.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

void Connexion::FinPg::operator()(pg_conn* c) const {
    PQfinish(c);
}

// Only the SQLite side is rolled back by hand; the connection itself is then closed by the
// members' deleters.
Connexion::~Connexion() {
    if (m_db && (m_transaction || m_lots > 0))
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    // On a server, closing the connection rolls back what it left open and releases its locks.
}

// --- server ------------------------------------------------------------------------------------

void Connexion::choisirInstallation(const QString& dossierData) {
    const LectureServeur lecture = LireConfigurationServeur(dossierData);
    // Without a Serveur.conf the session keeps its backend, SQLite unless choisirServeur was
    // called.
    if (!lecture.present) return;
    m_surServeur = true;
    m_configuration = lecture.configuration;
    m_erreurConfiguration = {};
    // An unusable configuration still puts the session on the server, so every later pg() fails
    // with this error instead of falling back to files.
    if (!lecture.erreur.isEmpty()) m_erreurConfiguration = ErreurFichier::de(FichierInvalide, lecture.erreur);
}

void Connexion::choisirServeur(const ConfigurationServeur& configuration) {
    // Drops any current connection, so the next pg() connects to the new server.
    m_pg.reset();
    m_surServeur = true;
    m_configuration = configuration;
    m_erreurConfiguration = {};
}

ErreurFichier Connexion::transactionPerdue() const {
    return ErreurFichier::de(
        ServeurInjoignable,
        QStringLiteral("%1 : connexion perdue pendant une transaction, rien de celle-ci n'a été écrit")
            .arg(nomServeur()));
}

QString Connexion::nomServeur() const {
    return NomServeur(m_configuration);
}

pg_conn* Connexion::pg() {
    // Checked first, so a bad configuration is reported before any connection attempt.
    if (!m_erreurConfiguration.ok()) {
        m_derniere = m_erreurConfiguration;
        return nullptr;
    }
    if (m_pg && PQstatus(m_pg.get()) == CONNECTION_OK) return m_pg.get();
    if (m_pg) {
        // Lost: the server rolled back what was open, and the caller must hear it before a
        // new connection writes the rest on its own.
        m_pg.reset();
        // A connection lost while idle is simply replaced; only an open transaction or bulk mode
        // marks the loss.
        if (m_transaction || m_lots > 0) m_transactionPerdue = true;
    }
    // Stays set until executer sees the caller end the transaction, so nothing reconnects halfway
    // through one.
    if (m_transactionPerdue) {
        m_derniere = transactionPerdue();
        return nullptr;
    }
    ErreurFichier erreur;
    ConnexionPg c = ConnecterServeur(m_configuration, &erreur);
    if (!c) {
        m_derniere = erreur;
        return nullptr;
    }
    // Every write waits at most 2 seconds for rows another station holds, in a transaction or not,
    // as SQLite waits for a file.
    ResultatPg r(PQexec(c.get(), "SET lock_timeout = '2s'"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        m_derniere = TraduirePg(c.get(), r.get(), nomServeur());
        return nullptr;
    }
    // The connection is kept only once lock_timeout is set; the counter bump tells holders of
    // prepared statements that they are gone.
    m_pg.reset(c.release());
    ++m_numeroPg;
    return m_pg.get();
}

pg_conn* Connexion::pgActif() const {
    return m_pg && PQstatus(m_pg.get()) == CONNECTION_OK ? m_pg.get() : nullptr;
}

ErreurFichier Connexion::traduirePg(const pg_result* resultat, const QString& contexte) {
    ErreurFichier e = TraduirePg(m_pg.get(), resultat, contexte);
    // An unreachable server in the middle of a transaction drops the connection and marks the
    // loss, so the next pg() refuses until the caller ends it.
    if (e.code == ServeurInjoignable && (m_transaction || m_lots > 0)) {
        m_transactionPerdue = true;
        m_pg.reset();
        e.texte += QStringLiteral(" (transaction perdue : rien de celle-ci n'a été écrit)");
    }
    m_derniere = e;
    return e;
}

int Connexion::executerPg(const char* sql, const QString& contexte) {
    PGconn* c = pg();
    if (!c) return m_derniere.code;
    ResultatPg r(PQexec(c, sql));
    const ExecStatusType s = PQresultStatus(r.get());
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) return traduirePg(r.get(), contexte).code;
    // A COMMIT of a transaction that failed on the way is a ROLLBACK: nothing was written.
    if (qstrcmp(sql, "COMMIT") == 0 && qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0) {
        NoterAnnulation();
        m_derniere =
            ErreurFichier::de(FichierVerrouille, QStringLiteral("transaction annulée par le serveur"));
        return m_derniere.code;
    }
    return FichierOk;
}

sqlite3* Connexion::db() {
    if (m_db) return m_db.get();
    m_controleEnEchec = false;
    int rc = SQLITE_OK;
    // An empty control path means no cross-file transaction is needed, so an in-memory main
    // database is used.
    if (m_tcf.isEmpty()) {
        // A session without a control file (a copy checked on its own) has no transaction that
        // spans files: memory stands in for it.
        m_db = OuvrirBase(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &rc);
        if (rc != SQLITE_OK) {
            m_derniere = traduire(rc);
            m_db.reset();
            return nullptr;
        }
        return m_db.get();
    }
    // Never memory in place of the control file: a transaction over PERSONNEL and POINTVAL would
    // no longer commit or roll back across both.
    rc = ouvrirControle();
    if (rc != SQLITE_OK) {
        // Extended codes are masked to their primary code; a failed open reports the OS errno, or
        // EIO when there is none.
        if ((rc & 0xff) == SQLITE_CANTOPEN) {
            const int sys = m_db ? sqlite3_system_errno(m_db.get()) : 0;
            m_derniere = ErreurFichier::systeme(sys ? sys : EIO);
        } else {
            m_derniere = traduire(rc);
        }
        m_db.reset();
        // Set only here and cleared at the start of each attempt, so it describes the last db()
        // call.
        m_controleEnEchec = true;
        return nullptr;
    }
    return m_db.get();
}

int Connexion::ouvrirControle() {
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = SQLITE_OK;
    m_db = OuvrirBase(m_tcf, flags, &rc);
    // Opening is lazy, so the query makes SQLite read the file; a file that is not a database
    // fails here and not at the first attach.
    if (rc == SQLITE_OK) rc = Executer(m_db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    const int base = rc & 0xff;
    // Only an existing file is rebuilt: the connection is closed, the journal removed, then the
    // file; if the file cannot be removed, the original error is returned.
    if ((base == SQLITE_NOTADB || base == SQLITE_CORRUPT) && QFileInfo(m_tcf).isFile()) {
        // The control file holds no record, only what ties the files of one transaction
        // together while it runs: a damaged one is made again.
        m_db.reset();
        QFile::remove(m_tcf + QStringLiteral("-journal"));
        if (!QFile::remove(m_tcf)) return rc;
        m_db = OuvrirBase(m_tcf, flags, &rc);
        if (rc == SQLITE_OK) rc = Executer(m_db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    return rc;
}

// With a lost transaction, ROLLBACK succeeds and COMMIT or RELEASE reports the loss. For example,
// valider sends COMMIT and gets the error, then annuler clears m_transaction and sends ROLLBACK,
// which clears the flag once no bulk level remains.
int Connexion::executer(const char* sql) {
    if (m_surServeur) {
        // Ending a transaction the lost connection took with it: the caller hears it once.
        const bool fin = qstrncmp(sql, "COMMIT", 6) == 0 || qstrncmp(sql, "ROLLBACK", 8) == 0 ||
                         qstrncmp(sql, "RELEASE", 7) == 0;
        if (m_transactionPerdue && fin) {
            const bool annulation = qstrncmp(sql, "ROLLBACK", 8) == 0;
            if (!m_transaction && m_lots == 0) m_transactionPerdue = false;
            if (annulation) return FichierOk;
            m_derniere = transactionPerdue();
            return m_derniere.code;
        }
        // BEGIN IMMEDIATE is SQLite syntax; the server gets a plain BEGIN, and every other
        // statement passes unchanged.
        return executerPg(qstrcmp(sql, "BEGIN IMMEDIATE") == 0 ? "BEGIN" : sql);
    }
    sqlite3* base = db();
    if (!base) return m_derniere.code;
    const int rc = sqlite3_exec(base, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        m_derniere = traduire(rc);
        return m_derniere.code;
    }
    return FichierOk;
}

int Connexion::commencer() {
    ++m_generation;
    // The generation moves even on refusal, since read-ahead is dropped at every start attempt.
    if (m_transaction) {
        m_derniere = ErreurFichier::de(FichierVerrouille, QStringLiteral("transaction déjà commencée"));
        return m_derniere.code;
    }
    // Inside bulk mode a savepoint keeps the transaction's own rollback possible.
    const int code = executer(m_lots > 0 ? "SAVEPOINT kad_transaction" : "BEGIN IMMEDIATE");
    if (code == FichierOk) m_transaction = true;
    return code;
}

int Connexion::valider() {
    ++m_generation;
    // With no transaction open there is nothing to commit, so this returns FichierOk.
    if (!m_transaction) return FichierOk;
    const int code = executer(m_lots > 0 ? "RELEASE kad_transaction" : "COMMIT");
    if (code == FichierOk) m_transaction = false;
    return code;
}

int Connexion::annuler() {
    ++m_generation;
    if (!m_transaction) return FichierOk;
    // Cleared before the statements, so even a failed rollback leaves the session out of the
    // transaction. In bulk mode, ROLLBACK TO undoes the work, RELEASE drops the savepoint, and
    // only the RELEASE result is returned.
    m_transaction = false;
    if (m_surServeur) NoterAnnulation();
    if (m_lots > 0) {
        executer("ROLLBACK TO kad_transaction");
        return executer("RELEASE kad_transaction");
    }
    return executer("ROLLBACK");
}

int Connexion::commencerLot() {
    ++m_generation;
    // Only the outermost level opens a transaction, and only when none is open; inner levels just
    // count.
    if (m_lots == 0 && !m_transaction) {
        const int code = executer("BEGIN IMMEDIATE");
        if (code != FichierOk) return code;
    }
    ++m_lots;
    return FichierOk;
}

int Connexion::viderLot() {
    ++m_generation;
    if (m_lots == 0) return FichierOk;
    // Commits only when the last level ends outside a transaction; for example, two commencerLot
    // and two viderLot commit once, at the second viderLot.
    if (--m_lots == 0 && !m_transaction) return executer("COMMIT");
    return FichierOk;
}

void Connexion::abandonnerTransactionOuverte() {
    ++m_generation;
    // Does nothing while the session still counts a transaction or bulk level. Otherwise it asks
    // the backend whether one is open (not idle on the server, autocommit off on SQLite) and rolls
    // it back.
    if (m_transaction || m_lots > 0) return;
    if (m_surServeur) {
        if (m_pg && PQtransactionStatus(m_pg.get()) != PQTRANS_IDLE)
            ResultatPg(PQexec(m_pg.get(), "ROLLBACK"));
        return;
    }
    if (!m_db) return;
    if (sqlite3_get_autocommit(m_db.get()) == 0)
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

ErreurFichier Connexion::traduire(int rc, const QString& contexte) const {
    // Uses the connection's own message when one exists, else the generic text for the code.
    const QString message =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : QString::fromUtf8(sqlite3_errstr(rc));
    // Masking maps extended codes to their family; for example, 517 & 0xff = 5 (SQLITE_BUSY) gives
    // FichierVerrouille.
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErreurFichier::de(FichierVerrouille, message);
    case SQLITE_CONSTRAINT:
        return ErreurFichier::de(CleDupliquee, message);
    case SQLITE_NOTADB:
    case SQLITE_SCHEMA:
        return ErreurFichier::de(FichierInvalide, message);
    case SQLITE_CORRUPT:
        return ErreurFichier::de(ClesInvalides, message);
    case SQLITE_NOTFOUND:
        return ErreurFichier::de(FichierAbsent, message);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ErreurFichier::de(AccesRefuse, message);
    default: {
        int sys = m_db ? sqlite3_system_errno(m_db.get()) : 0;
        if (sys == 0)
            sys = (rc & 0xff) == SQLITE_READONLY ? EROFS : (rc & 0xff) == SQLITE_FULL ? ENOSPC : EIO;
        ErreurFichier e = ErreurFichier::systeme(sys, contexte.isEmpty() ? message : contexte);
        return e;
    }
    }
}
