#pragma once

#include <QStringList>

class QWidget;

// The controls of a window that cannot show their whole text at their present size: visible
// labels, buttons (check boxes, radio buttons and tool buttons too) and line edits whose text is
// wider or taller than the room they have, or that stand partly outside the window. A line edit
// that takes at most 40 characters must also have room for that many characters of ordinary
// text, and no form may scroll sideways. Each entry reads "class objectName: text (what is missing)"; empty
// when all is readable.
QStringList TextesCoupes(QWidget* fenetre);
