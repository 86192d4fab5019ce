#include "widgets/boutonimage.h"

#include "store/horloge.h"
#include "widgets/ressources.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

BoutonImage::BoutonImage(QWidget* parent)
    : QLabel(parent)
    , m_minuterie(new QTimer(this)) {
    m_minuterie->setSingleShot(true);
    connect(m_minuterie, &QTimer::timeout, this, &BoutonImage::agir);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void BoutonImage::definirSorte(const QString& sorte) {
    if (sorte != m_sorte && isVisible()) apparaitre();
    m_sorte = sorte;
    auRepos();
}

void BoutonImage::apparaitre() {
    if (m_garde > 0) m_apparition = Horloge::courante().maintenant();
    m_pointeurALApparition = QCursor::pos();
}

bool BoutonImage::pointeurImmobile(const QPointF& global) const {
    return m_pointeurALApparition && global.toPoint() == *m_pointeurALApparition;
}

bool BoutonImage::vientDApparaitre() const {
    if (m_garde <= 0 || !m_apparition.isValid()) return false;
    const qint64 ecoule = m_apparition.msecsTo(Horloge::courante().maintenant());
    // A clock set back meanwhile gives a negative time: the button is no longer new.
    return ecoule >= 0 && ecoule < m_garde;
}

void BoutonImage::showEvent(QShowEvent* e) {
    apparaitre();
    QLabel::showEvent(e);
}

void BoutonImage::auRepos() {
    m_minuterie->stop();
    m_enfonce = false;
    montrer(0);
}

QString BoutonImage::nomImage() const {
    return m_sorte.isEmpty() ? QString() : Ressources::nomBouton(m_etat, m_sorte);
}

void BoutonImage::montrer(int etat) {
    m_etat = etat;
    const QString nom = nomImage();
    setProperty("image", nom);
    if (nom.isEmpty()) {
        clear();
        return;
    }
    const QPixmap image = Ressources::pixmap(nom);
    setPixmap(image);
    setFixedSize(image.size());
}

void BoutonImage::enterEvent(QEnterEvent* e) {
    // A click waiting for its action keeps the pressed image.
    m_survole = true;
    // The window system says "enter" when a button appears under a pointer that has not moved:
    // the button the pointer pressed is gone, this one was not pointed at yet.
    if (!m_minuterie->isActive() && !pointeurImmobile(e->globalPosition())) montrer(1);
    QLabel::enterEvent(e);
}

void BoutonImage::mouseMoveEvent(QMouseEvent* e) {
    if (!pointeurImmobile(e->globalPosition())) {
        m_pointeurALApparition.reset();
        if (m_survole && m_etat == 0 && !m_minuterie->isActive()) montrer(1);
    }
    QLabel::mouseMoveEvent(e);
}

void BoutonImage::leaveEvent(QEvent* e) {
    m_survole = false;
    m_enfonce = false;
    m_pointeurALApparition.reset();
    if (!m_minuterie->isActive()) montrer(0);
    QLabel::leaveEvent(e);
}

void BoutonImage::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || m_sorte.isEmpty() || m_minuterie->isActive()) {
        QLabel::mousePressEvent(e);
        return;
    }
    if (vientDApparaitre()) {
        e->accept();
        return;
    }
    m_enfonce = true;
    montrer(2);
    e->accept();
}

void BoutonImage::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_enfonce) {
        QLabel::mouseReleaseEvent(e);
        return;
    }
    m_enfonce = false;
    e->accept();
    // Released outside the image: no click.
    if (!rect().contains(e->position().toPoint())) {
        montrer(0);
        return;
    }
    if (m_delai <= 0)
        agir();
    else
        m_minuterie->start(m_delai);
}

void BoutonImage::agir() {
    // The action may close, even delete, the window that holds this button.
    QPointer<BoutonImage> garde(this);
    emit actionne();
    // The pointer left while the click waited: nothing else would bring the rest image back.
    if (garde && !m_survole && m_etat == 2) montrer(0);
}
