/*
 * Holds one employee's week for the correction grid. choisirEmploye reads the employee and his
 * overtime rules, and chargerSemaine refreshes INACTIF on open days before copying the seven
 * records into m_jours, keeping a loaded copy of each user line, MODIF and absence. saisir and
 * saisirAbsence change only those copies and recompute the day and week totals from the cells,
 * while jourChange compares them with the loaded copies. sauver walks days 1 to 7, asks according
 * to m_mode and hands each changed day to ecrireJour, which rereads the closing date and the
 * record before writing through the correction log. EffacerLigneUtilisateur works on a single
 * record, outside the class.
 */
#include "review/semainecorrection.h"

#include "punches/cloture.h"
#include "punches/dates.h"
#include "punches/journees.h"
#include "punches/parametresenvigueur.h"
#include "punches/regles.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/fichiers.h"
#include "store/texte1252.h"

namespace {

const QString TitreSauvegarde = QStringLiteral("Sauvegarde de la semaine");

// Only the first CasesParJour of the record's 20 slots become cells.
CellulesJour Cellules(const std::array<qint16, 20>& ligne) {
    CellulesJour c;
    for (int i = 0; i < CasesParJour; ++i)
        c[i] = TexteCellule(ligne[i]);
    return c;
}

QString TexteJourClos(qint32 date) {
    return QStringLiteral("La journée du %1 est dans la période close : elle ne peut plus être modifiée.")
        .arg(DateEnTexte(date));
}

// Two decimals of MinutesEnDecimal(minutes, false), shared by the week total, its rounding and the
// three overtime parts.
QString TexteDecimal(qint32 minutes) {
    return QString::number(MinutesEnDecimal(minutes, false), 'f', 2);
}

} // namespace

SemaineCorrection::SemaineCorrection(Donnees& donnees)
    : m_donnees(donnees)
    , m_journal(donnees) {}

bool SemaineCorrection::chargerEmployes(int* code) {
    m_employes.clear();
    Table<PERSONNEL>& per = m_donnees.personnel;
    int c = per.positionnerCle(PER::K_NOM_PRENOM);
    while (c == FichierOk) {
        c = per.suivant();
        if (c == FichierOk) m_employes.append({per.tampon.NOM, per.tampon.PRENOM, per.tampon.CARTE});
    }
    // Running out of records (PasDEnregistrement) is how the loop normally ends, so it is reported
    // as FichierOk; any other code ends the list early and is passed on, with false.
    if (code) *code = c == PasDEnregistrement ? int(FichierOk) : c;
    return c == PasDEnregistrement;
}

bool SemaineCorrection::choisirEmploye(qint16 carte) {
    Table<PERSONNEL>& per = m_donnees.personnel;
    // The buffer is cleared so that only CARTE is set for the keyed read; on failure m_employe and
    // m_regles keep the previous employee.
    per.effacerTampon();
    per.tampon.CARTE = carte;
    if (per.lire(PER::K_CARTE) != FichierOk) return false;
    m_employe = per.tampon;
    lireRegles();
    return true;
}

// Read with each employee: his own threshold, and the installation's rules as they are now.
void SemaineCorrection::lireRegles() {
    m_regles = ReglesPour(ParametresEnVigueur(m_donnees), m_employe);
}

QString SemaineCorrection::entete() const {
    // left(41) cuts from the end, so with long names the card is the first to be lost.
    return (SansBlancsFinaux(m_employe.NOM) + QLatin1Char(' ') + SansBlancsFinaux(m_employe.PRENOM) +
            QLatin1Char(' ') + QString::number(m_employe.CARTE))
        .left(41);
}

void SemaineCorrection::chargerSemaine(qint32 date) {
    SemaineDeDate(date, &m_semaine, &m_annee);
    qint32 dimanche = 0;
    BornesSemaine(m_semaine, m_annee, &m_lundi, &dimanche);
    Table<POINTVAL>& pov = m_donnees.pointval;
    // Read once per load; each day's clos flag and texteCloture come from this value.
    m_dateCloture = LireDateCloture(m_donnees.chemins());
    // Every active day gets its record and every record's INACTIF is brought up to date; a
    // closed day stays as it was paid.
    for (int j = 0; j < 7; ++j)
        if (!JourClos(m_dateCloture, m_lundi + j)) MarquerJourInactif(pov, m_employe, m_lundi + j);
    // Read after the days are marked, with each load, so the absence list and the counted minutes
    // follow the current settings.
    m_parametre = ParametresEnVigueur(m_donnees);

    m_totalSemaine = 0;
    for (int j = 0; j < 7; ++j) {
        JourCorrection& jour = m_jours[j];
        // Reset first, so a day with no record does not keep what the previous week or employee
        // left in the slot.
        jour = JourCorrection{};
        jour.date = m_lundi + j;
        jour.clos = JourClos(m_dateCloture, jour.date);
        // A missing record, or one marked inactive, stays hidden (affiche false) and adds nothing
        // to the week total.
        if (LireJournee(pov, m_employe.CARTE, jour.date) != FichierOk || pov.tampon.INACTIF != 0) continue;
        const POINTVAL& r = pov.tampon;
        jour.affiche = true;
        jour.modif = r.MODIF;
        jour.total = MinutesEnTexte(r.TOTAL, false);
        m_totalSemaine += r.TOTAL;
        jour.origine = Cellules(r.POINTAGE_ORIGINE);
        jour.programme = Cellules(r.POINTAGE_PROGRAMME);
        jour.utilisateur = Cellules(r.POINTAGE_UTILISATEUR);
        // The loaded copies that jourChange and retablirJour rely on.
        jour.utilisateurCharge = jour.utilisateur;
        jour.modifCharge = jour.modif;
        jour.absence = jour.absenceChargee = AbsenceDe(r);
    }
}

QString SemaineCorrection::texteCloture() const {
    return TextePeriodeClose(m_dateCloture);
}

QString SemaineCorrection::texteSemaine() const {
    return TexteSemaine(m_semaine, m_annee);
}

QString SemaineCorrection::texteDu() const {
    return QStringLiteral("Du ") + DateEnTexte(m_lundi);
}

QString SemaineCorrection::texteAu() const {
    return QStringLiteral("au ") + DateEnTexte(m_lundi + 6);
}

bool SemaineCorrection::aucunJourAffiche() const {
    return premierJourAffiche() == 0;
}

// One-based, so 0 means no day is shown: with Monday and Tuesday hidden and Wednesday shown the
// result is 3.
int SemaineCorrection::premierJourAffiche() const {
    for (int j = 0; j < 7; ++j)
        if (m_jours[j].affiche) return j + 1;
    return 0;
}

qint32 SemaineCorrection::totalArrondi() const {
    return ArrondiSemaine(m_totalSemaine, m_employe.ARRONDI_SEMAINE);
}

QString SemaineCorrection::texteTotal() const {
    return TexteDecimal(m_totalSemaine);
}

QString SemaineCorrection::texteTotalArrondi() const {
    return TexteDecimal(totalArrondi());
}

HeuresSemaine SemaineCorrection::heuresSemaine() const {
    // The rounded punch total goes in with the absence minutes that count, split by the employee's
    // rules.
    return RepartirSemaine(totalArrondi(), m_regles, absencesComptees());
}

std::array<QString, 3> SemaineCorrection::textesHeuresSemaine() const {
    const HeuresSemaine h = heuresSemaine();
    return {TexteDecimal(h.normales), TexteDecimal(h.bande1), TexteDecimal(h.bande2)};
}

void SemaineCorrection::recalculerJour(JourCorrection& jour) {
    // The int sum of the cells is clamped to the qint16 range before it becomes text, so a sum
    // above 32767 shows as 32767; ecrireJour stores TOTAL from this text.
    jour.total = MinutesEnTexte(qint16(std::clamp(TotalCellules(jour.utilisateur), -32768, 32767)), false);
}

// Summed from the day totals as shown, so the week total always follows the texts on screen.
void SemaineCorrection::recalculerSemaine() {
    m_totalSemaine = 0;
    for (const JourCorrection& jour : m_jours)
        if (jour.affiche) m_totalSemaine += TexteEnMinutes(jour.total);
}

SaisieCellule SemaineCorrection::saisir(int j, int s, const QString& texte, int* caseFautive) {
    // j and s are one-based; an index out of range or a hidden day is refused without touching
    // anything.
    if (j < 1 || j > 7 || s < 1 || s > CasesParJour || !m_jours[j - 1].affiche) return SaisieCellule::Refusee;
    JourCorrection& jour = m_jours[j - 1];
    if (jour.clos) return SaisieCellule::Close;
    QString cellule;
    if (!LireCellule(texte, &cellule)) return SaisieCellule::Refusee;
    // Stored before the midnight check, so on DoubleMinuit the typed value stays in the line while
    // the totals keep their previous values; sauver then refuses to write that day.
    jour.utilisateur[s - 1] = cellule;
    const int second = SecondPassageMinuit(jour.utilisateur);
    if (second >= 0) {
        if (caseFautive) *caseFautive = second + 1;
        return SaisieCellule::DoubleMinuit;
    }
    recalculerJour(jour);
    recalculerSemaine();
    return SaisieCellule::Acceptee;
}

bool SemaineCorrection::jourChange(int j) const {
    const JourCorrection& jour = m_jours[j - 1];
    // MODIF is derived from the current lines: if the user line equals the programme line it is 0,
    // so a day loaded with MODIF 1 counts as changed even with untouched cells.
    const quint8 modif = jour.utilisateur != jour.programme ? 1 : 0;
    return modif != jour.modifCharge || jour.utilisateur != jour.utilisateurCharge ||
           jour.absence != jour.absenceChargee;
}

void SemaineCorrection::retablirJour(int j) {
    JourCorrection& jour = m_jours[j - 1];
    jour.utilisateur = jour.utilisateurCharge;
    jour.absence = jour.absenceChargee;
    // Unchanged from now on, even when the stored MODIF disagreed with the lines: nothing typed
    // there is left to write.
    jour.modifCharge = jour.utilisateur != jour.programme ? 1 : 0;
    recalculerJour(jour);
    recalculerSemaine();
}

int SemaineCorrection::ecrireJour(const JourCorrection& jour, bool* disparu, bool* clos) {
    Table<POINTVAL>& pov = m_donnees.pointval;
    *disparu = false;
    // The closing date as it is now: another station may have closed the period meanwhile.
    *clos = JourClos(LireDateCloture(m_donnees.chemins()), jour.date);
    if (*clos) return FichierOk;
    const int code = LireJournee(pov, m_employe.CARTE, jour.date);
    if (code == CleAbsente) {
        *disparu = true;
        // Gone since loading: an absence still makes its day, which carries nothing else.
        if (jour.absence.vide()) return FichierOk;
        *disparu = false;
        // A fresh empty record for the day carries the absence alone and is added as a new entry
        // through the log.
        pov.tampon = JourVide(m_employe, jour.date);
        PoserAbsence(pov.tampon, jour.absence);
        return m_journal.ajouterJour(CORRECTION::Absence);
    }
    if (code != FichierOk) {
        // The error is kept and standard message 15 shown; the code goes back so that sauver stops
        // with Echec.
        m_donnees.sauverErreur(pov);
        m_donnees.messageStandard(15, QStringLiteral("POINTVAL"));
        return code;
    }
    // The record before the change goes to the log and tells an absence change from a grid change.
    const POINTVAL avant = pov.tampon;
    POINTVAL& r = pov.tampon;
    // TOTAL comes from the day's total text, that is the clamped sum of the cells.
    r.TOTAL = qint16(TexteEnMinutes(jour.total));
    r.MODIF = jour.utilisateur != jour.programme ? 1 : 0;
    const MinutesJour minutes = MinutesLigne(jour.utilisateur);
    for (int i = 0; i < CasesParJour; ++i)
        r.POINTAGE_UTILISATEUR[i] = minutes[i];
    PoserAbsence(r, jour.absence);
    // Committed with its log entry (and on disk) when it returns.
    return m_journal.reecrireJour(avant, AbsenceDe(avant) != jour.absence ? CORRECTION::Absence
                                                                          : CORRECTION::Grille);
}

IssueSauvegarde SemaineCorrection::sauver(int* jourFautif, int* caseFautive) {
    for (int j = 1; j <= 7; ++j) {
        JourCorrection& jour = m_jours[j - 1];
        if (!jour.affiche || !jourChange(j)) continue;
        switch (m_mode) {
        case ModeSauvegarde::Annulation:
            // Closing: Oui switches to Auto so later days are written without asking; Non stops
            // the pass, and days already written stay written.
            if (Dialogue::afficher(Icone::Question, TitreSauvegarde,
                                   QStringLiteral("Sauvegarder avant de quitter ?"), BoutonOui | BoutonNon,
                                   BoutonOui) != BoutonOui)
                return IssueSauvegarde::Interrompue;
            m_mode = ModeSauvegarde::Auto;
            break;
        case ModeSauvegarde::Autres: {
            const int r =
                Dialogue::afficher(Icone::Question, TitreSauvegarde,
                                   QStringLiteral("Voulez vous sauvegarder ?\r\nCliquez Oui = sauvegarde\r\n"
                                                  "Cliquez Ok = sauvegarde et ne plus poser la question"),
                                   BoutonOK | BoutonOui | BoutonNon, BoutonOui);
            // Ok asks no more while the grid is open; Oui writes this pass without further
            // questions, and Manuel goes back to Autres once the pass ends.
            if (r == BoutonOK)
                m_mode = ModeSauvegarde::Auto;
            else if (r == BoutonOui)
                m_mode = ModeSauvegarde::Manuel;
            else
                return IssueSauvegarde::Interrompue;
            break;
        }
        default:
            break;
        }
        // A line crossing midnight twice has no stored form: it stays on screen to be mended.
        const int second = SecondPassageMinuit(jour.utilisateur);
        if (second >= 0) {
            if (jourFautif) *jourFautif = j;
            if (caseFautive) *caseFautive = second + 1;
            return IssueSauvegarde::DoubleMinuit;
        }
        bool disparu = false;
        bool clos = false;
        if (ecrireJour(jour, &disparu, &clos) != FichierOk) return IssueSauvegarde::Echec;
        if (clos) {
            Dialogue::afficher(Icone::Exclamation, TitreSauvegarde, TexteJourClos(jour.date), BoutonOK);
            jour.clos = true;
            retablirJour(j);
            continue;
        }
        // Nothing was written for a vanished day without absence, so its loaded copies are left as
        // they were.
        if (disparu) continue;
        // The loaded copies follow what was written, so jourChange is false for this day from now
        // on.
        jour.utilisateurCharge = jour.utilisateur;
        jour.modif = jour.modifCharge = jour.utilisateur != jour.programme ? 1 : 0;
        jour.absenceChargee = jour.absence;
    }
    if (m_mode == ModeSauvegarde::Manuel) m_mode = ModeSauvegarde::Autres;
    return IssueSauvegarde::Complete;
}

IssueSauvegarde SemaineCorrection::sauverSansQuestion(int* jourFautif, int* caseFautive) {
    const ModeSauvegarde avant = m_mode;
    // Aucun makes the pass write every changed day without any question; the previous mode is put
    // back whatever the outcome.
    m_mode = ModeSauvegarde::Aucun;
    const IssueSauvegarde issue = sauver(jourFautif, caseFautive);
    m_mode = avant;
    // The week is reloaded only after a complete pass; otherwise the typed values stay on screen.
    if (issue == IssueSauvegarde::Complete) chargerSemaine(m_lundi);
    return issue;
}

SaisieAbsence SemaineCorrection::saisirAbsence(int j, const QString& code, const QString& duree) {
    // An index out of range or a hidden day is answered with CodeInconnu.
    if (j < 1 || j > 7 || !m_jours[j - 1].affiche) return SaisieAbsence::CodeInconnu;
    JourCorrection& jour = m_jours[j - 1];
    if (jour.clos) return SaisieAbsence::Close;
    AbsenceJour a;
    a.code = CodeAbsenceNormalise(code);
    // A blank code clears the day's absence whatever the duration says.
    if (a.code.isEmpty()) {
        jour.absence = {};
        return SaisieAbsence::Acceptee;
    }
    // A code taken out of the list since the day got it stays usable on that day.
    if (IndiceAbsence(m_parametre, a.code) < 0 && a.code != CodeAbsenceNormalise(jour.absenceChargee.code))
        return SaisieAbsence::CodeInconnu;
    QString texte = duree;
    // "7:30" becomes "7.30", so h:mm is read as a cell in h.mm is.
    texte.replace(QLatin1Char(':'), QLatin1Char('.'));
    QString cellule;
    if (!LireCellule(texte, &cellule)) return SaisieAbsence::DureeRefusee;
    // An empty duration takes DureeAbsenceParDefaut; "0.00" gives 0 minutes and is refused.
    const int minutes = cellule.isEmpty() ? DureeAbsenceParDefaut : MinutesCellule(cellule);
    if (minutes <= 0) return SaisieAbsence::DureeRefusee;
    a.duree = qint16(minutes);
    jour.absence = a;
    return SaisieAbsence::Acceptee;
}

CumulAbsences SemaineCorrection::absencesSemaine() const {
    CumulAbsences cumul;
    for (const JourCorrection& jour : m_jours)
        if (jour.affiche) cumul.ajouter(jour.absence);
    return cumul;
}

qint32 SemaineCorrection::absencesComptees() const {
    QList<AbsenceJour> absences;
    for (const JourCorrection& jour : m_jours)
        if (jour.affiche) absences.append(jour.absence);
    // Only the shown days' absences are passed; MinutesAbsencesComptees decides with the
    // parameters which minutes count.
    return MinutesAbsencesComptees(m_parametre, absences);
}

QString SemaineCorrection::texteAbsences() const {
    const CumulAbsences cumul = absencesSemaine();
    return cumul.vide() ? QString() : QStringLiteral("Absences: ") + cumul.texte(false);
}

bool SemaineCorrection::employeVoisin(bool parNom, bool suivant) {
    Table<PERSONNEL>& per = m_donnees.personnel;
    const int cle = parNom ? PER::K_NOM_PRENOM : PER::K_CARTE;
    // The buffer holds the current employee so that positionnerCleTampon can place the key on him.
    per.tampon = m_employe;
    int code = per.positionnerCleTampon(cle);
    // Past the current employee in the order of the key, then around from the other end.
    if (code == FichierOk) {
        code = suivant ? per.suivant() : per.precedent();
        // If the first record read is the current employee himself, one more step is taken.
        if (code == FichierOk && per.tampon.CARTE == m_employe.CARTE)
            code = suivant ? per.suivant() : per.precedent();
    }
    if (code == PasDEnregistrement) {
        code = per.positionnerCle(cle);
        if (code == FichierOk) code = suivant ? per.suivant() : per.precedent();
    }
    // On failure m_employe stays as it was.
    if (code != FichierOk) return false;
    m_employe = per.tampon;
    return true;
}

bool EffacerLigneUtilisateur(Donnees& donnees, const Position& p) {
    Table<POINTVAL>& pov = donnees.pointval;
    // Read first to name the day; read again after the question, which lets other readers use
    // the shared record buffer meanwhile.
    if (pov.relire(p) != FichierOk) {
        donnees.sauverErreur(pov);
        donnees.messageStandard(15, QStringLiteral("POINTVAL"));
        return false;
    }
    const POINTVAL choisi = pov.tampon;
    // The closing date is read afresh, so a period closed by another station since the list was
    // shown is refused too.
    if (JourClos(LireDateCloture(donnees.chemins()), choisi.DATE)) {
        Dialogue::afficher(Icone::Exclamation, QStringLiteral("Confirmer effacement"),
                           TexteJourClos(choisi.DATE), BoutonOK);
        return false;
    }
    const int reponse = Dialogue::afficher(
        Icone::Question, QStringLiteral("Confirmer effacement"),
        QStringLiteral("Journée du %1 %2 de %3 %4 (carte %5).\r\n")
                .arg(NomDuJour(choisi.DATE), DateEnTexte(choisi.DATE), SansBlancsFinaux(choisi.NOM),
                     SansBlancsFinaux(choisi.PRENOM), QString::number(choisi.CARTE)) +
            QStringLiteral("Les pointages des lignes origine et programme ne seront pas modifiés.\r\n"
                           "Les pointages de la ligne utilisateur vont être supprimés et le total de la "
                           "journée sera positionné à 0.\r\nCliquez OUI pour confirmer votre intention."),
        BoutonOui | BoutonAnnuler, BoutonAnnuler);
    if (reponse != BoutonOui) return false;
    // The log is opened only after the operator confirms.
    JournalCorrections journal(donnees);
    if (pov.relire(p) != FichierOk) {
        donnees.sauverErreur(pov);
        donnees.messageStandard(15, QStringLiteral("POINTVAL"));
        return false;
    }
    const POINTVAL avant = pov.tampon;
    pov.tampon.POINTAGE_UTILISATEUR.fill(POINTAGE_VIDE);
    pov.tampon.TOTAL = 0;
    // MODIF is recomputed from the emptied record rather than set to a fixed value.
    pov.tampon.MODIF = LigneModifiee(pov.tampon);
    // True only when the rewrite through the log succeeds.
    return journal.reecrireJour(avant, CORRECTION::Effacement) == FichierOk;
}
