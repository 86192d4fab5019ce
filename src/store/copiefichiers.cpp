/*
 * Copies keyed files from one session to another, on SQLite files or a server schema. Each file is
 * checked by record count and content hash against its source before the commit, and everything is
 * undone on failure. A Transfert pairs a source and destination Table of one record type and can
 * copy and summarise them. Copie builds one per description, opens the sources, and opens the
 * destinations, which must be empty. It refuses when other sessions work on a server schema and
 * creates the missing files. It then copies inside one destination transaction, compares
 * summaries, and commits. CopierFichiers, VerifierVide and CopierVersFichier each set up one
 * Copie.
 */
#include "store/copiefichiers.h"

#include "store/fichier.h"
#include "store/records.h"
#include "store/serveur.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace {

// Both files of one keyed file, typed by its records.
class Transfert {
public:
    virtual ~Transfert() = default;
    virtual Fichier& source() = 0;
    virtual Fichier& destination() = 0;
    // Every record of the source added to the destination; the failing file's code.
    virtual int copier(const std::function<void()>& unDePlus) = 0;
    // Reads whichever of the pair it is given; returns false on a read error, leaving resume
    // untouched.
    virtual bool resumer(Fichier& fichier, ResumeFichier* resume) = 0;
};

// Each field is tagged: 'i' with its 8-byte integer, or 'o' with a 4-byte length then its bytes.
// The length keeps neighbouring fields apart, so "ab","c" and "a","bc" hash differently. Both
// sides are hashed in one process, so the byte order agrees.
void Hacher(QCryptographicHash& h, const FormeStockee& f) {
    for (int c = 0; c < f.taille(); ++c) {
        qint64 entier = 0;
        const char* octets = nullptr;
        int n = 0;
        if (f.valeur(c, &entier, &octets, &n)) {
            const char marque = 'i';
            h.addData(QByteArrayView(&marque, 1));
            h.addData(QByteArrayView(reinterpret_cast<const char*>(&entier), sizeof entier));
        } else {
            const char marque = 'o';
            const qint32 taille = n;
            h.addData(QByteArrayView(&marque, 1));
            h.addData(QByteArrayView(reinterpret_cast<const char*>(&taille), sizeof taille));
            h.addData(QByteArrayView(octets, n));
        }
    }
}

template <class R> class TransfertTable : public Transfert {
public:
    // Both tables share one description, each on its own session, with the path replaced by the
    // copy's.
    TransfertTable(const DescriptionFichier& d, Connexion& de, const QString& cheminSource, Connexion& vers,
                   const QString& cheminDestination)
        : m_source(de, d)
        , m_destination(vers, d) {
        m_source.changerChemin(cheminSource);
        m_destination.changerChemin(cheminDestination);
    }
    Fichier& source() override { return m_source; }
    Fichier& destination() override { return m_destination; }

    // In the source's own order, so that records equal on a key keep their order on the other side.
    int copier(const std::function<void()>& unDePlus) override {
        m_source.positionnerDebut();
        int code = FichierOk;
        while ((code = m_source.suivant()) == FichierOk) {
            m_destination.tampon = m_source.tampon;
            // Stops at the first failed add; the caller then tells which side failed from the
            // destination's code.
            if (m_destination.ajouter() != FichierOk) return m_destination.code();
            unDePlus();
        }
        // Reaching the end of the source is success; any other read code is returned as it is.
        return code == PasDEnregistrement ? FichierOk : code;
    }

    bool resumer(Fichier& fichier, ResumeFichier* resume) override {
        // The file given is always this transfer's m_source or m_destination, both Table<R>.
        auto& table = static_cast<Table<R>&>(fichier);
        QCryptographicHash h(QCryptographicHash::Sha256);
        FormeStockee forme;
        qint64 n = 0;
        // With a key, both sides are read in key order; without one, in each file's own order,
        // which copier kept.
        if (table.description().cles.isEmpty())
            table.positionnerDebut();
        else
            table.positionnerCle(0);
        int code = FichierOk;
        while ((code = table.suivant()) == FichierOk) {
            forme.vider();
            disposition::ExtracteurStocke e{forme, ~quint64(0)};
            R::champs(table.tampon, e);
            Hacher(h, forme);
            ++n;
        }
        // Any stop other than the end of the file makes the summary fail.
        if (code != PasDEnregistrement) return false;
        *resume = {fichier.description().label, n, h.result()};
        return true;
    }

private:
    Table<R> m_source;
    Table<R> m_destination;
};

std::unique_ptr<Transfert> NouveauTransfert(const DescriptionFichier& d, Connexion& de,
                                            const QString& cheminSource, Connexion& vers,
                                            const QString& cheminDestination) {
    // Builds the transfer for record type R; the null pointer argument only carries the type.
    auto faire = [&]<class R>(R*) -> std::unique_ptr<Transfert> {
        return std::make_unique<TransfertTable<R>>(d, de, cheminSource, vers, cheminDestination);
    };
    // Descriptions are matched by the address of their shared instance, so any description not
    // listed gives nullptr.
    if (&d == &DescriptionParametre()) return faire(static_cast<PARAMETRE*>(nullptr));
    if (&d == &DescriptionTypModem()) return faire(static_cast<TYPMODEM*>(nullptr));
    if (&d == &DescriptionPersonnel()) return faire(static_cast<PERSONNEL*>(nullptr));
    if (&d == &DescriptionPointVal()) return faire(static_cast<POINTVAL*>(nullptr));
    if (&d == &DescriptionDateSave()) return faire(static_cast<DATESAVE*>(nullptr));
    if (&d == &DescriptionOnOff()) return faire(static_cast<ONOFF*>(nullptr));
    if (&d == &DescriptionCorrection()) return faire(static_cast<CORRECTION*>(nullptr));
    if (&d == &DescriptionReseau()) return faire(static_cast<RESEAU*>(nullptr));
    return nullptr;
}

// Yields "name : erreur code (text)", then the detail and the system text when present.
QString Message(const Fichier& f, const ErreurFichier& e) {
    QString texte =
        QStringLiteral("%1 : erreur %2 (%3)").arg(f.nom()).arg(e.code).arg(TexteErreurFichier(e.code));
    if (!e.texte.isEmpty()) texte += QStringLiteral(" : ") + e.texte;
    if (!e.texteSysteme.isEmpty()) texte += QStringLiteral(" : ") + e.texteSysteme;
    return texte;
}

// The copy of a list of files; see CopierFichiers. cheminUnique: the destination path of a
// single file, in place of the destination's directory.
class Copie {
public:
    Copie(const CoteCopie& source, const CoteCopie& destination, Acces accesSource)
        : m_de(source)
        , m_vers(destination)
        , m_accesSource(accesSource) {}
    ~Copie() { fermer(); }

    // Opens destinations only: an absent file passes, while any file holding records or other
    // sessions on a server schema refuse.
    BilanCopie verifierVide(const QList<const DescriptionFichier*>& fichiers) {
        preparer(fichiers, {});
        if (!ouvrirDestinations() || !seulSurLeSchema(m_vers.connexion)) {
            // Marked refused only when the cause is AccesRefuse; any other error is a plain
            // failure.
            m_bilan.refusee = m_bilan.erreur.code == AccesRefuse;
            return abandon();
        }
        fermer();
        m_bilan.reussie = true;
        return m_bilan;
    }

    BilanCopie executer(const QList<const DescriptionFichier*>& fichiers, const QString& cheminUnique,
                        const std::function<void(double)>& avancement) {
        preparer(fichiers, cheminUnique);
        // The source schema is checked only when the sources were opened exclusively.
        if (!ouvrirSources() || !ouvrirDestinations() ||
            (m_accesSource == Acces::ToutRefuse && !seulSurLeSchema(m_de.connexion)) ||
            !seulSurLeSchema(m_vers.connexion)) {
            m_bilan.refusee = m_bilan.erreur.code == AccesRefuse;
            return abandon();
        }
        if (avancement) avancement(0.0);

        // A server reads every file from one snapshot, so that the copy holds what one moment held.
        if (m_de.connexion.surServeur()) {
            // SET TRANSACTION must be the transaction's first statement, so it follows BEGIN
            // directly.
            if (m_de.connexion.commencer() != FichierOk ||
                m_de.connexion.executerPg("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY") !=
                    FichierOk)
                return echec(m_de.connexion.derniereErreur(),
                             QStringLiteral("%1 : %2").arg(m_de.connexion.nomServeur(),
                                                           m_de.connexion.derniereErreur().texte));
        }
        qint64 total = 0;
        // Only sources that opened count toward the progress total.
        for (size_t i = 0; i < m_transferts.size(); ++i)
            if (m_presents[i]) total += m_transferts[i]->source().nombre();

        // On a server the tables are made inside the transaction, so that a failure takes them
        // back too; SQLite attaches no file inside a transaction, so its files are made first.
        const bool serveur = m_vers.connexion.surServeur();
        if (!serveur && !creerDestinations()) return abandon();
        if (m_vers.connexion.commencer() != FichierOk) return echec(m_vers.connexion.derniereErreur(), {});
        m_transaction = true;
        if (serveur && !creerDestinations()) return abandon();

        qint64 faits = 0;
        const auto unDePlus = [&] {
            ++faits;
            // Reports every 256 records and scales them to 0.9, leaving the rest for the check;
            // for example, 1024 of 2048 records gives 0.45.
            if (avancement && total > 0 && faits % 256 == 0) avancement(0.9 * double(faits) / double(total));
        };
        for (size_t i = 0; i < m_transferts.size(); ++i) {
            if (!m_presents[i]) continue;
            Transfert& t = *m_transferts[i];
            if (t.copier(unDePlus) != FichierOk) {
                // The destination is blamed when its own code failed; otherwise the read on the
                // source stopped the copy.
                Fichier& fautif = t.destination().code() != FichierOk ? t.destination() : t.source();
                return echec(fautif.erreur(), Message(fautif, fautif.erreur()));
            }
        }
        if (avancement) avancement(0.9);

        // Checked before the commit, the destination read back inside its own transaction.
        for (size_t i = 0; i < m_transferts.size(); ++i) {
            if (!m_presents[i]) continue;
            Transfert& t = *m_transferts[i];
            ResumeFichier avant, apres;
            // The source is read inside its snapshot, and the destination inside its still
            // uncommitted transaction, so a mismatch is rolled back.
            if (!t.resumer(t.source(), &avant))
                return echec(t.source().erreur(), Message(t.source(), t.source().erreur()));
            if (!t.resumer(t.destination(), &apres))
                return echec(t.destination().erreur(), Message(t.destination(), t.destination().erreur()));
            // Summaries differ when the label, the record count or the hash differs.
            if (avant != apres)
                return echec(
                    ErreurFichier::de(FichierInvalide, QStringLiteral("copie différente")),
                    QStringLiteral("%1 : la copie ne correspond pas à l'original (%2 enregistrements "
                                   "lus, %3 écrits, ou contenu différent)")
                        .arg(t.destination().nom())
                        .arg(avant.nombre)
                        .arg(apres.nombre));
            // Only matched destination summaries reach the result.
            m_bilan.fichiers.append(apres);
        }
        // The message names the server, or the destination directory on SQLite.
        if (m_vers.connexion.valider() != FichierOk) {
            const ErreurFichier e = m_vers.connexion.derniereErreur();
            return echec(
                e, QStringLiteral("%1 : validation impossible : %2 (%3)")
                       .arg(m_vers.connexion.surServeur() ? m_vers.connexion.nomServeur() : m_vers.dossier,
                            TexteErreurFichier(e.code), e.texte));
        }
        m_transaction = false;
        // The source transaction was read-only, so ending it with annuler loses nothing.
        if (m_de.connexion.enTransaction()) m_de.connexion.annuler();
        fermer();
        // After the commit, the created files are kept and no longer queued for removal.
        m_creees.clear();
        if (avancement) avancement(1.0);
        m_bilan.reussie = true;
        return m_bilan;
    }

    // False beyond the list, for example when the sources stopped opening at a refusal.
    bool present(size_t i) const { return i < m_presents.size() && m_presents[i]; }

private:
    // A non-empty cheminUnique becomes the destination of every file in the list.
    void preparer(const QList<const DescriptionFichier*>& fichiers, const QString& cheminUnique) {
        for (const DescriptionFichier* d : fichiers) {
            const QString disque = QLatin1Char('/') + d->disque;
            m_transferts.push_back(
                NouveauTransfert(*d, m_de.connexion, m_de.dossier + disque, m_vers.connexion,
                                 cheminUnique.isEmpty() ? m_vers.dossier + disque : cheminUnique));
        }
    }

    bool ouvrirSources() {
        for (auto& t : m_transferts) {
            Fichier& f = t->source();
            const int code = f.ouvrir(m_accesSource);
            // One entry per source tried, in order. An absent source is skipped and stays false,
            // while any other failure stops the loop and leaves the list short.
            m_presents.push_back(code == FichierOk);
            if (code == FichierOk || code == FichierAbsent) continue;
            if (code == AccesRefuse)
                return refus(f.erreur(),
                             QStringLiteral("%1 est utilisé par une autre station (ou par Kad sur "
                                            "ce poste) ; rien n'a été copié.")
                                 .arg(f.nom()));
            return refus(f.erreur(), Message(f, f.erreur()));
        }
        return true;
    }

    bool ouvrirDestinations() {
        for (size_t i = 0; i < m_transferts.size(); ++i) {
            Fichier& f = m_transferts[i]->destination();
            // Opened exclusively; absent files are left for creerDestinations.
            const int code = f.ouvrir(Acces::ToutRefuse);
            if (code == FichierAbsent) continue;
            if (code == AccesRefuse)
                return refus(f.erreur(), QStringLiteral("%1 est utilisé par une autre station ; rien n'a été "
                                                        "copié.")
                                             .arg(f.nom()));
            if (code != FichierOk) return refus(f.erreur(), Message(f, f.erreur()));
            const qint64 n = f.nombre();
            // A single record already there refuses the whole copy, with AccesRefuse.
            if (n != 0)
                return refus(ErreurFichier::de(AccesRefuse, f.nom()),
                             QStringLiteral("%1 contient déjà des données (%2 enregistrements) : la "
                                            "destination doit être vide, rien n'a été copié.")
                                 .arg(f.nom())
                                 .arg(n));
        }
        return true;
    }

    bool creerDestinations() {
        for (size_t i = 0; i < m_transferts.size(); ++i) {
            Fichier& f = m_transferts[i]->destination();
            // Skips files with no source and files that already opened (existing and empty).
            if (!m_presents[i] || f.estOuvert()) continue;
            const bool fichierLocal = !m_vers.connexion.surServeur();
            // A local file that did not open but has content is refused rather than overwritten.
            if (fichierLocal && QFileInfo(f.chemin()).size() > 0)
                return refus(ErreurFichier::de(FichierInvalide, f.chemin()),
                             QStringLiteral("%1 existe déjà : rien n'a été copié.").arg(f.chemin()));
            if (f.creer() != FichierOk) return refus(f.erreur(), Message(f, f.erreur()));
            // Only local files are queued for removal; server tables go with the rolled-back
            // transaction.
            if (fichierLocal) m_creees.append(f.chemin());
            if (f.ouvrir(Acces::ToutRefuse) != FichierOk) return refus(f.erreur(), Message(f, f.erreur()));
        }
        return true;
    }

    // A station of the office holds its own ONOFF, which no other station's exclusive open sees:
    // any other session holding a lock among the schema's (those this session took on opening
    // its files) is a station at work.
    bool seulSurLeSchema(Connexion& cx) {
        // SQLite sessions have no schema to share, so the check passes.
        if (!cx.surServeur()) return true;
        PGconn* c = cx.pg();
        if (!c) return refus(cx.derniereErreur(), cx.derniereErreur().texte);
        // Counts other backends on this database that hold an advisory lock in a classid where
        // this session holds one too.
        ResultatPg r(PQexec(c, "SELECT count(DISTINCT pid) FROM pg_locks WHERE locktype = 'advisory' AND "
                               "pid <> pg_backend_pid() AND database = (SELECT oid FROM pg_database WHERE "
                               "datname = current_database()) AND classid IN (SELECT classid FROM pg_locks "
                               "WHERE locktype = 'advisory' AND pid = pg_backend_pid())"));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            const ErreurFichier e = cx.traduirePg(r.get(), cx.nomServeur());
            return refus(e, e.texte);
        }
        // The count comes back as a single row and column of text.
        const int autres = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
        if (autres == 0) return true;
        return refus(
            ErreurFichier::de(AccesRefuse, cx.nomServeur()),
            QStringLiteral("%1 autre(s) session(s) travaillent sur le schéma « %2 » de %3 (un poste où "
                           "Kad est ouvert ?) ; rien n'a été copié.")
                .arg(autres)
                .arg(cx.configurationServeur().schema, cx.nomServeur()));
    }

    // Records the error and message and returns false, so a caller can return it directly.
    bool refus(const ErreurFichier& e, const QString& message) {
        m_bilan.erreur = e;
        m_bilan.message = message;
        return false;
    }
    BilanCopie echec(const ErreurFichier& e, const QString& message) {
        // An empty message falls back to the error code's text and its detail.
        refus(e, message.isEmpty() ? TexteErreurFichier(e.code) + QStringLiteral(" : ") + e.texte : message);
        return abandon();
    }
    // Rolls back the destination, ends the source transaction, and closes the files before
    // deleting the created files and their journals.
    BilanCopie abandon() {
        if (m_transaction) m_vers.connexion.annuler();
        m_transaction = false;
        if (m_de.connexion.enTransaction()) m_de.connexion.annuler();
        fermer();
        // Nothing the copy made is left behind.
        for (const QString& c : m_creees) {
            QFile::remove(c);
            QFile::remove(c + QStringLiteral("-journal"));
        }
        m_creees.clear();
        m_bilan.reussie = false;
        m_bilan.fichiers.clear();
        return m_bilan;
    }
    // Closes each pair's destination before its source.
    void fermer() {
        for (auto& t : m_transferts) {
            t->destination().fermer();
            t->source().fermer();
        }
    }

    CoteCopie m_de;
    CoteCopie m_vers;
    Acces m_accesSource;
    std::vector<std::unique_ptr<Transfert>> m_transferts;
    std::vector<bool> m_presents;
    QStringList m_creees;
    bool m_transaction = false;
    BilanCopie m_bilan;
};

} // namespace

// The files a full copy takes, copied in this order.
const QList<const DescriptionFichier*>& FichiersCopies() {
    static const QList<const DescriptionFichier*> liste{
        &DescriptionParametre(), &DescriptionTypModem(), &DescriptionPersonnel(),  &DescriptionPointVal(),
        &DescriptionDateSave(),  &DescriptionOnOff(),    &DescriptionCorrection(), &DescriptionReseau(),
    };
    return liste;
}

BilanCopie CopierFichiers(const CoteCopie& source, const CoteCopie& destination,
                          const std::function<void(double)>& avancement,
                          const QList<const DescriptionFichier*>& fichiers) {
    // Both sides are opened exclusively, so a file in use anywhere refuses the copy.
    Copie copie(source, destination, Acces::ToutRefuse);
    return copie.executer(fichiers, {}, avancement);
}

BilanCopie VerifierVide(const CoteCopie& cote, const QList<const DescriptionFichier*>& fichiers) {
    // An unused session stands in for the source side, since verifierVide opens no source.
    Connexion aucune;
    Copie copie({aucune, {}}, cote, Acces::ToutRefuse);
    return copie.verifierVide(fichiers);
}

BilanCopie CopierVersFichier(Connexion& source, const DescriptionFichier& description,
                             const QString& destination, bool* existe) {
    Connexion vers;
    // The source is opened without excluding anyone, so a file in use can be read. The destination
    // is a fresh SQLite session in the target's directory, writing to the single path given.
    Copie copie({source, {}}, {vers, QFileInfo(destination).absolutePath()}, Acces::RienRefuse);
    BilanCopie bilan = copie.executer({&description}, destination, {});
    *existe = bilan.reussie ? !bilan.fichiers.isEmpty() : copie.present(0);
    return bilan;
}
