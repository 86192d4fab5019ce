#pragma once

#include "store/echellechamp.h"
#include "store/fichier.h"
#include "store/lecteurpages.h"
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

class LecteurPersonnel : public LecteurPages<LignePersonnel> {
public:
    explicit LecteurPersonnel(Table<PERSONNEL>& table)
        : LecteurPages(table) {}

    void definirCle(int cle) { m_cle = cle; }
    int cle() const override { return m_cle; }

protected:
    int lire(Depart depart, const Position& p, int n, PagePersonnel* lignes) override;

private:
    int m_cle = 0;
};

// The scroll bar's thumb over the key of the order: the card, the name or the employee number.
class EchelleCle : public EchelleChamp<PERSONNEL> {
public:
    EchelleCle() = default;
    EchelleCle(int cle, const PERSONNEL& premier, const PERSONNEL& dernier);
};

// Employees authorised on terminal n (index n - 1), over the whole file.
int CompterAutorisations(Table<PERSONNEL>& table, std::array<int, 16>* comptes);
// "Pointeuses/Employés:" then, for each terminal in use, two blanks, its number, "/" and its
// count; at most 200 characters.
QString LigneComptage(const PARAMETRE& par, const std::array<int, 16>& comptes);

// What a character typed on the name tab does: go one row down when the selected surname
// starts with it, else go to the first surname at or after it.
bool LocalisateurDescend(const QString& nomSelectionne, QChar caractere);
