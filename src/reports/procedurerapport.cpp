/*
 * Reads a report's file in key order through a view of its own, and falls back to the shared
 * handle placed on the same key when the view cannot open. It also tests a record against the
 * inclusive bounds of the sort mode.
 */
#include "reports/procedurerapport.h"

#include "store/texte1252.h"

LecteurRapport::LecteurRapport(Donnees& donnees, Fichier& fichier, int cle, QString label)
    : m_donnees(donnees)
    , m_fichier(fichier)
    , m_cle(cle)
    , m_label(std::move(label))
    , m_vue(fichier, cle, {}) {}

void LecteurRapport::ouvrir() {
    m_fini = false;
    m_enErreur = false;
    m_parVue = m_vue.ouvrir() == FichierOk;
    if (!m_parVue) {
        m_donnees.connexion().noterErreur(m_vue.erreur());
        // The failure is reported once at opening; reading then goes on through the shared handle.
        m_donnees.messageStandard(36);
        m_fichier.positionnerCle(m_cle);
    }
}

bool LecteurRapport::suivant() {
    // Once finished, further calls return false without reading again.
    if (m_fini) return false;
    const int code = m_parVue ? m_vue.suivant() : m_fichier.suivant();
    if (code == FichierOk) return true;
    m_fini = true;
    // Running out of records is the normal end; any other code marks an error and reports message
    // 35 with the file's label.
    if (code != PasDEnregistrement) {
        m_enErreur = true;
        if (m_parVue) m_donnees.connexion().noterErreur(m_vue.erreur());
        m_donnees.messageStandard(35, m_label);
    }
    return false;
}

bool DansBornes(const ParametresRapport& p, qint16 carte, const QString& nom, const QString& matricule) {
    switch (p.tri) {
    case TriRapport::Nom:
        return ComparerCles(nom, p.nomDebut) >= 0 && ComparerCles(nom, p.nomFin) <= 0;
    case TriRapport::Matricule:
        return ComparerCles(matricule, p.matriculeDebut) >= 0 && ComparerCles(matricule, p.matriculeFin) <= 0;
    default:
        // Any other sort mode selects by card number, both bounds included.
        return carte >= p.carteDebut && carte <= p.carteFin;
    }
}
