#pragma once

// Makes the message boxes of Kad real QMessageBoxes (the application installs it at start-up).
void InstallerBoitesDeMessage();
