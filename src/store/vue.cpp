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
    if (code != FichierOk) {
        m_erreur = m_fichier.erreur();
        return code;
    }
    const QString op = arriere ? (inclus ? "<=" : "<") : (inclus ? ">=" : ">");
    return preparer(arriere, m_fichier.m_curseur, op);
}

int Vue::ouvrirDepuisTampon() {
    QVariantList curseur = m_fichier.valeursCle(m_cle, m_fichier.valeursTampon());
    curseur.append(std::numeric_limits<qint64>::min());
    return preparer(false, curseur, QStringLiteral(">="));
}

int Vue::preparer(bool arriere, const QVariantList& curseur, const QString& operateur) {
    fermer();
    static const char* const operateurs[] = {"=", "<>", "<", "<=", ">", ">="};
    if (!m_fichier.estOuvert()) {
        m_erreur = ErreurFichier::de(FichierAbsent, m_fichier.nom());
        return m_erreur.code;
    }
    QStringList conditions;
    for (const Condition& c : m_conditions) {
        if (m_fichier.indiceChamp(c.champ) < 0) {
            m_erreur = ErreurFichier::de(FichierInvalide, QStringLiteral("champ inconnu ") + c.champ);
            return m_erreur.code;
        }
        conditions.append(QStringLiteral("\"%1\" %2 ?").arg(c.champ, QLatin1String(operateurs[c.operateur])));
    }
    if (!curseur.isEmpty()) {
        QStringList cols;
        if (m_cle >= 0)
            for (const QString& c : m_fichier.description().cles[m_cle].composants)
                cols.append(QLatin1Char('"') + c + QLatin1Char('"'));
        cols.append(QStringLiteral("_id"));
        const QStringList params(cols.size(), QStringLiteral("?"));
        conditions.append(QStringLiteral("(%1) %2 (%3)").arg(cols.join(", "), operateur, params.join(", ")));
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_fichier.listeColonnes(), m_fichier.table());
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + m_fichier.ordreCle(m_cle, arriere);

    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_fichier.connexion().db(), u.constData(), int(u.size()), &st, nullptr);
    m_requete.reset(st);
    if (rc != SQLITE_OK) {
        m_erreur = m_fichier.connexion().traduire(rc);
        m_requete.reset();
        return m_erreur.code;
    }
    int i = 0;
    for (; i < m_conditions.size(); ++i)
        Lier(st, i + 1, m_conditions[i].valeur);
    for (const QVariant& v : curseur)
        Lier(st, ++i, v);
    m_erreur = {};
    return FichierOk;
}

int Vue::suivant() {
    if (!m_requete) {
        m_erreur = ErreurFichier::de(PasDEnregistrement);
        return m_erreur.code;
    }
    const int rc = sqlite3_step(m_requete.get());
    if (rc == SQLITE_ROW) {
        m_fichier.noterCourant(m_requete.get());
        m_fichier.lireTampon(m_requete.get(), 2);
        m_erreur = {};
        return FichierOk;
    }
    m_erreur = rc == SQLITE_DONE ? ErreurFichier::de(PasDEnregistrement) : m_fichier.connexion().traduire(rc);
    return m_erreur.code;
}

void Vue::fermer() {
    m_requete.reset();
}
