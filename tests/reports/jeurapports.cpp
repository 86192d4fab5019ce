/*
 * Builds the data sets the report tests run on and reads generated report pages back as text for
 * them to check. RemplirJeu and RemplirJeuLarge acquire the personnel and day-record files, write
 * employees and days through Ajouter, then release the files in the reverse order. Parametres
 * gives the settings of one kind of report over the fixed two weeks. Rangees groups a page's texts
 * and check boxes into rows by the top of their zone; LignesDePage, ValeurApres and FinDeRangee
 * all read pages through it. TextesCoupes measures each text in the base font to list what is
 * clipped, narrowed, outside the frame or overlapping.
 */
#include "jeurapports.h"

#include "employes.h"
#include "punches/dates.h"
#include "reports/mesuretexte.h"
#include "reports/moteurrapport.h"
#include "reports/sortesrapport.h"

#include <QMap>
#include <QTest>
#include <algorithm>

namespace {

// Hired at the start of 2020, rounding his weeks by `semaine`.
PERSONNEL Embauche2020(PERSONNEL per, const QString& semaine) {
    per.ARRONDI_SEMAINE = semaine;
    // Every day record is dated 2026, so a 2020 hiring date lies before all of them; `per` is
    // taken by value, so the caller's record is left unchanged.
    per.DATE_EMBAUCHE = D("01/01/2020");
    return per;
}

} // namespace

void RemplirJeu(Donnees& d) {
    // Both files stay acquired for every Ajouter below and are released at the end, day records
    // first.
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
    const PERSONNEL dupont = Embauche2020(Employe(7, "DUPONT", "Jean", "M0007"), "+15");
    const PERSONNEL martin = Embauche2020(Employe(12, "MARTIN", "Paul", "M0012"), "-15");
    const PERSONNEL bernard = Embauche2020(Employe(30, "BERNARD", "Luc", "B0030"), "+60");
    PERSONNEL aubert = Embauche2020(Employe(45, "AUBERT", "Zoé", "M0045"), "000");
    aubert.ARRONDI_ENTREE = QStringLiteral("15");
    aubert.ARRONDI_SORTIE = QStringLiteral("05");
    aubert.TOLERANCE_ENTREE = 5;
    aubert.DECALAGE_SORTIE = 10;
    aubert.DECALAGE_MINUIT = 90;
    aubert.PERIODE_INACTIVITE_DEBUT[0] = D("01/02/2026");
    aubert.PERIODE_INACTIVITE_FIN[0] = D("14/02/2026");
    aubert.PERIODE_INACTIVITE_DEBUT[1] = D("20/04/2026");
    aubert.PERIODE_INACTIVITE_FIN[1] = D("24/04/2026");
    // BERNARD is kept out of this loop, so his day record has no employee record behind it, which
    // the tests depend on.
    for (const PERSONNEL& p : {dupont, martin, aubert}) { // BERNARD's record is missing
        Ajouter(d, p);
    }

    // DUPONT: 08:00-12:00 13:00-16:58 (478) and 08:00-12:00 13:00-17:00 (480) in week 10, an
    // inactive Thursday, 08:00-12:00 13:00-17:30 (510) in week 11.
    Ajouter(d, AvecPointages(dupont, D("02/03/2026"), {480, 720, 780, 1018}, Lignes::Toutes, 0));
    Ajouter(d, AvecPointages(dupont, D("03/03/2026"), {480, 720, 780, 1020}, Lignes::Toutes, 0));
    // AvecPointages has no inactive flag, so the day is built first and flagged before it is
    // written.
    POINTVAL inactif = AvecPointages(dupont, D("05/03/2026"), {480, 780}, Lignes::Toutes, 0);
    inactif.INACTIF = 1;
    Ajouter(d, inactif);
    Ajouter(d, AvecPointages(dupont, D("11/03/2026"), {480, 720, 780, 1050}, Lignes::Toutes, 0));

    // MARTIN: the same 478 and 480 in week 10, the second one corrected by hand (origin 07:52);
    // in week 11 a night from 22:00 to 01:00 the next morning (1500), 180 minutes.
    Ajouter(d, AvecPointages(martin, D("02/03/2026"), {480, 720, 780, 1018}, Lignes::Toutes, 0));
    POINTVAL corrige = AvecPointages(martin, D("04/03/2026"), {480, 720, 780, 1020}, Lignes::Toutes, 0);
    // 472 is 07:52, kept as the punch's origin while the day itself still counts 480 (08:00).
    corrige.POINTAGE_ORIGINE[0] = 472;
    corrige.POINTAGE_PROGRAMME[0] = 480;
    corrige.MODIF = 1;
    Ajouter(d, corrige);
    Ajouter(d, AvecPointages(martin, D("13/03/2026"), {1320, 1500}, Lignes::Toutes, 0));

    // BERNARD, without an employee record: 08:00-12:00 on Monday of week 11.
    Ajouter(d, AvecPointages(bernard, D("09/03/2026"), {480, 720}, Lignes::Toutes, 0));

    // AUBERT: only a day before the period.
    Ajouter(d, AvecPointages(aubert, D("27/02/2026"), {480, 720}, Lignes::Toutes, 0));

    d.liberer(d.pointval);
    d.liberer(d.personnel);
}

void RemplirJeuLarge(Donnees& d, const QString& nom, const QString& prenom, const QString& matricule) {
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
    // Card 9999 is Parametres' carteFin, so this employee falls inside the report's card range.
    PERSONNEL per = Embauche2020(Employe(9999, nom, prenom, matricule), "+60");
    per.MATRICULE = matricule;
    per.ARRONDI_ENTREE = QStringLiteral("60");
    per.ARRONDI_SORTIE = QStringLiteral("60");
    per.TOLERANCE_ENTREE = per.TOLERANCE_SORTIE = 59;
    per.DECALAGE_ENTREE = per.DECALAGE_SORTIE = 59;
    per.NOMBRE = 14;
    // 1439 is 23:59, the last minute of a day.
    per.DECALAGE_MINUIT = 1439;
    per.EXTENSION = 1439;
    // Ten periods of 18 days, 20 days apart: the first runs 10/10 to 28/10/2026, and each of the
    // others starts two days after the previous one ends.
    for (int i = 0; i < 10; ++i) {
        per.PERIODE_INACTIVITE_DEBUT[i] = D("10/10/2026") + 20 * i;
        per.PERIODE_INACTIVITE_FIN[i] = D("28/10/2026") + 20 * i;
    }
    Ajouter(d, per);
    // The 35 day writes, from 02/03 to 05/04 inclusive, are batched; viderLot returns the batch's
    // result, which must be FichierOk.
    d.pointval.commencerLot();
    // D gives a day number, so ++date moves forward one calendar day.
    for (qint32 date = D("02/03/2026"); date <= D("05/04/2026"); ++date) {
        // Seven pairs: 400 + 4 × 90 + 10 + 9 = 779 minutes, 12 h 59 a day.
        POINTVAL v = AvecPointages(
            per, date, {600, 1000, 1010, 1100, 1110, 1200, 1210, 1300, 1310, 1400, 1410, 1420, 1430, 1439},
            Lignes::Toutes, 0);
        // Each flag takes the comparison's result, so only 04/03 is marked as corrected and only
        // 05/03 as inactive.
        v.MODIF = date == D("04/03/2026");
        v.INACTIF = date == D("05/03/2026");
        Ajouter(d, v);
    }
    QCOMPARE(d.pointval.viderLot(), int(FichierOk));
    d.liberer(d.pointval);
    d.liberer(d.personnel);
}

// The title is derived from p.sorte, so SorteDeNumero has to run first; the name and matricule
// bounds are wide enough for every employee in the set to pass.
ParametresRapport Parametres(int sorte) {
    ParametresRapport p;
    SorteDeNumero(sorte, &p.sorte);
    p.tri = TriRapport::Carte;
    p.carteDebut = 1;
    p.carteFin = 9999;
    p.nomDebut = QStringLiteral("A");
    p.nomFin = QStringLiteral("ZZZZZZZZZZZZZZZZZZZZ");
    p.matriculeDebut = QStringLiteral("0");
    p.matriculeFin = QStringLiteral("ZZZZZZZZZZ");
    p.titre = Texte(p.sorte);
    p.dateDebut = D("02/03/2026");
    // Kind 8 covers week 10 only (02/03 to 08/03); every other kind covers both weeks, up to
    // 15/03.
    p.dateFin = sorte == 8 ? D("08/03/2026") : D("15/03/2026");
    return p;
}

namespace {

struct Champ {
    int x;
    QString texte;
};

// Rows are keyed by the zone's top, and QMap keeps its keys sorted, so rows come out top to
// bottom; any other kind of element is skipped. Texts are trimmed, but a check box's label is not.
QMap<int, QList<Champ>> Rangees(const PageRapport& page) {
    QMap<int, QList<Champ>> rangees;
    for (const ElementPage& e : page.elements) {
        if (e.sorte == ElementPage::Texte)
            rangees[e.zone.top()].append({e.zone.left(), e.texte.trimmed()});
        else if (e.sorte == ElementPage::CaseACocher)
            rangees[e.zone.top()].append(
                {e.zone.left(), (e.coche ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + e.texte});
    }
    // A stable sort keeps drawing order for fields that share a left edge.
    for (QList<Champ>& r : rangees)
        std::stable_sort(r.begin(), r.end(), [](const Champ& a, const Champ& b) { return a.x < b.x; });
    return rangees;
}

} // namespace

QString LignesDePage(const PageRapport& page) {
    QString sortie;
    const auto rangees = Rangees(page);
    for (const QList<Champ>& r : rangees) {
        QStringList textes;
        for (const Champ& c : r)
            textes.append(c.texte);
        sortie += textes.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    }
    return sortie;
}

QString LignesDesPages(const QList<PageRapport>& pages) {
    QString sortie;
    for (qsizetype i = 0; i < pages.size(); ++i)
        sortie += QStringLiteral("=== page %1\n").arg(i + 1) + LignesDePage(pages[i]);
    return sortie;
}

// Matches are counted across the rows in order, and the post-decrement makes occurrence 0 the
// first match, 1 the second. A label that is the last field of its row is never matched, since a
// value has to follow it.
QString ValeurApres(const PageRapport& page, const QString& libelle, int occurrence) {
    const auto rangees = Rangees(page);
    for (const QList<Champ>& r : rangees)
        for (qsizetype i = 0; i + 1 < r.size(); ++i)
            if (r[i].texte == libelle && occurrence-- == 0) return r[i + 1].texte;
    return {};
}

// If the label is itself the row's last field, the label is returned.
QString FinDeRangee(const PageRapport& page, const QString& libelle, int occurrence) {
    const auto rangees = Rangees(page);
    for (const QList<Champ>& r : rangees)
        for (const Champ& c : r)
            if (c.texte == libelle && occurrence-- == 0) return r.last().texte;
    return {};
}

namespace {

// Where a text is drawn across the page, from its left to its right end.
struct Etendue {
    int gauche = 0, droite = 0, haut = 0, bas = 0;
    QString texte;
};

} // namespace

QStringList TextesCoupes(const PageRapport& page, bool etroitPermis) {
    QStringList coupes;
    QList<Etendue> etendues;
    for (const ElementPage& e : page.elements) {
        if (e.sorte != ElementPage::Texte && e.sorte != ElementPage::CaseACocher) continue;
        const QRect& z = e.zone;
        const int naturelle = LargeurTexte(e.texte, e.points, e.gras);
        // etirement is a percentage: a text 200 wide drawn at 90 takes 180.
        const int largeur = naturelle * e.etirement / 100;
        // A check box's label starts half a box after the box.
        const int avant = e.sorte == ElementPage::CaseACocher ? z.height() * 3 / 2 : 0;
        const QString nom = QStringLiteral("\"%1\" (%2 dans %3 à %4,%5)")
                                .arg(e.texte)
                                .arg(largeur)
                                .arg(z.width() - avant)
                                .arg(z.left())
                                .arg(z.top());
        if (avant + largeur > z.width()) coupes.append(QStringLiteral("coupé: ") + nom);
        if (e.etirement < 100 && !etroitPermis) coupes.append(QStringLiteral("rétréci: ") + nom);
        Etendue t;
        t.texte = nom;
        t.haut = z.top();
        t.bas = z.top() + z.height();
        // Check boxes are always laid out from the left. A right-aligned text ends at the zone's
        // right edge. Any other text is centred: a zone at 100 that is 300 wide, holding a text
        // 100 wide, gives 200 to 300.
        if (e.sorte == ElementPage::CaseACocher || (e.alignement & Qt::AlignLeft)) {
            t.gauche = z.left();
            t.droite = z.left() + avant + largeur;
        } else if (e.alignement & Qt::AlignRight) {
            t.droite = z.left() + z.width();
            t.gauche = t.droite - largeur;
        } else {
            t.gauche = z.left() + (z.width() - largeur) / 2;
            t.droite = t.gauche + largeur;
        }
        // The frame runs from the left margin across the body width, and from the header down to
        // the bottom of the footer.
        if (t.gauche < MargeGauche || t.droite > MargeGauche + LargeurCorps || t.haut < HautEntete ||
            t.bas > BasCorps + HauteurPied)
            coupes.append(QStringLiteral("hors du cadre: ") + nom);
        etendues.append(t);
    }
    // Each pair is compared once; the comparisons are strict, so texts whose edges only touch are
    // not reported.
    for (qsizetype i = 0; i < etendues.size(); ++i)
        for (qsizetype j = i + 1; j < etendues.size(); ++j) {
            const Etendue& a = etendues[i];
            const Etendue& b = etendues[j];
            if (a.haut < b.bas && b.haut < a.bas && a.gauche < b.droite && b.gauche < a.droite)
                coupes.append(QStringLiteral("l'un sur l'autre: ") + a.texte + QStringLiteral(" et ") +
                              b.texte);
        }
    return coupes;
}
