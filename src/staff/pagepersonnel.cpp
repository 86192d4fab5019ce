/*
 * Reads PERSONNEL a page at a time for the employee list, maps a key to the field the scroll thumb
 * scales over, counts authorised employees per terminal for the count line, and tells what a typed
 * letter does on the name tab. lire positions the table according to the Depart, then reads up to
 * n rows in key order, forward or backward.
 */
#include "staff/pagepersonnel.h"

#include "store/fichiers.h"

// --- pages -------------------------------------------------------------------------------------

int LecteurPersonnel::lire(Depart depart, const Position& p, int n, PagePersonnel* lignes) {
    int code = FichierOk;
    switch (depart) {
    case Depart::Debut:
    case Depart::Fin:
        // Debut and Fin share this positioning; only the read direction below tells them apart.
        code = m_table.positionnerCle(m_cle);
        break;
    case Depart::Apres:
    case Depart::Avant:
    case Depart::DepuisInclus:
        // Re-enters the key order at the row p was taken from.
        code = m_table.repositionner(m_cle, p);
        break;
    case Depart::Cle:
        code = m_table.positionnerCleTampon(m_cle);
        break;
    }
    if (code != FichierOk) return code;
    const bool arriere = depart == Depart::Fin || depart == Depart::Avant;
    // A position is inclusive: the first read gives p itself.
    const int sautes = depart == Depart::Apres || depart == Depart::Avant ? 1 : 0;
    // Apres and Avant read p and drop it. Example: Apres with n = 20 makes up to 21 reads and
    // keeps up to 20 rows.
    for (int i = -sautes; i < n; ++i) {
        code = arriere ? m_table.precedent() : m_table.suivant();
        if (code != FichierOk) break;
        // m_lus counts every read, the dropped one included.
        ++m_lus;
        if (i >= 0) lignes->append(ligneLue());
    }
    // Running out of rows only ends the page early; it is not an error.
    return code == PasDEnregistrement ? int(FichierOk) : code;
}

// --- thumb -------------------------------------------------------------------------------------

namespace {

EchelleChamp<PERSONNEL>::Champ ChampDeLaCle(int cle) {
    switch (cle) {
    case PER::K_CARTE:
        return &PERSONNEL::CARTE;
    case PER::K_MATRICULE:
        return &PERSONNEL::MATRICULE;
    default:
        // Any other key orders by surname.
        return &PERSONNEL::NOM;
    }
}

} // namespace

EchelleCle::EchelleCle(int cle, const PERSONNEL& premier, const PERSONNEL& dernier)
    : EchelleChamp(ChampDeLaCle(cle), premier, dernier) {}

// --- count line ------------------------------------------------------------------------------

int CompterAutorisations(Table<PERSONNEL>& table, std::array<int, 16>* comptes) {
    // Zeroed first; a failed read returns its code with the counts made so far.
    comptes->fill(0);
    int code = table.positionnerCle(PER::K_CARTE);
    if (code != FichierOk) return code;
    for (;;) {
        code = table.suivant();
        if (code == PasDEnregistrement) return FichierOk;
        if (code != FichierOk) return code;
        // Slot n of AUTORISATION is terminal n + 1; only the value 1 counts.
        for (int n = 0; n < 16; ++n)
            if (table.tampon.AUTORISATION[n] == 1) ++(*comptes)[n];
    }
}

QString LigneComptage(const PARAMETRE& par, const std::array<int, 16>& comptes) {
    QString ligne = QStringLiteral("Pointeuses/Employés:");
    // Example: terminals 1 and 3 in use with 12 and 4 employees give "Pointeuses/Employés:  1/12
    // 3/4".
    for (int n = 0; n < 16; ++n)
        if (par.TERMINAL[n] == 1) ligne += QStringLiteral("  %1/%2").arg(n + 1).arg(comptes[n]);
    return ligne.left(200);
}

bool LocalisateurDescend(const QString& nomSelectionne, QChar caractere) {
    const QString nom = nomSelectionne.trimmed();
    // Case is ignored; an empty or blank surname never goes down.
    return !nom.isEmpty() && nom.at(0).toUpper() == caractere.toUpper();
}
