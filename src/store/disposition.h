/*
 * Maps a record type's fields to table columns through visitors. A record type's static
 * champs(record, visitor) calls u8, i16, i32, date, texte and the array forms in field order. That
 * one field list drives Collecteur (the column list and the byte sizes), Extracteur (the values to
 * store), Lecteur (a SQLite row back into a record) and LecteurPg (a server's binary row back into
 * a record). Numbers are stored as integers, texts as clipped UTF-8, and arrays as one blob of
 * packed elements. The readers set any element with missing bytes to zero.
 */
#pragma once

#include "store/sqlite.h"
#include "store/texte1252.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtEndian>
#include <array>

// How a record's fields become table columns: numbers as integers, texts as clipped UTF-8
// texts, arrays as a blob of their packed elements (little-endian numbers, texts as
// blank-padded Windows-1252).

struct Colonne {
    enum Sorte { Entier, Texte, Tableau };
    QString nom;
    Sorte sorte = Entier;
    int longueur = 0; // texts: n characters
    int octets = 0;   // bytes in the record layout
};

namespace disposition {

// Collects the column list of a record type.
struct Collecteur {
    QList<Colonne> colonnes;
    // The value is ignored: only the name and the type's size are kept, so any record, even a
    // default one, gives the same list.
    void u8(const char* n, const quint8&) { colonnes.append({n, Colonne::Entier, 0, 1}); }
    void i16(const char* n, const qint16&) { colonnes.append({n, Colonne::Entier, 0, 2}); }
    void i32(const char* n, const qint32&) { colonnes.append({n, Colonne::Entier, 0, 4}); }
    void date(const char* n, const qint32&) { colonnes.append({n, Colonne::Entier, 0, 4}); }
    // A text counts l bytes in the layout, one byte per character.
    void texte(const char* n, const QString&, int l) { colonnes.append({n, Colonne::Texte, l, l}); }
    template <size_t N> void u8s(const char* n, const std::array<quint8, N>&) {
        colonnes.append({n, Colonne::Tableau, 0, int(N)});
    }
    template <size_t N> void i16s(const char* n, const std::array<qint16, N>&) {
        colonnes.append({n, Colonne::Tableau, 0, int(2 * N)});
    }
    template <size_t N> void dates(const char* n, const std::array<qint32, N>&) {
        colonnes.append({n, Colonne::Tableau, 0, int(4 * N)});
    }
    // An array of N texts of l characters takes l*N bytes: 3 texts of 10 give 30.
    template <size_t N> void textes(const char* n, const std::array<QString, N>&, int l) {
        colonnes.append({n, Colonne::Tableau, l, int(l * N)});
    }
};

template <class T, size_t N> QByteArray emballer(const std::array<T, N>& a) {
    // Element i is written little-endian at byte i*sizeof(T): three qint16 give 6 bytes, with
    // element 1 at bytes 2 and 3.
    QByteArray b(int(sizeof(T) * N), Qt::Uninitialized);
    for (size_t i = 0; i < N; ++i)
        qToLittleEndian<T>(a[i], b.data() + i * sizeof(T));
    return b;
}

template <class T, size_t N> void deballer(const QByteArray& b, std::array<T, N>& a) {
    // Elements past the end of a shorter blob become zero: a 4-byte blob read as three qint16
    // fills the first two and zeroes the third.
    for (size_t i = 0; i < N; ++i)
        a[i] = b.size() >= qsizetype((i + 1) * sizeof(T))
                   ? qFromLittleEndian<T>(b.constData() + i * sizeof(T))
                   : T{};
}

// The record's field values, in column order, as they are stored.
struct Extracteur {
    QVariantList valeurs;
    void u8(const char*, quint8 v) { valeurs.append(qint64(v)); }
    void i16(const char*, qint16 v) { valeurs.append(qint64(v)); }
    void i32(const char*, qint32 v) { valeurs.append(qint64(v)); }
    void date(const char*, qint32 v) { valeurs.append(qint64(v)); }
    // The text is stored as ClipTexte returns it for length l, the same clipping the readers
    // apply.
    void texte(const char*, const QString& t, int l) { valeurs.append(ClipTexte(t, l)); }
    template <size_t N> void u8s(const char*, const std::array<quint8, N>& a) { valeurs.append(emballer(a)); }
    template <size_t N> void i16s(const char*, const std::array<qint16, N>& a) {
        valeurs.append(emballer(a));
    }
    template <size_t N> void dates(const char*, const std::array<qint32, N>& a) {
        valeurs.append(emballer(a));
    }
    template <size_t N> void textes(const char*, const std::array<QString, N>& a, int l) {
        QByteArray b;
        for (const QString& t : a)
            b.append(VersCp1252(ClipTexte(t, l)).leftJustified(l, ' '));
        valeurs.append(b);
    }
};

// Fills a record from the columns of a result row, starting at a column index.
struct Lecteur {
    sqlite3_stmt* st;
    int col;
    // Narrow fields are truncated to their width after sqlite3_column_int; 32-bit fields are read
    // as 64-bit first.
    void u8(const char*, quint8& v) { v = quint8(sqlite3_column_int(st, col++)); }
    void i16(const char*, qint16& v) { v = qint16(sqlite3_column_int(st, col++)); }
    void i32(const char*, qint32& v) { v = qint32(sqlite3_column_int64(st, col++)); }
    void date(const char*, qint32& v) { v = qint32(sqlite3_column_int64(st, col++)); }
    void texte(const char*, QString& t, int) {
        // sqlite3_column_text is called before sqlite3_column_bytes, so the count is that of the
        // UTF-8 form; a NULL column gives an empty text.
        t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                              sqlite3_column_bytes(st, col));
        ++col;
    }
    QByteArray blob() {
        QByteArray b(static_cast<const char*>(sqlite3_column_blob(st, col)), sqlite3_column_bytes(st, col));
        ++col;
        return b;
    }
    // Numbers are unpacked from the column's bytes where they lie, as deballer() would.
    template <class T, size_t N> void nombres(std::array<T, N>& a) {
        // The blob pointer is taken before its size; a NULL or short column leaves every missing
        // element at zero.
        const auto* d = static_cast<const char*>(sqlite3_column_blob(st, col));
        const qsizetype n = sqlite3_column_bytes(st, col);
        ++col;
        for (size_t i = 0; i < N; ++i)
            a[i] = n >= qsizetype((i + 1) * sizeof(T)) ? qFromLittleEndian<T>(d + i * sizeof(T)) : T{};
    }
    template <size_t N> void u8s(const char*, std::array<quint8, N>& a) { nombres(a); }
    template <size_t N> void i16s(const char*, std::array<qint16, N>& a) { nombres(a); }
    template <size_t N> void dates(const char*, std::array<qint32, N>& a) { nombres(a); }
    template <size_t N> void textes(const char*, std::array<QString, N>& a, int l) {
        const QByteArray b = blob();
        for (size_t i = 0; i < N; ++i)
            a[i] = ClipTexte(DeCp1252(b.mid(qsizetype(i) * l, l)), l);
    }
};

// A column of a server's result row in binary form: integers as 8 big-endian bytes, texts as
// UTF-8, arrays as their bytes.
struct ValeurPg {
    const char* d;
    int n;
};

// Fills a record from the columns of a server's row.
struct LecteurPg {
    const ValeurPg* v;
    int col;
    qint64 entier() {
        const ValeurPg& x = v[col++];
        // Any column not exactly 8 bytes long reads as 0.
        return x.n == 8 ? qFromBigEndian<qint64>(x.d) : 0;
    }
    void u8(const char*, quint8& e) { e = quint8(entier()); }
    void i16(const char*, qint16& e) { e = qint16(entier()); }
    void i32(const char*, qint32& e) { e = qint32(entier()); }
    void date(const char*, qint32& e) { e = qint32(entier()); }
    void texte(const char*, QString& t, int) {
        const ValeurPg& x = v[col++];
        t = QString::fromUtf8(x.d, x.n);
    }
    template <class T, size_t N> void nombres(std::array<T, N>& a) {
        const ValeurPg& x = v[col++];
        for (size_t i = 0; i < N; ++i)
            a[i] = x.n >= int((i + 1) * sizeof(T)) ? qFromLittleEndian<T>(x.d + i * sizeof(T)) : T{};
    }
    template <size_t N> void u8s(const char*, std::array<quint8, N>& a) { nombres(a); }
    template <size_t N> void i16s(const char*, std::array<qint16, N>& a) { nombres(a); }
    template <size_t N> void dates(const char*, std::array<qint32, N>& a) { nombres(a); }
    template <size_t N> void textes(const char*, std::array<QString, N>& a, int l) {
        const ValeurPg& x = v[col++];
        // fromRawData wraps the row's bytes without copying, so they must stay valid while the
        // texts are decoded.
        const QByteArray b = QByteArray::fromRawData(x.d, x.n);
        for (size_t i = 0; i < N; ++i)
            a[i] = ClipTexte(DeCp1252(b.mid(qsizetype(i) * l, l)), l);
    }
};

template <class R> QList<Colonne> colonnes() {
    Collecteur c;
    // A default record is visited only for its field list, since Collecteur reads no values.
    const R r{};
    R::champs(r, c);
    return c.colonnes;
}

template <class R> int tailleEnregistrement() {
    // The record size is the sum of the column sizes: an i16, a text of 20 and three dates give 2
    // + 20 + 12 = 34.
    int n = 0;
    for (const Colonne& c : colonnes<R>())
        n += c.octets;
    return n;
}

} // namespace disposition
