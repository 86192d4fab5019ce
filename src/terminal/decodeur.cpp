#include "terminal/decodeur.h"

#include "punches/dates.h"
#include "store/origine.h"
#include "terminal/octets.h"

namespace {
enum class Etape { Cont, Mixt, Anne, Mois, Date, Heur, Minu, Numh, Numl, Rese };

struct Champs {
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

QString LignePointage(const Champs& c, int terminal, int anneeMin, int anneeMax) {
    const int annee = c.annee <= 50 ? 2000 + c.annee : 1900 + c.annee;
    // Day 0 and days past the month's end carry into the neighbouring month.
    const qint32 date = DateSerie(c.jour, c.mois, annee);
    int j = 0, m = 0, a = 0;
    DateEnJMA(date, &j, &m, &a);
    if (a < anneeMin || a > anneeMax) return {};
    return LigneOrigine(c.carteHaute * 100 + c.carteBasse, j, m, a, c.heure, c.minute, terminal);
}
} // namespace

QStringList DecoderMemoire(const QByteArray& memoire, int terminal, const QDate& aujourdhui) {
    const int anneeMin = aujourdhui.year() - 1;
    const int anneeMax = aujourdhui.year() + 1;
    QStringList lignes;
    Champs c;
    int flags = 0;
    Etape etape = Etape::Cont;
    for (const char octet : memoire) {
        const quint8 b = static_cast<quint8>(octet);
        const int v = DeBCD(b);
        c.carteBasse = -1;
        etape = Valider(etape, b, v);
        switch (etape) {
        case Etape::Cont:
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
            if (!c.complet()) {
                etape = Etape::Rese;
                break;
            }
            if (const QString ligne = LignePointage(c, terminal, anneeMin, anneeMax); !ligne.isEmpty())
                lignes.append(ligne);
            etape = Etape::Mixt;
            break;
        case Etape::Mixt:
        case Etape::Rese:
            break;
        }
        if (etape == Etape::Rese) {
            c.effacer();
            etape = Etape::Cont;
        }
    }
    return lignes;
}
