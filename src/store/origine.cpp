/*
 * Reads and writes a text file of fixed-width lines, each holding a card, a date, a time and a
 * terminal. FichierOrigine opens the file read-write on first use. Appends go at the end, padded
 * or cut to LONGUEUR_LIGNE_ORIGINE and ended with CRLF, and synchroniser pushes them to disk.
 * Reading starts with debut, which rewinds, then calls suivante until it returns false.
 */
#include "store/origine.h"

#include <unistd.h>

// Cuts by position: chars 0-4 are the card, 5-15 the date, 16-21 the time and 22-23 the terminal.
// A short line gives empty or partial fields instead of failing.
ORIGINE ORIGINE::depuisLigne(const QString& ligne) {
    ORIGINE o;
    o.CARTE = ligne.mid(0, 5);
    o.DATE = ligne.mid(5, 11);
    o.HEURE = ligne.mid(16, 6);
    o.TERMINAL = ligne.mid(22, 2);
    return o;
}

// Each zero-padded field plus its separator matches a cut in depuisLigne: card 12 gives "0012,"
// for chars 0-4. A value wider than its width is not cut and shifts the later fields.
QString LigneOrigine(int carte, int jour, int mois, int annee, int heure, int minute, int terminal) {
    auto n = [](int v, int chiffres) { return QStringLiteral("%1").arg(v, chiffres, 10, QLatin1Char('0')); };
    return n(carte, 4) + QLatin1Char(',') + n(jour, 2) + QLatin1Char('/') + n(mois, 2) + QLatin1Char('/') +
           n(annee, 4) + QLatin1Char(',') + n(heure, 2) + QLatin1Char('.') + n(minute, 2) + QLatin1Char(',') +
           n(terminal, 2);
}

void FichierOrigine::changerChemin(const QString& chemin) {
    fermer();
    m_fichier.setFileName(chemin);
}

bool FichierOrigine::ouvrir() {
    if (m_fichier.isOpen()) return true;
    if (!m_fichier.open(QIODevice::ReadWrite)) {
        m_erreur = m_fichier.errorString();
        return false;
    }
    return true;
}

void FichierOrigine::fermer() {
    if (m_fichier.isOpen()) {
        m_fichier.flush();
        m_fichier.close();
    }
}

bool FichierOrigine::ajouter(const QString& ligne) {
    if (!ouvrir()) return false;
    if (!m_fichier.seek(m_fichier.size())) {
        m_erreur = m_fichier.errorString();
        return false;
    }
    QByteArray octets =
        ligne.left(LONGUEUR_LIGNE_ORIGINE).leftJustified(LONGUEUR_LIGNE_ORIGINE).toLatin1() + "\r\n";
    // A last line left without its end (a copy cut short) must not swallow the new punch.
    if (m_fichier.size() > 0) {
        char dernier = 0;
        if (m_fichier.seek(m_fichier.size() - 1) && m_fichier.getChar(&dernier) && dernier != '\n')
            octets.prepend("\r\n");
        // Reading the last byte moved the position, so return to the end before the write appends.
        m_fichier.seek(m_fichier.size());
    }
    if (m_fichier.write(octets) != octets.size()) {
        m_erreur = m_fichier.errorString();
        return false;
    }
    return true;
}

bool FichierOrigine::synchroniser() {
    if (!m_fichier.isOpen()) return true;
    // flush only empties Qt's buffer; fsync then asks the OS to commit the data to the disk.
    if (!m_fichier.flush() || ::fsync(m_fichier.handle()) != 0) {
        m_erreur = m_fichier.errorString();
        return false;
    }
    return true;
}

bool FichierOrigine::debut() {
    return ouvrir() && m_fichier.seek(0);
}

bool FichierOrigine::suivante(QString& ligne) {
    if (!m_fichier.isOpen() || m_fichier.atEnd()) return false;
    QByteArray brut = m_fichier.readLine();
    // Strips CR and LF in any order, so both CRLF and LF endings give the bare line.
    while (brut.endsWith('\n') || brut.endsWith('\r'))
        brut.chop(1);
    ligne = QString::fromLatin1(brut);
    return true;
}

bool FichierOrigine::suivante(ORIGINE& ligne) {
    QString texte;
    if (!suivante(texte)) return false;
    ligne = ORIGINE::depuisLigne(texte);
    return true;
}
