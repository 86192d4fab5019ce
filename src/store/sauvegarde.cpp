#include "store/sauvegarde.h"

#include "store/copiefichiers.h"
#include "store/dialogue.h"
#include "store/disque.h"
#include "store/fichier.h"
#include "store/fichiers.h"
#include "store/messages.h"
#include "store/migration.h"
#include "store/records.h"
#include "store/serveurconf.h"
#include "store/sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <memory>

namespace {

using Controle = std::function<ErreurFichier(const QString&)>;

// The copy opened alone, as the standard open would see it: same layout and keys, then every
// page read once by the quick check.
template <class R> ErreurFichier controler(const QString& chemin, const DescriptionFichier& description) {
    Connexion connexion;
    Table<R> copie(connexion, description);
    copie.changerChemin(chemin);
    const int code = copie.ouvrir(Acces::ToutRefuse);
    // An older version's file is sound as it is: the backup keeps it so, before the migration.
    if (code == DispositionAncienne) return VerifierFichierAncien(chemin);
    if (code != FichierOk) return copie.erreur();
    copie.verifierIntegrite();
    const ErreurFichier e = copie.erreur();
    copie.fermer();
    return e;
}

struct FichierSauve {
    QString disque;
    Controle controle;
    const DescriptionFichier* description;
};

const QList<FichierSauve>& fichiersCles() {
    static const QList<FichierSauve> liste{
        {DescriptionParametre().disque,
         [](const QString& c) { return controler<PARAMETRE>(c, DescriptionParametre()); },
         &DescriptionParametre()},
        {DescriptionTypModem().disque,
         [](const QString& c) { return controler<TYPMODEM>(c, DescriptionTypModem()); },
         &DescriptionTypModem()},
        {DescriptionPersonnel().disque,
         [](const QString& c) { return controler<PERSONNEL>(c, DescriptionPersonnel()); },
         &DescriptionPersonnel()},
        {DescriptionPointVal().disque,
         [](const QString& c) { return controler<POINTVAL>(c, DescriptionPointVal()); },
         &DescriptionPointVal()},
        // The correction log is kept with the day records it speaks of.
        {DescriptionCorrection().disque,
         [](const QString& c) { return controler<CORRECTION>(c, DescriptionCorrection()); },
         &DescriptionCorrection()},
        // Without it a restored installation would dial its network terminals.
        {DescriptionReseau().disque,
         [](const QString& c) { return controler<RESEAU>(c, DescriptionReseau()); }, &DescriptionReseau()},
    };
    return liste;
}

const FichierSauve* sauveDe(const QString& source) {
    const QString nom = QFileInfo(source).fileName();
    for (const FichierSauve& f : fichiersCles())
        if (f.disque.compare(nom, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

Controle controleDe(const QString& source) {
    const FichierSauve* f = sauveDe(source);
    return f ? f->controle : Controle{};
}

// On a server a keyed file is a table: its records are written into a SQLite file of their own,
// which a station restores without the server. The copy is then checked as a copied file is.
CopieFichier copierTable(Connexion& serveur, const FichierSauve& f, const QString& destination) {
    const QString temporaire = destination + QStringLiteral(".tmp");
    QFile::remove(temporaire);
    QFile::remove(temporaire + QStringLiteral("-journal"));
    bool existe = false;
    const BilanCopie b = CopierVersFichier(serveur, *f.description, temporaire, &existe);
    CopieFichier r{IssueCopie::Copiee, {}};
    if (!b.reussie) {
        const int code = b.erreur.code;
        ErreurFichier e = b.erreur;
        if (!b.message.isEmpty()) e.texte = b.message;
        r = {code == FichierInvalide || code == ClesInvalides ? IssueCopie::Endommagee : IssueCopie::Echouee,
             e};
    } else if (!existe) {
        r = {IssueCopie::Absente, {}};
    } else if (const ErreurFichier e = f.controle(temporaire); !e.ok()) {
        r = {IssueCopie::Endommagee, e};
    }
    if (r.issue != IssueCopie::Copiee) {
        QFile::remove(temporaire);
        return r;
    }
    if (const int e = RemplacerSurDisque(temporaire, destination)) {
        QFile::remove(temporaire);
        return {IssueCopie::Echouee, ErreurFichier::systeme(e)};
    }
    return r;
}

// The engine's online backup; an error that comes from the source's content is returned as
// such, so that a damaged file is told apart from a copy that merely failed.
int copierBase(const QString& source, const QString& temporaire, QString* detail, int* systeme) {
    int rc = SQLITE_OK;
    BaseSqlite depuis = OuvrirBase(source, SQLITE_OPEN_READONLY, &rc);
    if (rc != SQLITE_OK) return rc;
    BaseSqlite vers = OuvrirBase(temporaire, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
    if (rc != SQLITE_OK) return rc;
    sqlite3_backup* copie = sqlite3_backup_init(vers.get(), "main", depuis.get(), "main");
    if (!copie) return sqlite3_extended_errcode(vers.get());
    do {
        rc = sqlite3_backup_step(copie, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(copie);
    if (rc != SQLITE_DONE) {
        *detail = QString::fromUtf8(sqlite3_errstr(rc));
        *systeme = sqlite3_system_errno(vers.get());
        if (*systeme == 0) *systeme = sqlite3_system_errno(depuis.get());
        if (*systeme == 0) *systeme = (rc & 0xff) == SQLITE_FULL ? ENOSPC : EIO;
    }
    return rc;
}

} // namespace

CopieFichier CopierFichierDonnees(const QString& source, const QString& destination, bool controler) {
    const QFileInfo info(source);
    const bool base = source.endsWith(QLatin1String(".kdb"), Qt::CaseInsensitive);
    // An empty keyed file holds no record (Kad makes it again when it opens it): nothing to save.
    if (!info.isFile() || (base && info.size() == 0)) return {IssueCopie::Absente, {}};
    // The stations of an installation on a server never read the keyed files of its Data: a copy put
    // there (a restore) would change nothing they see.
    if (base && QFileInfo::exists(QFileInfo(destination).absolutePath() + QStringLiteral("/Serveur.conf")))
        return {IssueCopie::Echouee,
                ErreurFichier::de(AccesRefuse,
                                  QStringLiteral("les données de cette installation sont sur le serveur "
                                                 "(Data/Serveur.conf) : une sauvegarde s'y remet avec "
                                                 "kad-outil migrer vers-serveur"))};
    const QString temporaire = destination + QStringLiteral(".tmp");
    QFile::remove(temporaire);
    CopieFichier r{IssueCopie::Copiee, {}};
    if (base) {
        QString detail;
        int systeme = 0;
        const int rc = copierBase(source, temporaire, &detail, &systeme);
        if ((rc & 0xff) == SQLITE_NOTADB)
            r = {IssueCopie::Endommagee, ErreurFichier::de(FichierInvalide, detail)};
        else if ((rc & 0xff) == SQLITE_CORRUPT)
            r = {IssueCopie::Endommagee, ErreurFichier::de(ClesInvalides, detail)};
        else if (rc != SQLITE_DONE)
            r = {IssueCopie::Echouee, ErreurFichier::systeme(systeme)};
        else if (const Controle c = controler ? controleDe(source) : Controle{}) {
            const ErreurFichier e = c(temporaire);
            if (!e.ok()) r = {IssueCopie::Endommagee, e};
        }
    } else {
        QFile fichier(source);
        if (!fichier.copy(temporaire)) {
            const int systeme = fichier.error() == QFileDevice::ResourceError      ? ENOSPC
                                : fichier.error() == QFileDevice::PermissionsError ? EACCES
                                                                                   : EIO;
            r = {IssueCopie::Echouee, ErreurFichier::systeme(systeme)};
        }
    }
    if (r.issue != IssueCopie::Copiee) {
        QFile::remove(temporaire);
        return r;
    }
    // The copy reaches the disk before it replaces the earlier one, in one step: a power cut
    // leaves one good copy or the other.
    if (const int e = RemplacerSurDisque(temporaire, destination)) {
        QFile::remove(temporaire);
        return {IssueCopie::Echouee, ErreurFichier::systeme(e)};
    }
    return r;
}

BilanSauvegarde CopierDonnees(const Chemins& chemins, const QString& repertoire,
                              const AvancementSauvegarde& avancement) {
    QStringList noms;
    for (const FichierSauve& f : fichiersCles())
        noms.append(f.disque);
    for (int n = 0; n <= 50; ++n)
        noms.append(NomOrigine(n));
    // On a server the keyed files are read from it, in a session of this thread; the raw punch
    // files stay files of the installation.
    std::unique_ptr<Connexion> serveur;
    if (LireConfigurationServeur(chemins.data).present) {
        serveur = std::make_unique<Connexion>();
        serveur->choisirInstallation(chemins.data);
    }
    ErreurFichier injoignable;
    BilanSauvegarde bilan;
    for (int i = 0; i < noms.size(); ++i) {
        const QString& nom = noms.at(i);
        if (avancement) avancement(nom, i + 1, int(noms.size()));
        const QString destination = repertoire + QLatin1Char('/') + nom;
        const FichierSauve* table = serveur ? sauveDe(nom) : nullptr;
        const QString source = table ? serveur->nomServeur() + QLatin1Char('/') + table->description->label
                                     : chemins.data + QLatin1Char('/') + nom;
        const bool precedente = QFileInfo::exists(destination);
        // A server found unreachable is not tried again for each table, each try waiting for it.
        const CopieFichier c = table && injoignable.code == ServeurInjoignable
                                   ? CopieFichier{IssueCopie::Echouee, injoignable}
                               : table ? copierTable(*serveur, *table, destination)
                                       : CopierFichierDonnees(source, destination);
        if (table && c.erreur.code == ServeurInjoignable) injoignable = c.erreur;
        if (c.issue == IssueCopie::Copiee) bilan.copies.append(nom);
        if (c.issue == IssueCopie::Echouee)
            bilan.echouees.append({source, destination, c.erreur, precedente});
        if (c.issue == IssueCopie::Endommagee)
            bilan.refusees.append({source, destination, c.erreur, precedente});
    }
    return bilan;
}

void AfficherCopiesRefusees(const BilanSauvegarde& bilan) {
    for (const CopieRefusee& r : bilan.refusees)
        Dialogue::afficher(MessageCopieRefusee(r.erreur, r.source, r.copie, r.copiePrecedente));
}

BilanSauvegarde SauvegarderDonnees(const Chemins& chemins, const QString& repertoire) {
    const BilanSauvegarde bilan = CopierDonnees(chemins, repertoire);
    AfficherCopiesRefusees(bilan);
    return bilan;
}

BilanSauvegarde SauvegardeAutomatique(const Chemins& chemins) {
    return SauvegarderDonnees(chemins, chemins.saveAuto);
}
