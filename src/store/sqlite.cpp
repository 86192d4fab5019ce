/*
 * Wraps the SQLite C interface: opening a connection with the KAD collation, running SQL, binding
 * parameters and reading columns as QVariant. The collation is ComparerKad. It settles the order
 * on raw bytes and hands over to ComparerCles only from the first character where the texts differ
 * outside ASCII.
 */
#include "store/sqlite.h"

#include "store/texte1252.h"

#include <algorithm>

namespace {

// Adapter to SQLite's collation signature; the user-data pointer is unused.
int comparerKad(void*, int na, const void* a, int nb, const void* b) {
    return ComparerKad(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

} // namespace

int ComparerKad(const char* a, int na, const char* b, int nb) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    // Only spaces are trimmed, as in SansBlancsFinaux.
    while (na > 0 && pa[na - 1] == ' ')
        --na;
    while (nb > 0 && pb[nb - 1] == ' ')
        --nb;
    // Equal bytes are equal characters, and ASCII letters differ only by case: nothing needs
    // decoding until two bytes differ outside ASCII.
    const int n = std::min(na, nb);
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char ca = pa[i], cb = pb[i];
        if (ca == cb) continue;
        if (ca >= 0x80 || cb >= 0x80) break;
        // ASCII lower case is folded to upper. "abc" and "ABD" part at the third letter, and 'C'
        // before 'D' gives -1.
        const int ua = (ca >= 'a' && ca <= 'z') ? ca - 32 : ca;
        const int ub = (cb >= 'a' && cb <= 'z') ? cb - 32 : cb;
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    // What came before compares equal and holds as many characters on both sides, so the rest
    // decides, from the start of the character where the bytes part.
    if (i == n) return na == nb ? 0 : (na < nb ? -1 : 1);
    // Back up to the lead byte of the character on both sides. For "é" (C3 A9) against "è" (C3 A8)
    // the bytes part at index 1, a continuation byte, so i returns to 0 and ComparerCles sees
    // whole characters.
    while (i > 0 && ((pa[i] & 0xC0) == 0x80 || (pb[i] & 0xC0) == 0x80))
        --i;
    return ComparerCles(QString::fromUtf8(a + i, na - i), QString::fromUtf8(b + i, nb - i));
}

int EnregistrerCollation(sqlite3* db) {
    return sqlite3_create_collation(db, "KAD", SQLITE_UTF8, nullptr, comparerKad);
}

BaseSqlite OuvrirBase(const QString& chemin, int flags, int* rc) {
    sqlite3* brut = nullptr;
    *rc = sqlite3_open_v2(chemin.toUtf8().constData(), &brut, flags, nullptr);
    // The handle is owned even when opening fails, since SQLite may still allocate one that must
    // be closed. The setup, including a 2000 ms wait on a locked database, runs only on success.
    BaseSqlite db(brut);
    if (*rc == SQLITE_OK) {
        sqlite3_extended_result_codes(brut, 1);
        EnregistrerCollation(brut);
        sqlite3_busy_timeout(brut, 2000);
    }
    return db;
}

int Executer(sqlite3* db, const QString& sql) {
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

int Lier(sqlite3_stmt* st, int index, const QVariant& valeur) {
    switch (valeur.typeId()) {
    case QMetaType::QString: {
        const QByteArray u = valeur.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because u is destroyed on return.
        return sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = valeur.toByteArray();
        return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default:
        // Every other type, integers and booleans included, goes through toLongLong.
        return sqlite3_bind_int64(st, index, valeur.toLongLong());
    }
}

QVariant ValeurColonne(sqlite3_stmt* st, int colonne) {
    switch (sqlite3_column_type(st, colonne)) {
    case SQLITE_TEXT:
        // The text pointer is fetched before the byte count, so the count is that of the UTF-8
        // form.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, colonne)),
                                 sqlite3_column_bytes(st, colonne));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, colonne)),
                          sqlite3_column_bytes(st, colonne));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(qint64(sqlite3_column_int64(st, colonne)));
    }
}
