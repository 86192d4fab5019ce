#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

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
    // Paced, when the bytes read just now would have finished arriving on a 9600-baud line:
    // a pseudo-terminal hands over at once what the PC writes, a serial line does not.
    std::chrono::steady_clock::time_point arrivee(qsizetype octets);

private:
    std::chrono::steady_clock::time_point m_finReception{};
};
