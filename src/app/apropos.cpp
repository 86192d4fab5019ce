/*
 * Builds the About dialog: a column of centred labels on the column background colour, showing the
 * product name and the Qt and SQLite versions, then an image button that accepts the dialog. All
 * the labels come from one helper that sets their object name, point size and boldness. Each
 * version line goes through texteVersion, which joins name and version and keeps the first 20
 * characters. The window is modal, and its size is fixed to its layout's hint once every widget is
 * in place.
 */
#include "app/apropos.h"

#include "store/moteur.h"
#include "widgets/boutonimage.h"
#include "widgets/ressources.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* etiquette(const QString& nom, const QString& texte, int points, QWidget* parent) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSize(points);
    // Only the 28-point product name turns bold; the 10-point version lines stay regular.
    f.setBold(points > 12);
    l->setFont(f);
    return l;
}

} // namespace

APropos::APropos(QWidget* parent)
    : QDialog(parent)
    , m_quitter(new BoutonImage(this)) {
    setObjectName(QStringLiteral("APropos"));
    setWindowTitle(QStringLiteral("Kad"));
    setModal(true);
    setStyleSheet(QStringLiteral("APropos { background: %1; } QLabel { color: #e8eef5; }")
                      .arg(Ressources::FondColonne));

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 20, 24, 20);
    colonne->setSpacing(8);
    colonne->addWidget(etiquette(QStringLiteral("produit"), QStringLiteral("Kad"), 28, this));
    colonne->addWidget(etiquette(QStringLiteral("version1"),
                                 texteVersion(QStringLiteral("Qt"), QString::fromLatin1(qVersion())), 10,
                                 this));
    colonne->addWidget(etiquette(QStringLiteral("version2"),
                                 texteVersion(QStringLiteral("SQLite"), VersionSqlite()), 10, this));
    colonne->addSpacing(12);

    m_quitter->setObjectName(QStringLiteral("quitter"));
    m_quitter->definirSorte(QStringLiteral("Quitter"));
    m_quitter->definirDelai(300);
    colonne->addWidget(m_quitter, 0, Qt::AlignHCenter);
    connect(m_quitter, &BoutonImage::actionne, this, &QDialog::accept);
    setFixedSize(sizeHint());
}

QString APropos::texteVersion(const QString& nom, const QString& version) {
    return (nom + QLatin1Char(' ') + version).left(20);
}
