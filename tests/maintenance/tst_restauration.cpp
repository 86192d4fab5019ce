/*
 * Tests the restore window on a manual backup made with two employees and one day, after which a
 * third employee is added. The rows vary the operator's answer and whether another session holds
 * the day file. They then check the question, any follow-up message, which employees remain and
 * what the list shows afterwards. A last slot opens the window from the utilities screen and
 * closes it without restoring anything.
 */
#include "donneestemp.h"
#include "employes.h"
#include "horlogefixe.h"
#include "maintenance/restauration.h"
#include "maintenance/ui/restauration.h"
#include "maintenance/ui/utilitaires.h"
#include "store/sauvegarde.h"
#include "widgets/listefenetres.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

class TstRestauration : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listeEtQuestion_data();
    void listeEtQuestion();
    void boutonDesUtilitaires();

private:
    Donnees& d() { return **m_d; }
    void ajouterEmploye(int carte);

    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;
};

void TstRestauration::init() {
    // The window list is one instance shared by every test, so it is emptied before and after each
    // one.
    ListeFenetres::instance().reinitialiser();
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(8, 0)));
    m_d = std::make_unique<DonneesTemp>();
    // Two employees and a day in the manual backup; a third one since.
    ajouterEmploye(1);
    ajouterEmploye(2);
    {
        FichiersAcquis acquis(d(), {&d().pointval});
        d().pointval.tampon = AvecPointages(Employe(1, QStringLiteral("Nom1")), D("14/04/2008"), {480, 720});
        QCOMPARE(d().pointval.ajouter(), int(FichierOk));
    }
    // Only employees 1 and 2 and the one day are in the backup; employee 3 is added after it.
    QVERIFY(SauvegarderDonnees(d().chemins(), d().chemins().saveManu).complete());
    ajouterEmploye(3);
}

void TstRestauration::cleanup() {
    m_d.reset();
    m_horloge.reset();
    ListeFenetres::instance().reinitialiser();
}

void TstRestauration::ajouterEmploye(int carte) {
    FichiersAcquis acquis(d(), {&d().personnel});
    d().personnel.tampon = Employe(carte, QStringLiteral("Nom%1").arg(carte));
    QCOMPARE(d().personnel.ajouter(), int(FichierOk));
}

void TstRestauration::listeEtQuestion_data() {
    QTest::addColumn<int>("reponse"); // 0: none given, the default button answers
    QTest::addColumn<bool>("joursOuvertsAilleurs");
    QTest::addColumn<QList<int>>("attendus");
    QTest::addColumn<QString>("message"); // the start of what is said after the question
    QTest::newRow("Non") << int(BoutonNon) << false << QList<int>{1, 2, 3} << QString();
    QTest::newRow("sans réponse, le défaut") << 0 << false << QList<int>{1, 2, 3} << QString();
    QTest::newRow("Oui") << int(BoutonOui) << false << QList<int>{1, 2}
                         << "Restauration faite : Sauvegarde manuelle du ";
    QTest::newRow("Oui, jours ouverts sur un autre poste")
        << int(BoutonOui) << true << QList<int>{1, 2, 3} << "Restauration impossible : le fichier ";
}

// The list shows each backup with its counts; nothing is restored before the operator says yes.
void TstRestauration::listeEtQuestion() {
    QFETCH(int, reponse);
    QFETCH(bool, joursOuvertsAilleurs);
    QFETCH(QList<int>, attendus);
    QFETCH(QString, message);

    Restauration f(d());
    auto* liste = f.findChild<QTreeWidget*>(QStringLiteral("sauvegardes"));
    auto* restaurer = f.findChild<QPushButton*>(QStringLiteral("restaurer"));
    QVERIFY(liste && restaurer);
    QCOMPARE(liste->topLevelItemCount(), 1);
    const QTreeWidgetItem* ligne = liste->topLevelItem(0);
    QCOMPARE(ligne->text(0), QStringLiteral("Sauvegarde manuelle"));
    // Columns 2 to 4 show the backup's employee count, its day-record count and its last day.
    QCOMPARE(ligne->text(2), QStringLiteral("2"));
    QCOMPARE(ligne->text(3), QStringLiteral("1"));
    QCOMPARE(ligne->text(4), QStringLiteral("14/04/2008"));
    QVERIFY(!restaurer->isEnabled()); // nothing chosen yet
    liste->setCurrentItem(liste->topLevelItem(0));
    QVERIFY(restaurer->isEnabled());

    auto autre = m_d->autreSession();
    // With the day file held by a second session, the restore fails even after a yes.
    if (joursOuvertsAilleurs) autre->acquerir(autre->pointval);
    // Queues the answer to the next question; with nothing queued, the default button, No,
    // answers.
    if (reponse) Dialogue::repondre(reponse);
    restaurer->click();
    if (joursOuvertsAilleurs) autre->liberer(autre->pointval);

    const QList<MessageBoite> montres = Dialogue::montres();
    QVERIFY(!montres.isEmpty());
    QCOMPARE(montres[0].defaut, int(BoutonNon));
    QVERIFY(montres[0].texte.contains(QStringLiteral("Sauvegarde manuelle du ")));
    QVERIFY(montres[0].texte.contains(QStringLiteral("Vos données actuelles seront remplacées")));
    // A refusal, or a question answered by default, shows only the question; a restore attempted
    // after a yes adds a second message.
    QCOMPARE(montres.size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty()) QVERIFY2(montres[1].texte.startsWith(message), qPrintable(montres[1].texte));
    QCOMPARE(CartesEmployes(d()), attendus);
    // After a restore the replaced data is listed too, ready to undo it.
    const bool faite = message.startsWith(QStringLiteral("Restauration faite"));
    // A successful restore lists the data it replaced, with its three employees, as a second row.
    QCOMPARE(liste->topLevelItemCount(), faite ? 2 : 1);
    if (faite) {
        QCOMPARE(liste->topLevelItem(1)->text(0), QStringLiteral("Données remplacées par une restauration"));
        QCOMPARE(liste->topLevelItem(1)->text(2), QStringLiteral("3"));
    }
}

void TstRestauration::boutonDesUtilitaires() {
    QPointer<Utilitaires> f = new Utilitaires(d());
    f->demarrer();
    auto* bouton = f->findChild<QPushButton*>(QStringLiteral("restaurerSauvegarde"));
    QVERIFY(bouton);
    QCOMPARE(bouton->text(), QStringLiteral("Restaurer..."));
    bouton->click();
    Restauration* liste = nullptr;
    // The list opens as a child of the utilities window and is picked up once it is visible.
    QTRY_VERIFY((liste = f->findChild<Restauration*>()) && liste->isVisible());
    QCOMPARE(liste->sauvegardes().size(), 1);
    liste->findChild<QPushButton*>(QStringLiteral("Fermer"))->click();
    QTRY_VERIFY(!f->findChild<Restauration*>());
    // Closing the list restores nothing, so all three employees are still there.
    QCOMPARE(CartesEmployes(d()), (QList<int>{1, 2, 3}));
    f->close();
    QTRY_VERIFY(!f);
}

QTEST_MAIN(TstRestauration)
#include "tst_restauration.moc"
