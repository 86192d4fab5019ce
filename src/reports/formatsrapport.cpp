/*
 * Turns minute counts, week numbers and rounding codes into the texts the reports print. Times of
 * day come from two tables of 1440 texts each, built on first use, one per display mode, so
 * repeated values share one string. Longer or negative durations and all totals are formatted on
 * each call. Rounding labels are looked up with LibelleArrondi and lose their leading code word.
 */
#include "reports/formatsrapport.h"

#include "punches/dates.h"
#include "punches/regles.h"

#include <QList>

namespace {

// The texts of every time of day, shared by all the elements that show them.
const QString& TexteMinutes(int minutes, bool centiemes) {
    // Built once, on the first call, as any function-local static: index 0 holds MinutesEnTexte(m,
    // false) and index 1 holds MinutesEnTexte(m, true), each for m from 0 to 1439.
    static const QList<QString> textes[2] = {[] {
                                                 QList<QString> l;
                                                 for (int m = 0; m < 1440; ++m)
                                                     l.append(MinutesEnTexte(qint16(m), false));
                                                 return l;
                                             }(),
                                             [] {
                                                 QList<QString> l;
                                                 for (int m = 0; m < 1440; ++m)
                                                     l.append(MinutesEnTexte(qint16(m), true));
                                                 return l;
                                             }()};
    // Callers keep minutes within 0 to 1439, since the index is not checked here.
    return textes[centiemes ? 1 : 0][minutes];
}

// Keeps what follows the first space, so "X Quart" gives "Quart"; a label with no space gives an
// empty string.
QString SansCode(const QString& libelle) {
    const qsizetype espace = libelle.indexOf(QLatin1Char(' '));
    return espace < 0 ? QString() : libelle.mid(espace + 1);
}

QString Libelle(const QStringList& liste, const QString& code) {
    const QString l = SansCode(LibelleArrondi(liste, code));
    // When the label found is empty or has no space, the list's first entry is shown instead, so
    // the list must not be empty.
    return l.isEmpty() ? SansCode(liste.first()) : l;
}

} // namespace

QString TextePointage(qint16 valeur, bool centiemes) {
    if (valeur >= 0 && valeur <= 1439) return TexteMinutes(valeur, centiemes);
    // Values 1440 to 2879 are times past midnight: 1500 prints as the text of 60 minutes.
    if (valeur >= 1440 && valeur <= 2879) return TexteMinutes(valeur - 1440, centiemes);
    return {};
}

QString TexteDuree(qint16 minutes, bool centiemes) {
    if (minutes >= 0 && minutes <= 1439) return TexteMinutes(minutes, centiemes);
    // Values outside one day are formatted afresh rather than taken from the shared table.
    return MinutesEnTexte(minutes, centiemes);
}

QString TexteTotal(qint32 minutes, bool centiemes, int positions) {
    // 12.5 prints as " 12.50" with the default 6 positions; rightJustified leaves a longer value
    // untruncated.
    return QString::number(MinutesEnDecimal(minutes, centiemes), 'f', 2)
        .rightJustified(positions, QLatin1Char(' '));
}

QString TexteSemaine(int semaine) {
    return QString::number(semaine).rightJustified(2, QLatin1Char('0'));
}

QString LibelleArrondiSemaine(const QString& code) {
    return Libelle(ArrondisSemaine(), code);
}

QString LibelleArrondiEntree(const QString& code) {
    return Libelle(ArrondisEntree(), code);
}

QString LibelleArrondiSortie(const QString& code) {
    return Libelle(ArrondisSortie(), code);
}
