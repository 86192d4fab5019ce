/*
 * Shared helpers for the tests: they build employee and day records in memory, write them into
 * files the caller holds (failing the test on refusal), and read them back.
 */
#include "employes.h"

#include "punches/dates.h"
#include "punches/journees.h"
#include "punches/regles.h"
#include "store/donnees.h"

#include <QDate>
#include <QTest>
#include <algorithm>

qint32 D(const QString& jjmmaaaa) {
    return DateDe(QDate::fromString(jjmmaaaa, QStringLiteral("dd/MM/yyyy")));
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

POINTVAL AvecPointages(const PERSONNEL& per, qint32 date, const QList<int>& heures, Lignes lignes,
                       int terminal) {
    POINTVAL pov = JourVide(per, date);
    // Punches beyond PointagesParJour are dropped.
    for (qsizetype i = 0; i < heures.size() && i < PointagesParJour; ++i) {
        const auto h = static_cast<qint16>(heures[i]);
        pov.POINTAGE_UTILISATEUR[i] = h;
        // In Utilisateur mode the origin, programme and terminal slots stay as JourVide left them.
        if (lignes == Lignes::Utilisateur) continue;
        pov.POINTAGE_ORIGINE[i] = pov.POINTAGE_PROGRAMME[i] = h;
        pov.TERMINAL[i] = static_cast<quint8>(terminal);
    }
    // The total comes from the user line, which both modes fill.
    pov.TOTAL = TotalDesPaires(pov.POINTAGE_UTILISATEUR);
    return pov;
}

void Ajouter(Donnees& d, const PERSONNEL& per) {
    d.personnel.tampon = per;
    QCOMPARE(d.personnel.ajouter(), int(FichierOk));
}

void Ajouter(Donnees& d, const POINTVAL& pov) {
    d.pointval.tampon = pov;
    QCOMPARE(d.pointval.ajouter(), int(FichierOk));
}

POINTVAL Relire(Donnees& d, qint16 carte, qint32 date) {
    // When the read fails the buffer is not returned; an empty record is given instead.
    return LireJournee(d.pointval, carte, date) == FichierOk ? d.pointval.tampon : POINTVAL{};
}

QList<int> CartesEmployes(Donnees& d) {
    QList<int> cartes;
    // Holds the employee file while the loop below reads it.
    FichiersAcquis acquis(d, {&d.personnel});
    d.personnel.positionnerDebut();
    while (d.personnel.suivant() == FichierOk)
        cartes.append(d.personnel.tampon.CARTE);
    // Sorted, so callers get ascending cards whatever order the file yields.
    std::sort(cartes.begin(), cartes.end());
    return cartes;
}
