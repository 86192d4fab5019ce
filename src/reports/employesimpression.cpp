/*
 * Builds the employee rows of the print menu's drop-down lists from PERSONNEL records, with names
 * and numbers trimmed. Each sort decides the order of a row's display text and columns and how two
 * rows are compared. The bounds of each sort come from the shared buffer, while the full lists are
 * read through a LecteurRapport.
 */
#include "reports/employesimpression.h"

#include "reports/procedurerapport.h"
#include "store/donnees.h"

namespace {
LigneEmploye LigneDe(const PERSONNEL& per) {
    return {per.CARTE, per.NOM.trimmed(), per.PRENOM.trimmed(), per.MATRICULE.trimmed()};
}

// Pads with spaces or cuts to exactly n characters, so "Dupont" at 20 gains 14 blanks and a
// 25-character name loses its last 5; comparisons then see only the first n characters.
QString Cadre(const QString& texte, int n) {
    return texte.leftJustified(n, QLatin1Char(' '), true);
}
} // namespace

QString TexteEmploye(TriRapport tri, const LigneEmploye& l) {
    const QString carte = QString::number(l.carte);
    const QString espace = QStringLiteral(" ");
    switch (tri) {
    case TriRapport::Nom:
        return l.nom + espace + l.prenom + espace + carte + espace + Cadre(l.matricule, 10);
    case TriRapport::Matricule:
        return l.matricule + espace + l.nom + espace + l.prenom + espace + carte;
    default:
        return carte + espace + l.nom + espace + l.prenom + espace + Cadre(l.matricule, 10);
    }
}

QStringList ColonnesEmploye(TriRapport tri, const LigneEmploye& l) {
    const QString carte = QString::number(l.carte);
    switch (tri) {
    case TriRapport::Nom:
        return {l.nom, l.prenom, carte, l.matricule};
    case TriRapport::Matricule:
        return {l.matricule, carte, l.nom, l.prenom};
    default:
        return {carte, l.nom, l.prenom, l.matricule};
    }
}

bool ValeursInversees(TriRapport tri, const LigneEmploye& debut, const LigneEmploye& fin) {
    switch (tri) {
    case TriRapport::Nom:
        // Compared case-insensitively, so "dupont" and "DUPONT" are neither before nor after each
        // other.
        return Cadre(debut.nom, 20).compare(Cadre(fin.nom, 20), Qt::CaseInsensitive) > 0;
    case TriRapport::Matricule:
        return Cadre(debut.matricule, 10).compare(Cadre(fin.matricule, 10), Qt::CaseInsensitive) > 0;
    default:
        return debut.carte > fin.carte;
    }
}

bool MemeValeur(TriRapport tri, const LigneEmploye& a, const LigneEmploye& b) {
    // Two rows match when neither comes after the other; for surnames, that means the same first
    // 20 characters in any case.
    return !ValeursInversees(tri, a, b) && !ValeursInversees(tri, b, a);
}

bool LireBornesEmployes(Donnees& donnees, BornesEmployes* bornes) {
    Table<PERSONNEL>& per = donnees.personnel;
    // An empty file returns before `bornes` is touched, so it keeps whatever the caller put there.
    if (per.nombre() <= 0) return false;
    for (const TriRapport tri : TrisRapport) {
        const int i = IndiceTri(tri);
        const int cle = CleEmployesDuTri(tri);
        // The key is set again before `precedent`, because `suivant` has moved the position; when
        // a step fails, that slot keeps its earlier row.
        if (per.positionnerCle(cle) == FichierOk && per.suivant() == FichierOk)
            bornes->debut[i] = LigneDe(per.tampon);
        if (per.positionnerCle(cle) == FichierOk && per.precedent() == FichierOk)
            bornes->fin[i] = LigneDe(per.tampon);
    }
    return true;
}

bool LireEmployes(Donnees& donnees, TriRapport tri, QList<LigneEmploye>* lignes) {
    // Cleared first, so after a read error the list holds only the rows read before it.
    lignes->clear();
    LecteurRapport lecteur(donnees, donnees.personnel, CleEmployesDuTri(tri), QStringLiteral("PERSONNEL"));
    lecteur.ouvrir();
    while (lecteur.suivant())
        lignes->append(LigneDe(donnees.personnel.tampon));
    lecteur.fermer();
    return !lecteur.enErreur();
}
