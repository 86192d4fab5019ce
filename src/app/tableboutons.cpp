#include "app/tableboutons.h"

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
        t["FenetrePrincipale"] = {
            {"Transferer", "Corriger", "Imprimer", "Personnel", "Parametres", "Utilitaires"}, {}};
        t["FenetreTransfert"] = {{"Transfert", "Mettre_le_Pc_heure", "Reglage_Ete_Hiver"}, "Quitter"};
        for (const char* nom : {"Heure_ordinateur", "Reglage_Ete_Hiver", "SaisiePersonnel"})
            t[nom] = {{"Accepter"}, "Annuler"};
        t["SaisieParametre"] = {{"Accepter", "Pointeuses_Utilisees", "Affichage_Pointeuses", "Divers"},
                                "Annuler"};
        t["TablePersonnel"] = {
            {"Ajouter", "Modifier", "Supprimer", "Par_Nom_et_Prenom", "Par_n_de_Carte", "Par_Matricule"},
            "Quitter"};
        t["TablePointage"] = {{"Ajouter", "Modifier", "Effacer_Pointages", "Par_Date_et_n_Carte",
                               "Par_n_Carte_et_Date", "Par_Date_et_Nom", "Par_Nom_et_Date"},
                              "Quitter"};
        t["CorrectionPointage"] = {{"Sauver", "Carte_Suivante", "Carte_Precedente", "Nom_Suivant",
                                    "Nom_Precedent", "Semaine_Suivante", "Semaine_Precedente"},
                                   "Quitter"};
        t["TransfertOrigine"] = {{"Garder"}, "Supprimer"};
        t["Impression"] = {{"Impression", "Config_Imprimante"}, "Quitter"};
        t["Utilitaires"] = {{}, "Quitter"};
        t["InitialiseJournee"] = {{}, "Quitter"};
        return t;
    }();
    return table;
}

// The main menu: slot k starts the k-th window.
const QStringList& menuPrincipal() {
    static const QStringList fenetres = {"FenetreTransfert", "TablePointage",   "Impression",
                                         "TablePersonnel",   "SaisieParametre", "Utilitaires"};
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
        t["FenetreTransfert"] = {false, 1, 3, true};
        for (const char* nom :
             {"Heure_ordinateur", "Reglage_Ete_Hiver", "SaisiePersonnel", "TransfertOrigine"})
            t[nom] = {true, 0, -1, true};
        t["SaisieParametre"] = {true, 2, 4, true};
        t["Impression"] = {false, 1, 2, true};
        t["TablePersonnel"] = {false, 1, 6, true};
        t["TablePointage"] = {false, 1, 7, true};
        t["CorrectionPointage"] = {false, 1, 7, true};
        t["Utilitaires"] = {false, 0, -1, true};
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
    if (fenetreDuDessus == "FenetrePrincipale")
        b.quitterKad = true;
    else
        b.sortes[NombreEmplacements - 1] = d.emplacement13;
    return b;
}

ActionBouton actionPour(const QString& fenetreDuDessus, int emplacement) {
    ActionBouton a;
    if (fenetreDuDessus == "FenetrePrincipale") {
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
