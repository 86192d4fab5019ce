/*
 * A test clock that installs itself as the global Horloge for its lifetime and returns a moment
 * the test fixes. It logs every setting asked of it.
 */
#pragma once

#include "store/horloge.h"

// A clock that stands still where the test puts it, and records the settings asked of it.
class HorlogeFixe : public Horloge {
public:
    explicit HorlogeFixe(const QDateTime& moment)
        : m_moment(moment) {
        Horloge::installer(this);
    }
    ~HorlogeFixe() override { Horloge::installer(nullptr); }
    QDateTime maintenant() const override { return m_moment; }
    // Every request is recorded first, even a refused one. A non-empty refusal makes the request
    // fail, leaves the moment unchanged, and copies the reason into erreur when one is given.
    bool regler(const QDateTime& moment, QString* erreur) override {
        m_reglages.append(moment);
        if (!m_refus.isEmpty()) {
            if (erreur) *erreur = m_refus;
            return false;
        }
        m_moment = moment;
        return true;
    }
    // Moves the clock without recording a setting.
    void fixer(const QDateTime& moment) { m_moment = moment; }
    void refuser(const QString& pourquoi) { m_refus = pourquoi; }
    QList<QDateTime> reglages() const { return m_reglages; }

private:
    QDateTime m_moment;
    QString m_refus;
    QList<QDateTime> m_reglages;
};
