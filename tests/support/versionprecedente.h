/*
 * Builds, as plain values, the records the previous version's installation holds, and copies that
 * installation's .kdb files into a test's Data directory. Every builder dates its records from the
 * one constant Lundi, so the staff, their three days of punches, the correction and the save dates
 * all fall on the same three serial days. Journees builds its days from Personnel, so a change to
 * the staff list changes the days as well. CopierDans reads the directory that
 * KAD_VERSION_PRECEDENTE names.
 */
#pragma once

#include "store/records.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// What the installation under tests/data/version-precedente holds: the records the previous
// version wrote there, built here once for its writing and for the tests that read it back. Only
// the fields that version knew are set; any later field keeps its default.
namespace versionprecedente {

// Copies the files into the Data directory `data` (made when missing), writable like any data
// file; false when one could not be copied.
inline bool CopierDans(const QString& data) {
    // The result is not checked: a directory that cannot be made shows up as a failed copy below.
    QDir().mkpath(data);
    const QDir source(QStringLiteral(KAD_VERSION_PRECEDENTE));
    for (const QString& nom : source.entryList({QStringLiteral("*.kdb")}, QDir::Files)) {
        const QString cible = data + QLatin1Char('/') + nom;
        // QFile::copy does not overwrite an existing file, so an earlier copy is removed first;
        // without this, a second call into the same directory would return false.
        QFile::remove(cible);
        if (!QFile::copy(source.filePath(nom), cible)) return false;
        // The copy keeps the source's permissions, which may be read-only; these make the file
        // writable by its owner.
        QFile::setPermissions(cible,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

// 02/11/2026 to 04/11/2026 as serial days (0 is 28/12/1800).
constexpr qint32 Lundi = 82489;

inline PARAMETRE Parametre() {
    PARAMETRE p;
    p.POSITIONSOMMAIRE = 1;
    p.PORTLOCAL = 1;
    p.PORTMODEM = 2;
    p.NOM_MODEM = QStringLiteral("Modem Hayes standard");
    p.MESSAGEGENERALDEFAUT = QStringLiteral("Bonjour ! Badgez svp");
    // Terminals are indexed from 0: the first three are switched on and use the default message.
    for (int n = 0; n < 3; ++n) {
        p.TERMINAL[size_t(n)] = 1;
        p.USEMESSAGEDEFAUT[size_t(n)] = 1;
    }
    p.TELEPHONE[1] = QStringLiteral("0140506070");
    p.IDENTIFICATION[0] = QStringLiteral("Accueil");
    p.IDENTIFICATION[1] = QStringLiteral("Entrepôt");
    p.MESSAGEGENERAL[2] = QStringLiteral("Réunion à 14h");
    p.AFFICHAGELIGNE1 = QStringLiteral("D");
    p.AFFICHAGELIGNE2 = QStringLiteral("N");
    p.TABCORRECTION = 2;
    p.TABPERSONNEL = 1;
    return p;
}

inline TYPMODEM TypModem() {
    TYPMODEM t;
    t.NOM_MODEM = QStringLiteral("Modem Hayes standard");
    t.TERMINAL = QStringLiteral("KT2200");
    t.COMMANDE[0] = QStringLiteral("ATZ");
    t.REPONSE[0] = QStringLiteral("OK");
    return t;
}

inline QList<PERSONNEL> Personnel() {
    QList<PERSONNEL> liste;
    // Cards 42, 57 and 118 are the ones the other builders refer to: 57 gets the midnight shift
    // and the corrected day, 118 an inactivity period.
    const struct {
        qint16 carte;
        const char* nom;
        const char* prenom;
    } employes[] = {{42, "DUPONT", "Jean"}, {57, "MARTIN", "Zoé"}, {118, "LEFÈVRE", "Amélie"}};
    for (const auto& e : employes) {
        PERSONNEL per;
        per.CARTE = e.carte;
        // The matricule is the card number padded with zeros to ten digits: 42 gives 0000000042,
        // the same form Correction writes out for card 57.
        per.MATRICULE = QStringLiteral("%1").arg(e.carte, 10, 10, QLatin1Char('0'));
        per.NOM = QString::fromUtf8(e.nom);
        per.PRENOM = QString::fromUtf8(e.prenom);
        per.PREMIER_POINTAGE = Lundi;
        per.DERNIER_POINTAGE = Lundi + 2;
        per.EXTENSION = 600;
        per.NOMBRE = 4;
        per.DECALAGE_MINUIT = qint16(e.carte == 57 ? 120 : 0);
        per.ARRONDI_ENTREE = QStringLiteral("05");
        per.ARRONDI_SORTIE = QStringLiteral("00");
        per.TOLERANCE_ENTREE = 3;
        per.MESSAGE = QStringLiteral("Bienvenue");
        per.PREMIER_JOUR = Lundi;
        per.DERNIER_JOUR = Lundi + 2;
        per.ARRONDI_SEMAINE = QStringLiteral("015");
        per.DATE_EMBAUCHE = Lundi - 400;
        per.DATE_DEBAUCHE = Lundi + 30000;
        if (e.carte == 118) {
            per.PERIODE_INACTIVITE_DEBUT[0] = Lundi + 10;
            per.PERIODE_INACTIVITE_FIN[0] = Lundi + 20;
        }
        per.AUTORISATION.fill(1);
        liste.append(per);
    }
    return liste;
}

inline QList<POINTVAL> Journees() {
    QList<POINTVAL> liste;
    for (const PERSONNEL& per : Personnel()) {
        for (qint32 jour = Lundi; jour <= Lundi + 2; ++jour) {
            POINTVAL pov;
            pov.viderPointages();
            pov.CARTE = per.CARTE;
            pov.MATRICULE = per.MATRICULE;
            pov.NOM = per.NOM;
            pov.PRENOM = per.PRENOM;
            pov.DATE = jour;
            pov.NUM_SEMAINE = 45;
            pov.NUM_ANNEE = 2026;
            // The offset changes with card and day, so no two days are alike. Card 42 on the
            // second day gives 42 % 7 + 1 = 1, so its punches are 481, 720, 810 and 1049.
            const qint16 decalage = qint16(per.CARTE % 7 + (jour - Lundi));
            const qint16 heures[] = {qint16(480 + decalage), 720, 810, qint16(1050 - decalage)};
            for (size_t i = 0; i < 4; ++i) {
                pov.POINTAGE_ORIGINE[i] = heures[i];
                pov.POINTAGE_PROGRAMME[i] = heures[i];
                pov.POINTAGE_UTILISATEUR[i] = heures[i];
                pov.TERMINAL[i] = 2;
            }
            // TOTAL is the sum of the two intervals: for the case above, 239 + 239 = 478.
            pov.TOTAL = qint16(heures[1] - heures[0] + heures[3] - heures[2]);
            // One day carries a user's change to its last punch. Only POINTAGE_UTILISATEUR moves,
            // TOTAL follows it and MODIF marks it. Card 57 on the second day has offset 57 % 7 + 1
            // = 2, so its exit goes from 1048 to 1080 and TOTAL from 476 to 508.
            if (per.CARTE == 57 && jour == Lundi + 1) {
                pov.POINTAGE_UTILISATEUR[3] = 1080;
                pov.TOTAL = qint16(pov.TOTAL + 1080 - heures[3]);
                pov.MODIF = 1;
            }
            liste.append(pov);
        }
    }
    return liste;
}

inline CORRECTION Correction() {
    CORRECTION c;
    c.NUMERO = 1;
    c.DATE = Lundi + 2;
    c.HEURE = 9 * 3600;
    c.OPERATEUR = QStringLiteral("paie");
    c.NATURE = CORRECTION::Grille;
    c.CARTE = 57;
    c.MATRICULE = QStringLiteral("0000000057");
    c.NOM = QStringLiteral("MARTIN");
    c.PRENOM = QStringLiteral("Zoé");
    // This is the same card and day as the modified day in Journees.
    c.JOUR = Lundi + 1;
    // Both punch arrays are empty, so the correction carries no punch values.
    c.POINTAGE_AVANT.fill(POINTAGE_VIDE);
    c.POINTAGE_APRES.fill(POINTAGE_VIDE);
    return c;
}

inline RESEAU Reseau() {
    RESEAU r;
    r.TERMINAL = 3;
    r.HOTE = QStringLiteral("192.0.2.7");
    r.PORT = 4001;
    r.PROTOCOLE = RESEAU::Rfc2217;
    return r;
}

inline DATESAVE DateSave() {
    DATESAVE d;
    d.DATEAUTO = Lundi + 2;
    d.DATEMANU = Lundi;
    return d;
}

} // namespace versionprecedente
