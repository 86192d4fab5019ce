#include "kadtemp.h"
#include "punches/archiveorigine.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Thrown from the step hook where the process would be killed.
struct Tue {};

QByteArray contenu(int generation) {
    return "0042,05/03/2008,07.58,03 generation " + QByteArray::number(generation) + "\r\n";
}

QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The history before the rotation: Origin00.txt to Origin<dernier>.txt.
void preparer(const Chemins& c, int dernier) {
    QDir(c.data).removeRecursively();
    QDir().mkpath(c.data);
    for (int k = 0; k <= dernier; ++k) {
        QFile f(c.origineGeneration(k));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu(k));
    }
}

// One pass of the rotation, killed before step `arret` (-1: never).
bool passe(const Chemins& c, int arret) {
    try {
        return DecalerGenerations(c, nullptr, [&](int pas) {
            if (pas == arret) throw Tue{};
        });
    } catch (const Tue&) {
        return false;
    }
}

// After a complete rotation: Origin00.txt is gone, Origin01.txt onwards hold the former
// generations, each once and in order, and the oldest of a full history is dropped.
void verifier(const Chemins& c, int dernier) {
    QVERIFY(!QFile::exists(c.origineGeneration(0)));
    const int garde = std::min(dernier, GENERATIONS_ORIGINE - 1);
    for (int k = 1; k <= GENERATIONS_ORIGINE; ++k) {
        const QByteArray attendu = k - 1 <= garde ? contenu(k - 1) : QByteArray("<absent>");
        QVERIFY2(lire(c.origineGeneration(k)) == attendu, qPrintable(QStringLiteral("Origin%1").arg(k)));
    }
    QCOMPARE(QDir(c.data).entryList(QDir::Files).size(), garde + 1);
}

} // namespace

class TstArchiveOrigine : public QObject {
    Q_OBJECT

private slots:
    void rotationComplete_data() {
        QTest::addColumn<int>("dernier");
        QTest::newRow("Origin00 seul") << 0;
        QTest::newRow("Origin00 à Origin05") << 5;
        QTest::newRow("Origin00 à Origin50") << 50;
    }
    void rotationComplete() {
        QFETCH(int, dernier);
        KadTemp kad;
        const Chemins c = Chemins::depuis(kad.racine());
        preparer(c, dernier);
        QVERIFY(DecalerGenerations(c));
        verifier(c, dernier);
        if (QTest::currentTestFailed()) return;
    }

    // The process killed before each step of the rotation (the deletion of Origin50.txt, then
    // each rename), then the rotation done again: no generation lost or doubled. On the short
    // history a second kill during the second pass, at each of its steps, changes nothing either.
    void rotationTueeReprise_data() {
        QTest::addColumn<int>("dernier");
        QTest::addColumn<int>("arret");
        for (int dernier : {5, 50}) {
            const int pas = dernier == 50 ? 51 : dernier + 1;
            for (int arret = 0; arret < pas; ++arret)
                QTest::addRow("Origin00 à Origin%02d, tuée au pas %d", dernier, arret) << dernier << arret;
        }
    }
    void rotationTueeReprise() {
        QFETCH(int, dernier);
        QFETCH(int, arret);
        KadTemp kad;
        const Chemins c = Chemins::depuis(kad.racine());
        preparer(c, dernier);
        QVERIFY(!passe(c, arret));
        QVERIFY(DecalerGenerations(c));
        verifier(c, dernier);
        if (QTest::currentTestFailed()) return;

        for (int second = 0; dernier < GENERATIONS_ORIGINE; ++second) {
            preparer(c, dernier);
            QVERIFY(!passe(c, arret));
            const bool fini = passe(c, second);
            QVERIFY(DecalerGenerations(c));
            verifier(c, dernier);
            if (QTest::currentTestFailed()) return;
            if (QTest::currentTestFailed()) return;
            if (fini) break;
        }
    }

    // A generation missing for another reason is never filled by deleting an older one.
    void generationManquanteComblee() {
        KadTemp kad;
        const Chemins c = Chemins::depuis(kad.racine());
        preparer(c, 50);
        QVERIFY(QFile::remove(c.origineGeneration(27)));
        QVERIFY(DecalerGenerations(c));
        QVERIFY(!QFile::exists(c.origineGeneration(0)));
        for (int k = 1; k <= 27; ++k)
            QCOMPARE(lire(c.origineGeneration(k)), contenu(k - 1));
        for (int k = 28; k <= 50; ++k)
            QCOMPARE(lire(c.origineGeneration(k)), contenu(k));
    }
};

QTEST_GUILESS_MAIN(TstArchiveOrigine)
#include "tst_archiveorigine.moc"
