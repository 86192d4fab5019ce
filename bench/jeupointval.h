// A large day-record file for the store benchmarks, built once per run: a Kad installation
// whose six keyed files exist, PointVal.kdb holding n day records of 500 employees on
// consecutive days. The records are made in SQL from one written through the engine, with
// the keys built afterwards, so that a million of them take seconds rather than minutes.
#pragma once

#include "kadtemp.h"
#include "store/donnees.h"
#include "store/sqlite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The size asked on the command line ("--enregistrements=N"), taken out of argv before the
// benchmark library reads it.
inline int EnregistrementsDemandes(int* argc, char** argv, int defaut) {
    int n = defaut;
    int j = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], "--enregistrements=", 18) == 0)
            n = std::atoi(argv[i] + 18);
        else
            argv[j++] = argv[i];
    }
    *argc = j;
    return n > 0 ? n : defaut;
}

inline double SecondesDepuis(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

class JeuPointVal {
public:
    // onoffTest: the running flag left in ONOFF (1: the last run did not end normally).
    JeuPointVal(int enregistrements, qint32 dateAuto, int onoffTest) {
        const Chemins c = chemins();
        QDir().mkpath(c.data);
        {
            Donnees d(c);
            for (Fichier* f : d.fichiersReindex())
                d.acquerir(*f);
            d.onoff.tampon.TEST = quint8(onoffTest);
            d.onoff.ajouter();
            d.datesave.tampon.DATEAUTO = dateAuto;
            d.datesave.ajouter();
            POINTVAL& v = d.pointval.tampon;
            v = POINTVAL{};
            v.viderPointages();
            const qint16 heures[] = {478, 722, 781, 1021};
            for (int k = 0; k < 4; ++k)
                v.POINTAGE_ORIGINE[k] = heures[k];
            v.POINTAGE_PROGRAMME = v.POINTAGE_UTILISATEUR = v.POINTAGE_ORIGINE;
            v.TOTAL = 484;
            v.NUM_SEMAINE = 16;
            v.NUM_ANNEE = 2008;
            d.pointval.ajouter();
            for (Fichier* f : d.fichiersReindex())
                d.liberer(*f);
        }
        multiplier(c.pointval, enregistrements);
    }

    Chemins chemins() const { return Chemins::depuis(m_kad.racine()); }
    qint64 taille() const { return QFileInfo(chemins().pointval).size(); }

    // A fresh copy of the Data directory in `racine` (a directory named Kad).
    Chemins copier(const QString& racine) const {
        QDir(racine).removeRecursively();
        QDir().mkpath(racine);
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), chemins().data, racine});
        return Chemins::depuis(racine);
    }

private:
    static void executer(sqlite3* db, const QString& sql) {
        if (Executer(db, sql) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(sql), sqlite3_errmsg(db));
            std::exit(1);
        }
    }

    static void multiplier(const QString& chemin, int n) {
        int rc = 0;
        BaseSqlite db = OuvrirBase(chemin, SQLITE_OPEN_READWRITE, &rc);
        sqlite3_stmt* st = nullptr;
        QStringList noms, index;
        sqlite3_prepare_v2(db.get(),
                           "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql NOT NULL", -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            noms.append(ValeurColonne(st, 0).toString());
            index.append(ValeurColonne(st, 1).toString());
        }
        sqlite3_finalize(st);
        QStringList colonnes, valeurs;
        sqlite3_prepare_v2(db.get(), "SELECT name FROM pragma_table_info('POINTVAL') WHERE name <> '_id'", -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString c = ValeurColonne(st, 0).toString();
            colonnes.append('"' + c + '"');
            if (c == QLatin1String("CARTE"))
                valeurs.append(QStringLiteral("1 + i % 500"));
            else if (c == QLatin1String("DATE"))
                valeurs.append(QStringLiteral("75000 + i / 500"));
            else if (c == QLatin1String("NOM"))
                valeurs.append(QStringLiteral("'Nom' || (1 + i % 500)"));
            else if (c == QLatin1String("PRENOM"))
                valeurs.append(QStringLiteral("'Prénom' || (i % 37)"));
            else if (c == QLatin1String("MATRICULE"))
                valeurs.append(QStringLiteral("printf('%010d', 1 + i % 500)"));
            else
                valeurs.append("t.\"" + c + '"');
        }
        sqlite3_finalize(st);
        executer(db.get(), QStringLiteral("PRAGMA cache_size = -262144"));
        for (const QString& nom : noms)
            executer(db.get(), QStringLiteral("DROP INDEX \"%1\"").arg(nom));
        executer(db.get(), QStringLiteral("BEGIN"));
        executer(db.get(), QStringLiteral(
                               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO POINTVAL (%2) SELECT %3 FROM n, (SELECT * FROM POINTVAL "
                               "WHERE _id = 1) AS t")
                               .arg(n - 1)
                               .arg(colonnes.join(", "), valeurs.join(", ")));
        executer(db.get(), QStringLiteral("DELETE FROM POINTVAL WHERE _id = 1"));
        for (const QString& sql : index)
            executer(db.get(), sql);
        executer(db.get(), QStringLiteral("COMMIT"));
    }

    KadTemp m_kad;
};
