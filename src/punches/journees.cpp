/*
 * Reads and writes an employee's day records through the single record buffer of the POINTVAL
 * table. LireJournee loads one day by card and date. MarquerJourInactif keeps a record's inactive
 * flag in line with the employee's rules. JourDuPointage picks the day a punch belongs to and
 * leaves that day's record in the buffer. Each lookup overwrites the buffer, so the day before is
 * copied out before the second lookup.
 */
#include "punches/journees.h"

#include "store/fichiers.h"

int LireJournee(Table<POINTVAL>& pointval, qint16 carte, qint32 date) {
    pointval.effacerTampon();
    pointval.tampon.CARTE = carte;
    pointval.tampon.DATE = date;
    return pointval.lire(POV::K_CARTE_DATE);
}

MarquageJour MarquerJourInactif(Table<POINTVAL>& pointval, const PERSONNEL& per, qint32 date) {
    const bool inactif = JourInactif(per, date);
    const int code = LireJournee(pointval, per.CARTE, date);
    // No record: an inactive day stays without one, while an active day gets its empty record
    // added.
    if (code == CleAbsente) {
        if (inactif) return MarquageJour::Rien;
        pointval.tampon = JourVide(per, date);
        return pointval.ajouter() == FichierOk ? MarquageJour::Cree : MarquageJour::Erreur;
    }
    if (code != FichierOk) return MarquageJour::Erreur;

    MarquageJour fait = MarquageJour::Rien;
    if (pointval.tampon.INACTIF == 0 && inactif) {
        pointval.tampon.INACTIF = 1;
        fait = MarquageJour::Inactive;
    } else if (pointval.tampon.INACTIF == 1 && !inactif) {
        pointval.tampon.INACTIF = 0;
        fait = MarquageJour::Reactive;
    } else {
        // The flag already matches the rules, so nothing is written.
        return MarquageJour::Rien;
    }
    return pointval.reecrire() == FichierOk ? fait : MarquageJour::Erreur;
}

JourPointage JourDuPointage(Table<POINTVAL>& pointval, qint16 carte, qint32 date, int heure,
                            const PERSONNEL& per, IssuePointage* issue, int* code) {
    if (code) *code = FichierOk;
    // A lookup that failed otherwise than by finding nothing stops there when the caller
    // wants to know; the engine's error is then still the table's.
    const auto echoue = [&](int lu) {
        if (lu == FichierOk || lu == CleAbsente || !code) return false;
        *code = lu;
        return true;
    };
    // The midnight shift decides without the day before; otherwise its record is needed.
    const bool decalage = per.DECALAGE_MINUIT > 0 && heure >= 0 && heure <= per.DECALAGE_MINUIT;
    bool veilleTrouvee = false;
    if (!decalage) {
        const int lu = LireJournee(pointval, carte, date - 1);
        if (echoue(lu)) return {};
        veilleTrouvee = lu == FichierOk;
    }
    // Copied out because the lookup below may overwrite the buffer.
    const POINTVAL veille = veilleTrouvee ? pointval.tampon : POINTVAL{};
    const JourPointage jour = JourDuPointage(date, heure, per, veilleTrouvee ? &veille : nullptr);

    bool existe = false;
    if (jour.veille && veilleTrouvee) {
        pointval.tampon = veille; // still the current record: no second read
        existe = true;
    } else {
        const int lu = LireJournee(pointval, carte, jour.jour);
        // On this failure the day is still returned, but issue is left as the caller gave it.
        if (echoue(lu)) return jour;
        existe = lu == FichierOk;
    }
    if (issue) *issue = IssueDuPointage(jour, existe);
    return jour;
}
