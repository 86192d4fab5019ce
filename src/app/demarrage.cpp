/*
 * Runs the checks and the file openings that come before the frame is shown. VerifierInstallation
 * takes or only checks the installation and shows the message of each refusal; MessageDejaEnCours
 * builds the message for a held installation. OuvrirFichiersDuCadre then works in a fixed order:
 * it migrates the two state files, reads the summary's side, sets the ONOFF flag that tells
 * whether the last run ended normally, makes the day's backup, and finally migrates the other
 * older files. FermerFichiersDuCadre clears that flag at a normal end, so the two are paired over
 * a run.
 */
#include "app/demarrage.h"

#include "punches/dates.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/fichiers.h"
#include "store/migration.h"
#include "store/reprise.h"
#include "store/sauvegarde.h"

#include <QDir>
#include <QRegularExpression>

// A trailing "(processus N)" is stripped from the holder's name before it is read, so "kad-outil
// collecter (processus 42)" gives the collecting message. A name that does not start with
// "kad-outil " gets the stop message meant for another Kad.
MessageBoite MessageDejaEnCours(const QString& occupant) {
    QString qui = occupant;
    qui.remove(QRegularExpression(QStringLiteral("\\s*\\(processus \\d+\\)$")));
    const QString outil = QStringLiteral("kad-outil ");
    if (!qui.startsWith(outil))
        return {Icone::Stop, QStringLiteral("Erreur"), QStringLiteral("Kad est déja en cours d'utilisation"),
                BoutonOK, BoutonOK};
    // The command is whatever follows the prefix, trimmed. An unknown or empty command still gets
    // the generic kad-outil text, with the information icon rather than the stop one.
    const QString commande = qui.mid(outil.size()).trimmed();
    QString travail;
    if (commande == QLatin1String("collecter"))
        travail = QStringLiteral("La collecte des pointages de la nuit (kad-outil collecter) est en cours.");
    else if (commande == QLatin1String("exporter"))
        travail = QStringLiteral("Un export pour la paie (kad-outil exporter) est en cours.");
    else if (commande == QLatin1String("rapport"))
        travail = QStringLiteral("L'impression d'un rapport en PDF (kad-outil rapport) est en cours.");
    else
        travail = QStringLiteral("kad-outil travaille sur les fichiers de Kad.");
    // Every kad-outil case shares the same retry sentence, appended after the job's own text.
    return {Icone::Information, QStringLiteral("Kad"),
            travail +
                QStringLiteral(" Kad ne peut pas démarrer pendant ce temps : réessayez dans un moment."),
            BoutonOK, BoutonOK};
}

IssueInstallation VerifierInstallation(const QString& repertoireCourant, Chemins* chemins,
                                       Installation* tenue) {
    Installation verification(QStringLiteral("Kad"));
    // Without tenue a local Installation is used, and its lifetime ends on return. This is how a
    // call without tenue only checks the installation.
    Installation& installation = tenue ? *tenue : verification;
    const IssueInstallation issue = installation.prendre(repertoireCourant);
    switch (issue) {
    case IssueInstallation::MauvaisRepertoire:
        Dialogue::afficher(
            Icone::Stop, QStringLiteral("Installation ou raccourci défectueux"),
            QStringLiteral("Le répertoire ou sous répertoire dans lequel est installé kad doit être …/Kad, "
                           "et non %1.\r\n"
                           "ORVAK préconise le chemin par défaut suivant: %2.\r\n"
                           "Vérifiez le chemin ou la ligne \"Démarrer en\" de votre raccourci.")
                .arg(installation.repertoire(), QDir::homePath() + QStringLiteral("/Kad")),
            BoutonOK);
        break;
    case IssueInstallation::AccesImpossible:
        Dialogue::afficher(
            Icone::Stop, QStringLiteral("Erreur d'accès"),
            QStringLiteral("Impossible d'accéder à:\r\n") + installation.repertoireInaccessible(), BoutonOK);
        break;
    case IssueInstallation::DejaEnCours:
        Dialogue::afficher(MessageDejaEnCours(installation.occupantActuel()));
        break;
    case IssueInstallation::Ok:
        // The paths are copied out only on success; after any refusal *chemins is left as it was.
        if (chemins) *chemins = installation.chemins();
        break;
    }
    return issue;
}

namespace {

// A failed migration changed nothing; Kad cannot work on files it would refuse, so it stops.
void Migrer(const QStringList& fichiers, const Chemins& chemins, OuvertureCadre& r) {
    // An empty list does nothing, so r is left untouched.
    if (fichiers.isEmpty()) return;
    const BilanMigration bilan = MigrerFichiers(fichiers, chemins.controle);
    if (!bilan.reussie()) {
        Dialogue::afficher(Icone::Stop, QStringLiteral("Mise à jour des fichiers"),
                           TexteEchecMigration(bilan), BoutonOK);
        ArreterApplication(QStringLiteral("Mise à jour des fichiers impossible"));
    }
    // r.migres gathers the files of both calls, the state files first.
    r.migres += bilan.migres;
}

} // namespace

OuvertureCadre OuvrirFichiersDuCadre(Donnees& donnees, const std::function<void()>& reindexer,
                                     const ExecutionSauvegarde& executer) {
    OuvertureCadre r;
    const Chemins chemins = donnees.chemins();
    QStringList anciens = FichiersAnciens(FichiersCles(chemins));
    // DATESAVE and ONOFF only hold the start-up's own state, which no backup keeps: should their
    // layout ever grow they are brought to it first, to be read.
    QStringList etat;
    // removeAll takes each state file out of anciens, so the final migration does not handle it a
    // second time.
    for (const QString& f : {chemins.datesave, chemins.onoff})
        if (anciens.removeAll(f) > 0) etat.append(f);
    Migrer(etat, chemins, r);

    // Both files are acquired here and released by FermerFichiersDuCadre.
    donnees.acquerir(donnees.datesave);
    donnees.acquerir(donnees.onoff);
    // Only a value of 1 puts the summary on the right. A stored 0, any other value, or a missing
    // field (default 0) keeps it on the left.
    if (anciens.contains(chemins.parametre)) {
        // Not opened before its migration, which comes after the backup.
        r.sommaireADroite = EntierFichierAncien(chemins.parametre, DescriptionParametre().label,
                                                QStringLiteral("POSITIONSOMMAIRE"), 0) == 1;
    } else {
        FichiersAcquis parametre(donnees, {&donnees.parametre});
        donnees.lirePremier(donnees.parametre);
        r.sommaireADroite = donnees.parametre.tampon.POSITIONSOMMAIRE == 1;
    }

    // An empty ONOFF gets a row with TEST = 1 at once, so the rebuild check below also runs on a
    // first start.
    if (!donnees.lirePremier(donnees.onoff)) {
        donnees.onoff.tampon.TEST = 1;
        donnees.onoff.ajouter();
    }
    // A nonzero TEST means the previous run never reached FermerFichiersDuCadre. The keys are
    // rebuilt only when ReconstruireClesApresArret agrees, and ONOFF is read again after
    // reindexing.
    if (donnees.onoff.tampon.TEST != 0 && ReconstruireClesApresArret(chemins)) {
        if (reindexer) reindexer();
        r.clesReconstruites = true;
        donnees.lirePremier(donnees.onoff);
    }
    // Marks this run as running. If the rewrite fails, the row is added instead.
    donnees.onoff.tampon.TEST = 1;
    if (donnees.onoff.reecrire() != FichierOk) donnees.onoff.ajouter();

    // An empty DATESAVE gets a row, so the date comparison below has something to read.
    if (!donnees.lirePremier(donnees.datesave)) donnees.datesave.ajouter();
    const qint32 aujourdhui = Aujourdhui();
    // The backup runs at most once a day: only when the stored date differs from Aujourdhui().
    if (donnees.datesave.tampon.DATEAUTO != aujourdhui) {
        BilanSauvegarde bilan;
        // copies captures bilan by reference, so whoever runs it fills bilan before it is read
        // below. An executer must therefore return only after the copies have ended.
        const CopiesSauvegarde copies = [&bilan, chemins](const AvancementSauvegarde& avancement) {
            bilan = CopierDonnees(chemins, chemins.saveAuto, avancement);
        };
        if (executer)
            executer(r, copies);
        else
            copies({});
        AfficherCopiesRefusees(bilan);
        // DATESAVE is read again before today's date is stored; the row is rewritten, or added if
        // the rewrite fails.
        donnees.lirePremier(donnees.datesave);
        donnees.datesave.tampon.DATEAUTO = aujourdhui;
        if (donnees.datesave.reecrire() != FichierOk) donnees.datesave.ajouter();
        r.sauvegardeFaite = true;
    }
    // After the day's backup, which keeps the files as the older version left them. Adding a
    // column rewrites no row, so this takes no time worth a progress line.
    Migrer(anciens, chemins, r);
    return r;
}

void FermerFichiersDuCadre(Donnees& donnees) {
    // Only an open ONOFF that has a row is marked as ended; the result of the rewrite is not
    // checked.
    if (donnees.onoff.estOuvert() && donnees.lirePremier(donnees.onoff)) {
        donnees.onoff.tampon.TEST = 0;
        donnees.onoff.reecrire();
    }
    donnees.liberer(donnees.datesave);
    donnees.liberer(donnees.onoff);
}
