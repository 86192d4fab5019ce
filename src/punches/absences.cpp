/*
 * Reads, writes, checks and sums coded absences: the twelve-entry list held in PARAMETRE's
 * parallel arrays, and the single code and duration on a POINTVAL day record. Every comparison
 * goes through CodeAbsenceNormalise (trimmed, in capitals), so lookups ignore case and surrounding
 * blanks. Day absences become AbsenceJour values. CumulAbsences groups them by code, and
 * AbsenceComptee filters them against the list's threshold flag. JourneesAvecAbsence alone reads
 * the file, through a filtered view on POINTVAL.
 */
#include "punches/absences.h"

#include "punches/dates.h"
#include "store/donnees.h"
#include "store/texte1252.h"
#include "store/vue.h"

AbsenceJour AbsenceDe(const POINTVAL& r) {
    AbsenceJour a;
    a.code = SansBlancsFinaux(r.ABSENCE_CODE);
    // A blank code forces the duration to 0 even when the record holds one, so a stray duration
    // never reaches a sum.
    a.duree = a.code.isEmpty() ? qint16(0) : r.ABSENCE_DUREE;
    return a;
}

void PoserAbsence(POINTVAL& r, const AbsenceJour& a) {
    // An empty absence clears both fields. Otherwise the code is stored normalised: " cp" is
    // written "CP".
    r.ABSENCE_CODE = a.vide() ? QString() : CodeAbsenceNormalise(a.code);
    r.ABSENCE_DUREE = a.vide() ? qint16(0) : a.duree;
}

ListeAbsences ListeAbsencesDe(const PARAMETRE& p) {
    ListeAbsences l;
    for (int i = 0; i < NombreAbsences; ++i)
        l[size_t(i)] = {SansBlancsFinaux(p.ABSENCE_CODE[size_t(i)]),
                        SansBlancsFinaux(p.ABSENCE_LIBELLE[size_t(i)]), p.ABSENCE_SEUIL[size_t(i)] == 1};
    return l;
}

void EcrireListeAbsences(PARAMETRE& p, const ListeAbsences& liste) {
    for (size_t i = 0; i < size_t(NombreAbsences); ++i) {
        // Codes and labels are cut here to the field widths, 3 and 24 characters, rather than
        // rejected.
        p.ABSENCE_CODE[i] = ClipTexte(CodeAbsenceNormalise(liste[i].code), LongueurCodeAbsence);
        p.ABSENCE_LIBELLE[i] = ClipTexte(SansBlancsFinaux(liste[i].libelle), LongueurLibelleAbsence);
        p.ABSENCE_SEUIL[i] = liste[i].compteSeuil ? 1 : 0;
    }
}

QList<TypeAbsence> TypesAbsence(const PARAMETRE& p) {
    QList<TypeAbsence> types;
    for (const TypeAbsence& t : ListeAbsencesDe(p))
        if (!t.code.trimmed().isEmpty()) types.append(t);
    return types;
}

int IndiceAbsence(const PARAMETRE& p, const QString& code) {
    const QString cherche = CodeAbsenceNormalise(code);
    // An empty or all-blank code returns -1 at once, so it never matches an unused entry whose
    // stored code is also blank.
    if (cherche.isEmpty()) return -1;
    // The first match wins: with duplicate codes the lowest index is returned.
    for (int i = 0; i < NombreAbsences; ++i)
        if (CodeAbsenceNormalise(p.ABSENCE_CODE[size_t(i)]) == cherche) return i;
    return -1;
}

QString LibelleAbsence(const PARAMETRE& p, const QString& code) {
    const int i = IndiceAbsence(p, code);
    return i < 0 ? QString() : SansBlancsFinaux(p.ABSENCE_LIBELLE[size_t(i)]);
}

bool AbsenceComptee(const PARAMETRE& p, const QString& code) {
    const int i = IndiceAbsence(p, code);
    // Only a stored flag of exactly 1 counts; any other value, or an unknown code, gives false.
    return i >= 0 && p.ABSENCE_SEUIL[size_t(i)] == 1;
}

int MinutesAbsencesComptees(const PARAMETRE& p, const QList<AbsenceJour>& jours) {
    int minutes = 0;
    for (const AbsenceJour& a : jours)
        if (!a.vide() && AbsenceComptee(p, a.code)) minutes += a.duree;
    return minutes;
}

int MinutesAbsencesComptees(const PARAMETRE& p, const QList<POINTVAL>& jours) {
    QList<AbsenceJour> absences;
    for (const POINTVAL& r : jours)
        if (r.INACTIF == 0) absences.append(AbsenceDe(r));
    return MinutesAbsencesComptees(p, absences);
}

QString CodeAbsenceNormalise(const QString& code) {
    return code.trimmed().toUpper();
}

VerificationAbsences VerifierListeAbsences(const ListeAbsences& liste) {
    // Entries are checked in order and the first fault ends the check, so ligne is the lowest
    // faulty entry. An entry whose code and label are both blank is skipped.
    for (int i = 0; i < NombreAbsences; ++i) {
        const TypeAbsence& t = liste[size_t(i)];
        const QString code = CodeAbsenceNormalise(t.code);
        if (code.isEmpty()) {
            if (!t.libelle.trimmed().isEmpty()) return {VerificationAbsences::CodeVide, i};
            continue;
        }
        // Length is measured after trimming: "ABCD" gives CodeTropLong.
        if (code.size() > LongueurCodeAbsence) return {VerificationAbsences::CodeTropLong, i};
        // The code is already upper-cased, so "cp" passes as "CP", while an accented letter or a
        // punctuation mark fails.
        for (const QChar c : code)
            if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                  (c >= QLatin1Char('0') && c <= QLatin1Char('9'))))
                return {VerificationAbsences::CodeInvalide, i};
        // A duplicate is reported at the later entry: "CP" at entry 0 and "cp " at entry 4 give
        // CodeEnDouble with ligne 4.
        for (int k = 0; k < i; ++k)
            if (CodeAbsenceNormalise(liste[size_t(k)].code) == code)
                return {VerificationAbsences::CodeEnDouble, i};
    }
    return {};
}

QString TexteVerificationAbsences(const VerificationAbsences& v, const ListeAbsences& liste) {
    // Lines are shown 1-based, so ligne 4 reads "ligne 5"; with no fault (ligne -1) no entry is
    // looked up.
    const int n = v.ligne + 1;
    const QString code = v.ligne >= 0 ? CodeAbsenceNormalise(liste[size_t(v.ligne)].code) : QString();
    switch (v.defaut) {
    case VerificationAbsences::Aucun:
        break;
    case VerificationAbsences::CodeVide:
        return QStringLiteral("Absence ligne %1 : « %2 » n'a pas de code.")
            .arg(n)
            .arg(liste[size_t(v.ligne)].libelle.trimmed());
    case VerificationAbsences::CodeTropLong:
        return QStringLiteral("Absence ligne %1 : le code « %2 » a plus de 3 caractères.").arg(n).arg(code);
    case VerificationAbsences::CodeInvalide:
        return QStringLiteral("Absence ligne %1 : le code « %2 » ne peut contenir que des lettres sans "
                              "accent et des chiffres.")
            .arg(n)
            .arg(code);
    case VerificationAbsences::CodeEnDouble:
        return QStringLiteral("Absence ligne %1 : le code « %2 » est déjà dans la liste.").arg(n).arg(code);
    }
    return {};
}

QStringList CodesRetires(const ListeAbsences& avant, const ListeAbsences& apres) {
    QStringList retires;
    // Blank entries of avant are ignored. Each code is searched in the whole of apres, so a code
    // that only moved to another entry is not reported.
    for (const TypeAbsence& a : avant) {
        const QString code = CodeAbsenceNormalise(a.code);
        if (code.isEmpty()) continue;
        bool garde = false;
        for (const TypeAbsence& b : apres)
            garde = garde || CodeAbsenceNormalise(b.code) == code;
        if (!garde) retires.append(code);
    }
    return retires;
}

qint32 JourneesAvecAbsence(Donnees& d, const QString& code) {
    FichiersAcquis acquis(d, {&d.pointval});
    Table<POINTVAL>& pov = d.pointval;
    // The record buffer is saved and restored around the scan, so the caller's current POINTVAL
    // record is unchanged afterwards.
    const POINTVAL garde = pov.tampon;
    // Codes are stored in capitals: an exact comparison finds them all.
    Vue vue(pov, POV::K_CARTE_DATE,
            {{QStringLiteral("ABSENCE_CODE"), Vue::Egal, CodeAbsenceNormalise(code)}});
    qint32 n = 0;
    int c = vue.ouvrir();
    // Only successful reads are counted; the loop stops at the first other result.
    while (c == FichierOk) {
        c = vue.suivant();
        if (c == FichierOk) ++n;
    }
    const ErreurFichier erreur = vue.erreur();
    vue.fermer();
    pov.tampon = garde;
    // PasDEnregistrement is the normal end of the view. Any other result stores the error, shows
    // standard message 35 and returns -1.
    if (c == PasDEnregistrement) return n;
    d.sauverErreur(erreur);
    d.messageStandard(35, QStringLiteral("POINTVAL"));
    return -1;
}

void CumulAbsences::ajouter(const AbsenceJour& a) {
    if (a.vide()) return;
    const QString code = CodeAbsenceNormalise(a.code);
    // A linear search by normalised code keeps the order codes were first met: CP 420, MAL 420, CP
    // 210 give CP 630 then MAL 420.
    for (auto& [c, minutes] : m_codes)
        if (c == code) {
            minutes += a.duree;
            return;
        }
    m_codes.append({code, qint32(a.duree)});
}

qint32 CumulAbsences::total() const {
    qint32 n = 0;
    for (const auto& [c, minutes] : m_codes)
        n += minutes;
    return n;
}

// Each code is checked against the list given, so a code since removed from it no longer counts.
qint32 CumulAbsences::comptees(const PARAMETRE& p) const {
    qint32 n = 0;
    for (const auto& [c, minutes] : m_codes)
        if (AbsenceComptee(p, c)) n += minutes;
    return n;
}

QString CumulAbsences::texte(bool centiemes) const {
    QStringList parties;
    // Durations have two decimals, and entries are joined by two spaces: 630 minutes are "CP
    // 10.30" in h.mm, or "CP 10.50" with hundredths.
    for (const auto& [c, minutes] : m_codes)
        parties.append(c + QLatin1Char(' ') + QString::number(MinutesEnDecimal(minutes, centiemes), 'f', 2));
    return parties.join(QStringLiteral("  "));
}

QString TexteAbsence(const AbsenceJour& a, bool centiemes) {
    if (a.vide()) return {};
    // MinutesEnTexte pads the hours to two places and trimmed() drops the leading space: 420 gives
    // "CP 7.00".
    return CodeAbsenceNormalise(a.code) + QLatin1Char(' ') + MinutesEnTexte(a.duree, centiemes).trimmed();
}
