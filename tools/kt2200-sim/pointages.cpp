/*
 * Converts punch records to and from the byte form of the terminal's punch memory, and to and from
 * a one-line text form. EncoderPointage compares a record's fields, taken by ChampsDe, with those
 * of the record before and writes only the ones that changed. DecoderPointages runs a byte-by-byte
 * state machine that carries fields from one record to the next and rebuilds full dates. The
 * Champs it returns in Decodage::dernier is what EncoderPointage takes as `precedent` to append
 * right after the decoded bytes.
 */
#include "pointages.h"

#include <QRegularExpression>

// Tens digit in the high nibble, units in the low one: 47 gives 0x47. Only the last two digits are
// kept, so 123 gives 0x23.
quint8 EnBcd(int valeur) {
    return quint8(((valeur / 10) % 10) << 4 | (valeur % 10));
}

// 0x47 gives 47; 0x4A gives -1, which every range-checked decoding step rejects.
int DeBcd(quint8 octet) {
    const int haut = octet >> 4, bas = octet & 0x0F;
    return haut > 9 || bas > 9 ? -1 : haut * 10 + bas;
}

// Splits the card number: 1234 gives carteHaute 12, and the low part 34 is written separately.
Champs ChampsDe(const Pointage& p) {
    return {p.date.year() % 100, p.date.month(), p.date.day(), p.heure, p.minute, p.carte / 100};
}

// Example: after {24,3,5,8,30,12}, card 1299 on the same day at 9.30 sets flag 4 only, so the
// bytes are C4 09 99. With no flag set, no header is written and only the card-low byte goes out.
QByteArray EncoderPointage(const Pointage& p, const std::optional<Champs>& precedent) {
    const Champs c = ChampsDe(p);
    int drapeaux = 0;
    if (!precedent || c.annee != precedent->annee || c.mois != precedent->mois || c.jour != precedent->jour)
        drapeaux |= 8; // the hour comes with the date
    else if (c.heure != precedent->heure)
        drapeaux |= 4;
    if (!precedent || c.minute != precedent->minute) drapeaux |= 2;
    if (!precedent || c.carteHaute != precedent->carteHaute) drapeaux |= 1;

    QByteArray octets;
    if (drapeaux != 0) octets.append(char(0xC0 | drapeaux));
    if (drapeaux & 8) {
        octets.append(char(EnBcd(c.annee)));
        octets.append(char(EnBcd(c.mois)));
        octets.append(char(EnBcd(c.jour)));
    }
    // Flag 8 carries the hour too, so the hour is written even when it has not changed.
    if (drapeaux & (8 | 4)) octets.append(char(EnBcd(c.heure)));
    if (drapeaux & 2) octets.append(char(EnBcd(c.minute)));
    if (drapeaux & 1) octets.append(char(EnBcd(c.carteHaute)));
    octets.append(char(EnBcd(p.carte % 100)));
    return octets;
}

namespace {

// Cont waits for a header; Mixt follows a complete record and takes either a header or a lone
// card-low byte; Rese drops the record in progress and returns to Cont.
enum class Etape { Cont, Mixt, Anne, Mois, Date, Heur, Minu, Numh, Numl, Rese };

bool dansPlage(Etape e, int v) {
    switch (e) {
    case Etape::Anne:
    case Etape::Numh:
    case Etape::Numl:
        return v >= 0 && v <= 99;
    case Etape::Mois:
        return v >= 1 && v <= 12;
    case Etape::Date:
        // Day 0 is accepted here; the way the date is built below gives it a meaning.
        return v >= 0 && v <= 31;
    case Etape::Heur:
        return v >= 0 && v <= 23;
    case Etape::Minu:
        return v >= 0 && v <= 59;
    default:
        return true;
    }
}

} // namespace

Decodage DecoderPointages(const QByteArray& octets) {
    Decodage resultat;
    int annee = -1, mois = -1, jour = -1, heure = -1, minute = -1, haute = -1;
    int drapeaux = 0;
    Etape etape = Etape::Cont;
    // 0xC0 has no flag set and is not taken as a header.
    const auto entete = [](quint8 b) { return b >= 0xC1 && b <= 0xCF; };
    for (const char brut : octets) {
        const quint8 b = quint8(brut);
        const int v = DeBcd(b);
        // After a record, a byte that is not a header is read as the low part of another card with
        // the same fields.
        if (etape == Etape::Mixt) etape = entete(b) ? Etape::Cont : Etape::Numl;
        // In Cont a non-header byte is skipped. In any other step a byte that is not BCD in range
        // drops the record, and that byte is consumed with it, even when it is a header.
        if (etape == Etape::Cont ? !entete(b) : !dansPlage(etape, v)) etape = Etape::Rese;
        switch (etape) {
        case Etape::Cont:
            drapeaux = b & 0x0F;
            if (drapeaux & 1) haute = -1;
            if (drapeaux & 2) minute = -1;
            if (drapeaux & 4) heure = -1;
            if (drapeaux & 8) annee = -1;
            etape = drapeaux & 8   ? Etape::Anne
                    : drapeaux & 4 ? Etape::Heur
                    : drapeaux & 2 ? Etape::Minu
                                   : Etape::Numh;
            break;
        case Etape::Anne:
            annee = v;
            mois = -1;
            etape = Etape::Mois;
            break;
        case Etape::Mois:
            mois = v;
            jour = -1;
            etape = Etape::Date;
            break;
        case Etape::Date:
            jour = v;
            heure = -1;
            etape = Etape::Heur;
            break;
        case Etape::Heur:
            heure = v;
            if (drapeaux & 2) minute = -1;
            if (drapeaux & 1) haute = -1;
            etape = drapeaux & 2 ? Etape::Minu : drapeaux & 1 ? Etape::Numh : Etape::Numl;
            break;
        case Etape::Minu:
            minute = v;
            if (drapeaux & 1) haute = -1;
            etape = drapeaux & 1 ? Etape::Numh : Etape::Numl;
            break;
        case Etape::Numh:
            haute = v;
            etape = Etape::Numl;
            break;
        case Etape::Numl:
            // After a reset every field is -1, so until the fields are known again only a record
            // whose header has flags 8, 2 and 1 can complete.
            if (annee < 0 || mois < 0 || jour < 0 || heure < 0 || minute < 0 || haute < 0) {
                etape = Etape::Rese;
            } else {
                // Two-digit years up to 50 fall in the 2000s, the rest in the 1900s: 24 gives
                // 2024, 51 gives 1951.
                const int an = annee <= 50 ? 2000 + annee : 1900 + annee;
                resultat.pointages.append(
                    {haute * 100 + v, QDate(an, mois, 1).addDays(jour - 1), heure, minute});
                etape = Etape::Mixt;
            }
            break;
        default:
            break;
        }
        if (etape == Etape::Rese) {
            annee = mois = jour = heure = minute = haute = -1;
            etape = Etape::Cont;
        }
    }
    // Set only when the bytes end right after a whole record; bytes that end mid-record leave
    // dernier empty.
    if (etape == Etape::Mixt) resultat.dernier = Champs{annee, mois, jour, heure, minute, haute};
    return resultat;
}

QString TextePointage(const Pointage& p) {
    // Example: card 42 on 5 March 2024 at 8.30 gives "0042,05/03/2024,08.30".
    return QStringLiteral("%1,%2,%3.%4")
        .arg(p.carte, 4, 10, QLatin1Char('0'))
        .arg(p.date.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(p.heure, 2, 10, QLatin1Char('0'))
        .arg(p.minute, 2, 10, QLatin1Char('0'));
}

std::optional<Pointage> LirePointage(const QString& texte) {
    // Accepts spaces around the commas and either "." or ":" between hour and minute.
    static const QRegularExpression forme(
        QStringLiteral(R"(^\s*(\d{1,4})\s*,\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*,\s*(\d{1,2})[.:](\d{2})\s*$)"));
    const QRegularExpressionMatch m = forme.match(texte);
    if (!m.hasMatch()) return std::nullopt;
    Pointage p;
    p.carte = m.captured(1).toInt();
    p.date = QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(2).toInt());
    p.heure = m.captured(5).toInt();
    p.minute = m.captured(6).toInt();
    // The year range matches the two-digit pivot the decoder uses, and QDate is invalid for a date
    // such as 31/02.
    if (p.carte < 1 || p.carte > 9999 || !p.date.isValid() || p.date.year() < 1951 || p.date.year() > 2050 ||
        p.heure > 23 || p.minute > 59)
        return std::nullopt;
    return p;
}
