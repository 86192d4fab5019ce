/*
 * Feeds LecteurPages with runs of POINTVAL rows. lire opens a filtered view at the start asked
 * for, steps forward keeping the rows that pass the status filter, and closes the view. passe
 * applies the filter and reads the employee's PERSONNEL NOMBRE only for the two filters that
 * compare with it, keeping that number per card. EchellePointage picks the first field of the key
 * for the scroll bar.
 */
#include "review/lecteurpointage.h"

#include "store/fichiers.h"
#include "store/vue.h"

void LecteurPointage::definirSelection(const SelectionPointage& selection) {
    m_selection = selection;
    // Forces the next filtered row to read its employee again.
    m_carteLue = -1;
}

bool LecteurPointage::passe(const POINTVAL& pov) {
    const FiltreStatut filtre = m_selection.filtre;
    if (!FiltreAvecNombre(filtre)) return PasseFiltre(pov, filtre, 0);
    // Consecutive rows of one employee read him once; a missing employee counts as 0.
    if (pov.CARTE != m_carteLue) {
        m_personnel.effacerTampon();
        // The buffer is cleared first so that only the card is set for the lookup by K_CARTE.
        m_personnel.tampon.CARTE = pov.CARTE;
        m_nombreLu = m_personnel.lire(PER::K_CARTE) == FichierOk ? m_personnel.tampon.NOMBRE : 0;
        m_carteLue = pov.CARTE;
    }
    return PasseFiltre(pov, filtre, m_nombreLu);
}

int LecteurPointage::lire(Depart depart, const Position& p, int n, PagePointage* lignes) {
    const SelectionPointage& s = m_selection;
    // The view leaves out inactive records and everything outside the two ranges, so the
    // engine walks the key's index over the range only.
    Vue vue(m_table, cle(),
            {{QStringLiteral("INACTIF"), Vue::Egal, 0},
             {QStringLiteral("DATE"), Vue::SuperieurOuEgal, s.dateDebut},
             {QStringLiteral("DATE"), Vue::InferieurOuEgal, s.dateFin},
             {QStringLiteral("CARTE"), Vue::SuperieurOuEgal, s.carteDebut},
             {QStringLiteral("CARTE"), Vue::InferieurOuEgal, s.carteFin}});
    int code = FichierOk;
    switch (depart) {
    case Depart::Debut:
        code = vue.ouvrir();
        break;
    case Depart::Fin:
        code = vue.ouvrirArriere();
        break;
    case Depart::Apres:
        code = vue.ouvrirDepuis(p, false, false);
        break;
    case Depart::DepuisInclus:
        code = vue.ouvrirDepuis(p, false, true);
        break;
    case Depart::Avant:
        code = vue.ouvrirDepuis(p, true, false);
        break;
    case Depart::Cle:
        code = vue.ouvrirDepuisTampon();
        break;
    }
    if (code != FichierOk) return code;
    // n counts only rows that pass the filter, so a filter that matches little may walk many
    // records. m_lus counts every row read.
    for (int lues = 0; lues < n;) {
        code = vue.suivant();
        if (code != FichierOk) break;
        ++m_lus;
        const LignePointage ligne = ligneLue();
        if (!passe(ligne.pov)) continue;
        lignes->append(ligne);
        ++lues;
    }
    vue.fermer();
    // Reaching the end of the view is success; fewer than n rows then means the end was reached.
    return code == PasDEnregistrement ? int(FichierOk) : code;
}

namespace {

EchelleChamp<POINTVAL>::Champ ChampDeLaCle(int cle) {
    switch (cle) {
    case POV::K_CARTE_DATE:
        return &POINTVAL::CARTE;
    case POV::K_NOM_DATE:
        return &POINTVAL::NOM;
    // K_DATE_CARTE, K_DATE_NOM and any other key are scaled on the date.
    default:
        return &POINTVAL::DATE;
    }
}

} // namespace

EchellePointage::EchellePointage(int cle, const POINTVAL& premier, const POINTVAL& dernier)
    : EchelleChamp(ChampDeLaCle(cle), premier, dernier) {}
