#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The punch records of the terminal's punch memory, as the terminal writes them.
//
// A record is a header byte 0xC0 + flags (8: year, month, day and hour follow; 4: hour;
// 2: minute; 1: card high part), the announced fields in BCD in the order year, month, day,
// hour, minute, card high, and always the card low part. Fields not announced keep their
// value from the record before; a lone card-low byte is another card at the same date, time
// and high part.

struct Pointage {
    int carte = 0; // 1..9999
    QDate date;    // year 1951..2050 (two digits in memory)
    int heure = 0;
    int minute = 0;
};

// The field values of the last record, as they stand in memory (year in two digits).
struct Champs {
    int annee = 0, mois = 0, jour = 0, heure = 0, minute = 0, carteHaute = 0;
    bool operator==(const Champs&) const = default;
};

Champs ChampsDe(const Pointage& p);

// The bytes of one record following a record with the fields `precedent` (none at the start of
// the memory, or after bytes that did not end on a whole record).
QByteArray EncoderPointage(const Pointage& p, const std::optional<Champs>& precedent);

struct Decodage {
    QList<Pointage> pointages;
    // Fields of the last record when the bytes end right after it, so that the next record
    // may be written in compressed form.
    std::optional<Champs> dernier;
};

// Reads the records back the way the PC decodes them: an invalid byte drops the record in
// progress and bytes are skipped up to the next header.
Decodage DecoderPointages(const QByteArray& octets);

// "CCCC,DD/MM/YYYY,HH.MM"
QString TextePointage(const Pointage& p);
// Parses "CARD,DD/MM/YYYY,HH.MM"; nullopt when malformed or out of range.
std::optional<Pointage> LirePointage(const QString& texte);

quint8 EnBcd(int valeur);
// -1 when a digit is above 9.
int DeBcd(quint8 octet);
