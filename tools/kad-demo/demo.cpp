/*
 * Builds demonstration data: a fixed staff of six spread over terminals 1 to 3, a parameter
 * record, personnel records and synthetic punch lines. Parametre fills the 16 terminal slots,
 * taking numbers from Telephone. Personnel turns an Employe into a PERSONNEL with fixed rounding,
 * counts and a hire date derived from today's serial date. Pointages produces, for one terminal,
 * four punches per employee per past working day, sorted by time.
 */
#include "demo.h"

#include "punches/dates.h"

#include <algorithm>

namespace demo {

const QList<Employe>& Employes() {
    static const QList<Employe> employes = {
        {42, "DUPONT", "Jean", 1},  {57, "MARTIN", "Zoé", 1},     {118, "LEFÈVRE", "Amélie", 2},
        {203, "GARCIA", "Luis", 2}, {311, "BERNARD", "Chloé", 3}, {412, "PETIT", "Hugo", 3},
    };
    return employes;
}

QString Telephone(int terminal) {
    // Only terminals 2 and 3 have numbers; any other gives an empty string.
    switch (terminal) {
    case 2:
        return QStringLiteral("0140506070");
    case 3:
        return QStringLiteral("0388990011");
    default:
        return {};
    }
}

PARAMETRE Parametre(const PARAMETRE& actuel) {
    PARAMETRE p = actuel;
    // Ports and modem are always overwritten; the message and display lines only when blank.
    p.PORTLOCAL = 1;
    p.PORTMODEM = 2;
    p.NOM_MODEM = QStringLiteral("Modem Hayes standard");
    if (p.MESSAGEGENERALDEFAUT.trimmed().isEmpty())
        p.MESSAGEGENERALDEFAUT = QStringLiteral("Bonjour ! Badgez svp");
    if (p.AFFICHAGELIGNE1.trimmed().isEmpty()) p.AFFICHAGELIGNE1 = QStringLiteral("D");
    if (p.AFFICHAGELIGNE2.trimmed().isEmpty()) p.AFFICHAGELIGNE2 = QStringLiteral("N");
    const QStringList noms = {QStringLiteral("Accueil"), QStringLiteral("Atelier"),
                              QStringLiteral("Entrepôt")};
    // Slots 1 to 3 are active and named after noms; slots 4 to 16 are inactive with empty names.
    for (int n = 1; n <= 16; ++n) {
        p.TERMINAL[n - 1] = n <= 3 ? 1 : 0;
        p.TELEPHONE[n - 1] = Telephone(n);
        p.IDENTIFICATION[n - 1] = n <= 3 ? noms.at(n - 1) : QString();
        p.USEMESSAGEDEFAUT[n - 1] = 1;
    }
    return p;
}

PERSONNEL Personnel(const Employe& e, qint32 aujourdhui) {
    PERSONNEL per;
    per.CARTE = static_cast<qint16>(e.carte);
    // Zero-padded to ten digits: card 42 gives "0000000042".
    per.MATRICULE = QStringLiteral("%1").arg(e.carte, 10, 10, QLatin1Char('0'));
    per.NOM = QString::fromUtf8(e.nom);
    per.PRENOM = QString::fromUtf8(e.prenom);
    per.EXTENSION = 600;
    per.NOMBRE = 4;
    per.ARRONDI_ENTREE = QStringLiteral("00");
    per.ARRONDI_SORTIE = QStringLiteral("00");
    per.ARRONDI_SEMAINE = QStringLiteral("000");
    // Hired on 1 January of the year before today, with the leaving date far ahead.
    per.DATE_EMBAUCHE = DateSerie(1, 1, AnneeDe(aujourdhui) - 1);
    per.DATE_DEBAUCHE = DateSerie(31, 12, 2099);
    per.AUTORISATION.fill(1);
    return per;
}

QStringList Pointages(int terminal, qint32 aujourdhui, int jours) {
    QList<qint32> dates;
    // Walks back from yesterday, skipping days whose JourSemaine is 0 or 6, until jours dates are
    // found; the 8 * jours bound stops the search. prepend keeps the dates ascending.
    for (qint32 d = aujourdhui - 1; dates.size() < jours && d > aujourdhui - 8 * jours; --d)
        if (JourSemaine(d) != 0 && JourSemaine(d) != 6) dates.prepend(d);
    QStringList lignes;
    for (qint32 date : dates) {
        QList<std::pair<int, int>> jour; // minutes, card
        for (const Employe& e : Employes()) {
            if (e.terminal != terminal) continue;
            // A few minutes around the office hours, the same for the same card and day.
            const int graine = e.carte * 31 + date;
            // The offset (graine * (rang + 3)) % 11 - 5 lies in -5..+5 for a non-negative seed: a
            // seed of 100 at rank 0 gives 300 % 11 = 3, so 8:00 becomes 7:58.
            const auto autour = [&](int heure, int rang) { return heure + (graine * (rang + 3)) % 11 - 5; };
            for (const auto& [rang, heure] :
                 {std::pair{0, 8 * 60}, {1, 12 * 60}, {2, 13 * 60 + 30}, {3, 17 * 60 + 30}})
                jour.append({autour(heure, rang), e.carte});
        }
        // Pairs sort by minutes, then card, so lines from all employees come out in time order.
        std::sort(jour.begin(), jour.end());
        for (const auto& [minutes, carte] : jour)
            lignes << QStringLiteral("%1,%2,%3.%4")
                          .arg(carte, 4, 10, QLatin1Char('0'))
                          .arg(DateEnTexte(date))
                          .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                          .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    return lignes;
}

} // namespace demo
