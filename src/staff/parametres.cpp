/*
 * Builds the captions, the first parameters record, the enabling rules and the modem list of the
 * parameters window, and saves or reads the record. ReglesActivation turns a record and the
 * network ticks into control states. LireModems fills the list that ChoisirModem then selects in,
 * names compared by ComparerCles. LireParametres and EnregistrerParametres go through the shared
 * PARAMETRE buffer: the first puts it back as it found it, the second expects the record to save
 * already in it.
 */
#include "staff/parametres.h"

#include "store/donnees.h"
#include "store/texte1252.h"
#include "store/vue.h"

namespace {

QString numero(int n) {
    // Right-aligned on two places: 1 gives "( 1)", 16 gives "(16)".
    return QStringLiteral("(%1)").arg(n, 2, 10, QLatin1Char(' '));
}

const QString TerminalKT2200 = QStringLiteral("KT2200");

} // namespace

QString LibelleTerminal(int n) {
    // Terminal 1 is the local KT2200; every other terminal has the same caption.
    if (n == 1) return numero(1) + QStringLiteral(" &J'utilise une pointeuse KT2200 en local nommée");
    return numero(n) + QStringLiteral(" &J'utilise cette pointeuse nommée");
}

QString LibelleMessageDefaut(int n) {
    return numero(n) + QStringLiteral(" &Utiliser le message général par défaut");
}

PARAMETRE ParametresInitiaux() {
    PARAMETRE p;
    p.MESSAGEGENERALDEFAUT = QStringLiteral("Bonjour, glissez votre carte ...");
    p.AFFICHAGELIGNE1 = QStringLiteral("D");
    p.AFFICHAGELIGNE2 = QStringLiteral("N");
    p.TABCORRECTION = 1;
    p.TABPERSONNEL = 1;
    // Only terminal 1 is in use at first, and named; every terminal uses the general message.
    p.TERMINAL[0] = 1;
    p.IDENTIFICATION[0] = QStringLiteral("Pointeuse Locale");
    p.USEMESSAGEDEFAUT.fill(1);
    return p;
}

Activation ReglesActivation(const PARAMETRE& p, const std::array<bool, NombreTerminaux>& parReseau) {
    Activation a;
    for (int i = 0; i < NombreTerminaux; ++i) {
        a.terminal[i] = p.TERMINAL[i] == 1;
        a.messagePropre[i] = a.terminal[i] && p.USEMESSAGEDEFAUT[i] != 1;
        // Terminal 1 never goes by the network, whatever parReseau says.
        const bool reseau = i > 0 && parReseau[size_t(i)];
        a.adresse[i] = a.terminal[i] && reseau;
        a.telephone[i] = a.terminal[i] && !reseau;
        // Terminal 1's telephone never asks for a modem. Example: terminal 3 in use and not by
        // network sets modem; ticked by network, it enables its address instead.
        if (i > 0 && a.telephone[i]) a.modem = true;
    }
    return a;
}

QString LibelleReseau(int n) {
    return numero(n) + QStringLiteral(" par le réseau, hôte");
}

bool LireModems(Donnees& d, QStringList* noms) {
    noms->clear();
    Table<TYPMODEM>& t = d.typmodem;
    // typmod:terminal='KT2200'
    Vue vue(t, TYPMOD::K_TERMINAL_NOM, {{QStringLiteral("TERMINAL"), Vue::Egal, TerminalKT2200}});
    const bool filtre = vue.ouvrir() == FichierOk;
    if (!filtre) {
        d.sauverErreur(vue.erreur());
        d.messageStandard(36);
        // With the view failed, the file itself is read in key order and filtered below.
        t.positionnerCle(TYPMOD::K_TERMINAL_NOM);
    }
    for (;;) {
        const int code = filtre ? vue.suivant() : t.suivant();
        if (code == PasDEnregistrement) return true;
        if (code != FichierOk) {
            d.sauverErreur(filtre ? vue.erreur() : t.erreur());
            // The list is cleared so the window is given no partial list.
            d.messageStandard(35, QStringLiteral("TYPMODEM"));
            noms->clear();
            return false;
        }
        // Without the view, rows meant for other terminals are still not offered.
        if (filtre || ComparerCles(t.tampon.TERMINAL, TerminalKT2200) == 0) noms->append(t.tampon.NOM_MODEM);
    }
}

int ChoisirModem(PARAMETRE& p, const QStringList& noms) {
    if (noms.isEmpty()) {
        p.NOM_MODEM.clear();
        return -1;
    }
    if (p.NOM_MODEM.trimmed().isEmpty()) {
        p.NOM_MODEM = noms.first();
        return 0;
    }
    // Names compare as keys do, through ComparerCles. Example: names A and B with a blank name
    // select A and return 0.
    for (int i = 0; i < noms.size(); ++i)
        if (ComparerCles(noms[i], p.NOM_MODEM) == 0) return i;
    return -1;
}

IssueModification EnregistrerParametres(Donnees& d, bool creation, const PARAMETRE& copie) {
    if (creation) {
        return AjouterEnregistrement(d, d.parametre) == FichierOk ? IssueModification::Fermer
                                                                  : IssueModification::ResterOuvert;
    }
    // The unchanged flag is the buffer compared with the copy taken at opening;
    // MettreAJourParametre is passed as the update to run.
    return ModifierEnregistrement(d, d.parametre.tampon == copie, [&] { return MettreAJourParametre(d); });
}

bool LireParametres(Donnees& donnees, PARAMETRE* parametre) {
    Table<PARAMETRE>& par = donnees.parametre;
    // The buffer is kept and put back after the read, so the windows sharing it see no change.
    const PARAMETRE garde = par.tampon;
    const bool lu = donnees.lirePremier(par);
    *parametre = par.tampon;
    par.tampon = garde;
    return lu;
}
