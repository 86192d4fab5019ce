// kad-demo: prepares the demonstration of the road of a punch. "preparer" writes into a Kad
// installation the parameters of three terminals (the local one and two reached through the
// modem) and six employees; "pointages" prints the punches a simulated terminal holds, for
// kt2200-sim's --punch. Kad itself is not involved: this is a developer's tool.

#include "demo.h"
#include "punches/dates.h"
#include "store/chemins.h"
#include "store/connexion.h"
#include "store/fichier.h"
#include "store/fichiers.h"
#include "store/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Writes the text and a newline in the local 8-bit encoding; the usage text and every punch line
// go through it.
void ecrire(FILE* flux, const QString& texte) {
    std::fprintf(flux, "%s\n", texte.toLocal8Bit().constData());
}

// Prints the help on `flux` and passes `code` through, so a caller can write `return usage(...)`:
// --help gives 0 on stdout, a bad command line gives 2 on stderr.
int usage(FILE* flux, int code) {
    ecrire(flux,
           QStringLiteral(
               "Usage : kad-demo preparer DOSSIER_KAD\n"
               "        kad-demo pointages TERMINAL [JOURS]\n"
               "preparer : écrit dans DOSSIER_KAD/Data les paramètres de la démonstration (pointeuse 1 en\n"
               "  local sur com 1, pointeuses 2 et 3 par le modem sur com 2, type de modem « Modem Hayes\n"
               "  standard ») et ajoute les employés de la démonstration qui manquent.\n"
               "pointages : écrit une ligne CARTE,JJ/MM/AAAA,HH.MM par pointage que la pointeuse TERMINAL\n"
               "  (1 à 3) garde en mémoire, sur les JOURS (3 par défaut) jours ouvrés avant aujourd'hui.\n"
               "Codes de sortie : 0 fait, 2 usage, 3 erreur de fichier."));
    return code;
}

// Names the action, the table's path and the text of its error code, and always gives exit code 3,
// the code the help lists for file errors.
int erreurFichier(const Fichier& f, const QString& quoi) {
    ecrire(stderr,
           QStringLiteral("kad-demo: %1 %2 : %3").arg(quoi, f.chemin(), TexteErreurMessage(f.erreur())));
    return 3;
}

// A missing table is created and then opened again; any other result of the first open is returned
// as it is, and a failed creation returns the table's code without a second open.
int ouvrir(Fichier& f, const QString& chemin) {
    f.changerChemin(chemin);
    int code = f.ouvrir();
    if (code == FichierAbsent) {
        if (f.creer() != FichierOk) return f.code();
        code = f.ouvrir();
    }
    return code;
}

int preparer(const QString& dossier) {
    // The folder is made absolute before the installation's paths are derived from it, so a
    // relative DOSSIER_KAD is taken from the current directory.
    const Chemins chemins = Chemins::depuis(QFileInfo(dossier).absoluteFilePath());
    // mkpath also creates missing parents and succeeds when Data already exists, so a fresh folder
    // can be prepared.
    if (!QDir().mkpath(chemins.data)) {
        ecrire(stderr, QStringLiteral("kad-demo: impossible de créer %1").arg(chemins.data));
        return 3;
    }
    Connexion connexion;
    connexion.choisirFichierControle(chemins.controle);
    Table<PARAMETRE> parametre(connexion, DescriptionParametre());
    Table<PERSONNEL> personnel(connexion, DescriptionPersonnel());
    if (ouvrir(parametre, chemins.parametre) != FichierOk)
        return erreurFichier(parametre, QStringLiteral("ouverture de"));
    if (ouvrir(personnel, chemins.personnel) != FichierOk)
        return erreurFichier(personnel, QStringLiteral("ouverture de"));

    // Only the first PARAMETRE record is read: when it exists it is rewritten in place, otherwise
    // the buffer is cleared so demo::Parametre starts from empty fields and the record is
    // appended. A second run therefore rewrites the same record instead of adding one.
    parametre.positionnerDebut();
    const bool existe = parametre.suivant() == FichierOk;
    if (!existe) parametre.effacerTampon();
    parametre.tampon = demo::Parametre(parametre.tampon);
    if ((existe ? parametre.reecrire() : parametre.ajouter()) != FichierOk)
        return erreurFichier(parametre, QStringLiteral("écriture dans"));

    // Counts only the appended employees: a card already in PERSONNEL is skipped, so a second run
    // reports 0.
    int ajoutes = 0;
    const qint32 aujourdhui = Aujourdhui();
    for (const demo::Employe& e : demo::Employes()) {
        personnel.effacerTampon();
        // The lookup by card key needs a cleared buffer holding only the card; the card number is
        // narrowed to the record's 16-bit field.
        personnel.tampon.CARTE = static_cast<qint16>(e.carte);
        // An existing employee is left exactly as it is, even if its other fields differ from the
        // demonstration's.
        if (personnel.lire(PER::K_CARTE) == FichierOk) continue;
        personnel.tampon = demo::Personnel(e, aujourdhui);
        if (personnel.ajouter() != FichierOk)
            return erreurFichier(personnel, QStringLiteral("écriture dans"));
        ++ajoutes;
    }
    ecrire(stdout, QStringLiteral("%1 : paramètres de la démonstration écrits, %2 employé(s) ajouté(s)")
                       .arg(chemins.data)
                       .arg(ajoutes));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program name, so args[0] is the command.
    const QStringList args = app.arguments().mid(1);
    // -h or --help anywhere on the line wins over any command.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")))
        return usage(stdout, 0);
    if (args.size() == 2 && args[0] == QLatin1String("preparer")) return preparer(args[1]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == QLatin1String("pointages")) {
        bool ok = false;
        const int terminal = args[1].toInt(&ok);
        bool okJours = true;
        // JOURS defaults to 3; okJours stays true when it is absent, so only a given, unreadable
        // JOURS fails.
        const int jours = args.size() == 3 ? args[2].toInt(&okJours) : 3;
        // Accepted ranges are terminal 1 to 3 and days 1 to 20: "pointages 4" or "pointages 2 0"
        // prints the help and exits with 2.
        if (!ok || terminal < 1 || terminal > 3 || !okJours || jours < 1 || jours > 20)
            return usage(stderr, 2);
        for (const QString& ligne : demo::Pointages(terminal, Aujourdhui(), jours))
            ecrire(stdout, ligne);
        return 0;
    }
    // Any other line, including no arguments or a wrong count for preparer, is a usage error.
    return usage(stderr, 2);
}
