/*
 * Writes and reads the correction log. ecrire wraps the add or rewrite of the day record and the
 * log entry in one transaction on POINTVAL's connection. ajouter copies the lines before and after
 * into a CORRECTION, and AjouterEntreeJournal numbers it, stamps it and appends it. The reading
 * side opens a log by its path through its own connection and view, and the text helpers turn
 * entries into CSV rows. EcrireMotif and MotifCorrection keep the reason of a closing or reopening
 * in the three name fields.
 */
#include "review/journalcorrections.h"

#include "punches/dates.h"
#include "review/cellules.h"
#include "store/horloge.h"
#include "store/messages.h"
#include "store/vue.h"

#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

QString OperateurSession() {
    // A variable that is blank after trimming is skipped; with no account for the uid, the uid's
    // number is used.
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString nom = qEnvironmentVariable(variable).trimmed();
        if (!nom.isEmpty()) return nom;
    }
    if (const passwd* compte = getpwuid(getuid())) return QString::fromLocal8Bit(compte->pw_name);
    return QString::number(getuid());
}

JournalCorrections::JournalCorrections(Donnees& donnees)
    : m_donnees(donnees)
    , m_acquis(donnees, {&donnees.correction}) {}

int AjouterEntreeJournal(Donnees& donnees, CORRECTION entree) {
    Table<CORRECTION>& journal = donnees.correction;
    // Read inside the writer's transaction, so two stations never take the same number.
    qint32 numero = 1;
    // The number is one more than that of the entry found through the number key. An empty log
    // (PasDEnregistrement) starts at 1, and any other code is returned with nothing written.
    int code = journal.positionnerCle(COR::K_NUMERO);
    if (code == FichierOk) code = journal.precedent();
    if (code == FichierOk)
        numero = journal.tampon.NUMERO + 1;
    else if (code != PasDEnregistrement)
        return code;

    const QDateTime maintenant = Horloge::courante().maintenant();
    entree.NUMERO = numero;
    entree.DATE = DateDe(maintenant.date());
    // Stored as seconds since midnight; MomentCorrection multiplies them back, and milliseconds
    // are lost.
    entree.HEURE = maintenant.time().msecsSinceStartOfDay() / 1000;
    // Any operator the caller set in `entree` is replaced.
    entree.OPERATEUR = OperateurSession();
    journal.tampon = entree;
    return journal.ajouter();
}

namespace {

// The three texts that hold a reason, in their order, and their lengths.
constexpr int PartiesMotif[] = {10, 20, 15};

} // namespace

void EcrireMotif(CORRECTION& e, const QString& motif) {
    // Blanks become no-break spaces: a text is stored without its trailing blanks, and a part
    // may well end on one.
    QString reste = motif.left(LongueurMotif);
    reste.replace(QLatin1Char(' '), QChar(0xA0));
    QString* parties[] = {&e.MATRICULE, &e.NOM, &e.PRENOM};
    for (int i = 0; i < 3; ++i) {
        *parties[i] = reste.left(PartiesMotif[i]);
        reste = reste.mid(PartiesMotif[i]);
    }
}

QString MotifCorrection(const CORRECTION& e) {
    QString motif = e.MATRICULE + e.NOM + e.PRENOM;
    // A no-break space typed in the reason itself comes back as a plain space.
    motif.replace(QChar(0xA0), QLatin1Char(' '));
    return motif;
}

int JournalCorrections::ajouter(const POINTVAL& avant, const POINTVAL& apres, CORRECTION::Nature nature) {
    CORRECTION e;
    e.NATURE = nature;
    e.CARTE = apres.CARTE;
    e.MATRICULE = apres.MATRICULE;
    e.NOM = apres.NOM;
    e.PRENOM = apres.PRENOM;
    e.JOUR = apres.DATE;
    e.TOTAL_AVANT = avant.TOTAL;
    e.TOTAL_APRES = apres.TOTAL;
    std::copy_n(avant.POINTAGE_UTILISATEUR.begin(), PointagesParJour, e.POINTAGE_AVANT.begin());
    std::copy_n(apres.POINTAGE_UTILISATEUR.begin(), PointagesParJour, e.POINTAGE_APRES.begin());
    return AjouterEntreeJournal(m_donnees, e);
}

int JournalCorrections::reecrireJour(const POINTVAL& avant, CORRECTION::Nature nature) {
    return ecrire(avant, nature, false);
}

int JournalCorrections::ajouterJour(CORRECTION::Nature nature) {
    // The record before is the buffer with an empty line and a zero total, so the entry shows
    // nothing before.
    POINTVAL avant = m_donnees.pointval.tampon;
    avant.POINTAGE_UTILISATEUR.fill(POINTAGE_VIDE);
    avant.TOTAL = 0;
    return ecrire(avant, nature, true);
}

int JournalCorrections::ecrire(const POINTVAL& avant, CORRECTION::Nature nature, bool ajout) {
    Table<POINTVAL>& pov = m_donnees.pointval;
    Connexion& connexion = pov.connexion();
    ErreurFichier erreur;
    QString label = pov.description().label;
    // Each step runs only when the one before succeeded. The label names the correction file only
    // when writing the entry failed; a failed commit still names POINTVAL.
    if (connexion.commencer() != FichierOk) {
        erreur = connexion.derniereErreur();
    } else if ((ajout ? pov.ajouter() : pov.reecrire()) != FichierOk) {
        erreur = pov.erreur();
    } else if (ajouter(avant, pov.tampon, nature) != FichierOk) {
        erreur = m_donnees.correction.erreur();
        label = m_donnees.correction.description().label;
    } else if (connexion.valider() != FichierOk) {
        erreur = connexion.derniereErreur();
    }
    if (erreur.ok()) return FichierOk;
    // Rolls the day record back with the entry: no correction goes unrecorded.
    m_donnees.sauverErreur(erreur);
    m_donnees.messageStandard(15, label);
    return erreur.code;
}

QList<CORRECTION> LireJournalCorrections(const QString& chemin, int* code) {
    ErreurFichier erreur;
    // The code is 0 when the log is missing or read through to its end.
    const QList<CORRECTION> entrees = LireJournalCorrections(chemin, &erreur);
    if (code) *code = erreur.code;
    return entrees;
}

QString TexteLectureJournalImpossible(const QString& chemin, const ErreurFichier& erreur) {
    return QStringLiteral("lecture du journal des corrections %1 impossible : %2")
        .arg(chemin, TexteErreurMessage(erreur));
}

QList<CORRECTION> LireJournalCorrections(const QString& chemin, ErreurFichier* erreur) {
    QList<CORRECTION> entrees;
    Connexion connexion;
    // The installation's log follows its Data directory to the server; a copy elsewhere is a file.
    connexion.choisirInstallation(QFileInfo(chemin).absolutePath());
    Table<CORRECTION> journal(connexion, DescriptionCorrection());
    journal.changerChemin(chemin);
    ErreurFichier e;
    // A missing log is not an error: `e` stays empty and the list stays empty. Any other result of
    // opening is copied, which may be success.
    if (journal.ouvrir(Acces::RienRefuse) != FichierAbsent) e = journal.erreur();
    if (journal.estOuvert()) {
        // One statement stepped through: a long log reads at the pace of the disk.
        Vue vue(journal, COR::K_NUMERO, {});
        int c = vue.ouvrir();
        // The loop stops at the first code other than FichierOk. Reaching the end is success; any
        // other failure is reported, and the entries read before it are still returned.
        while (c == FichierOk) {
            c = vue.suivant();
            if (c == FichierOk) entrees.append(journal.tampon);
        }
        e = c == PasDEnregistrement ? ErreurFichier{} : vue.erreur();
        vue.fermer();
        journal.fermer();
    }
    if (erreur) *erreur = e;
    return entrees;
}

QDateTime MomentCorrection(const CORRECTION& entree) {
    return QDateTime(QDateDe(entree.DATE), QTime::fromMSecsSinceStartOfDay(entree.HEURE * 1000));
}

QString TexteLigneCorrection(const std::array<qint16, PointagesParJour>& ligne) {
    QStringList paires;
    for (int i = 0; i + 1 < PointagesParJour; i += 2) {
        const QString entree = TexteCellule(ligne[i]).trimmed();
        const QString sortie = TexteCellule(ligne[i + 1]).trimmed();
        paires.append(entree.isEmpty() && sortie.isEmpty() ? QStringLiteral("-")
                                                           : entree + QLatin1Char('-') + sortie);
    }
    // A line with no slot filled gives an empty text.
    while (!paires.isEmpty() && paires.constLast() == QLatin1String("-"))
        paires.removeLast();
    return paires.join(QLatin1Char(' '));
}

QStringList EnTetesCorrections() {
    // Fourteen captions, in the order of the fields ChampsCorrection returns.
    return {QStringLiteral("Numéro"),      QStringLiteral("Date"),        QStringLiteral("Heure"),
            QStringLiteral("Opérateur"),   QStringLiteral("Nature"),      QStringLiteral("Carte"),
            QStringLiteral("Matricule"),   QStringLiteral("Nom"),         QStringLiteral("Prénom"),
            QStringLiteral("Jour"),        QStringLiteral("Ligne avant"), QStringLiteral("Total avant"),
            QStringLiteral("Ligne après"), QStringLiteral("Total après")};
}

QStringList ChampsCorrection(const CORRECTION& e) {
    const QTime heure = QTime::fromMSecsSinceStartOfDay(e.HEURE * 1000);
    // Both branches return fourteen fields. Here JOUR is shown as the date closed or reopened.
    if (e.NATURE == CORRECTION::Cloture || e.NATURE == CORRECTION::Reouverture)
        // No card, no line: the day is the closing date, the name column the reason.
        return {QString::number(e.NUMERO),
                DateEnTexte(e.DATE),
                heure.toString(QStringLiteral("HH:mm:ss")),
                e.OPERATEUR,
                e.NATURE == CORRECTION::Cloture ? QStringLiteral("Clôture") : QStringLiteral("Réouverture"),
                QString(),
                QString(),
                MotifCorrection(e),
                QString(),
                DateEnTexte(e.JOUR),
                QString(),
                QString(),
                QString(),
                QString()};
    return {QString::number(e.NUMERO),
            DateEnTexte(e.DATE),
            heure.toString(QStringLiteral("HH:mm:ss")),
            e.OPERATEUR,
            e.NATURE == CORRECTION::Effacement ? QStringLiteral("Effacement")
            : e.NATURE == CORRECTION::Absence  ? QStringLiteral("Absence")
                                               : QStringLiteral("Correction"),
            QString::number(e.CARTE),
            e.MATRICULE,
            e.NOM,
            e.PRENOM,
            DateEnTexte(e.JOUR),
            TexteLigneCorrection(e.POINTAGE_AVANT),
            MinutesEnTexte(e.TOTAL_AVANT, false).trimmed(),
            TexteLigneCorrection(e.POINTAGE_APRES),
            MinutesEnTexte(e.TOTAL_APRES, false).trimmed()};
}
