#pragma once

#include "punches/absences.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;

// The "Absences" page of the parameters window: twelve lines of a code (3 characters), a label
// (24) and whether the absence counts towards the weekly threshold.
//
// Controls (object names): "codeAbsence<n>", "libelleAbsence<n>", "seuilAbsence<n>", n = 1..12.
class GrilleAbsences : public QWidget {
    Q_OBJECT

public:
    explicit GrilleAbsences(QWidget* parent = nullptr);

    void montrer(const ListeAbsences& liste);
    ListeAbsences lire() const;
    // The cursor to the code of entry i (0-based).
    void allerA(int i);

private:
    QList<QLineEdit*> m_codes;
    QList<QLineEdit*> m_libelles;
    QList<QCheckBox*> m_seuils;
};
