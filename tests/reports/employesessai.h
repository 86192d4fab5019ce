#pragma once

#include "punches/dates.h"
#include "store/donnees.h"

#include <QtTest>

// Employees and day records written straight into the files, for the print menu's tests.
inline void AjouterEmploye(Donnees& d, qint16 carte, const char* nom, const char* prenom,
                           const char* matricule) {
    d.acquerir(d.personnel);
    PERSONNEL& per = d.personnel.tampon;
    per = PERSONNEL{};
    per.CARTE = carte;
    per.NOM = QString::fromUtf8(nom);
    per.PRENOM = QString::fromUtf8(prenom);
    per.MATRICULE = QString::fromUtf8(matricule);
    per.ARRONDI_ENTREE = QStringLiteral("00");
    per.ARRONDI_SORTIE = QStringLiteral("00");
    per.ARRONDI_SEMAINE = QStringLiteral("000");
    const int code = d.personnel.ajouter();
    d.liberer(d.personnel);
    QCOMPARE(code, 0);
}

// A day with one pair of user punches, entree to sortie (minutes), and its total.
inline void AjouterJour(Donnees& d, qint16 carte, const char* nom, const char* prenom, const char* matricule,
                        const char* date, qint16 entree, qint16 sortie) {
    d.acquerir(d.pointval);
    POINTVAL& pov = d.pointval.tampon;
    pov = POINTVAL{};
    pov.viderPointages();
    pov.CARTE = carte;
    pov.NOM = QString::fromUtf8(nom);
    pov.PRENOM = QString::fromUtf8(prenom);
    pov.MATRICULE = QString::fromUtf8(matricule);
    pov.DATE = TexteEnDate(QString::fromLatin1(date));
    SemaineDeDate(pov.DATE, &pov.NUM_SEMAINE, &pov.NUM_ANNEE);
    for (auto* ligne : {&pov.POINTAGE_ORIGINE, &pov.POINTAGE_PROGRAMME, &pov.POINTAGE_UTILISATEUR}) {
        (*ligne)[0] = entree;
        (*ligne)[1] = sortie;
    }
    pov.TOTAL = qint16(sortie - entree);
    const int code = d.pointval.ajouter();
    d.liberer(d.pointval);
    QCOMPARE(code, 0);
}
