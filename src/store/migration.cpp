/*
 * Brings keyed data files of an older layout up to the current one by adding the columns missing
 * at their end. FichiersAnciens opens each file through its typed table to find the old ones and
 * those held elsewhere. MigrerFichiers locks every old file, attaches them to the control
 * connection and alters them all in one transaction, so they change together or not at all. The
 * other functions read an old file directly: an integrity check, a single integer, or the text of
 * a failed migration.
 */
#include "store/migration.h"

#include "store/connexion.h"
#include "store/fichier.h"
#include "store/fichiers.h"
#include "store/moteursqlite.h"
#include "store/records.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A record layout as the migration needs it: the columns, the stored values of a default-made
// record, and a keyed file of that layout to check a file with.
struct Modele {
    DescriptionFichier description;
    QList<Colonne> colonnes;
    QVariantList defauts;
    // Builds a typed Table of the layout on a given connection, so a file of any layout can be
    // opened through the common Fichier interface.
    std::function<std::unique_ptr<Fichier>(Connexion&)> table;
};

// Default-constructs R and runs its champs over an Extracteur to collect the stored default of
// each column. The lambda captures d by value, so the factory outlives this call.
template <class R> Modele ModeleDe(const DescriptionFichier& d) {
    disposition::Extracteur e;
    const R r{};
    R::champs(r, e);
    return {d, disposition::colonnes<R>(), e.valeurs,
            [d](Connexion& c) -> std::unique_ptr<Fichier> { return std::make_unique<Table<R>>(c, d); }};
}

const QList<Modele>& Modeles() {
    // Built once, on first use. ModelePour returns the first match found in this order.
    static const QList<Modele> modeles{
        ModeleDe<PARAMETRE>(DescriptionParametre()),   ModeleDe<TYPMODEM>(DescriptionTypModem()),
        ModeleDe<PERSONNEL>(DescriptionPersonnel()),   ModeleDe<POINTVAL>(DescriptionPointVal()),
        ModeleDe<DATESAVE>(DescriptionDateSave()),     ModeleDe<ONOFF>(DescriptionOnOff()),
        ModeleDe<CORRECTION>(DescriptionCorrection()), ModeleDe<RESEAU>(DescriptionReseau()),
    };
    return modeles;
}

// Compares the file name with each disk name, ignoring case, and also accepts a further extension.
// With "Personne.kdb", both "PERSONNE.KDB" and "Personne.kdb.old" match, but "Personne.bak" does
// not.
const Modele* ModelePour(const QString& chemin) {
    const QString nom = QFileInfo(chemin).fileName();
    for (const Modele& m : Modeles())
        if (nom.compare(m.description.disque, Qt::CaseInsensitive) == 0 ||
            nom.startsWith(m.description.disque + QLatin1Char('.'), Qt::CaseInsensitive))
            return &m;
    return nullptr;
}

QString Guillemets(const QString& nom) {
    return QLatin1Char('"') + nom + QLatin1Char('"');
}

// The column as a new file declares it, its default being the default-made record's value, which
// the rows already there then read.
QString Definition(const Colonne& c, const QVariant& defaut) {
    switch (c.sorte) {
    case Colonne::Entier:
        return QStringLiteral("INTEGER NOT NULL DEFAULT %1").arg(defaut.toLongLong());
    case Colonne::Texte: {
        QString t = defaut.toString();
        // Single quotes are doubled so that a default text keeps within one SQL literal: l'heure
        // becomes l''heure.
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QStringLiteral("TEXT COLLATE KAD NOT NULL DEFAULT '%1'").arg(t);
    }
    case Colonne::Tableau:
        // Unlike the integer and text columns, the blob column is declared without NOT NULL; its
        // default is the hex literal of the stored bytes.
        return QStringLiteral("BLOB DEFAULT x'%1'").arg(QString::fromLatin1(defaut.toByteArray().toHex()));
    }
    return {};
}

// Lists the table's columns as "name TYPE", in declaration order, with the type in upper case, so
// they can be compared with ColonnesDeclarees. *rc ends as SQLITE_OK only when the listing ran to
// its end.
QStringList Trouvees(sqlite3* db, const QString& schema, const QString& table, int* rc) {
    QStringList r;
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?, ?)", -1, &st, nullptr);
    RequeteSqlite garde(st);
    if (*rc != SQLITE_OK) return r;
    Lier(st, 1, table);
    Lier(st, 2, schema);
    while ((*rc = sqlite3_step(st)) == SQLITE_ROW)
        r.append(ValeurColonne(st, 0).toString() + QLatin1Char(' ') +
                 ValeurColonne(st, 1).toString().toUpper());
    if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
    return r;
}

// Each file held alone (as the key rebuild holds it) while its layout changes.
class VerrousExclusifs {
public:
    ~VerrousExclusifs() {
        for (int fd : m_fds)
            ::close(fd);
    }
    // Uses a non-blocking exclusive flock. A lock held elsewhere gives AccesRefuse; any other
    // failure gives a system error. Descriptors that succeed stay open, keeping their locks, until
    // the destructor.
    ErreurFichier prendre(const QString& chemin) {
        const int fd = ::open(chemin.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return ErreurFichier::systeme(errno, chemin);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            return e == EWOULDBLOCK ? ErreurFichier::de(AccesRefuse, chemin)
                                    : ErreurFichier::systeme(e, chemin);
        }
        m_fds.push_back(fd);
        return {};
    }

private:
    std::vector<int> m_fds;
};

// After a failed commit SQLite does not say which file refused: the first one another user
// still holds.
QString Occupe(const QStringList& chemins) {
    // Each file is opened on its own, with no busy wait, and an exclusive transaction is tried and
    // rolled back. The first file that fails to open or lock is named; when none fails, the first
    // path is named.
    for (const QString& chemin : chemins) {
        int rc = SQLITE_OK;
        BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READWRITE, &rc);
        if (rc != SQLITE_OK) return chemin;
        sqlite3_busy_timeout(db.get(), 0);
        rc = Executer(db.get(), QStringLiteral("BEGIN EXCLUSIVE"));
        Executer(db.get(), QStringLiteral("ROLLBACK"));
        if (rc != SQLITE_OK) return chemin;
    }
    return chemins.value(0);
}

} // namespace

QStringList FichiersCles(const Chemins& chemins) {
    return {chemins.parametre, chemins.typmodem, chemins.personnel,  chemins.pointval,
            chemins.datesave,  chemins.onoff,    chemins.correction, chemins.reseau};
}

QStringList FichiersAnciens(const QStringList& chemins, QStringList* tenus) {
    QStringList r;
    for (const QString& chemin : chemins) {
        const Modele* m = ModelePour(chemin);
        const QFileInfo info(chemin);
        // Skipped: names with no known layout, anything that is not a regular file, and empty
        // files.
        if (!m || !info.isFile() || info.size() == 0) continue;
        Connexion connexion;
        std::unique_ptr<Fichier> f = m->table(connexion);
        f->changerChemin(chemin);
        const int code = f->ouvrir(Acces::RienRefuse);
        // Only DispositionAncienne marks a file as old. AccesRefuse adds it to tenus, so the
        // caller can stop before migrating any file.
        if (code == DispositionAncienne) r.append(chemin);
        if (code == AccesRefuse && tenus) tenus->append(chemin);
        f->fermer();
    }
    return r;
}

BilanMigration MigrerFichiers(const QStringList& chemins, const QString& controle) {
    BilanMigration b;
    QStringList tenus;
    const QStringList anciens = FichiersAnciens(chemins, &tenus);
    // With no old file, the report is empty: no error and nothing migrated.
    if (anciens.isEmpty()) return b;
    // Records the failing file and its error and returns a copy of the report; migres stays empty
    // on every failure.
    const auto echec = [&](const QString& fichier, const ErreurFichier& e) {
        b.fichier = fichier;
        b.erreur = e;
        return b;
    };
    // A file held alone elsewhere may be of an older layout too: the others wait for it, so that
    // the files are migrated together or not at all.
    if (!tenus.isEmpty()) return echec(tenus.first(), ErreurFichier::de(AccesRefuse, tenus.first()));

    VerrousExclusifs verrous;
    // The first lock refused stops the migration before any file is attached. Locks already taken
    // are released when verrous goes out of scope.
    for (const QString& chemin : anciens)
        if (ErreurFichier e = verrous.prendre(chemin); !e.ok()) return echec(chemin, e);

    Connexion connexion;
    connexion.choisirFichierControle(controle);
    sqlite3* db = connexion.db();
    if (!db) return echec(controle, connexion.derniereErreur());
    QStringList schemas;
    const auto detacher = [&] {
        for (const QString& s : schemas)
            Executer(db, QStringLiteral("DETACH DATABASE %1").arg(s));
    };
    for (const QString& chemin : anciens) {
        // Schemas are named migration0, migration1 and so on, in the order of anciens, so
        // schemas[i] matches anciens[i] below.
        const QString schema = QStringLiteral("migration%1").arg(schemas.size());
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema).toUtf8();
        int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        RequeteSqlite garde(st);
        if (rc == SQLITE_OK) {
            Lier(st, 1, chemin);
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            const ErreurFichier e = connexion.traduire(rc, chemin);
            // The ATTACH statement is released first, so that no statement is left pending on the
            // connection while the schemas attached so far are detached.
            garde.reset();
            detacher();
            return echec(chemin, e);
        }
        schemas.append(schema);
        // Each attached file uses a rollback journal with full sync, the mode in which SQLite
        // commits one transaction over several attached files as a whole.
        Executer(db, QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema));
        Executer(db, QStringLiteral("PRAGMA %1.synchronous=FULL").arg(schema));
    }

    if (connexion.commencer() != FichierOk) {
        const ErreurFichier e = connexion.derniereErreur();
        detacher();
        // When the transaction cannot start, Occupe names the file that seems to be held, rather
        // than the control file.
        return echec(Occupe(anciens), e);
    }
    const auto abandon = [&](const QString& fichier, const ErreurFichier& e) {
        connexion.annuler();
        detacher();
        return echec(fichier, e);
    };
    for (qsizetype i = 0; i < anciens.size(); ++i) {
        const Modele& m = *ModelePour(anciens[i]);
        const QStringList attendues = ColonnesDeclarees(m.colonnes);
        int rc = SQLITE_OK;
        const QStringList trouvees = Trouvees(db, schemas[i], m.description.label, &rc);
        if (rc != SQLITE_OK) return abandon(anciens[i], connexion.traduire(rc, anciens[i]));
        // Checked again under the transaction: another user may have changed it since.
        if (trouvees.size() <= 2 || trouvees.size() > attendues.size() ||
            attendues.mid(0, trouvees.size()) != trouvees)
            return abandon(anciens[i],
                           ErreurFichier::de(FichierInvalide, QStringLiteral("disposition différente")));
        // Record column c sits at position c+2 of the found list. With 7 found and 10 record
        // columns, the loop adds columns 5 to 9, each taking its default-made value as default.
        for (qsizetype c = trouvees.size() - 2; c < m.colonnes.size(); ++c) {
            rc = Executer(db,
                          QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 %4")
                              .arg(schemas[i], Guillemets(m.description.label), Guillemets(m.colonnes[c].nom),
                                   Definition(m.colonnes[c], m.defauts.value(c))));
            if (rc != SQLITE_OK) return abandon(anciens[i], connexion.traduire(rc, anciens[i]));
        }
        // After the changes, the table must match the expected layout exactly.
        if (Trouvees(db, schemas[i], m.description.label, &rc) != attendues || rc != SQLITE_OK)
            return abandon(anciens[i],
                           ErreurFichier::de(FichierInvalide, QStringLiteral("disposition différente")));
    }
    // A failed commit is rolled back, and the error is blamed on the first file Occupe finds held.
    if (connexion.valider() != FichierOk) {
        const ErreurFichier e = connexion.derniereErreur();
        connexion.annuler();
        detacher();
        return echec(Occupe(anciens), e);
    }
    detacher();
    // migres lists every old file only when all of them were committed.
    b.migres = anciens;
    return b;
}

BilanMigration MigrerDonnees(const Chemins& chemins) {
    return MigrerFichiers(FichiersCles(chemins), chemins.controle);
}

QString TexteEchecMigration(const BilanMigration& bilan) {
    QString raison = bilan.erreur.texte;
    // The system text, when present, follows the error text in parentheses.
    if (!bilan.erreur.texteSysteme.isEmpty())
        raison += QStringLiteral(" (") + bilan.erreur.texteSysteme + ')';
    return QStringLiteral(
               "Les fichiers de données d'une version précédente de Kad n'ont pas pu être mis à jour.\r\n"
               "Fichier : %1\r\n%2\r\n"
               "Aucun fichier n'a été modifié. Fermez tout autre programme qui utilise ce fichier "
               "ou libérez de la place sur le disque, puis recommencez.")
        .arg(QDir::toNativeSeparators(bilan.fichier), raison);
}

// quick_check(1) returns "ok" or the first problem found. That text becomes the detail of
// ClesInvalides. A file that cannot be opened or checked gives FichierInvalide.
ErreurFichier VerifierFichierAncien(const QString& chemin) {
    int rc = SQLITE_OK;
    BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READONLY, &rc);
    if (rc != SQLITE_OK) return ErreurFichier::de(FichierInvalide, chemin);
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check(1)", -1, &st, nullptr);
    RequeteSqlite garde(st);
    if (rc != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW) return ErreurFichier::de(FichierInvalide, chemin);
    const QString resultat = ValeurColonne(st, 0).toString();
    if (resultat != QLatin1String("ok")) return ErreurFichier::de(ClesInvalides, resultat);
    return {};
}

// Returns the field of the row with the lowest _id. defaut is returned when the file does not
// open, the query fails or the table is empty.
qint64 EntierFichierAncien(const QString& chemin, const QString& table, const QString& champ, qint64 defaut) {
    int rc = SQLITE_OK;
    BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READONLY, &rc);
    if (rc != SQLITE_OK) return defaut;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY _id LIMIT 1")
                               .arg(Guillemets(champ), Guillemets(table))
                               .toUtf8();
    rc = sqlite3_prepare_v2(db.get(), sql.constData(), -1, &st, nullptr);
    RequeteSqlite garde(st);
    if (rc != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW) return defaut;
    return sqlite3_column_int64(st, 0);
}
