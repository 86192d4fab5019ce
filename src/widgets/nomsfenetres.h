#pragma once

#include <QString>

// The names under which the windows register in the open-window list; the summary chooses its
// buttons by them and the launcher starts the windows of the main menu by them.
namespace NomFenetre {
inline const QString FenetreSommaire = QStringLiteral("FenetreSommaire");
inline const QString FenetrePrincipale = QStringLiteral("FenetrePrincipale");
inline const QString FenetreTransfert = QStringLiteral("FenetreTransfert");
inline const QString Heure_ordinateur = QStringLiteral("Heure_ordinateur");
inline const QString Reglage_Ete_Hiver = QStringLiteral("Reglage_Ete_Hiver");
inline const QString TransfertOrigine = QStringLiteral("TransfertOrigine");
inline const QString TablePointage = QStringLiteral("TablePointage");
inline const QString CorrectionPointage = QStringLiteral("CorrectionPointage");
inline const QString Impression = QStringLiteral("Impression");
inline const QString TablePersonnel = QStringLiteral("TablePersonnel");
inline const QString SaisiePersonnel = QStringLiteral("SaisiePersonnel");
inline const QString SaisieParametre = QStringLiteral("SaisieParametre");
inline const QString Utilitaires = QStringLiteral("Utilitaires");
inline const QString InitialiseJournee = QStringLiteral("InitialiseJournee");
} // namespace NomFenetre
