#pragma once

#include "maintenance/restauration.h"

#include <QDialog>

class Donnees;
class QLabel;
class QPushButton;
class QTreeWidget;

// The list of backups the utilities window offers to restore: the automatic and the manual
// backup and the data kept before each restore, with their date and counts. "Restaurer" asks
// first (default answer Non) and says how it went; the list is read again after a restore.
//
// Controls (object names): "sauvegardes" (one line a backup), "restaurer", "Fermer".
class Restauration : public QDialog {
    Q_OBJECT

public:
    explicit Restauration(Donnees& donnees, QWidget* parent = nullptr);

    const QList<SauvegardeListee>& sauvegardes() const { return m_sauvegardes; }
    // Restores the backup of the selected line once the operator has said yes.
    void restaurer();

private:
    void lister();
    void selectionChangee();

    Donnees& m_donnees;
    QList<SauvegardeListee> m_sauvegardes;
    QTreeWidget* m_liste;
    QLabel* m_aucune;
    QPushButton* m_restaurer;
    QPushButton* m_fermer;
};
