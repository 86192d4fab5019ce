#pragma once

#include "punches/pointagebrut.h"
#include "store/donnees.h"
#include "store/records.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Donnees;

// The problem lines of a rejected punch, cut to 100 characters. The time comes from
// MinutesEnTexte, so a morning hour shows two spaces after "à".
QString LigneNumeroInconnu(const PointageBrut& p);
QString LignePeriodeInactivite(const PointageBrut& p);
QString LigneNonEmbauche(const PointageBrut& p);
// The problem line of a punch whose day lies in the closed pay period: kept in the raw file.
QString LignePeriodeClose(const PointageBrut& p);
// The problem line that counts the punches dated outside the accepted dates, kept aside.
QString LigneHorsDates(int nombre);

// What a pass did with the records of the raw file.
struct BilanImport {
    int lus = 0;       // records read
    int ignores = 0;   // impossible values, skipped without a word
    int horsDates = 0; // sound punches dated outside the window: kept aside, one problem line
    int rejetes = 0;   // unknown card, inactivity period, not employed: one problem line each
    int clos = 0;      // for a day of the closed pay period: kept in the raw file, one problem line each
    int doublons = 0;  // the same minute is already filed: nothing written
    int crees = 0;     // day records added
    int modifies = 0;  // other day records written back, each counted once
    int inchanges = 0; // merged without changing the day (dropped by the 3-minute or 14-punch rule)
    int echecs = 0;    // reads or writes the engine refused
};

// The import of the raw punch file into the day records, without any window:
//
//   ImportOrigine import(donnees);
//   if (import.ouvrir() && import.commencer()) {
//       while (!import.avancer(500)) {}
//       if (import.terminer() && import.problemes().isEmpty())
//           import.archiver();
//   }
//
// The pass reads the raw file once and checks every record; it then files the accepted punches
// employee by employee in the order of time, whatever order the terminals delivered them in,
// reading each employee's day records once. The result is the same for any order, so a second
// pass over the same file (after [GARDER], or after a stop between the writing and the
// archiving) finds every punch already filed or already dropped and changes nothing. While the
// pass runs PERSONNEL and POINTVAL are in bulk mode: nothing is written to disk before
// terminer(), and the raw file is archived only after everything was written.
class ImportOrigine {
public:
    explicit ImportOrigine(Donnees& donnees);
    // Releases the files, as fermer().
    ~ImportOrigine();
    ImportOrigine(const ImportOrigine&) = delete;
    ImportOrigine& operator=(const ImportOrigine&) = delete;

    // Acquires PERSONNEL, POINTVAL and the raw file, and counts the raw file's records. False
    // when the raw file cannot be opened or holds no record: the files are then released.
    bool ouvrir();
    int nombre() const { return m_nombre; }

    // Puts both files in bulk mode and reads the raw file from its first record.
    bool commencer();
    // Handles up to `pas` records; true when the pass is over.
    bool avancer(int pas);
    bool commence() const { return m_etat != Etat::Ouvert && m_etat != Etat::Ferme; }
    bool fini() const { return m_etat == Etat::Fini || m_etat == Etat::Ecrit; }

    // Records handled so far, 0 to nombre().
    int progression() const { return m_progression; }
    // The employee whose punch is being handled: his card and name (blank for an unknown card).
    int carteEnCours() const { return m_carteEnCours; }
    QString nomEnCours() const { return m_nomEnCours; }

    const QStringList& problemes() const { return m_problemes; }
    const BilanImport& bilan() const { return m_bilan; }

    // Ends bulk mode, which writes everything out. False when a read or a write failed or the
    // files could not be written: the raw file must then stay as it is.
    bool terminer();
    bool ecrit() const { return m_etat == Etat::Ecrit; }

    // Moves the raw file into its history (Origin01.txt, older ones shifted, Origin50.txt
    // dropped) and leaves an empty raw file. Refused unless terminer() succeeded. Lines that
    // reached the raw file after the pass read it go on into the new raw file.
    bool archiver(QString* erreur = nullptr);

    // Ends a pass left unfinished (what was filed is kept) and releases the files.
    void fermer();

    enum class Issue {
        Vide,      // no record: nothing done
        Archive,   // every punch filed or skipped, the raw file archived
        Problemes, // problem lines: the raw file kept for a later pass
        Echec,     // something could not be written: the raw file kept
    };
    // The whole pass as the window runs it, keeping the raw file when there are problems.
    static Issue importer(Donnees& donnees, BilanImport* bilan = nullptr, QStringList* problemes = nullptr);

private:
    enum class Etat { Ferme, Ouvert, Lecture, Fusion, Fini, Ecrit };

    struct Employe {
        bool existe = false;
        bool modifie = false; // first or last punch date changed
        PERSONNEL per;
    };
    struct Accepte {
        PointageBrut p;
        int rang = 0; // order in the raw file
    };
    // A day record of the employee being filed, as it is on file, and where.
    struct Jour {
        POINTVAL pov;
        Position position;
    };

    void lireEnregistrement(QByteArrayView ligne);
    void rejeter(const PointageBrut& p, const QString& ligne, const QString& nom);
    Employe* employe(int carte);
    void fusionner(const PointageBrut& p);
    bool chargerJours(int carte, qint32 premier, qint32 dernier);
    Jour* jour(qint32 date);
    void ecrireEmploye(int carte);
    void echec();
    void finirLecture();

    Donnees& m_d;
    std::optional<FichiersAcquis> m_fichiers; // from ouvrir to fermer
    Etat m_etat = Etat::Ferme;
    bool m_lot = false;
    int m_nombre = 0;
    int m_progression = 0;
    qint32 m_aujourdhui = 0;
    qint32 m_dateCloture = 0; // the pass files nothing on or before it
    QFile m_lecture;
    QByteArray m_ligne; // the line being read
    qint64 m_octetsLus = 0;
    int m_carteEnCours = 0;
    QString m_nomEnCours;
    QStringList m_problemes;
    QStringList m_horsDates; // raw lines of the punches dated outside the window
    BilanImport m_bilan;
    QHash<int, Employe> m_employes;
    QSet<quint64> m_joursComptes; // card and date of the days counted as created or modified
    std::vector<Accepte> m_acceptes;
    size_t m_suivant = 0;
    int m_carteEcrite = 0; // employee whose punches are being filed
    // His day records from the day before his first punch to his last, read once and kept as
    // the pass writes them: in bulk mode nobody else can change them meanwhile.
    QHash<qint32, Jour> m_jours;
    bool m_joursLus = false;
};
