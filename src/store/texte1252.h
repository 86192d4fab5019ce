#pragma once

#include <QByteArray>
#include <QString>

// Texts of the keyed files hold what Windows-1252 can hold, at most n characters, and compare
// without trailing blanks and without regard to letter case.

// The text as a field of n characters keeps it: characters outside Windows-1252 become "?",
// it is cut to n characters and trailing blanks are dropped.
QString ClipTexte(const QString& texte, int n);

// The text without its trailing blanks (spaces).
QStringView SansBlancsFinaux(QStringView texte);
QString SansBlancsFinaux(const QString& texte);

// Windows-1252 bytes of a text (characters outside the code page become "?"), and back.
QByteArray VersCp1252(const QString& texte);
QString DeCp1252(const QByteArray& octets);

// Key order of text components: letters compare without case, accented letters sort with their
// base letter (accents only break ties), trailing blanks are ignored. Returns <0, 0 or >0.
// Two texts compare equal exactly when they are equal once upper-cased.
int ComparerCles(QStringView a, QStringView b);

// The two steps of that order, for a sort key that must agree with it: the letter an upper-cased
// character sorts with, and its Windows-1252 byte (-1 outside the code page).
char16_t LettreDeBase(char16_t majuscule);
int OctetCp1252(char16_t c);
