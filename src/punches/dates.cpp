#include "punches/dates.h"

#include "store/horloge.h"
#include "store/records.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Days from 01/01/1970 in the proleptic Gregorian calendar (valid for any year).
constexpr qint64 joursDepuisCivil(qint64 annee, int mois, int jour) {
    annee -= mois <= 2;
    const qint64 ere = (annee >= 0 ? annee : annee - 399) / 400;
    const qint64 anneeDEre = annee - ere * 400;
    const qint64 jourDAnnee = (153 * (mois > 2 ? mois - 3 : mois + 9) + 2) / 5 + jour - 1;
    const qint64 jourDEre = anneeDEre * 365 + anneeDEre / 4 - anneeDEre / 100 + jourDAnnee;
    return ere * 146097 + jourDEre - 719468;
}

constexpr qint64 ORIGINE = joursDepuisCivil(1800, 12, 28);
static_assert(joursDepuisCivil(1801, 1, 1) - ORIGINE == 4);

void civilDepuisJours(qint64 z, int* jour, int* mois, qint64* annee) {
    z += 719468;
    const qint64 ere = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 jourDEre = z - ere * 146097;
    const qint64 anneeDEre = (jourDEre - jourDEre / 1460 + jourDEre / 36524 - jourDEre / 146096) / 365;
    const qint64 jourDAnnee = jourDEre - (365 * anneeDEre + anneeDEre / 4 - anneeDEre / 100);
    const qint64 mp = (5 * jourDAnnee + 2) / 153;
    *jour = static_cast<int>(jourDAnnee - (153 * mp + 2) / 5 + 1);
    *mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *annee = anneeDEre + ere * 400 + (*mois <= 2);
}

qint64 divBas(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr qint64 DATE_MIN = std::numeric_limits<qint32>::min();
constexpr qint64 DATE_MAX = std::numeric_limits<qint32>::max();

bool tientSur32(qint64 v) {
    return v >= DATE_MIN && v <= DATE_MAX;
}

int modulo7(qint64 date) {
    return static_cast<int>(((date % 7) + 7) % 7);
}

// Day number of 1 January or 31 December of any int year, in 64 bits: the week arithmetic
// below works on these, so that no year or date an int can hold overflows it.
qint64 jourDe(qint64 annee, int mois, int jour) {
    return joursDepuisCivil(annee, mois, jour) - ORIGINE;
}

// Monday of ISO week 1 of the year.
qint64 DebutSemaine1(qint64 annee) {
    const qint64 j1 = jourDe(annee, 1, 1);
    const int w = modulo7(j1);
    if (w == 0) return j1 + 1;
    if (w <= 4) return j1 - (w - 1);
    return j1 + 8 - w;
}

// Sunday that ends the ISO year.
qint64 FinSemaines(qint64 annee) {
    const qint64 d31 = jourDe(annee, 12, 31);
    const int w31 = modulo7(d31);
    return w31 <= 3 ? d31 - w31 : d31 + 7 - w31;
}

// Finds the ISO year holding the date, with its first Monday and last Sunday.
void AnneeIso(qint32 date, qint64* annee, qint64* debut, qint64* fin) {
    qint64 a = AnneeDe(date);
    for (int passe = 0; passe < 2; ++passe) {
        *debut = DebutSemaine1(a);
        *fin = FinSemaines(a);
        if (date < *debut)
            --a;
        else if (date > *fin)
            ++a;
        else
            break;
    }
    *annee = a;
}

// A week whose Monday or Sunday a 32-bit date cannot hold has no date: both are 0.
void bornes(qint64 lundi, qint32* l, qint32* d) {
    const bool ok = tientSur32(lundi) && tientSur32(lundi + 6);
    if (l) *l = ok ? static_cast<qint32>(lundi) : 0;
    if (d) *d = ok ? static_cast<qint32>(lundi + 6) : 0;
}

bool chiffres(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// An h.mm text taken apart: its sign, its hour digits and its hundredths brought to two
// decimals, half up (0 to 100). False when it is not digits with at most one point (a comma
// counts as one) after an optional sign.
struct PartiesHeures {
    bool signe = false;
    bool negatif = false;
    QString heures;
    int centiemes = 0;
};

bool Decomposer(const QString& texte, PartiesHeures* p) {
    QString t = texte.trimmed();
    t.replace(u',', u'.');
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        p->signe = true;
        p->negatif = t.startsWith(u'-');
        t = t.mid(1);
    }
    const qsizetype point = t.indexOf(u'.');
    p->heures = point < 0 ? t : t.left(point);
    const QString decimales = point < 0 ? QString() : t.mid(point + 1);
    if ((p->heures.isEmpty() && decimales.isEmpty()) || (!p->heures.isEmpty() && !chiffres(p->heures)) ||
        (!decimales.isEmpty() && !chiffres(decimales)))
        return false;
    p->centiemes = (decimales + QStringLiteral("00")).left(2).toInt();
    if (decimales.size() > 2 && decimales[2].unicode() >= '5') ++p->centiemes;
    return true;
}

// Minutes 0 to 59 as hundredths of an hour, to the nearest (half up): 22 minutes are 36.67
// hundredths, written 37. 59 minutes give 98, so a part of an hour never reaches the next hour.
constexpr int Centiemes(int minutes) {
    return (minutes * 100 + 30) / 60;
}
static_assert(Centiemes(22) == 37 && Centiemes(31) == 52 && Centiemes(59) == 98 && Centiemes(1) == 2);

} // namespace

qint32 DateSerie(int jour, int mois, int annee) {
    const qint64 m0 = static_cast<qint64>(mois) - 1;
    const qint64 a = annee + divBas(m0, 12);
    const int m = static_cast<int>(m0 - divBas(m0, 12) * 12) + 1;
    const qint64 date = joursDepuisCivil(a, m, 1) - ORIGINE + jour - 1;
    return tientSur32(date) ? static_cast<qint32>(date) : 0;
}

void DateEnJMA(qint32 date, int* jour, int* mois, int* annee) {
    int j = 0;
    int m = 0;
    qint64 a = 0;
    civilDepuisJours(date + ORIGINE, &j, &m, &a);
    if (jour) *jour = j;
    if (mois) *mois = m;
    if (annee) *annee = static_cast<int>(a);
}

int AnneeDe(qint32 date) {
    int annee = 0;
    DateEnJMA(date, nullptr, nullptr, &annee);
    return annee;
}

QString DateEnTexte(qint32 date) {
    if (date == 0) return {};
    int j = 0;
    int m = 0;
    int a = 0;
    DateEnJMA(date, &j, &m, &a);
    return QString::asprintf("%02d/%02d/%04d", j, m, a);
}

qint32 TexteEnDate(const QString& texte) {
    const QStringList parts = texte.split(u'/');
    if (parts.size() != 3) return 0;
    const QString j = parts[0].trimmed();
    const QString m = parts[1].trimmed();
    const QString a = parts[2].trimmed();
    if (!chiffres(j) || !chiffres(m) || !chiffres(a) || j.size() > 2 || m.size() > 2 || a.size() != 4)
        return 0;
    const int jour = j.toInt();
    const int mois = m.toInt();
    const int annee = a.toInt();
    if (annee < 1801 || mois < 1 || mois > 12 || jour < 1) return 0;
    const qint32 date = DateSerie(jour, mois, annee);
    int mm = 0;
    DateEnJMA(date, nullptr, &mm, nullptr);
    return mm == mois ? date : 0; // a day past the month's end carried over
}

qint32 DateDe(const QDate& date) {
    if (!date.isValid()) return 0;
    return DateSerie(date.day(), date.month(), date.year());
}

QDate QDateDe(qint32 date) {
    if (date == 0) return {};
    int j = 0;
    int m = 0;
    int a = 0;
    DateEnJMA(date, &j, &m, &a);
    return QDate(a, m, j);
}

int JourSemaine(qint32 date) {
    return modulo7(date);
}

qint32 Aujourdhui() {
    return DateDe(Horloge::aujourdhui());
}

void SemaineDeDate(qint32 date, qint32* semaine, qint32* annee) {
    qint64 a = 0;
    qint64 debut = 0;
    qint64 fin = 0;
    AnneeIso(date, &a, &debut, &fin);
    if (semaine) *semaine = static_cast<qint32>((date - debut) / 7 + 1);
    if (annee) *annee = static_cast<qint32>(a);
}

void SemaineDeDate(qint32 date, quint8* semaine, qint16* annee) {
    qint32 s = 0;
    qint32 a = 0;
    SemaineDeDate(date, &s, &a);
    if (semaine) *semaine = static_cast<quint8>(s);
    if (annee) *annee = static_cast<qint16>(a);
}

void BornesSemaine(int semaine, int annee, qint32* lundi, qint32* dimanche) {
    bornes(DebutSemaine1(annee) + 7 * (qint64(semaine) - 1), lundi, dimanche);
}

void BornesSemaineDeDate(qint32 date, qint32* lundi, qint32* dimanche) {
    const int w = modulo7(date);
    bornes(w == 0 ? qint64(date) - 6 : qint64(date) - w + 1, lundi, dimanche);
}

void SemainesDeLAnnee(int annee, int* premiere, int* derniere) {
    // 1 July always lies in the ISO year of the same number.
    if (premiere) *premiere = 1;
    if (derniere) *derniere = static_cast<int>((FinSemaines(annee) - DebutSemaine1(annee)) / 7 + 1);
}

QString TexteSemaine(int semaine, int annee, int largeur) {
    return QStringLiteral("Sem.: %1/%2").arg(semaine, largeur).arg(annee);
}

QString NomDuJour(qint32 date) {
    static const char* const noms[7] = {"Dimanche", "Lundi",    "Mardi", "Mercredi",
                                        "Jeudi",    "Vendredi", "Samedi"};
    return QString::fromUtf8(noms[modulo7(date)]);
}

QString MinutesEnTexte(qint16 minutes, bool centiemes) {
    const int absolu = std::abs(static_cast<int>(minutes));
    const int h = absolu / 60;
    const int r = absolu % 60;
    const int chiffres2 = centiemes ? Centiemes(r) : r;
    const QString heures = (minutes < 0 ? QStringLiteral("-") : QString()) + QString::number(h);
    return heures.rightJustified(2, u' ') + u'.' + QString::number(chiffres2).rightJustified(2, u'0');
}

double MinutesEnDecimal(qint32 minutes, bool centiemes) {
    const qint64 absolu = std::abs(static_cast<qint64>(minutes));
    const qint64 h = absolu / 60;
    const qint64 r = absolu % 60;
    const qint64 enCentiemes = h * 100 + (centiemes ? Centiemes(static_cast<int>(r)) : r);
    return (minutes < 0 ? -1.0 : 1.0) * static_cast<double>(enCentiemes) / 100.0;
}

qint32 TexteEnMinutes(const QString& texte) {
    PartiesHeures p;
    if (!Decomposer(texte, &p)) return 0;
    constexpr qint64 PLAFOND = 9999; // 99.99 in hundredths
    qsizetype premier = 0;           // leading zeros do not count against the two hour digits
    while (premier < p.heures.size() && p.heures[premier] == u'0')
        ++premier;
    qint64 enCentiemes = PLAFOND;
    if (p.heures.size() - premier <= 2)
        enCentiemes = std::min((p.heures.isEmpty() ? 0 : p.heures.toLongLong()) * 100 + p.centiemes, PLAFOND);
    const qint32 minutes = static_cast<qint32>(60 * (enCentiemes / 100) + enCentiemes % 100);
    return p.negatif ? -minutes : minutes;
}

bool LireHeuresMinutes(const QString& texte, int maximum, int* minutes) {
    int valeur = 0;
    if (!texte.trimmed().isEmpty()) {
        PartiesHeures p;
        // More than three hour digits is far beyond any maximum; also keeps toInt() in range.
        if (!Decomposer(texte, &p) || p.signe || p.heures.size() > 3 || p.centiemes > 59) return false;
        valeur = p.heures.toInt() * 60 + p.centiemes;
    }
    if (valeur > maximum) return false;
    if (minutes) *minutes = valeur;
    return true;
}

qint16 TotalDesPaires(std::span<const qint16> ligne) {
    int total = 0;
    for (std::size_t k = 0; k < PointagesParJour / 2 && 2 * k + 1 < ligne.size(); ++k) {
        const qint16 entree = ligne[2 * k];
        const qint16 sortie = ligne[2 * k + 1];
        if (entree >= 0 && sortie >= 0) total += sortie - entree;
    }
    return static_cast<qint16>(total);
}
