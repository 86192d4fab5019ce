// kad-outil collecter: the collection of every terminal in use, then the import.
#include "kad-outil/commandes.h"
#include "punches/dates.h"
#include "store/donnees.h"
#include "store/horloge.h"
#include "terminal/collecte.h"
#include "terminal/journal.h"

#include <QFile>

namespace {

// The log of the collections, in the installation: every line of the journal with its time,
// each run after the previous ones.
class JournalFichier {
public:
    // Append mode keeps the earlier runs' lines; a failed open is only recorded, and every later
    // write is then skipped.
    explicit JournalFichier(const QString& chemin)
        : m_fichier(chemin) {
        m_ouvert = m_fichier.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
    bool ouvert() const { return m_ouvert; }
    QString chemin() const { return m_fichier.fileName(); }
    // Each line is prefixed with the program clock's time as HH:mm:ss and flushed at once, so the
    // lines of a run that stops midway are already handed to the file.
    void ligne(const QString& texte) {
        if (!m_ouvert) return;
        const QString heure = Horloge::courante().maintenant().toString(QStringLiteral("HH:mm:ss"));
        m_fichier.write((heure + QLatin1Char(' ') + texte + QLatin1Char('\n')).toUtf8());
        m_fichier.flush();
    }
    // Titles frame a run and carry no time prefix.
    void titre(const QString& texte) {
        if (!m_ouvert) return;
        m_fichier.write((texte + QLatin1Char('\n')).toUtf8());
        m_fichier.flush();
    }

private:
    QFile m_fichier;
    bool m_ouvert = false;
};

// One line on the console for each terminal, once the collection is finished with it.
class Avancement : public SuiviTransfert {
public:
    explicit Avancement(Console& console)
        : m_console(console) {}
    // Called by the collection once per terminal, as soon as that terminal is finished.
    void pointeuseTerminee(const PointeuseQT& t, IssuePointeuse issue) override {
        m_console.message(LigneAvancement(t, issue));
    }

private:
    Console& m_console;
};

// Turns the import outcome into the final summary line; Echec breaks out of the switch to the
// failure text below.
QString TexteImport(const BilanCollecte& b) {
    switch (b.import) {
    case ImportOrigine::Issue::Vide:
        return QStringLiteral("Intégration : aucun pointage à intégrer.");
    case ImportOrigine::Issue::Archive:
        return QStringLiteral("Intégration : fichier des pointages archivé.");
    case ImportOrigine::Issue::Problemes:
        return QStringLiteral(
                   "Intégration : %1 pointage(s) non traité(s) ; le fichier des pointages est gardé, "
                   "à traiter dans Kad (écran de transfert).")
            .arg(b.problemes.size());
    case ImportOrigine::Issue::Echec:
        break;
    }
    return QStringLiteral(
        "Intégration : échec de l'écriture des journées ; le fichier des pointages est gardé et "
        "sera relu au prochain transfert.");
}

} // namespace

int Collecter(const OptionsOutil& options, Donnees& donnees, Console& console) {
    // The code starts at SortieOk and later steps only make it worse through Pire.
    int code = SortieOk;
    JournalFichier journalFichier(donnees.chemins().installation + QStringLiteral("/Collecte.log"));
    // A log that cannot be opened does not stop the collection, but the run ends with at least
    // SortieErreurFichier.
    if (!journalFichier.ouvert()) {
        console.message(
            QStringLiteral("kad-outil : impossible d'écrire le journal %1 ; la collecte continue.")
                .arg(journalFichier.chemin()));
        code = SortieErreurFichier;
    }
    // One clock reading gives both the date and the time of the run's title.
    const QDateTime debut = Horloge::courante().maintenant();
    journalFichier.titre(
        QStringLiteral("=== Collecte du %1 à %2 ===")
            .arg(DateEnTexte(DateDe(debut.date())), debut.toString(QStringLiteral("HH:mm:ss"))));

    Journal journal;
    // The journal's actions and errors reach the log with their prefix; the lambdas hold
    // journalFichier by reference, which outlives the journal here.
    QObject::connect(&journal, &Journal::actionAjoutee,
                     [&](const QString& l) { journalFichier.ligne(QStringLiteral("Action : ") + l); });
    QObject::connect(&journal, &Journal::erreurAjoutee,
                     [&](const QString& l) { journalFichier.ligne(QStringLiteral("Erreur : ") + l); });

    DemandeTransfert demande;
    // Whether the terminals' clocks are set comes from the command line; otherwise they are left
    // as they are.
    demande.choixMiseAHeure = options.mettreALHeure ? MiseAHeure::Mettre : MiseAHeure::Laisser;
    // Every message goes to the log too, the search's message boxes included.
    console.copie = [&](const QString& ligne) { journalFichier.ligne(ligne); };
    // Progress lines go through console.message, so with copie set they also reach the log.
    Avancement avancement(console);
    const BilanCollecte bilan = Collecte(donnees, journal).executer(demande, &avancement);

    // Only the first case that applies is told; the import summary below is printed whatever
    // happened here.
    if (!bilan.parametre)
        console.message(QStringLiteral(
            "Aucun paramètre enregistré : aucune pointeuse à collecter (voir les paramètres dans "
            "Kad)."));
    else if (bilan.pointeuses.isEmpty())
        console.message(
            QStringLiteral("Aucune pointeuse utilisée : rien à collecter (voir les paramètres dans Kad)."));
    else if (!bilan.recherche)
        console.message(
            QStringLiteral("Ni la pointeuse locale ni le modem n'ont répondu : aucune pointeuse collectée."));

    const BilanImport& i = bilan.bilanImport;
    // The counts are shown unless there was nothing to import.
    if (bilan.import != ImportOrigine::Issue::Vide)
        console.message(
            QStringLiteral(
                "Intégration : %1 ligne(s) lue(s), %2 journée(s) créée(s), %3 journée(s) modifiée(s), "
                "%4 déjà intégrée(s), %5 ignorée(s).")
                .arg(i.lus)
                .arg(i.crees)
                .arg(i.modifies)
                .arg(i.doublons)
                .arg(i.ignores));
    for (const QString& probleme : bilan.problemes)
        console.message(QStringLiteral("Pointage non traité : ") + probleme);
    console.message(TexteImport(bilan));

    // Example: a log that failed to open (4) and an incomplete collection (3) end with 4, since
    // Pire keeps the worse; an import failure forces at least 4.
    if (bilan.import == ImportOrigine::Issue::Echec) code = Pire(code, SortieErreurFichier);
    if (!bilan.complete()) code = Pire(code, SortieIncomplet);
    // copie is cleared before return because it refers to journalFichier, which is destroyed with
    // this function.
    console.copie = {};
    journalFichier.titre(QStringLiteral("=== Fin de la collecte, code de sortie %1 ===").arg(code));
    return code;
}
