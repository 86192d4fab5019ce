#include "app/tableboutons.h"

#include "widgets/nomsfenetres.h"

#include <QHash>
#include <QStringList>

namespace {

struct Disposition {
    QStringList sortes; // slots 1 to 7
    QString emplacement13;
};

const QHash<QString, Disposition>& dispositions() {
    static const QHash<QString, Disposition> table = [] {
        QHash<QString, Disposition> t;
        t[NomFenetre::FenetrePrincipale] = {
            {"Transferer", "Corriger", "Imprimer", "Personnel", "Parametres", "Utilitaires"}, {}};
        t[NomFenetre::FenetreTransfert] = {{"Transfert", "Mettre_le_Pc_heure", "Reglage_Ete_Hiver"},
                                           "Quitter"};
        for (const QString& nom :
             {NomFenetre::Heure_ordinateur, NomFenetre::Reglage_Ete_Hiver, NomFenetre::SaisiePersonnel})
            t[nom] = {{"Accepter"}, "Annuler"};
        t[NomFenetre::SaisieParametre] = {
            {"Accepter", "Pointeuses_Utilisees", "Affichage_Pointeuses", "Divers"}, "Annuler"};
        t[NomFenetre::TablePersonnel] = {
            {"Ajouter", "Modifier", "Supprimer", "Par_Nom_et_Prenom", "Par_n_de_Carte", "Par_Matricule"},
            "Quitter"};
        t[NomFenetre::TablePointage] = {{"Ajouter", "Modifier", "Effacer_Pointages", "Par_Date_et_n_Carte",
                                         "Par_n_Carte_et_Date", "Par_Date_et_Nom", "Par_Nom_et_Date"},
                                        "Quitter"};
        t[NomFenetre::CorrectionPointage] = {{"Sauver", "Carte_Suivante", "Carte_Precedente", "Nom_Suivant",
                                              "Nom_Precedent", "Semaine_Suivante", "Semaine_Precedente"},
                                             "Quitter"};
        t[NomFenetre::TransfertOrigine] = {{"Garder"}, "Supprimer"};
        t[NomFenetre::Impression] = {{"Impression", "Config_Imprimante"}, "Quitter"};
        t[NomFenetre::Utilitaires] = {{}, "Quitter"};
        t[NomFenetre::InitialiseJournee] = {{}, "Quitter"};
        return t;
    }();
    return table;
}

// The main menu: slot k starts the k-th window.
const QStringList& menuPrincipal() {
    static const QStringList fenetres = {NomFenetre::FenetreTransfert, NomFenetre::TablePointage,
                                         NomFenetre::Impression,       NomFenetre::TablePersonnel,
                                         NomFenetre::SaisieParametre,  NomFenetre::Utilitaires};
    return fenetres;
}

struct Reponses {
    bool accepte;   // slot 1 accepts
    int commandeDe; // commands on slots commandeDe..commandeA
    int commandeA;
    bool ferme; // slot 13 closes
};

const QHash<QString, Reponses>& reponses() {
    static const QHash<QString, Reponses> table = [] {
        QHash<QString, Reponses> t;
        t[NomFenetre::FenetreTransfert] = {false, 1, 3, true};
        for (const QString& nom : {NomFenetre::Heure_ordinateur, NomFenetre::Reglage_Ete_Hiver,
                                   NomFenetre::SaisiePersonnel, NomFenetre::TransfertOrigine})
            t[nom] = {true, 0, -1, true};
        t[NomFenetre::SaisieParametre] = {true, 2, 4, true};
        t[NomFenetre::Impression] = {false, 1, 2, true};
        t[NomFenetre::TablePersonnel] = {false, 1, 6, true};
        t[NomFenetre::TablePointage] = {false, 1, 7, true};
        t[NomFenetre::CorrectionPointage] = {false, 1, 7, true};
        t[NomFenetre::Utilitaires] = {false, 0, -1, true};
        return t;
    }();
    return table;
}

} // namespace

BoutonsSommaire boutonsPour(const QString& fenetreDuDessus) {
    BoutonsSommaire b;
    if (fenetreDuDessus.isEmpty()) return b;
    // A name without its own row (the summary alone, at start-up) offers only slot 13, which
    // does nothing, as for the daily initialisation.
    const Disposition d = dispositions().value(fenetreDuDessus, Disposition{{}, "Quitter"});
    for (qsizetype i = 0; i < d.sortes.size(); ++i)
        b.sortes[i] = d.sortes[i];
    if (fenetreDuDessus == NomFenetre::FenetrePrincipale)
        b.quitterKad = true;
    else
        b.sortes[NombreEmplacements - 1] = d.emplacement13;
    return b;
}

ActionBouton actionPour(const QString& fenetreDuDessus, int emplacement) {
    ActionBouton a;
    if (fenetreDuDessus == NomFenetre::FenetrePrincipale) {
        if (emplacement >= 1 && emplacement <= menuPrincipal().size()) {
            a.type = TypeAction::Demarrer;
            a.fenetre = menuPrincipal()[emplacement - 1];
        }
        return a;
    }
    const auto r = reponses().constFind(fenetreDuDessus);
    if (r == reponses().constEnd()) return a;
    if (emplacement == 1 && r->accepte) {
        a.type = TypeAction::Accepter;
    } else if (emplacement >= r->commandeDe && emplacement <= r->commandeA) {
        a.type = TypeAction::Commande;
        a.commande = emplacement;
    } else if (emplacement == NombreEmplacements && r->ferme) {
        a.type = TypeAction::Fermer;
    }
    return a;
}
