/*
 * Holds the window-free logic behind "Utilitaires": the purge limit and the chosen purge date, the
 * panel texts, the purge of the day file and the manual backup. Dates are serial day numbers, and
 * a purge always stops on the Sunday that ends a week. The texts are built with CR LF breaks, so
 * the window can append a "done" sentence to the text it already holds. `SauvegardeManuelle`
 * copies the data files and reports any failed copy; it writes the backup date only when every
 * copy succeeded.
 */
#include "maintenance/utilitaires_logique.h"

#include "punches/dates.h"
#include "store/dialogue.h"
#include "store/donnees.h"
#include "store/messages.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The texts use CR LF breaks; the window turns them into LF only for display.
const QString FinDeLigne = QStringLiteral("\r\n");
}

qint32 LimitePurge(qint32 aujourdhui) {
    qint32 dimanche = 0;
    // The limit is the Sunday that ends the week holding the day 100 days back. If that day is a
    // Wednesday, the limit is 4 days later, 96 days before today, which keeps about the three
    // months the texts promise.
    BornesSemaineDeDate(aujourdhui - 100, nullptr, &dimanche);
    return dimanche;
}

qint32 DatePurgeChoisie(int semaine, int annee, qint32 limite) {
    qint32 dimanche = 0;
    BornesSemaine(semaine, annee, nullptr, &dimanche);
    // The purge date is the Sunday that ends the chosen week, capped at the limit.
    return dimanche > limite ? limite : dimanche;
}

QString TexteSemainePurge(qint32 date) {
    qint32 semaine = 0;
    qint32 annee = 0;
    SemaineDeDate(date, &semaine, &annee);
    return TexteSemaine(semaine, annee, 2);
}

QString AvisSemaineRamenee(qint32 limite) {
    return QStringLiteral("La semaine choisie est trop récente : la purge doit garder 3 mois d'historique. "
                          "Elle s'arrête au dimanche %1 (%2).")
        .arg(DateEnTexte(limite), TexteSemainePurge(limite).simplified());
}

QString AvisConfirmerPurge(qint32 datePurge) {
    return QStringLiteral(
               "Cliquez sur Confirmer pour supprimer les pointages jusqu'au dimanche %1 inclus (%2).")
        .arg(DateEnTexte(datePurge), TexteSemainePurge(datePurge).simplified());
}

QString TextePurge() {
    return QStringLiteral(
        "  Sélectionner la dernière semaine de pointages qui sera supprimée. Vous ne pouvez "
        "purger en dessous de 3 mois d'historique. La semaine sélectionnée est incluse "
        "dans la purge.");
}

QString TextePurgeRealisee(qint32 datePurge) {
    return FinDeLigne + FinDeLigne + QStringLiteral("  La purge a été réalisée jusqu'au: ") +
           DateEnTexte(datePurge) + QLatin1Char('.');
}

QString TexteSauvegarde(const Chemins& chemins, qint32 dateManu) {
    // No manual backup yet: the date keeps its shape rather than leaving a hole in the sentence.
    const QString date = dateManu ? DateEnTexte(dateManu) : QStringLiteral("--/--/----");
    return QStringLiteral("  Tous vos fichiers de données seront sauvegardés dans le sous répertoire de Kad: "
                          "%1. Kad sauvegarde automatiquement vos fichiers de données lors du "
                          "premier démarrage de la journée dans le sous répertoire %2. La "
                          "dernière sauvegarde manuelle date du: ")
               .arg(chemins.saveManu, chemins.saveAuto) +
           date + QLatin1Char('.') + FinDeLigne;
}

QString TexteSauvegardeFaite(const Chemins& chemins, qint32 dateManu) {
    return QStringLiteral("  Tous vos fichiers de données seront sauvegardés dans le sous répertoire de Kad: "
                          "%1. Kad sauvegarde automatiquement vos fichiers de données lors du "
                          "premier démarrage de la journée dans le sous répertoire %2.")
               .arg(chemins.saveManu, chemins.saveAuto) +
           FinDeLigne + FinDeLigne +
           QStringLiteral("  La dernière sauvegarde manuelle date maintenant du: ") + DateEnTexte(dateManu) +
           QLatin1Char('.');
}

QString TexteIndexage() {
    return QStringLiteral(
        "  L'indexage est à effectuer en cas de problèmes d'accès aux fichiers. Kad effectue "
        "un indexage automatique quand le programme a été quitté anormalement.");
}

QString TexteIndexageRealise() {
    return FinDeLigne + FinDeLigne + QStringLiteral("  L'indexage a été réalisé.");
}

qint64 PurgerPointages(Donnees& donnees, qint32 datePurge) {
    Table<POINTVAL>& pov = donnees.pointval;
    // A window of this session holding the file counts as another user.
    if (donnees.compteur(pov) > 0 || pov.estOuvert()) return -1;
    // The file is opened with all access refused to others, so nothing writes to it during the
    // scan; on a failed open it is still closed before -1 is returned.
    if (pov.ouvrir(Acces::ToutRefuse) != FichierOk) {
        pov.fermer();
        return -1;
    }
    qint64 supprimes = 0;
    pov.commencerLot();
    pov.positionnerDebut();
    while (pov.suivant() == FichierOk) {
        // Records dated up to `datePurge`, that day included, are deleted; a deletion that fails
        // is not counted, and the scan goes on.
        if (pov.tampon.DATE <= datePurge && pov.supprimer() == FichierOk) ++supprimes;
    }
    pov.viderLot();
    pov.fermer();
    // The result is the number of records deleted, which may be 0; -1 is kept for a file that
    // could not be taken.
    return supprimes;
}

MessageBoite MessageSauvegardeIncomplete(const QList<CopieRefusee>& echouees, const QString& repertoire) {
    QStringList noms;
    for (const CopieRefusee& c : echouees)
        noms.append(QFileInfo(c.source).fileName());
    // Only the first failure's error text is shown, but every failed file is named.
    const QString e = echouees.isEmpty() ? QString() : TexteErreurMessage(echouees.constFirst().erreur);
    return {Icone::Exclamation, QStringLiteral("Erreur sauvegarde"),
            QStringLiteral("Erreur: (%1) copie de %2 dans %3 impossible. La sauvegarde manuelle n'est pas "
                           "complète : sa date n'a pas été changée et les copies précédentes de ces fichiers "
                           "ont été gardées.")
                .arg(e, noms.join(QStringLiteral(", ")), repertoire),
            BoutonOK, BoutonOK};
}

QString TexteSauvegardeIncomplete(const Chemins& chemins, qint32 dateManu) {
    return TexteSauvegarde(chemins, dateManu) + FinDeLigne +
           QStringLiteral("  La sauvegarde n'a pas pu être terminée : la date ci-dessus est celle de la "
                          "dernière sauvegarde complète.");
}

QStringList SauvegardeManuelle(Donnees& donnees, qint32 aujourdhui, bool* complete) {
    const Chemins& chemins = donnees.chemins();
    // The manual backup directory is created first, with any missing parents.
    QDir().mkpath(chemins.saveManu);
    const BilanSauvegarde bilan = SauvegarderDonnees(chemins, chemins.saveManu);
    // Failed copies are reported at once; a complete backup shows no message.
    if (!bilan.echouees.isEmpty())
        Dialogue::afficher(MessageSauvegardeIncomplete(bilan.echouees, chemins.saveManu));
    if (complete) *complete = bilan.complete();
    // An incomplete backup leaves `DATEMANU` untouched, so the panel keeps the date of the last
    // complete one.
    if (!bilan.complete()) return bilan.copies;

    // Written once the last copy is on the disk: the date never vouches for a backup cut short.
    Table<DATESAVE>& dat = donnees.datesave;
    // DATESAVE is acquired only for the time of this write.
    FichiersAcquis acquis(donnees, {&dat});
    const bool existe = donnees.lirePremier(dat);
    dat.tampon.DATEMANU = aujourdhui;
    // An existing record is rewritten, and one is added when none exists; a failed write is passed
    // to `sauverErreur`, but the copies are still returned.
    if (existe ? dat.reecrire() != FichierOk : dat.ajouter() != FichierOk) donnees.sauverErreur(dat);
    return bilan.copies;
}
