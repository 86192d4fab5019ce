/*
 * Holds the fixed layout of each keyed file: two names, a local file name ending in .kdb, and a
 * list of keys. Each key has a name, its component columns in order, a flag, and an optional
 * label; the flag is false only for the relation keys. Each description is a function-local static
 * built on the first call and shared by reference afterwards.
 */
#include "store/fichiers.h"

const DescriptionFichier& DescriptionParametre() {
    // An empty key list leaves only the file's own order for reading.
    static const DescriptionFichier d{"PARAMETRE", "PAR", "Parametr.kdb", {}};
    return d;
}

const DescriptionFichier& DescriptionTypModem() {
    static const DescriptionFichier d{
        "TYPMODEM", "TYPMOD", "TypModem.kdb", {{"K_TERMINAL_NOM", {"TERMINAL", "NOM_MODEM"}, true, {}}}};
    return d;
}

const DescriptionFichier& DescriptionPersonnel() {
    // Keys are numbered in list order, as Fichier indexes them: K_CARTE is 0, K_NOM_PRENOM 1,
    // K_MATRICULE 2 and K_RELATION_POINTVAL 3.
    static const DescriptionFichier d{
        "PERSONNEL",
        "PER",
        "Personne.kdb",
        {
            {"K_CARTE", {"CARTE"}, true, "Clé sur nø carte"},
            {"K_NOM_PRENOM", {"NOM", "PRENOM"}, true, "Clé sur nom et prénom"},
            {"K_MATRICULE", {"MATRICULE"}, true, "Clé sur matricule"},
            {"K_RELATION_POINTVAL", {"CARTE", "NOM", "PRENOM", "MATRICULE"}, false, {}},
        }};
    return d;
}

const DescriptionFichier& DescriptionPointVal() {
    // K_RELATION_PERSONNEL uses the same four columns, in the same order, as K_RELATION_POINTVAL
    // of PERSONNEL.
    static const DescriptionFichier d{
        "POINTVAL",
        "POV",
        "PointVal.kdb",
        {
            {"K_CARTE_DATE", {"CARTE", "DATE"}, true, {}},
            {"K_DATE_CARTE", {"DATE", "CARTE"}, true, {}},
            {"K_NOM_DATE", {"NOM", "PRENOM", "DATE"}, true, {}},
            {"K_DATE_NOM", {"DATE", "NOM", "PRENOM"}, true, {}},
            {"K_MAT_DATE", {"MATRICULE", "DATE"}, true, {}},
            {"K_DATE_MAT", {"DATE", "MATRICULE"}, true, {}},
            {"K_RELATION_PERSONNEL", {"CARTE", "NOM", "PRENOM", "MATRICULE"}, false, {}},
        }};
    return d;
}

const DescriptionFichier& DescriptionDateSave() {
    static const DescriptionFichier d{"DATESAVE", "DAT", "DateSave.kdb", {}};
    return d;
}

const DescriptionFichier& DescriptionOnOff() {
    static const DescriptionFichier d{"ONOFF", "ONO", "OnOff.kdb", {}};
    return d;
}

const DescriptionFichier& DescriptionCorrection() {
    // K_CARTE_JOUR ends with NUMERO, so several entries for one card and one day still differ on
    // that key.
    static const DescriptionFichier d{"CORRECTION",
                                      "COR",
                                      "Correct.kdb",
                                      {
                                          {"K_NUMERO", {"NUMERO"}, true, {}},
                                          {"K_CARTE_JOUR", {"CARTE", "JOUR", "NUMERO"}, true, {}},
                                      }};
    return d;
}

const DescriptionFichier& DescriptionReseau() {
    static const DescriptionFichier d{
        "RESEAU", "RES", "Reseau.kdb", {{"K_TERMINAL", {"TERMINAL"}, true, {}}}};
    return d;
}

QString NomOrigine(int generation) {
    // The generation is zero-padded to at least two digits: 3 gives Origin03.txt, 12 gives
    // Origin12.txt and 123 gives Origin123.txt.
    return QStringLiteral("Origin%1.txt").arg(generation, 2, 10, QLatin1Char('0'));
}
