/*
 * Reads the text form of the modem types and loads the rows into the TypModem table.
 * LireTypModemTexte turns lines into TYPMODEM rows, each opened by a nom line and filled by the
 * terminal, commande and reponse lines after it. It collects every fault with its line number
 * instead of stopping, and LireTypModemFichier feeds it a file. ChargerTypModem then replaces or
 * adds each row by terminal and name within one transaction.
 */
#include "store/typmodemtexte.h"

#include "store/texte1252.h"

#include <QFile>
#include <QRegularExpression>

namespace {

bool cp1252(const QString& texte) {
    // True when every character has a defined Windows-1252 byte. A character without one comes
    // back as '?', so the texts differ.
    return DeCp1252(VersCp1252(texte)) == texte;
}

} // namespace

LectureTypModem LireTypModemTexte(const QString& texte) {
    static const QRegularExpression element(QStringLiteral("^(commande|reponse|réponse)\\s+(\\d+)$"));
    LectureTypModem r;
    TYPMODEM* courante = nullptr;
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    for (int i = 0; i < lignes.size(); ++i) {
        // Key and value are trimmed: trailing blanks never count.
        const QString& ligne = lignes[i];
        const QString brute = ligne.trimmed();
        if (brute.isEmpty() || brute.startsWith(QLatin1Char('#'))) continue;
        auto erreur = [&](const QString& pourquoi) {
            r.erreurs.append(QStringLiteral("ligne %1 : %2").arg(i + 1).arg(pourquoi));
        };
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        if (egal < 0) {
            erreur(QStringLiteral("« clé = valeur » attendu"));
            continue;
        }
        // The key comes from the untrimmed line, and simplified both trims it and collapses inner
        // blanks: "Commande   3" matches as "commande 3".
        const QString cle = ligne.left(egal).simplified().toLower();
        const QString valeur = ligne.mid(egal + 1).trimmed();
        if (!cp1252(valeur)) {
            erreur(QStringLiteral("caractère hors de Windows-1252"));
            continue;
        }
        if (cle == QLatin1String("nom")) {
            // A faulty name is reported, but the row is still opened so that the lines after it
            // attach to it instead of each reporting a missing nom.
            if (valeur.isEmpty() || valeur.size() > 60)
                erreur(QStringLiteral("nom vide ou de plus de 60 caractères"));
            r.lignes.append(TYPMODEM{});
            // The pointer is taken again after each append and used only until the next one.
            courante = &r.lignes.back();
            courante->NOM_MODEM = valeur;
            continue;
        }
        if (!courante) {
            erreur(QStringLiteral("« nom = » doit ouvrir chaque type de modem"));
            continue;
        }
        if (cle == QLatin1String("terminal")) {
            if (valeur.size() > 7) erreur(QStringLiteral("terminal de plus de 7 caractères"));
            courante->TERMINAL = valeur;
            continue;
        }
        const QRegularExpressionMatch m = element.match(cle);
        // A number too large for an int reads as 0 and is reported out of range. Numbers 1 to 30
        // go to index n - 1, and both reponse spellings fill REPONSE.
        const int n = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (!m.hasMatch()) {
            erreur(QStringLiteral("clé inconnue « %1 »").arg(cle));
        } else if (n < 1 || n > 30) {
            erreur(QStringLiteral("numéro hors de 1 à 30"));
        } else if (valeur.size() > 60) {
            erreur(QStringLiteral("texte de plus de 60 caractères"));
        } else if (m.captured(1) == QLatin1String("commande")) {
            courante->COMMANDE[n - 1] = valeur;
        } else {
            courante->REPONSE[n - 1] = valeur;
        }
    }
    // The file's key refuses two rows with the same terminal and name.
    for (int i = 0; i < r.lignes.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (ComparerCles(r.lignes[i].TERMINAL, r.lignes[j].TERMINAL) == 0 &&
                ComparerCles(r.lignes[i].NOM_MODEM, r.lignes[j].NOM_MODEM) == 0)
                r.erreurs.append(QStringLiteral("« %1 » pour %2 figure deux fois")
                                     .arg(r.lignes[i].NOM_MODEM, r.lignes[i].TERMINAL));
    return r;
}

LectureTypModem LireTypModemFichier(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        LectureTypModem r;
        r.erreurs.append(QStringLiteral("%1 : %2").arg(chemin, f.errorString()));
        return r;
    }
    // The file is read as UTF-8. An unreadable file gives one error naming the path, and no rows.
    return LireTypModemTexte(QString::fromUtf8(f.readAll()));
}

int ChargerTypModem(Table<TYPMODEM>& fichier, const QList<TYPMODEM>& lignes, int* ajoutees, int* remplacees) {
    int nAjoutees = 0, nRemplacees = 0;
    Connexion& connexion = fichier.connexion();
    int code = connexion.commencer();
    if (code != FichierOk) return code;
    for (const TYPMODEM& ligne : lignes) {
        // tampon is set before lire to give the key to look up. It is set again afterwards, so the
        // row written is the one from the text whatever lire left in it.
        fichier.tampon = ligne;
        code = fichier.lire(TYPMOD::K_TERMINAL_NOM);
        fichier.tampon = ligne;
        if (code == FichierOk) {
            code = fichier.reecrire();
            ++nRemplacees;
        } else if (code == CleAbsente) {
            code = fichier.ajouter();
            ++nAjoutees;
        }
        // Any other result of lire, or a failed write, undoes the whole transaction. The error is
        // taken from the table before annuler and noted on the connection after it.
        if (code != FichierOk) {
            const ErreurFichier e = fichier.erreur();
            connexion.annuler();
            connexion.noterErreur(e);
            return code;
        }
    }
    code = connexion.valider();
    if (code != FichierOk) {
        connexion.annuler();
        return code;
    }
    // The counts reach the caller only after a successful commit.
    if (ajoutees) *ajoutees = nAjoutees;
    if (remplacees) *remplacees = nRemplacees;
    return FichierOk;
}
