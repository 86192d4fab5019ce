#include "terminal/collecte.h"

#include "store/donnees.h"
#include "store/miseajour.h"
#include "terminal/commlnk.h"
#include "terminal/cycletransfert.h"

#include <QSet>

bool BilanCollecte::pointeusesTerminees() const {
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

BilanCollecte Collecte::executer() {
    BilanCollecte bilan;
    PARAMETRE parametre;
    {
        FichiersAcquis fichiers(m_d, {&m_d.parametre});
        bilan.parametre = m_d.lirePremier(m_d.parametre);
        parametre = m_d.parametre.tampon;
    }

    if (bilan.parametre) {
        CommLnk comm;
        CycleTransfert cycle(comm, m_journal, m_d);
        cycle.Parametre = parametre;
        cycle.PreparerComposant();

        // A terminal is over when the run leaves its column.
        QSet<int> signalees;
        int colonne = 0;
        int indice = -1;
        const auto signaler = [&](int i) {
            if (i < 0 || i >= cycle.Pointeuses.size() || signalees.contains(i)) return;
            signalees.insert(i);
            if (pointeuseTerminee) pointeuseTerminee(cycle.Pointeuses.at(i));
        };
        cycle.redessiner = [&] {
            if (cycle.Colonne == colonne) return;
            if (colonne != 0) signaler(indice);
            colonne = cycle.Colonne;
            indice = (cycle.Page - 1) * CycleTransfert::ColonnesParPage + colonne - 1;
        };

        if (cycle.Rechercher()) {
            bilan.recherche = cycle.Transferer(ChoixMiseAHeure);
            if (colonne != 0) signaler(indice);
        }
        for (int i = 0; i < cycle.Pointeuses.size(); ++i)
            signaler(i);
        bilan.pointeuses = cycle.Pointeuses;
        cycle.FermerLiaison();

        // The ports found are tried first next time, as when the transfer window closes.
        FichiersAcquis fichiers(m_d, {&m_d.parametre});
        if (m_d.lirePremier(m_d.parametre)) {
            PARAMETRE& par = m_d.parametre.tampon;
            if (par.PORTLOCAL != cycle.Parametre.PORTLOCAL || par.PORTMODEM != cycle.Parametre.PORTMODEM) {
                par.PORTLOCAL = cycle.Parametre.PORTLOCAL;
                par.PORTMODEM = cycle.Parametre.PORTMODEM;
                MettreAJourParametre(m_d);
            }
        }
    }

    // Whatever happened with the terminals, as when the transfer window closes.
    bilan.import = ImportOrigine::importer(m_d, &bilan.bilanImport, &bilan.problemes);
    return bilan;
}

QString LigneAvancement(const PointeuseQT& t) {
    QString ligne = QStringLiteral("Pointeuse %1").arg(t.NUM_QT);
    if (!t.LIB_QT.isEmpty()) ligne += QStringLiteral(" « %1 »").arg(t.LIB_QT);
    ligne +=
        QStringLiteral(" (%1) : ").arg(t.parReseau() ? t.MOD_QT + QLatin1Char(' ') + t.ADR_QT : t.MOD_QT);
    if (t.POR_QT == 0)
        return ligne + (t.parModem() ? QStringLiteral("non traitée, modem introuvable")
                                     : QStringLiteral("non traitée, pointeuse introuvable"));
    if (t.TES_QT != 1)
        return ligne + QStringLiteral("abandonnée (connexion : %1), voir les erreurs du journal")
                           .arg(t.PRE_QT == EtatEtape::Aucun ? QStringLiteral("Non") : Texte(t.PRE_QT));
    ligne += QStringLiteral("terminée");
    if (!t.MEM_O_QT.isEmpty()) ligne += QStringLiteral(", mémoire occupée %1").arg(t.MEM_O_QT.trimmed());
    return ligne;
}
