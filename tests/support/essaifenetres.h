#pragma once

#include "essai.h"

#include <QWidget>

// A test of windows on an installation of its own: the open-window list and the work space are
// emptied before and after each case, so that no window of a case is met by the next one.
class EssaiFenetres : public EssaiInstallation {
protected:
    using EssaiInstallation::EssaiInstallation;
    void viderProcessus() override;
};

// Stands for the summary window, entry 1 of the open-window list: takes and counts the refresh
// notifications.
class Sommaire : public QWidget {
public:
    using QWidget::QWidget;
    int rafraichissements = 0;

protected:
    bool event(QEvent* e) override;
};

// Delivers what is posted, deferred deletes included, `tours` times over: a window that closes
// posts more on its way.
void Traiter(int tours = 3);
