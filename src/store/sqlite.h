#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <sqlite3.h>

// Thin ownership of SQLite handles: a connection and its prepared statements are released by
// their owners, values are always bound, never pasted into SQL.

struct FermerSqlite {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using BaseSqlite = std::unique_ptr<sqlite3, FermerSqlite>;
using RequeteSqlite = std::unique_ptr<sqlite3_stmt, FermerSqlite>;

// Registers the key collation "KAD" (see ComparerCles) on a connection.
int EnregistrerCollation(sqlite3* db);

// The collation on UTF-8 texts: the order of ComparerCles, worked out on the bytes as long
// as they are plain ASCII or the same on both sides.
int ComparerKad(const char* a, int na, const char* b, int nb);

// Opens a database file with the collation registered; flags as sqlite3_open_v2.
BaseSqlite OuvrirBase(const QString& chemin, int flags, int* rc);

// Runs SQL without results; returns the SQLite code.
int Executer(sqlite3* db, const QString& sql);

// Binds a value (integer, text or byte array) at a 1-based index.
int Lier(sqlite3_stmt* st, int index, const QVariant& valeur);

// Column value as a QVariant: qint64, QString (UTF-8) or QByteArray.
QVariant ValeurColonne(sqlite3_stmt* st, int colonne);
