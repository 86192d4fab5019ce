/*
 * Tests the window that imports the origin punch file, always through TransfertOrigine::executer
 * run on a temporary data set with a fixed clock. Each test writes a raw origin file, schedules
 * its observations on m_contexte, then calls executer, which keeps running its own event loop
 * while the window is up. Timers, and the poller from Surveiller, are therefore the only way to
 * look at the window or drive it. After executer returns, the checks cover the open-window count,
 * the generation-1 archive, the bytes left in the origin file and the stored punches. In
 * choixApresProblemes, Dialogue scripts the answer to the confirmation question and records that
 * question.
 */
#include "donneestemp.h"
#include "essaifenetres.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "punches/importorigine.h"
#include "punches/ui/transfertorigine.h"
#include "store/dialogue.h"
#include "widgets/listefenetres.h"
#include "widgets/notifications.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Each line is converted to Latin-1 and ends with CRLF, so {"a","b"} gives "a\r\nb\r\n"; an empty
// list gives an empty array, which is the empty origin file of fichierVideSansFenetre.
QByteArray Brut(const QStringList& lignes) {
    QByteArray b;
    for (const QString& l : lignes)
        b += l.toLatin1() + "\r\n";
    return b;
}

// An unreadable or missing file yields "<absent>", so it can never match the empty QByteArray
// expected once the origin file has been archived and emptied.
QByteArray LireFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Yields null both when no window is listed and when the top window is not a TransfertOrigine.
TransfertOrigine* FenetreOuverte() {
    return qobject_cast<TransfertOrigine*>(ListeFenetres::instance().dessus());
}

// Runs `etape` every few milliseconds while the called window's own loop runs, until it
// returns true.
void Surveiller(QObject* contexte, std::function<bool()> etape) {
    // The timer is a child of contexte, so terminer's delete also stops a poller whose step never
    // returned true; contexte as the receiver also stops the lambda once contexte is gone.
    auto* minuterie = new QTimer(contexte);
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, contexte, [minuterie, etape] {
        // deleteLater is used instead of delete because this runs inside the timer's own timeout
        // signal.
        if (etape()) minuterie->deleteLater();
    });
    minuterie->start();
}

} // namespace

class TstImportFenetre : public EssaiFenetres {
    Q_OBJECT

public:
    TstImportFenetre()
        : EssaiFenetres(QDateTime(QDate(2008, 4, 16), QTime(10, 0))) {}

private slots:
    void explication();
    void fichierVideSansFenetre();
    void fichierPropreSeFermeSeul();
    void choixApresProblemes_data();
    void choixApresProblemes();

private:
    void preparer() override;
    void terminer() override;
    // Card 42 is the known employee: its hire and leave dates surround the 15/04/2008 punches, so
    // its lines are filed while other cards are reported. The table is acquired only around the
    // add.
    void employe42() {
        PERSONNEL per;
        per.CARTE = 42;
        per.NOM = QStringLiteral("Dupont");
        per.PRENOM = QStringLiteral("Jean");
        per.MATRICULE = QStringLiteral("0000000042");
        per.EXTENSION = 600;
        per.DATE_EMBAUCHE = TexteEnDate(QStringLiteral("01/01/2000"));
        per.DATE_DEBAUCHE = TexteEnDate(QStringLiteral("31/12/2099"));
        d().acquerir(d().personnel);
        d().personnel.tampon = per;
        QCOMPARE(d().personnel.ajouter(), int(FichierOk));
        d().liberer(d().personnel);
    }
    // Truncate makes each row start from exactly these lines, whatever an earlier test left in the
    // origin file.
    void brut(const QStringList& lignes) {
        QFile f(d().chemins().origine);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Brut(lignes));
    }

    // Receiver of every scheduled observation; preparer recreates it and terminer deletes it, so
    // no timer from one test can fire during the next.
    QObject* m_contexte = nullptr;
};

void TstImportFenetre::preparer() {
    m_contexte = new QObject;
}

void TstImportFenetre::terminer() {
    delete m_contexte;
}

void TstImportFenetre::explication() {
    const QString texte = TransfertOrigine::explication();
    QCOMPARE(texte.size(), 641);
    const QStringList lignes = texte.split(QStringLiteral("\r\n"));
    QCOMPARE(lignes.size(), 9);
    QCOMPARE(lignes[1], QStringLiteral("Vous pouvez: "));
    QCOMPARE(lignes[6], QStringLiteral(" ou"));
    QCOMPARE(lignes[8], QStringLiteral("    les pointages listés çi-dessus seront alors perdus"));
}

void TstImportFenetre::fichierVideSansFenetre() {
    brut({});
    bool vue = false;
    // The timer is queued before executer. With an empty file no window loop runs, so it fires
    // only at the processEvents below, and it must then find no window.
    QTimer::singleShot(0, m_contexte, [&] { vue = FenetreOuverte() != nullptr; });
    QVERIFY(!TransfertOrigine::executer(d()));
    QCoreApplication::processEvents();
    QVERIFY(!vue);
    QCOMPARE(ListeFenetres::instance().nombre(), 0);
    QVERIFY(!QFile::exists(d().chemins().origineGeneration(1)));
    QCOMPARE(d().compteur(d().pointval), 0);
}

void TstImportFenetre::fichierPropreSeFermeSeul() {
    employe42();
    brut({QStringLiteral("0042,15/04/2008,08.00,01"), QStringLiteral("0042,15/04/2008,12.00,01")});
    QString nom;
    bool commenceAvantLeTroisiemeTic = true;
    // Fires on the first pass of the window's loop and records whether the import had already
    // started when the window first showed.
    QTimer::singleShot(0, m_contexte, [&] {
        if (TransfertOrigine* f = FenetreOuverte()) {
            nom = ListeFenetres::instance().nomDuDessus();
            commenceAvantLeTroisiemeTic = f->import().commence();
        }
    });
    // A file where every line is filed closes the window without any choice; the origin is emptied
    // and kept as generation 1.
    QVERIFY(TransfertOrigine::executer(d()));
    QCOMPARE(nom, QStringLiteral("TransfertOrigine"));
    QVERIFY(!commenceAvantLeTroisiemeTic);
    QCOMPARE(ListeFenetres::instance().nombre(), 0);
    QCOMPARE(LireFichier(d().chemins().origine), QByteArray());
    QVERIFY(QFile::exists(d().chemins().origineGeneration(1)));
    QCOMPARE(d().compteur(d().pointval), 0);
    QCOMPARE(d().compteur(d().personnel), 0);
}

void TstImportFenetre::choixApresProblemes_data() {
    QTest::addColumn<QString>("choix");
    QTest::addColumn<int>("confirmation"); // answer to the question asked before archiving; 0: none asked
    QTest::addColumn<bool>("archive");

    // Each choice is tried through a notification, through the named button, or by closing every
    // window. Only a confirmed delete archives the file.
    QTest::newRow("Garder du sommaire") << "accepter" << 0 << false;
    QTest::newRow("Supprimer du sommaire") << "fermer" << int(BoutonOui) << true;
    QTest::newRow("Supprimer du sommaire, non confirmé") << "fermer" << int(BoutonNon) << false;
    QTest::newRow("bouton GARDER") << "garder" << 0 << false;
    QTest::newRow("bouton SUPPRIMER") << "supprimer" << int(BoutonOui) << true;
    QTest::newRow("bouton SUPPRIMER, non confirmé") << "supprimer" << int(BoutonNon) << false;
    QTest::newRow("fin de l'application") << "fin" << 0 << false;
}

void TstImportFenetre::choixApresProblemes() {
    QFETCH(QString, choix);
    QFETCH(int, confirmation);
    QFETCH(bool, archive);
    Dialogue::oublier();
    employe42();
    const QStringList lignes{QStringLiteral("0042,15/04/2008,08.00,01"),
                             QStringLiteral("0077,15/04/2008,08.05,02")};
    brut(lignes);

    bool dejaEssaye = false;
    bool ouverteAvantLaFin = false;
    QStringList affiche;
    QString selection;
    bool explicationVisible = false;
    bool progressionVisible = true;
    bool resteeOuverte = false;
    // Polls every 10 ms while executer runs. Until fini(), each way of closing is tried once and
    // must be ignored. After that, the state is recorded and the row's choice is made, exactly
    // once.
    Surveiller(m_contexte, [&] {
        TransfertOrigine* f = FenetreOuverte();
        if (!f) return false;
        if (!f->import().fini()) {
            if (!dejaEssaye) {
                // Before the pass has ended the summary's buttons and the window's own do nothing.
                dejaEssaye = true;
                Notification::poster(f, Notification::Accepter);
                Notification::poster(f, Notification::Fermer);
                f->findChild<QPushButton*>(QStringLiteral("garder"))->click();
                f->findChild<QPushButton*>(QStringLiteral("supprimer"))->click();
            }
            return false;
        }
        ouverteAvantLaFin = f->estOuverte();
        auto* liste = f->findChild<QTreeWidget*>(QStringLiteral("liste"));
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            affiche.append(liste->topLevelItem(i)->text(0));
        selection = liste->currentItem() ? liste->currentItem()->text(0) : QString();
        explicationVisible = f->findChild<QLabel*>(QStringLiteral("explication"))->isVisibleTo(f);
        progressionVisible = f->findChild<QGroupBox*>(QStringLiteral("progression"))->isVisibleTo(f);

        // The answer is queued before the action because the question is asked from inside the
        // click or notification handler.
        if (confirmation) Dialogue::repondre(confirmation);
        if (choix == QLatin1String("accepter"))
            Notification::poster(f, Notification::Accepter);
        else if (choix == QLatin1String("fermer"))
            Notification::poster(f, Notification::Fermer);
        else if (choix == QLatin1String("fin"))
            ListeFenetres::instance().fermerTout();
        else
            f->findChild<QPushButton*>(choix)->click();
        if (confirmation == BoutonNon) {
            // Not confirmed: the window waits; the operator keeps the file.
            QCoreApplication::sendPostedEvents(f);
            resteeOuverte = f->estOuverte();
            f->findChild<QPushButton*>(QStringLiteral("garder"))->click();
        }
        return true;
    });
    // executer reports true in every row, including those where the file is kept.
    QVERIFY(TransfertOrigine::executer(d()));

    QVERIFY(dejaEssaye);
    QVERIFY(ouverteAvantLaFin);
    // Only card 77 is listed, as it is not in personnel; the first listed problem is also the one
    // selected.
    QCOMPARE(affiche, QStringList{QStringLiteral("Numéro inconnu: 77 le 15/04/2008 à  8.05")});
    QCOMPARE(selection, affiche.value(0));
    QVERIFY(explicationVisible);
    QVERIFY(!progressionVisible);
    QCOMPARE(resteeOuverte, confirmation == BoutonNon);
    const QList<MessageBoite> questions = Dialogue::montres();
    QCOMPARE(questions.size(), confirmation ? 1 : 0);
    if (confirmation) {
        QCOMPARE(questions[0].icone, Icone::Question);
        QCOMPARE(questions[0].titre, QStringLiteral("Supprimer les pointages non traités"));
        QCOMPARE(questions[0].defaut, int(BoutonNon));
    }
    QCOMPARE(ListeFenetres::instance().nombre(), 0);
    QCOMPARE(QFile::exists(d().chemins().origineGeneration(1)), archive);
    // When kept, the origin file must be byte-for-byte what brut wrote.
    QCOMPARE(LireFichier(d().chemins().origine), archive ? QByteArray() : Brut(lignes));
    // The punch of the known card is filed either way.
    d().acquerir(d().pointval);
    QCOMPARE(d().pointval.nombre(), qint64(1));
    d().liberer(d().pointval);
}

QTEST_MAIN(TstImportFenetre)
#include "tst_importfenetre.moc"
