#include "donneestemp.h"
#include "employes.h"
#include "horlogefixe.h"
#include "punches/dates.h"
#include "serveuressai.h"
#include "store/fichiers.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <memory>

// Two stations are two processes (kad-station) working on one installation whose data live on
// the throw-away server the test command starts. Each step waits for the line a station writes
// when it gets there, never for time to pass.

namespace {

// Wednesday 16/04/2008: the week of 14/04/2008 to 20/04/2008.
const qint32 Lundi = DateSerie(14, 4, 2008);
const QString Moment = QStringLiteral("2008-04-16T10:00");

// A raw punch line: 0042,15/04/2008,08.00,03.
QByteArray Brut(int carte, const char* date, const char* heure, int terminal) {
    return QStringLiteral("%1,%2,%3,%4\r\n")
        .arg(carte, 4, 10, QLatin1Char('0'))
        .arg(QLatin1String(date), QLatin1String(heure))
        .arg(terminal, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QList<int> Pointages(const std::array<qint16, 20>& ligne) {
    QList<int> l;
    for (qint16 v : ligne)
        if (v != POINTAGE_VIDE) l.append(v);
    return l;
}

// One station: kad-station running one action on the installation.
class Station {
public:
    Station(const QString& racine, const QStringList& action) {
        m_processus.setProgram(QStringLiteral(KAD_STATION));
        m_processus.setArguments(QStringList{racine, Moment} + action);
        m_processus.setProcessChannelMode(QProcess::SeparateChannels);
        m_processus.setReadChannel(QProcess::StandardOutput);
        m_processus.start();
    }
    ~Station() {
        if (m_processus.state() != QProcess::NotRunning) {
            m_processus.kill();
            m_processus.waitForFinished();
        }
    }

    // The first line from here on that starts with debut; empty when the station ended first
    // (or after a minute, a station stuck where it should not be).
    QString attendre(const QString& debut) {
        for (;;) {
            while (m_processus.canReadLine()) {
                const QString ligne = QString::fromUtf8(m_processus.readLine()).chopped(1);
                m_lignes.append(ligne);
                if (ligne.startsWith(debut)) return ligne;
            }
            if (m_processus.state() == QProcess::NotRunning) return {};
            if (!m_processus.waitForReadyRead(60000) && !m_processus.canReadLine()) return {};
        }
    }
    // The station goes on past the step it waits at.
    void continuer() {
        m_processus.write("\n");
        m_processus.waitForBytesWritten();
    }
    // Waits for the end: its exit code, -1 when it crashed or was killed.
    int finir() {
        attendre(QStringLiteral("\x01")); // reads everything until the end
        m_processus.waitForFinished();
        return m_processus.exitStatus() == QProcess::NormalExit ? m_processus.exitCode() : -1;
    }
    void tuer() {
        ::kill(pid_t(m_processus.processId()), SIGKILL);
        m_processus.waitForFinished();
    }
    const QStringList& lignes() const { return m_lignes; }
    QString journal() const {
        return m_lignes.join(QLatin1Char('\n')) + QStringLiteral("\n--- stderr:\n") +
               QString::fromUtf8(const_cast<QProcess&>(m_processus).readAllStandardError());
    }

private:
    QProcess m_processus;
    QStringList m_lignes;
};

} // namespace

class TestStations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("KAD_ESSAI_PGHOST"))
            QFAIL("KAD_ESSAI_PGHOST unset: run through ctest, which starts the test server");
    }
    void init() {
        static int numero = 0;
        m_schema = QStringLiteral("stations_%1_%2").arg(QCoreApplication::applicationPid()).arg(++numero);
        m_horloge = std::make_unique<HorlogeFixe>(QDateTime(QDate(2008, 4, 16), QTime(10, 0)));
        m_d = std::make_unique<DonneesTemp>(TexteServeurConf(ConfigurationEssai(m_schema)));
        Donnees& d = **m_d;
        // Every file the stations use exists before they start, as in an installation at work.
        d.acquerir(d.personnel);
        d.acquerir(d.pointval);
        d.acquerir(d.correction);
        Ajouter(d, Employe(42, QStringLiteral("Martin")));
        Ajouter(d,
                AvecPointages(Employe(42, QStringLiteral("Martin")), Lundi, {480, 720}, Lignes::Toutes, 0));
        d.liberer(d.correction);
        d.liberer(d.pointval);
        d.liberer(d.personnel);
    }
    void cleanup() {
        m_d.reset();
        m_horloge.reset();
        Connexion c;
        c.choisirServeur(ConfigurationEssai(m_schema));
        QCOMPARE(
            c.executerPg(QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(m_schema).toUtf8().constData()),
            int(FichierOk));
    }

    // Both stations read the same employee, then both write him: the second is told that another
    // station changed him and is shown the first one's version, which stays on file.
    void memeEmployeDeuxStations_data() {
        QTest::addColumn<bool>("brut");
        QTest::addColumn<QString>("issue"); // what the second station is told
        QTest::newRow("fiche de l'employé")
            << false
            << "message Erreur en modification|Cet enregistrement a été modifié par une autre station.";
        QTest::newRow("moteur seul") << true << "code 89 Enregistrement modifié par une autre station";
    }
    void memeEmployeDeuxStations() {
        QFETCH(bool, brut);
        QFETCH(QString, issue);
        const QString mode = brut ? QStringLiteral("brut") : QString();
        QStringList actionA{"modifier", "42", "Durand"}, actionB{"modifier", "42", "Dubois"};
        if (brut) {
            actionA << mode;
            actionB << mode;
        }
        Station a(racine(), actionA), b(racine(), actionB);
        QVERIFY2(!a.attendre("lu").isEmpty(), qPrintable(a.journal()));
        QVERIFY2(!b.attendre("lu").isEmpty(), qPrintable(b.journal()));

        a.continuer();
        QCOMPARE(a.attendre(brut ? "code" : "resultat"), brut ? QStringLiteral("code 0 ") : "resultat 0");
        QCOMPARE(a.attendre("nom"), QStringLiteral("nom Durand"));
        QCOMPARE(a.finir(), 0);

        b.continuer();
        QCOMPARE(b.attendre(issue.section(QLatin1Char(' '), 0, 0)), issue);
        if (!brut) QCOMPARE(b.attendre("resultat"), QStringLiteral("resultat 2"));
        // The form shows the first station's version.
        QCOMPARE(b.attendre("nom"), QStringLiteral("nom Durand"));
        QCOMPARE(b.finir(), 0);

        Donnees& d = **m_d;
        const FichiersAcquis acquis(d, {&d.personnel, &d.pointval});
        QCOMPARE(CartesEmployes(d), QList<int>{42});
        d.personnel.tampon.CARTE = 42;
        QCOMPARE(d.personnel.lire(PER::K_CARTE), int(FichierOk));
        QCOMPARE(d.personnel.tampon.NOM, QStringLiteral("Durand"));
        // The update carried the first station's name into his day records, and only that one.
        if (!brut) QCOMPARE(Relire(d, 42, Lundi).NOM, QStringLiteral("Durand"));
    }

    // Station A imports punches while station B saves a corrected week of the same employee,
    // B's save landing before A's import or in the middle of it: A's punches are on the origin
    // and programme lines, B's correction on the user line, and the log holds B's change.
    void importEtCorrectionEnMemeTemps_data() {
        QTest::addColumn<bool>("sauveeAuMilieu");
        QTest::addColumn<QList<int>>("journalAvant"); // the user line the log saw before B's save
        QTest::newRow("saisie, import, sauvegarde") << false << QList<int>{480, 1020};
        QTest::newRow("import commencé, sauvegarde, import fini") << true << QList<int>{};
    }
    void importEtCorrectionEnMemeTemps() {
        QFETCH(bool, sauveeAuMilieu);
        QFETCH(QList<int>, journalAvant);
        {
            QFile brut(m_d->chemins().origine);
            QVERIFY(brut.open(QIODevice::WriteOnly | QIODevice::Truncate));
            brut.write(Brut(42, "14/04/2008", "13.00", 3) + Brut(42, "15/04/2008", "08.00", 3) +
                       Brut(42, "15/04/2008", "17.00", 4));
        }
        const QStringList correction{"corriger", "42", QString::number(Lundi), "2", "1", "9", "2", "2", "12"};
        Station a(racine(), {"importer"});
        QVERIFY2(!a.attendre("commence").isEmpty(), qPrintable(a.journal()));
        if (sauveeAuMilieu) {
            Station b(racine(), correction);
            QVERIFY2(!b.attendre("saisi").isEmpty(), qPrintable(b.journal()));
            b.continuer();
            QCOMPARE(b.attendre("sauve"), QStringLiteral("sauve 0"));
            QCOMPARE(b.finir(), 0);
            a.continuer();
            QCOMPARE(a.attendre("importe").section(' ', 3), QStringLiteral("0 1"));
            QCOMPARE(a.finir(), 0);
        } else {
            Station b(racine(), correction);
            QVERIFY2(!b.attendre("saisi").isEmpty(), qPrintable(b.journal()));
            a.continuer();
            QCOMPARE(a.attendre("importe").section(' ', 3), QStringLiteral("0 1"));
            QCOMPARE(a.finir(), 0);
            b.continuer();
            QCOMPARE(b.attendre("sauve"), QStringLiteral("sauve 0"));
            QCOMPARE(b.finir(), 0);
        }
        QVERIFY2(a.lignes().filter("message").isEmpty(), qPrintable(a.journal()));

        Donnees& d = **m_d;
        const FichiersAcquis acquis(d, {&d.personnel, &d.pointval, &d.correction});
        // Monday: only A touched it.
        const POINTVAL lundi = Relire(d, 42, Lundi);
        QCOMPARE(Pointages(lundi.POINTAGE_ORIGINE), (QList<int>{480, 720, 780}));
        QCOMPARE(Pointages(lundi.POINTAGE_PROGRAMME), (QList<int>{480, 720, 780}));
        QCOMPARE(Pointages(lundi.POINTAGE_UTILISATEUR), (QList<int>{480, 720, 780}));
        QCOMPARE(int(lundi.MODIF), 0);
        // Tuesday: both.
        const POINTVAL mardi = Relire(d, 42, Lundi + 1);
        QCOMPARE(mardi.DATE, Lundi + 1);
        QCOMPARE(mardi.NOM, QStringLiteral("Martin"));
        QCOMPARE(Pointages(mardi.POINTAGE_ORIGINE), (QList<int>{480, 1020}));
        QCOMPARE(Pointages(mardi.POINTAGE_PROGRAMME), (QList<int>{480, 1020}));
        QCOMPARE(Pointages(mardi.POINTAGE_UTILISATEUR), (QList<int>{540, 720}));
        QCOMPARE(int(mardi.TOTAL), 180);
        QCOMPARE(int(mardi.MODIF), 1);
        QCOMPARE(int(mardi.TERMINAL[0]), 3);
        QCOMPARE(int(mardi.TERMINAL[1]), 4);
        // One log entry, B's.
        QCOMPARE(d.correction.nombre(), qint64(1));
        d.correction.positionnerDebut();
        QCOMPARE(d.correction.suivant(), int(FichierOk));
        const CORRECTION& c = d.correction.tampon;
        QCOMPARE(int(c.NATURE), int(CORRECTION::Grille));
        QCOMPARE(c.JOUR, Lundi + 1);
        QCOMPARE(int(c.TOTAL_APRES), 180);
        QList<int> avant, apres;
        for (qint16 v : c.POINTAGE_AVANT)
            if (v != POINTAGE_VIDE) avant.append(v);
        for (qint16 v : c.POINTAGE_APRES)
            if (v != POINTAGE_VIDE) apres.append(v);
        QCOMPARE(avant, journalAvant);
        QCOMPARE(apres, (QList<int>{540, 720}));
    }

    // A purge needs the day records to itself: refused while another station has them open,
    // nothing deleted; done once that station let them go.
    void purgeRefuseePendantUneAutreStation() {
        Station a(racine(), {"tenir"});
        QVERIFY2(!a.attendre("ouvert").isEmpty(), qPrintable(a.journal()));
        {
            Station b(racine(), {"purger", QString::number(Lundi + 6)});
            QCOMPARE(b.attendre("purge"), QStringLiteral("purge -1"));
            QCOMPARE(b.finir(), 0);
        }
        Donnees& d = **m_d;
        d.acquerir(d.pointval);
        QCOMPARE(d.pointval.nombre(), qint64(1));
        d.liberer(d.pointval);

        a.continuer();
        QCOMPARE(a.finir(), 0);
        Station b(racine(), {"purger", QString::number(Lundi + 6)});
        QCOMPARE(b.attendre("purge"), QStringLiteral("purge 1"));
        QCOMPARE(b.finir(), 0);
    }

    // A station killed in the middle of a transaction: none of its rows stays, its locks go with
    // it, and the other station goes on, exclusive open included.
    void stationTueeEnPleineTransaction() {
        Station a(racine(), {"transaction", "42", QString::number(Lundi + 1), "5"});
        QVERIFY2(!a.attendre("en transaction").isEmpty(), qPrintable(a.journal()));
        {
            // While A lives, its open files keep an exclusive open out.
            Station b(racine(), {"exclusif"});
            QCOMPARE(b.attendre("exclusif"), QStringLiteral("exclusif %1").arg(int(AccesRefuse)));
            QCOMPARE(b.finir(), 0);
        }
        a.tuer();
        QCOMPARE(a.finir(), -1);
        {
            Donnees& d = **m_d;
            const FichiersAcquis acquis(d, {&d.pointval});
            QCOMPARE(d.pointval.nombre(), qint64(1));
        }

        // The other station writes one of the very days A was adding.
        Station b(racine(), {"corriger", "42", QString::number(Lundi), "3", "1", "7", "3", "2", "11"});
        QVERIFY2(!b.attendre("saisi").isEmpty(), qPrintable(b.journal()));
        b.continuer();
        QCOMPARE(b.attendre("sauve"), QStringLiteral("sauve 0"));
        QCOMPARE(b.finir(), 0);
        Station c(racine(), {"exclusif"});
        QCOMPARE(c.attendre("exclusif"), QStringLiteral("exclusif 0"));
        QCOMPARE(c.finir(), 0);

        Donnees& d = **m_d;
        const FichiersAcquis acquis(d, {&d.pointval});
        // Monday as before, Wednesday B's; the rest of A's days were never written.
        QCOMPARE(Pointages(Relire(d, 42, Lundi).POINTAGE_UTILISATEUR), (QList<int>{480, 720}));
        QCOMPARE(Pointages(Relire(d, 42, Lundi + 2).POINTAGE_UTILISATEUR), (QList<int>{420, 660}));
        QList<qint32> dates;
        d.pointval.positionnerCle(POV::K_CARTE_DATE);
        while (d.pointval.suivant() == FichierOk)
            dates.append(d.pointval.tampon.DATE);
        // B's week load made a record for each active day of the week, A's none.
        QList<qint32> attendues;
        for (int j = 0; j < 7; ++j)
            attendues.append(Lundi + j);
        QCOMPARE(dates, attendues);
    }

private:
    QString racine() const { return m_d->kad().racine(); }

    QString m_schema;
    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_d;
};

QTEST_GUILESS_MAIN(TestStations)
#include "tst_stations.moc"
