#pragma once

#include "store/dialogue.h"

#include <QMessageBox>
#include <QRect>
#include <functional>
#include <memory>

// Where message boxes stand: the rectangle of the working windows in screen coordinates, or an
// empty rectangle while there is none (the box then takes the platform's place).
using ZoneMessages = std::function<QRect()>;

// Makes the message boxes of Kad real QMessageBoxes (the application installs it at start-up),
// centred on the zone when one is given.
void InstallerBoitesDeMessage(ZoneMessages zone = {});

// The box for a message, with French buttons, wide enough that no line of its text (a path, a
// system error) breaks in the middle while it fits on the screen, centred on the zone when shown.
std::unique_ptr<QMessageBox> PreparerBoite(const MessageBoite& message, const ZoneMessages& zone = {});
