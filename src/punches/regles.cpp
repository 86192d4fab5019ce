/*
 * Day rules computed from records passed in: grid rounding of entries and exits, building the
 * programme line from the origin line and copying it to the user line, the day a punch belongs to,
 * weekly rounding, the rounding lists of the employee form, and whether an employee is expected on
 * a date.
 */
#include "punches/regles.h"

#include "punches/dates.h"
#include "store/texte1252.h"

#include <algorithm>

namespace {

constexpr int HEURE_MAX = 2879; // 23:59 of the next day

// Decodes each label as UTF-8, so the accented letters of the literals come through.
QStringList liste(std::initializer_list<const char*> libelles) {
    QStringList l;
    for (const char* libelle : libelles)
        l.append(QString::fromUtf8(libelle));
    return l;
}

} // namespace

int PasArrondi(const QString& code) {
    bool ok = false;
    const int pas = code.trimmed().toInt(&ok);
    // " 15 " gives 15; blank, "-5" or "x" give 0.
    return ok && pas > 0 ? pas : 0;
}

RegleArrondi RegleEntree(const PERSONNEL& per) {
    return {PasArrondi(per.ARRONDI_ENTREE), per.TOLERANCE_ENTREE, per.DECALAGE_ENTREE};
}

RegleArrondi RegleSortie(const PERSONNEL& per) {
    return {PasArrondi(per.ARRONDI_SORTIE), per.TOLERANCE_SORTIE, per.DECALAGE_SORTIE};
}

// Both formulas divide with C++'s truncation toward zero on purpose: before 01:00 the
// quotient can be negative and the result must stay what it has always been.
int ArrondiEntree(int t, const RegleArrondi& r) {
    if (r.pas <= 0) return t;
    const int R = r.pas;
    // Example: pas 15, no tolerance or offset, t 487 (08:07): (75 + 486) / 15 = 37, and 37 * 15 -
    // 60 = 495 (08:15). With t 480 the result stays 480.
    return (5 * R + t - 1 - r.tolerance - r.decalage) / R * R - 4 * R + r.decalage;
}

int ArrondiSortie(int t, const RegleArrondi& r) {
    if (r.pas <= 0) return t;
    const int R = r.pas;
    // Example: pas 15, t 1027 (17:07): (75 + 1027) / 15 = 73, and 73 * 15 - 75 = 1020 (17:00).
    return (5 * R + t + r.tolerance - r.decalage) / R * R - 5 * R + r.decalage;
}

int ArrondiEntree(int t, const PERSONNEL& per) {
    return ArrondiEntree(t, RegleEntree(per));
}

int ArrondiSortie(int t, const PERSONNEL& per) {
    return ArrondiSortie(t, RegleSortie(per));
}

int CalculProgramme(POINTVAL& pov, const PERSONNEL& per) {
    int n = 0;
    // n is the number of the last filled origin slot, searched from the end; the loop stops on the
    // first hit.
    for (int i = PointagesParJour; i >= 1 && n == 0; --i)
        if (pov.POINTAGE_ORIGINE[i - 1] >= 0) n = i;
    if (n == 0) return 0;

    // Emptied first, so slots past the copied ones never keep an older value.
    pov.POINTAGE_PROGRAMME.fill(POINTAGE_VIDE);
    const RegleArrondi entree = RegleEntree(per);
    const RegleArrondi sortie = RegleSortie(per);
    int valeurs[PointagesParJour] = {};
    // A gap in the origin line ends the copy; only the copied slots are ordered below, so an
    // empty slot never turns into a made-up punch.
    int copies = 0;
    while (copies < n && pov.POINTAGE_ORIGINE[copies] >= 0) {
        const int t = pov.POINTAGE_ORIGINE[copies];
        // Slots 0, 2, ... take the entry rule and slots 1, 3, ... the exit rule.
        valeurs[copies] = copies % 2 == 0 ? ArrondiEntree(t, entree) : ArrondiSortie(t, sortie);
        ++copies;
    }

    int dernier = -1;
    for (int i = 1; i <= copies; ++i) {
        int& v = valeurs[i - 1];
        // A value past 2879 is pinned low enough to leave room for the punches after it: with 4
        // copies, slot 2 becomes 2877.
        if (v > HEURE_MAX) v = HEURE_MAX - copies + i;
        // Forces strict order, e.g. 480 then 475 becomes 480, 481. A run such as 2879, 2880 is
        // then pulled back to 2878, 2879 by the loop below.
        if (v <= dernier) v = dernier + 1;
        dernier = v;
    }
    // The step above can still push the end of a late line past 2879 (a rounded entry at
    // 2879 followed by an earlier exit); pull the tail back, one minute apart.
    for (int i = copies, plafond = HEURE_MAX; i >= 1 && valeurs[i - 1] > plafond; --i, --plafond)
        valeurs[i - 1] = plafond;

    for (int i = 0; i < copies; ++i)
        pov.POINTAGE_PROGRAMME[i] = static_cast<qint16>(valeurs[i]);
    // Can be below n when the origin line has a gap.
    return copies;
}

quint8 LigneModifiee(const POINTVAL& pov) {
    const auto programme = pov.POINTAGE_PROGRAMME.begin();
    // Compares every one of the PointagesParJour slots, in order.
    const bool egales = std::equal(programme, programme + PointagesParJour, pov.POINTAGE_UTILISATEUR.begin());
    return egales ? 0 : 1;
}

void RafraichirUtilisateur(POINTVAL& pov, int n) {
    // A corrected day (MODIF not 0) keeps its user line, but TOTAL is still recomputed from it.
    if (pov.MODIF == 0)
        std::copy_n(pov.POINTAGE_PROGRAMME.begin(), std::clamp(n, 0, PointagesParJour),
                    pov.POINTAGE_UTILISATEUR.begin());
    pov.TOTAL = TotalDesPaires(pov.POINTAGE_UTILISATEUR);
}

JourPointage JourDuPointage(qint32 date, int heure, const PERSONNEL& per, const POINTVAL* veille) {
    // Both candidates are built up front; the day before sees the time shifted by 1440, so 00:30
    // (30) becomes 1470.
    const JourPointage jourMeme{date, static_cast<qint16>(heure), false};
    const JourPointage laVeille{date - 1, static_cast<qint16>(heure + 1440), true};

    // Punches up to DECALAGE_MINUIT minutes after midnight go to the day before, whatever its
    // record holds.
    if (per.DECALAGE_MINUIT > 0 && heure >= 0 && heure <= per.DECALAGE_MINUIT) return laVeille;
    if (!veille) return jourMeme;

    // c counts the filled origin slots of the day before; dernier keeps the last filled value.
    int c = 0;
    int dernier = 0;
    for (int i = 0; i < PointagesParJour; ++i) {
        if (veille->POINTAGE_ORIGINE[i] >= 0) {
            ++c;
            dernier = veille->POINTAGE_ORIGINE[i];
        }
    }
    if (c == 0) return jourMeme;
    // Example: if the day before ends at 1500 (01:00), a punch at 00:50 (1490) is not later, so it
    // joins the day before.
    if (dernier >= 1440) // the day before already ran past midnight
        return dernier < heure + 1440 ? jourMeme : laVeille;
    // An even count means the day before closed every entry. Otherwise, with a last entry of 1320
    // (22:00) and an extension of 480, a punch at 05:00 gives 1740 - 1320 = 420, which fits, so it
    // goes to the day before.
    if (c % 2 == 0) return jourMeme;
    // An entry left open the evening before: close it if the gap fits the extension.
    return heure + 1440 - dernier > per.EXTENSION ? jourMeme : laVeille;
}

IssuePointage IssueDuPointage(const JourPointage& jour, bool enregistrementExiste) {
    if (jour.veille)
        return enregistrementExiste ? IssuePointage::VeilleExistante : IssuePointage::VeilleACreer;
    return enregistrementExiste ? IssuePointage::JourExistant : IssuePointage::JourACreer;
}

QString TexteIssue(IssuePointage issue) {
    switch (issue) {
    case IssuePointage::VeilleACreer:
        return QStringLiteral("j-1=oui");
    case IssuePointage::VeilleExistante:
        return QStringLiteral("j-1=non");
    case IssuePointage::JourACreer:
        return QStringLiteral("j=oui");
    case IssuePointage::JourExistant:
        return QStringLiteral("j=non");
    }
    return {};
}

qint32 ArrondiSemaine(qint32 total, const QString& code) {
    static const QStringList codes = {"+05", "+10", "+15", "+30", "+60", "-05", "-10", "-15", "-30", "-60"};
    const QString c = SansBlancsFinaux(code);
    // Any code outside the ten listed, "000" and blank included, keeps the total.
    if (!codes.contains(c)) return total;
    // NN is read from the characters after the sign: "+05" gives 5.
    const int n = c.mid(1).toInt();
    if (total % n == 0) return total;
    // Example: total 487 with "+15": 487 / 15 = 32, so (32 + 1) * 15 = 495. With "-15" the result
    // is 480.
    return c.startsWith(u'+') ? (total / n + 1) * n : total / n * n;
}

// Each list is built on its first call and kept for later calls.
const QStringList& ArrondisEntree() {
    static const QStringList l =
        liste({"00 Pas d'arrondi", "05 Arrondi aux 5 minutes supérieures",
               "10 Arrondi aux 10 minutes supérieures", "15 Arrondi aux 15 minutes supérieures",
               "30 Arrondi aux 30 minutes supérieures", "60 Arrondi aux 60 minutes supérieures"});
    return l;
}

const QStringList& ArrondisSortie() {
    static const QStringList l =
        liste({"00 Pas d'arrondi", "05 Arrondi aux 5 minutes inférieures",
               "10 Arrondi aux 10 minutes inférieures", "15 Arrondi aux 15 minutes inférieures",
               "30 Arrondi aux 30 minutes inférieures", "60 Arrondi aux 60 minutes inférieures"});
    return l;
}

const QStringList& ArrondisSemaine() {
    static const QStringList l =
        liste({"000 Pas d'arrondi", "+05 Arrondi aux 5 minutes supérieures",
               "+10 Arrondi aux 10 minutes supérieures", "+15 Arrondi aux 15 minutes supérieures",
               "+30 Arrondi aux 30 minutes supérieures", "+60 Arrondi aux 60 minutes supérieures",
               "-05 Arrondi aux 5 minutes inférieures", "-10 Arrondi aux 10 minutes inférieures",
               "-15 Arrondi aux 15 minutes inférieures", "-30 Arrondi aux 30 minutes inférieures",
               "-60 Arrondi aux 60 minutes inférieures"});
    return l;
}

QString LibelleArrondi(const QStringList& liste, const QString& code) {
    const QString c = SansBlancsFinaux(code);
    // A blank code matches no entry.
    if (c.isEmpty()) return {};
    for (const QString& libelle : liste)
        if (libelle.startsWith(c + u' ')) return libelle;
    return {};
}

int PeriodeInactivite(const PERSONNEL& per, qint32 date) {
    // Bounds are inclusive and the lowest matching index wins.
    for (int i = 0; i < 10; ++i)
        if (per.PERIODE_INACTIVITE_DEBUT[i] <= date && date <= per.PERIODE_INACTIVITE_FIN[i]) return i;
    return -1;
}

bool EstEmbauche(const PERSONNEL& per, qint32 date) {
    // A hire date after the leave date makes every day inactive.
    return per.DATE_EMBAUCHE <= date && date <= per.DATE_DEBAUCHE;
}

bool JourInactif(const PERSONNEL& per, qint32 date) {
    return PeriodeInactivite(per, date) >= 0 || !EstEmbauche(per, date);
}

POINTVAL JourVide(const PERSONNEL& per, qint32 date) {
    POINTVAL pov;
    pov.CARTE = per.CARTE;
    pov.MATRICULE = per.MATRICULE;
    pov.NOM = per.NOM;
    pov.PRENOM = per.PRENOM;
    pov.DATE = date;
    // Fills the week number and its year through the two pointers.
    SemaineDeDate(date, &pov.NUM_SEMAINE, &pov.NUM_ANNEE);
    pov.TOTAL = 0;
    pov.MODIF = 0;
    pov.INACTIF = 0;
    pov.viderPointages();
    return pov;
}
