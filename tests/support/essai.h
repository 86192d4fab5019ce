#pragma once

#include "donneestemp.h"
#include "horlogefixe.h"

#include <QDateTime>
#include <QObject>
#include <memory>

// Base of a test class whose every case runs on a temporary installation of its own, the clock
// stopped at the moment the class gives: init() makes them (messages forgotten and answered by
// their default button unless the case answers first, a halt thrown as ArretApplication) and
// calls preparer(); cleanup() calls terminer() and removes them. A class deriving from it leaves
// init() and cleanup() to it.
class EssaiInstallation : public QObject {
    Q_OBJECT

protected:
    explicit EssaiInstallation(const QDateTime& moment);

    Donnees& d() { return **m_installation; }
    DonneesTemp& installation() { return *m_installation; }
    const DonneesTemp& installation() const { return *m_installation; }
    HorlogeFixe& horloge() { return *m_horloge; }
    QString racine() const { return m_installation->kad().racine(); }

    // The data and objects of each case, made after the installation and gone before it.
    virtual void preparer() {}
    virtual void terminer() {}
    // What the process keeps from one case to the next, emptied before and after each one.
    virtual void viderProcessus() {}

private slots:
    void init();
    void cleanup();

private:
    QDateTime m_moment;
    std::unique_ptr<HorlogeFixe> m_horloge;
    std::unique_ptr<DonneesTemp> m_installation;
};
