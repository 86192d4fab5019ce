#pragma once

#include <QDateTime>
#include <QLabel>
#include <QString>
#include <optional>

class QTimer;

// An image with a clickable area over it, in three states: bt0_<sorte>.gif at rest,
// bt1_ when the pointer is over it, bt2_ when pressed. A click shows the pressed image, keeps
// it for a short delay, then emits `actionne`; the image stays pressed until the pointer
// leaves. The dynamic property "image" holds the file name of the image shown.
class BoutonImage : public QLabel {
    Q_OBJECT

public:
    explicit BoutonImage(QWidget* parent = nullptr);

    QString sorte() const { return m_sorte; }
    // Changes the image kind and shows its image at rest; an empty kind shows no image.
    void definirSorte(const QString& sorte);
    // Back to the image at rest, dropping a click that has not acted yet.
    void auRepos();

    int etat() const { return m_etat; }
    QString nomImage() const;

    // Delay between the pressed image and the action, in milliseconds. With 0 the action
    // follows the click at once.
    void definirDelai(int ms) { m_delai = ms; }
    int delai() const { return m_delai; }

    // Clicks that come less than `ms` milliseconds after the button appeared (was shown, or
    // changed its kind) are ignored: a button that takes the place of another under the pointer
    // must not take the click meant for the one before. 0, the default, ignores none.
    void definirGarde(int ms) { m_garde = ms; }

signals:
    void actionne();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void montrer(int etat);
    void apparaitre();
    bool vientDApparaitre() const;
    bool pointeurImmobile(const QPointF& global) const;
    void agir();

    QString m_sorte;
    int m_etat = 0;
    int m_delai = 400;
    int m_garde = 0;
    QDateTime m_apparition; // read from the application's clock
    bool m_enfonce = false;
    bool m_survole = false;
    // Where the pointer stood when the button appeared, until it moves.
    std::optional<QPoint> m_pointeurALApparition;
    QTimer* m_minuterie;
};
