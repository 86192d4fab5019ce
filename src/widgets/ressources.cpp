/*
 * Builds paths into the linked Qt resource tree for images and icons, loads button pixmaps through
 * the process-wide QPixmapCache, names button image files and installs the application font. image
 * and icone call chargerRessources before forming a path, so the kad resource set is registered on
 * first use, before any lookup. pixmap goes through image and so gets the same registration.
 * nomBouton and sortesDeBoutons give the file names of the button images.
 */
#include "widgets/ressources.h"

#include "widgets/espacetravail.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPixmapCache>

// Q_INIT_RESOURCE must stand outside any namespace. Referencing it here keeps the linker from
// dropping the images from a static library.
static void chargerRessources() {
    // A function-local static set by a lambda runs Q_INIT_RESOURCE only on the first call. C++
    // makes this initialisation thread-safe, so concurrent first callers still register once.
    static const bool chargees = [] {
        Q_INIT_RESOURCE(kad);
        return true;
    }();
    // The flag is kept only for its initialiser; this silences the unused-variable warning.
    Q_UNUSED(chargees);
}

namespace Ressources {

QString image(const QString& nom) {
    // Registration comes before the path is built, so the returned ":/images/..." path resolves
    // when it is opened.
    chargerRessources();
    return QStringLiteral(":/images/") + nom;
}

QString icone(const QString& nom) {
    chargerRessources();
    return QStringLiteral(":/icones/") + nom;
}

void installerPolice() {
    // The dialog unit stays that of the system's font (Liberation Sans reports a wider average
    // character for the same texts): the frame keeps its size on small screens.
    EspaceTravail::pixelsParUnite();
    const QString famille = QStringLiteral("Liberation Sans");
    // When the family is not installed, the function returns without calling
    // QApplication::setFont, so the system font stays in place.
    if (!QFontDatabase::families().contains(famille)) return;
    QFont police(famille);
    // The size is fixed at 10 points, whatever the system font's size.
    police.setPointSize(10);
    QApplication::setFont(police);
}

QString nomBouton(int etat, const QString& sorte) {
    // For example, nomBouton(1, "Quitter") gives "bt1_Quitter.gif". The state is formatted as
    // given, with no range check, so pass a kind from sortesDeBoutons.
    return QStringLiteral("bt%1_%2.gif").arg(etat).arg(sorte);
}

QPixmap pixmap(const QString& nom) {
    QPixmap p;
    // The cache is keyed by the bare file name, not the full resource path. A hit returns the
    // stored pixmap without reading the file again.
    if (!QPixmapCache::find(nom, &p)) {
        // On a miss the file is loaded from the image path and the result is inserted. A failed
        // load leaves p as a null pixmap, and that null pixmap is what gets returned.
        p.load(image(nom));
        QPixmapCache::insert(nom, p);
    }
    return p;
}

const QStringList& sortesDeBoutons() {
    // The list is built once, on the first call, and returned by reference, so every caller shares
    // the same list for the life of the program. Each entry is the kind part of a name made by
    // nomBouton.
    static const QStringList sortes = {"Ajouter",
                                       "Corriger",
                                       "Imprimer",
                                       "Mettre_le_Pc_heure",
                                       "Modifier",
                                       "Parametres",
                                       "Personnel",
                                       "Quitter",
                                       "Supprimer",
                                       "Transferer",
                                       "Transfert",
                                       "Reglage_Ete_Hiver",
                                       "Accepter",
                                       "Annuler",
                                       "Pointeuses_Utilisees",
                                       "Affichage_Pointeuses",
                                       "Divers",
                                       "Par_Nom_et_Prenom",
                                       "Par_n_de_Carte",
                                       "Par_Matricule",
                                       "Par_n_Carte_et_Date",
                                       "Par_Date_et_n_Carte",
                                       "Par_Nom_et_Date",
                                       "Par_Date_et_Nom",
                                       "Carte_Suivante",
                                       "Carte_Precedente",
                                       "Nom_Suivant",
                                       "Nom_Precedent",
                                       "Semaine_Suivante",
                                       "Semaine_Precedente",
                                       "Sauver",
                                       "Garder",
                                       "Effacer_Pointages",
                                       "Utilitaires",
                                       "Impression",
                                       "Config_Imprimante"};
    return sortes;
}

} // namespace Ressources
