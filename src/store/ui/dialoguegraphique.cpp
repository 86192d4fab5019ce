#include "store/ui/dialoguegraphique.h"

#include "store/dialogue.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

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

QString texteBouton(int bouton) {
    switch (bouton) {
    case BoutonOui:
        return QStringLiteral("&Oui");
    case BoutonNon:
        return QStringLiteral("&Non");
    case BoutonAnnuler:
        return QStringLiteral("Annuler");
    default:
        return QStringLiteral("OK");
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
    // The operator reads French, whatever translations the system has.
    for (int b : {BoutonOK, BoutonOui, BoutonNon, BoutonAnnuler})
        if (m.boutons & b) boite.addButton(versQt(b))->setText(texteBouton(b));
    boite.setDefaultButton(versQt(m.defaut));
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
