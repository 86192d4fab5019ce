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
// header. Punches dated outside the year of aujourdhui plus or minus one are not written.
QStringList DecoderMemoire(const QByteArray& memoire, int terminal, const QDate& aujourdhui);

// The lines of a memory, and those of the punches dated outside the window, in the same layout,
// so that the caller can keep them aside rather than lose them with the memory.
struct PointagesDecodes {
    QStringList lignes;
    QStringList horsFenetre;
};

// Bytes read up to the terminal's pointer: every byte was written by the terminal.
constexpr qsizetype JusquAuPointeur = -2;
// Bytes read past a pointer that cannot be trusted (outside the punch memory).
constexpr qsizetype PointeurInconnu = -1;

// Decodes a memory read whole or up to its pointer. `ecrits` is the number of bytes below the
// pointer read from the terminal (pointer - 10051) when the memory was read past it, or one of
// the two values above.
//
// Read past the pointer, the records end as follows. The bytes below the pointer are decoded as
// in any transfer. At the pointer the decoder starts afresh, so that bytes left there by an
// earlier reset are never taken for punches of the last minute written (a stray byte would read
// as a card-low byte). The run of identical 0x00 or 0xFF bytes that reaches the end of the
// memory, past the pointer, is memory never written: no record is decoded from it, except the
// bytes that finish a record begun before it.
PointagesDecodes DecoderPointages(const QByteArray& memoire, int terminal, const QDate& aujourdhui,
                                  qsizetype ecrits = JusquAuPointeur);
