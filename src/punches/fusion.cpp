/*
 * Merges one raw punch into a day record's origin line. It rejects a time already present, gathers
 * the filled slots plus the new punch, and sorts them by time. It drops any punch too close to the
 * last one kept, then rewrites the origin line, its terminals and an emptied programme line.
 */
#include "punches/fusion.h"

#include "punches/regles.h"

#include <algorithm>
#include <vector>

namespace {
// One entry of the merge list.
struct Entree {
    qint16 VALEUR;
    qint16 MTP;
};
} // namespace

bool ContientPointage(const POINTVAL& pov, qint16 heure) {
    const auto debut = pov.POINTAGE_ORIGINE.begin();
    return std::find(debut, debut + PointagesParJour, heure) != debut + PointagesParJour;
}

Fusion FusionnerPointage(POINTVAL& pov, qint16 heure, quint8 terminal) {
    // MODIF is recomputed before the duplicate check, so even a Doublon result leaves it updated.
    pov.MODIF = LigneModifiee(pov);

    std::vector<Entree> liste;
    liste.reserve(PointagesParJour + 1);
    for (int i = 0; i < PointagesParJour; ++i) {
        if (pov.POINTAGE_ORIGINE[i] == heure) return Fusion::Doublon;
        if (pov.POINTAGE_ORIGINE[i] >= 0) liste.push_back({pov.POINTAGE_ORIGINE[i], pov.TERMINAL[i]});
    }
    liste.push_back({heure, terminal});
    // Stable, so equal times already on file keep their slot order and terminals.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Entree& a, const Entree& b) { return a.VALEUR < b.VALEUR; });

    std::vector<Entree> gardees;
    gardees.reserve(liste.size());
    for (const Entree& e : liste) {
        // Compared with the last kept punch, not the previous one: 480, 482, 484 keeps 480 and
        // 484, since 484 minus 480 is 4.
        if (!gardees.empty() && e.VALEUR - gardees.back().VALEUR < ECART_MINIMUM) continue;
        gardees.push_back(e);
    }

    pov.POINTAGE_ORIGINE.fill(POINTAGE_VIDE);
    pov.POINTAGE_PROGRAMME.fill(POINTAGE_VIDE);
    pov.TERMINAL.fill(1);
    // Only the first PointagesParJour survivors are written; any later ones are lost.
    const int n = std::min<int>(static_cast<int>(gardees.size()), PointagesParJour);
    for (int i = 0; i < n; ++i) {
        pov.POINTAGE_ORIGINE[i] = gardees[i].VALEUR;
        pov.TERMINAL[i] = static_cast<quint8>(gardees[i].MTP);
    }
    return Fusion::Fusionnee;
}
