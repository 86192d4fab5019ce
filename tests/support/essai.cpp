/*
 * init builds the clock, then the installation, then calls preparer. cleanup undoes them in
 * reverse, and viderProcessus runs at both ends.
 */
#include "essai.h"

EssaiInstallation::EssaiInstallation(const QDateTime& moment)
    : m_moment(moment) {}

void EssaiInstallation::init() {
    viderProcessus();
    m_horloge = std::make_unique<HorlogeFixe>(m_moment);
    m_installation = std::make_unique<DonneesTemp>();
    preparer();
}

void EssaiInstallation::cleanup() {
    terminer();
    m_installation.reset();
    m_horloge.reset();
    viderProcessus();
}
