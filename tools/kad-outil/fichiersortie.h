#pragma once

#include "kad-outil/console.h"
#include "store/chemins.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

// Where a file named on the command line really lands: its links followed, the folder in its
// canonical form and the last name, which is not a link.
struct CibleSortie {
    QString dossier;
    QString nom;
    QString chemin() const;
};

// Follows the links of `chemin` (an absolute path) down to a name that is not one, whether that
// name exists or not. False with a French reason when its folder does not exist or the links
// loop.
bool ResoudreCible(const QString& chemin, CibleSortie* cible, QString* erreur);

// Whether a resolved path is one of the files Kad keeps in its installation: anything in Data,
// SaveAuto or SaveManu, the collection's journal, the demo simulator's files.
bool FichierDeKad(const Chemins& chemins, const QString& cheminResolu);

// An output file of kad-outil (CSV export, PDF report) that can never replace Kad's data nor be
// left half-written. The data go to a new temporary file, created exclusively in the folder of
// the resolved target and never through a link; every write is checked. valider() syncs it,
// renames it over the target and syncs the folder; until then the older file stays as it was,
// and a failure or the destructor removes the temporary file.
class FichierSortie : public QIODevice {
public:
    enum class Issue {
        Ok,
        Refuse,      // one of Kad's own files, or not a plain file: a wrong command line
        DisquePlein, // no room left (full disk, quota, file size limit)
        Erreur,      // any other failure of the file system
    };

    FichierSortie(const Chemins& chemins, const QString& cible);
    ~FichierSortie() override;
    FichierSortie(const FichierSortie&) = delete;
    FichierSortie& operator=(const FichierSortie&) = delete;

    // The check made before any work, so that a refused target costs nothing: Refuse with its
    // message, or Ok (a folder that does not exist is reported by ouvrir()).
    static Issue Verifier(const Chemins& chemins, const QString& cible, QString* message);

    // Resolves and checks the target, then creates the temporary file; the device is then open
    // for writing.
    Issue ouvrir();
    // Puts the written file in the target's place.
    Issue valider();
    // Removes the temporary file; the target stays as it was.
    void abandonner();

    // Whether a write failed (the reason goes with valider()).
    bool enErreur() const { return m_erreur != 0; }
    // The French reason of the last failure, naming the file.
    QString message() const { return m_message; }
    QString cible() const { return m_cible; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* donnees, qint64 taille) override;

private:
    bool vider();
    Issue echec(int erreur, const QString& quoi);
    void fermerDescripteurs();

    Chemins m_chemins;
    QString m_cible;
    CibleSortie m_resolue;
    QString m_provisoire;
    bool m_existait = false;
    int m_dossier = -1;
    int m_fd = -1;
    int m_erreur = 0; // errno of the first failed write
    QByteArray m_tampon;
    QString m_message;
};

// Writes a command's output through `fichier`: opened, filled by `ecrire` (false with a reason
// when it could not make its data), then put in place. Every failure is said on the console;
// returns the exit code: 1 for a refused target, 4 when nothing was written.
using Ecriture = std::function<bool(QIODevice& sortie, QString* erreur)>;
int EcrireSortie(FichierSortie& fichier, Console& console, const Ecriture& ecrire);
