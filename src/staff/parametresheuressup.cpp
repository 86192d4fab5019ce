/*
 * Turns the overtime entries of the parameters window and the employee's own threshold between
 * their stored minutes and rates and the texts typed and shown. Durations go through
 * LireDureeHebdo and DureeHebdoEnTexte, rates through LireTaux. AppliquerHeuresSup checks all four
 * entries before writing any, so a refusal leaves the record untouched. ExplicationHeuresSup words
 * the rules that ReglesPour derives from a record.
 */
#include "staff/parametresheuressup.h"

#include "punches/dates.h"
#include "punches/heuressup.h"

namespace {

bool LireTaux(const QString& texte, int* taux) {
    // A trailing "%" is allowed: " 25 % " reads 25.
    QString t = texte.trimmed();
    if (t.endsWith(u'%')) t.chop(1);
    t = t.trimmed();
    // At most three characters, then at most TauxMaximal: "200" passes, "201" and "1000" do not.
    if (t.isEmpty() || t.size() > 3) return false;
    // isDigit also takes digits of other scripts; the code-point test keeps only 0 to 9.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > '9') return false;
    *taux = t.toInt();
    // *taux is written before the range test, so a refused 250 still lands in it.
    return *taux <= TauxMaximal;
}

} // namespace

QString DureeHebdoEnTexte(int minutes) {
    // Example: 2100 gives "35.00", 510 gives "8.30".
    return QStringLiteral("%1.%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

bool LireDureeHebdo(const QString& texte, int* minutes) {
    QString t = texte.trimmed();
    // Typed as a clock shows it, read as the rest of Kad's durations.
    t.replace(u':', u'.');
    int valeur = 0;
    // Besides the 99.59 limit given to LireHeuresMinutes, the text before the first dot may have
    // at most two characters.
    if (!LireHeuresMinutes(t, 99 * 60 + 59, &valeur) || t.section(u'.', 0, 0).size() > 2) return false;
    *minutes = valeur;
    return true;
}

SaisieHeuresSup SaisieDe(const PARAMETRE& p) {
    // Rates are shown as plain integers: 25 gives "25".
    return {DureeHebdoEnTexte(p.SEUIL_HEBDO), DureeHebdoEnTexte(p.BANDE1_DUREE),
            QString::number(p.BANDE1_TAUX), QString::number(p.BANDE2_TAUX)};
}

QString AppliquerHeuresSup(const SaisieHeuresSup& s, PARAMETRE& p, ChampHeuresSup* champ) {
    const auto refus = [champ](ChampHeuresSup c, const QString& texte) {
        if (champ) *champ = c;
        return texte;
    };
    int seuil = 0, bande1 = 0, taux1 = 0, taux2 = 0;
    // The threshold must be above zero; the first band may be 0.00.
    if (!LireDureeHebdo(s.seuil, &seuil) || seuil <= 0)
        return refus(ChampHeuresSup::Seuil,
                     QStringLiteral("Seuil hebdomadaire : valeur refusée. Tapez une durée de 0.01 à 99.59 en "
                                    "heures.minutes, par exemple 35.00."));
    if (!LireDureeHebdo(s.bande1, &bande1))
        return refus(
            ChampHeuresSup::Bande1,
            QStringLiteral("Durée de la 1re tranche : valeur refusée. Tapez une durée de 0.00 à 99.59 "
                           "en heures.minutes, par exemple 8.00."));
    if (!LireTaux(s.taux1, &taux1))
        return refus(ChampHeuresSup::Taux1,
                     QStringLiteral("Majoration de la 1re tranche : valeur refusée. Tapez un pourcentage "
                                    "entier de 0 à 200, par exemple 25."));
    if (!LireTaux(s.taux2, &taux2))
        return refus(ChampHeuresSup::Taux2,
                     QStringLiteral("Majoration au-delà : valeur refusée. Tapez un pourcentage entier de 0 à "
                                    "200, par exemple 50."));
    // Reached only when all four entries passed, so p changes all at once or not at all.
    p.SEUIL_HEBDO = qint16(seuil);
    p.BANDE1_DUREE = qint16(bande1);
    p.BANDE1_TAUX = quint8(taux1);
    p.BANDE2_TAUX = quint8(taux2);
    if (champ) *champ = ChampHeuresSup::Aucun;
    return QString();
}

QString ExplicationHeuresSup(const PARAMETRE& p) {
    // Built with a default employee record, so the text gives the rules ReglesPour derives from p
    // and that record.
    const ReglesHeuresSup r = ReglesPour(p, PERSONNEL{});
    // The first arg fills %1 and %2, the next two %3 and %4; the "%" after them stays as typed.
    return QStringLiteral(
               "Chaque semaine (du lundi au dimanche), le total arrondi de la semaine compte en heures "
               "normales jusqu'à %1 ; les %2 heures suivantes sont majorées de %3 %, les heures au-delà de "
               "%4 %.\n"
               "Les absences qui comptent dans le seuil (onglet Absences) prennent les premières heures de "
               "la semaine : les heures travaillées atteignent les tranches d'autant plus tôt.\n"
               "Un employé à temps partiel peut avoir son propre seuil (fiche du personnel) : il remplace "
               "celui-ci, et ses tranches commencent à son seuil. Ses heures complémentaires (entre son "
               "seuil et la durée légale) sont donc comptées dans la 1re tranche, sans taux propre.")
        .arg(DureeHebdoEnTexte(r.seuil), DureeHebdoEnTexte(r.bande1))
        .arg(r.taux1)
        .arg(r.taux2);
}

bool LireSeuilPersonnel(const QString& texte, qint16* seuil) {
    int minutes = 0;
    // 0 is accepted here, where AppliquerHeuresSup refuses it for the installation's threshold.
    if (!LireDureeHebdo(texte, &minutes)) return false;
    *seuil = qint16(minutes);
    return true;
}

QString SeuilPersonnelEnTexte(qint16 seuil) {
    // 0 or less shows an empty entry, the form's way of leaving the installation's threshold.
    return seuil > 0 ? DureeHebdoEnTexte(seuil) : QString();
}

QString MessageSeuilPersonnel() {
    return QStringLiteral("Seuil hebdomadaire : valeur refusée. Tapez une durée de 0.01 à 99.59 en "
                          "heures.minutes, par exemple 24.00, ou laissez vide pour le seuil des paramètres.");
}
