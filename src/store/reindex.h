#pragma once

#include <functional>

class Donnees;

// Rebuilds every key of the six keyed files, in order, from scratch, each file once: under
// exclusive use when it can be had, otherwise (a file another user holds) while the others
// may still read it. ONOFF and DATESAVE, which the application keeps open, are closed for the
// time of it and opened again when a user had them. progression(k) is called as file k (1 to
// 6) is taken, avancement(f) as the rebuild of that file moves on (f from 0 to 1). The
// correction log's keys and those of the network addresses are rebuilt last, their entries kept,
// without a step of their own. Errors
// show nothing: they surface when the files are opened again by their users.
void ReindexerFichiers(Donnees& donnees, const std::function<void(int)>& progression = {},
                       const std::function<void(double)>& avancement = {});
