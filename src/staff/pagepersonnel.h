#pragma once

#include "store/fichier.h"
#include "store/records.h"

#include <QList>
#include <QString>
#include <array>

// How the employee list reads PERSONNEL: only the rows it shows, a page at a time, in the
// order of one key, around a record or a key value. All reads go through the file's buffer.

struct LignePersonnel {
    PERSONNEL per;
    Position position;
};
using PagePersonnel = QList<LignePersonnel>;

class LecteurPersonnel {
public:
    explicit LecteurPersonnel(Table<PERSONNEL>& table)
        : m_table(table) {}

    void definirCle(int cle) { m_cle = cle; }
    int cle() const { return m_cle; }

    // Every read returns 0, or the engine code of a failure other than the end of the file;
    // the page holds what could be read. A page is short only when the file is.
    int premierePage(int n, PagePersonnel* page);
    int dernierePage(int n, PagePersonnel* page);
    // n rows from the record p on; near the end, rows before it fill the page. *indice gets
    // the row of p in the page.
    int pageDepuis(const Position& p, int n, PagePersonnel* page, int* indice = nullptr);
    // n rows from the first record whose key is at or after the values of `valeurs` (the last
    // page when there is none). *indice gets the row of that record.
    int pageDepuisCle(const PERSONNEL& valeurs, int n, PagePersonnel* page, int* indice = nullptr);

    // Up to n records after p (excluded), in order; up to n records before p, in order.
    int apres(const Position& p, int n, PagePersonnel* lignes);
    int avant(const Position& p, int n, PagePersonnel* lignes);

    // The first and last records of the order; false when the file is empty. *code gets the
    // engine code of a failure other than the end of the file.
    bool extremites(PERSONNEL* premier, PERSONNEL* dernier, int* code);

private:
    int lire(bool arriere, int n, PagePersonnel* lignes);
    int completerAvant(int n, PagePersonnel* page);

    Table<PERSONNEL>& m_table;
    int m_cle = 0;
};

// The scroll bar's thumb: 100 key values interpolated between the first and the last key of
// the order, numerically for cards and character by character for names and employee numbers.
class EchelleCle {
public:
    static constexpr int Etapes = 100;

    EchelleCle() = default;
    EchelleCle(int cle, const PERSONNEL& premier, const PERSONNEL& dernier);

    // Step 0 to 99 of a record's key.
    int etape(const PERSONNEL& per) const;
    // A record holding the key value of step k (other fields cleared).
    PERSONNEL valeurs(int etape) const;

private:
    double valeur(const PERSONNEL& per) const;

    int m_cle = 0;
    QString m_prefixe; // common start of the first and last texts, upper-cased
    double m_debut = 0;
    double m_fin = 0;
};

// Employees authorised on terminal n (index n - 1), over the whole file.
int CompterAutorisations(Table<PERSONNEL>& table, std::array<int, 16>* comptes);
// "Pointeuses/Employés:" then, for each terminal in use, two blanks, its number, "/" and its
// count; at most 200 characters.
QString LigneComptage(const PARAMETRE& par, const std::array<int, 16>& comptes);

// What a character typed on the name tab does: go one row down when the selected surname
// starts with it, else go to the first surname at or after it.
bool LocalisateurDescend(const QString& nomSelectionne, QChar caractere);
