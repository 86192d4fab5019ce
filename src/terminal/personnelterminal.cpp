/*
 * Both lists come from one card-ordered copy of the PERSONNEL records, handed with the terminal
 * number to ListeNoms or ListeMessages.
 */
#include "terminal/personnelterminal.h"

namespace {
QList<PERSONNEL> ParCarte(Table<PERSONNEL>& personnel) {
    QList<PERSONNEL> employes;
    // If positioning on the card key fails, the list comes back empty.
    if (personnel.positionnerCle(PER::K_CARTE) != FichierOk) return employes;
    while (personnel.suivant() == FichierOk)
        employes.append(personnel.tampon);
    return employes;
}
} // namespace

ListeCartes ListeNomsDuPersonnel(Table<PERSONNEL>& personnel, int terminal) {
    return ListeNoms(ParCarte(personnel), terminal);
}

ListeCartes ListeMessagesDuPersonnel(Table<PERSONNEL>& personnel, int terminal, qint32 aujourdhui) {
    return ListeMessages(ParCarte(personnel), terminal, aujourdhui);
}
