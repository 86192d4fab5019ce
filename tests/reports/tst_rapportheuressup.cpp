// The report of overtime per week: its totals against sums the test works out on its own, and
// the weeks at the thresholds.
#include "employes.h"
#include "essai.h"
#include "jeurapports.h"
#include "punches/dates.h"
#include "reports/executionrapport.h"
#include "reports/sortesrapport.h"

#include <QTest>
#include <map>

namespace {

// Monday of ISO week 10 of 2026; the report covers weeks 10 to 12.
const qint32 Lundi10 = DateSerie(2, 3, 2026);

// One day of `minutes` worked from 8:00.
POINTVAL Jour(const PERSONNEL& per, qint32 date, int minutes) {
    return AvecPointages(per, date, {480, 480 + minutes});
}

// "35.00" (hours.minutes) to minutes.
int Minutes(const QString& texte) {
    const QStringList p = texte.trimmed().split(u'.');
    return p.value(0).toInt() * 60 + p.value(1).toInt();
}

struct Parts {
    int normales = 0, bande1 = 0, bande2 = 0, total = 0;
    bool operator==(const Parts&) const = default;
};

// The split written out again from its definition, to check the report against.
Parts Attendu(int semaine, int seuil, int bande) {
    Parts p;
    p.normales = std::min(semaine, seuil);
    p.bande1 = std::clamp(semaine - seuil, 0, bande);
    p.bande2 = std::max(semaine - seuil - bande, 0);
    p.total = semaine;
    return p;
}

Parts Lue(const QStringList& champs) {
    const qsizetype n = champs.size();
    return {Minutes(champs[n - 4]), Minutes(champs[n - 3]), Minutes(champs[n - 2]), Minutes(champs[n - 1])};
}

} // namespace

class TestRapportHeuresSup : public EssaiInstallation {
    Q_OBJECT

public:
    TestRapportHeuresSup()
        : EssaiInstallation(QDateTime(QDate(2026, 3, 23), QTime(9, 0))) {}

private slots:
    void totauxContreUneSommeIndependante_data();
    void totauxContreUneSommeIndependante();
    void semainesAuxSeuils();
    void dansLaListeDesSortes();

private:
    void preparer() override;
    void terminer() override;
    void parametres(int seuil, int bande, int taux1, int taux2);
    // Card -> week -> the minutes of each day put in for it.
    std::map<int, std::map<int, QList<int>>> m_jours;
    std::map<int, QString> m_arrondi;
    std::map<int, int> m_seuilPropre;
    QString pages();
};

void TestRapportHeuresSup::preparer() {
    Donnees& d = this->d();
    d.acquerir(d.personnel);
    d.acquerir(d.pointval);
    m_jours.clear();
    // Card 1 rounds his weeks up to 15 minutes; card 2 works part-time, 24 h; card 3 has day
    // records but no employee record left (installation's threshold, no rounding).
    PERSONNEL un = Employe(1, QStringLiteral("ARNAUD"), QStringLiteral("Léa"), QStringLiteral("M1"));
    un.ARRONDI_SEMAINE = QStringLiteral("+15");
    PERSONNEL deux = Employe(2, QStringLiteral("BLANC"), QStringLiteral("Tom"), QStringLiteral("M2"));
    deux.SEUIL_HEBDO = 24 * 60;
    const PERSONNEL trois = Employe(3, QStringLiteral("CARON"), QStringLiteral("Max"), QStringLiteral("M3"));
    Ajouter(d, un);
    Ajouter(d, deux);
    m_arrondi = {{1, un.ARRONDI_SEMAINE}, {2, QStringLiteral("000")}, {3, QStringLiteral("000")}};
    m_seuilPropre = {{1, 0}, {2, deux.SEUIL_HEBDO}, {3, 0}};
    const auto semaine = [&](const PERSONNEL& per, int numero, const QList<int>& minutes) {
        const qint32 lundi = Lundi10 + 7 * (numero - 10);
        for (qsizetype j = 0; j < minutes.size(); ++j)
            Ajouter(d, Jour(per, lundi + qint32(j), minutes[j]));
        m_jours[per.CARTE][numero] = minutes;
    };
    // 45 h 25, rounded to 45 h 30; 35 h exactly; 43 h 01, rounded to 43 h 15.
    semaine(un, 10, {545, 545, 545, 545, 545});
    semaine(un, 11, {420, 420, 420, 420, 420});
    semaine(un, 12, {540, 540, 540, 540, 421});
    // 24 h, 24 h 01 and 32 h 01 against his 24 h.
    semaine(deux, 10, {480, 480, 480});
    semaine(deux, 11, {480, 480, 481});
    semaine(deux, 12, {480, 480, 480, 481});
    // 34 h 59 and 40 h.
    semaine(trois, 10, {420, 420, 420, 420, 419});
    semaine(trois, 11, {480, 480, 480, 480, 480});
}

void TestRapportHeuresSup::terminer() {
    Donnees& d = this->d();
    d.liberer(d.pointval);
    d.liberer(d.personnel);
}

void TestRapportHeuresSup::parametres(int seuil, int bande, int taux1, int taux2) {
    Donnees& d = this->d();
    d.acquerir(d.parametre);
    PARAMETRE p;
    p.SEUIL_HEBDO = qint16(seuil);
    p.BANDE1_DUREE = qint16(bande);
    p.BANDE1_TAUX = quint8(taux1);
    p.BANDE2_TAUX = quint8(taux2);
    d.parametre.tampon = p;
    QCOMPARE(d.parametre.ajouter(), int(FichierOk));
    d.liberer(d.parametre);
}

QString TestRapportHeuresSup::pages() {
    ParametresRapport p;
    p.sorte = SorteRapport::HeuresSupplementaires;
    p.titre = Texte(p.sorte);
    p.carteDebut = 1;
    p.carteFin = 9999;
    p.dateDebut = Lundi10;
    p.dateFin = Lundi10 + 20;
    return LignesDesPages(GenererRapport(d(), p));
}

void TestRapportHeuresSup::totauxContreUneSommeIndependante_data() {
    QTest::addColumn<int>("seuil");
    QTest::addColumn<int>("bande");
    QTest::addColumn<int>("taux1");
    QTest::addColumn<int>("taux2");
    QTest::newRow("35 h, 8 h at 25 %, then 50 %") << 35 * 60 << 8 * 60 << 25 << 50;
    QTest::newRow("39 h, 4 h at 10 %, then 20 %") << 39 * 60 << 4 * 60 << 10 << 20;
    QTest::newRow("no first band") << 35 * 60 << 0 << 0 << 100;
}

// Every week line, every employee's period and the edition against the test's own sums: each
// week's days added and rounded, split from the definition, then added up.
void TestRapportHeuresSup::totauxContreUneSommeIndependante() {
    QFETCH(int, seuil);
    QFETCH(int, bande);
    QFETCH(int, taux1);
    QFETCH(int, taux2);
    parametres(seuil, bande, taux1, taux2);
    const QStringList lignes = pages().split(u'\n');

    QStringList entetes;
    QList<Parts> semaines, periodes, edition;
    for (const QString& l : lignes) {
        const QStringList champs = l.split(QStringLiteral(" | "));
        if (l.startsWith(QStringLiteral("Seuil hebdomadaire:"))) entetes.append(l);
        if (l.startsWith(QStringLiteral("Semaine:"))) semaines.append(Lue(champs));
        if (l.startsWith(QStringLiteral("Total de la période:"))) periodes.append(Lue(champs));
        if (l.startsWith(QStringLiteral("Total général de l'édition:"))) edition.append(Lue(champs));
    }

    QList<Parts> semainesAttendues, periodesAttendues;
    Parts editionAttendue;
    QStringList entetesAttendus;
    for (const auto& [carte, parSemaine] : m_jours) {
        const int seuilEmploye = m_seuilPropre[carte] > 0 ? m_seuilPropre[carte] : seuil;
        entetesAttendus.append(
            QStringLiteral("Seuil hebdomadaire: | %1.%2 | Normales | +%3 % | +%4 % | Total")
                .arg(seuilEmploye / 60)
                .arg(seuilEmploye % 60, 2, 10, QChar(u'0'))
                .arg(taux1)
                .arg(taux2));
        Parts periode;
        for (const auto& [numero, jours] : parSemaine) {
            int somme = 0;
            for (int m : jours)
                somme += m;
            if (m_arrondi[carte] == QLatin1String("+15") && somme % 15 != 0) somme += 15 - somme % 15;
            const Parts s = Attendu(somme, seuilEmploye, bande);
            semainesAttendues.append(s);
            for (Parts* cumul : {&periode, &editionAttendue}) {
                cumul->normales += s.normales;
                cumul->bande1 += s.bande1;
                cumul->bande2 += s.bande2;
                cumul->total += s.total;
            }
        }
        periodesAttendues.append(periode);
    }
    QCOMPARE(entetes, entetesAttendus);
    QCOMPARE(semaines.size(), semainesAttendues.size());
    for (qsizetype i = 0; i < semaines.size(); ++i) {
        QCOMPARE(semaines[i], semainesAttendues[i]);
        QCOMPARE(semaines[i].normales + semaines[i].bande1 + semaines[i].bande2, semaines[i].total);
    }
    QCOMPARE(periodes, periodesAttendues);
    QCOMPARE(edition, QList<Parts>{editionAttendue});
}

// The usual rules, week by week, worked out by hand.
void TestRapportHeuresSup::semainesAuxSeuils() {
    const QString texte = pages();
    for (const char* ligne : {
             // ARNAUD: 45 h 30 rounded, 35 h, 43 h 15 rounded.
             "Semaine: | 10 | / | 2026 | 35.00 | 8.00 | 2.30 | 45.30",
             "Semaine: | 11 | / | 2026 | 35.00 | 0.00 | 0.00 | 35.00",
             "Semaine: | 12 | / | 2026 | 35.00 | 8.00 | 0.15 | 43.15",
             "Total de la période: | 105.00 | 16.00 | 2.45 | 123.45",
             // BLANC, 24 h a week: 24 h, 24 h 01, 32 h 01.
             "Semaine: | 10 | / | 2026 | 24.00 | 0.00 | 0.00 | 24.00",
             "Semaine: | 11 | / | 2026 | 24.00 | 0.01 | 0.00 | 24.01",
             "Semaine: | 12 | / | 2026 | 24.00 | 8.00 | 0.01 | 32.01",
             // CARON, without an employee record: 34 h 59, 40 h.
             "Semaine: | 10 | / | 2026 | 34.59 | 0.00 | 0.00 | 34.59",
             "Semaine: | 11 | / | 2026 | 35.00 | 5.00 | 0.00 | 40.00",
             "Total général de: | 3 | CARON | Max",
             "Total général de l'édition: | 246.59 | 29.01 | 2.46 | 278.46",
         })
        QVERIFY2(texte.split(u'\n').contains(QString::fromUtf8(ligne)),
                 qPrintable(QString::fromUtf8(ligne) + "\n" + texte));
}

void TestRapportHeuresSup::dansLaListeDesSortes() {
    const DefinitionRapport& d = Definition(SorteRapport::HeuresSupplementaires);
    QCOMPARE(Numero(d.sorte), 9);
    QCOMPARE(d.limite, LimitePeriode::CinqSemaines);
    QCOMPARE(d.procedure, QStringLiteral("HeuresSupplementaires"));
}

QTEST_GUILESS_MAIN(TestRapportHeuresSup)
#include "tst_rapportheuressup.moc"
