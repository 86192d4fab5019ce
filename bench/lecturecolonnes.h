// How the plain baselines read a row: every column, each as what it holds, so that the
// baseline pays for the reading Kad does and no conversion Kad does not.
#pragma once

#include <QtGlobal>
#include <sqlite3.h>

inline qint64 LireColonnes(sqlite3_stmt* st) {
    qint64 somme = 0;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            somme += sqlite3_column_int64(st, c);
            break;
        case SQLITE_FLOAT:
            somme += qint64(sqlite3_column_double(st, c));
            break;
        case SQLITE_NULL:
            break;
        default:
            somme += reinterpret_cast<quintptr>(sqlite3_column_blob(st, c)) + sqlite3_column_bytes(st, c);
        }
    }
    return somme;
}
