#pragma once

#include "store/chemins.h"
#include "store/fichier.h"
#include "store/origine.h"
#include "store/records.h"

#include <QHash>

// The data files as one thread of Kad sees them: an engine session, one record buffer per
// file, one use counter per file, and the saved error of the last failed update. The windows
// share one; a worker thread opens its own.
class Donnees {
public:
    explicit Donnees(const Chemins& chemins);
    ~Donnees();
    Donnees(const Donnees&) = delete;
    Donnees& operator=(const Donnees&) = delete;

    const Chemins& chemins() const { return m_chemins; }
    Connexion& connexion() { return m_connexion; }

    Table<PARAMETRE> parametre;
    Table<TYPMODEM> typmodem;
    Table<PERSONNEL> personnel;
    Table<POINTVAL> pointval;
    Table<DATESAVE> datesave;
    Table<ONOFF> onoff;
    Table<CORRECTION> correction;
    Table<RESEAU> reseau;
    FichierOrigine origine;

    // Use counters: the first user opens the file (standard open), the last one closes it.
    void acquerir(Fichier& fichier);
    void liberer(Fichier& fichier);
    int compteur(const Fichier& fichier) const { return m_compteurs.value(&fichier); }
    bool acquerirOrigine();
    void libererOrigine();

    // Opens a file, creating it when missing and offering to rebuild damaged keys; every
    // failure it cannot mend ends the application after its message.
    void ouvrirStandard(Fichier& fichier);

    // Saves the error of a failed update and rolls back any open transaction.
    void sauverErreur(const ErreurFichier& erreur);
    void sauverErreur(const Fichier& fichier) { sauverErreur(fichier.erreur()); }
    bool aErreurSauvee() const { return m_erreurSauveeValide; }
    // Shows standard message n (the saved error, else the engine's last one) and returns the
    // button pressed; messages 1 to 5 (and 2 answered No) end the application.
    int messageStandard(int numero, const QString& t1 = {}, const QString& t2 = {});

    // The six keyed files in the order of the key rebuild; the correction log and the network
    // addresses are rebuilt after them, outside their count.
    QList<Fichier*> fichiersReindex();

    // The first record of a single-record file into its buffer (a cleared buffer when none).
    bool lirePremier(Fichier& fichier);

private:
    Chemins m_chemins;
    Connexion m_connexion;
    QHash<const Fichier*, int> m_compteurs;
    int m_compteurOrigine = 0;
    ErreurFichier m_erreurSauvee;
    bool m_erreurSauveeValide = false;
};

// Keeps data files acquired for the life of its owner, whatever way the owner ends; liberer()
// releases them sooner, in the reverse order, and only once. The raw punch file is held too when
// given (it must be the Donnees' own).
class FichiersAcquis {
public:
    FichiersAcquis(Donnees& donnees, std::initializer_list<Fichier*> fichiers,
                   FichierOrigine* origine = nullptr);
    // The files a caller chose at run time, acquired in that order.
    FichiersAcquis(Donnees& donnees, const QList<Fichier*>& fichiers);
    ~FichiersAcquis() { liberer(); }
    FichiersAcquis(const FichiersAcquis&) = delete;
    FichiersAcquis& operator=(const FichiersAcquis&) = delete;

    void liberer();
    bool acquis() const { return !m_fichiers.isEmpty() || m_origine; }

private:
    Donnees& m_donnees;
    QList<Fichier*> m_fichiers;
    bool m_origine = false;
};
