#pragma once

#include "store/chemins.h"

#include <QString>

enum class IssueInstallation { Ok, MauvaisRepertoire, AccesImpossible, DejaEnCours };

// Whether a program other than this process (another Kad, a kad-outil) holds the installation's
// lock; who, as its lock file says, in *occupant. A lock this process holds does not count.
bool InstallationTenueAilleurs(const Chemins& chemins, QString* occupant = nullptr);

// The installation a program works on, held for the life of this object. Kad and kad-outil both
// take it, so neither starts while the other one (or a second copy of itself) runs: an OS lock
// on Data/Kad.lck, released by the OS when the process dies. A Kad that only holds ONOFF open
// is refused too.
class Installation {
public:
    // occupant: who takes the installation ("Kad", "kad-outil collecter"); written in the lock
    // file so that a program refused can say who holds it.
    explicit Installation(QString occupant);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // Takes the installation directory (its last component must be Kad, in any case), creates
    // Data, SaveAuto and SaveManu when missing, builds the file paths and takes the lock. Shows
    // no message: the caller says why in its own words.
    IssueInstallation prendre(const QString& repertoireCourant);
    // Releases the lock sooner than the destructor.
    void liberer();
    bool tenue() const { return m_verrou >= 0; }

    // The installation directory as resolved (absolute, links resolved, trailing blanks removed).
    QString repertoire() const { return m_repertoire; }
    // Valid once prendre() has got past the directory checks.
    const Chemins& chemins() const { return m_chemins; }
    // After AccesImpossible: the working directory that could neither be reached nor created.
    QString repertoireInaccessible() const { return m_inaccessible; }
    // After DejaEnCours: who holds the installation, as its lock file says ("Kad" when only
    // ONOFF is held; empty when unknown).
    QString occupantActuel() const { return m_occupantActuel; }

private:
    QString m_occupant;
    QString m_repertoire;
    Chemins m_chemins;
    QString m_inaccessible;
    QString m_occupantActuel;
    int m_verrou = -1;
};
