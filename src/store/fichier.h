#pragma once

#include "store/connexion.h"
#include "store/disposition.h"
#include "store/fichiers.h"

#include <QVariantList>
#include <functional>
#include <unordered_map>

// Open modes: normal use lets other users read and write; the single-instance test and the key
// rebuild deny every other access; filtered views deny writing.
enum class Acces { RienRefuse, ToutRefuse, EcritureRefusee };

// Names a record so it can be read again, or the reading order restarted from it.
struct Position {
    qint64 id = 0;
    bool valide() const { return id > 0; }
};

// A keyed file: one table of one SQLite file, attached to a session while open, with the
// record buffer the reads fill and the writes take. Every operation returns an engine code
// (0 on success) and leaves it, with its text, in erreur().
class Fichier {
public:
    Fichier(Connexion& connexion, const DescriptionFichier& description, QList<Colonne> colonnes);
    virtual ~Fichier();
    Fichier(const Fichier&) = delete;
    Fichier& operator=(const Fichier&) = delete;

    const DescriptionFichier& description() const { return m_description; }
    void changerChemin(const QString& chemin) { m_chemin = chemin; }
    QString chemin() const { return m_chemin; }
    // Name of the file for messages: its path.
    QString nom() const { return m_chemin; }
    Connexion& connexion() const { return m_connexion; }

    int ouvrir(Acces acces = Acces::RienRefuse);
    int fermer();
    bool estOuvert() const { return m_ouvert; }
    int creer();
    // Rebuilds every key from the records, from scratch (each index dropped and created again),
    // in one transaction. avancement(f), f from 0 to 1, follows the work through the file.
    int reconstruireCles(const std::function<void(double)>& avancement = {});
    // SQLite's quick check of the whole file (every page read once): 0 when sound, else the
    // damage found, with code 46.
    int verifierIntegrite();
    // The transaction control file of the connection the file works through.
    void choisirFichierControle(const QString& chemin);

    // Reading order: the file's own order, the start of a key, or the first entry of a key at
    // or after the buffer's values; then next and previous records in that order.
    int positionnerDebut();
    int positionnerCle(int cle);
    int positionnerCleTampon(int cle);
    int suivant();
    int precedent();
    // The record whose key equals the buffer's values (35 when none).
    int lire(int cle);

    int ajouter();
    int reecrire();  // the record last read
    int supprimer(); // the record last read
    // Whether adding the buffer would duplicate an entry of a unique key; horsCourant: whether
    // rewriting the record last read with it would.
    bool doublon(int cle, bool horsCourant = false);

    Position position() const { return {m_courantId}; }
    int relire(const Position& p);
    int repositionner(int cle, const Position& p);

    qint64 nombre();
    // The record just read is watched: rewriting it fails with 89 if another user changed it.
    void surveiller() { m_surveille = m_courantId > 0; }

    int commencerLot();
    int viderLot();
    int verrouiller(int secondes);
    int deverrouiller();

    const ErreurFichier& erreur() const { return m_erreur; }
    int code() const { return m_erreur.code; }

    // Cleared buffer: numbers 0, texts blank.
    virtual void effacerTampon() = 0;

protected:
    virtual void lireTampon(sqlite3_stmt* st, int premiereColonne) = 0;
    virtual QVariantList valeursTampon() const = 0;

    friend class Vue;
    QString table() const;         // schema.TABLE
    QString listeColonnes() const; // _id, _version, fields...
    QString ordreCle(int cle, bool descendant) const;
    QVariantList valeursCle(int cle, const QVariantList& valeurs) const;
    int indiceChamp(const QString& nom) const;
    sqlite3_stmt* requete(const QString& sql);
    int echec(const ErreurFichier& e);
    int reussite();
    int echecSqlite(int rc);
    int erreurFerme();
    // Reads record id into the buffer, or only takes its place in the reading order.
    int lireId(qint64 id, bool versTampon);
    int lireSuivant(bool arriere);
    void noterCourant(sqlite3_stmt* st);
    int verifierDisposition();
    QString sqlCreation(const QString& schema) const;
    QStringList sqlIndex(const QString& schema, bool avecSchema) const;

    Connexion& m_connexion;
    DescriptionFichier m_description;
    QList<Colonne> m_colonnes;
    QString m_chemin;
    QString m_schema;
    bool m_ouvert = false;
    int m_verrou = -1; // descriptor holding the open mode's lock
    Acces m_acces = Acces::RienRefuse;
    std::unordered_map<QString, RequeteSqlite> m_requetes;
    ErreurFichier m_erreur;
    bool m_lot = false;

    // Reading order and current record.
    int m_cle = -1; // -1: the file's own order
    bool m_auDebut = true;
    bool m_inclusif = false;
    QVariantList m_curseur; // key values then id of the position
    qint64 m_courantId = 0;
    qint64 m_courantVersion = 0;
    bool m_surveille = false;
};

// A keyed file of records R, with its record buffer.
template <class R> class Table : public Fichier {
public:
    Table(Connexion& connexion, const DescriptionFichier& description)
        : Fichier(connexion, description, disposition::colonnes<R>()) {}
    R tampon;
    void effacerTampon() override { tampon = R{}; }

protected:
    void lireTampon(sqlite3_stmt* st, int premiereColonne) override {
        disposition::Lecteur l{st, premiereColonne};
        R::champs(tampon, l);
    }
    QVariantList valeursTampon() const override {
        disposition::Extracteur e;
        R::champs(tampon, e);
        return e.valeurs;
    }
};
