// One station of a test with several stations: opens the installation whose folder it is given
// (its Data/Serveur.conf names the test server) and runs one action with the application's own
// logic, telling the test how far it got on stdout, one line at a time. Where the test must act
// between two steps, the station writes the step's line and waits for a line on stdin.
//
//   kad-station <Kad folder> <yyyy-MM-ddThh:mm> <action> [arguments]
//
// Actions:
//   modifier <card> <name> [brut]
//                               reads and watches the employee ("lu"), waits, writes the new name
//                               through the employee update ("resultat <n>"), or with brut through
//                               the engine alone ("code <n> <text>"); then "nom <name>" as the
//                               form would show it
//   importer                    starts the punch import ("commence"), waits, files and archives
//                               the raw file; "importe <created> <modified> <failures>"
//   corriger <card> <date> <day> <slot> <time> [<slot> <time>...]
//                               loads the week holding date (serial day) and types the cells of
//                               day 1..7 ("saisi"), waits, saves; "sauve <issue>"
//   tenir                       holds the day records open ("ouvert") until a line comes
//   purger <date>               purges the day records up to date; "purge <n>" (-1: refused)
//   transaction <card> <date> <n>
//                               adds n day records from date in one transaction, says
//                               "en transaction" and waits without ending it
//   exclusif                    opens the day records for exclusive use; "exclusif <code>"
// Every message box shown gives "message <caption>|<text>" (answered by its default button).

#include "horlogefixe.h"
#include "maintenance/utilitaires_logique.h"
#include "punches/importorigine.h"
#include "punches/journees.h"
#include "punches/regles.h"
#include "review/semainecorrection.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/miseajour.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void Dire(const QString& ligne) {
    std::fputs(ligne.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Waits for the test's go-ahead; a closed stdin (the test gone) ends the station.
void Attendre(const char* etape) {
    Dire(QString::fromLatin1(etape));
    std::string ligne;
    if (!std::getline(std::cin, ligne)) ::_exit(4);
}

int Modifier(Donnees& d, qint16 carte, const QString& nom, bool brut) {
    const FichiersAcquis acquis(d, {&d.personnel});
    Table<PERSONNEL>& per = d.personnel;
    per.effacerTampon();
    per.tampon.CARTE = carte;
    if (per.lire(PER::K_CARTE) != FichierOk) {
        Dire(QStringLiteral("absent %1").arg(per.code()));
        return 1;
    }
    per.surveiller();
    const IdentiteEmploye instantane = IdentiteEmploye::de(per.tampon);
    Attendre("lu");
    per.tampon.NOM = nom;
    if (brut) {
        // The engine's own answer, without the update routine around it.
        const int code = per.reecrire();
        Dire(QStringLiteral("code %1 %2").arg(code).arg(per.erreur().texte));
        if (code != FichierOk && per.relire(per.position()) != FichierOk) return 1;
    } else {
        Dire(QStringLiteral("resultat %1").arg(MettreAJourPersonnel(d, instantane)));
    }
    Dire(QStringLiteral("nom %1").arg(per.tampon.NOM));
    return 0;
}

int Importer(Donnees& d) {
    ImportOrigine import(d);
    if (!import.ouvrir() || !import.commencer()) {
        Dire(QStringLiteral("vide"));
        return 1;
    }
    Attendre("commence");
    while (!import.avancer(500)) {
    }
    const bool ecrit = import.terminer();
    const bool archive = ecrit && import.problemes().isEmpty() && import.archiver();
    const BilanImport& b = import.bilan();
    Dire(QStringLiteral("importe %1 %2 %3 %4")
             .arg(b.crees)
             .arg(b.modifies)
             .arg(b.echecs)
             .arg(archive ? 1 : 0));
    return 0;
}

int Corriger(Donnees& d, qint16 carte, qint32 date, const QStringList& cellules) {
    const FichiersAcquis acquis(d, {&d.personnel, &d.pointval});
    SemaineCorrection semaine(d);
    if (!semaine.choisirEmploye(carte)) {
        Dire(QStringLiteral("absent"));
        return 1;
    }
    semaine.chargerSemaine(date);
    for (int i = 0; i + 2 < cellules.size(); i += 3) {
        const SaisieCellule s = semaine.saisir(cellules[i].toInt(), cellules[i + 1].toInt(), cellules[i + 2]);
        if (s != SaisieCellule::Acceptee) {
            Dire(QStringLiteral("refusee %1").arg(cellules[i + 2]));
            return 1;
        }
    }
    Attendre("saisi");
    Dire(QStringLiteral("sauve %1").arg(int(semaine.sauverSansQuestion())));
    return 0;
}

int Tenir(Donnees& d) {
    const FichiersAcquis acquis(d, {&d.pointval});
    Attendre("ouvert");
    return 0;
}

int Transaction(Donnees& d, qint16 carte, qint32 date, int nombre) {
    const FichiersAcquis acquis(d, {&d.personnel, &d.pointval});
    Table<PERSONNEL>& per = d.personnel;
    per.effacerTampon();
    per.tampon.CARTE = carte;
    if (per.lire(PER::K_CARTE) != FichierOk) {
        Dire(QStringLiteral("absent %1").arg(per.code()));
        return 1;
    }
    if (d.connexion().commencer() != FichierOk) {
        Dire(QStringLiteral("echec %1").arg(d.connexion().derniereErreur().code));
        return 1;
    }
    for (int i = 0; i < nombre; ++i) {
        d.pointval.tampon = JourVide(per.tampon, date + i);
        if (d.pointval.ajouter() != FichierOk) {
            Dire(QStringLiteral("echec %1").arg(d.pointval.code()));
            return 1;
        }
    }
    // Killed here: the transaction never ends.
    Attendre("en transaction");
    Attendre("toujours");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("usage: kad-station <Kad folder> <yyyy-MM-ddThh:mm> <action> [arguments]\n", stderr);
        return 2;
    }
    const HorlogeFixe horloge(QDateTime::fromString(args[2], Qt::ISODate));
    Dialogue::installerPresentateur([](const MessageBoite& m) {
        Dire(QStringLiteral("message %1|%2").arg(m.titre, m.texte));
        return m.defaut;
    });
    InstallerArret([](const QString& texte) {
        Dire(QStringLiteral("arret %1").arg(texte));
        ::_exit(3);
    });

    Donnees d(Chemins::depuis(args[1]));
    const QString action = args[3];
    const QStringList a = args.mid(4);
    int r = 2;
    if (action == QLatin1String("modifier") && (a.size() == 2 || a.size() == 3))
        r = Modifier(d, qint16(a[0].toInt()), a[1], a.size() == 3 && a[2] == QLatin1String("brut"));
    else if (action == QLatin1String("importer"))
        r = Importer(d);
    else if (action == QLatin1String("corriger") && a.size() >= 5)
        r = Corriger(d, qint16(a[0].toInt()), a[1].toInt(), a.mid(2));
    else if (action == QLatin1String("tenir"))
        r = Tenir(d);
    else if (action == QLatin1String("purger") && a.size() == 1) {
        Dire(QStringLiteral("purge %1").arg(PurgerPointages(d, a[0].toInt())));
        r = 0;
    } else if (action == QLatin1String("transaction") && a.size() == 3)
        r = Transaction(d, qint16(a[0].toInt()), a[1].toInt(), a[2].toInt());
    else if (action == QLatin1String("exclusif")) {
        const int code = d.pointval.ouvrir(Acces::ToutRefuse);
        Dire(QStringLiteral("exclusif %1").arg(code));
        d.pointval.fermer();
        r = 0;
    } else {
        std::fputs("kad-station: unknown action or wrong arguments\n", stderr);
    }
    Dire(QStringLiteral("fin %1").arg(r));
    return r;
}
