/*
 * Turns Kad's message descriptions into modal QMessageBoxes. InstallerBoitesDeMessage stores the
 * zone function and registers montrer as the presenter. Each message then goes through
 * PreparerBoite, which builds a BoiteCentree with French button captions and a text label widened
 * to its longest line. montrer runs the box and maps the Qt button pressed back to Kad's button
 * codes. The zone is asked for at each showing, so the box follows the working windows wherever
 * they stand at that moment.
 */
#include "store/ui/dialoguegraphique.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Any value other than Oui, Non and Annuler maps to Ok, so an unknown code still yields a usable
// button.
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

// Takes its place on the zone once Qt has given it its final size.
class BoiteCentree : public QMessageBox {
public:
    BoiteCentree(Icon icone, const QString& titre, const QString& texte, ZoneMessages zone)
        : QMessageBox(icone, titre, texte, QMessageBox::NoButton, QApplication::activeWindow())
        , m_zone(std::move(zone)) {}

protected:
    // Centring waits for the base showEvent, when the frame size with its title bar is known. For
    // example, a zone centred on (500, 400) and a 300×100 frame put the box at (350, 350).
    void showEvent(QShowEvent* evenement) override {
        QMessageBox::showEvent(evenement);
        const QRect zone = m_zone ? m_zone() : QRect();
        const QSize taille = frameGeometry().size();
        if (!zone.isEmpty()) move(zone.center() - QPoint(taille.width() / 2, taille.height() / 2));
    }

private:
    ZoneMessages m_zone;
};

// Exclamation and Avertissement share Qt's warning icon; Information falls through to the default
// after the switch.
QMessageBox::Icon iconeQt(Icone icone) {
    switch (icone) {
    case Icone::Stop:
        return QMessageBox::Critical;
    case Icone::Exclamation:
    case Icone::Avertissement:
        return QMessageBox::Warning;
    case Icone::Question:
        return QMessageBox::Question;
    case Icone::Information:
        break;
    }
    return QMessageBox::Information;
}

// A function-local static, so an empty zone exists before any installation. montrer reads it at
// each message.
ZoneMessages& zoneInstallee() {
    static ZoneMessages zone;
    return zone;
}

// Any result other than Yes, No or Cancel is reported as BoutonOK.
int montrer(const MessageBoite& m) {
    const std::unique_ptr<QMessageBox> boite = PreparerBoite(m, zoneInstallee());
    switch (boite->exec()) {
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

std::unique_ptr<QMessageBox> PreparerBoite(const MessageBoite& m, const ZoneMessages& zone) {
    auto boite = std::make_unique<BoiteCentree>(iconeQt(m.icone), m.titre, m.texte, zone);
    // The operator reads French, whatever translations the system has.
    for (int b : {BoutonOK, BoutonOui, BoutonNon, BoutonAnnuler})
        if (m.boutons & b) boite->addButton(versQt(b))->setText(texteBouton(b));
    boite->setDefaultButton(versQt(m.defaut));
    // QMessageBox wraps anything wider than about 500 pixels, even a path without a space: give
    // the text the width of its longest line, as far as the screen allows.
    if (auto* texte = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics mesure(texte->font());
        int large = 0;
        // Each line counts one average character wider than its measured advance, so that a line
        // exactly as wide as the label does not wrap.
        for (const QString& ligne : m.texte.split(QLatin1Char('\n')))
            large = qMax(large, mesure.horizontalAdvance(ligne) + mesure.averageCharWidth());
        // The widths QMessageBox allows itself, less room for its icon and margins.
        const QScreen* ecran = boite->screen();
        const int ecranLarge = ecran ? ecran->availableGeometry().width() : 1280;
        // For example, a 1920-pixel screen allows min(1440, 1000) − 120 = 880, a 1024-pixel screen
        // 1024 − 120 = 904, and the 1280 fallback 800 − 120 = 680.
        const int limite = (ecranLarge <= 1024 ? ecranLarge : qMin(ecranLarge - 480, 1000)) - 120;
        texte->setMinimumWidth(qMin(large, limite));
    }
    return boite;
}

// A later call replaces the zone, and the presenter is registered again.
void InstallerBoitesDeMessage(ZoneMessages zone) {
    zoneInstallee() = std::move(zone);
    Dialogue::installerPresentateur(montrer);
}
