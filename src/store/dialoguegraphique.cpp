/*
 * Shows Dialogue messages as Qt message boxes. InstallerBoitesDeMessage installs montrer as the
 * presenter, which maps the icon and each requested button to its Qt counterpart, runs the box
 * modally over the active window, and maps the pressed button back to a Bouton value.
 */
#include "store/dialoguegraphique.h"

#include "store/dialogue.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Any value other than Oui, Non or Annuler, including a sum of several buttons, maps to Ok.
QMessageBox::StandardButton versQt(int bouton) {
    switch (bouton) {
    case BoutonOui:
        return QMessageBox::Yes;
    case BoutonNon:
        return QMessageBox::No;
    case BoutonAnnuler:
        return QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

int montrer(const MessageBoite& m) {
    QMessageBox::Icon icone = QMessageBox::Information;
    switch (m.icone) {
    case Icone::Stop:
        icone = QMessageBox::Critical;
        break;
    case Icone::Exclamation:
    case Icone::Avertissement:
        icone = QMessageBox::Warning;
        break;
    case Icone::Question:
        icone = QMessageBox::Question;
        break;
    case Icone::Information:
        icone = QMessageBox::Information;
        break;
    }
    QMessageBox boite(icone, m.titre, m.texte, QMessageBox::NoButton, QApplication::activeWindow());
    // Buttons are added in the fixed order OK, Oui, Non, Annuler, whatever order the bits were set
    // in.
    for (int b : {BoutonOK, BoutonOui, BoutonNon, BoutonAnnuler})
        if (m.boutons & b) boite.addButton(versQt(b));
    boite.setDefaultButton(versQt(m.defaut));
    // Any result other than Yes, No or Cancel reads as BoutonOK.
    switch (boite.exec()) {
    case QMessageBox::Yes:
        return BoutonOui;
    case QMessageBox::No:
        return BoutonNon;
    case QMessageBox::Cancel:
        return BoutonAnnuler;
    default:
        return BoutonOK;
    }
}

} // namespace

void InstallerBoitesDeMessage() {
    Dialogue::installerPresentateur(montrer);
}
