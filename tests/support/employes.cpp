#include "employes.h"

#include "punches/dates.h"
#include "punches/regles.h"

qint32 D(const QString& jjmmaaaa) {
    return TexteEnDate(jjmmaaaa);
}

PERSONNEL Employe(int carte, const QString& nom, const QString& prenom, const QString& matricule) {
    PERSONNEL per;
    per.CARTE = static_cast<qint16>(carte);
    per.NOM = nom;
    per.PRENOM = prenom;
    per.MATRICULE =
        matricule.isEmpty() ? QStringLiteral("%1").arg(carte, 10, 10, QLatin1Char('0')) : matricule;
    per.EXTENSION = 600;
    per.NOMBRE = 4;
    per.ARRONDI_ENTREE = per.ARRONDI_SORTIE = QStringLiteral("00");
    per.ARRONDI_SEMAINE = QStringLiteral("000");
    per.DATE_EMBAUCHE = D(QStringLiteral("01/01/2000"));
    per.DATE_DEBAUCHE = D(QStringLiteral("31/12/2099"));
    per.AUTORISATION.fill(1);
    return per;
}

POINTVAL AvecPointages(const PERSONNEL& per, qint32 date, std::initializer_list<int> heures) {
    POINTVAL pov = JourVide(per, date);
    int i = 0;
    for (int h : heures) {
        pov.POINTAGE_ORIGINE[i] = pov.POINTAGE_PROGRAMME[i] = pov.POINTAGE_UTILISATEUR[i] =
            static_cast<qint16>(h);
        pov.TERMINAL[i] = 3;
        ++i;
    }
    pov.TOTAL = TotalDesPaires(pov.POINTAGE_UTILISATEUR);
    return pov;
}
