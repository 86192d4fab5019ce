#pragma once
#include <QList>
#include <QString>
// A row of the print menu's table: the description is shown and used as the report's title; the code sets
// the period rules ("1/5s", "1s", "1/31j", "1/xj" or blank).
struct SorteRapport {
    QString description;
    QString code;
};
// The eight report kinds, in the order of the print menu (kind k is row k - 1).
const QList<SorteRapport>& SortesRapport();
