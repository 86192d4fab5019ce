#pragma once

#include "store/erreurs.h"
#include "store/sqlite.h"

#include <QString>

// One engine session: a SQLite connection whose main database is the transaction-control file
// (so that one transaction over several attached files commits or rolls back across all of
// them), to which each open keyed file is attached. One per thread that uses the files.
class Connexion {
public:
    Connexion() = default;
    ~Connexion();
    Connexion(const Connexion&) = delete;
    Connexion& operator=(const Connexion&) = delete;

    // Sets the transaction-control file ("TCF="); must come before the first file is opened.
    void choisirFichierControle(const QString& chemin) { m_tcf = chemin; }
    QString fichierControle() const { return m_tcf; }
    // The connection, opened on first use; nullptr when that failed (see derniereErreur). A
    // control file that cannot be opened fails it; a damaged one, which holds no record, is made
    // again.
    sqlite3* db();
    // Whether the last db() failed on the control file.
    bool controleEnEchec() const { return m_controleEnEchec; }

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
    int executer(const char* sql);
    int ouvrirControle();
    BaseSqlite m_db;
    QString m_tcf;
    bool m_controleEnEchec = false;
    bool m_transaction = false;
    int m_lots = 0;
    quint64 m_generation = 0;
    ErreurFichier m_derniere;
};
