/*
 * Provides the shared base for reports that walk day records, plus the bands they share. The
 * constructor wires the engine's header and footer callbacks; selectionne filters each record by
 * period, inactive flag and sort bounds; noterSelection stores the clock time that the header
 * prints. Derived reports call rupture once per printed record to learn whether an employee or a
 * week starts, from the card, week and year kept by the previous call. texteDate and nomJour cache
 * formatted text. The free functions build the page footers, the identity line, the framed
 * employee total and the absence lines, which LignesAbsences wraps.
 */
#include "reports/rapportpointages.h"

#include "punches/cloture.h"
#include "punches/dates.h"
#include "reports/formatsrapport.h"
#include "reports/mesuretexte.h"
#include "store/disposition.h"
#include "store/horloge.h"

namespace {

// Width of the title column; EnteteEdition also places its right-hand column 300 past it.
constexpr int LargeurTitre = 5300;

// The tables handed to the base class; personnel joins pointval only when avecPersonnel is set,
// which PointagesUtilisateur does and then reads employees through lireEmploye.
QList<Fichier*> Fichiers(Donnees& d, bool avecPersonnel) {
    if (avecPersonnel) return {&d.personnel, &d.pointval};
    return {&d.pointval};
}

// Left the title, at most two lines, and right under it the period; right the day, date and
// time of the edition.
Bande EnteteEdition(const QString& titre, const QString& periode, qint32 date, const QString& jour,
                    const QTime& heure) {
    Bande b;
    b.hauteur = HauteurEntete;
    b.cadre(MargeGauche, 0, LargeurCorps, HauteurEntete);
    const int haut = 40; // the title's first line beside "Edition du:"
    constexpr int LignesTitre = 2;
    // Measured with the same size and flag that LargeurTexte uses below, so the ellipsis check
    // agrees with the wrap.
    QStringList lignes = CouperTexte(titre, LargeurTitre, 8, true);
    // Over two lines: the second is cut one character at a time until it and "..." fit
    // LargeurTitre; the isEmpty test stops the loop when even "..." alone is too wide.
    if (lignes.size() > LignesTitre) {
        lignes = lignes.mid(0, LignesTitre);
        QString& derniere = lignes.last();
        while (!derniere.isEmpty() && LargeurTexte(derniere + QStringLiteral("..."), 8, true) > LargeurTitre)
            derniere.chop(1);
        derniere += QStringLiteral("...");
    }
    for (int i = 0; i < lignes.size(); ++i)
        b.texte(MargeGauche + 60, haut + i * HauteurLigne, LargeurTitre, lignes[i], Qt::AlignLeft, true);
    // The period sits right under the last title line: with a one-line title it is at haut +
    // HauteurLigne, with two at haut + 2 * HauteurLigne.
    b.texte(MargeGauche + 60, haut + int(lignes.size()) * HauteurLigne, LargeurTitre, periode);
    // Day, date and time stack on three lines beside "Edition du:", from the title's first line
    // down.
    const int x = MargeGauche + LargeurTitre + 300;
    b.texte(x, haut, 800, QStringLiteral("Edition du:"));
    b.texte(x + 800, haut, 1000, jour);
    b.texte(x + 800, haut + HauteurLigne, 1000, DateEnTexte(date));
    b.texte(x + 800, haut + 2 * HauteurLigne, 1000, heure.toString(QStringLiteral("hh:mm:ss")));
    return b;
}

} // namespace

// Both ends are formatted by DateEnTexte.
QString TextePeriode(qint32 debut, qint32 fin) {
    return QStringLiteral("Période du %1 au %2").arg(DateEnTexte(debut), DateEnTexte(fin));
}

// A frame 1300 wide and 250 high from y 60, with "Page:" and "n / total" inside it at y 110.
Bande PiedPage(int page, int pages) {
    Bande b;
    b.hauteur = HauteurPied;
    b.cadre(MargeGauche, 60, 1300, 250);
    b.texte(MargeGauche + 60, 110, 500, QStringLiteral("Page:"));
    b.texte(MargeGauche + 560, 110, 700, QStringLiteral("%1 / %2").arg(page).arg(pages));
    return b;
}

// Adds the hour-format box to PiedPage's band, 1700 right of the margin; it is checked when
// centiemes is set.
Bande PiedEdition(int page, int pages, bool centiemes) {
    Bande b = PiedPage(page, pages);
    b.caseACocher(MargeGauche + 1700, 110, 5700, HauteurLigne,
                  QStringLiteral("Cette édition est en heure et centièmes si la case est cochée"), centiemes);
    return b;
}

// The base walks pointval in the key order that CleJourneesDuTri picks from p.tri. The absence
// parameters are read once, here, for the whole run.
RapportPointages::RapportPointages(Donnees& donnees, const ParametresRapport& p, bool avecPersonnel,
                                   bool avecInactifs)
    : ParcoursRapport<POINTVAL>(donnees, p, donnees.pointval, CleJourneesDuTri(p.tri),
                                QStringLiteral("POINTVAL"), disposition::tailleEnregistrement<POINTVAL>(),
                                Fichiers(donnees, avecPersonnel))
    , m_centiemes(p.formatCentiemes)
    , m_parametre(ParametresEnVigueur(donnees))
    , m_avecInactifs(avecInactifs)
    , m_aujourdhui(Aujourdhui()) {
    const QString jour = NomDuJour(m_aujourdhui);
    QString periode = TextePeriode(p.dateDebut, p.dateFin);
    // Whoever reads the report knows whether its days may still change.
    if (const qint32 cloture = LireDateCloture(donnees.chemins()); cloture > 0)
        periode += QStringLiteral(" (close jusqu'au %1)").arg(DateEnTexte(cloture));
    // jour and periode are copied into the lambda once. The title, date and m_heure are read
    // through this at each page, so the header shows the time of the latest noterSelection. The
    // page number is ignored.
    m_moteur.definirEntete([this, jour, periode](int) {
        return EnteteEdition(m_p.titre, periode, m_aujourdhui, jour, m_heure);
    });
    // m_centiemes is read at each page, so the box follows its current value.
    m_moteur.definirPied([this](int page, int pages) { return PiedEdition(page, pages, m_centiemes); });
}

// Both date bounds are inclusive: with dateDebut equal to dateFin one day is kept. Inactive days
// pass only when m_avecInactifs is set; DansBornes then checks card, surname and employee number.
bool RapportPointages::selectionne(const POINTVAL& r) const {
    if (r.DATE < m_p.dateDebut || r.DATE > m_p.dateFin) return false;
    if (r.INACTIF != 0 && !m_avecInactifs) return false;
    return DansBornes(m_p, r.CARTE, r.NOM, r.MATRICULE);
}

// The time the header prints comes from Horloge::courante, not from the system clock directly.
void RapportPointages::noterSelection() {
    m_heure = Horloge::courante().maintenant().time();
}

// One DateEnTexte call per distinct date; later calls return the cached text.
const QString& RapportPointages::texteDate(qint32 date) {
    auto it = m_dates.find(date);
    if (it == m_dates.end()) it = m_dates.insert(date, DateEnTexte(date));
    return *it;
}

// Keyed by weekday, not by date: the name built for the first date with that weekday serves every
// later one.
const QString& RapportPointages::nomJour(qint32 date) {
    const int j = JourSemaine(date);
    auto it = m_jours.find(j);
    if (it == m_jours.end()) it = m_jours.insert(j, NomDuJour(date));
    return *it;
}

// Slot i goes to pair i / 2, entry or exit by i % 2. For x 1900, pasPaire 690 and largeurCase 310,
// slot 3 lands at 1900 + 690 + 330 = 2920. ligne must hold PointagesParJour values.
void RapportPointages::pointages(Bande& b, int y, std::span<const qint16> ligne, int x, int pasPaire,
                                 int largeurCase) {
    for (int i = 0; i < PointagesParJour; ++i)
        b.texte(x + (i / 2) * pasPaire + (i % 2) * (largeurCase + 20), y, largeurCase,
                TextePointage(ligne[i], m_centiemes), Qt::AlignRight);
}

// On the first call suite is false and employe and semaine are true. A new card forces a new week.
// Week and year are compared together, so week 1 of two years never merges. The stored values are
// updated only after the comparison.
RapportPointages::Rupture RapportPointages::rupture(const POINTVAL& r) {
    Rupture c;
    c.suite = m_groupeOuvert;
    c.employe = !m_groupeOuvert || r.CARTE != m_carteGroupe;
    c.semaine = c.employe || r.NUM_SEMAINE != m_semaineGroupe || r.NUM_ANNEE != m_anneeGroupe;
    m_groupeOuvert = true;
    m_carteGroupe = r.CARTE;
    m_semaineGroupe = r.NUM_SEMAINE;
    m_anneeGroupe = r.NUM_ANNEE;
    return c;
}

// On success the record stays in personnel.tampon, where callers read its fields; any status other
// than FichierOk gives false.
bool RapportPointages::lireEmploye(qint16 carte) {
    Table<PERSONNEL>& per = m_donnees.personnel;
    per.effacerTampon();
    per.tampon.CARTE = carte;
    return per.lire(PER::K_CARTE) == FichierOk;
}

// Sets the band's height and frame. The names end 100 before XTotal: xNom = 5300 - 1950 - 1450 -
// 100 = 1800, and the card is right-aligned in 350 from 1400.
void PiedEmploye(Bande& b, const POINTVAL& identite, const QString& total) {
    b.hauteur = 280;
    b.cadre(MargeGauche, 40, LargeurCorps, 190);
    const int x = MargeGauche + 60;
    b.texte(x, 60, 950, QStringLiteral("Total général de:"), Qt::AlignLeft, true);
    const int xNom = XTotal - LargeurNom - LargeurPrenom - 100;
    b.texte(xNom - 400, 60, 350, QString::number(identite.CARTE), Qt::AlignRight, true);
    b.texte(xNom, 60, LargeurNom, identite.NOM, Qt::AlignLeft, true);
    b.texte(xNom + LargeurNom + 50, 60, LargeurPrenom, identite.PRENOM, Qt::AlignLeft, true);
    b.texte(XTotal, 60, LargeurTotal, total, Qt::AlignRight, true);
}

// Offsets from the text's left: card right-aligned in 350, surname at 400, first name at 2400,
// employee number at 3900.
void Identite(Bande& b, int y, const POINTVAL& r, bool gras) {
    const int x = MargeGauche + 60;
    b.texte(x, y, 350, QString::number(r.CARTE), Qt::AlignRight, gras);
    b.texte(x + XNom, y, LargeurNom, r.NOM, Qt::AlignLeft, gras);
    b.texte(x + XNom + LargeurNom + 50, y, LargeurPrenom, r.PRENOM, Qt::AlignLeft, gras);
    b.texte(x + XNom + LargeurNom + LargeurPrenom + 100, y, LargeurMatricule, r.MATRICULE, Qt::AlignLeft,
            gras);
}

// Empty when the record has no absence. A label equal to its code, ignoring case, is dropped, so
// the line reads "Absence: RTT 7.00" rather than repeating it.
QString TexteAbsenceJour(const PARAMETRE& p, const POINTVAL& r, bool centiemes) {
    const AbsenceJour a = AbsenceDe(r);
    if (a.vide()) return {};
    QString libelle = LibelleAbsence(p, a.code);
    if (libelle.compare(a.code, Qt::CaseInsensitive) == 0) libelle.clear(); // "RTT RTT" says it twice
    return QStringLiteral("Absence: ") + a.code +
           (libelle.isEmpty() ? QString() : QLatin1Char(' ') + libelle) + QLatin1Char(' ') +
           TexteDuree(a.duree, centiemes).trimmed();
}

namespace {

// "Absences: CP 14.00  MAL 7.00" on as many lines of `largeur` as it takes, never parting a code
// from its duration.
QStringList LignesAbsences(const QString& debut, const CumulAbsences& cumul, int largeur, bool centiemes) {
    QStringList lignes{debut};
    // The first part always joins the label, because the label ends in a space. Each later part is
    // added after two spaces when the line stays within largeur, and starts a new line otherwise,
    // even if it is wider than largeur alone.
    for (const auto& [code, minutes] : cumul.parCode()) {
        const QString partie = code + QLatin1Char(' ') + TexteTotal(minutes, centiemes, 0).trimmed();
        QString& derniere = lignes.last();
        const QString suite = derniere.endsWith(QLatin1Char(' ')) ? derniere + partie
                                                                  : derniere + QStringLiteral("  ") + partie;
        if (derniere.endsWith(QLatin1Char(' ')) || LargeurTexte(suite) <= largeur)
            derniere = suite;
        else
            lignes.append(partie);
    }
    return lignes;
}

} // namespace

// The list wraps within the width left of the label: xLibelle is 3600. The label and the counted
// total sit on the first line only. Returns lines times HauteurLigne, which the caller adds to the
// band's height.
int LigneAbsencesSemaine(Bande& b, int y, const CumulAbsences& cumul, const PARAMETRE& p, bool centiemes) {
    // Its label is longer than those above it: it begins further left.
    const int xLibelle = XLibelleTotal - 300;
    const int largeur = xLibelle - MargeGauche - 100;
    const QStringList lignes = LignesAbsences(QStringLiteral("Absences: "), cumul, largeur, centiemes);
    for (int i = 0; i < lignes.size(); ++i)
        b.texte(MargeGauche + 60, y + i * HauteurLigne, largeur, lignes[i]);
    b.texte(xLibelle, y, XTotal - xLibelle, QStringLiteral("Absences comptées dans le seuil:"));
    b.texte(XTotal, y, LargeurTotal, TexteTotal(cumul.comptees(p), centiemes), Qt::AlignRight, true);
    return int(lignes.size()) * HauteurLigne;
}

// The same wrapping as the week line, with the label at XLibelleTotal. Text starts at y 20, and
// the height is the lines plus 60.
Bande PiedAbsences(const CumulAbsences& cumul, bool centiemes) {
    Bande b;
    const int largeur = XLibelleTotal - MargeGauche - 100;
    const QStringList lignes =
        LignesAbsences(QStringLiteral("Absences de la période: "), cumul, largeur, centiemes);
    for (int i = 0; i < lignes.size(); ++i)
        b.texte(MargeGauche + 60, 20 + i * HauteurLigne, largeur, lignes[i]);
    b.texte(XLibelleTotal, 20, XTotal - XLibelleTotal, QStringLiteral("Total des absences:"));
    b.texte(XTotal, 20, LargeurTotal, TexteTotal(cumul.total(), centiemes), Qt::AlignRight, true);
    b.hauteur = int(lignes.size()) * HauteurLigne + 60;
    return b;
}
