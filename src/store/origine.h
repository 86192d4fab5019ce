#pragma once

#include <QFile>
#include <QString>

// One line of the raw punch file, its fields taken by position:
// columns 1-5 card and ",", 6-16 date and ",", 17-22 time and ",", 23-24 terminal.
struct ORIGINE {
    QString CARTE;    // text 5, e.g. "0042,"
    QString DATE;     // text 11, e.g. "05/03/2008,"
    QString HEURE;    // text 6, e.g. "07.58,"
    QString TERMINAL; // text 2, e.g. "03"

    // A line cut short leaves the missing fields short or empty: the import's range checks
    // then skip it.
    static ORIGINE depuisLigne(const QString& ligne);
};

constexpr int LONGUEUR_LIGNE_ORIGINE = 24;

// The 24-character line of a punch: 0042,05/03/2008,07.58,03.
QString LigneOrigine(int carte, int jour, int mois, int annee, int heure, int minute, int terminal);

// The raw punch text file: lines of 24 characters ended by CR LF, appended by the transfer and
// read from first to last by the import.
class FichierOrigine {
public:
    explicit FichierOrigine(const QString& chemin = {})
        : m_fichier(chemin) {}
    void changerChemin(const QString& chemin);
    QString chemin() const { return m_fichier.fileName(); }

    // Opens for reading and appending, creating the file when missing.
    bool ouvrir();
    void fermer();
    bool estOuvert() const { return m_fichier.isOpen(); }

    // Appends one line (cut or blank-padded to 24 characters) with CR LF.
    bool ajouter(const QString& ligne);
    // Flushes appended lines to the disk itself, so that no punch exists only in memory.
    bool synchroniser();

    // Reading from the first line: next line into ligne; false at the end.
    bool debut();
    bool suivante(ORIGINE& ligne);
    bool suivante(QString& ligne);

    QString erreur() const { return m_erreur; }

private:
    QFile m_fichier;
    QString m_erreur;
};
