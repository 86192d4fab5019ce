/*
 * Keys are rebuilt after an unclosed session only when no server configuration is present.
 */
#include "store/reprise.h"

#include "store/chemins.h"
#include "store/serveurconf.h"

bool ReconstruireClesApresArret(const Chemins& chemins) {
    return !LireConfigurationServeur(chemins.data).present;
}
