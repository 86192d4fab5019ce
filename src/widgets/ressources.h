#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// Access to the artwork linked into the program (resources/kad.qrc).
namespace Ressources {

// Path of an image of the program: ":/images/<nom>" (bt0_Ajouter.gif, kad_2.bmp, Sigle.gif).
QString image(const QString& nom);
// Path of an icon: ":/icones/<nom>" (FEU_VERT.ICO, FEU_ROUG.ICO, Dates.ico).
QString icone(const QString& nom);
// File name of a button image: state 0 at rest, 1 pointed, 2 pressed.
QString nomBouton(int etat, const QString& sorte);
QPixmap pixmap(const QString& nom);

// The 36 image kinds of the summary's buttons.
const QStringList& sortesDeBoutons();

// The windows' font: the one the summary's button images are drawn with (Liberation Sans),
// installed as the application's font before any window is built. Where that font is missing
// the system's font stays.
void installerPolice();

// Colour of the summary column, over which the button images are drawn.
inline constexpr const char* FondColonne = "#1f3147";

} // namespace Ressources
