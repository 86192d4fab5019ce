// The payroll export: the CSV writer, the totals by day, week and period byte for byte, and the
// same totals as reports 6 and 7 for the same selection.
#include "donneestemp.h"
#include "horlogefixe.h"
#include "jeurapports.h"
#include "kad-outil/outil.h"
#include "reports/executionrapport.h"
#include "reports/exportcsv.h"
#include "reports/formatsrapport.h"
#include "review/semainecorrection.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

QByteArray Lignes(std::initializer_list<const char*> lignes) {
    QByteArray octets = Bom;
    for (const char* l : lignes)
        octets += QByteArray(l) + "\r\n";
    return octets;
}

// The totals of a report's pages that follow a label, in order, over every page.
QStringList Valeurs(const QList<PageRapport>& pages, const QString& libelle, bool finDeRangee = false) {
    QStringList valeurs;
    for (const PageRapport& page : pages)
        for (int i = 0;; ++i) {
            const QString v = finDeRangee ? FinDeRangee(page, libelle, i) : ValeurApres(page, libelle, i);
            if (v.isEmpty()) break;
            valeurs.append(v);
        }
    return valeurs;
}

QString Total(qint32 minutes, bool centiemes) {
    return TexteTotal(minutes, centiemes, 0).trimmed();
}

} // namespace

class TstExporter : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;

    // kad-outil exporter on the data set, in-process; its standard output.
    QByteArray exporter(const QStringList& options, int* code) {
        QBuffer sortie, erreurs;
        sortie.open(QIODevice::WriteOnly);
        erreurs.open(QIODevice::WriteOnly);
        *code = ExecuterOutil(QStringList{"exporter", "--du", "02/03/2026", "--au", "15/03/2026"} + options,
                              m_d->kad().racine(), sortie, erreurs);
        if (*code != 0) qWarning("%s", erreurs.data().constData());
        return sortie.data();
    }

private slots:
    void init() {
        m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
        m_d = std::make_unique<DonneesTemp>();
        Dialogue::oublier();
        RemplirJeu(**m_d);
    }
    void cleanup() {
        m_d.reset();
        m_horloge.reset();
    }

    void champTexte_data() {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("champ");
        QTest::newRow("simple") << "DUPONT"
                                << "DUPONT";
        QTest::newRow("accents") << "Zoé"
                                 << "Zoé";
        QTest::newRow("point-virgule") << "A;B"
                                       << "\"A;B\"";
        QTest::newRow("guillemets") << "dit \"Jo\""
                                    << "\"dit \"\"Jo\"\"\"";
        QTest::newRow("fin de ligne") << "A\r\nB"
                                      << "\"A\r\nB\"";
        QTest::newRow("blanc devant") << " A"
                                      << "\" A\"";
        QTest::newRow("formule =") << "=SOMME(A1)"
                                   << "'=SOMME(A1)";
        QTest::newRow("formule +") << "+33 1"
                                   << "'+33 1";
        QTest::newRow("formule -") << "-2+3"
                                   << "'-2+3";
        QTest::newRow("formule @") << "@A1"
                                   << "'@A1";
        QTest::newRow("vide") << ""
                              << "";
    }
    void champTexte() {
        QFETCH(QString, valeur);
        QTEST(EcrivainCsv::Texte(valeur), "champ");
    }

    void duree_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("centiemes");
        QTest::addColumn<QString>("texte");
        QTest::newRow("8h30") << 510 << false << "8,30";
        QTest::newRow("8h30 en centièmes") << 510 << true << "8,50";
        QTest::newRow("7h58 en centièmes, tronqué") << 478 << true << "7,96";
        QTest::newRow("zéro") << 0 << false << "0,00";
        QTest::newRow("plus de 100 h") << 6030 << false << "100,30";
    }
    void duree() {
        QFETCH(int, minutes);
        QFETCH(bool, centiemes);
        QTEST(EcrivainCsv::Duree(minutes, centiemes), "texte");
    }

    void ecrivainEcritLeBomUneFois() {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        EcrivainCsv csv(b);
        QVERIFY(csv.ligne({"a", "b"}));
        QVERIFY(csv.ligne({"c"}));
        QCOMPARE(b.data(), Bom + "a;b\r\nc\r\n");
    }

    void ecritureRefusee() {
        QBuffer b; // not open: every write fails
        EcrivainCsv csv(b);
        QVERIFY(!csv.ligne({"a"}));
        QVERIFY(!csv.ok());
    }

    void csvOctetPourOctet_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("attendu");
        QTest::newRow("jour h.mm") << QStringList{}
                                   << Lignes({
                                          "Carte;Nom;Prénom;Matricule;Date;Total (h,mm)",
                                          "7;DUPONT;Jean;M0007;02/03/2026;7,58",
                                          "7;DUPONT;Jean;M0007;03/03/2026;8,00",
                                          "7;DUPONT;Jean;M0007;11/03/2026;8,30",
                                          "12;MARTIN;Paul;M0012;02/03/2026;7,58",
                                          "12;MARTIN;Paul;M0012;04/03/2026;8,00",
                                          "12;MARTIN;Paul;M0012;13/03/2026;3,00",
                                          "30;BERNARD;Luc;B0030;09/03/2026;4,00",
                                      });
        QTest::newRow("jour h.cc") << QStringList{"--par", "jour", "--centiemes"}
                                   << Lignes({
                                          "Carte;Nom;Prénom;Matricule;Date;Total (h,cc)",
                                          "7;DUPONT;Jean;M0007;02/03/2026;7,96",
                                          "7;DUPONT;Jean;M0007;03/03/2026;8,00",
                                          "7;DUPONT;Jean;M0007;11/03/2026;8,50",
                                          "12;MARTIN;Paul;M0012;02/03/2026;7,96",
                                          "12;MARTIN;Paul;M0012;04/03/2026;8,00",
                                          "12;MARTIN;Paul;M0012;13/03/2026;3,00",
                                          "30;BERNARD;Luc;B0030;09/03/2026;4,00",
                                      });
        QTest::newRow("semaine h.mm")
            << QStringList{"--par", "semaine"}
            << Lignes({
                   "Carte;Nom;Prénom;Matricule;Semaine;Année;Du;Au;Total normal (h,mm);Total arrondi (h,mm)",
                   "7;DUPONT;Jean;M0007;10;2026;02/03/2026;08/03/2026;15,58;16,00",
                   "7;DUPONT;Jean;M0007;11;2026;09/03/2026;15/03/2026;8,30;8,30",
                   "12;MARTIN;Paul;M0012;10;2026;02/03/2026;08/03/2026;15,58;15,45",
                   "12;MARTIN;Paul;M0012;11;2026;09/03/2026;15/03/2026;3,00;3,00",
                   "30;BERNARD;Luc;B0030;11;2026;09/03/2026;15/03/2026;4,00;4,00",
               });
        QTest::newRow("semaine h.cc")
            << QStringList{"--centiemes", "--par=semaine"}
            << Lignes({
                   "Carte;Nom;Prénom;Matricule;Semaine;Année;Du;Au;Total normal (h,cc);Total arrondi (h,cc)",
                   "7;DUPONT;Jean;M0007;10;2026;02/03/2026;08/03/2026;15,96;16,00",
                   "7;DUPONT;Jean;M0007;11;2026;09/03/2026;15/03/2026;8,50;8,50",
                   "12;MARTIN;Paul;M0012;10;2026;02/03/2026;08/03/2026;15,96;15,75",
                   "12;MARTIN;Paul;M0012;11;2026;09/03/2026;15/03/2026;3,00;3,00",
                   "30;BERNARD;Luc;B0030;11;2026;09/03/2026;15/03/2026;4,00;4,00",
               });
        QTest::newRow("periode h.mm") << QStringList{"--par", "periode"}
                                      << Lignes({
                                             "Carte;Nom;Prénom;Matricule;Du;Au;Total (h,mm)",
                                             "7;DUPONT;Jean;M0007;02/03/2026;15/03/2026;24,28",
                                             "12;MARTIN;Paul;M0012;02/03/2026;15/03/2026;18,58",
                                             "30;BERNARD;Luc;B0030;02/03/2026;15/03/2026;4,00",
                                         });
        QTest::newRow("periode h.cc") << QStringList{"--par", "periode", "--centiemes"}
                                      << Lignes({
                                             "Carte;Nom;Prénom;Matricule;Du;Au;Total (h,cc)",
                                             "7;DUPONT;Jean;M0007;02/03/2026;15/03/2026;24,46",
                                             "12;MARTIN;Paul;M0012;02/03/2026;15/03/2026;18,96",
                                             "30;BERNARD;Luc;B0030;02/03/2026;15/03/2026;4,00",
                                         });
    }
    void csvOctetPourOctet() {
        QFETCH(QStringList, options);
        int code = -1;
        const QByteArray csv = exporter(options, &code);
        QCOMPARE(code, 0);
        QTEST(csv, "attendu");
    }

    // A week cut by the period counts only its days within the period, as in the reports.
    void semaineCoupeeParLaPeriode() {
        ParametresRapport p = Parametres(6);
        p.dateDebut = D("03/03/2026");
        QList<LigneTotaux> lignes;
        QVERIFY(CalculerTotaux(**m_d, p, RegroupementTotaux::Semaine, &lignes));
        QCOMPARE(lignes.first().du, D("03/03/2026"));
        QCOMPARE(lignes.first().au, D("08/03/2026"));
        QCOMPARE(lignes.first().normal, 480);
        QCOMPARE(lignes.first().total, 480); // already a multiple of 15
    }

    void versUnFichier() {
        const QString chemin = m_d->kad().chemin("paie.csv");
        int code = -1;
        QVERIFY(exporter({"--par", "periode", "--fichier", chemin}, &code).isEmpty());
        QCOMPARE(code, 0);
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith(Bom + "Carte;Nom;"));
    }

    // A file that cannot be written is reported, and nothing half-written is left.
    void fichierImpossible() {
        const QString chemin = m_d->kad().chemin("absent/paie.csv");
        int code = -1;
        exporter({"--fichier", chemin}, &code);
        QCOMPARE(code, 4);
        QVERIFY(!QFile::exists(chemin));
    }

    void memesTotauxQueLesRapports_data() {
        QTest::addColumn<bool>("centiemes");
        QTest::newRow("h.mm") << false;
        QTest::newRow("h.cc") << true;
    }
    void memesTotauxQueLesRapports() {
        QFETCH(bool, centiemes);
        Donnees& d = **m_d;

        ParametresRapport six = Parametres(6);
        six.formatCentiemes = centiemes;
        const QList<PageRapport> pages6 = GenererRapport(d, six);
        QVERIFY(!pages6.isEmpty());
        QList<LigneTotaux> semaines;
        QVERIFY(CalculerTotaux(d, six, RegroupementTotaux::Semaine, &semaines));
        QStringList normaux, arrondis, employes;
        QMap<qint16, qint32> parEmploye;
        QList<qint16> ordre;
        for (const LigneTotaux& l : semaines) {
            normaux.append(Total(l.normal, centiemes));
            arrondis.append(Total(l.total, centiemes));
            if (!parEmploye.contains(l.carte)) ordre.append(l.carte);
            parEmploye[l.carte] += l.total;
        }
        for (qint16 carte : ordre)
            employes.append(Total(parEmploye[carte], centiemes));
        QCOMPARE(normaux, Valeurs(pages6, "Total normal de la semaine:"));
        QCOMPARE(arrondis, Valeurs(pages6, "Total arrondi de la semaine:"));
        QCOMPARE(employes, Valeurs(pages6, "Total général de:", true));

        ParametresRapport sept = Parametres(7);
        sept.formatCentiemes = centiemes;
        const QList<PageRapport> pages7 = GenererRapport(d, sept);
        QVERIFY(!pages7.isEmpty());
        QList<LigneTotaux> periode;
        QVERIFY(CalculerTotaux(d, sept, RegroupementTotaux::Periode, &periode));
        QStringList totaux;
        qint32 general = 0;
        for (const LigneTotaux& l : periode) {
            totaux.append(Total(l.total, centiemes));
            general += l.total;
        }
        QCOMPARE(totaux, Valeurs(pages7, "Du", true));
        QCOMPARE(QStringList{Total(general, centiemes)}, Valeurs(pages7, "Total général de l'édition:"));

        // By day: the day totals the detail lines of report 3 print.
        QList<LigneTotaux> jours;
        QVERIFY(CalculerTotaux(d, sept, RegroupementTotaux::Jour, &jours));
        qint32 somme = 0;
        for (const LigneTotaux& l : jours)
            somme += l.total;
        QCOMPARE(somme, general);
    }

    // The correction log: one line per day the grid wrote, the totals with the decimal comma;
    // --du and --au keep the changes made between them (the change below is made on 16/03).
    void journalDesCorrections_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("attendu");
        const char* entete = "Numéro;Date;Heure;Opérateur;Nature;Carte;Matricule;Nom;Prénom;Jour;"
                             "Ligne avant;Total avant (h,mm);Ligne après;Total après (h,mm)";
        QTest::newRow("tout") << QStringList{}
                              << Lignes({entete, "1;16/03/2026;10:30:00;marie;Correction;7;M0007;DUPONT;Jean;"
                                                 "02/03/2026;8.00-12.00 13.00-16.58;7,58;8.00-12.00 13.00-17.00;8,00"});
        QTest::newRow("avant le changement") << QStringList{"--du", "02/03/2026", "--au", "15/03/2026"}
                                             << Lignes({entete});
        QTest::newRow("depuis le changement") << QStringList{"--du", "16/03/2026"}
                                              << Lignes({entete, "1;16/03/2026;10:30:00;marie;Correction;7;M0007;DUPONT;"
                                                                 "Jean;02/03/2026;8.00-12.00 13.00-16.58;7,58;"
                                                                 "8.00-12.00 13.00-17.00;8,00"});
    }
    void journalDesCorrections() {
        QFETCH(QStringList, options);
        const QByteArray user = qgetenv("USER");
        qputenv("USER", "marie");
        {
            Donnees& d = **m_d;
            FichiersAcquis acquis(d, {&d.personnel, &d.pointval});
            QVERIFY(acquis.acquis());
            SemaineCorrection s(d);
            QVERIFY(s.choisirEmploye(7));
            s.chargerSemaine(D("02/03/2026"));
            QCOMPARE(s.saisir(1, 4, "17.00"), SaisieCellule::Acceptee);
            s.definirMode(ModeSauvegarde::Aucun);
            QCOMPARE(s.sauver(), IssueSauvegarde::Complete);
        }
        qputenv("USER", user);
        QBuffer sortie, erreurs;
        sortie.open(QIODevice::WriteOnly);
        erreurs.open(QIODevice::WriteOnly);
        const int code = ExecuterOutil(QStringList{"exporter", "--corrections"} + options, m_d->kad().racine(),
                                       sortie, erreurs);
        QCOMPARE(code, 0);
        QTEST(sortie.data(), "attendu");
    }

    void aucuneJournee() {
        int code = -1;
        QBuffer sortie, erreurs;
        sortie.open(QIODevice::WriteOnly);
        erreurs.open(QIODevice::WriteOnly);
        code = ExecuterOutil({"exporter", "--du", "01/01/2020", "--au", "31/01/2020"}, m_d->kad().racine(),
                             sortie, erreurs);
        QCOMPARE(code, 0);
        QCOMPARE(sortie.data(), Lignes({"Carte;Nom;Prénom;Matricule;Date;Total (h,mm)"}));
    }
};

QTEST_GUILESS_MAIN(TstExporter)
#include "tst_exporter.moc"
