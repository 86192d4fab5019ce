#include "store/echellechamp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LongueurInterpolee = 4;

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

EchelleValeurs::EchelleValeurs(double premier, double dernier)
    : m_debut(premier)
    , m_fin(dernier) {}

EchelleValeurs::EchelleValeurs(const QString& premier, const QString& dernier)
    : m_prefixe(PrefixeCommun(premier, dernier)) {
    m_debut = valeurTexte(premier);
    m_fin = valeurTexte(dernier);
}

double EchelleValeurs::valeurTexte(const QString& t) const {
    // Texts between the ends share their prefix; what follows tells them apart.
    double v = 0;
    for (int i = 0; i < LongueurInterpolee; ++i) {
        const qsizetype j = m_prefixe.size() + i;
        v = v * Base + (j < t.size() ? Rang(t.at(j)) : 0);
    }
    return v;
}

int EchelleValeurs::etapeDe(double valeur) const {
    if (m_fin <= m_debut) return 0;
    const double f = (valeur - m_debut) / (m_fin - m_debut);
    return std::clamp(int(std::lround(f * (Etapes - 1))), 0, Etapes - 1);
}

int EchelleValeurs::etape(double valeur) const {
    return etapeDe(valeur);
}

int EchelleValeurs::etape(const QString& texte) const {
    return etapeDe(valeurTexte(texte));
}

double EchelleValeurs::valeurEtape(int etape) const {
    const double f = std::clamp(etape, 0, Etapes - 1) / double(Etapes - 1);
    return m_debut + f * (m_fin - m_debut);
}

double EchelleValeurs::nombre(int etape) const {
    return std::floor(valeurEtape(etape));
}

QString EchelleValeurs::texte(int etape) const {
    qint64 reste = qint64(std::ceil(valeurEtape(etape)));
    QString suite(LongueurInterpolee, QChar(0));
    for (int i = LongueurInterpolee - 1; i >= 0; --i) {
        suite[i] = CaractereDuRang(int(reste % Base));
        reste /= Base;
    }
    const qsizetype fin = suite.indexOf(QChar(0));
    return m_prefixe + (fin < 0 ? suite : suite.left(fin));
}
