#pragma once

#include "store/fichier.h"
#include "store/serveur.h"

#include <string>
#include <unordered_map>
#include <vector>

// Parameters of a server statement in binary form, kept from one statement to the next so that
// binding allocates nothing once they have been used: integers as 8 big-endian bytes, texts as
// UTF-8, sort keys and arrays as their bytes.
class ParametresPg {
public:
    void vider() {
        m_octets.clear();
        m_places.clear();
    }
    void entier(qint64 v);
    void octets(const char* d, int n);
    void octets(const QByteArray& b) { octets(b.constData(), int(b.size())); }
    // The sort key of a text given as UTF-8.
    void cleDeTri(const char* d, int n);
    int nombre() const { return int(m_places.size()); }
    // The arrays PQexecPrepared takes, valid until the next change.
    void preparer();
    const char* const* valeurs() const { return m_valeurs.data(); }
    const int* longueurs() const { return m_longueurs.data(); }
    const int* formats() const { return m_formats.data(); }

private:
    std::string m_octets;
    std::vector<std::pair<size_t, int>> m_places;
    std::vector<const char*> m_valeurs;
    std::vector<int> m_longueurs;
    std::vector<int> m_formats;
};

// A keyed file as the table "schema"."LABEL" of the session's server. Every text that is a
// component of a key has a sort-key column "NOM#tri" beside it (CleDeTri of the text, written with
// it), and the keys are indexes over those in place of the texts: the server orders and compares
// bytes, and the bytes follow the KAD order. Open modes are advisory locks held by the session.
//
// Reading forward or backward fetches a batch of rows at once and serves the next reads from it
// until anything is written, a transaction starts or ends, or the reading order is set anew: one
// round trip a record would make every report wait on the network.
class MoteurPg final : public MoteurFichier {
public:
    explicit MoteurPg(Fichier& fichier);
    ~MoteurPg() override;
    bool surServeur() const override { return true; }

    int ouvrir(Acces acces) override;
    int fermer() override;
    int creer() override;
    int reconstruireCles(const std::function<void(double)>& avancement) override;
    int verifierIntegrite() override;
    int lireSuivant(bool arriere) override;
    int lire(int cle) override;
    int lireId(qint64 id, bool versTampon) override;
    void oublierLecture() override { m_avance.reset(); }
    int ajouter() override;
    int mettreAJour(quint64 masque, bool version, int* lignes) override;
    int supprimer() override;
    bool doublon(int cle, bool horsCourant) override;
    qint64 nombre() override;
    int verrouiller(int secondes) override;
    int deverrouiller() override;
    std::unique_ptr<CurseurVue> ouvrirVue(const Vue& vue, bool arriere, const QVariantList& curseur,
                                          const QString& operateur, ErreurFichier* erreur) override;

    // "schema"."LABEL"
    QString table() const { return m_table; }
    // The name of the file's table and server, for messages.
    QString nom() const;

private:
    friend class CurseurPg;
    using Forme = Fichier::Forme;
    using Sorte = Fichier::Sorte;
    static Forme forme(Sorte sorte, int cle = -1, int drapeaux = 0, quint64 masque = 0) {
        return Fichier::forme(sorte, cle, drapeaux, masque);
    }

    PGconn* connexionPg();
    // Runs the statement of shape f (its SQL made by sql() the first time, then prepared on the
    // connection) with m_parametres; nullptr after a failure, left in the file's error.
    template <class F> ResultatPg executer(const Forme& f, F&& sql);
    ResultatPg executerTexte(const QString& sql, const QStringList& parametres = {});
    int echecPg(const PGresult* r);

    QString colonnesLues() const; // _id, _version, fields...
    QString termeCle(int colonne) const;
    QStringList termesCle(int cle) const;
    QString ordreCle(int cle, bool descendant) const;
    QString conditionCurseur(int cle, const QString& operateur, int premier) const;
    QString conditionsEgalite(int cle, int premier) const;
    // The key's components from m_f.m_forme, or from key values then id.
    void lierCleForme(int cle);
    void lierCurseur(int cle, const QVariantList& curseur);
    void lierColonne(int c, bool avecTri);
    // Row `ligne` of r into the file's buffer; the key values then id of the row in *curseur.
    void lireLigne(const PGresult* r, int ligne, int cle, QVariantList* curseur);
    QVariant valeurCle(const PGresult* r, int ligne, int colonne) const;

    QString sqlCreation() const;
    QStringList sqlIndex() const;
    QString nomIndex(int cle) const;
    // Keys that do not hold as the layout says; anything on the table the layout does not define.
    int examinerCles(QList<int>* cassees, QString* etranger);
    int verifierDisposition();
    bool verrou(const char* fonction);

    Fichier& m_f;
    QString m_schema;
    QString m_table;
    qint32 m_cleVerrouSchema = 0;
    qint32 m_cleVerrouTable = 0;
    Acces m_acces = Acces::RienRefuse;
    quint64 m_connexionVerrou = 0; // the connection the open mode's lock was taken on
    bool m_exclusif = false;       // verrouiller() took the exclusive lock on top of the open mode's
    std::vector<int> m_tri;        // per column: whether it has a sort-key column
    std::unordered_map<Forme, QByteArray, Fichier::HachageForme> m_preparees;
    quint64 m_connexionPreparees = 0;
    ParametresPg m_parametres;
    std::vector<disposition::ValeurPg> m_ligne;

    // Rows read ahead in the reading order.
    struct Avance {
        ResultatPg rangees;
        int ligne = 0;
        int lignes = 0;
        bool fin = false; // no row after these
        bool arriere = false;
        int cle = -1;
        quint64 generation = 0;
        void reset() {
            rangees.reset();
            ligne = lignes = 0;
            fin = false;
        }
    } m_avance;
};
