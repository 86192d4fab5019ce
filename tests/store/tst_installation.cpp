// The installation a program holds: the directory's name, the working directories, and the one
// lock that Kad and kad-outil share.
#include "donneestemp.h"
#include "store/installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

class TstInstallation : public QObject {
    Q_OBJECT

private slots:
    void nomDuRepertoire_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("accepte");
        QTest::newRow("Kad") << "Kad" << true;
        QTest::newRow("kAD") << "kAD" << true;
        QTest::newRow("Kad2") << "Kad2" << false;
        QTest::newRow("MonKad") << "MonKad" << false;
    }
    void nomDuRepertoire() {
        QFETCH(QString, nom);
        QFETCH(bool, accepte);
        QTemporaryDir tmp;
        const QString racine = QDir(tmp.path()).canonicalPath() + "/" + nom;
        QDir().mkpath(racine);
        Installation i(QStringLiteral("essai"));
        QCOMPARE(i.prendre(racine) == IssueInstallation::Ok, accepte);
        QCOMPARE(i.tenue(), accepte);
        QCOMPARE(i.repertoire(), racine);
        for (const char* sous : {"/Data", "/SaveAuto", "/SaveManu"})
            QCOMPARE(QDir(racine + sous).exists(), accepte);
        if (accepte) QCOMPARE(i.chemins().onoff, racine + "/Data/OnOff.kdb");
    }

    void repertoireInaccessible() {
        QTemporaryDir tmp;
        const QString racine = QDir(tmp.path()).canonicalPath() + "/Kad";
        QDir().mkpath(racine);
        QFile(racine + "/SaveManu").open(QIODevice::WriteOnly); // a file where the directory should be
        Installation i(QStringLiteral("essai"));
        QCOMPARE(i.prendre(racine), IssueInstallation::AccesImpossible);
        QCOMPARE(i.repertoireInaccessible(), racine + "/SaveManu");
        QVERIFY(!i.tenue());
    }

    // One holder at a time, whoever it is; the refused one learns who holds it, and the lock
    // goes with its holder.
    void unSeulOccupant_data() {
        QTest::addColumn<QString>("premier");
        QTest::addColumn<QString>("second");
        QTest::newRow("Kad puis kad-outil") << "Kad"
                                            << "kad-outil collecter";
        QTest::newRow("kad-outil puis Kad") << "kad-outil exporter"
                                            << "Kad";
        QTest::newRow("deux kad-outil") << "kad-outil collecter"
                                        << "kad-outil rapport";
    }
    void unSeulOccupant() {
        QFETCH(QString, premier);
        QFETCH(QString, second);
        KadTemp kad;
        {
            Installation a(premier);
            QCOMPARE(a.prendre(kad.racine()), IssueInstallation::Ok);
            Installation b(second);
            QCOMPARE(b.prendre(kad.racine()), IssueInstallation::DejaEnCours);
            QVERIFY(!b.tenue());
            QVERIFY2(b.occupantActuel().startsWith(premier + " (processus "), qPrintable(b.occupantActuel()));
            QVERIFY(a.tenue()); // the holder is not disturbed
        }
        Installation c(second);
        QCOMPARE(c.prendre(kad.racine()), IssueInstallation::Ok);
        c.liberer();
        QVERIFY(!c.tenue());
        Installation d(premier);
        QCOMPARE(d.prendre(kad.racine()), IssueInstallation::Ok);
    }

    // A Kad holds ONOFF open for as long as it runs.
    void onoffOuvertRefuse() {
        DonneesTemp d;
        d->acquerir(d->onoff);
        Installation i(QStringLiteral("kad-outil collecter"));
        QCOMPARE(i.prendre(d.kad().racine()), IssueInstallation::DejaEnCours);
        QCOMPARE(i.occupantActuel(), QStringLiteral("Kad"));
        QVERIFY(!i.tenue());
        d->liberer(d->onoff);
        QCOMPARE(i.prendre(d.kad().racine()), IssueInstallation::Ok);
    }

    // The lock file names its holder only while it holds it: a holder that cannot write its own
    // line (a lock file of another user) must not be taken for the one named by an earlier line.
    void occupantDisparuPasCru() {
        KadTemp kad;
        {
            Installation a(QStringLiteral("kad-outil collecter"));
            QCOMPARE(a.prendre(kad.racine()), IssueInstallation::Ok);
        }
        const QString verrou = Chemins::depuis(QDir(kad.racine()).canonicalPath()).verrou;
        QCOMPARE(QFileInfo(verrou).size(), qint64(0));

        const pid_t disparu = ::fork();
        if (disparu == 0) ::_exit(0);
        ::waitpid(disparu, nullptr, 0);
        QFile f(verrou);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("kad-outil collecter (processus %1)\n").arg(disparu).toUtf8());
        f.close();
        // Held without a word, as by a holder that could only read the file.
        const int fd = ::open(QFile::encodeName(verrou).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        Installation b(QStringLiteral("Kad"));
        QCOMPARE(b.prendre(kad.racine()), IssueInstallation::DejaEnCours);
        QCOMPARE(b.occupantActuel(), QString());
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TstInstallation)
#include "tst_installation.moc"
