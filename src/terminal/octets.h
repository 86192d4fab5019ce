#pragma once

#include <QByteArray>
#include <QString>

// Converters for what travels on the terminal line: big-endian integers, hexadecimal traces and
// the BCD fields in which the terminal keeps dates, times and card numbers.

// value as n = 1, 2 or 3 bytes, high byte first.
QByteArray EnOctets(qint32 valeur, int n);
// The first 1 to 3 bytes of octets read as an unsigned big-endian number.
qint32 DeOctets(const QByteArray& octets);

// Each byte as two upper-case hexadecimal digits, without separators.
QString EnHexa(const QByteArray& octets);
// value as that many hexadecimal digits (at most six), zero-filled.
QString NombreEnHexa(qint32 valeur, int chiffres);
// Up to six hexadecimal digits read two to a byte; a character that is neither a digit nor one of
// A to F counts as 0, so a leading blank is harmless.
QByteArray DeHexa(const QString& texte);

// BCD byte of a number 0..99 (0x59 for 59); other values are taken modulo 100.
quint8 EnBCD(int valeur);
// Number held by a BCD byte (59 for 0x59); -1 when a digit is above 9.
int DeBCD(quint8 octet);
// Card number 0..9999 as four BCD digits in two bytes: card 123 is 01 23.
QByteArray CarteEnBCD(int carte);
