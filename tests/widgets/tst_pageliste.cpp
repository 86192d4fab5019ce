/*
 * Qt Test suite for the paged list widget PageListeDe, fed by LecteurMemoire, an in-memory reader
 * over sorted card numbers bound to a temporary personnel table. ListeEssai fixes the geometry so
 * exactly five rows fit, so wheel notches, clicks and keys map to known rows. Each test opens a
 * list over cards 1 to n with ouvrir(), which also loads the first page, then checks the visible
 * cards and the chosen row. Wheel scrolling, clicks outside rows, a read failure while paging,
 * removing the chosen row and the always-shown scroll bar are covered.
 */
#include "donneestemp.h"
#include "widgets/pageliste.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

namespace {

struct LigneEssai {
    PERSONNEL per;
    // Built from the card number, so a position's id equals its card.
    Position position;
};

// Rows held in memory: the cards in order, each at the position of its number. A read that
// reaches the card `carteEnEchec` fails there with code 32, as a locked file would.
class LecteurMemoire : public LecteurPages<LigneEssai> {
public:
    explicit LecteurMemoire(Table<PERSONNEL>& table)
        : LecteurPages(table) {}
    int cle() const override { return PER::K_CARTE; }

    QList<int> cartes;
    int carteEnEchec = 0;

protected:
    // Finds a start index and direction for each Depart, then copies up to n cards into lignes in
    // reading order, so backward reads append in descending order.
    int lire(Depart depart, const Position& p, int n, Page* lignes) override {
        const auto premierAuMoins = [&](qint64 carte) {
            // Index of the first card not below the given one; needs cartes sorted ascending, as
            // DeUnA produces.
            return qsizetype(std::lower_bound(cartes.begin(), cartes.end(), carte) - cartes.begin());
        };
        qsizetype i = 0;
        int pas = 1;
        switch (depart) {
        case Depart::Debut:
            break;
        case Depart::Fin:
            i = cartes.size() - 1;
            pas = -1;
            break;
        case Depart::DepuisInclus:
            // Reading from a card that is not held fails with CleAbsente.
            if (!cartes.contains(int(p.id))) return CleAbsente;
            i = premierAuMoins(p.id);
            break;
        case Depart::Apres:
            i = premierAuMoins(p.id + 1);
            break;
        case Depart::Avant:
            // One before the first card not below p.id: over 1 to 30 with p.id 4 this is index 2,
            // card 3, then walking down.
            i = premierAuMoins(p.id) - 1;
            pas = -1;
            break;
        case Depart::Cle:
            // Starts from the card in the table's buffer, as a key search would.
            i = premierAuMoins(m_table.tampon.CARTE);
            break;
        }
        for (int lues = 0; lues < n && i >= 0 && i < cartes.size(); ++lues, i += pas) {
            // Rows read before the failing card stay in lignes.
            if (cartes[i] == carteEnEchec) return FichierVerrouille;
            ++m_lus;
            PERSONNEL per;
            per.CARTE = qint16(cartes[i]);
            lignes->append({per, Position{cartes[i]}});
        }
        return FichierOk;
    }
};

class EchelleEssai : public EchelleChamp<PERSONNEL> {
public:
    EchelleEssai() = default;
    // The int argument is ignored; the scale runs over CARTE between the first and last records.
    EchelleEssai(int, const PERSONNEL& premier, const PERSONNEL& dernier)
        : EchelleChamp(&PERSONNEL::CARTE, premier, dernier) {}
};

// Five rows of 20 pixels under a header of 10.
class ListeEssai : public PageListeDe<LigneEssai, EchelleEssai> {
public:
    ListeEssai(LecteurMemoire& lecteur, bool barreSiBesoin)
        : PageListeDe(lecteur, barreSiBesoin ? Barre::SiBesoin : Barre::Toujours, nullptr) {
        // 10 + 5 * 20 + 5 = 115 pixels: five full rows with 5 pixels to spare, never a sixth.
        resize(200, 10 + 5 * 20 + 5);
    }
    int hauteurLigne() const override { return 20; }
    int hauteurEntete() const override { return 10; }

    QList<int> cartes() const {
        QList<int> r;
        for (const LigneEssai& l : page())
            r << l.per.CARTE;
        return r;
    }
    // 0 when nothing is chosen; cards start at 1, so 0 is never a real card.
    int carteChoisie() const { return choisie() ? choisie()->per.CARTE : 0; }

protected:
    void peindreEntete(QPainter&, int) override {}
    void peindreLigne(QPainter& p, int ligne, const QRect& zone, bool) override {
        p.drawText(zone, QString::number(page()[ligne].per.CARTE));
    }
};

// DeUnA(3) gives {1, 2, 3}.
QList<int> DeUnA(int n) {
    QList<int> r;
    for (int c = 1; c <= n; ++c)
        r << c;
    return r;
}

} // namespace

class TestPageListe : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void molette_data();
    void molette();
    void clics();
    void lectureEchoueeEnDefilant();
    void retraitDeLaLigneChoisie_data();
    void retraitDeLaLigneChoisie();
    void barreToujoursLa_data();
    void barreToujoursLa();

private:
    // A shown list over cards 1 to n, loaded from the first row.
    ListeEssai* ouvrir(int n, bool barreSiBesoin = false);

    // cleanup destroys list, reader, then data, the reverse of construction, since the list uses
    // the reader and the reader the table.
    std::unique_ptr<DonneesTemp> m_d;
    std::unique_ptr<LecteurMemoire> m_lecteur;
    std::unique_ptr<ListeEssai> m_liste;
};

void TestPageListe::init() {
    m_d = std::make_unique<DonneesTemp>();
    m_lecteur = std::make_unique<LecteurMemoire>((**m_d).personnel);
}

void TestPageListe::cleanup() {
    m_liste.reset();
    m_lecteur.reset();
    m_d.reset();
}

ListeEssai* TestPageListe::ouvrir(int n, bool barreSiBesoin) {
    m_lecteur->cartes = DeUnA(n);
    m_liste = std::make_unique<ListeEssai>(*m_lecteur, barreSiBesoin);
    m_liste->show();
    m_liste->premierePage();
    return m_liste.get();
}

void TestPageListe::molette_data() {
    QTest::addColumn<bool>("depuisLaFin");
    QTest::addColumn<int>("choisie"); // row chosen before the wheel turns
    QTest::addColumn<int>("crans");   // towards the user: rows move up
    QTest::addColumn<int>("premiere");
    QTest::addColumn<int>("carte");
    // A notch scrolls three rows: card 5 stays in view and stays chosen, and when the chosen card
    // 1 leaves the top, the first visible card 4 is chosen. The last page is 26 to 30: two notches
    // up show 20 to 24 and choose 24, the last visible, because card 30 left below.
    QTest::newRow("la ligne choisie reste en vue") << false << 4 << 1 << 4 << 5;
    QTest::newRow("la ligne choisie sortie: la première") << false << 0 << 1 << 4 << 4;
    QTest::newRow("rien avant la première") << false << 2 << -1 << 1 << 3;
    QTest::newRow("deux crans depuis la fin") << true << 4 << -2 << 20 << 24;
    QTest::newRow("rien après la dernière") << true << 0 << 1 << 26 << 26;
}

void TestPageListe::molette() {
    QFETCH(bool, depuisLaFin);
    QFETCH(int, choisie);
    QFETCH(int, crans);
    QFETCH(int, premiere);
    QFETCH(int, carte);
    ListeEssai* l = ouvrir(30);
    QCOMPARE(l->lignesVisibles(), 5);
    if (depuisLaFin) l->dernierePage();
    l->selectionner(choisie);
    // The vertical delta is -120 per notch, so positive crans moves rows up.
    QWheelEvent e(QPointF(50, 50), l->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120 * crans), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(l, &e);
    QCOMPARE(l->cartes().first(), premiere);
    QCOMPARE(l->cartes().size(), 5);
    QCOMPARE(l->carteChoisie(), carte);
}

void TestPageListe::clics() {
    ListeEssai* l = ouvrir(3);
    int modifications = 0;
    connect(l, &PageListe::modifierDemande, this, [&] { ++modifications; });
    // y = 10 + 2 * 20 + 5 = 55 falls in the third row, index 2.
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(50, 10 + 2 * 20 + 5));
    QCOMPARE(l->indiceSelection(), 2);
    // Neither the header nor the blank under the last row chooses anything.
    for (int y : {5, 10 + 3 * 20 + 5}) {
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(50, y));
        QTest::mouseDClick(l, Qt::LeftButton, {}, QPoint(50, y));
        QCOMPARE(l->indiceSelection(), 2);
    }
    // Double-clicks outside the rows send no modifierDemande.
    QCOMPARE(modifications, 0);
}

void TestPageListe::lectureEchoueeEnDefilant() {
    ListeEssai* l = ouvrir(30);
    // Set after the first page is loaded, so only later reads reach card 8.
    m_lecteur->carteEnEchec = 8;
    QList<ErreurFichier> erreurs;
    connect(l, &PageListe::erreurLecture, this, [&](const ErreurFichier& e) { erreurs << e; });
    QTest::keyClick(l, Qt::Key_PageDown);
    // From the first page, PageDown chooses card 5, the last visible one, without reading.
    QCOMPARE(l->carteChoisie(), 5);
    QVERIFY(erreurs.isEmpty());
    // The next page stops at card 8: the list shows the rows read before it, the last chosen.
    QTest::keyClick(l, Qt::Key_PageDown);
    QCOMPARE(erreurs.size(), 1);
    QCOMPARE(erreurs[0].code, int(FichierVerrouille));
    QCOMPARE(erreurs[0].texte, TexteErreurFichier(FichierVerrouille));
    // Cards 6 and 7 were read before 8 failed: the page is the five rows ending at 7.
    QCOMPARE(l->cartes(), QList<int>({3, 4, 5, 6, 7}));
    QCOMPARE(l->carteChoisie(), 7);
}

void TestPageListe::retraitDeLaLigneChoisie_data() {
    QTest::addColumn<int>("cartes");
    QTest::addColumn<bool>("depuisLaFin");
    QTest::addColumn<int>("choisie");
    QTest::addColumn<QList<int>>("restent");
    QTest::addColumn<int>("carte");
    QTest::newRow("la première en haut") << 30 << false << 0 << QList<int>{2, 3, 4, 5, 6} << 2;
    QTest::newRow("la dernière du fichier") << 30 << true << 4 << QList<int>{25, 26, 27, 28, 29} << 29;
    // With the only card removed the list is empty: carte 0 is not in restent, so indexOf gives
    // -1, the expected index.
    QTest::newRow("la seule") << 1 << false << 0 << QList<int>{} << 0;
}

void TestPageListe::retraitDeLaLigneChoisie() {
    QFETCH(int, cartes);
    QFETCH(bool, depuisLaFin);
    QFETCH(int, choisie);
    QFETCH(QList<int>, restent);
    QFETCH(int, carte);
    ListeEssai* l = ouvrir(cartes);
    if (depuisLaFin) l->dernierePage();
    l->selectionner(choisie);
    // The card leaves the reader first, so the reload done by retirerSelection cannot find it.
    m_lecteur->cartes.removeOne(l->carteChoisie());
    l->retirerSelection();
    QCOMPARE(l->cartes(), restent);
    QCOMPARE(l->carteChoisie(), carte);
    QCOMPARE(l->indiceSelection(), int(restent.indexOf(carte)));
}

void TestPageListe::barreToujoursLa_data() {
    QTest::addColumn<int>("cartes");
    QTest::addColumn<bool>("active");
    QTest::newRow("vide") << 0 << false;
    // With Barre::Toujours, the default in ouvrir, the bar is shown even with nothing to scroll,
    // and only an empty list disables it.
    QTest::newRow("tout tient") << 3 << true;
}

void TestPageListe::barreToujoursLa() {
    QFETCH(int, cartes);
    QFETCH(bool, active);
    ListeEssai* l = ouvrir(cartes);
    QVERIFY(!l->barre()->isHidden());
    QCOMPARE(l->barre()->isEnabled(), active);
}

QTEST_MAIN(TestPageListe)
#include "tst_pageliste.moc"
