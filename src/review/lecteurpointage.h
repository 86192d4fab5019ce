#pragma once

#include "review/selectionpointage.h"
#include "store/echellechamp.h"
#include "store/fichier.h"
#include "store/lecteurpages.h"
#include "store/records.h"

#include <QList>

// How the punch list reads POINTVAL: through a view in the order of the tab's key that leaves
// out inactive records and the records outside the date and card ranges; the status filter is
// applied to each record read. Every run of rows is read by a view that is closed before the
// run returns, so no read lock outlives it.

struct LignePointage {
    POINTVAL pov;
    Position position;
};
using PagePointage = QList<LignePointage>;

class LecteurPointage : public LecteurPages<LignePointage> {
public:
    LecteurPointage(Table<POINTVAL>& pointval, Table<PERSONNEL>& personnel)
        : LecteurPages(pointval)
        , m_personnel(personnel) {}

    void definirSelection(const SelectionPointage& selection);
    const SelectionPointage& selection() const { return m_selection; }
    int cle() const override { return CleDeLOngletPointage(m_selection.onglet); }

protected:
    int lire(Depart depart, const Position& p, int n, PagePointage* lignes) override;

private:
    bool passe(const POINTVAL& pov);

    Table<PERSONNEL>& m_personnel;
    SelectionPointage m_selection;
    qint16 m_carteLue = -1;
    int m_nombreLu = 0;
};

// The scroll bar's thumb over the first field of the tab's key: the date, the card, or the name.
class EchellePointage : public EchelleChamp<POINTVAL> {
public:
    EchellePointage() = default;
    EchellePointage(int cle, const POINTVAL& premier, const POINTVAL& dernier);
};
