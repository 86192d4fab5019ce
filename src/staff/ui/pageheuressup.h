#pragma once

#include "staff/parametresheuressup.h"

#include <QWidget>

class QLabel;
class QLineEdit;

// The "Heures Supplémentaires" tab of the parameters window: the weekly threshold, the length of
// the first band and the two rates, with a text that says what they mean.
class PageHeuresSup : public QWidget {
    Q_OBJECT

public:
    explicit PageHeuresSup(QWidget* parent = nullptr);

    void montrer(const PARAMETRE& p);
    SaisieHeuresSup saisie() const;
    // Selects the field a refusal names.
    void allerA(ChampHeuresSup champ);

private:
    void expliquer();

    QLineEdit* m_seuil = nullptr;
    QLineEdit* m_bande1 = nullptr;
    QLineEdit* m_taux1 = nullptr;
    QLineEdit* m_taux2 = nullptr;
    QLabel* m_explication = nullptr;
};
