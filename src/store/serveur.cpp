/*
 * Opens the station's connection to the PostgreSQL server and turns the server's failures into
 * ErreurFichier values. ConnecterServeur hands the configuration to libpq as keyword and value
 * arrays, starts a non-blocking connection and lets Attendre drive it within the delay that
 * DelaiConnexion derives from PGCONNECT_TIMEOUT. On failure it reads the SQLSTATE that EtatRefus
 * pulls from the verbose message and picks a hint for the operator. TraduirePg maps the SQLSTATE
 * of a failed statement to a file error code and keeps the server's text in texteSysteme.
 */
#include "store/serveur.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <vector>

namespace {

// A server that does not answer must not freeze the station for long; PGCONNECT_TIMEOUT still
// has the last word.
constexpr int DelaiConnexionSecondes = 10;

// Seconds to wait, or -1 for no limit. Unset or not a number gives 10, and 0 or less gives -1. Any
// positive value is raised to at least 2, so "1" waits 2 seconds and "30" waits 30.
int DelaiConnexion() {
    bool ok = false;
    const int delai = qEnvironmentVariable("PGCONNECT_TIMEOUT").toInt(&ok);
    if (!ok) return DelaiConnexionSecondes;
    return delai <= 0 ? -1 : std::max(delai, 2);
}

QString Ligne(const char* texte) {
    return QString::fromUtf8(texte).trimmed();
}

// SQLSTATE of the server's refusal. The connection's messages are written in the server's
// language; in verbose mode libpq puts the code after the severity and its two blanks
// ("failed: FATAL:  3D000: ..."), the same in every language.
QString EtatRefus(const QString& message) {
    // Compiled once. In "failed: FATAL:  3D000: ..." the capture is 3D000. A message without two
    // blanks, five digits or capitals and ": " yields an empty string.
    static const QRegularExpression etat(QStringLiteral(":  ([0-9A-Z]{5}): "));
    const QRegularExpressionMatch m = etat.match(message);
    return m.hasMatch() ? m.captured(1) : QString();
}

ErreurFichier Injoignable(const QString& detail, const QString& messagePg) {
    ErreurFichier e = ErreurFichier::de(ServeurInjoignable, detail);
    e.texteSysteme = messagePg;
    return e;
}

// Completes a connection started with PQconnectStartParams within the delay.
bool Attendre(PGconn* c, QString* delaiDepasse) {
    const int delai = DelaiConnexion();
    const QDeadlineTimer limite(delai < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                          : QDeadlineTimer(std::chrono::seconds(delai)));
    // libpq asks that a connection just started be handled as if PQconnectPoll had returned
    // PGRES_POLLING_WRITING, so the first wait is for the socket to become writable.
    PostgresPollingStatusType etat = PGRES_POLLING_WRITING;
    while (etat != PGRES_POLLING_OK) {
        if (etat == PGRES_POLLING_FAILED || PQstatus(c) == CONNECTION_BAD) return false;
        pollfd p{PQsocket(c), short(etat == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const qint64 reste = limite.remainingTime();
        // Each poll waits at most one second, or the time left if that is less, so the deadline is
        // checked at least once a second. With no limit, poll waits indefinitely.
        const int pret = poll(&p, 1, reste < 0 ? -1 : int(std::min<qint64>(reste, 1000)));
        if (pret < 0 && errno != EINTR) return false;
        // A poll that times out before the deadline simply waits again. Only an expired deadline
        // sets the message, and that happens only when delai is a number of seconds.
        if (pret == 0) {
            if (limite.hasExpired()) {
                *delaiDepasse = QStringLiteral("pas de réponse en %1 secondes").arg(delai);
                return false;
            }
            continue;
        }
        etat = PQconnectPoll(c);
    }
    return PQstatus(c) == CONNECTION_OK;
}

} // namespace

ConnexionPg ConnecterServeur(const ConfigurationServeur& configuration, ErreurFichier* erreur) {
    const QString nom = NomServeur(configuration);
    // Keywords and values, never a conninfo string pasted together: a value cannot smuggle in a
    // parameter, and expand_dbname = 0 keeps the database name a name.
    QByteArrayList cles, valeurs;
    // cles and valeurs own the bytes that k and v point into, so both lists must outlive
    // PQconnectStartParams.
    auto mettre = [&](const char* cle, const QString& valeur) {
        if (valeur.isEmpty()) return; // left to libpq: PG* variables, then its defaults
        cles.append(cle);
        valeurs.append(valeur.toUtf8());
    };
    mettre("host", configuration.hote);
    mettre("port", configuration.port);
    mettre("dbname", configuration.base);
    mettre("user", configuration.utilisateur);
    // These two are always sent. UTF8 matches the toUtf8 and fromUtf8 conversions applied to every
    // value and message.
    mettre("application_name", QStringLiteral("Kad"));
    mettre("client_encoding", QStringLiteral("UTF8"));
    std::vector<const char*> k, v;
    for (qsizetype i = 0; i < cles.size(); ++i) {
        k.push_back(cles[i].constData());
        v.push_back(valeurs[i].constData());
    }
    // libpq reads both arrays up to the first null keyword.
    k.push_back(nullptr);
    v.push_back(nullptr);

    // A null result means libpq could not even allocate the connection.
    ConnexionPg c(PQconnectStartParams(k.data(), v.data(), 0));
    if (!c) {
        *erreur = Injoignable(QStringLiteral("%1 : mémoire insuffisante").arg(nom), QString());
        return nullptr;
    }
    // Verbose messages carry the SQLSTATE that EtatRefus looks for. After a successful connection
    // the default verbosity is restored for later statements.
    PQsetErrorVerbosity(c.get(), PQERRORS_VERBOSE);
    // The server's notices ("already exists, skipping") are not for the operator.
    PQsetNoticeProcessor(
        c.get(), [](void*, const char*) {}, nullptr);
    QString delaiDepasse;
    if (Attendre(c.get(), &delaiDepasse)) {
        PQsetErrorVerbosity(c.get(), PQERRORS_DEFAULT);
        *erreur = ErreurFichier{};
        return c;
    }

    const QString message = Ligne(PQerrorMessage(c.get()));
    const QString etat = EtatRefus(message);
    // Role and database are read back from the connection, so the hint names what libpq really
    // used after its PG* variables and defaults.
    const QString role = QString::fromUtf8(PQuser(c.get()));
    const QString base = QString::fromUtf8(PQdb(c.get()));
    QString detail;
    // Order matters: a timeout is reported first, and a missing password only when no SQLSTATE
    // came back. 28P01 is a rejected password, 3D000 a missing database, 28000 an unknown or
    // refused role, and 53300 or 57P03 a server that is full, starting or stopping. Any other code
    // is shown as it is.
    if (!delaiDepasse.isEmpty())
        detail = QStringLiteral("%1 : %2 : vérifiez que le serveur est démarré et joignable")
                     .arg(nom, delaiDepasse);
    else if (etat.isEmpty() && PQconnectionNeedsPassword(c.get()))
        detail = QStringLiteral("%1 : aucun mot de passe pour « %2 » : mettez-le dans .pgpass ou PGPASSFILE")
                     .arg(nom, role);
    else if (etat == QLatin1String("28P01"))
        detail = QStringLiteral("%1 : mot de passe refusé pour « %2 » : vérifiez .pgpass ou PGPASSFILE")
                     .arg(nom, role);
    else if (etat == QLatin1String("3D000"))
        detail = QStringLiteral("%1 : la base « %2 » n'existe pas : vérifiez Serveur.conf ou créez-la")
                     .arg(nom, base);
    else if (etat == QLatin1String("28000"))
        detail = QStringLiteral(
                     "%1 : rôle « %2 » inconnu ou refusé : vérifiez Serveur.conf et pg_hba.conf du serveur")
                     .arg(nom, role);
    else if (etat == QLatin1String("53300") || etat == QLatin1String("57P03"))
        detail =
            QStringLiteral(
                "%1 refuse les connexions (démarrage, arrêt ou trop de connexions) : réessayez plus tard")
                .arg(nom);
    else if (etat.isEmpty())
        // Nothing came from a server: none listens where the file says.
        detail = QStringLiteral("%1 : vérifiez que le serveur est démarré et joignable").arg(nom);
    else
        detail = QStringLiteral("%1 : connexion refusée (%2)").arg(nom, etat);
    *erreur = Injoignable(detail, message);
    return nullptr;
}

ErreurFichier TraduirePg(PGconn* connexion, const PGresult* resultat, const QString& contexte) {
    const QString etat =
        resultat ? QString::fromLatin1(PQresultErrorField(resultat, PG_DIAG_SQLSTATE)) : QString();
    QString message = resultat ? Ligne(PQresultErrorField(resultat, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    // The connection's last error stands in when there is no result, or when the result has no
    // primary message.
    if (message.isEmpty() && connexion) message = Ligne(PQerrorMessage(connexion));
    QString systeme = contexte.isEmpty() ? message : contexte + QStringLiteral(" : ") + message;
    // Example: contexte "Personne" and state 23505 give "Personne : duplicate key value violates
    // unique constraint [23505]".
    if (!etat.isEmpty()) systeme += QStringLiteral(" [%1]").arg(etat);

    // This test comes first, so a lost connection wins over every other code. The lost states are
    // class 08 and the shutdown states 57P01, 57P02 and 57P03.
    const bool perdue = !connexion || PQstatus(connexion) == CONNECTION_BAD ||
                        etat.startsWith(QLatin1String("08")) || etat == QLatin1String("57P01") ||
                        etat == QLatin1String("57P02") || etat == QLatin1String("57P03");
    int code = ErreurSysteme;
    if (perdue)
        code = ServeurInjoignable;
    else if (etat == QLatin1String("23505"))
        code = CleDupliquee;
    else if (etat == QLatin1String("55P03") || etat == QLatin1String("40P01") ||
             etat == QLatin1String("40001"))
        code = FichierVerrouille;
    else if (etat == QLatin1String("42P01"))
        code = FichierAbsent;

    ErreurFichier e;
    if (code == ServeurInjoignable) {
        // Named from what the connection used, as host:port/database, or just "serveur" when there
        // is no connection.
        const QString nom =
            connexion ? QStringLiteral("%1:%2/%3")
                            .arg(QString::fromUtf8(PQhost(connexion)), QString::fromUtf8(PQport(connexion)),
                                 QString::fromUtf8(PQdb(connexion)))
                      : QStringLiteral("serveur");
        e = ErreurFichier::de(
            code, QStringLiteral("%1 : vérifiez que le serveur est démarré et joignable").arg(nom));
    } else if (code == ErreurSysteme) {
        // ErreurSysteme carries no contexte in its main text; the details stay in texteSysteme.
        e = ErreurFichier::de(code);
    } else {
        e = ErreurFichier::de(code, contexte);
    }
    e.texteSysteme = systeme;
    return e;
}
