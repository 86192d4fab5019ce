#pragma once

#include "review/selectionpointage.h"
#include "store/fichier.h"
#include "store/records.h"

#include <QList>

// How the punch list reads POINTVAL: through a view in the order of the tab's key that leaves
// out inactive records and the records outside the date and card ranges, a page at a time,
// forward or backward from a record; the status filter is applied to each record read. Every
// page is read by a view that is closed before the page returns, so no read lock outlives it.

struct LignePointage {
    POINTVAL pov;
    Position position;
};
using PagePointage = QList<LignePointage>;

class LecteurPointage {
public:
    LecteurPointage(Table<POINTVAL>& pointval, Table<PERSONNEL>& personnel)
        : m_pointval(pointval)
        , m_personnel(personnel) {}

    void definirSelection(const SelectionPointage& selection);
    const SelectionPointage& selection() const { return m_selection; }
    int cle() const { return CleDeLOngletPointage(m_selection.onglet); }

    // Each read returns 0 or the engine code of a failure other than the end of the view; the
    // page holds what could be read.
    int premierePage(int n, PagePointage* page);
    int dernierePage(int n, PagePointage* page);
    // n rows from the record p on (p included when it passes); near the end rows before it
    // fill the page. *indice gets the first row at or after p.
    int pageDepuis(const Position& p, int n, PagePointage* page, int* indice = nullptr);
    // n rows from the first row whose key is at or after the values of `valeurs`.
    int pageDepuisCle(const POINTVAL& valeurs, int n, PagePointage* page, int* indice = nullptr);
    // Up to n rows after p, or before p, in order (p excluded).
    int apres(const Position& p, int n, PagePointage* lignes);
    int avant(const Position& p, int n, PagePointage* lignes);
    // The first and last rows that pass; false when none does.
    bool extremites(POINTVAL* premier, POINTVAL* dernier, int* code);

    // Records read by the last operation (for the benchmark and tests).
    qint64 lus() const { return m_lus; }

private:
    enum class Depart { Debut, Fin, Apres, Avant, DepuisInclus, Cle };
    int lire(Depart depart, const Position& p, int n, PagePointage* lignes);
    bool passe(const POINTVAL& pov);
    int completerAvant(int n, PagePointage* page);

    Table<POINTVAL>& m_pointval;
    Table<PERSONNEL>& m_personnel;
    SelectionPointage m_selection;
    qint16 m_carteLue = -1;
    int m_nombreLu = 0;
    qint64 m_lus = 0;
};

// The scroll bar's thumb: 100 key values interpolated between the first and the last row that
// pass, on the first component of the key (the date, the card, or the name letter by letter).
class EchellePointage {
public:
    static constexpr int Etapes = 100;

    EchellePointage() = default;
    EchellePointage(int cle, const POINTVAL& premier, const POINTVAL& dernier);

    int etape(const POINTVAL& pov) const;
    // A record holding the key value of step k (other fields cleared).
    POINTVAL valeurs(int etape) const;

private:
    double valeur(const POINTVAL& pov) const;

    int m_cle = 0;
    QString m_prefixe;
    double m_debut = 0;
    double m_fin = 0;
};
