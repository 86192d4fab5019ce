#include "app/application.h"

#include "app/cadre.h"
#include "app/demarrage.h"
#include "app/fenetres.h"
#include "store/dialoguegraphique.h"
#include "store/donnees.h"
#include "store/reindex.h"

#include <QApplication>
#include <QDir>

int LancerKad(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Kad"));
    QApplication::setApplicationVersion(QStringLiteral("1.20"));
    InstallerBoitesDeMessage();

    Chemins chemins;
    if (VerifierInstallation(QDir::currentPath(), &chemins) != IssueInstallation::Ok) return 1;

    Donnees donnees(chemins);
    const OuvertureCadre ouverture = OuvrirFichiersDuCadre(donnees, [&] { ReindexFichiers(donnees); });
    EnregistrerFenetres(donnees);

    Cadre cadre(donnees, ouverture.sommaireADroite);
    cadre.show();
    return app.exec();
}
