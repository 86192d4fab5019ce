#pragma once

#include "employes.h"
#include "store/donnees.h"

#include <QtTest>

// Employees and day records written straight into the files, for the print menu's tests.
inline void AjouterEmploye(Donnees& d, qint16 carte, const char* nom, const char* prenom,
                           const char* matricule) {
    FichiersAcquis fichiers(d, {&d.personnel});
    d.personnel.tampon =
        Employe(carte, QString::fromUtf8(nom), QString::fromUtf8(prenom), QString::fromUtf8(matricule));
    QCOMPARE(d.personnel.ajouter(), 0);
}

// A day with one pair of punches, entree to sortie (minutes), and its total.
inline void AjouterJour(Donnees& d, qint16 carte, const char* nom, const char* prenom, const char* matricule,
                        const char* date, qint16 entree, qint16 sortie) {
    FichiersAcquis fichiers(d, {&d.pointval});
    const PERSONNEL per =
        Employe(carte, QString::fromUtf8(nom), QString::fromUtf8(prenom), QString::fromUtf8(matricule));
    d.pointval.tampon = AvecPointages(per, D(QString::fromLatin1(date)), {entree, sortie}, Lignes::Toutes, 0);
    QCOMPARE(d.pointval.ajouter(), 0);
}
