/*
 * Reads Data/Serveur.conf into a ConfigurationServeur and builds the server name shown to the
 * user. LireConfigurationServeur checks each line on its own and collects every fault before
 * giving up, so the operator sees them all at once. Any fault leaves the default configuration in
 * place. NomServeur fills in what the file leaves empty as libpq would, first from the PG*
 * variables and then from built-in defaults.
 */
#include "store/serveurconf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <pwd.h>
#include <unistd.h>

namespace {

QString Environnement(const char* nom) {
    return qEnvironmentVariable(nom).trimmed();
}

} // namespace

LectureServeur LireConfigurationServeur(const QString& dossierData) {
    LectureServeur r;
    const QString chemin = QDir(dossierData).filePath(QStringLiteral("Serveur.conf"));
    const QFileInfo info(chemin);
    // A dangling symbolic link still counts as present. It then fails to open and reports an
    // error, instead of silently leaving the data in Data/.
    if (!info.exists() && !info.isSymLink()) return r;
    r.present = true;
    const QString nom = QDir::toNativeSeparators(chemin);
    QFile f(chemin);
    if (info.isDir() || !f.open(QIODevice::ReadOnly)) {
        r.erreur = QStringLiteral("%1 : lecture impossible (%2)")
                       .arg(nom, info.isDir() ? QStringLiteral("c'est un dossier") : f.errorString());
        return r;
    }
    // The schema is written into every statement: plain lower-case names only, so that it means
    // the same quoted or not.
    static const QRegularExpression nomSchema(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    static const QRegularExpression nombre(QStringLiteral("^[0-9]{1,5}$"));
    QStringList erreurs;
    QSet<QString> vues;
    QString texte = QString::fromUtf8(f.readAll());
    // A file saved by a Windows editor may open with a byte order mark.
    if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    ConfigurationServeur& c = r.configuration;
    for (int i = 0; i < lignes.size(); ++i) {
        // Trimming also drops the carriage return that a Windows line ending leaves after the
        // split on '\n'. Line numbers in messages count from 1 and include blank and comment
        // lines.
        const QString ligne = lignes[i].trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('#'))) continue;
        auto erreur = [&](const QString& pourquoi) {
            erreurs.append(QStringLiteral("%1, ligne %2 : %3").arg(nom).arg(i + 1).arg(pourquoi));
        };
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        if (egal < 0) {
            erreur(QStringLiteral("« clé = valeur » attendu"));
            continue;
        }
        // Keys are simplified and lower-cased, so "Mot  de  Passe" equals "mot de passe". hôte and
        // schéma are folded into hote and schema before the duplicate check, so hôte and hote
        // together count as two uses of one key.
        QString cle = ligne.left(egal).simplified().toLower();
        const QString valeur = ligne.mid(egal + 1).trimmed();
        if (cle == u"hôte") cle = QStringLiteral("hote");
        if (cle == u"schéma") cle = QStringLiteral("schema");
        if (cle == QLatin1String("mot_de_passe") || cle == QLatin1String("mot de passe") ||
            cle == QLatin1String("password") || cle == QLatin1String("passe")) {
            erreur(QStringLiteral("pas de mot de passe dans ce fichier : mettez-le dans .pgpass ou dans "
                                  "le fichier que nomme PGPASSFILE"));
            continue;
        }
        QString* champ = nullptr;
        if (cle == QLatin1String("hote"))
            champ = &c.hote;
        else if (cle == QLatin1String("port"))
            champ = &c.port;
        else if (cle == QLatin1String("base"))
            champ = &c.base;
        else if (cle == QLatin1String("utilisateur"))
            champ = &c.utilisateur;
        else if (cle == QLatin1String("schema"))
            champ = &c.schema;
        if (!champ) {
            erreur(QStringLiteral("clé inconnue « %1 » (clés admises : hote, port, base, utilisateur, "
                                  "schema)")
                       .arg(cle));
            continue;
        }
        if (vues.contains(cle)) {
            erreur(QStringLiteral("« %1 » figure deux fois").arg(cle));
            continue;
        }
        // The key is marked as seen before its value is checked, so a second port line counts as a
        // duplicate even when the first was invalid.
        vues.insert(cle);
        // An empty port is left to libpq. Otherwise it must be one to five digits within 1..65535:
        // "0" and "70000" are refused, and "08080" is accepted as 8080.
        if (cle == QLatin1String("port") && !valeur.isEmpty() &&
            (!nombre.match(valeur).hasMatch() || valeur.toInt() < 1 || valeur.toInt() > 65535)) {
            erreur(QStringLiteral("port « %1 » invalide : un nombre de 1 à 65535").arg(valeur));
            continue;
        }
        if (cle == QLatin1String("schema")) {
            // Only the schema keeps its default on an empty value. An empty value for any other
            // key is stored and so left to libpq.
            if (valeur.isEmpty()) continue; // the default stands
            if (!nomSchema.match(valeur).hasMatch()) {
                erreur(QStringLiteral("schéma « %1 » invalide : lettres minuscules sans accent, chiffres "
                                      "et _, 63 au plus, pas de chiffre en tête")
                           .arg(valeur));
                continue;
            }
        }
        *champ = valeur;
    }
    if (!erreurs.isEmpty()) {
        r.erreur = erreurs.join(QLatin1Char('\n'));
        // Nothing half-read is used. present stays true, so the caller still knows the data belong
        // on a server.
        r.configuration = ConfigurationServeur{};
    }
    return r;
}

QString NomServeur(const ConfigurationServeur& c) {
    QString hote = c.hote;
    // PGHOST is preferred to PGHOSTADDR; localhost is the last resort.
    if (hote.isEmpty()) hote = Environnement("PGHOST");
    if (hote.isEmpty()) hote = Environnement("PGHOSTADDR");
    if (hote.isEmpty()) hote = QStringLiteral("localhost");
    QString port = c.port;
    if (port.isEmpty()) port = Environnement("PGPORT");
    if (port.isEmpty()) port = QStringLiteral("5432");
    // libpq's own chain: the database defaults to the role, the role to the login name.
    QString base = c.base;
    if (base.isEmpty()) base = Environnement("PGDATABASE");
    if (base.isEmpty()) base = c.utilisateur;
    if (base.isEmpty()) base = Environnement("PGUSER");
    if (base.isEmpty())
        if (const passwd* compte = getpwuid(geteuid())) base = QString::fromLocal8Bit(compte->pw_name);
    // Example: with nothing in the file and no PG* variables, the result is "localhost:5432/"
    // followed by the login name of the effective user.
    return QStringLiteral("%1:%2/%3").arg(hote, port, base);
}
