#pragma once
#include "employes.h"
#include "essai.h"
#include "reports/pagerapport.h"
#include "reports/parametresrapport.h"
#include "store/donnees.h"

// A small set of employees and day records over the two weeks from Monday 02/03/2026 (ISO weeks
// 10 and 11), with a night shift, an inactive day, a corrected day and day records whose
// employee record is missing:
//   card 7  DUPONT Jean   "+15"  week 10: 478 + 480, an inactive day; week 11: 510 (8 h 30)
//   card 12 MARTIN Paul   "-15"  week 10: 478 + 480 (one corrected); week 11: night 22:00-01:00
//   card 30 BERNARD Luc   (no employee record) week 11: 240
//   card 45 AUBERT Zoé    "000"  one day before the period only; two inactivity periods
void RemplirJeu(Donnees& d);
// Base of a test class whose every case runs on an installation holding that set, on Monday
// 16/03/2026 at 10:30.
class EssaiJeuRapports : public EssaiInstallation {
protected:
    EssaiJeuRapports()
        : EssaiInstallation(QDateTime(QDate(2026, 3, 16), QTime(10, 30))) {}
    void preparer() override { RemplirJeu(d()); }
};
// One employee, card 9999, whose fields are as wide as the record lets them be: the names
// given, the longest rounding labels, two-digit offsets, ten inactivity periods; every day from
// Monday 02/03/2026 to Sunday 05/04/2026 holds 14 punches of two-digit hours (12 h 59 a day),
// Wednesday 04/03 is corrected by hand and Thursday 05/03 inactive.
void RemplirJeuLarge(Donnees& d, const QString& nom, const QString& prenom, const QString& matricule);
// Kind k over the two weeks, every card, in card order.
ParametresRapport Parametres(int sorte);
// What a page shows, a line per row of texts (top to bottom, each row left to right, " | "
// between fields; a check box as [x] or [ ] and its label); frames and rules are left out.
QString LignesDePage(const PageRapport& page);
QString LignesDesPages(const QList<PageRapport>& pages);
// The value printed right after the label on the same row, trimmed; empty when none.
QString ValeurApres(const PageRapport& page, const QString& libelle, int occurrence = 0);
// The last field of the row that holds the label.
QString FinDeRangee(const PageRapport& page, const QString& libelle, int occurrence = 0);

// What the page would not show whole, one line each (empty when every text is seen whole): a
// text wider than its zone, a text printed narrower than the base font when `etroitPermis` is
// false, a text that runs into another on the same row, a text outside the page frame. Widths are
// those of the reports' base font (mesuretexte.h).
QStringList TextesCoupes(const PageRapport& page, bool etroitPermis = false);
