/*
 * Finds the span of day records to bring into line after an employee's dates change, marks each
 * day in it in one batch, and counts the days with punches that a change would make inactive.
 * DerniereJournee and CompterJoursPointesEcartes both position the shared POINTVAL buffer on the
 * card-and-date key and walk from there, so they leave that buffer on the last record read.
 */
#include "staff/marquagepersonnel.h"

#include "punches/dates.h"
#include "punches/journees.h"
#include "store/donnees.h"

#include <limits>

EtendueMarquage EtendueDuMarquage(qint32 aujourdhui, qint32 derniereJournee) {
    EtendueMarquage e;
    // Example: today 1000 gives a start of 910.
    e.debut = aujourdhui - JoursAvantMarquage;
    if (derniereJournee != 0) {
        e.fin = derniereJournee;
    } else {
        qint32 lundi = 0;
        // BornesSemaineDeDate gives the week's Monday and Sunday; only the Sunday is kept.
        BornesSemaineDeDate(aujourdhui, &lundi, &e.fin);
    }
    return e;
}

qint32 DerniereJournee(Donnees& donnees, qint16 carte) {
    Table<POINTVAL>& pov = donnees.pointval;
    pov.effacerTampon();
    pov.tampon.CARTE = carte;
    // The highest date puts the position after every record of the card, so the step back lands on
    // its latest one.
    pov.tampon.DATE = std::numeric_limits<qint32>::max();
    if (pov.positionnerCleTampon(POV::K_CARTE_DATE) != FichierOk) return 0;
    // A record of another card, or none at all, means this card has no day record.
    if (pov.precedent() != FichierOk || pov.tampon.CARTE != carte) return 0;
    return pov.tampon.DATE;
}

int MarquerJourneesPersonnel(Donnees& donnees, const PERSONNEL& per, qint32 aujourdhui) {
    const EtendueMarquage e = EtendueDuMarquage(aujourdhui, DerniereJournee(donnees, per.CARTE));
    // A latest record more than 90 days old gives an end before the start: nothing is marked.
    if (e.fin < e.debut) return 0;
    Table<POINTVAL>& pov = donnees.pointval;
    // One transaction for the whole span: a few hundred small writes would each wait for the disk.
    pov.commencerLot();
    int changes = 0;
    for (qint32 jour = e.debut; jour <= e.fin; ++jour) {
        const MarquageJour m = MarquerJourInactif(pov, per, jour);
        if (m == MarquageJour::Erreur) {
            // The failing day's error is taken before viderLot is called, so the code saved is
            // that day's.
            const ErreurFichier erreur = pov.erreur();
            pov.viderLot();
            donnees.sauverErreur(erreur);
            donnees.messageStandard(15, QStringLiteral("POINTVAL"));
            return -1;
        }
        // Each day whose record was created or changed counts once.
        if (m != MarquageJour::Rien) ++changes;
    }
    if (pov.viderLot() != FichierOk) {
        donnees.sauverErreur(pov);
        donnees.messageStandard(15, QStringLiteral("POINTVAL"));
        return -1;
    }
    return changes;
}

JoursPointesEcartes CompterJoursPointesEcartes(Donnees& donnees, qint16 carte, const PERSONNEL* avant,
                                               const PERSONNEL& apres, int* code) {
    JoursPointesEcartes e;
    if (code) *code = FichierOk;
    Table<POINTVAL>& pov = donnees.pointval;
    pov.effacerTampon();
    pov.tampon.CARTE = carte;
    // The lowest date puts the position before the card's first record, so reads go by ascending
    // date and premier is the earliest day.
    pov.tampon.DATE = std::numeric_limits<qint32>::min();
    int lu = pov.positionnerCleTampon(POV::K_CARTE_DATE);
    while (lu == FichierOk) {
        lu = pov.suivant();
        if (lu != FichierOk || pov.tampon.CARTE != carte) break;
        const POINTVAL& r = pov.tampon;
        // Only newly inactive days count: days active under apres, or already inactive under
        // avant, are skipped.
        if (!JourInactif(apres, r.DATE) || (avant && JourInactif(*avant, r.DATE))) continue;
        int pointages = 0;
        // A negative entry is an empty slot.
        for (int i = 0; i < PointagesParJour; ++i)
            if (r.POINTAGE_UTILISATEUR[i] >= 0) ++pointages;
        if (pointages == 0) continue;
        if (e.jours == 0) e.premier = r.DATE;
        e.dernier = r.DATE;
        ++e.jours;
        e.pointages += pointages;
        // A day inside an inactivity period of apres sets parPeriode; any other inactive day sets
        // parEmploi.
        if (PeriodeInactivite(apres, r.DATE) >= 0)
            e.parPeriode = true;
        else
            e.parEmploi = true;
    }
    // The end of the file is the normal end; a stop on another card's record leaves lu at
    // FichierOk.
    if (code && lu != FichierOk && lu != PasDEnregistrement) *code = lu;
    return e;
}
