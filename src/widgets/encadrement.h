#pragma once

class QDialog;
class QLabel;
class QLayout;

// Gives a small modal window a border and a title line inside it: without a window manager
// nothing else tells it apart from the form under it. The title line shows the window's title
// and follows it. Returns the title line, named "titre".
QLabel* Encadrer(QDialog* fenetre, QLayout* contenu);
