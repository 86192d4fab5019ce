#pragma once

#include <QByteArray>
#include <QDate>
#include <QStringList>

// Decodes a terminal's punch memory into lines of the raw punch file, each exactly 24 characters
// without its line end: 0042,05/03/2008,07.58,03.
//
// The memory is a sequence of records in BCD: a header byte 0xC1..0xCF whose flags announce the
// fields that follow (8: year, month, day, hour; 4: hour; 2: minute; 1: card high part), then
// the card's low part; fields not announced keep the previous record's values, and a lone
// card-low byte after a punch is another card punching at the same moment. The decoder never
// stops: an invalid byte discards the record in progress and bytes are skipped until the next
// header. Punches dated outside the year of aujourdhui plus or minus one are dropped.
QStringList DecoderMemoire(const QByteArray& memoire, int terminal, const QDate& aujourdhui);
