/*
 * Runs one kad-outil command on a Kad installation and returns its exit code. The arguments are
 * read first, and --help is answered before any installation is taken. Then the installation is
 * taken, relative output paths are made absolute, and a refused output target is rejected. Only
 * after those checks does a PresentateurConsole start turning message boxes into console lines.
 * Migrer works on the paths alone; every other command first brings older-version files up to date
 * through MettreANiveau on a shared Donnees. Any message box seen during the run turns a success
 * into SortieErreurFichier.
 */
#include "kad-outil/outil.h"

#include "kad-outil/commandes.h"
#include "kad-outil/console.h"
#include "kad-outil/fichiersortie.h"
#include "kad-outil/options.h"
#include "punches/dates.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/installation.h"
#include "store/migration.h"
#include "store/sauvegarde.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Any value other than the three named buttons is reported as "OK".
QString NomBouton(int bouton) {
    switch (bouton) {
    case BoutonOui:
        return QStringLiteral("Oui");
    case BoutonNon:
        return QStringLiteral("Non");
    case BoutonAnnuler:
        return QStringLiteral("Annuler");
    default:
        return QStringLiteral("OK");
    }
}

// Every message box becomes lines on the standard error with the answer taken: the button the
// box proposes by default, which is its safe choice. The count tells the command that
// something went wrong.
class PresentateurConsole {
public:
    // The installed lambda captures this, so the object must outlive every box shown while it is
    // installed, and copying is deleted.
    explicit PresentateurConsole(Console& console)
        : m_console(console) {
        Dialogue::installerPresentateur([this](const MessageBoite& m) {
            ++m_nombre;
            QString texte = m.texte;
            // Windows line ends become plain newlines, so a multi-line box prints as separate
            // console lines.
            texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            m_console.message(QStringLiteral("kad-outil : %1 : %2").arg(m.titre, texte));
            // A box offering only OK has no choice to report; every other box prints the default
            // button as the answer it was given.
            if (m.boutons != BoutonOK)
                m_console.message(QStringLiteral("kad-outil : réponse donnée : %1").arg(NomBouton(m.defaut)));
            return m.defaut;
        });
    }
    // An empty presenter is installed on destruction, so a later box never calls into a destroyed
    // object.
    ~PresentateurConsole() { Dialogue::installerPresentateur({}); }
    PresentateurConsole(const PresentateurConsole&) = delete;
    PresentateurConsole& operator=(const PresentateurConsole&) = delete;
    int nombre() const { return m_nombre; }

private:
    Console& m_console;
    int m_nombre = 0;
};

} // namespace

// Returns SortieOk at once when no key file is from an older version. Otherwise it makes the day's
// backup if none is recorded for today, migrates the files, and records today as the backup date.
int MettreANiveau(Donnees& donnees, Console& console) {
    const Chemins& chemins = donnees.chemins();
    const QStringList anciens = FichiersAnciens(FichiersCles(chemins));
    if (anciens.isEmpty()) return SortieOk;
    // Kad's own order: the backup of the day keeps the files as the older version left them.
    // The nightly collection after an upgrade then goes on without waiting for Kad to start.
    const bool etatAncien = anciens.contains(chemins.datesave) || anciens.contains(chemins.onoff);
    // Stays 0 when datesave or onoff are themselves old, so it is never read from them and the
    // comparison with today asks for the backup.
    qint32 sauvegarde = 0;
    if (!etatAncien) {
        // The acquisition lives only inside these braces, so it ends before the copy and the
        // migration.
        FichiersAcquis acquis(donnees, {&donnees.datesave});
        donnees.lirePremier(donnees.datesave);
        sauvegarde = donnees.datesave.tampon.DATEAUTO;
    }
    const qint32 aujourdhui = Aujourdhui();
    if (sauvegarde != aujourdhui) {
        console.message(QStringLiteral("kad-outil : sauvegarde automatique avant la mise à jour des fichiers "
                                       "d'une version précédente de Kad."));
        AfficherCopiesRefusees(CopierDonnees(chemins, chemins.saveAuto));
    }
    // Runs after the backup, so the copy holds the files as the older version left them.
    const BilanMigration bilan = MigrerFichiers(anciens, chemins.controle);
    if (!bilan.reussie()) {
        QString texte = TexteEchecMigration(bilan);
        // Line ends become spaces, so the failure prints as a single line.
        texte.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        console.message(QStringLiteral("kad-outil : ") + texte);
        return SortieErreurFichier;
    }
    // The date is written only when this run made the backup.
    if (sauvegarde != aujourdhui) {
        FichiersAcquis acquis(donnees, {&donnees.datesave});
        const bool existe = donnees.lirePremier(donnees.datesave);
        donnees.datesave.tampon.DATEAUTO = aujourdhui;
        // If there is no first record, or rewriting it fails, a new record holding today's date is
        // appended.
        if (!existe || donnees.datesave.reecrire() != FichierOk) donnees.datesave.ajouter();
    }
    console.message(QStringLiteral("kad-outil : %1 fichier(s) d'une version précédente mis à jour.")
                        .arg(bilan.migres.size()));
    return SortieOk;
}

int ExecuterOutil(const QStringList& arguments, const QString& repertoire, QIODevice& sortie,
                  QIODevice& erreurs) {
    Console console{sortie, erreurs, {}};
    OptionsOutil options;
    QString erreur;
    if (!LireOptions(arguments, &options, &erreur)) {
        console.message(QStringLiteral("kad-outil : %1").arg(erreur));
        console.message(QStringLiteral("Pour l'aide : kad-outil --help"));
        return SortieOptions;
    }
    if (options.commande == OptionsOutil::Commande::Aide) {
        sortie.write(TexteAide().toUtf8());
        return SortieOk;
    }

    // The installation is labelled with the command word, for example "kad-outil exporter".
    Installation installation(QStringLiteral("kad-outil ") + Texte(options.commande));
    switch (installation.prendre(repertoire)) {
    case IssueInstallation::MauvaisRepertoire:
        console.message(QStringLiteral("kad-outil : « %1 » n'est pas une installation de Kad : le répertoire "
                                       "doit s'appeler Kad. Lancez kad-outil depuis le répertoire "
                                       "d'installation (cd …/Kad).")
                            .arg(installation.repertoire()));
        return SortieInstallation;
    case IssueInstallation::AccesImpossible:
        console.message(QStringLiteral("kad-outil : impossible d'accéder à « %1 ».")
                            .arg(installation.repertoireInaccessible()));
        return SortieInstallation;
    // When the occupant is not known, a generic wording naming Kad or another kad-outil is used.
    case IssueInstallation::DejaEnCours: {
        const QString qui = installation.occupantActuel().isEmpty()
                                ? QStringLiteral("Kad ou un autre kad-outil")
                                : installation.occupantActuel();
        console.message(
            QStringLiteral("kad-outil : l'installation « %1 » est en cours d'utilisation par %2 ; "
                           "rien n'a été fait. Réessayez quand il aura terminé.")
                .arg(installation.repertoire(), qui));
        return SortieInstallation;
    }
    case IssueInstallation::Ok:
        break;
    }

    // A relative file name is taken in the installation directory, where the tool runs.
    for (QString* fichier : {&options.fichier, &options.pdf})
        if (!fichier->isEmpty())
            *fichier = QFileInfo(QDir(installation.repertoire()), *fichier).absoluteFilePath();
    // Refused before any work: an output never replaces a file Kad keeps, even through a link.
    const QString cible = options.commande == OptionsOutil::Commande::Rapport ? options.pdf : options.fichier;
    // The checked target is the PDF for rapport and the file for the other commands. An empty
    // target, meaning the standard output, skips the check.
    if (QString raison; !cible.isEmpty() && FichierSortie::Verifier(installation.chemins(), cible, &raison) ==
                                                FichierSortie::Issue::Refuse) {
        console.message(QStringLiteral("kad-outil : ") + raison);
        return SortieOptions;
    }

    // Boxes raised from here until the return are printed and counted; the earlier exits cannot
    // raise any.
    PresentateurConsole presentateur(console);
    int code = SortieOk;
    // Migrer neither builds a Donnees nor runs MettreANiveau.
    if (options.commande == OptionsOutil::Commande::Migrer) {
        // A relative connection file is taken in the installation directory too.
        if (!options.serveur.isEmpty())
            options.serveur = QFileInfo(QDir(installation.repertoire()), options.serveur).absoluteFilePath();
        code = Migrer(options, installation.chemins(), console);
    } else {
        Donnees donnees(installation.chemins());
        code = MettreANiveau(donnees, console);
        // A failed upgrade ends the run with its own code, and the command is never run.
        if (code != SortieOk) return code;
        switch (options.commande) {
        case OptionsOutil::Commande::Collecter:
            code = Collecter(options, donnees, console);
            break;
        case OptionsOutil::Commande::Exporter:
            code = Exporter(options, donnees, console);
            break;
        case OptionsOutil::Commande::Rapport:
            code = Rapport(options, donnees, console);
            break;
        case OptionsOutil::Commande::Cloturer:
            code = Cloture(options, donnees, console);
            break;
        // Any other command does nothing here, leaving the code from MettreANiveau.
        default:
            break;
        }
    }
    // A message of the files means something did not go as it should, even when the command
    // carried on.
    if (presentateur.nombre() > 0 && code == SortieOk) code = SortieErreurFichier;
    // A command's own failure code is kept as it is; only a success is overridden by the box
    // count.
    return code;
}
