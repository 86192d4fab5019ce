#pragma once

#include <QSpinBox>

// A spin box that takes a number typed outside its range and puts it back on the nearest bound,
// where a plain spin box would refuse the keystroke.
class SpinBorne : public QSpinBox {
    Q_OBJECT

public:
    // `chiffres`: how many digits may be typed.
    SpinBorne(const QString& nom, int chiffres, QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& texte, int& position) const override;
    void fixup(QString& texte) const override;

private:
    int m_chiffres;
};
