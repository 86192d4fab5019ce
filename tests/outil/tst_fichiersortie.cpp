// The output files of kad-outil: where a name leads after its links, which files are Kad's own,
// and a file that is replaced whole or not at all, a full disk included.
#include "donneestemp.h"
#include "executionoutil.h"
#include "horlogefixe.h"
#include "jeurapports.h"
#include "kad-outil/fichiersortie.h"
#include "kad-outil/outil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

void Ecrire(const QString& chemin, const QByteArray& contenu) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(contenu), contenu.size());
}

// The entries of a folder, hidden ones included: a temporary file left behind shows here.
QStringList Entrees(const QString& dossier) {
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

// The file size limit makes a write past it fail with EFBIG, as a full disk fails with ENOSPC:
// it needs no privilege and no file system of its own. SIGXFSZ is ignored so that the write
// returns its error instead of ending the process.
class LimiteTaille {
public:
    explicit LimiteTaille(rlim_t octets) {
        getrlimit(RLIMIT_FSIZE, &m_avant);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_avant;
        limite.rlim_cur = octets;
        m_active = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~LimiteTaille() {
        setrlimit(RLIMIT_FSIZE, &m_avant);
        std::signal(SIGXFSZ, m_signal);
    }
    bool active() const { return m_active; }

private:
    rlimit m_avant{};
    void (*m_signal)(int) = nullptr;
    bool m_active = false;
};

} // namespace

class TstFichierSortie : public EssaiJeuRapports {
    Q_OBJECT

private:
    QString chemin(const QString& relatif) const { return installation().kad().chemin(relatif); }

    Execution executer(const QStringList& arguments) { return Executer(arguments, racine()); }

    void preparer() override {
        EssaiJeuRapports::preparer();
        QDir().mkpath(chemin("SaveAuto"));
        QDir().mkpath(chemin("SaveManu"));
        QDir().mkpath(chemin("exports"));
    }

private slots:
    // Where a name leads: links followed one after the other, relative ones from their own
    // folder, down to a name that is not a link, existing or not.
    void resolution_data() {
        QTest::addColumn<QList<QStringList>>("liens"); // name, what it points to
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("attendu"); // empty when refused
        QTest::newRow("fichier simple") << QList<QStringList>{} << "paie.csv"
                                        << "paie.csv";
        QTest::newRow("détour par ..") << QList<QStringList>{} << "exports/../paie.csv"
                                       << "paie.csv";
        QTest::newRow("lien relatif") << QList<QStringList>{{"paie.csv", "exports/vrai.csv"}} << "paie.csv"
                                      << "exports/vrai.csv";
        QTest::newRow("lien relatif à son dossier")
            << QList<QStringList>{{"exports/paie.csv", "../Data/PointVal.kdb"}} << "exports/paie.csv"
            << "Data/PointVal.kdb";
        QTest::newRow("chaîne de liens")
            << QList<QStringList>{{"a.csv", "b.csv"}, {"b.csv", "@Data/Origin00.txt"}} << "a.csv"
            << "Data/Origin00.txt";
        QTest::newRow("lien pendant") << QList<QStringList>{{"paie.csv", "Data/nouveau.csv"}} << "paie.csv"
                                      << "Data/nouveau.csv";
        QTest::newRow("dossier lien") << QList<QStringList>{{"sorties", "@Data"}} << "sorties/paie.csv"
                                      << "Data/paie.csv";
        QTest::newRow("boucle") << QList<QStringList>{{"a.csv", "b.csv"}, {"b.csv", "a.csv"}} << "a.csv"
                                << "";
        QTest::newRow("dossier absent") << QList<QStringList>{} << "absent/paie.csv"
                                        << "";
    }
    void resolution() {
        QFETCH(QList<QStringList>, liens);
        QFETCH(QString, nom);
        QFETCH(QString, attendu);
        const QString base = QDir(racine()).canonicalPath();
        for (const QStringList& l : liens) {
            // "@" marks a link written as an absolute path.
            const QString vers = l[1].startsWith('@') ? base + "/" + l[1].mid(1) : l[1];
            QVERIFY(QFile::link(vers, chemin(l[0])));
        }
        CibleSortie cible;
        QString erreur;
        const bool resolue = ResoudreCible(base + "/" + nom, &cible, &erreur);
        QCOMPARE(resolue, !attendu.isEmpty());
        if (resolue)
            QCOMPARE(cible.chemin(), base + "/" + attendu);
        else
            QVERIFY(!erreur.isEmpty());
    }

    // Every file Kad keeps in its installation, and nothing else.
    void fichiersDeKad_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("protege");
        for (const char* nom : {"Data/PointVal.kdb", "Data/Kad.lck", "Data/Origin00.txt", "Data/nouveau.csv",
                                "Data", "SaveAuto/PointVal.kdb", "SaveManu/Personne.kdb", "Collecte.log",
                                "kt2200-sim.json", "kt2200-sim.log"})
            QTest::newRow(nom) << nom << true;
        for (const char* nom : {"paie.csv", "exports/Collecte.log", "Data.csv", "SaveAutomatique.pdf"})
            QTest::newRow(nom) << nom << false;
    }
    void fichiersDeKad() {
        QFETCH(QString, nom);
        QFETCH(bool, protege);
        QCOMPARE(FichierDeKad(installation().chemins(), QDir(racine()).canonicalPath() + "/" + nom), protege);
    }

    // A file written and put in place: the older one replaced whole, its permissions kept, no
    // temporary file left beside it.
    void remplaceEnEntier() {
        const QString cible = chemin("exports/paie.csv");
        Ecrire(cible, "ancien contenu, plus long que le nouveau\n");
        QVERIFY(QFile::setPermissions(cible, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        FichierSortie f(installation().chemins(), cible);
        QCOMPARE(f.ouvrir(), FichierSortie::Issue::Ok);
        QCOMPARE(f.write("nouveau\n"), 8);
        QCOMPARE(Lire(cible), QByteArray("ancien contenu, plus long que le nouveau\n")); // not yet in place
        QCOMPARE(f.valider(), FichierSortie::Issue::Ok);
        QCOMPARE(Lire(cible), QByteArray("nouveau\n"));
        struct stat etat {};
        QCOMPARE(::stat(QFile::encodeName(cible).constData(), &etat), 0);
        QCOMPARE(etat.st_mode & 0777, mode_t(0640));
        QCOMPARE(Entrees(chemin("exports")), QStringList{"paie.csv"});
    }

    // Given up (an export that failed half-way): the older file stays, the temporary one goes.
    void abandonne() {
        const QString cible = chemin("exports/paie.csv");
        Ecrire(cible, "ancien\n");
        {
            FichierSortie f(installation().chemins(), cible);
            QCOMPARE(f.ouvrir(), FichierSortie::Issue::Ok);
            f.write(QByteArray(100000, 'x'));
            QCOMPARE(Entrees(chemin("exports")).size(), 2);
        }
        QCOMPARE(Lire(cible), QByteArray("ancien\n"));
        QCOMPARE(Entrees(chemin("exports")), QStringList{"paie.csv"});
    }

    // No room for the whole file, whether the write fills the buffer (failing at once) or stays
    // within it (failing when it is emptied): the older file stays, the temporary one goes, and
    // the message says the disk is full.
    void disquePlein_data() {
        QTest::addColumn<int>("taille");
        QTest::addColumn<bool>("ancien");
        QTest::newRow("grande écriture, fichier précédent") << 200000 << true;
        QTest::newRow("petite écriture, fichier précédent") << 10000 << true;
        QTest::newRow("nouveau fichier") << 200000 << false;
    }
    void disquePlein() {
        QFETCH(int, taille);
        QFETCH(bool, ancien);
        const QString cible = chemin("exports/paie.csv");
        if (ancien) Ecrire(cible, "ancien\n");
        FichierSortie f(installation().chemins(), cible);
        QCOMPARE(f.ouvrir(), FichierSortie::Issue::Ok);
        FichierSortie::Issue issue = FichierSortie::Issue::Ok;
        {
            LimiteTaille limite(4096);
            QVERIFY(limite.active());
            f.write(QByteArray(taille, 'x'));
            issue = f.valider();
        }
        QCOMPARE(issue, FichierSortie::Issue::DisquePlein);
        QCOMPARE(f.message(),
                 "disque plein : " + cible + " n'a pas pu être écrit en entier ; " +
                     (ancien ? "le fichier précédent est gardé tel quel" : "aucun fichier n'a été créé") +
                     ". Libérez de la place sur le disque puis recommencez.");
        QCOMPARE(Lire(cible), ancien ? QByteArray("ancien\n") : QByteArray("(absent)"));
        QCOMPARE(Entrees(chemin("exports")), ancien ? QStringList{"paie.csv"} : QStringList{});
    }

    // What is already at the target and is not a plain file is never replaced.
    void pasUnFichierOrdinaire() {
        QDir().mkpath(chemin("exports/dossier"));
        FichierSortie f(installation().chemins(), chemin("exports/dossier"));
        QCOMPARE(f.ouvrir(), FichierSortie::Issue::Refuse);
        QVERIFY(f.message().endsWith("n'est pas un fichier ordinaire : choisissez un autre fichier."));
        QVERIFY(QFileInfo(chemin("exports/dossier")).isDir());
    }

    // The same through the program, the limit set in the child alone: export and report leave
    // the older file, say that the disk is full and end with 4.
    void disquePleinPourLeProgramme_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fichier");
        QTest::newRow("exporter") << QStringList{"exporter",   "--du",      "02/03/2026", "--au",
                                                 "15/03/2026", "--fichier", "paie.csv"}
                                  << "paie.csv";
        QTest::newRow("rapport") << QStringList{"rapport", "--type",     "7",     "--du",     "02/03/2026",
                                                "--au",    "15/03/2026", "--pdf", "total.pdf"}
                                 << "total.pdf";
    }
    void disquePleinPourLeProgramme() {
#ifndef KAD_OUTIL
        QSKIP("kad-outil is not built");
#else
        QFETCH(QStringList, arguments);
        QFETCH(QString, fichier);
        Ecrire(chemin(fichier), "ancien\n");
        // Every file the program reads is there, as Kad leaves an installation: the limit is for
        // the output alone.
        d().acquerir(d().parametre);
        d().liberer(d().parametre);
        const QStringList avant = Entrees(racine());
        QProcess p;
        p.setWorkingDirectory(racine());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setChildProcessModifier([] {
            // Above what the program writes in its own files, below the export.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite{};
            getrlimit(RLIMIT_FSIZE, &limite);
            limite.rlim_cur = 300;
            setrlimit(RLIMIT_FSIZE, &limite);
        });
        p.start(QStringLiteral(KAD_OUTIL), arguments);
        QVERIFY(p.waitForFinished(120000));
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 4);
        QVERIFY2(erreurs.endsWith("kad-outil : disque plein : " + QDir(racine()).absoluteFilePath(fichier) +
                                  " n'a pas pu être écrit en entier ; le fichier précédent est gardé tel "
                                  "quel. Libérez de la place sur le disque puis recommencez.\n"),
                 qPrintable(erreurs));
        QVERIFY(!erreurs.contains("écrite(s)"));
        QCOMPARE(Lire(chemin(fichier)), QByteArray("ancien\n"));
        QCOMPARE(Entrees(racine()), avant);
#endif
    }

    // An output name that leads, through links, to a file Kad keeps is refused before anything
    // is written: the file stays as it was, and so does the link.
    void liensVersLesFichiersDeKad_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<QStringList>>("liens"); // name, what it points to ("@": absolute)
        QTest::addColumn<QString>("protege");
        const QStringList exporter{"exporter", "--du", "02/03/2026", "--au", "15/03/2026", "--fichier"};
        const QStringList rapport{"rapport", "--type", "1", "--pdf"};
        QTest::newRow("export, lien absolu vers PointVal.kdb")
            << (exporter + QStringList{"paie.csv"}) << QList<QStringList>{{"paie.csv", "@Data/PointVal.kdb"}}
            << "Data/PointVal.kdb";
        QTest::newRow("export, lien relatif vers une sauvegarde")
            << (exporter + QStringList{"paie.csv"})
            << QList<QStringList>{{"paie.csv", "SaveAuto/PointVal.kdb"}} << "SaveAuto/PointVal.kdb";
        QTest::newRow("export nommé par son chemin absolu")
            << (exporter + QStringList{"@paie.csv"})
            << QList<QStringList>{{"paie.csv", "SaveManu/Personne.kdb"}} << "SaveManu/Personne.kdb";
        QTest::newRow("export, lien vers le journal de la collecte")
            << (exporter + QStringList{"exports/paie.csv"})
            << QList<QStringList>{{"exports/paie.csv", "../Collecte.log"}} << "Collecte.log";
        QTest::newRow("export, chaîne de liens")
            << (exporter + QStringList{"paie.csv"})
            << QList<QStringList>{{"paie.csv", "exports/relais.csv"},
                                  {"exports/relais.csv", "@Data/Origin00.txt"}}
            << "Data/Origin00.txt";
        QTest::newRow("export dans un dossier lien vers Data")
            << (exporter + QStringList{"sorties/PointVal.kdb"}) << QList<QStringList>{{"sorties", "@Data"}}
            << "Data/PointVal.kdb";
        QTest::newRow("export, lien pendant dans Data")
            << (exporter + QStringList{"paie.csv"}) << QList<QStringList>{{"paie.csv", "Data/nouveau.csv"}}
            << "Data/nouveau.csv";
        QTest::newRow("journal des corrections, lien vers Correct.kdb")
            << QStringList{"exporter", "--corrections", "--fichier", "paie.csv"}
            << QList<QStringList>{{"paie.csv", "Data/Correct.kdb"}} << "Data/Correct.kdb";
        QTest::newRow("export sur le journal de la collecte")
            << (exporter + QStringList{"Collecte.log"}) << QList<QStringList>{} << "Collecte.log";
        QTest::newRow("rapport, lien vers Personne.kdb")
            << (rapport + QStringList{"liste.pdf"}) << QList<QStringList>{{"liste.pdf", "@Data/Personne.kdb"}}
            << "Data/Personne.kdb";
    }
    void liensVersLesFichiersDeKad() {
        QFETCH(QStringList, arguments);
        QFETCH(QList<QStringList>, liens);
        QFETCH(QString, protege);
        const QString base = QDir(racine()).canonicalPath();
        for (QString& a : arguments)
            if (a.startsWith('@')) a = base + "/" + a.mid(1);
        if (!protege.startsWith("Data/")) Ecrire(chemin(protege), "à garder\n");
        const QByteArray avant = Lire(chemin(protege));
        for (const QStringList& l : liens) {
            const QString vers = l[1].startsWith('@') ? base + "/" + l[1].mid(1) : l[1];
            QVERIFY(QFile::link(vers, chemin(l[0])));
        }
        const Execution e = executer(arguments);
        QCOMPARE(e.code, 1);
        QVERIFY2(
            e.erreurs.endsWith(", un fichier que Kad tient lui-même (données, sauvegardes, journal de la "
                               "collecte) : choisissez un autre fichier.\n") ||
                e.erreurs.endsWith(" est un fichier que Kad tient lui-même (données, sauvegardes, journal "
                                   "de la collecte) : choisissez un autre fichier.\n"),
            qPrintable(e.erreurs));
        QCOMPARE(Lire(chemin(protege)), avant);
        for (const QStringList& l : liens)
            QVERIFY(QFileInfo(chemin(l[0])).isSymLink());
    }

    // A link left at the old temporary name of a report is nothing to the new writing: the data
    // file it points to is untouched and the report is written.
    void ancienFichierProvisoire() {
        const QByteArray personnel = Lire(chemin("Data/Personne.kdb"));
        QVERIFY(QFile::link(chemin("Data/Personne.kdb"), chemin("liste.pdf.part")));
        const Execution e = executer({"rapport", "--type", "1", "--pdf", "liste.pdf"});
        QCOMPARE(e.code, 0);
        QCOMPARE(Lire(chemin("Data/Personne.kdb")), personnel);
        QVERIFY(Lire(chemin("liste.pdf")).startsWith("%PDF"));
        QVERIFY(QFileInfo(chemin("liste.pdf.part")).isSymLink());
    }

    // A link to an ordinary file is followed, as the user means it: the file it names gets the
    // export and the link stays a link. A new file in the installation directory is allowed.
    void lienVersUnFichierOrdinaire_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("vers"); // empty: no link
        QTest::addColumn<QString>("ecrit");
        QTest::newRow("lien relatif") << "paie.csv"
                                      << "exports/vrai.csv"
                                      << "exports/vrai.csv";
        QTest::newRow("nouveau fichier dans l'installation") << "paie.csv"
                                                             << ""
                                                             << "paie.csv";
    }
    void lienVersUnFichierOrdinaire() {
        QFETCH(QString, nom);
        QFETCH(QString, vers);
        QFETCH(QString, ecrit);
        if (!vers.isEmpty()) {
            Ecrire(chemin(vers), "ancien\n");
            QVERIFY(QFile::link(vers, chemin(nom)));
        }
        const Execution e = executer(
            {"exporter", "--du", "02/03/2026", "--au", "15/03/2026", "--par", "periode", "--fichier", nom});
        QCOMPARE(e.code, 0);
        QVERIFY(Lire(chemin(ecrit))
                    .startsWith("\xEF\xBB\xBF"
                                "Carte;Nom;"));
        QCOMPARE(QFileInfo(chemin(nom)).isSymLink(), !vers.isEmpty());
        QVERIFY(Entrees(chemin("exports")).filter(".kad-outil").isEmpty());
        QVERIFY(Entrees(racine()).filter(".kad-outil").isEmpty());
    }
};

QTEST_MAIN(TstFichierSortie)
#include "tst_fichiersortie.moc"
