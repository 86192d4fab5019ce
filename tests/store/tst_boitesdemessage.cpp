/*
 * Checks the message boxes that PreparerBoite builds from a description of icon, title, text,
 * buttons and default button. Three properties are checked: the button labels and the default
 * button, the width of the label against each line of the text, and the position of the box on a
 * rectangle given by a callback. Each visual test shows its box, measures it, then closes it.
 */
#include "store/ui/dialoguegraphique.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The message boxes the operator sees: French buttons, whole lines, and their place on the
// working rectangle.
class TestBoitesDeMessage : public QObject {
    Q_OBJECT

private slots:
    void boutonsEnFrancais() {
        const auto boite = PreparerBoite(
            {Icone::Question, "Titre", "Texte", BoutonOui | BoutonNon | BoutonAnnuler, BoutonNon});
        QStringList textes;
        for (QAbstractButton* b : boite->buttons())
            textes << b->text();
        // buttons() follows the platform's button layout, so the texts are sorted before
        // comparing; the "&" marks each mnemonic.
        textes.sort();
        QCOMPARE(textes, (QStringList{"&Non", "&Oui", "Annuler"}));
        // The last field of the description chooses the default button, here BoutonNon, which must
        // be the box's QMessageBox::No.
        QCOMPARE(boite->defaultButton(), boite->button(QMessageBox::No));
    }

    // A path or a system error keeps each of its lines whole.
    void lignesEntieres_data() {
        QTest::addColumn<QString>("texte");
        QTest::newRow("chemin") << QStringLiteral("Le répertoire d'installation doit être :\n"
                                                  "LettreDisque:\\Orvak\\Kad.\\Data\\Sauvegardes\\Archives");
        QTest::newRow("erreur système") << QStringLiteral(
            "Erreur sur le port COM3 : /dev/ttyS2 : Aucun fichier ou dossier de ce type (8002)");
    }
    void lignesEntieres() {
        QFETCH(QString, texte);
        const auto boite = PreparerBoite({Icone::Stop, "Kad", texte, BoutonOK, BoutonOK});
        // The box is shown first, so that its layout has given the label its real width before it
        // is measured.
        boite->show();
        auto* label = boite->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        const QFontMetrics mesure(label->font());
        // Each line is measured on its own: a label at least as wide as the widest line cannot
        // have wrapped any of them.
        for (const QString& ligne : texte.split('\n'))
            QVERIFY2(label->width() >= mesure.horizontalAdvance(ligne), qPrintable(ligne));
        boite->close();
    }

    void centreeSurLaZone() {
        const QRect zone(300, 200, 640, 400);
        const auto boite = PreparerBoite(
            {Icone::Information, "Kad", "Sauvegarde terminée", BoutonOK, BoutonOK}, [zone] { return zone; });
        boite->show();
        // Waits until the window is exposed, so that frameGeometry gives the position at which the
        // box was really placed.
        QVERIFY(QTest::qWaitForWindowExposed(boite.get()));
        // A tolerance of 2 allows for integer rounding of centres: the zone's centre is (619,
        // 399), and an odd-sized frame can land one pixel off on each axis.
        QVERIFY((boite->frameGeometry().center() - zone.center()).manhattanLength() <= 2);
        boite->close();
    }
};

QTEST_MAIN(TestBoitesDeMessage)
#include "tst_boitesdemessage.moc"
