/*
 * Passes each keyed-file operation to an engine, a server one or a SQLite one, after checking that
 * the file is in the right state. Every outcome goes through echec() or reussite(), which keep it
 * in m_erreur and also hand it to the connection. The reading order (key, at-start flag, inclusive
 * flag, cursor values) and the current record's id and version are kept here, and the positioning
 * calls reset them. A process-wide rollback counter lets reecrire() tell whether the record kept
 * as read may no longer match its row. The stored form of texts is also made here.
 */
#include "store/fichier.h"

#include "store/moteurpg.h"
#include "store/moteursqlite.h"

#include <atomic>
#include <limits>

namespace {

// Is only compared for equality with an earlier reading, to learn whether any rollback happened in
// between.
std::atomic<quint64> s_annulations{0};

} // namespace

quint64 Annulations() {
    return s_annulations.load(std::memory_order_relaxed);
}

void NoterAnnulation() {
    s_annulations.fetch_add(1, std::memory_order_relaxed);
}

// --- stored form of a record -------------------------------------------------------------------

void disposition::ExtracteurStocke::texte(const char*, const QString& t, int l) {
    // A field outside the mask still takes its column as an integer 0, so the column positions of
    // the fields that follow stay the same.
    if (!pris()) return f.entier(0);
    f.commencer();
    // Most texts are already as stored (Latin-1 letters, short enough, no trailing blank): their
    // UTF-8 is written straight away. The others are clipped first.
    bool tel = t.size() <= l && (t.isEmpty() || t.back() != u' ');
    // tel holds only if the text fits in l characters, has no trailing blank, and every character
    // is ASCII or in U+00A0..U+00FF. "Élodie" passes; "Zoë " fails on its trailing blank.
    for (qsizetype i = 0; tel && i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        tel = c < 0x80 || (c >= 0xA0 && c <= 0xFF);
    }
    if (tel) {
        for (QChar q : t) {
            const char16_t c = q.unicode();
            if (c < 0x80) {
                f.ajouterOctet(char(c));
            } else {
                // Characters from U+0080 to U+00FF take two UTF-8 bytes. é (0xE9) gives 0xC0|3 =
                // 0xC3, then 0x80|0x29 = 0xA9.
                f.ajouterOctet(char(0xC0 | (c >> 6)));
                f.ajouterOctet(char(0x80 | (c & 0x3F)));
            }
        }
    } else {
        // Any other text is shaped by ClipTexte first and then converted whole.
        const QByteArray u = ClipTexte(t, l).toUtf8();
        f.ajouterOctets(u.constData(), size_t(u.size()));
    }
    f.finir(true);
}

// --- the file ----------------------------------------------------------------------------------

Fichier::Fichier(Connexion& connexion, const DescriptionFichier& description, QList<Colonne> colonnes)
    : m_connexion(connexion)
    , m_description(description)
    , m_colonnes(std::move(colonnes)) {
    // Column masks are 64-bit, so there are at most 64 columns. m_toutes gets one bit per column;
    // three columns give 0b111.
    Q_ASSERT(m_colonnes.size() <= 64);
    for (qsizetype c = 0; c < m_colonnes.size(); ++c)
        m_toutes |= quint64(1) << c;
    for (const DescriptionCle& cle : m_description.cles) {
        std::vector<int> indices;
        quint64 masque = 0;
        for (const QString& c : cle.composants) {
            // For each key, in the description's order, this stores the column index of each
            // component and the mask of those columns. A key on columns 0 and 2 gives mask 0b101.
            indices.push_back(indiceChamp(c));
            masque |= quint64(1) << indices.back();
        }
        m_colonnesCles.push_back(std::move(indices));
        m_masquesCles.push_back(masque);
    }
}

Fichier::~Fichier() {
    if (m_ouvert) fermer();
}

QString Fichier::nom() const {
    // A local file is named by its path; a server file by server/schema.label.
    if (!m_connexion.surServeur()) return m_chemin;
    return QStringLiteral("%1/%2.%3")
        .arg(m_connexion.nomServeur(), m_connexion.configurationServeur().schema, m_description.label);
}

// The session decides where the file lives; a closed file follows it when it changes.
MoteurFichier& Fichier::moteur() {
    const bool serveur = m_connexion.surServeur();
    // An open file keeps its engine even if the session has moved. The engine is replaced only
    // while the file is closed and its engine's side differs from the session's.
    if (!m_moteur || (!m_ouvert && m_moteur->surServeur() != serveur)) {
        if (serveur)
            m_moteur = std::make_unique<MoteurPg>(*this);
        else
            m_moteur = std::make_unique<MoteurSqlite>(*this);
    }
    return *m_moteur;
}

int Fichier::indiceChamp(const QString& nom) const {
    for (int i = 0; i < m_colonnes.size(); ++i)
        if (m_colonnes[i].nom == nom) return i;
    return -1;
}

QVariantList Fichier::valeursCle(int cle, const QVariantList& valeurs) const {
    QVariantList r;
    // QList::value gives an empty QVariant for an index it does not hold.
    for (int c : m_colonnesCles[size_t(cle)])
        r.append(valeurs.value(c));
    return r;
}

int Fichier::echec(const ErreurFichier& e) {
    m_erreur = e;
    m_connexion.noterErreur(e);
    return e.code;
}

int Fichier::reussite() {
    m_erreur = {};
    m_connexion.noterErreur(m_erreur);
    return FichierOk;
}

int Fichier::erreurFerme() {
    return echec(ErreurFichier::de(FichierAbsent, QStringLiteral("fichier fermé")));
}

// --- opening and closing ---------------------------------------------------------------------

int Fichier::ouvrir(Acces acces) {
    // Opening twice fails with 52 without reaching the engine.
    if (m_ouvert) return echec(ErreurFichier::de(DejaOuvert));
    const int code = moteur().ouvrir(acces);
    if (code != FichierOk) return code;
    // After a successful open, reading starts in the file's own order with no current record and
    // nothing watched.
    m_cle = -1;
    m_auDebut = true;
    m_courantId = 0;
    m_surveille = false;
    m_moteur->oublierLecture();
    return code;
}

int Fichier::fermer() {
    // Closing a file that is already closed succeeds.
    if (!m_ouvert) return reussite();
    // A pending bulk batch is flushed before the engine closes the file.
    if (m_lot) viderLot();
    return m_moteur->fermer();
}

int Fichier::creer() {
    if (m_ouvert) return echec(ErreurFichier::de(DejaOuvert));
    return moteur().creer();
}

int Fichier::reconstruireCles(const std::function<void(double)>& avancement) {
    return moteur().reconstruireCles(avancement);
}

int Fichier::verifierIntegrite() {
    if (!m_ouvert) return erreurFerme();
    return m_moteur->verifierIntegrite();
}

void Fichier::choisirFichierControle(const QString& chemin) {
    m_connexion.choisirFichierControle(chemin);
}

// --- reading order ---------------------------------------------------------------------------

int Fichier::positionnerDebut() {
    // Order -1 is the file's own order; the next read starts from its beginning.
    m_cle = -1;
    m_auDebut = true;
    return m_ouvert ? reussite() : erreurFerme();
}

int Fichier::positionnerCle(int cle) {
    m_cle = cle;
    m_auDebut = true;
    return m_ouvert ? reussite() : erreurFerme();
}

// Starts reading at the buffer's values of the key. Appending the smallest qint64 as the id puts
// the cursor before every entry with those exact values, so with m_inclusif false the first such
// entry still comes next.
int Fichier::positionnerCleTampon(int cle) {
    m_cle = cle;
    m_auDebut = false;
    m_inclusif = false;
    m_curseur = valeursCle(cle, valeursTampon());
    m_curseur.append(std::numeric_limits<qint64>::min());
    // Unlike the reads, this is allowed before any engine exists.
    if (m_moteur) m_moteur->oublierLecture();
    return m_ouvert ? reussite() : erreurFerme();
}
int Fichier::suivant() {
    if (!m_ouvert) return erreurFerme();
    // The flag gives the direction: false reads forward, true reads backward.
    return m_moteur->lireSuivant(false);
}

int Fichier::precedent() {
    if (!m_ouvert) return erreurFerme();
    return m_moteur->lireSuivant(true);
}

int Fichier::lire(int cle) {
    if (!m_ouvert) return erreurFerme();
    return m_moteur->lire(cle);
}

int Fichier::relire(const Position& p) {
    if (!m_ouvert) return erreurFerme();
    return m_moteur->lireId(p.id, true);
}

int Fichier::repositionner(int cle, const Position& p) {
    if (!m_ouvert) return erreurFerme();
    // The key is set before the read, so the engine reads in that order. On failure the previous
    // key is restored and the reading order stays as it was.
    const int ancienne = m_cle;
    m_cle = cle;
    m_moteur->oublierLecture();
    const int code = m_moteur->lireId(p.id, false);
    if (code != FichierOk) {
        m_cle = ancienne;
        return code;
    }
    // On success the record just read becomes the position, and m_inclusif is set, unlike after
    // positionnerCleTampon.
    m_auDebut = false;
    m_inclusif = true;
    return code;
}

// --- writing ---------------------------------------------------------------------------------

int Fichier::ajouter() {
    if (!m_ouvert) return erreurFerme();
    // The write is reported to the connection before the engine runs it.
    m_connexion.noterEcriture();
    return m_moteur->ajouter();
}

void Fichier::noterLu() {
    m_annulationsVues = Annulations();
}

int Fichier::reecrire() {
    if (!m_ouvert) return erreurFerme();
    // A rewrite needs a current record. An id of 0, as after open, gives 33.
    if (m_courantId <= 0) return echec(ErreurFichier::de(PasDEnregistrement));
    m_connexion.noterEcriture();
    // Only the fields that changed are set, so that the engine leaves alone the keys made of the
    // others. The row holds the record as read only while its version has not moved and no
    // transaction was rolled back since; otherwise a watched rewrite fails and one not watched
    // sets every field, as a rewrite always did.
    int lignes = 0;
    int code = FichierOk;
    // Suppose only column 3 changed. The mask is 0b1000, so only that column is formed and set,
    // with the engine told to match the row as read. If no row matched and the record is not
    // watched, all columns are written without that match.
    if (m_annulationsVues == Annulations()) {
        const quint64 masque = champsChanges();
        formeTampon(m_forme, masque);
        code = m_moteur->mettreAJour(masque, true, &lignes);
        if (code == FichierOk && lignes == 0 && !m_surveille) {
            formeTampon(m_forme);
            code = m_moteur->mettreAJour(m_toutes, false, &lignes);
        }
    } else {
        formeTampon(m_forme);
        code = m_moteur->mettreAJour(m_toutes, m_surveille, &lignes);
    }
    if (code != FichierOk) return code;
    // No row touched gives 89 for a watched record, else 33.
    if (lignes == 0) return echec(ErreurFichier::de(m_surveille ? ModifieAilleurs : PasDEnregistrement));
    // The version rises by one, the buffer becomes the reference for the next comparison, and the
    // rollback count is read again.
    ++m_courantVersion;
    noterEcrit();
    m_annulationsVues = Annulations();
    return reussite();
}
int Fichier::supprimer() {
    if (!m_ouvert) return erreurFerme();
    m_connexion.noterEcriture();
    return m_moteur->supprimer();
}

bool Fichier::doublon(int cle, bool horsCourant) {
    if (!m_ouvert) return false;
    return m_moteur->doublon(cle, horsCourant);
}

qint64 Fichier::nombre() {
    if (!m_ouvert) return 0;
    return m_moteur->nombre();
}

// --- bulk mode and locks -----------------------------------------------------------------------

int Fichier::commencerLot() {
    // Bulk mode starts once; a second call succeeds without asking the connection again.
    if (m_lot) return reussite();
    const int code = m_connexion.commencerLot();
    if (code != FichierOk) return echec(m_connexion.derniereErreur());
    m_lot = true;
    return reussite();
}

int Fichier::viderLot() {
    if (!m_lot) return reussite();
    // m_lot is cleared before the flush, so the file leaves bulk mode even when the flush fails.
    m_lot = false;
    const int code = m_connexion.viderLot();
    return code == FichierOk ? reussite() : echec(m_connexion.derniereErreur());
}
int Fichier::verrouiller(int secondes) {
    if (!m_ouvert) return erreurFerme();
    return m_moteur->verrouiller(secondes);
}

int Fichier::deverrouiller() {
    // Unlocking a closed file succeeds.
    if (!m_ouvert) return reussite();
    return m_moteur->deverrouiller();
}
