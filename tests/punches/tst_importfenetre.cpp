#include "donneestemp.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "punches/importorigine.h"
#include "punches/ui/transfertorigine.h"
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

QByteArray Brut(const QStringList& lignes) {
    QByteArray b;
    for (const QString& l : lignes)
        b += l.toLatin1() + "\r\n";
    return b;
}

QByteArray LireFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

TransfertOrigine* FenetreOuverte() {
    return qobject_cast<TransfertOrigine*>(ListeFenetres::instance().dessus());
}

// Runs `etape` every few milliseconds while the called window's own loop runs, until it
// returns true.
void Surveiller(QObject* contexte, std::function<bool()> etape) {
    auto* minuterie = new QTimer(contexte);
    minuterie->setInterval(10);
    QObject::connect(minuterie, &QTimer::timeout, contexte, [minuterie, etape] {
        if (etape()) minuterie->deleteLater();
    });
    minuterie->start();
}

} // namespace

class TstImportFenetre : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void explication();
    void fichierVideSansFenetre();
    void fichierPropreSeFermeSeul();
    void choixApresProblemes_data();
    void choixApresProblemes();

private:
    Donnees& d() { return **m_d; }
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
    void brut(const QStringList& lignes) {
        QFile f(d().chemins().origine);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Brut(lignes));
    }

    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;
    QObject* m_contexte = nullptr;
};

void TstImportFenetre::init() {
    ListeFenetres::instance().reinitialiser();
    m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
    m_d = std::make_unique<DonneesTemp>();
    m_contexte = new QObject;
}

void TstImportFenetre::cleanup() {
    delete m_contexte;
    m_d.reset();
    m_horloge.reset();
    ListeFenetres::instance().reinitialiser();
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
    QTimer::singleShot(0, m_contexte, [&] {
        if (TransfertOrigine* f = FenetreOuverte()) {
            nom = ListeFenetres::instance().nomDuDessus();
            commenceAvantLeTroisiemeTic = f->import().commence();
        }
    });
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
    QTest::addColumn<bool>("archive");

    QTest::newRow("Garder du sommaire") << "accepter" << false;
    QTest::newRow("Supprimer du sommaire") << "fermer" << true;
    QTest::newRow("bouton GARDER") << "garder" << false;
    QTest::newRow("bouton SUPPRIMER") << "supprimer" << true;
    QTest::newRow("fin de l'application") << "fin" << false;
}

void TstImportFenetre::choixApresProblemes() {
    QFETCH(QString, choix);
    QFETCH(bool, archive);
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

        if (choix == QLatin1String("accepter"))
            Notification::poster(f, Notification::Accepter);
        else if (choix == QLatin1String("fermer"))
            Notification::poster(f, Notification::Fermer);
        else if (choix == QLatin1String("fin"))
            ListeFenetres::instance().fermerTout();
        else
            f->findChild<QPushButton*>(choix)->click();
        return true;
    });
    QVERIFY(TransfertOrigine::executer(d()));

    QVERIFY(dejaEssaye);
    QVERIFY(ouverteAvantLaFin);
    QCOMPARE(affiche, QStringList{QStringLiteral("Numéro inconnu: 77 le 15/04/2008 à  8.05")});
    QCOMPARE(selection, affiche.value(0));
    QVERIFY(explicationVisible);
    QVERIFY(!progressionVisible);
    QCOMPARE(ListeFenetres::instance().nombre(), 0);
    QCOMPARE(QFile::exists(d().chemins().origineGeneration(1)), archive);
    QCOMPARE(LireFichier(d().chemins().origine), archive ? QByteArray() : Brut(lignes));
    // The punch of the known card is filed either way.
    d().acquerir(d().pointval);
    QCOMPARE(d().pointval.nombre(), qint64(1));
    d().liberer(d().pointval);
}

QTEST_MAIN(TstImportFenetre)
#include "tst_importfenetre.moc"
