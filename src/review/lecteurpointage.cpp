#include "review/lecteurpointage.h"

#include "store/fichiers.h"
#include "store/vue.h"

#include <algorithm>
#include <cmath>

void LecteurPointage::definirSelection(const SelectionPointage& selection) {
    m_selection = selection;
    m_carteLue = -1;
}

bool LecteurPointage::passe(const POINTVAL& pov) {
    const QChar filtre = m_selection.filtre;
    if (!FiltreAvecNombre(filtre)) return PasseFiltre(pov, filtre, 0);
    // Consecutive rows of one employee read him once; a missing employee counts as 0.
    if (pov.CARTE != m_carteLue) {
        m_personnel.effacerTampon();
        m_personnel.tampon.CARTE = pov.CARTE;
        m_nombreLu = m_personnel.lire(PER::K_CARTE) == FichierOk ? m_personnel.tampon.NOMBRE : 0;
        m_carteLue = pov.CARTE;
    }
    return PasseFiltre(pov, filtre, m_nombreLu);
}

int LecteurPointage::lire(Depart depart, const Position& p, int n, PagePointage* lignes) {
    m_lus = 0;
    if (n <= 0) return FichierOk;
    const SelectionPointage& s = m_selection;
    // The view leaves out inactive records and everything outside the two ranges, so the
    // engine walks the key's index over the range only.
    Vue vue(m_pointval, cle(),
            {{QStringLiteral("INACTIF"), Vue::Egal, 0},
             {QStringLiteral("DATE"), Vue::SuperieurOuEgal, s.dateDebut},
             {QStringLiteral("DATE"), Vue::InferieurOuEgal, s.dateFin},
             {QStringLiteral("CARTE"), Vue::SuperieurOuEgal, s.carteDebut},
             {QStringLiteral("CARTE"), Vue::InferieurOuEgal, s.carteFin}});
    int code = FichierOk;
    switch (depart) {
    case Depart::Debut:
        code = vue.ouvrir();
        break;
    case Depart::Fin:
        code = vue.ouvrirArriere();
        break;
    case Depart::Apres:
        code = vue.ouvrirDepuis(p, false, false);
        break;
    case Depart::DepuisInclus:
        code = vue.ouvrirDepuis(p, false, true);
        break;
    case Depart::Avant:
        code = vue.ouvrirDepuis(p, true, false);
        break;
    case Depart::Cle:
        code = vue.ouvrirDepuisTampon();
        break;
    }
    if (code != FichierOk) return code;
    const bool arriere = depart == Depart::Fin || depart == Depart::Avant;
    PagePointage lues;
    for (;;) {
        code = vue.suivant();
        if (code != FichierOk) break;
        ++m_lus;
        const LignePointage ligne{m_pointval.tampon, m_pointval.position()};
        if (!passe(ligne.pov)) continue;
        lues.append(ligne);
        if (lues.size() >= n) break;
    }
    vue.fermer();
    if (arriere) std::reverse(lues.begin(), lues.end());
    lignes->append(lues);
    return code == PasDEnregistrement ? int(FichierOk) : code;
}

int LecteurPointage::premierePage(int n, PagePointage* page) {
    page->clear();
    return lire(Depart::Debut, {}, n, page);
}

int LecteurPointage::dernierePage(int n, PagePointage* page) {
    page->clear();
    return lire(Depart::Fin, {}, n, page);
}

int LecteurPointage::apres(const Position& p, int n, PagePointage* lignes) {
    return lire(Depart::Apres, p, n, lignes);
}

int LecteurPointage::avant(const Position& p, int n, PagePointage* lignes) {
    PagePointage debut;
    const int code = lire(Depart::Avant, p, n, &debut);
    debut.append(*lignes);
    *lignes = debut;
    return code;
}

int LecteurPointage::completerAvant(int n, PagePointage* page) {
    if (page->size() >= n || page->isEmpty()) return FichierOk;
    PagePointage debut;
    const int code = lire(Depart::Avant, page->first().position, n - int(page->size()), &debut);
    debut.append(*page);
    *page = debut;
    return code;
}

int LecteurPointage::pageDepuis(const Position& p, int n, PagePointage* page, int* indice) {
    page->clear();
    int code = lire(Depart::DepuisInclus, p, n, page);
    if (code != FichierOk) return code;
    if (page->isEmpty()) {
        code = dernierePage(n, page);
        if (indice) *indice = int(page->size()) - 1;
        return code;
    }
    const qsizetype lues = page->size();
    code = completerAvant(n, page);
    if (indice) *indice = int(page->size() - lues);
    return code;
}

int LecteurPointage::pageDepuisCle(const POINTVAL& valeurs, int n, PagePointage* page, int* indice) {
    page->clear();
    m_pointval.tampon = valeurs;
    int code = lire(Depart::Cle, {}, n, page);
    if (code != FichierOk) return code;
    if (page->isEmpty()) {
        code = dernierePage(n, page);
        if (indice) *indice = int(page->size()) - 1;
        return code;
    }
    const qsizetype lues = page->size();
    code = completerAvant(n, page);
    if (indice) *indice = int(page->size() - lues);
    return code;
}

bool LecteurPointage::extremites(POINTVAL* premier, POINTVAL* dernier, int* code) {
    PagePointage a, b;
    *code = lire(Depart::Debut, {}, 1, &a);
    if (*code != FichierOk || a.isEmpty()) return false;
    const qint64 lus = m_lus;
    *code = lire(Depart::Fin, {}, 1, &b);
    m_lus += lus;
    if (*code != FichierOk || b.isEmpty()) return false;
    *premier = a.first().pov;
    *dernier = b.first().pov;
    return true;
}

// --- thumb -------------------------------------------------------------------------------------

namespace {

constexpr int Base = 28; // end of text, blank and others, A to Z
constexpr int Longueur = 4;

int Rang(QChar c) {
    const QString d = c.decomposition();
    const QChar b = (d.isEmpty() ? c : d.at(0)).toUpper();
    if (b >= QLatin1Char('A') && b <= QLatin1Char('Z')) return 2 + (b.unicode() - 'A');
    return 1;
}

QChar Caractere(int rang) {
    if (rang <= 0) return QChar(0);
    if (rang == 1) return QLatin1Char(' ');
    return QChar(char16_t('A' + rang - 2));
}

bool ParNom(int cle) {
    return cle == POV::K_NOM_DATE;
}

} // namespace

EchellePointage::EchellePointage(int cle, const POINTVAL& premier, const POINTVAL& dernier)
    : m_cle(cle) {
    if (ParNom(cle)) {
        const QString a = premier.NOM.toUpper(), b = dernier.NOM.toUpper();
        qsizetype n = 0;
        while (n < a.size() && n < b.size() && a.at(n) == b.at(n))
            ++n;
        m_prefixe = a.left(n);
    }
    m_debut = valeur(premier);
    m_fin = valeur(dernier);
}

double EchellePointage::valeur(const POINTVAL& pov) const {
    if (m_cle == POV::K_CARTE_DATE) return pov.CARTE;
    if (!ParNom(m_cle)) return pov.DATE;
    const QString t = pov.NOM.toUpper();
    double v = 0;
    for (int i = 0; i < Longueur; ++i) {
        const qsizetype j = m_prefixe.size() + i;
        v = v * Base + (j < t.size() ? Rang(t.at(j)) : 0);
    }
    return v;
}

int EchellePointage::etape(const POINTVAL& pov) const {
    if (m_fin <= m_debut) return 0;
    const double f = (valeur(pov) - m_debut) / (m_fin - m_debut);
    return std::clamp(int(std::lround(f * (Etapes - 1))), 0, Etapes - 1);
}

POINTVAL EchellePointage::valeurs(int etape) const {
    const double f = std::clamp(etape, 0, Etapes - 1) / double(Etapes - 1);
    const double v = m_debut + f * (m_fin - m_debut);
    POINTVAL pov;
    if (m_cle == POV::K_CARTE_DATE) {
        pov.CARTE = qint16(std::floor(v));
        return pov;
    }
    if (!ParNom(m_cle)) {
        pov.DATE = qint32(std::floor(v));
        return pov;
    }
    qint64 reste = qint64(std::ceil(v));
    QString suite(Longueur, QChar(0));
    for (int i = Longueur - 1; i >= 0; --i) {
        suite[i] = Caractere(int(reste % Base));
        reste /= Base;
    }
    const qsizetype fin = suite.indexOf(QChar(0));
    pov.NOM = m_prefixe + (fin < 0 ? suite : suite.left(fin));
    return pov;
}
