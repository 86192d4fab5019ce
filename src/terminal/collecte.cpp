/*
 * Collecte::executer reads PARAMETRE, then runs a CycleTransfert with its events passed through
 * SuiviCollecte, which notes every terminal the run started. Terminals the run never started are
 * then reported as NonTraitee. The ports the cycle found are written back when they differ, and
 * the raw punch file is imported in every case, even without a PARAMETRE record. BilanCollecte
 * judges the outcome from the terminal states and the import's result.
 */
#include "terminal/collecte.h"

#include "store/donnees.h"
#include "store/miseajour.h"
#include "terminal/commlnk.h"

#include <QSet>

namespace {
// Passes the run's events on, keeping the terminals the run took.
class SuiviCollecte : public SuiviTransfert {
public:
    explicit SuiviCollecte(SuiviTransfert& suivant)
        : m_suivant(suivant) {}

    // Terminals are matched by NUM_QT.
    bool prise(const PointeuseQT& t) const { return m_prises.contains(t.NUM_QT); }

    void rechercheTerminee(bool liste) override { m_suivant.rechercheTerminee(liste); }
    void pointeuseCommencee(const PointeuseQT& t) override {
        m_prises.insert(t.NUM_QT);
        m_suivant.pointeuseCommencee(t);
    }
    void pointeuseTerminee(const PointeuseQT& t, IssuePointeuse issue) override {
        m_suivant.pointeuseTerminee(t, issue);
    }
    void progression(int pourcent) override { m_suivant.progression(pourcent); }
    void message(const MessageBoite& message) override { m_suivant.message(message); }
    void etatChange(const EtatTransfert& etat) override { m_suivant.etatChange(etat); }

private:
    SuiviTransfert& m_suivant;
    QSet<int> m_prises;
};
} // namespace

bool BilanCollecte::pointeusesTerminees() const {
    // A failed search or an empty terminal list is never "done"; otherwise every TES_QT must equal
    // 1.
    if (!recherche || pointeuses.isEmpty()) return false;
    for (const PointeuseQT& t : pointeuses)
        if (t.TES_QT != 1) return false;
    return true;
}

bool BilanCollecte::complete() const {
    return pointeusesTerminees() &&
           (import == ImportOrigine::Issue::Vide || import == ImportOrigine::Issue::Archive);
}

Collecte::Collecte(Donnees& donnees, Journal& journal)
    : m_d(donnees)
    , m_journal(journal) {}

BilanCollecte Collecte::executer(const DemandeTransfert& demande, SuiviTransfert* suivi) {
    BilanCollecte bilan;
    PARAMETRE parametre;
    {
        // The FichiersAcquis scope ends before the long run, and the cycle works on the copy in
        // parametre.
        FichiersAcquis fichiers(m_d, {&m_d.parametre});
        bilan.parametre = m_d.lirePremier(m_d.parametre);
        parametre = m_d.parametre.tampon;
    }

    if (bilan.parametre) {
        SuiviTransfert aucun;
        // Without a caller's follower, a default SuiviTransfert receives the events.
        SuiviCollecte suiviCollecte(suivi ? *suivi : aucun);
        CommLnk comm;
        CycleTransfert cycle(comm, m_journal, m_d, parametre, &suiviCollecte);
        cycle.preparerComposant();

        // The transfer runs only after a successful search; otherwise bilan.recherche stays false.
        if (cycle.rechercher()) bilan.recherche = cycle.transferer(demande);
        bilan.pointeuses = cycle.pointeuses();
        for (const PointeuseQT& t : bilan.pointeuses)
            if (!suiviCollecte.prise(t)) suiviCollecte.pointeuseTerminee(t, IssuePointeuse::NonTraitee);
        cycle.fermerLiaison();

        // The ports found are tried first next time, as when the transfer window closes.
        FichiersAcquis fichiers(m_d, {&m_d.parametre});
        // The record is read again, and it is written only when one of the two ports changed.
        if (m_d.lirePremier(m_d.parametre)) {
            PARAMETRE& par = m_d.parametre.tampon;
            const PARAMETRE& trouve = cycle.parametre();
            if (par.PORTLOCAL != trouve.PORTLOCAL || par.PORTMODEM != trouve.PORTMODEM) {
                par.PORTLOCAL = trouve.PORTLOCAL;
                par.PORTMODEM = trouve.PORTMODEM;
                MettreAJourParametre(m_d);
            }
        }
    }

    // Whatever happened with the terminals, as when the transfer window closes.
    bilan.import = ImportOrigine::importer(m_d, &bilan.bilanImport, &bilan.problemes);
    return bilan;
}

// For example, a network terminal 3 labelled Atelier, done: "Pointeuse 3 « Atelier » (MOD ADR) :
// terminée", with ", mémoire occupée …" added when MEM_O_QT is set.
QString LigneAvancement(const PointeuseQT& t, IssuePointeuse issue) {
    QString ligne = QStringLiteral("Pointeuse %1").arg(t.NUM_QT);
    if (!t.LIB_QT.isEmpty()) ligne += QStringLiteral(" « %1 »").arg(t.LIB_QT);
    ligne +=
        QStringLiteral(" (%1) : ").arg(t.parReseau() ? t.MOD_QT + QLatin1Char(' ') + t.ADR_QT : t.MOD_QT);
    if (issue == IssuePointeuse::NonTraitee)
        return ligne + (t.parModem() ? QStringLiteral("non traitée, modem introuvable")
                                     : QStringLiteral("non traitée, pointeuse introuvable"));
    if (issue == IssuePointeuse::Abandonnee)
        return ligne + QStringLiteral("abandonnée (connexion : %1), voir les erreurs du journal")
                           .arg(t.PRE_QT == EtatEtape::Aucun ? QStringLiteral("Non") : Texte(t.PRE_QT));
    ligne += QStringLiteral("terminée");
    if (!t.MEM_O_QT.isEmpty()) ligne += QStringLiteral(", mémoire occupée %1").arg(t.MEM_O_QT.trimmed());
    return ligne;
}
