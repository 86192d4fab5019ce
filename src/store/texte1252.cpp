/*
 * Converts between text and Windows-1252 and defines the key order of text fields. versOctet maps
 * a UTF-16 unit to its code-page byte. It uses k_haut for 0x80..0x9F, the only range where the
 * code page differs from Latin-1. ClipTexte, VersCp1252 and ComparerCles rest on versOctet, and
 * DeCp1252 reads k_haut the other way.
 */
#include "store/texte1252.h"

namespace {

// Unicode of the bytes 0x80..0x9F of Windows-1252; 0 where the code page has no character.
constexpr char16_t k_haut[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int versOctet(char16_t c) {
    // Below 0x80 and from 0xA0 to 0xFF the byte is the code point. Anything else is looked up:
    // U+20AC gives 0x80, and U+0080 gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (k_haut[i] == c && c != 0) return 0x80 + i;
    return -1;
}

// Base letter of an upper-cased Latin-1 letter, for the primary key order.
char16_t lettreDeBase(char16_t c) {
    // Besides the letters from À up, only Š, Ž, Œ and Ÿ from the upper range get another base
    // letter; Œ sorts with O.
    if (c < 0xC0) return c;
    switch (c) {
    case u'À':
    case u'Á':
    case u'Â':
    case u'Ã':
    case u'Ä':
    case u'Å':
        return u'A';
    case u'Ç':
        return u'C';
    case u'È':
    case u'É':
    case u'Ê':
    case u'Ë':
        return u'E';
    case u'Ì':
    case u'Í':
    case u'Î':
    case u'Ï':
        return u'I';
    case u'Ñ':
        return u'N';
    case u'Ò':
    case u'Ó':
    case u'Ô':
    case u'Õ':
    case u'Ö':
    case u'Ø':
        return u'O';
    case u'Ù':
    case u'Ú':
    case u'Û':
    case u'Ü':
        return u'U';
    case u'Ý':
    case u'Ÿ':
        return u'Y';
    case u'Š':
        return u'S';
    case u'Ž':
        return u'Z';
    case u'Œ':
        return u'O';
    default:
        return c;
    }
}

} // namespace

char16_t LettreDeBase(char16_t majuscule) {
    return lettreDeBase(majuscule);
}

int OctetCp1252(char16_t c) {
    return versOctet(c);
}

QString ClipTexte(const QString& texte, int n) {
    // The cut comes first, counted in UTF-16 units, and the trailing spaces of what remains are
    // dropped after it. ClipTexte("Ab€ x", 4) gives "Ab€".
    QString r = texte.left(n);
    for (QChar& c : r)
        if (versOctet(c.unicode()) < 0) c = u'?';
    r.truncate(SansBlancsFinaux(r).size());
    return r;
}

QStringView SansBlancsFinaux(QStringView texte) {
    qsizetype n = texte.size();
    while (n > 0 && texte[n - 1] == u' ')
        --n;
    return texte.first(n);
}

QString SansBlancsFinaux(const QString& texte) {
    return texte.first(SansBlancsFinaux(QStringView(texte)).size());
}

QByteArray VersCp1252(const QString& texte) {
    QByteArray r;
    r.reserve(texte.size());
    for (QChar c : texte) {
        const int o = versOctet(c.unicode());
        // One byte per UTF-16 unit, so a character outside the Basic Multilingual Plane becomes
        // two '?'.
        r.append(char(o < 0 ? '?' : o));
    }
    return r;
}

QString DeCp1252(const QByteArray& octets) {
    QString r;
    r.reserve(octets.size());
    for (char o : octets) {
        const auto u = static_cast<unsigned char>(o);
        if (u >= 0x80 && u < 0xA0)
            r.append(QChar(k_haut[u - 0x80] ? k_haut[u - 0x80] : u'?'));
        else
            r.append(QChar(char16_t(u)));
    }
    return r;
}

int ComparerCles(QStringView a, QStringView b) {
    a = SansBlancsFinaux(a);
    b = SansBlancsFinaux(b);
    const qsizetype n = std::min(a.size(), b.size());
    int departage = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ua = a[i].toUpper().unicode();
        const char16_t ub = b[i].toUpper().unicode();
        if (ua == ub) continue;
        const char16_t ba = lettreDeBase(ua);
        const char16_t bb = lettreDeBase(ub);
        if (ba != bb) return ba < bb ? -1 : 1;
        // Only the first accent difference is kept, and only as a tie-break. "ÉTE" against "ETE"
        // gives 1, since 0xC9 follows 0x45. "Éta" against "etb" gives -1, decided by the last
        // letter.
        if (departage == 0) departage = versOctet(ua) < versOctet(ub) ? -1 : 1;
    }
    // A text sorts after its own prefix even when an accent differed earlier.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return departage;
}
