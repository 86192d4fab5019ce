/*
 * Damages data files in three ways so tests can see how the application meets them, and bulk-fills
 * the day-record file. Endommager picks the damage from the enum; RemplirPointVal acquires
 * POINTVAL, writes inside a batch and then releases the file.
 */
#include "degats.h"

#include "store/donnees.h"
#include "store/sqlite.h"

#include <QFile>
#include <QRandomGenerator>

void Endommager(const QString& chemin, Degat degat) {
    switch (degat) {
    case Degat::AutreDisposition: {
        // The old file goes first, so the create flag makes a fresh database holding only an
        // unrelated table and one row.
        QFile::remove(chemin);
        int rc = SQLITE_OK;
        BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
        Executer(db.get(), QStringLiteral("CREATE TABLE clients (nom TEXT, ville TEXT)"));
        Executer(db.get(), QStringLiteral("INSERT INTO clients VALUES ('Dupont', 'Lyon')"));
        break;
    }
    case Degat::PagesEcrasees: {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadWrite)) return;
        // A fixed seed: the same bytes every run.
        QRandomGenerator alea(20080416);
        QByteArray octets(4096, Qt::Uninitialized);
        for (char& c : octets)
            c = char(alea.bounded(256));
        // The offset is half the file size rounded down to a multiple of 4096. For a 20480-byte
        // file, 10240 / 4096 * 4096 = 8192, so the block overwrites one aligned 4 KB span.
        f.seek((f.size() / 2) / 4096 * 4096);
        f.write(octets);
        break;
    }
    case Degat::PasUneBase: {
        QFile f(chemin);
        // Truncate drops the old content, leaving 200 copies of a plain sentence.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        for (int i = 0; i < 200; ++i)
            f.write("ceci n'est pas une base de données. ");
        break;
    }
    }
}

void RemplirPointVal(Donnees& donnees, int nombre) {
    donnees.acquerir(donnees.pointval);
    Table<POINTVAL>& pov = donnees.pointval;
    pov.commencerLot();
    for (int i = 0; i < nombre; ++i) {
        pov.tampon = POINTVAL{};
        // Cards cycle from 1 to 50 and the date moves on by one every 50 records. Record 49 is
        // card 50 on 75000 and record 50 is card 1 on 75001, so no card repeats a date.
        pov.tampon.CARTE = qint16(1 + i % 50);
        pov.tampon.NOM = QStringLiteral("Nom%1").arg(1 + i % 50);
        pov.tampon.MATRICULE = QString::number(1 + i % 50);
        pov.tampon.DATE = 75000 + i / 50;
        pov.tampon.viderPointages();
        pov.tampon.POINTAGE_ORIGINE[0] = 480;
        pov.tampon.POINTAGE_ORIGINE[1] = 720;
        pov.ajouter();
    }
    // Paired with commencerLot above, and done before the file is released.
    pov.viderLot();
    donnees.liberer(donnees.pointval);
}
