#include "store/vue.h"

Vue::Vue(Fichier& fichier, int cle, QList<Condition> conditions)
    : m_fichier(fichier)
    , m_cle(cle)
    , m_conditions(std::move(conditions)) {}

Vue::~Vue() {
    fermer();
}

int Vue::ouvrir() {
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
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_fichier.listeColonnes(), m_fichier.table());
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + m_fichier.ordreCle(m_cle, false);

    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_fichier.connexion().db(), u.constData(), int(u.size()), &st, nullptr);
    m_requete.reset(st);
    if (rc != SQLITE_OK) {
        m_erreur = m_fichier.connexion().traduire(rc);
        m_requete.reset();
        return m_erreur.code;
    }
    for (int i = 0; i < m_conditions.size(); ++i)
        Lier(st, i + 1, m_conditions[i].valeur);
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
