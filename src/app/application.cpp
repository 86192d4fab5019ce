#include "app/application.h"

#include "app/cadre.h"
#include "app/demarrage.h"
#include "app/fenetres.h"
#include "reports/optionsimpression.h"
#include "store/donnees.h"
#include "store/ui/dialoguegraphique.h"
#include "store/ui/reindexfichiers.h"
#include "widgets/espacetravail.h"
#include "widgets/ressources.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>

int LancerKad(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Kad"));
    QApplication::setApplicationVersion(QStringLiteral("1.20"));
    // The summary's buttons and the windows read in one font.
    Ressources::installerPolice();
    // Message boxes stand on the rectangle of the working windows once the frame is shown.
    static QPointer<Cadre> cadreOuvert;
    InstallerBoitesDeMessage([] {
        if (!cadreOuvert || !cadreOuvert->isVisible()) return QRect();
        const QRect travail = EspaceTravail::instance().rectangleTravail();
        return QRect(cadreOuvert->centralWidget()->mapToGlobal(travail.topLeft()), travail.size());
    });
    // Qt's own texts (context menus, standard dialogs) in French too, when the system has them.
    static QTranslator qtFrancais;
    if (qtFrancais.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrancais);

    Chemins chemins;
    // Held until Kad ends, so that kad-outil does not work on the files meanwhile.
    Installation installation(QStringLiteral("Kad"));
    if (VerifierInstallation(QDir::currentPath(), &chemins, &installation) != IssueInstallation::Ok) return 1;

    Donnees donnees(chemins);
    // At the first start of the day the frame shows the backup's progress before anything opens in it.
    std::unique_ptr<Cadre> cadre;
    const auto creerCadre = [&](bool sommaireADroite) {
        if (!cadre) cadre = std::make_unique<Cadre>(donnees, sommaireADroite);
        cadreOuvert = cadre.get();
    };
    const OuvertureCadre ouverture = OuvrirFichiersDuCadre(
        donnees, [&] { ReindexFichiers(donnees); },
        [&](const OuvertureCadre& jusquIci, const CopiesSauvegarde& copies) {
            creerCadre(jusquIci.sommaireADroite);
            cadre->sauvegarder(copies);
        });
    EnregistrerFenetres(donnees);
    // The hour format and the "/ST" switch of the print menu last as long as the application.
    OptionsImpression optionsImpression;
    optionsImpression.sansTitre = OptionsImpression::SansTitreDemande(QApplication::arguments());
    EnregistrerImpression(donnees, optionsImpression);

    creerCadre(ouverture.sommaireADroite);
    cadre->afficher();
    const int code = app.exec();
    cadre.reset(); // before the print options its windows may use
    return code;
}
