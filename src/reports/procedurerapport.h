#pragma once
#include "reports/moteurrapport.h"
#include "reports/parametresrapport.h"
#include "store/donnees.h"
#include "store/vue.h"

#include <QTime>
#include <memory>
#include <optional>
#include <utility>

// One report run: reads its file in the order of the sort, selects, prints, and counts bytes.
class ProcedureRapport {
public:
    virtual ~ProcedureRapport() = default;
    virtual bool demarrer() = 0;
    virtual bool tranche(int n) = 0;
    virtual int pourcentage() const = 0;
    virtual bool termine() const = 0;
    virtual const SourcePages& pages() const = 0;
};

std::unique_ptr<ProcedureRapport> CreerProcedure(Donnees& donnees, const ParametresRapport& parametres);

// Reads one file in a key's order through a handle of its own (a view over the whole file), so
// that the shared handle keeps its place; when the view cannot be set up the run says so and
// reads through the shared handle instead.
class LecteurRapport {
public:
    LecteurRapport(Donnees& donnees, Fichier& fichier, int cle, QString label);
    void ouvrir();
    // The next record in the file's buffer; false at the end, or after a failed read (reported).
    bool suivant();
    void fermer() { m_vue.fermer(); }
    // Whether the reading stopped on an error rather than at the end of the file.
    bool enErreur() const { return m_enErreur; }

private:
    Donnees& m_donnees;
    Fichier& m_fichier;
    int m_cle;
    QString m_label;
    Vue m_vue;
    bool m_parVue = false;
    bool m_fini = false;
    bool m_enErreur = false;
};

// The skeleton of every report: files, reading order, selection, slices, progress.
template <class R> class ParcoursRapport : public ProcedureRapport {
public:
    ~ParcoursRapport() override { liberer(); }

    bool demarrer() override {
        if (m_demarre) return !m_termine;
        m_demarre = true;
        m_acquis.emplace(m_donnees, m_fichiers);
        const R sauve = m_table.tampon;
        bool trouve = avantLecture();
        if (trouve) {
            m_lecteur.ouvrir();
            m_taille = m_table.nombre() * m_tailleEnregistrement;
            trouve = lireSelectionne();
        }
        m_table.tampon = sauve;
        if (!trouve) {
            m_termine = true;
            liberer();
        }
        return trouve;
    }

    bool tranche(int n) override {
        if (m_termine) return true;
        const R sauve = m_table.tampon;
        for (int i = 0; i < n; ++i) {
            imprimer(m_courant);
            if (!lireSelectionne()) {
                cloturer();
                m_moteur.fermer();
                m_termine = true;
                break;
            }
        }
        m_table.tampon = sauve;
        if (m_termine) liberer();
        return m_termine;
    }

    int pourcentage() const override {
        if (m_termine) return 100;
        if (m_taille <= 0) return 0;
        return int(qMin<qint64>(100, m_octets * 100 / m_taille));
    }
    bool termine() const override { return m_termine; }
    const SourcePages& pages() const override { return m_moteur; }

protected:
    ParcoursRapport(Donnees& donnees, const ParametresRapport& p, Table<R>& table, int cle,
                    const QString& label, int tailleEnregistrement, QList<Fichier*> fichiers)
        : m_donnees(donnees)
        , m_p(p)
        , m_table(table)
        , m_cle(cle)
        , m_label(label)
        , m_lecteur(donnees, table, cle, label)
        , m_tailleEnregistrement(tailleEnregistrement)
        , m_fichiers(std::move(fichiers)) {}

    virtual bool selectionne(const R& r) const = 0;
    // When a selected record is found, before it is printed.
    virtual void noterSelection() {}
    virtual void imprimer(const R& r) = 0;
    // Closes the groups still open at the end of the file.
    virtual void cloturer() = 0;
    // Work before the printed pass; false when nothing will be printed.
    virtual bool avantLecture() { return true; }

    bool lireSelectionne() {
        while (m_lecteur.suivant()) {
            m_octets += m_tailleEnregistrement;
            if (selectionne(m_table.tampon)) {
                // Taken rather than copied: the next read fills every field of the buffer again,
                // and the slice gives the buffer back as it found it.
                std::swap(m_courant, m_table.tampon);
                noterSelection();
                return true;
            }
        }
        return false;
    }

    void liberer() {
        // The reader's own handle closes before the files it reads are released.
        m_lecteur.fermer();
        m_acquis.reset();
    }

    Donnees& m_donnees;
    ParametresRapport m_p;
    Table<R>& m_table;
    int m_cle;
    QString m_label;
    LecteurRapport m_lecteur;
    MoteurRapport m_moteur;
    R m_courant;

private:
    qint64 m_tailleEnregistrement;
    QList<Fichier*> m_fichiers;
    qint64 m_octets = 0;
    qint64 m_taille = 0;
    std::optional<FichiersAcquis> m_acquis;
    bool m_demarre = false;
    bool m_termine = false;
};

// Bounds of the sort mode: "A" surnames and "M" employee numbers compare in the order of the
// keys that give the reading order (without regard to case).
bool DansBornes(const ParametresRapport& p, qint16 carte, const QString& nom, const QString& matricule);
