#pragma once

class QApplication;

// The whole start-up of Kad in the current directory, then its event loop; returns the exit
// code (0 after a confirmed exit, 1 when a start-up check refused to go on).
int LancerKad(QApplication& app);
