/*
 * Keeps a keyed file as a PostgreSQL table in the configured schema. The table has an identity
 * `_id`, a `_version` counter, one column per field, and a `#tri` bytea column holding the sort
 * key of every text field that is part of a key; each key is an index over those columns.
 * Statements are prepared once per connection for each shape (Forme), with parameters bound in
 * binary through ParametresPg and results read in binary. Sequential reads and views fetch rows in
 * batches, each batch going on from the key values and `_id` of the last row served. Opening takes
 * an advisory lock and checks the table's columns and indexes. Writes check `_version` and, inside
 * a transaction, isolate a failure that may come from the unique keys behind a savepoint.
 */
#include "store/moteurpg.h"

#include "store/cletri.h"
#include "store/vue.h"

#include <QSysInfo>
#include <QThread>
#include <QtEndian>
#include <cstring>

namespace {

// Rows fetched at once: a few for a read that may stop at the first record, then many.
constexpr int PremiereAvance = 16;
// Also the batch size of a view's cursor.
constexpr int AvancePleine = 256;

// Inner quotes are doubled, so `a"b` becomes `"a""b"`.
QString guillemets(const QString& nom) {
    QString n = nom;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// These names are also what format_type reports, so verifierDisposition can compare its own
// definitions with the catalog's text.
QString typePg(const Colonne& c) {
    switch (c.sorte) {
    case Colonne::Entier:
        return QStringLiteral("bigint");
    case Colonne::Texte:
        return QStringLiteral("text");
    case Colonne::Tableau:
        return QStringLiteral("bytea");
    }
    return {};
}

// A fixed hash (FNV-1a) of a name, the same on every station: qHash is seeded per process.
qint32 HachageFixe(const QString& nom) {
    // Taken over the UTF-8 bytes and cast to 32 bits, the size of each of the two keys of
    // PostgreSQL's two-key advisory lock functions.
    quint32 h = 2166136261u;
    for (char c : nom.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h);
}

// Both a command and a query count as success; any other status is a failure.
bool Reussi(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

QString EtatSql(const PGresult* r) {
    return QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
}

// Results come in binary, where a bigint is 8 big-endian bytes; any other length, a NULL included,
// reads as 0.
qint64 EntierPg(const PGresult* r, int ligne, int colonne) {
    return PQgetlength(r, ligne, colonne) == 8 ? qFromBigEndian<qint64>(PQgetvalue(r, ligne, colonne)) : 0;
}

} // namespace

// --- parameters ------------------------------------------------------------------------------

void ParametresPg::entier(qint64 v) {
    // The binary form PostgreSQL expects for a bigint parameter.
    char o[8];
    qToBigEndian<qint64>(v, o);
    octets(o, 8);
}

// Only the offset and length are kept: appending may move the byte storage, so pointers are made
// in preparer once every value is in.
void ParametresPg::octets(const char* d, int n) {
    m_places.emplace_back(m_octets.size(), n);
    m_octets.append(d, size_t(n));
}

// The bytes are read as UTF-8 and bound as their sort key, the value a `#tri` column holds.
void ParametresPg::cleDeTri(const char* d, int n) {
    octets(CleDeTri(QString::fromUtf8(d, n)));
}

// Every parameter is sent in binary (format 1), the integers as 8 big-endian bytes.
void ParametresPg::preparer() {
    const size_t n = m_places.size();
    m_valeurs.resize(n);
    m_longueurs.resize(n);
    m_formats.assign(n, 1);
    for (size_t i = 0; i < n; ++i) {
        m_valeurs[i] = m_octets.data() + m_places[i].first;
        m_longueurs[i] = m_places[i].second;
    }
}

// --- the file's table ------------------------------------------------------------------------

MoteurPg::MoteurPg(Fichier& fichier)
    : m_f(fichier) {
    // The advisory lock key is the pair (schema hash, table hash), so the same table name in two
    // schemas gives two locks.
    m_schema = fichier.connexion().configurationServeur().schema;
    m_table = guillemets(m_schema) + QLatin1Char('.') + guillemets(fichier.description().label);
    m_cleVerrouSchema = HachageFixe(m_schema);
    m_cleVerrouTable = HachageFixe(fichier.description().label);
    // ONOFF stands for "Kad runs here": every station of the office holds it open at once, so its
    // lock, the single-instance test, is the station's own (host and installation).
    if (fichier.description().label == DescriptionOnOff().label)
        m_cleVerrouTable = HachageFixe(fichier.description().label + QLatin1Char('@') +
                                       QSysInfo::machineHostName() + QLatin1Char(':') + fichier.chemin());
    // Marks each text column used by any key: those are compared and ordered through their `#tri`
    // column, and integer key columns as stored.
    m_tri.assign(size_t(fichier.m_colonnes.size()), 0);
    for (const DescriptionCle& cle : fichier.description().cles)
        for (const QString& c : cle.composants) {
            const int i = fichier.indiceChamp(c);
            if (i >= 0 && fichier.m_colonnes[i].sorte == Colonne::Texte) m_tri[size_t(i)] = 1;
        }
    // One slot for `_id`, one for `_version`, then one per field, in the order colonnesLues
    // selects them.
    m_ligne.resize(size_t(fichier.m_colonnes.size() + 2));
}

MoteurPg::~MoteurPg() = default;

// The file's name in errors, as server/schema.table.
QString MoteurPg::nom() const {
    return QStringLiteral("%1/%2.%3").arg(m_f.connexion().nomServeur(), m_schema, m_f.description().label);
}

// Prepared statement names belong to one session: when the connection number changed since they
// were prepared, the map is emptied so each shape is prepared again on first use.
PGconn* MoteurPg::connexionPg() {
    PGconn* c = m_f.m_connexion.pg();
    if (!c) {
        m_f.echec(m_f.m_connexion.derniereErreur());
        return nullptr;
    }
    if (m_connexionPreparees != m_f.m_connexion.numeroConnexionPg()) {
        m_preparees.clear();
        m_connexionPreparees = m_f.m_connexion.numeroConnexionPg();
    }
    return c;
}

int MoteurPg::echecPg(const PGresult* r) {
    return m_f.echec(m_f.m_connexion.traduirePg(r, nom()));
}

// The statement text is built only when this shape has not been prepared yet on this connection.
// The parameters are whatever the caller put in m_parametres before the call. Results are asked in
// binary (the last argument), which EntierPg and lireLigne rely on.
template <class F> ResultatPg MoteurPg::executer(const Forme& f, F&& sql) {
    PGconn* c = connexionPg();
    if (!c) return nullptr;
    auto it = m_preparees.find(f);
    if (it == m_preparees.end()) {
        const QByteArray nomRequete = m_f.m_connexion.nomRequete();
        ResultatPg p(PQprepare(c, nomRequete.constData(), sql().toUtf8().constData(), 0, nullptr));
        if (!Reussi(p.get())) {
            echecPg(p.get());
            return nullptr;
        }
        it = m_preparees.emplace(f, nomRequete).first;
    }
    m_parametres.preparer();
    ResultatPg r(PQexecPrepared(c, it->second.constData(), m_parametres.nombre(), m_parametres.valeurs(),
                                m_parametres.longueurs(), m_parametres.formats(), 1));
    if (!Reussi(r.get())) {
        echecPg(r.get());
        return nullptr;
    }
    return r;
}

// Statements of the layout checks and of the creation: texts in, texts out, run rarely.
ResultatPg MoteurPg::executerTexte(const QString& sql, const QStringList& parametres) {
    PGconn* c = connexionPg();
    if (!c) return nullptr;
    std::vector<QByteArray> octets;
    std::vector<const char*> valeurs;
    for (const QString& p : parametres)
        octets.push_back(p.toUtf8());
    for (const QByteArray& o : octets)
        valeurs.push_back(o.constData());
    ResultatPg r(PQexecParams(c, sql.toUtf8().constData(), int(valeurs.size()), nullptr, valeurs.data(),
                              nullptr, nullptr, 0));
    if (!Reussi(r.get())) {
        echecPg(r.get());
        return nullptr;
    }
    return r;
}

// `_id` and `_version` come first: lireLigne reads them at columns 0 and 1 and the fields from
// column 2 on.
QString MoteurPg::colonnesLues() const {
    QStringList noms{QStringLiteral("_id"), QStringLiteral("_version")};
    for (const Colonne& c : m_f.m_colonnes)
        noms.append(guillemets(c.nom));
    return noms.join(QLatin1String(", "));
}

// A key's text column is named by its `#tri` companion, so a key compares and orders by sort key.
QString MoteurPg::termeCle(int colonne) const {
    const QString& n = m_f.m_colonnes[colonne].nom;
    return guillemets(m_tri[size_t(colonne)] ? n + QStringLiteral("#tri") : n);
}

QStringList MoteurPg::termesCle(int cle) const {
    QStringList termes;
    if (cle >= 0)
        for (int c : m_f.m_colonnesCles[size_t(cle)])
            termes.append(termeCle(c));
    return termes;
}

// `_id` ends every order, which makes it total even for a key that allows duplicates, so a cursor
// can always go on from the last row. For a one-text-column key NOM read backwards, this gives
// `"NOM#tri" DESC, _id DESC`.
QString MoteurPg::ordreCle(int cle, bool descendant) const {
    QStringList termes = termesCle(cle);
    termes.append(QStringLiteral("_id"));
    if (descendant)
        for (QString& t : termes)
            t += QStringLiteral(" DESC");
    return termes.join(QLatin1String(", "));
}

// A row comparison continuing the order: for a key on NOM with premier 1 and operateur `>`,
// `("NOM#tri", _id) > ($1, $2)`.
QString MoteurPg::conditionCurseur(int cle, const QString& operateur, int premier) const {
    QStringList termes = termesCle(cle);
    termes.append(QStringLiteral("_id"));
    QStringList params;
    for (qsizetype i = 0; i < termes.size(); ++i)
        params.append(QStringLiteral("$%1").arg(premier + i));
    return QStringLiteral("(%1) %2 (%3)").arg(termes.join(", "), operateur, params.join(", "));
}

// Equality on the key's columns only, `_id` not included; the numbering of the parameters starts
// at `premier`.
QString MoteurPg::conditionsEgalite(int cle, int premier) const {
    QStringList conditions;
    for (const QString& t : termesCle(cle))
        conditions.append(QStringLiteral("%1 = $%2").arg(t).arg(premier++));
    return conditions.join(QLatin1String(" AND "));
}

// An integer value of the form is bound as 8 bytes; other values go as their bytes, or as their
// sort key when avecTri.
void MoteurPg::lierColonne(int c, bool avecTri) {
    qint64 entier = 0;
    const char* d = nullptr;
    int n = 0;
    if (m_f.m_forme.valeur(c, &entier, &d, &n))
        m_parametres.entier(entier);
    else if (avecTri)
        m_parametres.cleDeTri(d, n);
    else
        m_parametres.octets(d, n);
}

// The buffer is formed under the key's mask, then each key column is bound, texts as sort keys,
// matching the terms of termesCle.
void MoteurPg::lierCleForme(int cle) {
    m_f.formeTampon(m_f.m_forme, m_f.m_masquesCles[size_t(cle)]);
    for (int c : m_f.m_colonnesCles[size_t(cle)])
        lierColonne(c, m_tri[size_t(c)]);
}

// The cursor holds the key's values then the id, as lireLigne builds it: texts bound as sort keys,
// integers as 8 bytes, and the id last, one parameter more than the key has columns.
void MoteurPg::lierCurseur(int cle, const QVariantList& curseur) {
    int i = 0;
    if (cle >= 0)
        for (int c : m_f.m_colonnesCles[size_t(cle)]) {
            const QVariant& v = curseur.at(i++);
            if (m_tri[size_t(c)])
                m_parametres.octets(CleDeTri(v.toString()));
            else
                m_parametres.entier(v.toLongLong());
        }
    m_parametres.entier(curseur.at(i).toLongLong());
}

// Field columns of a result start at 2, after `_id` and `_version`.
QVariant MoteurPg::valeurCle(const PGresult* r, int ligne, int colonne) const {
    if (m_f.m_colonnes[colonne].sorte == Colonne::Texte)
        return QString::fromUtf8(PQgetvalue(r, ligne, colonne + 2), PQgetlength(r, ligne, colonne + 2));
    return EntierPg(r, ligne, colonne + 2);
}

// The buffer and the current id and version come from the row. When a cursor is wanted, it is
// rebuilt from the row's key values and id, so the next read goes on from this record.
void MoteurPg::lireLigne(const PGresult* r, int ligne, int cle, QVariantList* curseur) {
    const int n = int(m_ligne.size());
    for (int i = 0; i < n; ++i)
        m_ligne[size_t(i)] = {PQgetvalue(r, ligne, i), PQgetlength(r, ligne, i)};
    m_f.noterCourant(EntierPg(r, ligne, 0), EntierPg(r, ligne, 1));
    m_f.lireTampon(m_ligne.data() + 2);
    if (!curseur) return;
    curseur->clear();
    if (cle >= 0)
        for (int c : m_f.m_colonnesCles[size_t(cle)])
            curseur->append(valeurCle(r, ligne, c));
    curseur->append(m_f.m_courantId);
}

// --- layout ----------------------------------------------------------------------------------

QString MoteurPg::nomIndex(int cle) const {
    // The index's bare name, quoted when used in a statement.
    return m_f.description().label + QLatin1Char('.') + m_f.description().cles[cle].nom;
}

// `_version` starts at 0, the value ajouter gives a new record. Integer and text fields are NOT
// NULL with an empty default, bytea fields without one. The `#tri` columns come after every field,
// the order verifierDisposition and ajouter expect.
QString MoteurPg::sqlCreation() const {
    QStringList defs{QStringLiteral("_id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"),
                     QStringLiteral("_version bigint NOT NULL DEFAULT 0")};
    for (const Colonne& c : m_f.m_colonnes) {
        QString def = guillemets(c.nom) + QLatin1Char(' ') + typePg(c);
        if (c.sorte == Colonne::Entier) def += QStringLiteral(" NOT NULL DEFAULT 0");
        if (c.sorte == Colonne::Texte) def += QStringLiteral(" NOT NULL DEFAULT ''");
        defs.append(def);
    }
    for (qsizetype c = 0; c < m_f.m_colonnes.size(); ++c)
        if (m_tri[size_t(c)])
            defs.append(guillemets(m_f.m_colonnes[c].nom + QStringLiteral("#tri")) +
                        QStringLiteral(" bytea NOT NULL DEFAULT ''::bytea"));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(m_table, defs.join(", "));
}

// A key that allows duplicates ends with the record number, so that reading in its order goes
// straight through the index.
QStringList MoteurPg::sqlIndex() const {
    QStringList r;
    for (int i = 0; i < m_f.description().cles.size(); ++i) {
        const DescriptionCle& cle = m_f.description().cles[i];
        QStringList termes = termesCle(i);
        if (!cle.unique) termes.append(QStringLiteral("_id"));
        r.append(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(cle.unique ? QStringLiteral("UNIQUE ") : QString(), guillemets(nomIndex(i)),
                          m_table, termes.join(", ")));
    }
    return r;
}

// Reads each index's name, uniqueness, primary-key flag, whether it is valid with neither
// condition nor expression, and its columns joined with commas; the primary key is left out. Each
// key's index is taken out of the list and reported broken when missing or when any of these
// differs from what the layout expects. An index left over, or any user trigger, makes the table
// foreign. FichierOk is returned even then: callers decide what broken or foreign keys mean.
int MoteurPg::examinerCles(QList<int>* cassees, QString* etranger) {
    ResultatPg r = executerTexte(
        QStringLiteral(
            "SELECT c.relname, i.indisunique, i.indisprimary, i.indisvalid AND i.indpred IS NULL AND "
            "i.indexprs IS NULL, (SELECT string_agg(a.attname, ',' ORDER BY k.o) FROM "
            "unnest(i.indkey::int2[]) WITH ORDINALITY AS k(n, o) JOIN pg_attribute a ON "
            "a.attrelid = i.indrelid AND a.attnum = k.n) FROM pg_index i JOIN pg_class c ON "
            "c.oid = i.indexrelid WHERE i.indrelid = $1::regclass"),
        {m_table});
    if (!r) return m_f.m_erreur.code;
    QHash<QString, int> lignes;
    for (int l = 0; l < PQntuples(r.get()); ++l) {
        const QString nom = QString::fromUtf8(PQgetvalue(r.get(), l, 0));
        if (*PQgetvalue(r.get(), l, 2) == 't') continue;
        lignes.insert(nom, l);
    }
    for (int i = 0; i < m_f.description().cles.size(); ++i) {
        const DescriptionCle& cle = m_f.description().cles[i];
        const int l = lignes.value(nomIndex(i), -1);
        lignes.remove(nomIndex(i));
        QStringList attendu;
        for (int c : m_f.m_colonnesCles[size_t(i)]) {
            const QString& n = m_f.m_colonnes[c].nom;
            attendu.append(m_tri[size_t(c)] ? n + QStringLiteral("#tri") : n);
        }
        if (!cle.unique) attendu.append(QStringLiteral("_id"));
        // A key limited by a condition of its own would let duplicates in: rebuilt like a damaged one.
        if (l < 0 || (*PQgetvalue(r.get(), l, 1) == 't') != cle.unique || *PQgetvalue(r.get(), l, 3) != 't' ||
            QString::fromUtf8(PQgetvalue(r.get(), l, 4)) != attendu.join(QLatin1Char(',')))
            cassees->append(i);
    }
    if (!lignes.isEmpty()) {
        *etranger = QStringLiteral("index inconnu");
        return FichierOk;
    }
    ResultatPg t = executerTexte(
        QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgrelid = $1::regclass AND NOT tgisinternal"),
        {m_table});
    if (!t) return m_f.m_erreur.code;
    // The count comes back as text.
    if (QByteArray(PQgetvalue(t.get(), 0, 0)) != "0") *etranger = QStringLiteral("déclencheur inconnu");
    return FichierOk;
}

// The table's columns, as name and format_type text in column order, must equal the expected list
// exactly, order included. An unknown index or trigger then makes the file invalid, and a broken
// key gives ClesInvalides naming the first such key.
int MoteurPg::verifierDisposition() {
    ResultatPg r =
        executerTexte(QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM "
                                     "pg_attribute a WHERE a.attrelid = $1::regclass AND a.attnum > 0 "
                                     "AND NOT a.attisdropped ORDER BY a.attnum"),
                      {m_table});
    if (!r) return m_f.m_erreur.code;
    QStringList trouvees;
    for (int l = 0; l < PQntuples(r.get()); ++l)
        trouvees.append(QString::fromUtf8(PQgetvalue(r.get(), l, 0)) + QLatin1Char(' ') +
                        QString::fromUtf8(PQgetvalue(r.get(), l, 1)));
    QStringList attendues{QStringLiteral("_id bigint"), QStringLiteral("_version bigint")};
    for (const Colonne& c : m_f.m_colonnes)
        attendues.append(c.nom + QLatin1Char(' ') + typePg(c));
    for (qsizetype c = 0; c < m_f.m_colonnes.size(); ++c)
        if (m_tri[size_t(c)]) attendues.append(m_f.m_colonnes[c].nom + QStringLiteral("#tri bytea"));
    if (trouvees != attendues)
        return m_f.echec(ErreurFichier::de(FichierInvalide, QStringLiteral("disposition différente")));
    QList<int> cassees;
    QString etranger;
    if (examinerCles(&cassees, &etranger) != FichierOk) return m_f.m_erreur.code;
    if (!etranger.isEmpty()) return m_f.echec(ErreurFichier::de(FichierInvalide, etranger));
    if (!cassees.isEmpty())
        return m_f.echec(ErreurFichier::de(ClesInvalides, m_f.description().cles[cassees.first()].nom));
    return FichierOk;
}

// --- opening and closing ---------------------------------------------------------------------

bool MoteurPg::verrou(const char* fonction) {
    // The lock functions take the two keys and return a boolean; only a single true row counts as
    // success. A failed query leaves its error in m_erreur, which callers use to tell a refusal
    // from a failure.
    const QString sql = QStringLiteral("SELECT %1(%2, %3)")
                            .arg(QLatin1String(fonction))
                            .arg(m_cleVerrouSchema)
                            .arg(m_cleVerrouTable);
    ResultatPg r = executerTexte(sql);
    return r && PQntuples(r.get()) == 1 && *PQgetvalue(r.get(), 0, 0) == 't';
}

int MoteurPg::ouvrir(Acces acces) {
    if (!connexionPg()) return m_f.m_erreur.code;
    const bool exclusif = acces == Acces::ToutRefuse;
    // Normal use and filtered views share the lock; only the all-denying mode takes it alone, so
    // it fails while any other session has the table open.
    if (!verrou(exclusif ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared")) {
        // A lock merely refused leaves no error behind and is reported as AccesRefuse; a failed
        // query keeps its own error.
        if (m_f.m_erreur.code != FichierOk && m_f.m_erreur.code != AccesRefuse) return m_f.m_erreur.code;
        return m_f.echec(ErreurFichier::de(AccesRefuse, nom()));
    }
    m_acces = acces;
    m_exclusif = false;
    // Recorded so that closing releases the lock only on the session that took it.
    m_connexionVerrou = m_f.m_connexion.numeroConnexionPg();
    // The first error is kept and reported, whatever the unlock's query sets meanwhile.
    auto relacher = [&] {
        const ErreurFichier e = m_f.m_erreur;
        verrou(exclusif ? "pg_advisory_unlock" : "pg_advisory_unlock_shared");
        return m_f.echec(e);
    };
    ResultatPg existe = executerTexte(QStringLiteral("SELECT to_regclass($1) IS NOT NULL"), {m_table});
    if (!existe) return relacher();
    if (*PQgetvalue(existe.get(), 0, 0) != 't') {
        m_f.echec(ErreurFichier::de(FichierAbsent, nom()));
        return relacher();
    }
    if (verifierDisposition() != FichierOk) return relacher();
    m_f.m_ouvert = true;
    // No batch read before this opening may be served.
    m_avance.reset();
    return m_f.reussite();
}

int MoteurPg::fermer() {
    m_avance.reset();
    // The locks are the session's: a connection lost since took them with it.
    if (m_f.m_connexion.pgActif() && m_connexionVerrou == m_f.m_connexion.numeroConnexionPg()) {
        // The exclusive lock of verrouiller is released first, then the one taken at opening.
        if (m_exclusif) verrou("pg_advisory_unlock");
        verrou(m_acces == Acces::ToutRefuse ? "pg_advisory_unlock" : "pg_advisory_unlock_shared");
    }
    m_exclusif = false;
    m_f.m_ouvert = false;
    return m_f.reussite();
}

// The table and its keys are made in one transaction: a station never sees a table without its
// keys. A table another station made meanwhile is the file wanted.
int MoteurPg::creer() {
    // Inside a transaction or a batch a savepoint stands in for BEGIN, so a failure here rolls
    // back only the creation. State 42P07 is PostgreSQL's duplicate_table: the table or an index
    // already exists, which counts as success.
    if (!connexionPg()) return m_f.m_erreur.code;
    Connexion& cx = m_f.m_connexion;
    const bool dansTransaction = cx.enTransaction() || cx.enLot();
    QStringList sql{dansTransaction ? QStringLiteral("SAVEPOINT kad_creation") : QStringLiteral("BEGIN"),
                    QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(guillemets(m_schema)),
                    sqlCreation()};
    sql += sqlIndex();
    for (const QString& s : sql) {
        ResultatPg r(PQexec(cx.pg(), s.toUtf8().constData()));
        if (Reussi(r.get())) continue;
        const bool existe = EtatSql(r.get()) == QLatin1String("42P07");
        const ErreurFichier e = cx.traduirePg(r.get(), nom());
        // A failure may have cost the connection; the rollback is sent only when one is still
        // there.
        if (cx.pg()) {
            ResultatPg a(PQexec(cx.pg(), dansTransaction ? "ROLLBACK TO kad_creation" : "ROLLBACK"));
            if (dansTransaction) ResultatPg(PQexec(cx.pg(), "RELEASE kad_creation"));
        }
        return existe ? m_f.reussite() : m_f.echec(e);
    }
    ResultatPg fin(PQexec(cx.pg(), dansTransaction ? "RELEASE kad_creation" : "COMMIT"));
    if (!Reussi(fin.get())) return echecPg(fin.get());
    return m_f.reussite();
}

// Keys that do not hold as the layout says are made again, then every key of the table is
// rebuilt from the rows, all in one transaction.
int MoteurPg::reconstruireCles(const std::function<void(double)>& avancement) {
    // Progress is reported only at 0 and at 1. abandon keeps the first error and rolls back to the
    // savepoint, or the whole transaction when it began here.
    if (!connexionPg()) return m_f.m_erreur.code;
    Connexion& cx = m_f.m_connexion;
    if (avancement) avancement(0.0);
    const bool dansTransaction = cx.enTransaction() || cx.enLot();
    if (cx.executerPg(dansTransaction ? "SAVEPOINT kad_cles" : "BEGIN", nom()) != FichierOk)
        return m_f.echec(cx.derniereErreur());
    auto abandon = [&] {
        const ErreurFichier e = m_f.m_erreur;
        if (dansTransaction) {
            cx.executerPg("ROLLBACK TO kad_cles");
            cx.executerPg("RELEASE kad_cles");
        } else {
            cx.executerPg("ROLLBACK");
        }
        return m_f.echec(e);
    };
    ResultatPg existe = executerTexte(QStringLiteral("SELECT to_regclass($1) IS NOT NULL"), {m_table});
    if (!existe) return abandon();
    if (*PQgetvalue(existe.get(), 0, 0) != 't') {
        m_f.echec(ErreurFichier::de(FichierAbsent, nom()));
        return abandon();
    }
    QList<int> cassees;
    QString etranger;
    if (examinerCles(&cassees, &etranger) != FichierOk) return abandon();
    if (!etranger.isEmpty()) {
        m_f.echec(ErreurFichier::de(FichierInvalide, etranger));
        return abandon();
    }
    const QStringList creations = sqlIndex();
    // The statements from sqlIndex are in key order, so the one at a key's index makes that key
    // again.
    for (int i : cassees) {
        if (!executerTexte(QStringLiteral("DROP INDEX IF EXISTS %1.%2")
                               .arg(guillemets(m_schema), guillemets(nomIndex(i)))) ||
            !executerTexte(creations[i]))
            return abandon();
    }
    // Every index of the table, the repaired ones included, is rebuilt from the rows.
    if (!executerTexte(QStringLiteral("REINDEX TABLE %1").arg(m_table))) return abandon();
    if (cx.executerPg(dansTransaction ? "RELEASE kad_cles" : "COMMIT", nom()) != FichierOk)
        return m_f.echec(cx.derniereErreur());
    if (avancement) avancement(1.0);
    return m_f.reussite();
}

// With the amcheck extension in the database, every key is checked against the table (each row
// found in each index, the index's order sound). Without it, the layout and keys are checked as
// on opening and every row is read once.
int MoteurPg::verifierIntegrite() {
    // A count of 0 means the amcheck extension is not installed; reading every row through a
    // subquery then stands as the check.
    if (verifierDisposition() != FichierOk) return m_f.m_erreur.code;
    ResultatPg amcheck =
        executerTexte(QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname = 'amcheck'"));
    if (!amcheck) return m_f.m_erreur.code;
    if (QByteArray(PQgetvalue(amcheck.get(), 0, 0)) == "0") {
        ResultatPg n =
            executerTexte(QStringLiteral("SELECT count(*) FROM (SELECT * FROM %1) AS t").arg(m_table));
        return n ? m_f.reussite() : m_f.m_erreur.code;
    }
    for (int i = 0; i < m_f.description().cles.size(); ++i) {
        const QString index = guillemets(m_schema) + QLatin1Char('.') + guillemets(nomIndex(i));
        // With its second argument true, bt_index_check also checks that every row is found in the
        // index; a failure becomes ClesInvalides with the server's text.
        ResultatPg r = executerTexte(QStringLiteral("SELECT bt_index_check($1::regclass, true)"), {index});
        if (!r) return m_f.echec(ErreurFichier::de(ClesInvalides, m_f.m_erreur.texte));
    }
    return m_f.reussite();
}

// --- reading ---------------------------------------------------------------------------------

int MoteurPg::lireSuivant(bool arriere) {
    // Rows already fetched are served only when the read goes on: same direction and key, position
    // not set anew, and the same connection generation. The first fetch asks 16 rows and each
    // later one 256. A batch shorter than its limit was the last one, so its end needs no further
    // query.
    Avance& a = m_avance;
    const bool suite = a.rangees && !m_f.m_auDebut && a.arriere == arriere && a.cle == m_f.m_cle &&
                       a.generation == m_f.m_connexion.generation();
    if (suite && a.ligne < a.lignes) {
        lireLigne(a.rangees.get(), a.ligne++, m_f.m_cle, &m_f.m_curseur);
        return m_f.reussite();
    }
    if (suite && a.fin) return m_f.echec(ErreurFichier::de(PasDEnregistrement));
    const int limite = suite ? AvancePleine : PremiereAvance;
    a.reset();

    // The shape keeps apart direction (1), reading from the start (2) and an inclusive first
    // comparison (4), since each gives another statement text.
    const int drapeaux = (arriere ? 1 : 0) | (m_f.m_auDebut ? 2 : (m_f.m_inclusif ? 4 : 0));
    m_parametres.vider();
    // The cursor's parameters come first and the limit last: for a one-column key, `$1` and `$2`
    // hold the cursor and `$3` the limit.
    if (!m_f.m_auDebut) lierCurseur(m_f.m_cle, m_f.m_curseur);
    m_parametres.entier(limite);
    const int cle = m_f.m_cle;
    const bool auDebut = m_f.m_auDebut, inclusif = m_f.m_inclusif;
    ResultatPg r = executer(forme(Sorte::Suivant, cle, drapeaux), [&] {
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(colonnesLues(), m_table);
        int p = 1;
        if (!auDebut) {
            const QString op = arriere ? (inclusif ? "<=" : "<") : (inclusif ? ">=" : ">");
            sql += QStringLiteral(" WHERE ") + conditionCurseur(cle, op, p);
            p += int(termesCle(cle).size()) + 1;
        }
        return sql + QStringLiteral(" ORDER BY %1 LIMIT $%2").arg(ordreCle(cle, arriere)).arg(p);
    });
    if (!r) return m_f.m_erreur.code;
    a.lignes = PQntuples(r.get());
    a.fin = a.lignes < limite;
    a.arriere = arriere;
    a.cle = cle;
    a.generation = m_f.m_connexion.generation();
    a.rangees = std::move(r);
    if (a.lignes == 0) {
        a.reset();
        return m_f.echec(ErreurFichier::de(PasDEnregistrement));
    }
    lireLigne(a.rangees.get(), a.ligne++, cle, &m_f.m_curseur);
    // Once a row is served, later reads go strictly past it.
    m_f.m_auDebut = false;
    m_f.m_inclusif = false;
    return m_f.reussite();
}

// Equal key values may match several rows: the first in key order, then by `_id`, is read. The
// reading cursor is left as it was.
int MoteurPg::lire(int cle) {
    m_parametres.vider();
    lierCleForme(cle);
    ResultatPg r = executer(forme(Sorte::Lire, cle), [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
            .arg(colonnesLues(), m_table, conditionsEgalite(cle, 1), ordreCle(cle, false));
    });
    if (!r) return m_f.m_erreur.code;
    if (PQntuples(r.get()) == 0) return m_f.echec(ErreurFichier::de(CleAbsente));
    lireLigne(r.get(), 0, -1, nullptr);
    return m_f.reussite();
}

// With versTampon false, the buffer is untouched: only the reading cursor is set to the record's
// key values and id, ready for reading on from it.
int MoteurPg::lireId(qint64 id, bool versTampon) {
    m_parametres.vider();
    m_parametres.entier(id);
    ResultatPg r = executer(forme(Sorte::LireId), [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE _id = $1").arg(colonnesLues(), m_table);
    });
    if (!r) return m_f.m_erreur.code;
    if (PQntuples(r.get()) == 0) return m_f.echec(ErreurFichier::de(CleAbsente));
    if (versTampon) {
        lireLigne(r.get(), 0, -1, nullptr);
    } else {
        m_f.m_curseur.clear();
        if (m_f.m_cle >= 0)
            for (int c : m_f.m_colonnesCles[size_t(m_f.m_cle)])
                m_f.m_curseur.append(valeurCle(r.get(), 0, c));
        m_f.m_curseur.append(id);
    }
    return m_f.reussite();
}

// --- writing ---------------------------------------------------------------------------------

// A duplicate is found by the insert itself rather than by an error: inside a transaction an
// error would take the whole transaction with it, where SQLite only refuses the one record.
int MoteurPg::ajouter() {
    // The fields are bound in order, then the sort key of every text key field, the same order as
    // the column list of the statement.
    m_f.formeTampon(m_f.m_forme);
    m_parametres.vider();
    const int n = m_f.m_forme.taille();
    for (int c = 0; c < n; ++c)
        lierColonne(c, false);
    for (int c = 0; c < n; ++c)
        if (m_tri[size_t(c)]) lierColonne(c, true);
    ResultatPg r = executer(forme(Sorte::Ajouter), [&] {
        QStringList noms, params;
        for (const Colonne& c : m_f.m_colonnes)
            noms.append(guillemets(c.nom));
        for (qsizetype c = 0; c < m_f.m_colonnes.size(); ++c)
            if (m_tri[size_t(c)]) noms.append(guillemets(m_f.m_colonnes[c].nom + QStringLiteral("#tri")));
        for (qsizetype i = 0; i < noms.size(); ++i)
            params.append(QStringLiteral("$%1").arg(i + 1));
        // ON CONFLICT DO NOTHING returns no row when a unique key already holds the values, which
        // is reported as CleDupliquee.
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING RETURNING _id")
            .arg(m_table, noms.join(", "), params.join(", "));
    });
    if (!r) return m_f.m_erreur.code;
    if (PQntuples(r.get()) == 0) return m_f.echec(ErreurFichier::de(CleDupliquee, nom()));
    m_f.m_courantId = EntierPg(r.get(), 0, 0);
    // A new row's version is the table's default, 0.
    m_f.m_courantVersion = 0;
    m_f.m_surveille = false;
    m_f.noterEcrit();
    m_f.m_annulationsVues = Annulations();
    return m_f.reussite();
}

// Bit c of masque marks field c as changed; a changed text key field also sets its `#tri` column.
// For mask 0b101 with field 2 sorted, `$1` is field 0, `$2` field 2, `$3` its sort key, `$4` the
// id and `$5` the version. The mask is part of the shape, so each mask gets its own prepared
// statement.
int MoteurPg::mettreAJour(quint64 masque, bool version, int* lignes) {
    *lignes = 0;
    m_parametres.vider();
    const int n = m_f.m_forme.taille();
    bool cleUnique = false;
    for (int c = 0; c < n; ++c) {
        if (!(masque & (quint64(1) << c))) continue;
        lierColonne(c, false);
        if (m_tri[size_t(c)]) lierColonne(c, true);
    }
    for (size_t k = 0; k < m_f.m_masquesCles.size(); ++k)
        cleUnique |= m_f.description().cles[qsizetype(k)].unique && (m_f.m_masquesCles[k] & masque);
    m_parametres.entier(m_f.m_courantId);
    // With `version`, only a row still at the version last read is updated; *lignes is then 0 when
    // it was changed elsewhere or is gone.
    if (version) m_parametres.entier(m_f.m_courantVersion);
    // A change of a unique key may be refused as a duplicate: inside a transaction a savepoint
    // keeps that refusal from ending the whole transaction.
    Connexion& cx = m_f.m_connexion;
    const bool protege = cleUnique && (cx.enTransaction() || cx.enLot());
    if (protege && cx.executerPg("SAVEPOINT kad_ecriture", nom()) != FichierOk)
        return m_f.echec(cx.derniereErreur());
    ResultatPg r = executer(forme(Sorte::Reecrire, -1, version ? 1 : 0, masque), [&] {
        QStringList affectations;
        int p = 1;
        for (qsizetype c = 0; c < m_f.m_colonnes.size(); ++c) {
            if (!(masque & (quint64(1) << c))) continue;
            affectations.append(QStringLiteral("%1 = $%2").arg(guillemets(m_f.m_colonnes[c].nom)).arg(p++));
            if (m_tri[size_t(c)])
                affectations.append(QStringLiteral("%1 = $%2")
                                        .arg(guillemets(m_f.m_colonnes[c].nom + QStringLiteral("#tri")))
                                        .arg(p++));
        }
        // Every write moves the version on, so another station's later write with the old version
        // changes no row.
        affectations.append(QStringLiteral("_version = _version + 1"));
        QString sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE _id = $%3").arg(m_table, affectations.join(", ")).arg(p);
        if (version) sql += QStringLiteral(" AND _version = $%1").arg(p + 1);
        return sql;
    });
    if (protege) {
        if (!r) {
            const ErreurFichier e = m_f.m_erreur;
            cx.executerPg("ROLLBACK TO kad_ecriture");
            cx.executerPg("RELEASE kad_ecriture");
            return m_f.echec(e);
        }
        if (cx.executerPg("RELEASE kad_ecriture", nom()) != FichierOk) return m_f.echec(cx.derniereErreur());
    }
    if (!r) return m_f.m_erreur.code;
    *lignes = atoi(PQcmdTuples(r.get()));
    return FichierOk;
}

int MoteurPg::supprimer() {
    // Only a record read or added can be deleted.
    if (m_f.m_courantId <= 0) return m_f.echec(ErreurFichier::de(PasDEnregistrement));
    m_parametres.vider();
    m_parametres.entier(m_f.m_courantId);
    ResultatPg r = executer(forme(Sorte::Supprimer),
                            [&] { return QStringLiteral("DELETE FROM %1 WHERE _id = $1").arg(m_table); });
    if (!r) return m_f.m_erreur.code;
    // No row deleted means another station deleted it first.
    if (atoi(PQcmdTuples(r.get())) == 0) return m_f.echec(ErreurFichier::de(PasDEnregistrement));
    m_f.m_courantId = 0;
    m_f.m_surveille = false;
    return m_f.reussite();
}

// A key out of range or not unique has no duplicate. With horsCourant the current record is
// excluded, so its own values do not count against it. A failed query also reads as no duplicate.
bool MoteurPg::doublon(int cle, bool horsCourant) {
    if (cle < 0 || cle >= m_f.description().cles.size() || !m_f.description().cles[cle].unique) return false;
    m_parametres.vider();
    lierCleForme(cle);
    m_parametres.entier(horsCourant ? m_f.m_courantId : 0);
    const int p = int(m_f.m_colonnesCles[size_t(cle)].size()) + 1;
    ResultatPg r = executer(forme(Sorte::Doublon, cle), [&] {
        return QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND _id <> $%3 LIMIT 1")
            .arg(m_table, conditionsEgalite(cle, 1))
            .arg(p);
    });
    return r && PQntuples(r.get()) > 0;
}

qint64 MoteurPg::nombre() {
    m_parametres.vider();
    ResultatPg r = executer(forme(Sorte::Nombre),
                            [&] { return QStringLiteral("SELECT count(*) FROM %1").arg(m_table); });
    // 0 when the count fails.
    return r && PQntuples(r.get()) == 1 ? EntierPg(r.get(), 0, 0) : 0;
}

// --- locks -------------------------------------------------------------------------------------

int MoteurPg::verrouiller(int secondes) {
    // Polls every 50 ms: 3 seconds give 61 tries before FichierVerrouille. A query that fails ends
    // the wait at once with its own error.
    if (m_exclusif) return m_f.reussite();
    for (int essai = 0; essai <= secondes * 20; ++essai) {
        if (verrou("pg_try_advisory_lock")) {
            m_exclusif = true;
            return m_f.reussite();
        }
        if (m_f.m_erreur.code != FichierOk) return m_f.m_erreur.code;
        QThread::msleep(50);
    }
    return m_f.echec(ErreurFichier::de(FichierVerrouille, nom()));
}

int MoteurPg::deverrouiller() {
    // Released only on the session that took the lock; a lost connection took its locks with it.
    if (m_exclusif && m_f.m_connexion.pgActif() && m_connexionVerrou == m_f.m_connexion.numeroConnexionPg())
        verrou("pg_advisory_unlock");
    m_exclusif = false;
    return m_f.reussite();
}

// --- views -------------------------------------------------------------------------------------

// A view's records in batches: each batch goes on from the key values and id of the last row of
// the one before.
class CurseurPg final : public CurseurVue {
public:
    // The conditions and the starting cursor are copied: the cursor is then moved on after each
    // batch, independently of the Vue.
    CurseurPg(MoteurPg& moteur, const Vue& vue, bool arriere, QVariantList curseur, QString operateur)
        : m_m(moteur)
        , m_cle(vue.m_cle)
        , m_conditions(vue.m_conditions)
        , m_arriere(arriere)
        , m_curseur(std::move(curseur))
        , m_operateur(std::move(operateur)) {}
    int suivant(ErreurFichier* erreur) override;

private:
    int lireLot(ErreurFichier* erreur);

    MoteurPg& m_m;
    int m_cle;
    QList<Vue::Condition> m_conditions;
    bool m_arriere;
    QVariantList m_curseur;
    QString m_operateur;
    // The current batch. m_ligne is its next row, m_lignes its row count, and m_fin marks a batch
    // shorter than a full one, after which nothing more is asked.
    ResultatPg m_lot;
    int m_ligne = 0;
    int m_lignes = 0;
    bool m_fin = false;
};

int CurseurPg::lireLot(ErreurFichier* erreur) {
    // Indexed by the condition's operator, 0 for `=` up to 5 for `>=`.
    static const char* const operateurs[] = {"=", "<>", "<", "<=", ">", ">="};
    Fichier& f = m_m.m_f;
    PGconn* c = m_m.connexionPg();
    if (!c) {
        *erreur = f.m_erreur;
        return erreur->code;
    }
    ParametresPg& p = m_m.m_parametres;
    p.vider();
    QStringList conditions;
    for (const Vue::Condition& cond : m_conditions) {
        const int i = f.indiceChamp(cond.champ);
        const Colonne& col = f.m_colonnes[i];
        // A text that is part of a key compares by its sort key, in the KAD order like the
        // SQLite backend's collation; others as stored.
        const bool tri = m_m.m_tri[size_t(i)];
        // Each parameter's number is taken before its value is bound, so numbering follows the
        // binding order.
        conditions.append(QStringLiteral("%1 %2 $%3")
                              .arg(m_m.termeCle(i), QLatin1String(operateurs[cond.operateur]))
                              .arg(p.nombre() + 1));
        if (tri)
            p.octets(CleDeTri(cond.valeur.toString()));
        else if (col.sorte == Colonne::Texte)
            p.octets(cond.valeur.toString().toUtf8());
        else if (col.sorte == Colonne::Tableau)
            p.octets(cond.valeur.toByteArray());
        else
            p.entier(cond.valeur.toLongLong());
    }
    // An empty cursor reads from the start of the key's order; otherwise the rows past it,
    // compared as conditionCurseur writes it.
    if (!m_curseur.isEmpty()) {
        conditions.append(m_m.conditionCurseur(m_cle, m_operateur, p.nombre() + 1));
        m_m.lierCurseur(m_cle, m_curseur);
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_m.colonnesLues(), m_m.table());
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Not prepared: the set of conditions differs from view to view, and the limit is written into
    // the text.
    sql += QStringLiteral(" ORDER BY %1 LIMIT %2").arg(m_m.ordreCle(m_cle, m_arriere)).arg(AvancePleine);
    p.preparer();
    m_lot.reset(PQexecParams(c, sql.toUtf8().constData(), p.nombre(), nullptr, p.valeurs(), p.longueurs(),
                             p.formats(), 1));
    if (!Reussi(m_lot.get())) {
        *erreur = f.m_connexion.traduirePg(m_lot.get(), m_m.nom());
        m_lot.reset();
        return erreur->code;
    }
    m_ligne = 0;
    m_lignes = PQntuples(m_lot.get());
    m_fin = m_lignes < AvancePleine;
    if (m_lignes > 0) {
        // The next batch starts after the last row of this one.
        m_curseur.clear();
        if (m_cle >= 0)
            for (int col : f.m_colonnesCles[size_t(m_cle)])
                m_curseur.append(m_m.valeurCle(m_lot.get(), m_lignes - 1, col));
        m_curseur.append(EntierPg(m_lot.get(), m_lignes - 1, 0));
        // Each later batch starts strictly after the last row served.
        m_operateur = m_arriere ? QStringLiteral("<") : QStringLiteral(">");
    }
    return FichierOk;
}

int CurseurPg::suivant(ErreurFichier* erreur) {
    if (m_ligne >= m_lignes) {
        // With a batch of 256 rows served, another is asked. A last batch shorter than that, or a
        // batch that came back empty, ends the view.
        if (m_fin || (m_lot && m_lignes == 0)) {
            *erreur = ErreurFichier::de(PasDEnregistrement);
            return erreur->code;
        }
        if (lireLot(erreur) != FichierOk) return erreur->code;
        if (m_lignes == 0) {
            *erreur = ErreurFichier::de(PasDEnregistrement);
            return erreur->code;
        }
    }
    m_m.lireLigne(m_lot.get(), m_ligne++, -1, nullptr);
    *erreur = {};
    return FichierOk;
}

// Setting up never fails here: errors, a lost connection included, come from the first suivant.
std::unique_ptr<CurseurVue> MoteurPg::ouvrirVue(const Vue& vue, bool arriere, const QVariantList& curseur,
                                                const QString& operateur, ErreurFichier* erreur) {
    *erreur = {};
    return std::make_unique<CurseurPg>(*this, vue, arriere, curseur, operateur);
}
