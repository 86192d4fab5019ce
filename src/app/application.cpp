#include "app/application.h"

#include "app/cadre.h"
#include "app/demarrage.h"
#include "app/fenetres.h"
#include "store/ui/dialoguegraphique.h"
#include "store/donnees.h"
#include "store/ui/reindexfichiers.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int LancerKad(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Kad"));
    QApplication::setApplicationVersion(QStringLiteral("1.20"));
    InstallerBoitesDeMessage();
    // Qt's own texts (context menus, standard dialogs) in French too, when the system has them.
    static QTranslator qtFrancais;
    if (qtFrancais.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrancais);

    Chemins chemins;
    if (VerifierInstallation(QDir::currentPath(), &chemins) != IssueInstallation::Ok) return 1;

    Donnees donnees(chemins);
    const OuvertureCadre ouverture = OuvrirFichiersDuCadre(donnees, [&] { ReindexFichiers(donnees); });
    EnregistrerFenetres(donnees);

    Cadre cadre(donnees, ouverture.sommaireADroite);
    cadre.show();
    return app.exec();
}
