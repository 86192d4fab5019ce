#pragma once

#include "store/erreurs.h"

#include <QtGlobal>
#include <algorithm>

// Moving through a paged list: `page` holds the rows on screen (at most n) and `selection` the
// index of the chosen one. Rows beyond the screen are read through the list's reader, after the
// last row shown or before the first (apres / avant from a row's position). Each returns the
// reader's code.

// Moves the rows by `lignes` (down when positive); the selection stays on its row.
template <class Lecteur, class Page>
int DecalerPage(Lecteur& lecteur, Page& page, int& selection, int lignes, int n) {
    if (page.isEmpty() || lignes == 0) return FichierOk;
    Page autres;
    int code = FichierOk;
    if (lignes > 0) {
        code = lecteur.apres(page.last().position, lignes, &autres);
        page.append(autres);
        const qsizetype trop = std::max<qsizetype>(0, page.size() - n);
        page.remove(0, trop);
        selection -= int(trop);
    } else {
        code = lecteur.avant(page.first().position, -lignes, &autres);
        const int ajoutees = int(autres.size());
        autres.append(page);
        page = autres;
        page.resize(std::min<qsizetype>(page.size(), n));
        selection += ajoutees;
    }
    return code;
}

// The next row (or the last row of the screen, by page); at the foot of the screen the rows move
// up by one row (or one page) and the selection goes to the last row.
template <class Lecteur, class Page>
int AvancerSelection(Lecteur& lecteur, Page& page, int& selection, bool parPage, int n) {
    const int derniere = int(page.size()) - 1;
    if (selection < derniere) {
        selection = parPage ? derniere : selection + 1;
        return FichierOk;
    }
    const int code = DecalerPage(lecteur, page, selection, parPage ? n : 1, n);
    selection = int(page.size()) - 1;
    return code;
}

// The same upwards.
template <class Lecteur, class Page>
int ReculerSelection(Lecteur& lecteur, Page& page, int& selection, bool parPage, int n) {
    if (selection > 0) {
        selection = parPage ? 0 : selection - 1;
        return FichierOk;
    }
    const int code = DecalerPage(lecteur, page, selection, parPage ? -n : -1, n);
    selection = 0;
    return code;
}
