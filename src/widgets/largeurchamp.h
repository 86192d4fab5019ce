#pragma once

class QLineEdit;

// Width a line edit needs to show `caracteres` characters of ordinary text in its own font
// (the mean width of the letters of the alphabet), frame and inner margins included.
int LargeurChamp(const QLineEdit* champ, int caracteres);
