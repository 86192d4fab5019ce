#pragma once

#include "store/erreurs.h"
#include "store/fichier.h"

#include <QList>
#include <algorithm>
#include <type_traits>
#include <utility>

// The record of a row of a paged list. A row is the record read and its position, in that
// order (LignePointage, LignePersonnel).
template <class Ligne> const auto& EnregistrementDe(const Ligne& ligne) {
    const auto& [enregistrement, position] = ligne;
    (void)position;
    return enregistrement;
}

// How a list that holds only the rows it shows reads its file: a page at a time, in the order of
// one key, from either end, around a record or from key values. Each list's reader says how it
// reads a run of rows from where it starts (lire); the pages are made of those runs here, the
// same way for every list.
template <class Ligne> class LecteurPages {
public:
    using Enregistrement = std::remove_cvref_t<decltype(EnregistrementDe(std::declval<const Ligne&>()))>;
    using Page = QList<Ligne>;

    explicit LecteurPages(Table<Enregistrement>& table)
        : m_table(table) {}
    virtual ~LecteurPages() = default;

    // The key whose order the rows follow.
    virtual int cle() const = 0;

    // Each read returns 0 or the engine code of a failure other than the end of the rows; the
    // page holds what could be read. A page is short only when the rows are.
    int premierePage(int n, Page* page) {
        m_lus = 0;
        page->clear();
        return lireEnOrdre(Depart::Debut, {}, n, page);
    }
    int dernierePage(int n, Page* page) {
        m_lus = 0;
        page->clear();
        return lireEnOrdre(Depart::Fin, {}, n, page);
    }
    // n rows from the record p on (p included when it is a row); near the end, rows before it
    // fill the page; past the last row, the last page. *indice gets the first row at or after p.
    int pageDepuis(const Position& p, int n, Page* page, int* indice = nullptr) {
        m_lus = 0;
        page->clear();
        return autour(lireEnOrdre(Depart::DepuisInclus, p, n, page), n, page, indice);
    }
    // The same from the first row whose key is at or after the values of `valeurs`.
    int pageDepuisCle(const Enregistrement& valeurs, int n, Page* page, int* indice = nullptr) {
        m_lus = 0;
        page->clear();
        m_table.tampon = valeurs;
        return autour(lireEnOrdre(Depart::Cle, {}, n, page), n, page, indice);
    }
    // Up to n rows after p, or before p, in order (p excluded), added to *lignes.
    int apres(const Position& p, int n, Page* lignes) {
        m_lus = 0;
        return lireEnOrdre(Depart::Apres, p, n, lignes);
    }
    int avant(const Position& p, int n, Page* lignes) {
        m_lus = 0;
        return lireEnOrdre(Depart::Avant, p, n, lignes);
    }
    // The first and the last row; false when there is none (*code: a failure other than the end).
    bool bornes(Ligne* premiere, Ligne* derniere, int* code) {
        m_lus = 0;
        Page a, b;
        *code = lireEnOrdre(Depart::Debut, {}, 1, &a);
        if (*code != FichierOk || a.isEmpty()) return false;
        *code = lireEnOrdre(Depart::Fin, {}, 1, &b);
        if (*code != FichierOk || b.isEmpty()) return false;
        *premiere = a.first();
        *derniere = b.first();
        return true;
    }
    bool extremites(Enregistrement* premier, Enregistrement* dernier, int* code) {
        Ligne a, b;
        if (!bornes(&a, &b, code)) return false;
        *premier = EnregistrementDe(a);
        *dernier = EnregistrementDe(b);
        return true;
    }

    // What the code of a failed read stands for: the file's own error when it is that one, else
    // the code alone (a view keeps its error to itself).
    ErreurFichier erreur(int code) const {
        return m_table.erreur().code == code ? m_table.erreur() : ErreurFichier::de(code);
    }

    // Records read by the last operation, rows or not (for the benchmark and tests).
    qint64 lus() const { return m_lus; }

protected:
    enum class Depart { Debut, Fin, Apres, Avant, DepuisInclus, Cle };
    // Up to n rows from where the departure says, added to *lignes in the order they are read:
    // forward from the first record, from the one after p, from p itself or from the key values
    // in the file's buffer; backward from the last record or from the one before p. Every record
    // read counts in m_lus. 0 at the end of the rows.
    virtual int lire(Depart depart, const Position& p, int n, Page* lignes) = 0;

    // The row in the file's buffer.
    Ligne ligneLue() const { return {m_table.tampon, m_table.position()}; }

    Table<Enregistrement>& m_table;
    qint64 m_lus = 0;

private:
    int lireEnOrdre(Depart depart, const Position& p, int n, Page* lignes) {
        if (n <= 0) return FichierOk;
        Page lues;
        const int code = lire(depart, p, n, &lues);
        if (depart == Depart::Fin || depart == Depart::Avant) std::reverse(lues.begin(), lues.end());
        lignes->append(lues);
        return code;
    }

    // After reading forward from a record or key values: past the last row the last page, near
    // the end rows before fill the page.
    int autour(int code, int n, Page* page, int* indice) {
        if (code != FichierOk) return code;
        if (page->isEmpty()) {
            code = lireEnOrdre(Depart::Fin, {}, n, page);
            if (indice) *indice = int(page->size()) - 1;
            return code;
        }
        const qsizetype lues = page->size();
        if (lues < n) {
            Page debut;
            code = lireEnOrdre(Depart::Avant, page->first().position, n - int(lues), &debut);
            debut.append(*page);
            *page = debut;
        }
        if (indice) *indice = int(page->size() - lues);
        return code;
    }
};
