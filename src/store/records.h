#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// Record layouts of the keyed files. Each record lists its fields, in layout order, through
// champs(): the engine, the layout check and the tests all walk the same list, so a field can
// never be stored under one name and read under another.
//
// Visitor protocol (V is any type with these members):
//   v.u8(nom, quint8&)   v.i16(nom, qint16&)   v.i32(nom, qint32&)   v.date(nom, qint32&)
//   v.texte(nom, QString&, n)
//   v.u8s(nom, std::array<quint8, N>&)   v.i16s(nom, std::array<qint16, N>&)
//   v.dates(nom, std::array<qint32, N>&)   v.textes(nom, std::array<QString, N>&, n)
// Texts hold at most n characters without trailing blanks. Array element n of the layouts
// (numbered from 1) is index n - 1 here.

constexpr qint16 POINTAGE_VIDE = -9999;
// Punches a day record holds at most: slots 1 to 14 of its punch lines, in pairs.
constexpr int PointagesParJour = 14;

struct PARAMETRE {
    quint8 POSITIONSOMMAIRE = 0;
    quint8 PORTLOCAL = 0;
    quint8 PORTMODEM = 0;
    QString NOM_MODEM;
    QString MESSAGEGENERALDEFAUT;
    std::array<quint8, 16> TERMINAL{};
    std::array<QString, 16> TELEPHONE;
    std::array<QString, 16> IDENTIFICATION;
    std::array<quint8, 16> USEMESSAGEDEFAUT{};
    std::array<QString, 16> MESSAGEGENERAL;
    QString AFFICHAGELIGNE1;
    QString AFFICHAGELIGNE2;
    quint8 TABCORRECTION = 0;
    quint8 TABPERSONNEL = 0;
    qint32 DATE_CLOTURE = 0;   // last day of the closed pay period, 0 when nothing is closed
    qint16 SEUIL_HEBDO = 2100; // minutes of the week paid at the normal rate
    qint16 BANDE1_DUREE = 480; // minutes of the first overtime band
    quint8 BANDE1_TAUX = 25;   // per cent added in the first band
    quint8 BANDE2_TAUX = 50;   // per cent added beyond it
    // The absence codes offered in the correction grid, with their labels and whether their
    // minutes count towards the weekly threshold (1) or not (0); a blank code is an unused entry.
    std::array<QString, 12> ABSENCE_CODE{"CP", "MAL", "RTT", "REC", "ANJ", "FOR"};
    std::array<QString, 12> ABSENCE_LIBELLE{
        "Congé payé", "Maladie", "RTT", "Récupération", "Absence non justifiée", "Formation"};
    std::array<quint8, 12> ABSENCE_SEUIL{1, 0, 1, 1, 0, 1};

    template <class S, class V> static void champs(S& r, V& v) {
        v.u8("POSITIONSOMMAIRE", r.POSITIONSOMMAIRE);
        v.u8("PORTLOCAL", r.PORTLOCAL);
        v.u8("PORTMODEM", r.PORTMODEM);
        v.texte("NOM_MODEM", r.NOM_MODEM, 60);
        v.texte("MESSAGEGENERALDEFAUT", r.MESSAGEGENERALDEFAUT, 32);
        v.u8s("TERMINAL", r.TERMINAL);
        v.textes("TELEPHONE", r.TELEPHONE, 20);
        v.textes("IDENTIFICATION", r.IDENTIFICATION, 20);
        v.u8s("USEMESSAGEDEFAUT", r.USEMESSAGEDEFAUT);
        v.textes("MESSAGEGENERAL", r.MESSAGEGENERAL, 32);
        v.texte("AFFICHAGELIGNE1", r.AFFICHAGELIGNE1, 1);
        v.texte("AFFICHAGELIGNE2", r.AFFICHAGELIGNE2, 1);
        v.u8("TABCORRECTION", r.TABCORRECTION);
        v.u8("TABPERSONNEL", r.TABPERSONNEL);
        v.date("DATE_CLOTURE", r.DATE_CLOTURE);
        v.i16("SEUIL_HEBDO", r.SEUIL_HEBDO);
        v.i16("BANDE1_DUREE", r.BANDE1_DUREE);
        v.u8("BANDE1_TAUX", r.BANDE1_TAUX);
        v.u8("BANDE2_TAUX", r.BANDE2_TAUX);
        v.textes("ABSENCE_CODE", r.ABSENCE_CODE, 3);
        v.textes("ABSENCE_LIBELLE", r.ABSENCE_LIBELLE, 24);
        v.u8s("ABSENCE_SEUIL", r.ABSENCE_SEUIL);
    }
    bool operator==(const PARAMETRE&) const = default;
};

struct TYPMODEM {
    QString NOM_MODEM;
    QString TERMINAL;
    std::array<QString, 30> COMMANDE;
    std::array<QString, 30> REPONSE;

    template <class S, class V> static void champs(S& r, V& v) {
        v.texte("NOM_MODEM", r.NOM_MODEM, 60);
        v.texte("TERMINAL", r.TERMINAL, 7);
        v.textes("COMMANDE", r.COMMANDE, 60);
        v.textes("REPONSE", r.REPONSE, 60);
    }
    bool operator==(const TYPMODEM&) const = default;
};

struct PERSONNEL {
    qint16 CARTE = 0;
    QString MATRICULE;
    QString NOM;
    QString PRENOM;
    qint32 PREMIER_POINTAGE = 0;
    qint32 DERNIER_POINTAGE = 0;
    qint16 EXTENSION = 0;
    quint8 NOMBRE = 0;
    qint16 DECALAGE_MINUIT = 0;
    QString ARRONDI_ENTREE;
    QString ARRONDI_SORTIE;
    quint8 TOLERANCE_ENTREE = 0;
    quint8 TOLERANCE_SORTIE = 0;
    quint8 DECALAGE_ENTREE = 0;
    quint8 DECALAGE_SORTIE = 0;
    QString MESSAGE;
    qint32 PREMIER_JOUR = 0;
    qint32 DERNIER_JOUR = 0;
    QString ARRONDI_SEMAINE;
    qint32 DATE_EMBAUCHE = 0;
    qint32 DATE_DEBAUCHE = 0;
    std::array<qint32, 10> PERIODE_INACTIVITE_DEBUT{};
    std::array<qint32, 10> PERIODE_INACTIVITE_FIN{};
    std::array<quint8, 16> AUTORISATION{};
    qint16 SEUIL_HEBDO = 0; // own weekly threshold in minutes; 0: the installation's

    template <class S, class V> static void champs(S& r, V& v) {
        v.i16("CARTE", r.CARTE);
        v.texte("MATRICULE", r.MATRICULE, 10);
        v.texte("NOM", r.NOM, 20);
        v.texte("PRENOM", r.PRENOM, 15);
        v.date("PREMIER_POINTAGE", r.PREMIER_POINTAGE);
        v.date("DERNIER_POINTAGE", r.DERNIER_POINTAGE);
        v.i16("EXTENSION", r.EXTENSION);
        v.u8("NOMBRE", r.NOMBRE);
        v.i16("DECALAGE_MINUIT", r.DECALAGE_MINUIT);
        v.texte("ARRONDI_ENTREE", r.ARRONDI_ENTREE, 2);
        v.texte("ARRONDI_SORTIE", r.ARRONDI_SORTIE, 2);
        v.u8("TOLERANCE_ENTREE", r.TOLERANCE_ENTREE);
        v.u8("TOLERANCE_SORTIE", r.TOLERANCE_SORTIE);
        v.u8("DECALAGE_ENTREE", r.DECALAGE_ENTREE);
        v.u8("DECALAGE_SORTIE", r.DECALAGE_SORTIE);
        v.texte("MESSAGE", r.MESSAGE, 16);
        v.date("PREMIER_JOUR", r.PREMIER_JOUR);
        v.date("DERNIER_JOUR", r.DERNIER_JOUR);
        v.texte("ARRONDI_SEMAINE", r.ARRONDI_SEMAINE, 3);
        v.date("DATE_EMBAUCHE", r.DATE_EMBAUCHE);
        v.date("DATE_DEBAUCHE", r.DATE_DEBAUCHE);
        v.dates("PERIODE_INACTIVITE_DEBUT", r.PERIODE_INACTIVITE_DEBUT);
        v.dates("PERIODE_INACTIVITE_FIN", r.PERIODE_INACTIVITE_FIN);
        v.u8s("AUTORISATION", r.AUTORISATION);
        v.i16("SEUIL_HEBDO", r.SEUIL_HEBDO);
    }
    bool operator==(const PERSONNEL&) const = default;
};

struct POINTVAL {
    qint16 CARTE = 0;
    QString MATRICULE;
    QString NOM;
    QString PRENOM;
    qint32 DATE = 0;
    quint8 NUM_SEMAINE = 0;
    qint16 NUM_ANNEE = 0;
    qint16 TOTAL = 0;
    quint8 MODIF = 0;
    quint8 INACTIF = 0;
    std::array<quint8, 20> TERMINAL{};
    std::array<qint16, 20> POINTAGE_ORIGINE{};
    std::array<qint16, 20> POINTAGE_PROGRAMME{};
    std::array<qint16, 20> POINTAGE_UTILISATEUR{};
    QString ABSENCE_CODE;     // blank: no absence that day; else a code of PAR:ABSENCE_CODE
    qint16 ABSENCE_DUREE = 0; // minutes

    // Empties the three punch lines (every slot -9999) and sets the terminals to 1.
    void viderPointages() {
        POINTAGE_ORIGINE.fill(POINTAGE_VIDE);
        POINTAGE_PROGRAMME.fill(POINTAGE_VIDE);
        POINTAGE_UTILISATEUR.fill(POINTAGE_VIDE);
        TERMINAL.fill(1);
    }

    template <class S, class V> static void champs(S& r, V& v) {
        v.i16("CARTE", r.CARTE);
        v.texte("MATRICULE", r.MATRICULE, 10);
        v.texte("NOM", r.NOM, 20);
        v.texte("PRENOM", r.PRENOM, 15);
        v.date("DATE", r.DATE);
        v.u8("NUM_SEMAINE", r.NUM_SEMAINE);
        v.i16("NUM_ANNEE", r.NUM_ANNEE);
        v.i16("TOTAL", r.TOTAL);
        v.u8("MODIF", r.MODIF);
        v.u8("INACTIF", r.INACTIF);
        v.u8s("TERMINAL", r.TERMINAL);
        v.i16s("POINTAGE_ORIGINE", r.POINTAGE_ORIGINE);
        v.i16s("POINTAGE_PROGRAMME", r.POINTAGE_PROGRAMME);
        v.i16s("POINTAGE_UTILISATEUR", r.POINTAGE_UTILISATEUR);
        v.texte("ABSENCE_CODE", r.ABSENCE_CODE, 3);
        v.i16("ABSENCE_DUREE", r.ABSENCE_DUREE);
    }
    bool operator==(const POINTVAL&) const = default;
};

struct DATESAVE {
    qint32 DATEAUTO = 0;
    qint32 DATEMANU = 0;

    template <class S, class V> static void champs(S& r, V& v) {
        v.date("DATEAUTO", r.DATEAUTO);
        v.date("DATEMANU", r.DATEMANU);
    }
    bool operator==(const DATESAVE&) const = default;
};

struct ONOFF {
    quint8 TEST = 0;

    template <class S, class V> static void champs(S& r, V& v) { v.u8("TEST", r.TEST); }
    bool operator==(const ONOFF&) const = default;
};

// One entry of the correction log: a day record's user line and total as they were before and
// after one write of the correction grid or one delete request. Entries are only ever added.
struct CORRECTION {
    // Cloture and Reouverture: a pay period closed up to JOUR, or the one closed up to JOUR
    // reopened; no card, the reason of a reopening in MATRICULE, NOM and PRENOM (MotifCorrection).
    // Absence: a write of the grid that changed the day's absence (its punches may have changed too).
    enum Nature : quint8 { Grille = 1, Effacement = 2, Cloture = 3, Reouverture = 4, Absence = 5 };

    qint32 NUMERO = 0; // running number, 1 for the first entry
    qint32 DATE = 0;   // day of the change
    qint32 HEURE = 0;  // seconds from midnight
    QString OPERATEUR; // login name of the session
    quint8 NATURE = 0;
    qint16 CARTE = 0;
    QString MATRICULE;
    QString NOM;
    QString PRENOM;
    qint32 JOUR = 0; // the day record's POV:DATE
    qint16 TOTAL_AVANT = 0;
    qint16 TOTAL_APRES = 0;
    std::array<qint16, PointagesParJour> POINTAGE_AVANT{};
    std::array<qint16, PointagesParJour> POINTAGE_APRES{};

    template <class S, class V> static void champs(S& r, V& v) {
        v.i32("NUMERO", r.NUMERO);
        v.date("DATE", r.DATE);
        v.i32("HEURE", r.HEURE);
        v.texte("OPERATEUR", r.OPERATEUR, 32);
        v.u8("NATURE", r.NATURE);
        v.i16("CARTE", r.CARTE);
        v.texte("MATRICULE", r.MATRICULE, 10);
        v.texte("NOM", r.NOM, 20);
        v.texte("PRENOM", r.PRENOM, 15);
        v.date("JOUR", r.JOUR);
        v.i16("TOTAL_AVANT", r.TOTAL_AVANT);
        v.i16("TOTAL_APRES", r.TOTAL_APRES);
        v.i16s("POINTAGE_AVANT", r.POINTAGE_AVANT);
        v.i16s("POINTAGE_APRES", r.POINTAGE_APRES);
    }
    bool operator==(const CORRECTION&) const = default;
};

// How a terminal is reached over the network, through a serial device server: one record per
// terminal so reached, kept apart from PARAMETRE so that its layout stays as every version
// reads it. A terminal in use without a record here is reached as before (local or modem).
struct RESEAU {
    enum Protocole : quint8 { Brut = 0, Rfc2217 = 1 };

    quint8 TERMINAL = 0; // terminal number, 2 to 16
    QString HOTE;        // host name or address of the device server
    qint32 PORT = 0;     // its TCP port, 1 to 65535
    quint8 PROTOCOLE = Brut;

    template <class S, class V> static void champs(S& r, V& v) {
        v.u8("TERMINAL", r.TERMINAL);
        v.texte("HOTE", r.HOTE, 60);
        v.i32("PORT", r.PORT);
        v.u8("PROTOCOLE", r.PROTOCOLE);
    }
    bool operator==(const RESEAU&) const = default;
};
