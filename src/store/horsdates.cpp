/*
 * Appends punch lines that the file does not yet hold. It reads every existing line, trimmed, into
 * a set, then builds all the new trimmed Latin-1 lines, each ending in CR LF. These are written in
 * a single write at the end of the file, then flushed and synced to disk.
 */
#include "store/horsdates.h"

#include <QFile>
#include <QSet>
#include <unistd.h>

bool GarderHorsDates(const QString& chemin, const QStringList& lignes, QString* erreur) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadWrite)) {
        if (erreur) *erreur = f.errorString();
        return false;
    }
    QSet<QByteArray> deja;
    while (!f.atEnd())
        deja.insert(f.readLine().trimmed());
    QByteArray ajout;
    // A last line left without its end must not swallow the first new one.
    if (f.size() > 0 && !f.seek(f.size() - 1)) {
        if (erreur) *erreur = f.errorString();
        return false;
    }
    if (f.size() > 0 && f.read(1) != "\n") ajout += "\r\n";
    for (const QString& ligne : lignes) {
        const QByteArray octets = ligne.toLatin1().trimmed();
        // Each kept line joins the set, so a line repeated within lignes is also written only
        // once.
        if (octets.isEmpty() || deja.contains(octets)) continue;
        deja.insert(octets);
        ajout += octets + "\r\n";
    }
    // A buffer holding only the leading CR LF means no new line survived the filter, so nothing is
    // written and an unfinished last line is left untouched.
    if (ajout.isEmpty() || ajout == "\r\n") return true;
    if (!f.seek(f.size()) || f.write(ajout) != ajout.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        if (erreur) *erreur = f.errorString();
        return false;
    }
    return true;
}
