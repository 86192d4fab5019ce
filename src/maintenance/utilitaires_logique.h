#pragma once

#include "store/dialogue.h"
#include "store/sauvegarde.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Donnees;
struct Chemins;

// What the utilities window does, without the window: the purge of old day records, the manual
// backup and the panel texts.

// Oldest purge date allowed on `aujourdhui`: the Sunday of the week holding the day 100 days
// before, so that at least 94 days of history remain.
qint32 LimitePurge(qint32 aujourdhui);
// The Sunday of the chosen week, brought back to the limit when it falls after it.
qint32 DatePurgeChoisie(int semaine, int annee, qint32 limite);
// "Sem.: " then the week right-aligned in two positions, "/" and the year: "Sem.:  3/2008".
QString TexteSemainePurge(qint32 date);

// What the line under the purge buttons says: the chosen week was later than the limit and was
// brought back to it; what "Confirmer" will delete.
QString AvisSemaineRamenee(qint32 limite);
QString AvisConfirmerPurge(qint32 datePurge);

QString TextePurge();
// Appended to the purge text once the purge has run.
QString TextePurgeRealisee(qint32 datePurge);
// The backup text on opening, naming the installation's backup directories and ending with the
// day of the last manual backup (0: never made).
QString TexteSauvegarde(const Chemins& chemins, qint32 dateManu);
// The backup text once the manual backup has run.
QString TexteSauvegardeFaite(const Chemins& chemins, qint32 dateManu);
QString TexteIndexage();
// Appended to the re-index text once the re-index has run.
QString TexteIndexageRealise();

// Deletes every day record dated on or before `datePurge`, reading the file once in its own
// order with buffered writing. POINTVAL must be free for exclusive use: when it is held
// elsewhere (this session included) nothing is deleted and the result is -1; otherwise the
// number of records deleted.
qint64 PurgerPointages(Donnees& donnees, qint32 datePurge);

// Copies the four keyed files, the correction log and the raw punch files Origin00.txt to
// Origin50.txt from Data into SaveManu, then, once every copy is on the disk, sets DAT:DATEMANU
// to `aujourdhui`. Missing files are skipped. A damaged keyed file keeps its earlier copy and is
// reported to the operator, and so are copies that fail; either leaves DAT:DATEMANU as it was
// (*complete false). Returns the names copied.
QStringList SauvegardeManuelle(Donnees& donnees, qint32 aujourdhui, bool* complete = nullptr);
// Copies that failed: which files, where, and that the backup's date was kept.
MessageBoite MessageSauvegardeIncomplete(const QList<CopieRefusee>& echouees, const QString& repertoire);
// The backup text once a backup could not be completed: the date of the last complete one.
QString TexteSauvegardeIncomplete(const Chemins& chemins, qint32 dateManu);
