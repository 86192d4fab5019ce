/*
 * Checks, window by window, the button column and the click actions derived from each window's
 * static command declarations. Declarees looks a window name up in a table of its `commandes`
 * function, and the local boutonsPour and actionPour pass the result to the global functions of
 * the same names. Four data-driven tests compare the shown slot labels, the quit flag and the
 * action of chosen slots with expected values. They also check that an empty slot never acts and
 * that every declaration stays within the rules the summary relies on.
 */
#include "app/fenetreprincipale.h"
#include "app/tableboutons.h"
#include "maintenance/ui/initialisejournee.h"
#include "punches/ui/transfertorigine.h"
#include "reports/ui/impression.h"
#include "review/ui/correctionpointage.h"
#include "review/ui/tablepointage.h"
#include "staff/ui/saisieparametre.h"
#include "staff/ui/saisiepersonnel.h"
#include "staff/ui/tablepersonnel.h"
#include "terminal/ui/fenetretransfert.h"
#include "terminal/ui/heureordinateur.h"
#include "terminal/ui/reglageetehiver.h"
#include "widgets/notifications.h"

#include <QHash>
#include <QSet>
#include <QTest>

// Registers TypeAction with the meta-type system so it can be a QTest data column and be read back
// by QFETCH in actions().
Q_DECLARE_METATYPE(TypeAction)

namespace {

// The buttons each window declares, by the name under which it registers.
CommandesSommaire Declarees(const QString& fenetre) {
    // Rebuilt on each call. Every entry is a plain function returning a fresh declaration, so
    // every test reads the same declarations the windows themselves use.
    const QHash<QString, CommandesSommaire (*)()> fenetres = {
        {"FenetrePrincipale", &FenetrePrincipale::commandes},
        {"FenetreTransfert", &FenetreTransfert::commandes},
        {"Heure_ordinateur", &Heure_ordinateur::commandes},
        {"Reglage_Ete_Hiver", &Reglage_Ete_Hiver::commandes},
        {"SaisiePersonnel", &SaisiePersonnel::commandes},
        {"SaisieParametre", &SaisieParametre::commandes},
        {"TablePersonnel", &TablePersonnel::commandes},
        {"TablePointage", &TablePointage::commandes},
        {"CorrectionPointage", &CorrectionPointage::commandes},
        {"TransfertOrigine", &TransfertOrigine::commandes},
        {"Impression", &Impression::commandes},
        {"InitialiseJournee", &InitialiseJournee::commandes},
        {"Utilitaires", &CommandesParDefaut}, // declares nothing of its own
        {"FenetreSommaire", &CommandesSansFenetre},
    };
    // QHash::value returns a null function pointer for a name not in the table, such as the empty
    // name of the "liste vide" rows. Declarees then yields an empty declaration instead of calling
    // through null.
    const auto f = fenetres.value(fenetre);
    // An empty declaration differs from CommandesSansFenetre: the "liste vide" rows expect nothing
    // in slot 13, while "FenetreSommaire" expects Quitter there.
    return f ? f() : CommandesSommaire{};
}

// Qualified call to the global function, since this local overload takes a window name rather than
// declarations and would otherwise hide it.
BoutonsSommaire boutonsPour(const QString& fenetre) {
    return ::boutonsPour(Declarees(fenetre));
}

// Same wrapping for the action of one slot. Slots are numbered from 1, as in the data rows.
ActionBouton actionPour(const QString& fenetre, int emplacement) {
    return ::actionPour(Declarees(fenetre), emplacement);
}

} // namespace

// Each test has a matching `_data` slot. The last test reuses the window list of the one before
// it.
class TestTableBoutons : public QObject {
    Q_OBJECT

private slots:
    void boutons_data();
    void boutons();
    void actions_data();
    void actions();
    void actionsSurLesSeulsBoutonsMontres_data();
    void actionsSurLesSeulsBoutonsMontres();
    void declarationsBienFormees_data();
    void declarationsBienFormees();
};

void TestTableBoutons::boutons_data() {
    QTest::addColumn<QString>("fenetre");
    // Holds the expected labels from slot 1 onward. boutons() pads the list with empty strings up
    // to slot 12, and slot 13 is checked on its own column.
    QTest::addColumn<QStringList>("sortes"); // slots 1 to 7
    QTest::addColumn<QString>("emplacement13");
    // True only for the home window, whose slot 13 is left empty and given to the quit button
    // instead, as emplacement13 being null shows.
    QTest::addColumn<bool>("quitterKad");

    QTest::newRow("FenetrePrincipale")
        << "FenetrePrincipale"
        << QStringList{"Transferer", "Corriger", "Imprimer", "Personnel", "Parametres", "Utilitaires"}
        << QString() << true;
    QTest::newRow("FenetreTransfert")
        << "FenetreTransfert" << QStringList{"Transfert", "Mettre_le_Pc_heure", "Reglage_Ete_Hiver"}
        << "Quitter" << false;
    // These three windows share one shape: Accepter in slot 1, Annuler in slot 13 and nothing in
    // between.
    for (const char* f : {"Heure_ordinateur", "Reglage_Ete_Hiver", "SaisiePersonnel"})
        QTest::newRow(f) << f << QStringList{"Accepter"} << "Annuler" << false;
    QTest::newRow("SaisieParametre") << "SaisieParametre"
                                     << QStringList{"Accepter", "Pointeuses_Utilisees",
                                                    "Affichage_Pointeuses", "Divers"}
                                     << "Annuler" << false;
    QTest::newRow("TablePersonnel") << "TablePersonnel"
                                    << QStringList{"Ajouter",           "Modifier",       "Supprimer",
                                                   "Par_Nom_et_Prenom", "Par_n_de_Carte", "Par_Matricule"}
                                    << "Quitter" << false;
    QTest::newRow("TablePointage") << "TablePointage" << QStringList{"Ajouter",
                                                                     "Modifier",
                                                                     "Effacer_Pointages",
                                                                     "Par_Date_et_n_Carte",
                                                                     "Par_n_Carte_et_Date",
                                                                     "Par_Date_et_Nom",
                                                                     "Par_Nom_et_Date"}
                                   << "Quitter" << false;
    QTest::newRow("CorrectionPointage")
        << "CorrectionPointage"
        << QStringList{"Sauver",        "Carte_Suivante",   "Carte_Precedente",  "Nom_Suivant",
                       "Nom_Precedent", "Semaine_Suivante", "Semaine_Precedente"}
        << "Quitter" << false;
    // Here slot 13 reads Supprimer, not Quitter or Annuler, so the closing slot's label is per
    // window.
    QTest::newRow("TransfertOrigine") << "TransfertOrigine" << QStringList{"Garder"} << "Supprimer" << false;
    QTest::newRow("Impression") << "Impression" << QStringList{"Impression", "Config_Imprimante"} << "Quitter"
                                << false;
    // An empty list with Quitter still in slot 13: a window declaring nothing of its own still
    // gets the closing button.
    QTest::newRow("Utilitaires") << "Utilitaires" << QStringList{} << "Quitter" << false;
    QTest::newRow("InitialiseJournee") << "InitialiseJournee" << QStringList{} << "Quitter" << false;
    QTest::newRow("sommaire seul") << "FenetreSommaire" << QStringList{} << "Quitter" << false;
    QTest::newRow("liste vide") << "" << QStringList{} << QString() << false;
}

void TestTableBoutons::boutons() {
    QFETCH(QString, fenetre);
    QFETCH(QStringList, sortes);
    QFETCH(QString, emplacement13);
    QFETCH(bool, quitterKad);

    const BoutonsSommaire b = boutonsPour(fenetre);
    // Walks slots 1 to 12. For example, TransfertOrigine's list has one entry, so slot 1 must read
    // Garder and slots 2 to 12 must be empty strings.
    for (int k = 1; k <= 12; ++k)
        QCOMPARE(b.sortes[k - 1], k <= sortes.size() ? sortes[k - 1] : QString());
    // Index 12 is slot 13, so labels are stored zero-based while slots are counted from 1.
    QCOMPARE(b.sortes[12], emplacement13);
    QCOMPARE(b.quitterKad, quitterKad);
}

void TestTableBoutons::actions_data() {
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<int>("emplacement");
    QTest::addColumn<TypeAction>("type");
    QTest::addColumn<int>("commande");
    QTest::addColumn<QString>("demarree");

    const QStringList menu = {"FenetreTransfert", "TablePointage",   "Impression",
                              "TablePersonnel",   "SaisieParametre", "Utilitaires"};
    // Slot k of the home window starts the k-th window of menu. For example, slot 3 starts
    // Impression, even though the label shown there is Imprimer.
    for (int k = 1; k <= 6; ++k)
        QTest::addRow("menu %d", k) << "FenetrePrincipale" << k << TypeAction::Demarrer << 0 << menu[k - 1];
    // The home window declares six slots, so the first slot past them does nothing.
    QTest::newRow("menu 7") << "FenetrePrincipale" << 7 << TypeAction::Rien << 0 << QString();
    // The home window's slot 13 is replaced by the quit button, handled by the summary itself.
    QTest::newRow("menu 13") << "FenetrePrincipale" << 13 << TypeAction::Rien << 0 << QString();

    // For a Commande action the expected command number equals the slot number, in every Commande
    // row below.
    QTest::newRow("transfert 1") << "FenetreTransfert" << 1 << TypeAction::Commande << 1 << QString();
    QTest::newRow("transfert 3") << "FenetreTransfert" << 3 << TypeAction::Commande << 3 << QString();
    // One past the last declared slot of FenetreTransfert, checking that an undeclared slot gives
    // Rien with command 0 and no window.
    QTest::newRow("transfert 4") << "FenetreTransfert" << 4 << TypeAction::Rien << 0 << QString();
    QTest::newRow("transfert 13") << "FenetreTransfert" << 13 << TypeAction::Fermer << 0 << QString();

    // Slot 1 accepts here, including TransfertOrigine's Garder. Slot 13 closes, whatever its label
    // reads.
    for (const char* f : {"Heure_ordinateur", "Reglage_Ete_Hiver", "SaisiePersonnel", "TransfertOrigine"}) {
        QTest::addRow("%s 1", f) << f << 1 << TypeAction::Accepter << 0 << QString();
        QTest::addRow("%s 2", f) << f << 2 << TypeAction::Rien << 0 << QString();
        QTest::addRow("%s 13", f) << f << 13 << TypeAction::Fermer << 0 << QString();
    }

    QTest::newRow("parametres 1") << "SaisieParametre" << 1 << TypeAction::Accepter << 0 << QString();
    // Slots 2 to 4 of SaisieParametre are commands while slot 1 is Accepter, so a single window
    // can mix response kinds.
    QTest::newRow("parametres 2") << "SaisieParametre" << 2 << TypeAction::Commande << 2 << QString();
    QTest::newRow("parametres 4") << "SaisieParametre" << 4 << TypeAction::Commande << 4 << QString();
    QTest::newRow("parametres 5") << "SaisieParametre" << 5 << TypeAction::Rien << 0 << QString();
    QTest::newRow("parametres 13") << "SaisieParametre" << 13 << TypeAction::Fermer << 0 << QString();

    QTest::newRow("impression 2") << "Impression" << 2 << TypeAction::Commande << 2 << QString();
    QTest::newRow("impression 3") << "Impression" << 3 << TypeAction::Rien << 0 << QString();
    QTest::newRow("impression 13") << "Impression" << 13 << TypeAction::Fermer << 0 << QString();

    QTest::newRow("personnel 1") << "TablePersonnel" << 1 << TypeAction::Commande << 1 << QString();
    QTest::newRow("personnel 6") << "TablePersonnel" << 6 << TypeAction::Commande << 6 << QString();
    QTest::newRow("personnel 7") << "TablePersonnel" << 7 << TypeAction::Rien << 0 << QString();
    QTest::newRow("personnel 13") << "TablePersonnel" << 13 << TypeAction::Fermer << 0 << QString();

    // Both tables declare exactly seven slots, so 7 is the last command and 8 is the first empty
    // slot.
    for (const char* f : {"TablePointage", "CorrectionPointage"}) {
        QTest::addRow("%s 1", f) << f << 1 << TypeAction::Commande << 1 << QString();
        QTest::addRow("%s 7", f) << f << 7 << TypeAction::Commande << 7 << QString();
        QTest::addRow("%s 8", f) << f << 8 << TypeAction::Rien << 0 << QString();
        QTest::addRow("%s 13", f) << f << 13 << TypeAction::Fermer << 0 << QString();
    }

    QTest::newRow("utilitaires 1") << "Utilitaires" << 1 << TypeAction::Rien << 0 << QString();
    QTest::newRow("utilitaires 13") << "Utilitaires" << 13 << TypeAction::Fermer << 0 << QString();
    // The daily initialisation runs by itself: its slot 13 does nothing.
    QTest::newRow("initialisation 13") << "InitialiseJournee" << 13 << TypeAction::Rien << 0 << QString();
    // With no declarations at all, even slot 1 gives Rien.
    QTest::newRow("liste vide") << "" << 1 << TypeAction::Rien << 0 << QString();
}

void TestTableBoutons::actions() {
    QFETCH(QString, fenetre);
    QFETCH(int, emplacement);
    QFETCH(TypeAction, type);
    QFETCH(int, commande);
    QFETCH(QString, demarree);

    // The three compared fields cover every kind: fenetre is set only for Demarrer, commande only
    // for Commande, and both stay empty for the others.
    const ActionBouton a = actionPour(fenetre, emplacement);
    QCOMPARE(a.type, type);
    QCOMPARE(a.commande, commande);
    QCOMPARE(a.fenetre, demarree);
}

void TestTableBoutons::actionsSurLesSeulsBoutonsMontres_data() {
    QTest::addColumn<QString>("fenetre");
    // Every named window except FenetreSommaire and the empty name, the two entries that have no
    // window class of their own.
    for (const char* f :
         {"FenetrePrincipale", "FenetreTransfert", "Heure_ordinateur", "Reglage_Ete_Hiver", "SaisiePersonnel",
          "SaisieParametre", "TablePersonnel", "TablePointage", "CorrectionPointage", "TransfertOrigine",
          "Impression", "Utilitaires", "InitialiseJournee"})
        QTest::newRow(f) << f;
}

// A hidden slot cannot be clicked, so an action on it would be a table out of step.
void TestTableBoutons::actionsSurLesSeulsBoutonsMontres() {
    QFETCH(QString, fenetre);
    const BoutonsSommaire b = boutonsPour(fenetre);
    // Goes up to NombreEmplacements, so slot 13 is covered too. This is how the home window's
    // empty slot 13 must give Rien.
    for (int k = 1; k <= NombreEmplacements; ++k) {
        // Only hidden slots are checked. A shown slot may still do nothing, as slot 13 of
        // InitialiseJournee shows.
        if (b.sortes[k - 1].isEmpty())
            QVERIFY2(actionPour(fenetre, k).type == TypeAction::Rien, qPrintable(QString::number(k)));
    }
}

void TestTableBoutons::declarationsBienFormees_data() {
    // Same rows as the previous test, one per window.
    actionsSurLesSeulsBoutonsMontres_data();
}

// Each slot at most once (the summary would show one entry and act on another), inside the
// column, a command only where a command notification exists and always with something to do.
void TestTableBoutons::declarationsBienFormees() {
    QFETCH(QString, fenetre);
    // Holds the slots already seen in this window's declarations, to catch a slot declared twice.
    QSet<int> vus;
    for (const CommandeSommaire& c : Declarees(fenetre)) {
        const QString ou = QStringLiteral("slot %1").arg(c.emplacement);
        // Slots must lie within 1 to NombreEmplacements, the same range the column tests walk.
        QVERIFY2(c.emplacement >= 1 && c.emplacement <= NombreEmplacements, qPrintable(ou));
        QVERIFY2(!vus.contains(c.emplacement), qPrintable(ou));
        vus << c.emplacement;
        if (c.reponse == CommandeSommaire::Reponse::Commande) {
            // A Commande response is delivered as a notification numbered by its slot, so the slot
            // has to fall within the command notification range.
            QVERIFY2(c.emplacement >= Notification::CommandeMin && c.emplacement <= Notification::CommandeMax,
                     qPrintable(ou));
            QVERIFY2(bool(c.action), qPrintable(ou));
        }
        // Every response other than QuitterKad needs an image, since QuitterKad is the slot the
        // summary draws itself.
        if (c.reponse != CommandeSommaire::Reponse::QuitterKad) QVERIFY2(!c.image.isEmpty(), qPrintable(ou));
    }
}

// Runs the tests under QCoreApplication rather than QApplication. Everything here works on plain
// declaration values and builds no widget.
QTEST_GUILESS_MAIN(TestTableBoutons)
#include "tst_tableboutons.moc"
