#include "punches/pointagebrut.h"

#include "punches/dates.h"

#include <QDate>

namespace {

// The number written by the digits of a piece of the line; -1 when it is empty or holds
// anything else (blank, sign, letter).
int Nombre(QStringView texte) {
    if (texte.isEmpty()) return -1;
    int n = 0;
    for (QChar c : texte) {
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QStringView Morceau(const QString& champ, int premier, int longueur) {
    // Characters numbered from 1, as the line layout counts them; a short field gives a short
    // (or empty) piece, which Nombre refuses when it is empty.
    return QStringView(champ).mid(premier - 1, longueur);
}

} // namespace

PointageBrut LirePointageBrut(const ORIGINE& ligne) {
    PointageBrut p;
    p.carte = Nombre(Morceau(ligne.CARTE, 1, 4));

    const int jour = Nombre(Morceau(ligne.DATE, 1, 2));
    const int mois = Nombre(Morceau(ligne.DATE, 4, 2));
    const int annee = Nombre(Morceau(ligne.DATE, 7, 4));
    p.date = annee > 0 && QDate::isValid(annee, mois, jour) ? DateSerie(jour, mois, annee) : 0;

    const int heures = Nombre(Morceau(ligne.HEURE, 1, 2));
    const int minutes = Nombre(Morceau(ligne.HEURE, 4, 2));
    p.heure = heures >= 0 && minutes >= 0 && minutes <= 59 ? heures * 60 + minutes : -1;

    p.terminal = Nombre(Morceau(ligne.TERMINAL, 1, 2));
    return p;
}

bool PointageValide(const PointageBrut& p, qint32 aujourdhui) {
    const qint32 debut = DateSerie(1, 1, AnneeDe(aujourdhui) - 1);
    return p.carte >= 1 && p.carte <= 9999 && p.heure >= 0 && p.heure <= 1439 && p.terminal >= 1 &&
           p.terminal <= 16 && p.date != 0 && p.date >= debut && p.date <= aujourdhui + 30;
}
