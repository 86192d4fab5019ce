/*
 * Reads the correction grid's text cells as minutes and words the message shown for a refused
 * cell. Decomposer is the only parser: LireCellule, MotifRefusCellule and MinutesCellule each test
 * for a blank text first and then call it, so all three agree on what a time is. Parcourir applies
 * the midnight rule along a line and is shared by MinutesLigne, SecondPassageMinuit and
 * TotalCellules.
 */
#include "review/cellules.h"

#include "punches/dates.h"
#include "store/records.h"

#include <algorithm>

QString TexteCellule(qint16 valeur) {
    // A stored 1500 is shown as 60 minutes past midnight; negative values such as POINTAGE_VIDE
    // are shown blank.
    if (valeur >= 0 && valeur < 1440) return MinutesEnTexte(valeur, false);
    if (valeur >= 1440 && valeur < 2880) return MinutesEnTexte(qint16(valeur - 1440), false);
    return {};
}

namespace {

// Only the ASCII space counts as blank, and an empty text is blank too; a tab goes on to
// Decomposer and is refused as a character.
bool Blanc(const QString& saisie) {
    return std::all_of(saisie.begin(), saisie.end(), [](QChar c) { return c == u' '; });
}

// Hours and minutes of a text that is not blank, or why it is not a time. Only ASCII digits
// count: QChar::isDigit would take full-width or Arabic-Indic digits, which toInt() then reads
// as nothing, and "８.30" became 0.30.
RefusCellule Decomposer(const QString& saisie, int* heures, int* minutes, QString* caractere) {
    for (qsizetype i = 0; i < saisie.size(); ++i) {
        const QChar c = saisie[i];
        if (c == u' ' || c == u'.' || (c >= u'0' && c <= u'9')) continue;
        // Both halves of a surrogate pair are kept, so the message shows the whole character.
        if (caractere) *caractere = c.isHighSurrogate() ? saisie.mid(i, 2) : QString(c);
        return RefusCellule::Caractere;
    }
    // Counted before trimming, so " 8.30 " is six characters and refused as a form.
    if (saisie.size() > 5) return RefusCellule::Forme;
    const QString t = saisie.trimmed();
    // "8 3" has a space inside and "8.3.1" has two points; both are refused here.
    if (t.isEmpty() || t.contains(u' ') || t.count(u'.') > 1) return RefusCellule::Forme;
    const qsizetype point = t.indexOf(u'.');
    const QString entier = point < 0 ? t : t.left(point);
    QString decimales = point < 0 ? QString() : t.mid(point + 1);
    // "." alone leaves both parts empty and is refused; "8." passes with no decimals.
    if ((entier.isEmpty() && decimales.isEmpty()) || decimales.size() > 2) return RefusCellule::Forme;
    // Decimals are padded on the right: ".3" becomes "30", so 30 minutes, while ".03" stays 3
    // minutes.
    while (decimales.size() < 2)
        decimales += u'0';
    *heures = entier.isEmpty() ? 0 : entier.toInt();
    *minutes = decimales.toInt();
    // Hours are checked first, so "24.75" is refused for its hours.
    if (*heures > 23) return RefusCellule::Heures;
    if (*minutes > 59) return RefusCellule::Minutes;
    return RefusCellule::Aucun;
}

} // namespace

bool LireCellule(const QString& saisie, QString* texte) {
    if (Blanc(saisie)) {
        if (texte) texte->clear();
        return true;
    }
    int h = 0, m = 0;
    if (Decomposer(saisie, &h, &m, nullptr) != RefusCellule::Aucun) return false;
    // At most 23 × 60 + 59 = 1439, which fits a qint16.
    if (texte) *texte = MinutesEnTexte(qint16(h * 60 + m), false);
    return true;
}

RefusCellule MotifRefusCellule(const QString& saisie, QString* caractere) {
    if (Blanc(saisie)) return RefusCellule::Aucun;
    int h = 0, m = 0;
    return Decomposer(saisie, &h, &m, caractere);
}

int MinutesCellule(const QString& cellule) {
    int h = 0, m = 0;
    if (Blanc(cellule) || Decomposer(cellule, &h, &m, nullptr) != RefusCellule::Aucun) return -1;
    return h * 60 + m;
}

QString NomCase(qint32 date, int s) {
    // s = 3 reads "entrée 2" and s = 4 reads "sortie 2".
    const int paire = (s + 1) / 2;
    return QStringLiteral("%1 %2, %3 %4")
        .arg(NomDuJour(date), DateEnTexte(date), s % 2 ? QStringLiteral("entrée") : QStringLiteral("sortie"))
        .arg(paire);
}

namespace {

constexpr auto Permis = "Tapez une heure de 0.00 à 23.59 (chiffres 0 à 9 et un point), ou videz la case.";

// A character as the operator can read it: blanks and the invisible ones by their code.
QString Lisible(const QString& caractere) {
    // value(0) gives 0 for an empty text.
    const char32_t code = caractere.toUcs4().value(0);
    if (QChar::isPrint(code) && !QChar::isSpace(code)) return caractere;
    // A tab is written as "U+0009": the hexadecimal code is padded to four digits.
    return QStringLiteral("U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
}

} // namespace

QString AvisCelluleRefusee(qint32 date, int s, const QString& saisie) {
    QString caractere;
    QString motif;
    switch (MotifRefusCellule(saisie, &caractere)) {
    case RefusCellule::Aucun:
        return {};
    case RefusCellule::Caractere:
        // A digit that looks like one but is not ASCII (an input method's full-width digits)
        // would puzzle the operator without a word on what is wrong with it.
        motif = QChar::isDigit(caractere.toUcs4().value(0))
                    ? QStringLiteral("« %1 » n'est pas un chiffre 0 à 9 ordinaire (pleine chasse ou autre "
                                     "écriture)")
                          .arg(caractere)
                    : QStringLiteral("le caractère « %1 » n'est pas admis").arg(Lisible(caractere));
        break;
    case RefusCellule::Forme:
        motif = QStringLiteral("ce n'est pas une heure");
        break;
    case RefusCellule::Heures:
        motif = QStringLiteral("les heures vont de 0 à 23");
        break;
    case RefusCellule::Minutes:
        motif = QStringLiteral("les minutes vont de .00 à .59");
        break;
    }
    // The pieces are the cell's name, the text typed without its outer blanks, the reason, then
    // the allowed form.
    return QStringLiteral("%1 : heure « %2 » refusée, %3. %4")
        .arg(NomCase(date, s), saisie.trimmed(), motif, QString::fromUtf8(Permis));
}

QString AvisDoubleMinuit(qint32 date, int s) {
    return QStringLiteral("%1 : heure refusée, la journée passerait minuit une deuxième fois ; elle ne "
                          "peut le passer qu'une fois. Corrigez l'heure ou videz la case.")
        .arg(NomCase(date, s));
}

namespace {

// Walks the line: each valid cell's minutes with the crossings before it; the index of the
// second crossing in *second.
MinutesJour Parcourir(const CellulesJour& cellules, int* second) {
    // Cells that hold no valid time keep POINTAGE_VIDE and leave `precedent` as it was.
    MinutesJour r;
    r.fill(POINTAGE_VIDE);
    int passages = 0;
    int precedent = -1;
    if (second) *second = -1;
    for (int i = 0; i < CasesParJour; ++i) {
        const int m = MinutesCellule(cellules[i]);
        if (m < 0) continue;
        int v = m + 1440 * passages;
        // A value equal to the one before also counts as a crossing. For 22.00 then 2.00: 1320,
        // then 120 ≤ 1320, so the second cell becomes 1560. A later 1.00 gives 1500 ≤ 1560, a
        // second crossing, so it becomes 2940 and its index goes to *second.
        if (v <= precedent) {
            ++passages;
            v += 1440;
            if (passages == 2 && second && *second < 0) *second = i;
        }
        // Capped at the largest qint16.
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
    // Only pairs with both sides filled count: 22.00 then 2.00 give 1560 − 1320 = 240 minutes.
    for (int k = 0; k + 1 < CasesParJour; k += 2)
        if (m[k] >= 0 && m[k + 1] >= 0) total += m[k + 1] - m[k];
    return total;
}
