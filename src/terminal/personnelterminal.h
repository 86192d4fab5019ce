#pragma once

#include "store/fichier.h"
#include "store/records.h"
#include "terminal/commandes.h"

// The names and the personal messages of a terminal, read from PERSONNEL in card order. The
// file must be open; its record buffer is left on the last employee read.
ListeCartes ListeNomsDuPersonnel(Table<PERSONNEL>& personnel, int terminal);
ListeCartes ListeMessagesDuPersonnel(Table<PERSONNEL>& personnel, int terminal, qint32 aujourdhui);
