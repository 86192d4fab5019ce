#pragma once

#include <QString>

struct EtatInstallation;

// Why a window of the main menu will not open, or closes at once, on an installation in this
// state, and what to do about it; empty when nothing stands in its way. The home window shows it,
// so that a button that seems to do nothing says why.
QString MotifRefus(const QString& fenetre, const EtatInstallation& etat);
