#include "app/demarrage.h"

#include "punches/dates.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/sauvegarde.h"

#include <QDir>
#include <QFileInfo>

IssueInstallation VerifierInstallation(const QString& repertoireCourant, Chemins* chemins) {
    QString installation = QFileInfo(repertoireCourant).canonicalFilePath();
    if (installation.isEmpty()) installation = QDir::cleanPath(repertoireCourant);
    while (installation.endsWith(QLatin1Char(' ')))
        installation.chop(1);

    if (QFileInfo(installation).fileName().compare(QLatin1String("Kad"), Qt::CaseInsensitive) != 0) {
        Dialogue::afficher(
            Icone::Stop, QStringLiteral("Installation ou raccourci défectueux"),
            QStringLiteral("Le répertoire ou sous répertoire dans lequel est installé Kad.exe doit être "
                           "\\Kad.\r\n"
                           "ORVAK préconise le chemin par défaut suivant: LettreDisque:\\Orvak\\Kad.\r\n"
                           "Vérifiez le chemin ou la ligne \"Démarrer en\" de votre raccourci."),
            BoutonOK);
        return IssueInstallation::MauvaisRepertoire;
    }

    const Chemins c = Chemins::depuis(installation);
    for (const QString& repertoire : {c.data, c.saveAuto, c.saveManu}) {
        auto accessible = [&] {
            const QFileInfo info(repertoire);
            return info.isDir() && info.isReadable() && info.isExecutable();
        };
        if (!accessible()) QDir().mkpath(repertoire);
        if (!accessible()) {
            Dialogue::afficher(Icone::Stop, QStringLiteral("Erreur d'accès"),
                               QStringLiteral("Impossible d'accéder à:\r\n") + repertoire, BoutonOK);
            return IssueInstallation::AccesImpossible;
        }
    }

    // Another copy keeps ONOFF open as long as it runs: exclusive use is then refused.
    Connexion connexion;
    connexion.setFichierControle(c.controle);
    Table<ONOFF> onoff(connexion, DescriptionOnOff());
    onoff.setChemin(c.onoff);
    if (onoff.ouvrir(Acces::ToutRefuse) == AccesRefuse) {
        Dialogue::afficher(Icone::Stop, QStringLiteral("Erreur"),
                           QStringLiteral("Kad est déja en cours d'utilisation"), BoutonOK);
        return IssueInstallation::DejaEnCours;
    }
    onoff.fermer();
    if (chemins) *chemins = c;
    return IssueInstallation::Ok;
}

OuvertureCadre OuvrirFichiersDuCadre(Donnees& donnees, const std::function<void()>& reindexer) {
    OuvertureCadre r;
    donnees.acquerir(donnees.datesave);
    donnees.acquerir(donnees.onoff);
    {
        FichiersAcquis parametre(donnees, {&donnees.parametre});
        donnees.lirePremier(donnees.parametre);
        r.sommaireADroite = donnees.parametre.tampon.POSITIONSOMMAIRE == 1;
    }

    if (!donnees.lirePremier(donnees.onoff)) {
        donnees.onoff.tampon.TEST = 1;
        donnees.onoff.ajouter();
    }
    if (donnees.onoff.tampon.TEST != 0) {
        if (reindexer) reindexer();
        r.clesReconstruites = true;
        donnees.lirePremier(donnees.onoff);
    }
    donnees.onoff.tampon.TEST = 1;
    if (donnees.onoff.reecrire() != FichierOk) donnees.onoff.ajouter();

    if (!donnees.lirePremier(donnees.datesave)) donnees.datesave.ajouter();
    const qint32 aujourdhui = Aujourdhui();
    if (donnees.datesave.tampon.DATEAUTO != aujourdhui) {
        SauvegardeAutomatique(donnees.chemins());
        donnees.lirePremier(donnees.datesave);
        donnees.datesave.tampon.DATEAUTO = aujourdhui;
        if (donnees.datesave.reecrire() != FichierOk) donnees.datesave.ajouter();
        r.sauvegardeFaite = true;
    }
    return r;
}

void FermerFichiersDuCadre(Donnees& donnees) {
    if (donnees.onoff.estOuvert() && donnees.lirePremier(donnees.onoff)) {
        donnees.onoff.tampon.TEST = 0;
        donnees.onoff.reecrire();
    }
    donnees.liberer(donnees.datesave);
    donnees.liberer(donnees.onoff);
}
