/*
 * Writes the totals of day records as CSV. ParcourirTotaux reads POINTVAL in the order of the
 * report's sort, keeps the selected active days, and groups them into one line per day, per week
 * of an employee or per employee over the period. It hands each line to a callback as soon as the
 * next group starts, and hands on the last one at the end. CalculerTotaux gathers these lines;
 * ExporterTotaux turns the header and each line into fields through EcrivainCsv. The shared
 * PERSONNEL buffer is overwritten by employee lookups, while the POINTVAL buffer is put back after
 * the pass.
 */
#include "reports/exportcsv.h"

#include "punches/absences.h"
#include "punches/dates.h"
#include "punches/parametresenvigueur.h"
#include "punches/regles.h"
#include "reports/procedurerapport.h"
#include "store/donnees.h"

#include <QIODevice>
#include <cstdlib>

EcrivainCsv::EcrivainCsv(QIODevice& sortie)
    : m_sortie(sortie) {}

bool EcrivainCsv::ligne(const QStringList& champs) {
    if (!m_ok) return false;
    QByteArray octets;
    if (!m_entete) {
        // The byte-order mark goes before the fields of the first line written, so it leads the
        // file even when that line is the header.
        octets = QByteArray("\xEF\xBB\xBF");
        m_entete = true;
    }
    octets += champs.join(QLatin1Char(';')).toUtf8();
    octets += "\r\n";
    // A short or failed write clears m_ok; every later call then writes nothing and returns false.
    m_ok = m_sortie.write(octets) == octets.size();
    return m_ok;
}

QString EcrivainCsv::Texte(const QString& valeur) {
    QString v = valeur;
    // Examples: "-5" becomes "'-5" and "=SOMME" becomes "'=SOMME". The quoting check below runs on
    // the prefixed text, so a value beginning with a carriage return is both prefixed and quoted.
    if (!v.isEmpty() && QStringLiteral("=+-@\t\r").contains(v.front())) v.prepend(QLatin1Char('\''));
    const bool guillemets = v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('"')) ||
                            v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r')) ||
                            v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' '));
    if (!guillemets) return v;
    // Le "Chef" goes out as "Le ""Chef""", wrapped in quotes.
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString EcrivainCsv::Minutes(qint32 minutes) {
    return QString::number(minutes);
}

// The number is written with two decimals and a dot, and the dot is then replaced by a comma.
QString EcrivainCsv::HeuresDecimales(qint32 minutes) {
    return QString::number(MinutesEnDecimal(minutes, true), 'f', 2)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

QString EcrivainCsv::HeuresMinutes(qint32 minutes) {
    // Widened before `std::abs`, so the most negative qint32 cannot overflow; -75 becomes "-1:15".
    const qint64 absolu = std::abs(static_cast<qint64>(minutes));
    return (minutes < 0 ? QStringLiteral("-") : QString()) + QString::number(absolu / 60) + QLatin1Char(':') +
           QString::number(absolu % 60).rightJustified(2, QLatin1Char('0'));
}

QStringList EcrivainCsv::Durees(qint32 minutes) {
    return {Minutes(minutes), HeuresDecimales(minutes), HeuresMinutes(minutes)};
}

QStringList EcrivainCsv::EnTetesDuree(const QString& libelle) {
    return {libelle + QStringLiteral(" (minutes)"), libelle + QStringLiteral(" (heures décimales)"),
            libelle + QStringLiteral(" (h:mm)")};
}

QString EcrivainCsv::Date(qint32 date) {
    return DateEnTexte(date);
}

namespace {

LigneTotaux Identite(const POINTVAL& r) {
    LigneTotaux l;
    l.carte = r.CARTE;
    l.nom = r.NOM;
    l.prenom = r.PRENOM;
    l.matricule = r.MATRICULE;
    return l;
}

// The employee of a card; without one, no weekly rounding and the installation's threshold.
PERSONNEL EmployeDeCarte(Donnees& d, qint16 carte) {
    Table<PERSONNEL>& per = d.personnel;
    // The buffer is cleared before the card is set, so the key read searches on the card alone; on
    // failure the returned PERSONNEL has only ARRONDI_SEMAINE set to "000".
    per.effacerTampon();
    per.tampon.CARTE = carte;
    if (per.lire(PER::K_CARTE) == FichierOk) return per.tampon;
    PERSONNEL inconnu;
    inconnu.ARRONDI_SEMAINE = QStringLiteral("000");
    return inconnu;
}

// After the existing columns, so that a payroll program reading them by position still finds
// them: the names do not carry the rates, which the parameters may change.
QStringList EnTetesHeuresSup() {
    return EcrivainCsv::EnTetesDuree(QStringLiteral("Heures normales")) +
           EcrivainCsv::EnTetesDuree(QStringLiteral("Heures sup. 1re tranche")) +
           EcrivainCsv::EnTetesDuree(QStringLiteral("Heures sup. 2e tranche")) +
           EcrivainCsv::EnTetesDuree(QStringLiteral("Total réparti"));
}

QStringList ChampsHeuresSup(const HeuresSemaine& h) {
    return EcrivainCsv::Durees(h.normales) + EcrivainCsv::Durees(h.bande1) + EcrivainCsv::Durees(h.bande2) +
           EcrivainCsv::Durees(h.total());
}

} // namespace

bool ParcourirTotaux(Donnees& d, const ParametresRapport& p, RegroupementTotaux par,
                     const std::function<void(const LigneTotaux&)>& ligneFinie) {
    const PARAMETRE parametre = ParametresEnVigueur(d);
    FichiersAcquis fichiers(d, {&d.personnel, &d.pointval});
    // The pass moves the shared POINTVAL buffer, so its contents are saved here and restored
    // before returning.
    const POINTVAL sauve = d.pointval.tampon;
    LecteurRapport lecteur(d, d.pointval, CleJourneesDuTri(p.tri), QStringLiteral("POINTVAL"));
    lecteur.ouvrir();

    // The line being summed; it is handed on when the next group begins, and at the end.
    LigneTotaux courante;
    bool enCours = false;
    QString code;
    ReglesHeuresSup regles;
    // The line in progress is handed on only when a new one replaces it; the first call just
    // starts the line.
    const auto commencer = [&](const LigneTotaux& l) {
        if (enCours) ligneFinie(courante);
        courante = l;
        enCours = true;
    };
    while (lecteur.suivant()) {
        const POINTVAL& r = d.pointval.tampon;
        // Records left out do not close a group, so a week or period line runs across skipped
        // days.
        if (r.DATE < p.dateDebut || r.DATE > p.dateFin || r.INACTIF != 0) continue;
        if (!DansBornes(p, r.CARTE, r.NOM, r.MATRICULE)) continue;

        // A new employee means a new card compared with the line in progress; in Jour every record
        // starts a line anyway.
        const bool nouvelEmploye = !enCours || r.CARTE != courante.carte;
        switch (par) {
        case RegroupementTotaux::Jour: {
            LigneTotaux l = Identite(r);
            l.du = l.au = r.DATE;
            commencer(l);
            break;
        }
        case RegroupementTotaux::Semaine:
            // The rounding code and overtime rules are read only when the card changes, and then
            // serve every week of that employee that follows.
            if (nouvelEmploye) {
                const PERSONNEL employe = EmployeDeCarte(d, r.CARTE);
                code = employe.ARRONDI_SEMAINE;
                regles = ReglesPour(parametre, employe);
            }
            if (nouvelEmploye || r.NUM_SEMAINE != courante.semaine || r.NUM_ANNEE != courante.annee) {
                // A new week of the same employee copies the current line to keep the identity of
                // his first record; the sums are reset below.
                LigneTotaux l = nouvelEmploye ? Identite(r) : courante;
                l.normal = l.total = 0;
                l.absencesComptees = l.absencesNonComptees = 0;
                l.semaine = r.NUM_SEMAINE;
                l.annee = r.NUM_ANNEE;
                // Clipped to the period: a week running from the 3rd to the 9th, in a period
                // starting on the 5th, gets du = 5th.
                BornesSemaine(l.semaine, l.annee, &l.du, &l.au);
                l.du = qMax(l.du, p.dateDebut);
                l.au = qMin(l.au, p.dateFin);
                commencer(l);
            }
            break;
        case RegroupementTotaux::Periode:
            if (nouvelEmploye) {
                LigneTotaux l = Identite(r);
                l.du = p.dateDebut;
                l.au = p.dateFin;
                commencer(l);
            }
            break;
        }
        const AbsenceJour absence = AbsenceDe(r);
        if (!absence.vide()) {
            // The code and duration are overwritten at each record; they are exported only by day,
            // where a line holds a single record.
            courante.absence = absence.code;
            courante.absenceDuree = absence.duree;
            (AbsenceComptee(parametre, absence.code) ? courante.absencesComptees
                                                     : courante.absencesNonComptees) += absence.duree;
        }
        courante.normal += r.TOTAL;
        // Rounding and overtime are recomputed on the running sum, so the line is correct whenever
        // the next group closes it.
        courante.total =
            par == RegroupementTotaux::Semaine ? ArrondiSemaine(courante.normal, code) : courante.normal;
        if (par == RegroupementTotaux::Semaine)
            courante.heures = RepartirSemaine(courante.total, regles, courante.absencesComptees);
    }
    // The last group has no successor to hand it on, so it is handed on here.
    if (enCours) ligneFinie(courante);
    lecteur.fermer();
    d.pointval.tampon = sauve;
    return !lecteur.enErreur();
}

bool CalculerTotaux(Donnees& d, const ParametresRapport& p, RegroupementTotaux par,
                    QList<LigneTotaux>* lignes) {
    lignes->clear();
    return ParcourirTotaux(d, p, par, [lignes](const LigneTotaux& l) { lignes->append(l); });
}

QStringList EnteteTotauxCsv(RegroupementTotaux par) {
    const QStringList identite{QStringLiteral("Carte"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                               QStringLiteral("Matricule")};
    const QStringList absences = EcrivainCsv::EnTetesDuree(QStringLiteral("Absences comptées")) +
                                 EcrivainCsv::EnTetesDuree(QStringLiteral("Absences non comptées"));
    switch (par) {
    case RegroupementTotaux::Jour:
        return identite + QStringList{QStringLiteral("Date")} +
               EcrivainCsv::EnTetesDuree(QStringLiteral("Total")) + QStringList{QStringLiteral("Absence")} +
               EcrivainCsv::EnTetesDuree(QStringLiteral("Absence"));
    case RegroupementTotaux::Semaine:
        return identite +
               QStringList{QStringLiteral("Semaine"), QStringLiteral("Année"), QStringLiteral("Du"),
                           QStringLiteral("Au")} +
               EcrivainCsv::EnTetesDuree(QStringLiteral("Total normal")) +
               EcrivainCsv::EnTetesDuree(QStringLiteral("Total arrondi")) + EnTetesHeuresSup() + absences;
    case RegroupementTotaux::Periode:
        break;
    }
    // Periode breaks out of the switch to this default header.
    return identite + QStringList{QStringLiteral("Du"), QStringLiteral("Au")} +
           EcrivainCsv::EnTetesDuree(QStringLiteral("Total")) + absences;
}

QStringList ChampsTotauxCsv(RegroupementTotaux par, const LigneTotaux& l) {
    QStringList champs{QString::number(l.carte), EcrivainCsv::Texte(l.nom), EcrivainCsv::Texte(l.prenom),
                       EcrivainCsv::Texte(l.matricule)};
    switch (par) {
    case RegroupementTotaux::Jour:
        // Jour returns before the absence sums are appended, matching its header, which has none.
        champs << EcrivainCsv::Date(l.du) << EcrivainCsv::Durees(l.total) << EcrivainCsv::Texte(l.absence);
        // A day without an absence leaves its duration empty rather than 0.
        champs << (l.absence.isEmpty() ? QStringList{QString(), QString(), QString()}
                                       : EcrivainCsv::Durees(l.absenceDuree));
        return champs;
    case RegroupementTotaux::Semaine:
        champs << QString::number(l.semaine) << QString::number(l.annee) << EcrivainCsv::Date(l.du)
               << EcrivainCsv::Date(l.au) << EcrivainCsv::Durees(l.normal) << EcrivainCsv::Durees(l.total)
               << ChampsHeuresSup(l.heures);
        break;
    case RegroupementTotaux::Periode:
        champs << EcrivainCsv::Date(l.du) << EcrivainCsv::Date(l.au) << EcrivainCsv::Durees(l.total);
        break;
    }
    // Week and period lines end with the counted and uncounted absences, three columns each.
    champs << EcrivainCsv::Durees(l.absencesComptees) << EcrivainCsv::Durees(l.absencesNonComptees);
    return champs;
}

bool ExporterTotaux(Donnees& d, const ParametresRapport& p, RegroupementTotaux par, QIODevice& sortie,
                    QString* erreur) {
    EcrivainCsv csv(sortie);
    // The header is written even when no record is selected.
    csv.ligne(EnteteTotauxCsv(par));
    const bool lu =
        ParcourirTotaux(d, p, par, [&](const LigneTotaux& l) { csv.ligne(ChampsTotauxCsv(par, l)); });
    // A read error is reported before a write error, so the reason names reading whenever both
    // occurred.
    if (!lu) {
        if (erreur) *erreur = QStringLiteral("lecture des journées interrompue par une erreur");
        return false;
    }
    if (!csv.ok()) {
        if (erreur) *erreur = sortie.errorString();
        return false;
    }
    return true;
}
