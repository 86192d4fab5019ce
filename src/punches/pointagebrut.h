#pragma once

#include "store/origine.h"

#include <QtGlobal>

// A raw punch with its fields read by position from a line of the raw punch file.
struct PointageBrut {
    int carte = 0;
    qint32 date = 0; // day number; 0 when the line holds no calendar date
    int heure = 0;   // minutes from midnight; -1 when unreadable
    int terminal = 0;
};

// Reads the fields by position: card from characters 1-4 of ORI:CARTE, day, month and year from
// characters 1-2, 4-5 and 7-10 of ORI:DATE, hours and minutes from characters 1-2 and 4-5 of
// ORI:HEURE, terminal from ORI:TERMINAL; separators are never read. A piece that is not made of
// digits reads as -1, so that the checks below drop it. A day or month that does not exist
// (31/02, month 13) gives no date rather than a day carried into the next month, and minutes
// past 59 give no time: such lines come only from a damaged file.
PointageBrut LirePointageBrut(const ORIGINE& ligne);

// The checks that skip a raw punch without a word: card 1 to 9999, time 0 to 1439, terminal 1
// to 16, date from 1 January of the year before today's to today + 30 days. The employee's
// authorised terminals play no part.
bool PointageValide(const PointageBrut& pointage, qint32 aujourdhui);
