// kad-typmodem: loads modem types written as text (resources/typmodem.txt) into the TYPMODEM
// file of a Kad installation, creating the file when it is missing and replacing the rows that
// have the same terminal and name. Kad itself only reads that file.

#include "store/chemins.h"
#include "store/connexion.h"
#include "store/fichier.h"
#include "store/fichiers.h"
#include "store/messages.h"
#include "store/typmodemtexte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Writes the text in the local 8-bit encoding followed by a newline.
void ecrire(FILE* flux, const QString& texte) {
    std::fprintf(flux, "%s\n", texte.toLocal8Bit().constData());
}

// Called with stdout and 0 for help, or with stderr and 2 for a wrong argument count; it returns
// the code so the caller can return it directly.
int usage(FILE* flux, int code) {
    ecrire(flux,
           QStringLiteral("Usage : kad-typmodem FICHIER.txt [DOSSIER_KAD]\n"
                          "Charge les types de modem de FICHIER.txt dans DOSSIER_KAD/Data/TypModem.kdb\n"
                          "(DOSSIER_KAD : le dossier courant par défaut). Le fichier est créé s'il manque ;\n"
                          "un type de même terminal et même nom est remplacé.\n"
                          "Codes de sortie : 0 chargé, 1 texte invalide, 2 usage, 3 erreur de fichier."));
    return code;
}

// Names the action and the file's path, and always gives exit code 3.
int erreurFichier(const Fichier& f, const QString& quoi, const ErreurFichier& e) {
    ecrire(stderr, QStringLiteral("kad-typmodem: %1 %2 : %3").arg(quoi, f.chemin(), TexteErreurMessage(e)));
    return 3;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // A help flag anywhere among the arguments wins over every other check.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")))
        return usage(stdout, 0);
    if (args.isEmpty() || args.size() > 2) return usage(stderr, 2);

    // The whole text is parsed before the installation is touched, so any error in it leaves the
    // file unchanged and exits with 1.
    const LectureTypModem lecture = LireTypModemFichier(args[0]);
    if (!lecture.ok()) {
        for (const QString& e : lecture.erreurs)
            ecrire(stderr, QStringLiteral("kad-typmodem: %1: %2").arg(args[0], e));
        return 1;
    }

    // With no second argument, the current directory is used; either way the path is made
    // absolute.
    const QString racine = QFileInfo(args.value(1, QDir::currentPath())).absoluteFilePath();
    const Chemins chemins = Chemins::depuis(racine);
    // Creates the Data directory when it is missing.
    if (!QDir().mkpath(chemins.data)) {
        ecrire(stderr, QStringLiteral("kad-typmodem: impossible de créer %1").arg(chemins.data));
        return 3;
    }
    Connexion connexion;
    connexion.choisirFichierControle(chemins.controle);
    Table<TYPMODEM> typmodem(connexion, DescriptionTypModem());
    typmodem.changerChemin(chemins.typmodem);
    int code = typmodem.ouvrir();
    // A missing file is created and then opened again; any other opening failure exits with 3.
    if (code == FichierAbsent) {
        if (typmodem.creer() != FichierOk)
            return erreurFichier(typmodem, QStringLiteral("création de"), typmodem.erreur());
        code = typmodem.ouvrir();
    }
    if (code != FichierOk) return erreurFichier(typmodem, QStringLiteral("ouverture de"), typmodem.erreur());

    int ajoutees = 0, remplacees = 0;
    if (ChargerTypModem(typmodem, lecture.lignes, &ajoutees, &remplacees) != FichierOk)
        return erreurFichier(typmodem, QStringLiteral("écriture dans"), connexion.derniereErreur());
    ecrire(stdout, QStringLiteral("%1 : %2 type(s) ajouté(s), %3 remplacé(s)")
                       .arg(chemins.typmodem)
                       .arg(ajoutees)
                       .arg(remplacees));
    return 0;
}
