#include "store/cletri.h"

#include "store/texte1252.h"

QByteArray CleDeTri(QStringView texte) {
    texte = SansBlancsFinaux(texte);
    QByteArray cle;
    cle.reserve(texte.size() * 3 + 2);
    // Base letters first: they decide before the length, which decides before the accents.
    for (QChar c : texte) {
        const char16_t base = LettreDeBase(c.toUpper().unicode());
        cle.append(char(base >> 8));
        cle.append(char(base & 0xFF));
    }
    // Below every base letter, so that a text sorts before the longer texts it begins.
    cle.append('\0');
    cle.append('\0');
    // Two texts with the same base letters differ only where both characters are in the code page,
    // so the byte given to a character outside it never decides.
    for (QChar c : texte) {
        const int octet = OctetCp1252(c.toUpper().unicode());
        cle.append(char(octet < 0 ? '?' : octet));
    }
    return cle;
}
