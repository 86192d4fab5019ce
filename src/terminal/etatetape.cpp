/*
 * Maps each step status to its display word through one switch; Aucun reaches the empty string
 * after it.
 */
#include "terminal/etatetape.h"

QString Texte(EtatEtape etat) {
    switch (etat) {
    case EtatEtape::Oui:
        return QStringLiteral("Oui");
    case EtatEtape::Non:
        return QStringLiteral("Non");
    case EtatEtape::Erreur:
        return QStringLiteral("Erreur");
    case EtatEtape::Aucun:
        break;
    }
    return QString();
}
