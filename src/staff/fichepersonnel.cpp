/*
 * Works out the employee form's values without any window: a new employee's defaults, the employee
 * number taken from the card, the upper limits of tolerance and offset for a rounding step,
 * hours.minutes texts, worked examples of entry and exit rounding, and the inactivity periods. The
 * periods leave the record's two parallel arrays as a sorted list (PeriodesDe) and grow through
 * AjouterPeriode, both keeping TrierPeriodes order and at most PeriodesMaximum entries.
 * EcrirePeriodes then writes the list back in its order.
 */
#include "staff/fichepersonnel.h"

#include "punches/dates.h"
#include "punches/regles.h"

#include <algorithm>

qint32 DateDebaucheOuverte() {
    return DateSerie(31, 12, 2099);
}

void PreparerNouvelEmploye(PERSONNEL& per, qint32 aujourdhui) {
    per.CARTE = 1;
    per.NOMBRE = 4;
    per.ARRONDI_ENTREE = QStringLiteral("00");
    per.ARRONDI_SORTIE = QStringLiteral("00");
    per.ARRONDI_SEMAINE = QStringLiteral("000");
    // 600 minutes, which HeuresMinutesEnTexte shows as "10.00"; the form allows up to
    // ExtensionMaximale.
    per.EXTENSION = 600;
    per.DECALAGE_MINUIT = 0;
    per.PREMIER_JOUR = aujourdhui;
    per.DERNIER_JOUR = aujourdhui + 1;
    per.DATE_EMBAUCHE = aujourdhui;
    per.DATE_DEBAUCHE = DateDebaucheOuverte();
    // 1 in each slot means authorised on that terminal, the value CompterAutorisations counts.
    per.AUTORISATION.fill(1);
}

QString MatriculeDeCarte(int carte) {
    return QStringLiteral("%1").arg(carte, 10, 10, QLatin1Char('0'));
}

bool CompleterMatricule(PERSONNEL& per) {
    // A number of blanks only counts as blank; any other number is kept and false returned.
    if (!per.MATRICULE.trimmed().isEmpty()) return false;
    per.MATRICULE = MatriculeDeCarte(per.CARTE);
    return true;
}

int ToleranceMaximale(int pas) {
    // Example: a step of 10 allows 9, a step of 30 allows 15, no rounding (0) allows 0.
    if (pas <= 0) return 0;
    if (pas <= 15) return pas - 1;
    return 15;
}

int DecalageMaximal(int pas) {
    // Any positive step allows an offset of up to 59 minutes, whatever its size.
    return pas <= 0 ? 0 : 59;
}

QString HeuresMinutesEnTexte(int minutes) {
    return MinutesEnTexte(qint16(minutes), false).trimmed();
}

namespace {

QString Heure(int minutes) {
    return HeuresMinutesEnTexte(minutes);
}

int PasExemple(const QString& code) {
    const int pas = PasArrondi(code);
    // A code with no step, such as "00", counts as 1 so the five example values still differ.
    return pas > 0 ? pas : 1;
}

} // namespace

ExempleArrondi ExempleEntree(const QString& code, int tolerance, int decalage) {
    const int r = PasExemple(code);
    // 480 minutes is 8h, moved by the offset.
    const int b0 = 480 + decalage;
    ExempleArrondi e;
    e.titre = QStringLiteral(
        "Exemple d'ENTREE autour de 8h: pour un pointage en plage verte, la valeur rouge est retenue");
    for (int k = -2; k <= 2; ++k) {
        const int v = b0 + k * r;
        const int u = v - r;
        e.valeurs << Heure(v);
        // The range of v runs from the previous value plus tolerance plus 1 to v plus tolerance,
        // so the five ranges touch without a gap. Example: step 15, tolerance 5, offset 0, k = 0:
        // v = 480, range 471 to 485 minutes, and the next starts at 486.
        e.plages << Heure(u + tolerance + 1) + QLatin1Char('-') + Heure(v + tolerance);
    }
    return e;
}

ExempleArrondi ExempleSortie(const QString& code, int tolerance, int decalage) {
    const int r = PasExemple(code);
    // 1020 minutes is 17h, moved by the offset.
    const int b0 = 1020 + decalage;
    ExempleArrondi e;
    e.titre = QStringLiteral(
        "Exemple de SORTIE autour de 17h: pour un pointage en plage verte, la valeur rouge est retenue");
    for (int k = -2; k <= 2; ++k) {
        const int v = b0 + k * r;
        const int w = v + r;
        e.valeurs << Heure(v);
        // The range of v runs from v minus tolerance to the next value minus tolerance minus 1.
        // Example: step 15, tolerance 5, v = 1020: 1015 to 1029, the next starting at 1030.
        e.plages << Heure(v - tolerance) + QLatin1Char('-') + Heure(w - tolerance - 1);
    }
    return e;
}

QList<Periode> PeriodesDe(const PERSONNEL& per) {
    QList<Periode> periodes;
    // A slot counts only with both ends non-zero; a half-filled slot is dropped.
    for (int i = 0; i < PeriodesMaximum; ++i)
        if (per.PERIODE_INACTIVITE_DEBUT[i] != 0 && per.PERIODE_INACTIVITE_FIN[i] != 0)
            periodes.append({per.PERIODE_INACTIVITE_DEBUT[i], per.PERIODE_INACTIVITE_FIN[i]});
    TrierPeriodes(periodes);
    return periodes;
}

void TrierPeriodes(QList<Periode>& periodes) {
    std::stable_sort(periodes.begin(), periodes.end(), [](const Periode& a, const Periode& b) {
        // Descending by end, then by start; stable_sort keeps equal periods in their list order.
        if (a.fin != b.fin) return a.fin > b.fin;
        return a.debut > b.debut;
    });
}

void AjouterPeriode(QList<Periode>& periodes, const Periode& periode) {
    periodes.append(periode);
    TrierPeriodes(periodes);
    // After the sort the earliest end is last, so with eleven periods the one dropped has the
    // earliest end (the earliest start on a tie).
    while (periodes.size() > PeriodesMaximum)
        periodes.removeLast();
}

void EcrirePeriodes(PERSONNEL& per, const QList<Periode>& periodes) {
    // Clearing first leaves zeros in the unused slots, which PeriodesDe then skips.
    per.PERIODE_INACTIVITE_DEBUT.fill(0);
    per.PERIODE_INACTIVITE_FIN.fill(0);
    for (int i = 0; i < PeriodesMaximum && i < periodes.size(); ++i) {
        per.PERIODE_INACTIVITE_DEBUT[i] = periodes[i].debut;
        per.PERIODE_INACTIVITE_FIN[i] = periodes[i].fin;
    }
}

void OrdonnerDates(qint32& premier, qint32& dernier) {
    // Equal dates are left as they are.
    if (dernier < premier) std::swap(premier, dernier);
}
