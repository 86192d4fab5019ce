#pragma once

#include <QByteArray>
#include <QStringView>

// Sort key of a key component on a database server. The server orders the key's bytes, not the
// text: an ICU collation puts blanks, punctuation and digits elsewhere than Kad does, whereas a
// key computed here agrees with ComparerCles by construction.
//
// Bytes whose memcmp order (shorter first on a common prefix) is the order of ComparerCles, and
// equal exactly when ComparerCles says equal: the base letters as 2-byte big-endian code units,
// 0x00 0x00, then the upper-cased Windows-1252 bytes, trailing blanks dropped first. The text
// holds no NUL character (a server's text cannot hold one either).
QByteArray CleDeTri(QStringView texte);
