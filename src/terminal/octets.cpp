/*
 * Converts between integers and the byte, hexadecimal and BCD forms used on the terminal line.
 * Each function stands alone and clamps or truncates input that is out of range rather than
 * failing.
 */
#include "terminal/octets.h"

// Only the low n bytes are kept: 0x012345 gives 01 23 45 with n = 3 and 23 45 with n = 2. An n of
// 1 or less still gives one byte.
QByteArray EnOctets(qint32 valeur, int n) {
    const quint32 v = static_cast<quint32>(valeur);
    QByteArray octets;
    if (n >= 3) octets.append(static_cast<char>((v >> 16) & 0xFF));
    if (n >= 2) octets.append(static_cast<char>((v >> 8) & 0xFF));
    octets.append(static_cast<char>(v & 0xFF));
    return octets;
}

// Bytes past the third are ignored and an empty array gives 0, so 01 23 45 reads as 0x012345 =
// 74565.
qint32 DeOctets(const QByteArray& octets) {
    qint32 valeur = 0;
    for (int i = 0; i < octets.size() && i < 3; ++i)
        valeur = valeur * 256 + static_cast<quint8>(octets.at(i));
    return valeur;
}

QString EnHexa(const QByteArray& octets) {
    return QString::fromLatin1(octets.toHex().toUpper());
}

// The digit count is held to 1..6 and the value is masked to that width: -1 with 4 digits gives
// FFFF, and 0x1234 with 2 digits gives 34.
QString NombreEnHexa(qint32 valeur, int chiffres) {
    chiffres = qBound(1, chiffres, 6);
    const quint32 masque = (1u << (4 * chiffres)) - 1;
    return QStringLiteral("%1")
        .arg(static_cast<quint32>(valeur) & masque, chiffres, 16, QLatin1Char('0'))
        .toUpper();
}

namespace {
int ChiffreHexa(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    return 0;
}
} // namespace

// Lower-case a to f also count as 0. A last digit without a partner makes a byte on its own, so
// ABC gives AB 0C.
QByteArray DeHexa(const QString& texte) {
    const QString chiffres = texte.left(6);
    QByteArray octets;
    for (int i = 0; i < chiffres.size(); i += 2) {
        int valeur = ChiffreHexa(chiffres.at(i));
        if (i + 1 < chiffres.size()) valeur = valeur * 16 + ChiffreHexa(chiffres.at(i + 1));
        octets.append(static_cast<char>(valeur));
    }
    return octets;
}

// Negative values become 0 before the modulo, so 123 gives 0x23.
quint8 EnBCD(int valeur) {
    if (valeur < 0) valeur = 0;
    valeur %= 100;
    return static_cast<quint8>((valeur / 10) * 16 + valeur % 10);
}

int DeBCD(quint8 octet) {
    const int haut = octet >> 4;
    const int bas = octet & 0x0F;
    if (haut > 9 || bas > 9) return -1;
    return haut * 10 + bas;
}

// Cards out of range are clamped first, so 12345 is sent as 99 99.
QByteArray CarteEnBCD(int carte) {
    carte = qBound(0, carte, 9999);
    QByteArray octets;
    octets.append(static_cast<char>(EnBCD(carte / 100)));
    octets.append(static_cast<char>(EnBCD(carte % 100)));
    return octets;
}
