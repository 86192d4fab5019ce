/*
 * Moves an installation's data between the keyed files of Data and a server schema, with Migrer
 * choosing the direction from the options. Both directions keep the same order. They refuse when
 * the installation is already on the requested side, check the connection file, copy through
 * CopierFichiers while Avancement reports progress, print one line per copied file, and only then
 * switch the installation by putting a single file in place. Until that switch a failure leaves
 * Kad working on its old side. The result is one of the Sortie codes, which the caller returns.
 */
#include "kad-outil/commandes.h"
#include "store/chemins.h"
#include "store/copiefichiers.h"
#include "store/disque.h"
#include "store/serveurconf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Local time to the second, in a form fit for a file name; two runs within the same second build
// the same name.
QString Horodatage() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// Reports at most once per quarter, plus once at 100. *dernier holds the last percent printed, and
// the caller starts it at -1.
void Avancement(Console& console, double f, int* dernier) {
    const int pourcent = int(f * 100.0);
    // -1 / 25 is 0 in C++, so 0 to 24 % stay silent and the first line comes at 25. Traced: f =
    // 0.30 gives 30, quarter 1 against 0, printed. f = 0.49 gives 49, quarter 1 again, skipped. f
    // = 1.0 gives 100, which passes this test even in quarter 4.
    if (pourcent / 25 == *dernier / 25 && pourcent != 100) return;
    // Keeps 100 from being printed twice when the copy reports completion more than once.
    if (pourcent == *dernier) return;
    *dernier = pourcent;
    console.message(QStringLiteral("kad-outil : migration : %1 %").arg(pourcent));
}

void Resume(Console& console, const BilanCopie& bilan) {
    for (const ResumeFichier& f : bilan.fichiers)
        console.message(QStringLiteral("kad-outil : %1 : %2 enregistrement(s) copié(s) et vérifié(s)")
                            .arg(f.label)
                            .arg(f.nombre));
}

// The keyed files the installation had in Data, moved aside once the data are on the server: they
// no longer count, and a move back later finds an empty place.
bool RangerFichiers(const Chemins& chemins, QString* rangement) {
    *rangement = chemins.data + QStringLiteral("/Avant-serveur-") + Horodatage();
    // On failure *rangement still names the folder, so the caller's warning can show it.
    if (!QDir().mkpath(*rangement)) return false;
    bool ok = true;
    for (const DescriptionFichier* d : FichiersCopies()) {
        const QString chemin = chemins.data + QLatin1Char('/') + d->disque;
        if (QFileInfo::exists(chemin))
            ok = QFile::rename(chemin, *rangement + QLatin1Char('/') + d->disque) && ok;
    }
    return ok;
}

int VersServeur(const OptionsOutil& options, const Chemins& chemins, Console& console) {
    const QString conf = chemins.data + QStringLiteral("/Serveur.conf");
    // An existing Serveur.conf means the installation is already on a server; nothing is touched.
    if (QFileInfo::exists(conf)) {
        console.message(
            QStringLiteral("kad-outil : l'installation travaille déjà sur un serveur (%1) ; rien n'a "
                           "été fait.")
                .arg(conf));
        return SortieInstallation;
    }
    // The file given is read as Kad will read it once in place.
    QTemporaryDir lecture;
    QFile donne(options.serveur);
    if (!lecture.isValid() || !donne.open(QIODevice::ReadOnly)) {
        console.message(QStringLiteral("kad-outil : impossible de lire le fichier de connexion « %1 ».")
                            .arg(options.serveur));
        return SortieOptions;
    }
    const QByteArray texte = donne.readAll();
    {
        // LireConfigurationServeur takes a directory and reads Serveur.conf inside it, so the
        // given file is copied under that name into an empty temporary directory.
        QFile copie(lecture.path() + QStringLiteral("/Serveur.conf"));
        if (!copie.open(QIODevice::WriteOnly) || copie.write(texte) != texte.size()) {
            console.message(QStringLiteral("kad-outil : impossible de lire le fichier de connexion « %1 ».")
                                .arg(options.serveur));
            return SortieOptions;
        }
    }
    const LectureServeur l = LireConfigurationServeur(lecture.path());
    if (!l.erreur.isEmpty()) {
        // The reader's error names the temporary copy, so that path is swapped back for the one
        // the user typed.
        console.message(QStringLiteral("kad-outil : %1")
                            .arg(l.erreur)
                            .replace(lecture.path() + "/Serveur.conf", options.serveur));
        return SortieOptions;
    }
    // The connection file is written beside its place before any data moves: once the copy is
    // done, only a rename is left.
    const QString temporaire = conf + QStringLiteral(".tmp");
    {
        QFile f(temporaire);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texte) != texte.size() ||
            !f.flush()) {
            // No half-written Serveur.conf.tmp is left beside Data.
            QFile::remove(temporaire);
            console.message(
                QStringLiteral("kad-outil : impossible d'écrire %1 ; rien n'a été fait.").arg(temporaire));
            return SortieErreurFichier;
        }
    }

    // The source is Data's files, reached through the installation's control file. The destination
    // is only the server, with no directory.
    Connexion source;
    source.choisirFichierControle(chemins.controle);
    Connexion serveur;
    serveur.choisirServeur(l.configuration);
    int dernier = -1;
    const BilanCopie bilan = CopierFichiers({source, chemins.data}, {serveur, {}},
                                            [&](double f) { Avancement(console, f, &dernier); });
    if (!bilan.reussie) {
        QFile::remove(temporaire);
        console.message(QStringLiteral("kad-outil : %1").arg(bilan.message));
        console.message(
            QStringLiteral("kad-outil : migration abandonnée : les fichiers de Data sont intacts, rien "
                           "n'est resté sur le serveur."));
        // A copy the destination refuses (a station at work, data already present) gives the
        // installation code; any other failure is a file error.
        return bilan.refusee ? SortieInstallation : SortieErreurFichier;
    }
    Resume(console, bilan);
    // RemplacerSurDisque answers 0 on success, otherwise an errno value passed to strerror. A
    // failure here leaves the data copied into the schema while Kad stays on its files.
    if (const int e = RemplacerSurDisque(temporaire, conf)) {
        QFile::remove(temporaire);
        console.message(
            QStringLiteral("kad-outil : impossible de mettre %1 en place (%2) : les données sont copiées "
                           "dans le schéma « %3 », mais l'installation travaille toujours sur ses "
                           "fichiers.")
                .arg(conf, QString::fromLocal8Bit(strerror(e)), l.configuration.schema));
        return SortieErreurFichier;
    }
    QString rangement;
    // Serveur.conf is already in place, so a file left in Data only draws a warning and the run
    // still ends with SortieOk.
    if (!RangerFichiers(chemins, &rangement))
        console.message(
            QStringLiteral("kad-outil : les anciens fichiers de Data n'ont pas tous pu être rangés dans %1 "
                           "; ils ne servent plus.")
                .arg(rangement));
    console.message(
        QStringLiteral("kad-outil : l'installation travaille désormais sur le serveur %1, schéma « %2 » ; "
                       "les anciens fichiers sont dans %3.")
            .arg(NomServeur(l.configuration), l.configuration.schema, rangement));
    return SortieOk;
}

int VersFichiers(const Chemins& chemins, Console& console) {
    const QString conf = chemins.data + QStringLiteral("/Serveur.conf");
    const LectureServeur l = LireConfigurationServeur(chemins.data);
    // present is false when Data holds no Serveur.conf, which means the installation already works
    // on its files.
    if (!l.present) {
        console.message(
            QStringLiteral("kad-outil : l'installation travaille déjà sur ses fichiers (pas de %1) ; "
                           "rien n'a été fait.")
                .arg(conf));
        return SortieInstallation;
    }
    if (!l.erreur.isEmpty()) {
        console.message(QStringLiteral("kad-outil : %1").arg(l.erreur));
        return SortieOptions;
    }
    // The files of Data must take the copy without losing anything.
    {
        Connexion local;
        const BilanCopie vide = VerifierVide({local, chemins.data});
        if (!vide.reussie) {
            console.message(QStringLiteral("kad-outil : %1").arg(vide.message));
            return SortieInstallation;
        }
    }
    // Written apart, then put in place in one go once complete and checked.
    const QString apart = chemins.data + QStringLiteral("/Migration.tmp");
    // A folder left by an earlier run, including one that stopped while files were being placed,
    // is cleared first.
    QDir(apart).removeRecursively();
    if (!QDir().mkpath(apart)) {
        console.message(QStringLiteral("kad-outil : impossible de créer %1 ; rien n'a été fait.").arg(apart));
        return SortieErreurFichier;
    }
    Connexion serveur;
    serveur.choisirServeur(l.configuration);
    BilanCopie bilan;
    {
        Connexion fichiers;
        // The control file stays inside the folder. It is not among the files placed below and
        // goes away with the folder at the end.
        fichiers.choisirFichierControle(apart + QStringLiteral("/Kad.tcf"));
        int dernier = -1;
        bilan = CopierFichiers({serveur, {}}, {fichiers, apart},
                               [&](double f) { Avancement(console, f, &dernier); });
    }
    if (!bilan.reussie) {
        QDir(apart).removeRecursively();
        console.message(QStringLiteral("kad-outil : %1").arg(bilan.message));
        console.message(
            QStringLiteral("kad-outil : migration abandonnée : rien n'a changé, l'installation travaille "
                           "toujours sur le serveur."));
        return bilan.refusee ? SortieInstallation : SortieErreurFichier;
    }
    Resume(console, bilan);
    // Files the copy did not create are skipped. If a placement fails midway, the files already
    // placed stay, but Serveur.conf is untouched, so Kad keeps working on the server.
    for (const DescriptionFichier* d : FichiersCopies()) {
        const QString copie = apart + QLatin1Char('/') + d->disque;
        if (!QFileInfo::exists(copie)) continue;
        if (const int e = RemplacerSurDisque(copie, chemins.data + QLatin1Char('/') + d->disque)) {
            console.message(
                QStringLiteral("kad-outil : impossible de mettre %1 en place (%2) ; l'installation "
                               "travaille toujours sur le serveur, relancez la migration une fois la "
                               "cause réglée.")
                    .arg(d->disque, QString::fromLocal8Bit(strerror(e))));
            return SortieErreurFichier;
        }
    }
    QDir(apart).removeRecursively();
    const QString ancien = conf + QLatin1Char('.') + Horodatage();
    // This rename is the switch: until it succeeds, Kad still reads the server through
    // Serveur.conf.
    if (!QFile::rename(conf, ancien)) {
        console.message(
            QStringLiteral("kad-outil : impossible de renommer %1 : supprimez-le pour que Kad travaille "
                           "sur les fichiers copiés.")
                .arg(conf));
        return SortieErreurFichier;
    }
    SynchroniserSurDisque(chemins.data);
    console.message(
        QStringLiteral("kad-outil : l'installation travaille désormais sur ses fichiers de Data ; "
                       "l'ancien fichier de connexion est %1, les tables restent dans le schéma « %2 » "
                       "du serveur %3.")
            .arg(ancien, l.configuration.schema, NomServeur(l.configuration)));
    return SortieOk;
}

} // namespace

// VersFichiers never looks at options.serveur; LireOptions already refuses --serveur in that
// direction.
int Migrer(const OptionsOutil& options, const Chemins& chemins, Console& console) {
    return options.sens == OptionsOutil::Sens::VersServeur ? VersServeur(options, chemins, console)
                                                           : VersFichiers(chemins, console);
}
