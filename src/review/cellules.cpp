#include "review/cellules.h"

#include "punches/dates.h"
#include "store/records.h"

QString TexteCellule(qint16 valeur) {
    if (valeur >= 0 && valeur < 1440) return MinutesEnTexte(valeur, false);
    if (valeur >= 1440 && valeur < 2880) return MinutesEnTexte(qint16(valeur - 1440), false);
    return {};
}

namespace {

// Hours and minutes of a typed text, or false.
bool Decomposer(const QString& saisie, int* heures, int* minutes) {
    if (saisie.size() > 5) return false;
    for (QChar c : saisie)
        if (c != QLatin1Char(' ') && c != QLatin1Char('.') && !c.isDigit()) return false;
    const QString t = saisie.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char(' ')) || t.count(QLatin1Char('.')) > 1) return false;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString entier = point < 0 ? t : t.left(point);
    QString decimales = point < 0 ? QString() : t.mid(point + 1);
    if (entier.isEmpty() && decimales.isEmpty()) return false;
    if (decimales.size() > 2) return false;
    while (decimales.size() < 2)
        decimales += QLatin1Char('0');
    *heures = entier.isEmpty() ? 0 : entier.toInt();
    *minutes = decimales.toInt();
    return true;
}

} // namespace

bool LireCellule(const QString& saisie, QString* texte) {
    if (saisie.trimmed().isEmpty()) {
        if (texte) texte->clear();
        return true;
    }
    int h = 0, m = 0;
    if (!Decomposer(saisie, &h, &m) || h > 23 || m > 59) return false;
    if (texte) *texte = MinutesEnTexte(qint16(h * 60 + m), false);
    return true;
}

int MinutesCellule(const QString& cellule) {
    int h = 0, m = 0;
    if (!Decomposer(cellule, &h, &m) || h > 23 || m > 59) return -1;
    return h * 60 + m;
}

namespace {

// Walks the line: each valid cell's minutes with the crossings before it; the index of the
// second crossing in *second.
MinutesJour Parcourir(const CellulesJour& cellules, int* second) {
    MinutesJour r;
    r.fill(POINTAGE_VIDE);
    int passages = 0;
    int precedent = -1;
    if (second) *second = -1;
    for (int i = 0; i < CasesParJour; ++i) {
        const int m = MinutesCellule(cellules[i]);
        if (m < 0) continue;
        int v = m + 1440 * passages;
        if (v <= precedent) {
            ++passages;
            v += 1440;
            if (passages == 2 && second && *second < 0) *second = i;
        }
        r[i] = qint16(std::min(v, 32767));
        precedent = v;
    }
    return r;
}

} // namespace

int SecondPassageMinuit(const CellulesJour& cellules) {
    int second = -1;
    Parcourir(cellules, &second);
    return second;
}

MinutesJour MinutesLigne(const CellulesJour& cellules) {
    return Parcourir(cellules, nullptr);
}

qint32 TotalCellules(const CellulesJour& cellules) {
    const MinutesJour m = MinutesLigne(cellules);
    qint32 total = 0;
    for (int k = 0; k + 1 < CasesParJour; k += 2)
        if (m[k] >= 0 && m[k + 1] >= 0) total += m[k + 1] - m[k];
    return total;
}
