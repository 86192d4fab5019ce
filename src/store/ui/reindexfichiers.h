#pragma once

class Donnees;

// The window "Reconstruction des index sur les fichiers" with its progress from 0 to 6 and,
// below it, the progress through the current file, shown while ReindexerFichiers runs;
// returns when it has finished.
void ReindexFichiers(Donnees& donnees);
