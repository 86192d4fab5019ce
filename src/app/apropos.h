#pragma once

#include <QDialog>
#include <QString>

class BoutonImage;

// The About window: the product name and the versions of the run-time environment. Opened
// from the summary's logo, which waits until it closes.
class APropos : public QDialog {
    Q_OBJECT

public:
    explicit APropos(QWidget* parent = nullptr);

    // "<nom> <version>" cut to the 20 characters the window has room for.
    static QString texteVersion(const QString& nom, const QString& version);

    BoutonImage* boutonQuitter() const { return m_quitter; }

private:
    BoutonImage* m_quitter;
};
