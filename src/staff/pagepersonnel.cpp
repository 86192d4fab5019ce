#include "staff/pagepersonnel.h"

#include "store/fichiers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LongueurInterpolee = 4;

// The text of a record that a key's thumb follows.
QString TexteCle(int cle, const PERSONNEL& per) {
    return cle == PER::K_MATRICULE ? per.MATRICULE : per.NOM;
}

// Characters are ranked as the keys order them (letter case and accents aside): end of text,
// blank and punctuation, digits, letters, anything else. Interpolating ranks rather than
// character codes never lands between "Z" and "a", which the keys take for the same letters.
constexpr int Base = 39;

QChar LettreDeBase(QChar c) {
    const QString d = c.decomposition();
    return (d.isEmpty() ? c : d.at(0)).toUpper();
}

int Rang(QChar c) {
    const QChar b = LettreDeBase(c);
    if (b >= QLatin1Char('0') && b <= QLatin1Char('9')) return 2 + (b.unicode() - '0');
    if (b >= QLatin1Char('A') && b <= QLatin1Char('Z')) return 12 + (b.unicode() - 'A');
    if (b.unicode() < '0') return 1;
    return Base - 1;
}

QChar CaractereDuRang(int rang) {
    if (rang <= 0) return QChar(0);
    if (rang == 1) return QLatin1Char(' ');
    if (rang < 12) return QChar(char16_t('0' + rang - 2));
    if (rang < Base - 1) return QChar(char16_t('A' + rang - 12));
    return QLatin1Char('~');
}

// The common start of two texts, as the keys compare them.
QString PrefixeCommun(const QString& a, const QString& b) {
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && Rang(a.at(n)) == Rang(b.at(n)) &&
           LettreDeBase(a.at(n)) == LettreDeBase(b.at(n)))
        ++n;
    return a.left(n).toUpper();
}

} // namespace

// --- pages -------------------------------------------------------------------------------------

int LecteurPersonnel::lire(bool arriere, int n, PagePersonnel* lignes) {
    for (int i = 0; i < n; ++i) {
        const int code = arriere ? m_table.precedent() : m_table.suivant();
        if (code == PasDEnregistrement) return FichierOk;
        if (code != FichierOk) return code;
        lignes->append({m_table.tampon, m_table.position()});
    }
    return FichierOk;
}

int LecteurPersonnel::apres(const Position& p, int n, PagePersonnel* lignes) {
    int code = m_table.repositionner(m_cle, p);
    if (code != FichierOk) return code;
    // The position is inclusive: the first read gives p itself.
    code = m_table.suivant();
    if (code != FichierOk) return code == PasDEnregistrement ? FichierOk : code;
    return lire(false, n, lignes);
}

int LecteurPersonnel::avant(const Position& p, int n, PagePersonnel* lignes) {
    int code = m_table.repositionner(m_cle, p);
    if (code != FichierOk) return code;
    code = m_table.precedent();
    if (code != FichierOk) return code == PasDEnregistrement ? FichierOk : code;
    PagePersonnel inverse;
    code = lire(true, n, &inverse);
    std::reverse(inverse.begin(), inverse.end());
    lignes->append(inverse);
    return code;
}

int LecteurPersonnel::completerAvant(int n, PagePersonnel* page) {
    if (page->size() >= n || page->isEmpty()) return FichierOk;
    PagePersonnel debut;
    const int code = avant(page->first().position, n - int(page->size()), &debut);
    debut.append(*page);
    *page = debut;
    return code;
}

int LecteurPersonnel::premierePage(int n, PagePersonnel* page) {
    page->clear();
    const int code = m_table.positionnerCle(m_cle);
    return code != FichierOk ? code : lire(false, n, page);
}

int LecteurPersonnel::dernierePage(int n, PagePersonnel* page) {
    page->clear();
    int code = m_table.positionnerCle(m_cle);
    if (code != FichierOk) return code;
    code = lire(true, n, page);
    std::reverse(page->begin(), page->end());
    return code;
}

int LecteurPersonnel::pageDepuis(const Position& p, int n, PagePersonnel* page, int* indice) {
    page->clear();
    int code = m_table.repositionner(m_cle, p);
    if (code != FichierOk) return code;
    code = lire(false, n, page);
    const qsizetype lus = page->size();
    if (code == FichierOk) code = completerAvant(n, page);
    if (indice) *indice = int(page->size() - lus);
    return code;
}

int LecteurPersonnel::pageDepuisCle(const PERSONNEL& valeurs, int n, PagePersonnel* page, int* indice) {
    page->clear();
    m_table.tampon = valeurs;
    int code = m_table.positionnerCleTampon(m_cle);
    if (code != FichierOk) return code;
    code = lire(false, n, page);
    if (code != FichierOk) return code;
    if (page->isEmpty()) {
        code = dernierePage(n, page);
        if (indice) *indice = int(page->size()) - 1;
        return code;
    }
    const qsizetype lus = page->size();
    code = completerAvant(n, page);
    if (indice) *indice = int(page->size() - lus);
    return code;
}

bool LecteurPersonnel::extremites(PERSONNEL* premier, PERSONNEL* dernier, int* code) {
    *code = FichierOk;
    int c = m_table.positionnerCle(m_cle);
    if (c == FichierOk) c = m_table.suivant();
    if (c != FichierOk) {
        if (c != PasDEnregistrement) *code = c;
        return false;
    }
    *premier = m_table.tampon;
    c = m_table.positionnerCle(m_cle);
    if (c == FichierOk) c = m_table.precedent();
    if (c != FichierOk) {
        if (c != PasDEnregistrement) *code = c;
        return false;
    }
    *dernier = m_table.tampon;
    return true;
}

// --- thumb -------------------------------------------------------------------------------------

EchelleCle::EchelleCle(int cle, const PERSONNEL& premier, const PERSONNEL& dernier)
    : m_cle(cle) {
    if (cle != PER::K_CARTE) m_prefixe = PrefixeCommun(TexteCle(cle, premier), TexteCle(cle, dernier));
    m_debut = valeur(premier);
    m_fin = valeur(dernier);
}

double EchelleCle::valeur(const PERSONNEL& per) const {
    if (m_cle == PER::K_CARTE) return per.CARTE;
    const QString t = TexteCle(m_cle, per);
    // Texts of the order share the prefix of its ends; what follows tells them apart.
    double v = 0;
    for (int i = 0; i < LongueurInterpolee; ++i) {
        const qsizetype j = m_prefixe.size() + i;
        v = v * Base + (j < t.size() ? Rang(t.at(j)) : 0);
    }
    return v;
}

int EchelleCle::etape(const PERSONNEL& per) const {
    if (m_fin <= m_debut) return 0;
    const double f = (valeur(per) - m_debut) / (m_fin - m_debut);
    return std::clamp(int(std::lround(f * (Etapes - 1))), 0, Etapes - 1);
}

PERSONNEL EchelleCle::valeurs(int etape) const {
    const double f = std::clamp(etape, 0, Etapes - 1) / double(Etapes - 1);
    const double v = m_debut + f * (m_fin - m_debut);
    PERSONNEL per;
    if (m_cle == PER::K_CARTE) {
        per.CARTE = qint16(std::floor(v));
        return per;
    }
    qint64 reste = qint64(std::ceil(v));
    QString suite(LongueurInterpolee, QChar(0));
    for (int i = LongueurInterpolee - 1; i >= 0; --i) {
        suite[i] = CaractereDuRang(int(reste % Base));
        reste /= Base;
    }
    const qsizetype fin = suite.indexOf(QChar(0));
    const QString texte = m_prefixe + (fin < 0 ? suite : suite.left(fin));
    if (m_cle == PER::K_MATRICULE)
        per.MATRICULE = texte;
    else
        per.NOM = texte;
    return per;
}

// --- count line ------------------------------------------------------------------------------

int CompterAutorisations(Table<PERSONNEL>& table, std::array<int, 16>* comptes) {
    comptes->fill(0);
    int code = table.positionnerCle(PER::K_CARTE);
    if (code != FichierOk) return code;
    for (;;) {
        code = table.suivant();
        if (code == PasDEnregistrement) return FichierOk;
        if (code != FichierOk) return code;
        for (int n = 0; n < 16; ++n)
            if (table.tampon.AUTORISATION[n] == 1) ++(*comptes)[n];
    }
}

QString LigneComptage(const PARAMETRE& par, const std::array<int, 16>& comptes) {
    QString ligne = QStringLiteral("Pointeuses/Employés:");
    for (int n = 0; n < 16; ++n)
        if (par.TERMINAL[n] == 1) ligne += QStringLiteral("  %1/%2").arg(n + 1).arg(comptes[n]);
    return ligne.left(200);
}

bool LocalisateurDescend(const QString& nomSelectionne, QChar caractere) {
    const QString nom = nomSelectionne.trimmed();
    return !nom.isEmpty() && nom.at(0).toUpper() == caractere.toUpper();
}
