/*
 * Turns a punch memory into raw punch lines with a byte-by-byte state machine. Valider checks each
 * byte against the state it is read in, the switch in DecoderPointages stores the field and picks
 * the next state from the header's flags, and each completed card-low byte yields a line through
 * LignePointage. Champs keeps every field across records, so a header announcing fewer fields
 * reuses the previous record's values. DebutDuBlanc bounds the decoding when the memory was read
 * past the pointer.
 */
#include "terminal/decodeur.h"

#include "punches/dates.h"
#include "store/origine.h"
#include "terminal/octets.h"

#include <algorithm>

namespace {
// The field the next byte holds: Cont waits for a header, Mixt follows a punch and takes a header
// or another card-low byte, and Rese marks a rejected byte.
enum class Etape { Cont, Mixt, Anne, Mois, Date, Heur, Minu, Numh, Numl, Rese };

struct Champs {
    // -1 means not yet known, so the first record after a reset must announce every field, for
    // example 0xCF and seven bytes, or complet() refuses it.
    int annee = -1, mois = -1, jour = -1, heure = -1, minute = -1, carteHaute = -1, carteBasse = -1;
    void effacer() { *this = Champs(); }
    bool complet() const {
        return annee >= 0 && mois >= 0 && jour >= 0 && heure >= 0 && minute >= 0 && carteHaute >= 0 &&
               carteBasse >= 0;
    }
};

bool EstEntete(quint8 b) {
    return b >= 0xC1 && b <= 0xCF;
}

bool Dans(int v, int min, int max) {
    return v >= min && v <= max;
}

// The state the byte is taken in, or Rese when the byte does not fit it.
Etape Valider(Etape etape, quint8 b, int v) {
    switch (etape) {
    case Etape::Mixt:
        // After a punch, a header starts a new record; any other byte is checked as a card-low
        // byte, 0 to 99.
        return Valider(EstEntete(b) ? Etape::Cont : Etape::Numl, b, v);
    case Etape::Cont:
        return EstEntete(b) ? etape : Etape::Rese;
    case Etape::Anne:
    case Etape::Numh:
    case Etape::Numl:
        return Dans(v, 0, 99) ? etape : Etape::Rese;
    case Etape::Mois:
        return Dans(v, 1, 12) ? etape : Etape::Rese;
    case Etape::Date:
        return Dans(v, 0, 31) ? etape : Etape::Rese;
    case Etape::Heur:
        return Dans(v, 0, 23) ? etape : Etape::Rese;
    case Etape::Minu:
        return Dans(v, 0, 59) ? etape : Etape::Rese;
    case Etape::Rese:
        break;
    }
    return Etape::Rese;
}

// The line of a punch; *dansFenetre tells whether its year lies in the window.
QString LignePointage(const Champs& c, int terminal, int anneeMin, int anneeMax, bool* dansFenetre) {
    // Two-digit years 00 to 50 fall in 2000 to 2050 and 51 to 99 in 1951 to 1999, so 08 gives
    // 2008.
    const int annee = c.annee <= 50 ? 2000 + c.annee : 1900 + c.annee;
    // Day 0 and days past the month's end carry into the neighbouring month.
    const qint32 date = DateSerie(c.jour, c.mois, annee);
    int j = 0, m = 0, a = 0;
    DateEnJMA(date, &j, &m, &a);
    *dansFenetre = a >= anneeMin && a <= anneeMax;
    return LigneOrigine(c.carteHaute * 100 + c.carteBasse, j, m, a, c.heure, c.minute, terminal);
}

// First byte of the run of identical 0x00 or 0xFF bytes that ends the memory; its size when
// there is none.
qsizetype DebutDuBlanc(const QByteArray& memoire) {
    // A 10-byte memory ending in three 0xFF bytes gives 7; a memory made only of filler gives 0,
    // and one ending in any other byte gives its size.
    qsizetype debut = memoire.size();
    if (debut == 0) return 0;
    const char remplissage = memoire.back();
    if (remplissage != '\x00' && remplissage != '\xFF') return debut;
    while (debut > 0 && memoire.at(debut - 1) == remplissage)
        --debut;
    return debut;
}
} // namespace

QStringList DecoderMemoire(const QByteArray& memoire, int terminal, const QDate& aujourdhui) {
    return DecoderPointages(memoire, terminal, aujourdhui).lignes;
}

PointagesDecodes DecoderPointages(const QByteArray& memoire, int terminal, const QDate& aujourdhui,
                                  qsizetype ecrits) {
    const int anneeMin = aujourdhui.year() - 1;
    const int anneeMax = aujourdhui.year() + 1;
    const bool auDela = ecrits != JusquAuPointeur && ecrits < memoire.size();
    qsizetype blanc = memoire.size();
    // Decoding stops at the blank run but never below the pointer: with 100 bytes, ecrits 40 and
    // filler from byte 70, it stops at 70; filler from byte 30 gives 40.
    if (auDela) blanc = std::max(DebutDuBlanc(memoire), std::max<qsizetype>(ecrits, 0));
    PointagesDecodes resultat;
    Champs c;
    int flags = 0;
    Etape etape = Etape::Cont;
    for (qsizetype i = 0; i < memoire.size(); ++i) {
        // The restart at the pointer and the stop at the blank run happen only between records, so
        // a record that straddles either is still finished.
        const bool entreDeux = etape == Etape::Cont || etape == Etape::Mixt;
        if (auDela && entreDeux && i == ecrits) {
            c.effacer();
            etape = Etape::Cont;
        }
        if (entreDeux && i >= blanc) break;
        const quint8 b = static_cast<quint8>(memoire.at(i));
        const int v = DeBCD(b);
        c.carteBasse = -1;
        etape = Valider(etape, b, v);
        switch (etape) {
        case Etape::Cont:
            // Only the low nibble counts: 0xC2 announces the minute alone, so that record is
            // header, minute, card low, with the date, hour and card high of the previous one.
            flags = b & 0x0F;
            if (flags & 1) c.carteHaute = -1;
            if (flags & 2) c.minute = -1;
            if (flags & 4) c.heure = -1;
            if (flags & 8) c.annee = -1;
            etape = (flags & 8)   ? Etape::Anne
                    : (flags & 4) ? Etape::Heur
                    : (flags & 2) ? Etape::Minu
                                  : Etape::Numh; // a header byte always has one of the four flags
            break;
        case Etape::Anne:
            c.annee = v;
            c.mois = -1;
            etape = Etape::Mois;
            break;
        case Etape::Mois:
            c.mois = v;
            c.jour = -1;
            etape = Etape::Date;
            break;
        case Etape::Date:
            c.jour = v;
            c.heure = -1;
            etape = Etape::Heur;
            break;
        case Etape::Heur:
            c.heure = v;
            if (flags & 2) c.minute = -1;
            if (flags & 1) c.carteHaute = -1;
            // With flag 8 alone, as in 0xC8, the hour is followed directly by the card-low byte.
            etape = (flags & 2) ? Etape::Minu : (flags & 1) ? Etape::Numh : Etape::Numl;
            break;
        case Etape::Minu:
            c.minute = v;
            if (flags & 1) c.carteHaute = -1;
            etape = (flags & 1) ? Etape::Numh : Etape::Numl;
            break;
        case Etape::Numh:
            c.carteHaute = v;
            etape = Etape::Numl;
            break;
        case Etape::Numl:
            c.carteBasse = v;
            // A record relying on fields never set, such as a first record headed 0xC2, is refused
            // here.
            if (!c.complet()) {
                etape = Etape::Rese;
                break;
            }
            {
                bool dansFenetre = false;
                const QString ligne = LignePointage(c, terminal, anneeMin, anneeMax, &dansFenetre);
                (dansFenetre ? resultat.lignes : resultat.horsFenetre).append(ligne);
            }
            etape = Etape::Mixt;
            break;
        case Etape::Mixt:
        case Etape::Rese:
            break;
        }
        // The rejected byte is not read again and every remembered field is lost, so punches
        // resume only at a header announcing every field.
        if (etape == Etape::Rese) {
            c.effacer();
            etape = Etape::Cont;
        }
    }
    return resultat;
}
