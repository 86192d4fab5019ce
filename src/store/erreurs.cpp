/*
 * Turns engine codes into their French wording and builds outcomes from them. de() pairs a code
 * with its text and an optional detail. systeme() builds a code-90 outcome that also carries the
 * system's own error number and that number's text.
 */
#include "store/erreurs.h"

#include <cstring>

// Codes outside the listed ones still get a text. For example, 7 gives "Erreur 7", so any code can
// be shown.
QString TexteErreurFichier(int code) {
    switch (code) {
    case FichierOk:
        return QStringLiteral("Pas d'erreur");
    case FichierAbsent:
        return QStringLiteral("Fichier non trouvé");
    case AccesRefuse:
        return QStringLiteral("Accès refusé");
    case FichierVerrouille:
        return QStringLiteral("Fichier verrouillé");
    case PasDEnregistrement:
        return QStringLiteral("Pas d'enregistrement disponible");
    case CleAbsente:
        return QStringLiteral("Enregistrement non trouvé");
    case CleDupliquee:
        return QStringLiteral("Création d'une clé dupliquée");
    case ClesInvalides:
        return QStringLiteral("Clés à reconstruire");
    case FichierInvalide:
        return QStringLiteral("Fichier invalide");
    case DejaOuvert:
        return QStringLiteral("Fichier déjà ouvert");
    case ModifieAilleurs:
        return QStringLiteral("Enregistrement modifié par une autre station");
    case ErreurSysteme:
        return QStringLiteral("Erreur système");
    case ServeurInjoignable:
        return QStringLiteral("Serveur de données injoignable");
    default:
        return QStringLiteral("Erreur %1").arg(code);
    }
}

ErreurFichier ErreurFichier::de(int code, const QString& detail) {
    ErreurFichier e;
    e.code = code;
    e.texte = TexteErreurFichier(code);
    // A detail is added only to a failure: de(0, "x") yields just "Pas d'erreur".
    if (!detail.isEmpty() && code != FichierOk) e.texte += QStringLiteral(" : ") + detail;
    return e;
}

ErreurFichier ErreurFichier::systeme(int errnoValue, const QString& contexte) {
    ErreurFichier e = de(ErreurSysteme);
    e.codeSysteme = errnoValue;
    // strerror's text is in the local encoding, so fromLocal8Bit is used. The context, when given,
    // goes in front of it with " : ".
    e.texteSysteme = QString::fromLocal8Bit(std::strerror(errnoValue));
    if (!contexte.isEmpty()) e.texteSysteme = contexte + QStringLiteral(" : ") + e.texteSysteme;
    return e;
}
