#include "reports/rapportpointages.h"

#include "punches/dates.h"
#include "reports/formatsrapport.h"
#include "reports/mesuretexte.h"
#include "store/horloge.h"

namespace {

constexpr int TaillePointval = 198;
constexpr int LargeurTitre = 5300;

QList<Fichier*> Fichiers(Donnees& d, bool avecPersonnel) {
    if (avecPersonnel) return {&d.personnel, &d.pointval};
    return {&d.pointval};
}

Bande EnteteEdition(const QString& titre, qint32 date, const QString& jour, const QTime& heure) {
    Bande b;
    b.hauteur = HauteurEntete;
    b.cadre(MargeGauche, 0, LargeurCorps, HauteurEntete);
    QStringList lignes = CouperTexte(titre, LargeurTitre, 8, true);
    const int place = (HauteurEntete - 40) / HauteurLigne;
    if (lignes.size() > place) {
        lignes = lignes.mid(0, place);
        QString& derniere = lignes.last();
        while (!derniere.isEmpty() && LargeurTexte(derniere + QStringLiteral("..."), 8, true) > LargeurTitre)
            derniere.chop(1);
        derniere += QStringLiteral("...");
    }
    const int haut = 40; // the title's first line beside "Edition du:"
    for (int i = 0; i < lignes.size(); ++i)
        b.texte(MargeGauche + 60, haut + i * HauteurLigne, LargeurTitre, lignes[i], Qt::AlignLeft, true);
    const int x = MargeGauche + LargeurTitre + 300;
    b.texte(x, 40, 800, QStringLiteral("Edition du:"));
    b.texte(x + 800, 40, 1000, jour);
    b.texte(x + 800, 40 + HauteurLigne, 1000, DateEnTexte(date));
    b.texte(x + 800, 40 + 2 * HauteurLigne, 1000, heure.toString(QStringLiteral("hh:mm:ss")));
    return b;
}

} // namespace

Bande PiedEdition(int page, bool centiemes) {
    Bande b;
    b.hauteur = HauteurPied;
    b.cadre(MargeGauche, 60, 1300, 250);
    b.texte(MargeGauche + 60, 110, 500, QStringLiteral("Page:"));
    b.texte(MargeGauche + 560, 110, 700, QString::number(page));
    b.caseACocher(MargeGauche + 1700, 110, 5700, HauteurLigne,
                  QStringLiteral("Cette édition est en heure et centièmes si la case est cochée"), centiemes);
    return b;
}

RapportPointages::RapportPointages(Donnees& donnees, const ParametresRapport& p, bool avecPersonnel,
                                   bool avecInactifs)
    : ParcoursRapport<POINTVAL>(donnees, p, donnees.pointval, CleJourneesDuTri(p.tri), QStringLiteral("POINTVAL"),
                                TaillePointval, Fichiers(donnees, avecPersonnel))
    , m_centiemes(p.formatCentiemes)
    , m_avecInactifs(avecInactifs)
    , m_aujourdhui(Aujourdhui()) {
    const QString jour = NomDuJour(m_aujourdhui);
    m_moteur.definirEntete(
        [this, jour](int) { return EnteteEdition(m_p.titre, m_aujourdhui, jour, m_heure); });
    m_moteur.definirPied([this](int page) { return PiedEdition(page, m_centiemes); });
}

bool RapportPointages::selectionne(const POINTVAL& r) const {
    if (r.DATE < m_p.dateDebut || r.DATE > m_p.dateFin) return false;
    if (r.INACTIF != 0 && !m_avecInactifs) return false;
    return DansBornes(m_p, r.CARTE, r.NOM, r.MATRICULE);
}

void RapportPointages::noterSelection() {
    m_heure = Horloge::courante().maintenant().time();
}

const QString& RapportPointages::texteDate(qint32 date) {
    auto it = m_dates.find(date);
    if (it == m_dates.end()) it = m_dates.insert(date, DateEnTexte(date));
    return *it;
}

const QString& RapportPointages::nomJour(qint32 date) {
    const int j = JourSemaine(date);
    auto it = m_jours.find(j);
    if (it == m_jours.end()) it = m_jours.insert(j, NomDuJour(date));
    return *it;
}

void RapportPointages::pointages(Bande& b, int y, std::span<const qint16> ligne, int x, int pasPaire,
                                 int largeurCase) {
    for (int i = 0; i < 14; ++i)
        b.texte(x + (i / 2) * pasPaire + (i % 2) * (largeurCase + 20), y, largeurCase,
                TextePointage(ligne[i], m_centiemes), Qt::AlignRight);
}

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

bool RapportPointages::lireEmploye(qint16 carte) {
    Table<PERSONNEL>& per = m_donnees.personnel;
    per.effacerTampon();
    per.tampon.CARTE = carte;
    return per.lire(PER::K_CARTE) == FichierOk;
}

void Identite(Bande& b, int y, const POINTVAL& r, bool gras) {
    const int x = MargeGauche + 60;
    b.texte(x, y, 400, QString::number(r.CARTE), Qt::AlignRight, gras);
    b.texte(x + 550, y, 1500, r.NOM, Qt::AlignLeft, gras);
    b.texte(x + 2100, y, 1100, r.PRENOM, Qt::AlignLeft, gras);
    b.texte(x + 3250, y, 900, r.MATRICULE, Qt::AlignLeft, gras);
}
