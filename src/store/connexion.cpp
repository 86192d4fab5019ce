#include "store/connexion.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

Connexion::~Connexion() {
    if (m_db && (m_transaction || m_lots > 0))
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

sqlite3* Connexion::db() {
    if (m_db) return m_db.get();
    m_controleEnEchec = false;
    int rc = SQLITE_OK;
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
        if ((rc & 0xff) == SQLITE_CANTOPEN) {
            const int sys = m_db ? sqlite3_system_errno(m_db.get()) : 0;
            m_derniere = ErreurFichier::systeme(sys ? sys : EIO);
        } else {
            m_derniere = traduire(rc);
        }
        m_db.reset();
        m_controleEnEchec = true;
        return nullptr;
    }
    return m_db.get();
}

int Connexion::ouvrirControle() {
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = SQLITE_OK;
    m_db = OuvrirBase(m_tcf, flags, &rc);
    if (rc == SQLITE_OK) rc = Executer(m_db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    const int base = rc & 0xff;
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

int Connexion::executer(const char* sql) {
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
    if (!m_transaction) return FichierOk;
    const int code = executer(m_lots > 0 ? "RELEASE kad_transaction" : "COMMIT");
    if (code == FichierOk) m_transaction = false;
    return code;
}

int Connexion::annuler() {
    ++m_generation;
    if (!m_transaction) return FichierOk;
    m_transaction = false;
    if (m_lots > 0) {
        executer("ROLLBACK TO kad_transaction");
        return executer("RELEASE kad_transaction");
    }
    return executer("ROLLBACK");
}

int Connexion::commencerLot() {
    ++m_generation;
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
    if (--m_lots == 0 && !m_transaction) return executer("COMMIT");
    return FichierOk;
}

void Connexion::abandonnerTransactionOuverte() {
    ++m_generation;
    if (m_transaction || m_lots > 0 || !m_db) return;
    if (sqlite3_get_autocommit(m_db.get()) == 0)
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

ErreurFichier Connexion::traduire(int rc, const QString& contexte) const {
    const QString message =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : QString::fromUtf8(sqlite3_errstr(rc));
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
