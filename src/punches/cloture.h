#pragma once

#include "store/records.h"

struct Chemins;

#include <QString>

// The closed pay period: the day records up to PAR:DATE_CLOTURE (0: nothing closed) are paid
// and no longer change, neither in the correction grid nor by an import.

// Whether day `jour` lies in the closed period.
bool JourClos(const PARAMETRE& parametre, qint32 jour);
inline bool JourClos(qint32 dateCloture, qint32 jour) {
    return dateCloture > 0 && jour <= dateCloture;
}

// "Période close jusqu'au 30/11/2026"; empty when nothing is closed.
QString TextePeriodeClose(qint32 dateCloture);

// PAR:DATE_CLOTURE as the parameters file holds it now, read through a session of its own so
// that no window's record buffer moves; 0 when nothing is closed or the file cannot be read.
qint32 LireDateCloture(const Chemins& chemins);
