#pragma once

#include "punches/parametresenvigueur.h"
#include "store/records.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>
#include <array>

class Donnees;

// Coded absences: the list kept in PARAMETRE (code, label, whether the minutes count towards the
// weekly threshold) and the absence a day record carries beside its punches. An absence never
// changes the punches nor POV:TOTAL, which stays the time worked.

constexpr int NombreAbsences = 12;
constexpr int LongueurCodeAbsence = 3;
constexpr int LongueurLibelleAbsence = 24;
// What the grid proposes when a code is chosen on a day without a duration: a day of a 35-hour week.
constexpr qint16 DureeAbsenceParDefaut = 420;

// The absence of one day: a blank code is none, and then the duration is 0.
struct AbsenceJour {
    QString code;
    qint16 duree = 0;

    bool vide() const { return code.trimmed().isEmpty(); }
    bool operator==(const AbsenceJour&) const = default;
};
AbsenceJour AbsenceDe(const POINTVAL& r);
// Writes the absence into the day record (a blank code clears the duration).
void PoserAbsence(POINTVAL& r, const AbsenceJour& a);

// One entry of the list.
struct TypeAbsence {
    QString code;
    QString libelle;
    bool compteSeuil = false;

    bool operator==(const TypeAbsence&) const = default;
};
using ListeAbsences = std::array<TypeAbsence, NombreAbsences>;

ListeAbsences ListeAbsencesDe(const PARAMETRE& p);
void EcrireListeAbsences(PARAMETRE& p, const ListeAbsences& liste);
// The filled entries, in list order.
QList<TypeAbsence> TypesAbsence(const PARAMETRE& p);
// Codes compare without regard to case and trailing blanks; -1 when the code is not in the list.
int IndiceAbsence(const PARAMETRE& p, const QString& code);
QString LibelleAbsence(const PARAMETRE& p, const QString& code);
// A code that is not (or no longer) in the list does not count.
bool AbsenceComptee(const PARAMETRE& p, const QString& code);

// The absence minutes of the days given that count towards the weekly threshold: what the
// overtime of a week adds to its rounded worked total. Inactive days count for nothing, as in
// every week total.
int MinutesAbsencesComptees(const PARAMETRE& p, const QList<POINTVAL>& jours);
int MinutesAbsencesComptees(const PARAMETRE& p, const QList<AbsenceJour>& jours);

// What is wrong with a list the operator typed; ligne is the entry (0-based) at fault.
struct VerificationAbsences {
    enum Defaut { Aucun, CodeVide, CodeTropLong, CodeEnDouble, CodeInvalide };
    Defaut defaut = Aucun;
    int ligne = -1;
    bool ok() const { return defaut == Aucun; }
};
// Codes are unique, at most three characters, letters and digits only, never blank beside a
// label. Entries wholly blank are unused.
VerificationAbsences VerifierListeAbsences(const ListeAbsences& liste);
// The message the parameters window shows for it.
QString TexteVerificationAbsences(const VerificationAbsences& v, const ListeAbsences& liste);
// Codes as stored: trimmed and in capitals.
QString CodeAbsenceNormalise(const QString& code);

// The codes of `avant` that `apres` no longer holds.
QStringList CodesRetires(const ListeAbsences& avant, const ListeAbsences& apres);
// How many day records carry the code; -1 when POINTVAL cannot be read (the standard message
// was shown).
qint32 JourneesAvecAbsence(Donnees& donnees, const QString& code);

// The absences met over a week or a period, summed by code, in the order the codes were met.
class CumulAbsences {
public:
    void ajouter(const AbsenceJour& a);
    void ajouter(const POINTVAL& r) { ajouter(AbsenceDe(r)); }
    void vider() { m_codes.clear(); }
    bool vide() const { return m_codes.isEmpty(); }
    qint32 total() const;
    qint32 comptees(const PARAMETRE& p) const;
    const QList<QPair<QString, qint32>>& parCode() const { return m_codes; }
    // "CP 14.00  MAL 7.00", each duration as the reports write it.
    QString texte(bool centiemes) const;

private:
    QList<QPair<QString, qint32>> m_codes;
};

// "CP 7.00" (h.mm, or hours and hundredths); empty for no absence.
QString TexteAbsence(const AbsenceJour& a, bool centiemes = false);
