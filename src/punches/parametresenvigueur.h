#pragma once

#include "store/records.h"

class Donnees;

// The parameters record as PARAMETRE holds it (a default-made record when it holds none), read
// through the shared handle whose buffer is given back as it was. The file is acquired for the
// time of the reading.
PARAMETRE ParametresEnVigueur(Donnees& donnees);
