/*
 * Each opening first closes the previous cursor, then goes through preparer. preparer checks that
 * the file is open and that every condition names a field of its layout, then asks the file's
 * engine for a cursor. The cursor starts at the given key values and comparison, or at an end when
 * they are empty. suivant walks that cursor, and errors are kept in m_erreur for erreur().
 */
#include "store/vue.h"

#include <limits>

Vue::Vue(Fichier& fichier, int cle, QList<Condition> conditions)
    : m_fichier(fichier)
    , m_cle(cle)
    , m_conditions(std::move(conditions)) {}

Vue::~Vue() {
    fermer();
}

int Vue::ouvrir() {
    return preparer(false, {}, {});
}

int Vue::ouvrirArriere() {
    return preparer(true, {}, {});
}

int Vue::ouvrirDepuis(const Position& p, bool arriere, bool inclus) {
    fermer();
    // The file finds the key values of p (35 when p is gone).
    const int code = m_fichier.repositionner(m_cle, p);
    // When the record cannot be found again, the file's error is copied and no cursor is opened.
    if (code != FichierOk) {
        m_erreur = m_fichier.erreur();
        return code;
    }
    // For example, backward and inclusive gives "<=", and forward and exclusive gives ">".
    const QString op = arriere ? (inclus ? "<=" : "<") : (inclus ? ">=" : ">");
    return preparer(arriere, m_fichier.m_curseur, op);
}

int Vue::ouvrirDepuisTampon() {
    QVariantList curseur = m_fichier.valeursCle(m_cle, m_fichier.valeursTampon());
    // The smallest qint64 goes in the last cursor place, so that with ">=" no value there can fall
    // below it.
    curseur.append(std::numeric_limits<qint64>::min());
    return preparer(false, curseur, QStringLiteral(">="));
}

int Vue::preparer(bool arriere, const QVariantList& curseur, const QString& operateur) {
    fermer();
    if (!m_fichier.estOuvert()) {
        m_erreur = ErreurFichier::de(FichierAbsent, m_fichier.nom());
        return m_erreur.code;
    }
    for (const Condition& c : m_conditions) {
        if (m_fichier.indiceChamp(c.champ) < 0) {
            m_erreur = ErreurFichier::de(FichierInvalide, QStringLiteral("champ inconnu ") + c.champ);
            return m_erreur.code;
        }
    }
    // The engine reports through m_erreur, and its code is the result.
    m_curseur = m_fichier.moteur().ouvrirVue(*this, arriere, curseur, operateur, &m_erreur);
    return m_erreur.code;
}

int Vue::suivant() {
    // Calling suivant before any opening, or after fermer, gives PasDEnregistrement.
    if (!m_curseur) {
        m_erreur = ErreurFichier::de(PasDEnregistrement);
        return m_erreur.code;
    }
    return m_curseur->suivant(&m_erreur);
}

void Vue::fermer() {
    m_curseur.reset();
}
