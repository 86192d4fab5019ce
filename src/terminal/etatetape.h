#pragma once

#include <QString>

// Status of a terminal's last step: the callers abandon the terminal on anything but Oui.
// Aucun: no step made yet.
enum class EtatEtape { Aucun, Oui, Non, Erreur };

// As the transfer window's "Connection" row shows it: "Oui", "Non", "Erreur", blank for Aucun.
QString Texte(EtatEtape etat);
