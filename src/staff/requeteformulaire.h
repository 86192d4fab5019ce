#pragma once

// The request with which a form is called and the response it leaves for its caller. Both
// are process-wide: the caller sets the request, the form clears it when it starts and always
// sets a response before it returns.
namespace Formulaire {

enum Requete : int { AucuneRequete = 0, Insertion = 1, Modification = 2, Suppression = 3 };
enum Reponse : int { Faite = 1, Annulee = 2 };

inline int requete = AucuneRequete;
inline int reponse = Annulee;

} // namespace Formulaire
