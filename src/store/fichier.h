#pragma once

#include "store/connexion.h"
#include "store/disposition.h"
#include "store/fichiers.h"
#include "store/moteur.h"

#include <QVariantList>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Names a record so it can be read again, or the reading order restarted from it.
struct Position {
    qint64 id = 0;
    bool valide() const { return id > 0; }
};

// A record's fields as they are stored, one value a column: integers, and texts (UTF-8) and
// blobs as bytes kept in one buffer, so that making it allocates nothing once it has been used.
class FormeStockee {
public:
    void vider() {
        m_valeurs.clear();
        m_octets.clear();
    }
    void entier(qint64 v) { m_valeurs.push_back({v, 0, -1, false}); }
    // Bytes of a text or a blob are added by commencer(), ajouterOctet()... then finir().
    void commencer() { m_debut = m_octets.size(); }
    void ajouterOctet(char c) { m_octets.push_back(c); }
    void ajouterOctets(const char* d, size_t n) { m_octets.append(d, n); }
    void finir(bool texte) {
        m_valeurs.push_back({0, m_debut, static_cast<int>(m_octets.size() - m_debut), texte});
    }

    int taille() const { return static_cast<int>(m_valeurs.size()); }
    // Binds column `colonne` at the 1-based parameter index.
    int lier(sqlite3_stmt* st, int parametre, int colonne) const;
    // Column `colonne`: an integer (true, *entier) or bytes (false, *octets and *n).
    bool valeur(int colonne, qint64* entier, const char** octets, int* n) const {
        const Valeur& v = m_valeurs[size_t(colonne)];
        if (v.taille < 0) {
            *entier = v.entier;
            return true;
        }
        *octets = m_octets.data() + v.debut;
        *n = v.taille;
        return false;
    }

private:
    struct Valeur {
        qint64 entier;
        size_t debut;
        int taille; // < 0: an integer
        bool texte;
    };
    std::vector<Valeur> m_valeurs;
    std::string m_octets;
    size_t m_debut = 0;
};

// A keyed file: one table of one SQLite file attached to the session while open, or one table on
// the database server the session talks to, with the record buffer the reads fill and the writes
// take. Every operation returns an engine code (0 on success) and leaves it, with its text, in
// erreur().
class Fichier {
public:
    Fichier(Connexion& connexion, const DescriptionFichier& description, QList<Colonne> colonnes);
    virtual ~Fichier();
    Fichier(const Fichier&) = delete;
    Fichier& operator=(const Fichier&) = delete;

    const DescriptionFichier& description() const { return m_description; }
    void changerChemin(const QString& chemin) { m_chemin = chemin; }
    QString chemin() const { return m_chemin; }
    // Name of the file for messages: its path, or its table and server.
    QString nom() const;
    Connexion& connexion() const { return m_connexion; }

    int ouvrir(Acces acces = Acces::RienRefuse);
    int fermer();
    bool estOuvert() const { return m_ouvert; }
    int creer();
    // Rebuilds every key from the records, from scratch (each index dropped and created again),
    // in one transaction. avancement(f), f from 0 to 1, follows the work through the file.
    int reconstruireCles(const std::function<void(double)>& avancement = {});
    // A check of the whole file (SQLite's quick check; on a server, each key checked against the
    // table): 0 when sound, else the damage found, with code 46.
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
    // Fills the buffer from a result row; the record as read is kept, so that a rewrite can
    // tell which fields changed.
    virtual void lireTampon(sqlite3_stmt* st, int premiereColonne) = 0;
    virtual void lireTampon(const disposition::ValeurPg* colonnes) = 0;
    virtual QVariantList valeursTampon() const = 0;
    // The stored form of the buffer (of the columns of masque only).
    virtual void formeTampon(FormeStockee& f, quint64 masque = ~quint64(0)) const = 0;
    // The columns whose stored value from the buffer differs from the record as last read or
    // written.
    virtual quint64 champsChanges() const = 0;
    // The buffer becomes the record as last read or written.
    virtual void noterEcrit() = 0;
    // The record as last read was just taken from a row.
    void noterLu();

    // Statements the engine runs all the time are prepared once for each shape and kept;
    // their SQL text is only built the first time.
    enum class Sorte : quint8 { Suivant, Lire, LireId, Ajouter, Reecrire, Supprimer, Doublon, Nombre };
    struct Forme {
        quint64 masque = 0; // columns set by a rewrite
        quint32 code = 0;   // kind of statement, key and flags
        bool operator==(const Forme&) const = default;
    };
    struct HachageForme {
        size_t operator()(const Forme& f) const { return std::hash<quint64>()(f.masque * 31 + f.code); }
    };
    static Forme forme(Sorte sorte, int cle = -1, int drapeaux = 0, quint64 masque = 0) {
        return {masque, quint32(sorte) | quint32(cle + 1) << 8 | quint32(drapeaux) << 16};
    }

    friend class Vue;
    friend class MoteurSqlite;
    friend class MoteurPg;
    friend class CurseurSqlite;
    friend class CurseurPg;
    MoteurFichier& moteur();
    QVariantList valeursCle(int cle, const QVariantList& valeurs) const;
    int indiceChamp(const QString& nom) const;
    int echec(const ErreurFichier& e);
    int reussite();
    int erreurFerme();
    void noterCourant(qint64 id, qint64 version) {
        m_courantId = id;
        m_courantVersion = version;
        m_surveille = false;
    }

    Connexion& m_connexion;
    std::unique_ptr<MoteurFichier> m_moteur;
    DescriptionFichier m_description;
    QList<Colonne> m_colonnes;
    QString m_chemin;
    bool m_ouvert = false;
    std::vector<std::vector<int>> m_colonnesCles; // per key, the column of each component
    std::vector<quint64> m_masquesCles;           // per key, the mask of its columns
    quint64 m_toutes = 0;                         // mask of every column (at most 64)
    FormeStockee m_forme;                         // of the buffer, made for each write or keyed read
    quint64 m_annulationsVues = 0; // rollbacks counted when the record was last read or written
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

namespace disposition {

// The stored form of a record's fields, as Extracteur gives them, without allocating.
// Only the columns of masque are made; the others hold a 0 in their place.
struct ExtracteurStocke {
    FormeStockee& f;
    quint64 masque;
    int colonne = 0;
    bool pris() { return (masque >> colonne++) & 1; }
    void u8(const char*, quint8 v) { entier(v); }
    void i16(const char*, qint16 v) { entier(v); }
    void i32(const char*, qint32 v) { entier(v); }
    void date(const char*, qint32 v) { entier(v); }
    void entier(qint64 v) { f.entier(pris() ? v : 0); }
    void texte(const char*, const QString& t, int l);
    template <class T, size_t N> void nombres(const std::array<T, N>& a) {
        if (!pris()) return f.entier(0);
        f.commencer();
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            f.ajouterOctets(reinterpret_cast<const char*>(a.data()), sizeof(T) * N);
        } else {
            for (T v : a) {
                char o[sizeof(T)];
                qToLittleEndian<T>(v, o);
                f.ajouterOctets(o, sizeof(T));
            }
        }
        f.finir(false);
    }
    template <size_t N> void u8s(const char*, const std::array<quint8, N>& a) { nombres(a); }
    template <size_t N> void i16s(const char*, const std::array<qint16, N>& a) { nombres(a); }
    template <size_t N> void dates(const char*, const std::array<qint32, N>& a) { nombres(a); }
    template <size_t N> void textes(const char*, const std::array<QString, N>& a, int l) {
        if (!pris()) return f.entier(0);
        f.commencer();
        for (const QString& t : a) {
            const QByteArray b = VersCp1252(ClipTexte(t, l)).leftJustified(l, ' ');
            f.ajouterOctets(b.constData(), size_t(b.size()));
        }
        f.finir(false);
    }
};

// The addresses of a record's fields, in column order.
struct Adresses {
    std::array<const void*, 64> champs{};
    int n = 0;
    void champ(const void* v) { champs[size_t(n++)] = v; }
    void u8(const char*, const quint8& v) { champ(&v); }
    void i16(const char*, const qint16& v) { champ(&v); }
    void i32(const char*, const qint32& v) { champ(&v); }
    void date(const char*, const qint32& v) { champ(&v); }
    void texte(const char*, const QString& t, int) { champ(&t); }
    template <size_t N> void u8s(const char*, const std::array<quint8, N>& a) { champ(&a); }
    template <size_t N> void i16s(const char*, const std::array<qint16, N>& a) { champ(&a); }
    template <size_t N> void dates(const char*, const std::array<qint32, N>& a) { champ(&a); }
    template <size_t N> void textes(const char*, const std::array<QString, N>& a, int) { champ(&a); }
};

// The mask of the fields of a record whose stored values differ from those of another record,
// given by the addresses of its fields: texts differ only once clipped as they are stored.
struct Comparateur {
    const Adresses& autre;
    quint64 masque = 0;
    int n = 0;
    template <class T> const T& sien() const { return *static_cast<const T*>(autre.champs[size_t(n)]); }
    void noter(bool different) {
        if (different) masque |= quint64(1) << n;
        ++n;
    }
    static bool textesDifferents(const QString& a, const QString& b, int l) {
        return a != b && ClipTexte(a, l) != ClipTexte(b, l);
    }
    template <class T> void champ(const T& v) { noter(v != sien<T>()); }
    void u8(const char*, const quint8& v) { champ(v); }
    void i16(const char*, const qint16& v) { champ(v); }
    void i32(const char*, const qint32& v) { champ(v); }
    void date(const char*, const qint32& v) { champ(v); }
    void texte(const char*, const QString& t, int l) { noter(textesDifferents(t, sien<QString>(), l)); }
    template <size_t N> void u8s(const char*, const std::array<quint8, N>& a) { champ(a); }
    template <size_t N> void i16s(const char*, const std::array<qint16, N>& a) { champ(a); }
    template <size_t N> void dates(const char*, const std::array<qint32, N>& a) { champ(a); }
    template <size_t N> void textes(const char*, const std::array<QString, N>& a, int l) {
        const auto& b = sien<std::array<QString, N>>();
        bool different = false;
        for (size_t i = 0; i < N && !different; ++i)
            different = textesDifferents(a[i], b[i], l);
        noter(different);
    }
};

} // namespace disposition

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
        m_lu = tampon;
        noterLu();
    }
    void lireTampon(const disposition::ValeurPg* colonnes) override {
        disposition::LecteurPg l{colonnes, 0};
        R::champs(tampon, l);
        m_lu = tampon;
        noterLu();
    }
    QVariantList valeursTampon() const override {
        disposition::Extracteur e;
        R::champs(tampon, e);
        return e.valeurs;
    }
    void formeTampon(FormeStockee& f, quint64 masque = ~quint64(0)) const override {
        f.vider();
        disposition::ExtracteurStocke e{f, masque};
        R::champs(tampon, e);
    }
    quint64 champsChanges() const override {
        disposition::Adresses lu;
        R::champs(m_lu, lu);
        disposition::Comparateur c{lu};
        R::champs(tampon, c);
        return c.masque;
    }
    void noterEcrit() override { m_lu = tampon; }

private:
    R m_lu; // the record as last read or written
};
