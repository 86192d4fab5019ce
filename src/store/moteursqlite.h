#pragma once

#include "store/fichier.h"
#include "store/sqlite.h"

#include <unordered_map>

// The columns of a layout's table as SQLite declares them ("NOM TEXT"), the row number and
// version first: what the layout check and the migration compare a file's table with.
QStringList ColonnesDeclarees(const QList<Colonne>& colonnes);

// A keyed file as one table of its own SQLite file, attached to the session while open; the
// open mode is an OS lock on the file.
class MoteurSqlite final : public MoteurFichier {
public:
    explicit MoteurSqlite(Fichier& fichier)
        : m_f(fichier)
        , m_schema(fichier.description().label.toLower()) {}
    ~MoteurSqlite() override;
    bool surServeur() const override { return false; }

    int ouvrir(Acces acces) override;
    int fermer() override;
    int creer() override;
    int reconstruireCles(const std::function<void(double)>& avancement) override;
    int verifierIntegrite() override;
    int lireSuivant(bool arriere) override;
    int lire(int cle) override;
    int lireId(qint64 id, bool versTampon) override;
    int ajouter() override;
    int mettreAJour(quint64 masque, bool version, int* lignes) override;
    int supprimer() override;
    bool doublon(int cle, bool horsCourant) override;
    qint64 nombre() override;
    int verrouiller(int secondes) override;
    int deverrouiller() override;
    std::unique_ptr<CurseurVue> ouvrirVue(const Vue& vue, bool arriere, const QVariantList& curseur,
                                          const QString& operateur, ErreurFichier* erreur) override;

    // The SQL of the file's table and keys, as a new file holds them.
    QString sqlCreation(const QString& schema) const;
    QStringList sqlIndex(const QString& schema, bool avecSchema) const;

private:
    using Forme = Fichier::Forme;
    using Sorte = Fichier::Sorte;
    static Forme forme(Sorte sorte, int cle = -1, int drapeaux = 0, quint64 masque = 0) {
        return Fichier::forme(sorte, cle, drapeaux, masque);
    }
    template <class F> sqlite3_stmt* preparee(const Forme& f, F&& sql) {
        auto it = m_preparees.find(f);
        if (it != m_preparees.end()) return it->second.get();
        sqlite3_stmt* st = preparer(sql());
        if (st) m_preparees.emplace(f, RequeteSqlite(st));
        return st;
    }
    sqlite3_stmt* preparer(const QString& sql);
    sqlite3_stmt* requete(const QString& sql);
    // Binds the key's components from the buffer's stored form, from parameter `premier` on;
    // returns the next parameter index.
    int lierCle(sqlite3_stmt* st, int cle, int premier);
    QString conditionsCle(int cle) const;
    QString table() const;         // schema.TABLE
    QString listeColonnes() const; // _id, _version, fields...
    QString ordreCle(int cle, bool descendant) const;
    int echecSqlite(int rc);
    int verifierDisposition();
    void noterCourant(sqlite3_stmt* st) {
        m_f.noterCourant(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
    }
    void curseurDe(sqlite3_stmt* st, qint64 id);

    Fichier& m_f;
    QString m_schema;
    int m_verrou = -1; // descriptor holding the open mode's lock
    Acces m_acces = Acces::RienRefuse;
    std::unordered_map<QString, RequeteSqlite> m_requetes;
    std::unordered_map<Forme, RequeteSqlite, Fichier::HachageForme> m_preparees;
};
