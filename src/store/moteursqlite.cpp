/*
 * Runs a keyed file as a table in its own SQLite database file. On open, the file is attached
 * under m_schema on the shared connection and guarded by a flock on a separate descriptor. Its
 * columns, foreign objects and keys are then checked against the layout. Reads and writes go
 * through statements obtained per shape from preparee() or by SQL text from requete(), bound from
 * the file's stored form or its cursor, and reset on leaving scope by Remise. Creation builds the
 * database under a temporary name and moves it into place. Key rebuilding opens a connection of
 * its own in one immediate transaction. View cursors step through a single statement.
 */
#include "store/moteursqlite.h"

#include "store/disque.h"
#include "store/vue.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Resets a statement when leaving the scope, so that no read keeps the file locked for others.
struct Remise {
    // May be null: the destructor then does nothing, which nombre() relies on by building a Remise
    // before checking its statement.
    sqlite3_stmt* st;
    ~Remise() {
        if (st) sqlite3_reset(st);
    }
};

// Matches the rollback hook's signature; ouvrir() installs it so each rollback on the connection
// is passed on to NoterAnnulation().
void noterAnnulation(void*) {
    NoterAnnulation();
}

// Quotes a field, key or table name so the SQL takes it as an identifier, whatever its spelling.
QString guillemets(const QString& nom) {
    return QLatin1Char('"') + nom + QLatin1Char('"');
}

// Column type for CREATE TABLE: integers and texts are NOT NULL with a default, texts compare by
// the KAD collation, and arrays are plain nullable blobs.
QString typeSql(const Colonne& c) {
    switch (c.sorte) {
    case Colonne::Entier:
        return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case Colonne::Texte:
        return QStringLiteral("TEXT COLLATE KAD NOT NULL DEFAULT ''");
    case Colonne::Tableau:
        return QStringLiteral("BLOB");
    }
    return {};
}

// The schema objects of a file that its layout does not define: a table other than the file's
// own (SQLite's internal ones aside), an index that is not one of its keys, a view or a trigger.
// Their SQL text comes from the file itself and is never run or pasted into ours: a file holding
// one is not a file of ours. Returns what was found, in words ("index inconnu"), or nothing; *rc
// gets SQLite's code when the schema could not be read.
QString ObjetEtranger(sqlite3* db, const QString& schema, const DescriptionFichier& description, int* rc) {
    *rc = SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT type, name, tbl_name FROM %1.sqlite_master").arg(schema).toUtf8();
    *rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    RequeteSqlite garde(st);
    if (*rc != SQLITE_OK) return {};
    // SQLite names match regardless of case, so the layout's names are compared the same way.
    auto egal = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    int pas;
    while ((pas = sqlite3_step(st)) == SQLITE_ROW) {
        const QString type = ValeurColonne(st, 0).toString();
        const QString nom = ValeurColonne(st, 1).toString();
        const QString table = ValeurColonne(st, 2).toString();
        if (type == QLatin1String("table")) {
            // The file's own table and SQLite's internal sqlite_ tables are expected; any other
            // table makes the file foreign.
            if (egal(nom, description.label) || nom.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                continue;
            return QStringLiteral("table inconnue");
        }
        if (type == QLatin1String("index")) {
            // An index passes only when it is on the file's table and bears a key's name; its
            // columns and uniqueness are checked later by verifierDisposition().
            const bool cle = egal(table, description.label) &&
                             std::any_of(description.cles.begin(), description.cles.end(),
                                         [&](const DescriptionCle& c) { return egal(c.nom, nom); });
            if (cle) continue;
            return QStringLiteral("index inconnu");
        }
        // Any type other than table or index ends the scan: a view is named as such, and anything
        // else is reported as a trigger.
        return type == QLatin1String("view") ? QStringLiteral("vue inconnue")
                                             : QStringLiteral("déclencheur inconnu");
    }
    // The loop stopped on an error, not at the end of the rows: *rc gets it and the text stays
    // empty, so callers test *rc first.
    if (pas != SQLITE_DONE) *rc = pas;
    return {};
}

QString typeDeclare(const Colonne& c) {
    switch (c.sorte) {
    case Colonne::Entier:
        return QStringLiteral("INTEGER");
    case Colonne::Texte:
        return QStringLiteral("TEXT");
    case Colonne::Tableau:
        return QStringLiteral("BLOB");
    }
    return {};
}

} // namespace

QStringList ColonnesDeclarees(const QList<Colonne>& colonnes) {
    QStringList r{QStringLiteral("_id INTEGER"), QStringLiteral("_version INTEGER")};
    for (const Colonne& c : colonnes)
        r.append(c.nom + QLatin1Char(' ') + typeDeclare(c));
    return r;
}

// --- stored form of a record -------------------------------------------------------------------

// The bytes are not copied: every statement is bound again before each run, and runs while the
// form it was bound from is left as it is.
int FormeStockee::lier(sqlite3_stmt* st, int parametre, int colonne) const {
    // A negative size marks an integer value; otherwise the value's bytes start at debut in
    // m_octets and it is bound as text or blob according to its flag.
    const Valeur& v = m_valeurs[size_t(colonne)];
    if (v.taille < 0) return sqlite3_bind_int64(st, parametre, v.entier);
    const char* d = m_octets.data() + v.debut;
    return v.texte ? sqlite3_bind_text(st, parametre, d, v.taille, SQLITE_STATIC)
                   : sqlite3_bind_blob(st, parametre, d, v.taille, SQLITE_STATIC);
}

// The schema-qualified name, for example the schema followed by ."LABEL", so statements reach the
// attached file and not another one with the same table name.
QString MoteurSqlite::table() const {
    return m_schema + QLatin1Char('.') + guillemets(m_f.m_description.label);
}

// _id and _version come first, so the fields start at result column 2, the offset that
// lireTampon(st, 2) and the cursor code use.
QString MoteurSqlite::listeColonnes() const {
    QStringList noms{QStringLiteral("_id"), QStringLiteral("_version")};
    for (const Colonne& c : m_f.m_colonnes)
        noms.append(guillemets(c.nom));
    return noms.join(QLatin1String(", "));
}

// The key's components, then _id as a tie-break, give every row a single position. With cle -1 the
// order is by _id alone. Key (NOM, VILLE) descending gives "NOM" DESC, "VILLE" DESC, _id DESC.
QString MoteurSqlite::ordreCle(int cle, bool descendant) const {
    const QString sens = descendant ? QStringLiteral(" DESC") : QString();
    QStringList termes;
    if (cle >= 0)
        for (const QString& c : m_f.m_description.cles[cle].composants)
            termes.append(guillemets(c) + sens);
    termes.append(QStringLiteral("_id") + sens);
    return termes.join(QLatin1String(", "));
}

// One "= ?" per component, joined with AND, in the order lierCle() binds them.
QString MoteurSqlite::conditionsCle(int cle) const {
    QStringList conditions;
    for (const QString& c : m_f.m_description.cles[cle].composants)
        conditions.append(guillemets(c) + QStringLiteral(" = ?"));
    return conditions.join(QLatin1String(" AND "));
}

// Fills the stored form from the buffer for the key's columns only (its mask), then binds them to
// consecutive parameters. It returns the next free number: with premier 1 and two components it
// returns 3, where doublon() binds the id.
int MoteurSqlite::lierCle(sqlite3_stmt* st, int cle, int premier) {
    m_f.formeTampon(m_f.m_forme, m_f.m_masquesCles[size_t(cle)]);
    for (int c : m_f.m_colonnesCles[size_t(cle)])
        m_f.m_forme.lier(st, premier++, c);
    return premier;
}

// Statements are cached by their SQL text. A reused one is reset and its bindings are cleared, so
// no value from the previous run carries over. A failed preparation is not cached; it returns null
// with the file's error set.
sqlite3_stmt* MoteurSqlite::requete(const QString& sql) {
    auto it = m_requetes.find(sql);
    if (it != m_requetes.end()) {
        sqlite3_reset(it->second.get());
        sqlite3_clear_bindings(it->second.get());
        return it->second.get();
    }
    sqlite3_stmt* st = preparer(sql);
    if (st) m_requetes.emplace(sql, RequeteSqlite(st));
    return st;
}

// Prepared as persistent because the statement stays in a cache for the whole time the file is
// open. On failure the statement is finalized and the error is recorded on the file.
sqlite3_stmt* MoteurSqlite::preparer(const QString& sql) {
    sqlite3* db = m_f.m_connexion.db();
    if (!db) return nullptr;
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v3(db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        echecSqlite(rc);
        return nullptr;
    }
    return st;
}

// Translates an SQLite code for this file's path and records it; returns the code that echec()
// returns.
int MoteurSqlite::echecSqlite(int rc) {
    return m_f.echec(m_f.m_connexion.traduire(rc, m_f.m_chemin));
}

int MoteurSqlite::ouvrir(Acces acces) {
    // An empty file holds no record: what a creation cut short by an older version left behind.
    // It is made again like a missing file rather than refused as a file of another layout.
    const QFileInfo info(m_f.m_chemin);
    // A missing file or a zero-length file both count as absent, so the caller creates it again.
    if (!info.exists() || (info.isFile() && info.size() == 0))
        return m_f.echec(ErreurFichier::de(FichierAbsent, m_f.m_chemin));

    const QByteArray chemin = m_f.m_chemin.toLocal8Bit();
    // The descriptor serves only for flock. Read-write is tried first, then read-only when the
    // file or its medium refuses writing.
    int fd = ::open(chemin.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return m_f.echec(errno == ENOENT ? ErreurFichier::de(FichierAbsent, m_f.m_chemin)
                                         : ErreurFichier::systeme(errno, m_f.m_chemin));
    // "Refuse all" takes the exclusive lock and every other mode the shared one. Without blocking,
    // a conflicting holder gives AccesRefuse at once rather than waiting.
    if (::flock(fd, (acces == Acces::ToutRefuse ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        return m_f.echec(e == EWOULDBLOCK ? ErreurFichier::de(AccesRefuse, m_f.m_chemin)
                                          : ErreurFichier::systeme(e, m_f.m_chemin));
    }

    sqlite3* db = m_f.m_connexion.db();
    if (!db) {
        ::close(fd);
        return m_f.echec(m_f.m_connexion.derniereErreur());
    }
    // Attaches the file to the shared connection under m_schema. The path is bound as a parameter,
    // while the schema name is written into the SQL.
    RequeteSqlite attache;
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(m_schema).toUtf8();
        int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        attache.reset(st);
        if (rc == SQLITE_OK) {
            Lier(st, 1, m_f.m_chemin);
            rc = sqlite3_step(st);
        }
        // Either the preparation or the step failed; closing the descriptor releases the flock
        // taken above.
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            ::close(fd);
            return echecSqlite(rc);
        }
    }
    // Marked open before the layout check, so that fermer() on the failure path detaches the
    // schema and closes the lock.
    m_f.m_ouvert = true;
    m_verrou = fd;
    m_acces = acces;
    sqlite3_rollback_hook(db, &noterAnnulation, nullptr);
    // Journal mode and sync level are set per attached schema; their results are not checked.
    Executer(db, QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(m_schema));
    Executer(db, QStringLiteral("PRAGMA %1.synchronous=FULL").arg(m_schema));
    const int code = verifierDisposition();
    // The error is copied before fermer(), whose own result would otherwise replace it.
    if (code != FichierOk) {
        const ErreurFichier e = m_f.m_erreur;
        fermer();
        return m_f.echec(e);
    }
    return m_f.reussite();
}

// Checks in this order: columns, foreign objects, then each key, and only last an older layout, so
// a damaged key is reported before a migration is asked for.
int MoteurSqlite::verifierDisposition() {
    // The table must hold exactly our columns; a missing or different key is repairable.
    sqlite3_stmt* st = requete(QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)"));
    // A failed preparation keeps ClesInvalides as it is; any other failure becomes FichierInvalide
    // carrying the message.
    if (!st)
        return m_f.m_erreur.code == ClesInvalides
                   ? ClesInvalides
                   : m_f.echec(ErreurFichier::de(FichierInvalide, m_f.m_erreur.texte));
    Remise remise{st};
    Lier(st, 1, m_f.m_description.label);
    Lier(st, 2, m_schema);
    QStringList trouvees;
    int rc;
    // Types are uppercased so that declarations such as "integer" still match ColonnesDeclarees().
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        trouvees.append(ValeurColonne(st, 0).toString() + QLatin1Char(' ') +
                        ValeurColonne(st, 1).toString().toUpper());
    if (rc != SQLITE_DONE) {
        const ErreurFichier e = m_f.m_connexion.traduire(rc, m_f.m_chemin);
        return m_f.echec(e.code == ClesInvalides ? e : ErreurFichier::de(FichierInvalide, e.texte));
    }
    const QStringList attendues = ColonnesDeclarees(m_f.m_colonnes);
    // An older version's file holds the first columns of the layout, as they were: its later
    // fields are added by the migration (store/migration.h) before it is used. Anything else
    // that differs is not a file of ours.
    const bool ancienne = trouvees.size() > 2 && trouvees.size() < attendues.size() &&
                          attendues.mid(0, trouvees.size()) == trouvees;
    if (trouvees != attendues && !ancienne)
        return m_f.echec(ErreurFichier::de(FichierInvalide, QStringLiteral("disposition différente")));
    int rcObjets = SQLITE_OK;
    const QString etranger = ObjetEtranger(m_f.m_connexion.db(), m_schema, m_f.m_description, &rcObjets);
    if (rcObjets != SQLITE_OK) {
        const ErreurFichier e = m_f.m_connexion.traduire(rcObjets, m_f.m_chemin);
        return m_f.echec(e.code == ClesInvalides ? e : ErreurFichier::de(FichierInvalide, e.texte));
    }
    if (!etranger.isEmpty()) return m_f.echec(ErreurFichier::de(FichierInvalide, etranger));

    // Returns one row per named index: its unique flag, its key columns as "name collation" joined
    // by commas, and its partial flag. ?1 is the table, ?2 the schema, ?3 the index name.
    sqlite3_stmt* idx =
        requete(QStringLiteral("SELECT i.\"unique\", (SELECT group_concat(name || ' ' || coll, ',') FROM "
                               "pragma_index_xinfo(i.name, ?2) WHERE key = 1), i.partial FROM "
                               "pragma_index_list(?1, ?2) AS i WHERE i.name = ?3"));
    if (!idx) return m_f.echec(ErreurFichier::de(ClesInvalides, m_f.m_erreur.texte));
    Remise remiseIdx{idx};
    for (const DescriptionCle& cle : m_f.m_description.cles) {
        // The same statement serves every key, so it is reset before each one; Remise resets it
        // once more on leaving.
        sqlite3_reset(idx);
        Lier(idx, 1, m_f.m_description.label);
        Lier(idx, 2, m_schema);
        Lier(idx, 3, cle.nom);
        QStringList attendu;
        // For example, key (NOM, AGE) with NOM a text expects "NOM KAD,AGE BINARY".
        for (const QString& c : cle.composants)
            attendu.append(c + QLatin1Char(' ') +
                           (m_f.m_colonnes[m_f.indiceChamp(c)].sorte == Colonne::Texte
                                ? QStringLiteral("KAD")
                                : QStringLiteral("BINARY")));
        // No row means the index is missing. A different uniqueness, column list or collation also
        // counts as a mismatch, and each one names the key in ClesInvalides so it can be rebuilt.
        rc = sqlite3_step(idx);
        // A key limited by a WHERE of the file's own would let duplicates in: rebuilt like a damaged one.
        if (rc != SQLITE_ROW || (sqlite3_column_int(idx, 0) != 0) != cle.unique ||
            ValeurColonne(idx, 1).toString() != attendu.join(QLatin1Char(',')) ||
            sqlite3_column_int(idx, 2) != 0)
            return m_f.echec(ErreurFichier::de(ClesInvalides, cle.nom));
    }
    if (ancienne) return m_f.echec(ErreurFichier::de(DispositionAncienne, m_f.m_chemin));
    return FichierOk;
}

// Releases the flock when the engine is destroyed while the file is still open.
MoteurSqlite::~MoteurSqlite() {
    if (m_verrou >= 0) ::close(m_verrou);
}

// The cached statements are dropped before the schema they name is detached. If DETACH fails, the
// method returns at once, leaving the lock held and the file marked open.
int MoteurSqlite::fermer() {
    m_requetes.clear();
    m_preparees.clear();
    if (sqlite3* db = m_f.m_connexion.db()) {
        const int rc = Executer(db, QStringLiteral("DETACH DATABASE %1").arg(m_schema));
        if (rc != SQLITE_OK) return echecSqlite(rc);
    }
    ::close(m_verrou);
    m_verrou = -1;
    m_f.m_ouvert = false;
    return m_f.reussite();
}

// _id INTEGER PRIMARY KEY makes the id the rowid, which ajouter() reads back. An empty schema
// gives an unqualified name, as creer() needs on its fresh database.
QString MoteurSqlite::sqlCreation(const QString& schema) const {
    QStringList defs{QStringLiteral("_id INTEGER PRIMARY KEY"),
                     QStringLiteral("_version INTEGER NOT NULL DEFAULT 0")};
    for (const Colonne& c : m_f.m_colonnes)
        defs.append(guillemets(c.nom) + QLatin1Char(' ') + typeSql(c));
    const QString prefixe = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return QStringLiteral("CREATE TABLE %1%2 (%3)")
        .arg(prefixe, guillemets(m_f.m_description.label), defs.join(", "));
}

// In SQLite's syntax the schema qualifies the index name, and the table in ON is left bare.
QStringList MoteurSqlite::sqlIndex(const QString& schema, bool avecSchema) const {
    QStringList r;
    for (const DescriptionCle& cle : m_f.m_description.cles) {
        QStringList cols;
        for (const QString& c : cle.composants)
            cols.append(guillemets(c));
        r.append(QStringLiteral("CREATE %1INDEX %2%3 ON %4(%5)")
                     .arg(cle.unique ? QStringLiteral("UNIQUE ") : QString(),
                          avecSchema ? schema + QLatin1Char('.') : QString(), guillemets(cle.nom),
                          guillemets(m_f.m_description.label), cols.join(", ")));
    }
    return r;
}

int MoteurSqlite::creer() {
    if (m_f.m_ouvert) return m_f.echec(ErreurFichier::de(DejaOuvert));
    // Made whole under a temporary name, then put in place in one step: a process killed on the
    // way leaves no file or a whole one, never an empty file that every later start refuses.
    const QString temporaire = m_f.m_chemin + QStringLiteral(".creation");
    auto oterTemporaire = [&] {
        QFile::remove(temporaire);
        QFile::remove(temporaire + QStringLiteral("-journal"));
    };
    // Removes anything left by an earlier creation that was cut short, journal included.
    oterTemporaire();
    int rc = SQLITE_OK;
    BaseSqlite db = OuvrirBase(temporaire, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
    if (rc != SQLITE_OK) {
        // When SQLite gives no system error, EACCES is reported in its place.
        const int sys = db ? sqlite3_system_errno(db.get()) : 0;
        db.reset();
        oterTemporaire();
        return m_f.echec(ErreurFichier::systeme(sys ? sys : EACCES, m_f.m_chemin));
    }
    // The table and all keys are made in a single transaction in the temporary file.
    QStringList sql{QStringLiteral("PRAGMA journal_mode=DELETE"), QStringLiteral("BEGIN"), sqlCreation({})};
    sql += sqlIndex({}, false);
    sql.append(QStringLiteral("COMMIT"));
    for (const QString& s : sql) {
        rc = Executer(db.get(), s);
        if (rc != SQLITE_OK) {
            int sys = sqlite3_system_errno(db.get());
            db.reset();
            oterTemporaire();
            return m_f.echec(ErreurFichier::systeme(sys ? sys : EIO, m_f.m_chemin));
        }
    }
    // The database is closed before the move, so nothing in it is still pending.
    db.reset();
    // A journal left beside an earlier file of this name would be played back into the new one.
    QFile::remove(m_f.m_chemin + QStringLiteral("-journal"));
    // A nonzero result from the move is reported as a system error on the final path.
    if (const int e = RemplacerSurDisque(temporaire, m_f.m_chemin)) {
        oterTemporaire();
        return m_f.echec(ErreurFichier::systeme(e, m_f.m_chemin));
    }
    return m_f.reussite();
}

namespace {

// Follows an index build from SQLite's progress handler: the virtual machine runs about
// (columns + 8) instructions a record to sort and insert one index entry, which turns the
// handler's calls into a share of the build. Only whole percents are reported.
struct SuiviConstruction {
    // Each record costs about columns + 8 instructions, so the number of calls expected for an
    // index is records × (components + 8) / PAS.
    static constexpr int PAS = 4096; // instructions between two calls
    const std::function<void(double)>* avancement = nullptr;
    double debut = 0;    // share of the file done before this index
    double part = 0;     // share of this index
    double attendus = 1; // calls expected for this index
    qint64 appels = 0;
    int dernier = -1; // last percent reported

    void signaler(double f) {
        const int pourcent = int(f * 100);
        // Reports only when a new whole percent is reached, and only when a progress function was
        // given.
        if (pourcent <= dernier || !*avancement) return;
        dernier = pourcent;
        (*avancement)(f);
    }
    static int appel(void* donnees) {
        auto* s = static_cast<SuiviConstruction*>(donnees);
        ++s->appels;
        // Capped at 0.99 of the index's share, so an index never shows as finished before its
        // statement ends. For example, 10000 records and 2 components expect about 24.4 calls.
        // After 12 calls, the first of two keys shows 0 + 0.5 × 0.49 ≈ 0.245, that is 24%.
        s->signaler(s->debut + s->part * std::min(0.99, double(s->appels) / s->attendus));
        // Zero lets SQLite continue; a nonzero value would interrupt the statement.
        return 0;
    }
};

} // namespace

// Works on a connection of its own to the file's path, not on the attached schema of the shared
// one.
int MoteurSqlite::reconstruireCles(const std::function<void(double)>& avancement) {
    int rc = SQLITE_OK;
    BaseSqlite db = OuvrirBase(m_f.m_chemin, SQLITE_OPEN_READWRITE, &rc);
    if (rc != SQLITE_OK)
        return m_f.echec(ErreurFichier::systeme(db ? sqlite3_system_errno(db.get()) : ENOENT, m_f.m_chemin));
    auto erreurBase = [&](int code) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db.get()));
        // Extended codes are masked down to their primary code before being sorted into file
        // errors.
        if ((code & 0xff) == SQLITE_NOTADB) return m_f.echec(ErreurFichier::de(FichierInvalide, detail));
        if ((code & 0xff) == SQLITE_CONSTRAINT) return m_f.echec(ErreurFichier::de(CleDupliquee, detail));
        if ((code & 0xff) == SQLITE_CORRUPT) return m_f.echec(ErreurFichier::de(ClesInvalides, detail));
        const int sys = sqlite3_system_errno(db.get());
        return m_f.echec(ErreurFichier::systeme(sys ? sys : EIO, detail));
    };
    // The error is built first, while sqlite3_errmsg still describes the failure. Only then are
    // the handler removed and the transaction rolled back.
    auto abandon = [&](int code) {
        const int r = erreurBase(code);
        sqlite3_progress_handler(db.get(), 0, nullptr, nullptr);
        Executer(db.get(), QStringLiteral("ROLLBACK"));
        return r;
    };

    // IMMEDIATE takes the write lock before any key is dropped, so no other writer slips in
    // midway.
    rc = Executer(db.get(), QStringLiteral("BEGIN IMMEDIATE"));
    if (rc != SQLITE_OK) return erreurBase(rc);

    // Only the keys of the layout are dropped and made again, by their own names. Any other
    // object is not ours: the file is left as it is, to be reported as damaged when opened.
    int rcObjets = SQLITE_OK;
    // This connection opened the file as "main", which is why that schema is examined here.
    const QString etranger = ObjetEtranger(db.get(), QStringLiteral("main"), m_f.m_description, &rcObjets);
    if (rcObjets != SQLITE_OK) return abandon(rcObjets);
    if (!etranger.isEmpty()) {
        Executer(db.get(), QStringLiteral("ROLLBACK"));
        return m_f.echec(ErreurFichier::de(FichierInvalide, etranger));
    }
    // Stays 0 when the table is empty (max gives NULL) or the query fails; attendus then falls
    // back to 1.
    qint64 enregistrements = 0;
    {
        // The highest record number stands for the count without reading the file.
        const QByteArray sql =
            QStringLiteral("SELECT max(_id) FROM %1").arg(guillemets(m_f.m_description.label)).toUtf8();
        sqlite3_stmt* max = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql.constData(), -1, &max, nullptr) == SQLITE_OK) {
            RequeteSqlite gardeMax(max);
            if (sqlite3_step(max) == SQLITE_ROW) enregistrements = sqlite3_column_int64(max, 0);
        }
    }

    SuiviConstruction suivi;
    suivi.avancement = &avancement;
    const QStringList creations = sqlIndex({}, false);
    const qsizetype n = creations.size();
    if (avancement)
        sqlite3_progress_handler(db.get(), SuiviConstruction::PAS, &SuiviConstruction::appel, &suivi);
    for (qsizetype i = 0; i < n; ++i) {
        // creations[i] belongs to cles[i] because sqlIndex() walks the keys in layout order.
        const DescriptionCle& cle = m_f.m_description.cles[i];
        suivi.debut = double(i) / double(n);
        suivi.part = 1.0 / double(n);
        suivi.appels = 0;
        suivi.attendus = std::max(1.0, double(enregistrements) * double(cle.composants.size() + 8) /
                                           SuiviConstruction::PAS);
        // Drops each key by name and makes it again; any failure rolls back every key already
        // rebuilt.
        rc = Executer(db.get(), QStringLiteral("DROP INDEX IF EXISTS %1").arg(guillemets(cle.nom)));
        if (rc == SQLITE_OK) rc = Executer(db.get(), creations[i]);
        if (rc != SQLITE_OK) return abandon(rc);
        // After each index its full share is reported, for example 0.5 after the first of two.
        if (avancement) suivi.signaler(double(i + 1) / double(n));
    }
    sqlite3_progress_handler(db.get(), 0, nullptr, nullptr);
    rc = Executer(db.get(), QStringLiteral("COMMIT"));
    if (rc != SQLITE_OK) return abandon(rc);
    // With no keys at all, the progress handler never ran, so completion is reported here.
    if (avancement && n == 0) avancement(1.0);
    return m_f.reussite();
}

int MoteurSqlite::verifierIntegrite() {
    if (!m_f.m_ouvert) return m_f.erreurFerme();
    // quick_check(1) yields "ok", or else the first problem found, which becomes the text of
    // ClesInvalides.
    sqlite3_stmt* st = requete(QStringLiteral("PRAGMA %1.quick_check(1)").arg(m_schema));
    if (!st) return m_f.m_erreur.code;
    Remise remise{st};
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) return echecSqlite(rc);
    const QString resultat = ValeurColonne(st, 0).toString();
    if (resultat != QLatin1String("ok")) return m_f.echec(ErreurFichier::de(ClesInvalides, resultat));
    return m_f.reussite();
}

int MoteurSqlite::lireSuivant(bool arriere) {
    if (!m_f.m_ouvert) return m_f.erreurFerme();
    // Bit 1 means backward, 2 from the start, and 4 inclusive, because each combination needs its
    // own SQL. For example, forward, inclusive and not at the start gives 4.
    const int drapeaux = (arriere ? 1 : 0) | (m_f.m_auDebut ? 2 : (m_f.m_inclusif ? 4 : 0));
    sqlite3_stmt* st = preparee(forme(Sorte::Suivant, m_f.m_cle, drapeaux), [&] {
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(listeColonnes(), table());
        QStringList cols;
        if (m_f.m_cle >= 0)
            for (const QString& c : m_f.m_description.cles[m_f.m_cle].composants)
                cols.append(guillemets(c));
        cols.append(QStringLiteral("_id"));
        if (!m_f.m_auDebut) {
            // Compares (key components, _id) with the cursor as a row value. Forward and exclusive
            // on key (NOM) gives WHERE ("NOM", _id) > (?, ?) ORDER BY "NOM", _id LIMIT 1.
            const QString op = arriere ? (m_f.m_inclusif ? "<=" : "<") : (m_f.m_inclusif ? ">=" : ">");
            QStringList params(cols.size(), QStringLiteral("?"));
            sql += QStringLiteral(" WHERE (%1) %2 (%3)").arg(cols.join(", "), op, params.join(", "));
        }
        sql += QStringLiteral(" ORDER BY %1 LIMIT 1").arg(ordreCle(m_f.m_cle, arriere));
        return sql;
    });
    if (!st) return m_f.m_erreur.code;
    Remise remise{st};
    // The cursor holds one value per placeholder, the key values then the id, as stored below
    // after each read.
    if (!m_f.m_auDebut)
        for (int i = 0; i < m_f.m_curseur.size(); ++i)
            Lier(st, i + 1, m_f.m_curseur[i]);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return m_f.echec(ErreurFichier::de(PasDEnregistrement));
    if (rc != SQLITE_ROW) return echecSqlite(rc);
    noterCourant(st);
    m_f.lireTampon(st, 2);
    // The cursor becomes the row just read, so the next call starts from it.
    m_f.m_curseur.clear();
    if (m_f.m_cle >= 0)
        for (int c : m_f.m_colonnesCles[size_t(m_f.m_cle)])
            m_f.m_curseur.append(ValeurColonne(st, 2 + c));
    m_f.m_curseur.append(m_f.m_courantId);
    // Both flags are cleared so the next read continues strictly after this record.
    m_f.m_auDebut = false;
    m_f.m_inclusif = false;
    return m_f.reussite();
}

// Finds the first record whose key components equal the buffer's; among duplicates, the lowest id
// comes first.
int MoteurSqlite::lire(int cle) {
    if (!m_f.m_ouvert) return m_f.erreurFerme();
    sqlite3_stmt* st = preparee(forme(Sorte::Lire, cle), [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
            .arg(listeColonnes(), table(), conditionsCle(cle), ordreCle(cle, false));
    });
    if (!st) return m_f.m_erreur.code;
    Remise remise{st};
    lierCle(st, cle, 1);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return m_f.echec(ErreurFichier::de(CleAbsente));
    if (rc != SQLITE_ROW) return echecSqlite(rc);
    noterCourant(st);
    m_f.lireTampon(st, 2);
    return m_f.reussite();
}

int MoteurSqlite::lireId(qint64 id, bool versTampon) {
    if (!m_f.m_ouvert) return m_f.erreurFerme();
    sqlite3_stmt* st = preparee(forme(Sorte::LireId), [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE _id = ?").arg(listeColonnes(), table());
    });
    if (!st) return m_f.m_erreur.code;
    Remise remise{st};
    sqlite3_bind_int64(st, 1, id);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return m_f.echec(ErreurFichier::de(CleAbsente));
    if (rc != SQLITE_ROW) return echecSqlite(rc);
    // Without versTampon, the buffer and the current record are left untouched: only the cursor
    // moves to that record for the current key.
    if (versTampon) {
        noterCourant(st);
        m_f.lireTampon(st, 2);
    } else {
        m_f.m_curseur.clear();
        if (m_f.m_cle >= 0)
            for (int c : m_f.m_colonnesCles[size_t(m_f.m_cle)])
                m_f.m_curseur.append(ValeurColonne(st, 2 + c));
        m_f.m_curseur.append(id);
    }
    return m_f.reussite();
}

int MoteurSqlite::ajouter() {
    if (!m_f.m_ouvert) return m_f.erreurFerme();
    // Lists every layout column. _id is assigned by SQLite, and _version takes its default of 0.
    sqlite3_stmt* st = preparee(forme(Sorte::Ajouter), [&] {
        QStringList noms, params;
        for (const Colonne& c : m_f.m_colonnes) {
            noms.append(guillemets(c.nom));
            params.append(QStringLiteral("?"));
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table(), noms.join(", "), params.join(", "));
    });
    if (!st) return m_f.m_erreur.code;
    Remise remise{st};
    m_f.formeTampon(m_f.m_forme);
    for (int c = 0; c < m_f.m_forme.taille(); ++c)
        m_f.m_forme.lier(st, c + 1, c);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return echecSqlite(rc);
    // The rowid of this insert on the shared connection, which is the record's _id.
    m_f.m_courantId = sqlite3_last_insert_rowid(m_f.m_connexion.db());
    m_f.m_courantVersion = 0;
    m_f.m_surveille = false;
    m_f.noterEcrit();
    m_f.m_annulationsVues = Annulations();
    return m_f.reussite();
}

int MoteurSqlite::mettreAJour(quint64 masque, bool version, int* lignes) {
    *lignes = 0;
    // The mask and the version flag are part of the shape because each combination gives different
    // SQL.
    sqlite3_stmt* st = preparee(forme(Sorte::Reecrire, -1, version ? 1 : 0, masque), [&] {
        QStringList affectations;
        for (qsizetype c = 0; c < m_f.m_colonnes.size(); ++c)
            if (masque & (quint64(1) << c))
                affectations.append(guillemets(m_f.m_colonnes[c].nom) + QStringLiteral(" = ?"));
        affectations.append(QStringLiteral("_version = _version + 1"));
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE _id = ?").arg(table(), affectations.join(", "));
        if (version) sql += QStringLiteral(" AND _version = ?");
        return sql;
    });
    if (!st) return m_f.m_erreur.code;
    Remise remise{st};
    // Values are bound from m_f.m_forme as it stands, in SET order, then the id, then the version.
    // The stored form is not refilled from the buffer here.
    int p = 1;
    for (int c = 0; c < m_f.m_forme.taille(); ++c)
        if (masque & (quint64(1) << c)) m_f.m_forme.lier(st, p++, c);
    sqlite3_bind_int64(st, p++, m_f.m_courantId);
    if (version) sqlite3_bind_int64(st, p, m_f.m_courantVersion);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return echecSqlite(rc);
    *lignes = sqlite3_changes(m_f.m_connexion.db());
    return FichierOk;
}

int MoteurSqlite::supprimer() {
    if (!m_f.m_ouvert) return m_f.erreurFerme();
    if (m_f.m_courantId <= 0) return m_f.echec(ErreurFichier::de(PasDEnregistrement));
    sqlite3_stmt* st = preparee(forme(Sorte::Supprimer),
                                [&] { return QStringLiteral("DELETE FROM %1 WHERE _id = ?").arg(table()); });
    if (!st) return m_f.m_erreur.code;
    Remise remise{st};
    sqlite3_bind_int64(st, 1, m_f.m_courantId);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return echecSqlite(rc);
    // The statement succeeded but removed nothing, so the record was already gone.
    if (sqlite3_changes(m_f.m_connexion.db()) == 0) return m_f.echec(ErreurFichier::de(PasDEnregistrement));
    m_f.m_courantId = 0;
    m_f.m_surveille = false;
    return m_f.reussite();
}

bool MoteurSqlite::doublon(int cle, bool horsCourant) {
    // Returns false for a closed file, a key out of range or a key that is not unique; a failed
    // statement also returns false.
    if (!m_f.m_ouvert || cle < 0 || cle >= m_f.m_description.cles.size() ||
        !m_f.m_description.cles[cle].unique)
        return false;
    sqlite3_stmt* st = preparee(forme(Sorte::Doublon, cle), [&] {
        return QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND _id <> ? LIMIT 1")
            .arg(table(), conditionsCle(cle));
    });
    if (!st) return false;
    Remise remise{st};
    const int p = lierCle(st, cle, 1);
    // With 0 in place of the current id, no record is excluded from the search.
    sqlite3_bind_int64(st, p, horsCourant ? m_f.m_courantId : 0);
    return sqlite3_step(st) == SQLITE_ROW;
}

qint64 MoteurSqlite::nombre() {
    if (!m_f.m_ouvert) return 0;
    sqlite3_stmt* st = preparee(forme(Sorte::Nombre),
                                [&] { return QStringLiteral("SELECT count(*) FROM %1").arg(table()); });
    Remise remise{st};
    // 0 is returned both for an empty table and for a failure.
    if (!st || sqlite3_step(st) != SQLITE_ROW) return 0;
    return sqlite3_column_int64(st, 0);
}

int MoteurSqlite::verrouiller(int secondes) {
    if (!m_f.m_ouvert) return m_f.erreurFerme();
    // Tries every 50 ms, so secondes × 20 + 1 attempts: 2 seconds gives 41 tries, and 0 gives one.
    // On the same descriptor, flock converts the held shared lock.
    for (int essai = 0; essai <= secondes * 20; ++essai) {
        if (::flock(m_verrou, LOCK_EX | LOCK_NB) == 0) return m_f.reussite();
        if (errno != EWOULDBLOCK) return m_f.echec(ErreurFichier::systeme(errno, m_f.m_chemin));
        QThread::msleep(50);
    }
    return m_f.echec(ErreurFichier::de(FichierVerrouille, m_f.m_chemin));
}

int MoteurSqlite::deverrouiller() {
    if (!m_f.m_ouvert) return m_f.reussite();
    ::flock(m_verrou, (m_acces == Acces::ToutRefuse ? LOCK_EX : LOCK_SH) | LOCK_NB);
    return m_f.reussite();
}

QString VersionSqlite() {
    return QString::fromLatin1(sqlite3_libversion());
}

// A view's records: one statement stepped through, holding the file's read lock while open.
class CurseurSqlite final : public CurseurVue {
public:
    // The RequeteSqlite member takes over the statement and finalizes it with the cursor.
    CurseurSqlite(Fichier& fichier, sqlite3_stmt* st)
        : m_f(fichier)
        , m_requete(st) {}
    int suivant(ErreurFichier* erreur) override;

private:
    Fichier& m_f;
    RequeteSqlite m_requete;
};

// Columns 0 and 1 are _id and _version, and the fields start at 2, as in listeColonnes().
int CurseurSqlite::suivant(ErreurFichier* erreur) {
    sqlite3_stmt* st = m_requete.get();
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        m_f.noterCourant(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
        m_f.lireTampon(st, 2);
        *erreur = {};
        return FichierOk;
    }
    *erreur = rc == SQLITE_DONE ? ErreurFichier::de(PasDEnregistrement) : m_f.connexion().traduire(rc);
    return erreur->code;
}

std::unique_ptr<CurseurVue> MoteurSqlite::ouvrirVue(const Vue& vue, bool arriere, const QVariantList& curseur,
                                                    const QString& operateur, ErreurFichier* erreur) {
    // Indexed by each condition's operator number, so 0 is "=" and 5 is ">=".
    static const char* const operateurs[] = {"=", "<>", "<", "<=", ">", ">="};
    QStringList conditions;
    for (const Vue::Condition& c : vue.m_conditions)
        conditions.append(QStringLiteral("\"%1\" %2 ?").arg(c.champ, QLatin1String(operateurs[c.operateur])));
    // Resuming a view compares (key components, _id) with the cursor using the caller's operator,
    // such as ">" to continue after it.
    if (!curseur.isEmpty()) {
        QStringList cols;
        if (vue.m_cle >= 0)
            for (const QString& c : m_f.m_description.cles[vue.m_cle].composants)
                cols.append(guillemets(c));
        cols.append(QStringLiteral("_id"));
        const QStringList params(cols.size(), QStringLiteral("?"));
        conditions.append(QStringLiteral("(%1) %2 (%3)").arg(cols.join(", "), operateur, params.join(", ")));
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(listeColonnes(), table());
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + ordreCle(vue.m_cle, arriere);

    sqlite3* db = m_f.m_connexion.db();
    if (!db) {
        *erreur = m_f.m_connexion.derniereErreur();
        return nullptr;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
    // The cursor is built before the code is checked, so its RequeteSqlite finalizes the statement
    // on failure too.
    auto c = std::make_unique<CurseurSqlite>(m_f, st);
    if (rc != SQLITE_OK) {
        *erreur = m_f.m_connexion.traduire(rc);
        return nullptr;
    }
    // Parameters follow the WHERE order: the view's conditions first, then the cursor values
    // continuing the count.
    int i = 0;
    for (; i < vue.m_conditions.size(); ++i)
        Lier(st, i + 1, vue.m_conditions[i].valeur);
    for (const QVariant& v : curseur)
        Lier(st, ++i, v);
    *erreur = {};
    return c;
}
