#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal in raw mode. The simulator keeps its slave side open too, so that the
// line stays up while the PC opens and closes it.
struct Pty {
    int maitre = -1;
    int esclave = -1;
    QString chemin;

    bool ouvrir(QString* erreur);
    void fermer();
    // Writes everything, paced at 9600 baud when asked.
    void ecrire(const QByteArray& octets, bool cadence) const;
};
