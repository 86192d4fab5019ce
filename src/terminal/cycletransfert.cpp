/*
 * Runs a transfer over up to 16 configured terminals. rechercher loads the modem type and detects
 * the local terminal, and the modem as well when the type is usable and some terminal from 2 to 16
 * is off the network. It then builds the column list from PARAMETRE and sets each terminal's
 * access. transferer walks pages and columns and calls jouerPointeuse for each terminal not yet
 * done; that method opens the port, dials when needed and plays a fixed sequence of
 * CommandesTerminal steps. Each step calls etapeFaite, which sends a state snapshot to the
 * listener. m_valeurs is shared with the commands and cleared for each terminal. transferer does
 * nothing until a search has set m_pret.
 */
#include "terminal/cycletransfert.h"

#include "punches/dates.h"
#include "store/donnees.h"
#include "store/fichiers.h"
#include "store/reseaux.h"
#include "terminal/attente.h"
#include "terminal/commandes.h"
#include "terminal/commlnk.h"
#include "terminal/journal.h"
#include "terminal/personnelterminal.h"

#include <QStringList>

namespace {
// Receive time limits in hundredths of a second, passed to setTempoReceive: 300 ms locally and 1 s
// through a modem.
constexpr int TempoLocal = 30;
constexpr int TempoModem = 100;
// Over a network the answer may cross a VPN: the time limit of a modem line.
constexpr int TempoReseau = 100;
constexpr int PauseFermeture = 100;

// The memory counts as intact when bit 0x02 of Flag is clear and the two test bytes read 0x99 and
// 0xAA.
bool MemoireIntacte(const ValeursTransfert& v) {
    return (v.Flag & 0x02) == 0 && v.OctetTest1 == 0x99 && v.OctetTest2 == 0xAA;
}

bool ParReseau(const AdressesReseau& reseaux, int n) {
    // Terminal 1 is never reached over the network. Terminal n uses entry n-1, so reseaux needs at
    // least n entries.
    return n != 1 && !reseaux[size_t(n - 1)].HOTE.isEmpty();
}

// How terminal n is reached: over the network when it has an address (its own port, the
// connection to its device server), else terminal 1 on the local port and the others through
// the modem.
void ChoisirAcces(PointeuseQT& t, const PARAMETRE& p, const AdressesReseau& reseaux, CommLnk& comm) {
    const int n = t.NUM_QT;
    if (ParReseau(reseaux, n)) {
        const RESEAU& r = reseaux[size_t(n - 1)];
        // Terminal 5 gets port 105, above PremiereVoieReseau. The address is registered under that
        // same number, so OuvrePort builds a TCP line for it.
        t.POR_QT = static_cast<quint8>(CommLnk::VoieReseau(n));
        t.MOD_QT = QStringLiteral("Réseau");
        t.ADR_QT = TexteAdresse(r);
        comm.setAdresseReseau(t.POR_QT, {r.HOTE, quint16(r.PORT), r.PROTOCOLE == RESEAU::Rfc2217});
        return;
    }
    t.ADR_QT.clear();
    // Other terminals take the port from PARAMETRE; a port that the search set to 0 makes
    // transferer skip the terminal.
    t.POR_QT = t.parModem() ? p.PORTMODEM : p.PORTLOCAL;
    t.MOD_QT = (t.parModem() ? QStringLiteral("Modem com ") : QStringLiteral("Local com ")) +
               QString::number(t.POR_QT);
}

QString Occupation(qint32 pointeur) {
    // Bytes used are the pointer minus Debut, clamped to 0..6324. A pointer of 13213 gives 3162
    // bytes, shown as " 50.00 %".
    const qint32 octets = qBound(0, pointeur - Memoire::Debut, Memoire::Taille);
    return Pourcentage(octets * 100.0 / Memoire::Taille);
}

// The listener of a run nobody follows: the search's message boxes are still shown.
SuiviTransfert& SuiviParDefaut() {
    // A function-local static: every run without its own listener shares this instance.
    static SuiviTransfert suivi;
    return suivi;
}
} // namespace

void SuiviTransfert::message(const MessageBoite& message) {
    Dialogue::afficher(message);
}

CycleTransfert::CycleTransfert(CommLnk& comm, Journal& journal, Donnees& donnees, const PARAMETRE& parametre,
                               SuiviTransfert* suivi)
    : m_comm(comm)
    , m_journal(journal)
    , m_d(donnees)
    , m_suivi(suivi ? *suivi : SuiviParDefaut())
    , m_fichiers(donnees, {&donnees.typmodem, &donnees.personnel}, &donnees.origine)
    , m_liaison(comm, journal)
    , m_detection(m_liaison)
    , m_parametre(parametre) {
    // Message boxes raised during detection go to the listener, which by default shows them
    // through Dialogue.
    m_detection.message = [this](const MessageBoite& m) { m_suivi.message(m); };
}

CycleTransfert::~CycleTransfert() = default;

void CycleTransfert::preparerComposant() {
    m_comm.setSettings(QStringLiteral("9600,N,8,1"));
    m_comm.setTempoSend(30);
}

void CycleTransfert::etapeFaite() {
    m_suivi.etatChange(etat());
}

EtatTransfert CycleTransfert::etat() const {
    EtatTransfert e;
    e.pointeuses = m_pointeuses;
    e.nombrePages = m_nombrePages;
    e.page = m_page;
    e.colonne = m_colonne;
    e.pret = m_pret;
    e.pointeuseTrouvee = m_pointeuseTrouvee;
    e.modemTrouve = m_modemTrouve;
    e.portLocal = m_parametre.PORTLOCAL;
    e.portModem = m_parametre.PORTMODEM;
    e.choixEteHiver = m_valeurs.ChoixEteHiver;
    e.choixMiseAHeure = m_choixMiseAHeure;
    return e;
}

bool CycleTransfert::parNumerotation(const PointeuseQT& t) const {
    return t.parModem();
}

bool CycleTransfert::rechercher() {
    m_pret = false;
    m_modemUtilisable = false;
    Table<TYPMODEM>& typmodem = m_d.typmodem;
    // The record buffer is cleared and then keyed on the terminal type and the modem name. If no
    // record is found, m_modemUtilisable stays false and the modem is never searched.
    typmodem.effacerTampon();
    typmodem.tampon.TERMINAL = QStringLiteral("KT2200");
    typmodem.tampon.NOM_MODEM = m_parametre.NOM_MODEM;
    if (typmodem.lire(TYPMOD::K_TERMINAL_NOM) == FichierOk) {
        const TYPMODEM& t = typmodem.tampon;
        const TypeModemPrepare type = PreparerTypeModem(QStringList(t.COMMANDE.begin(), t.COMMANDE.end()),
                                                        QStringList(t.REPONSE.begin(), t.REPONSE.end()));
        m_liaison.prendreTypeModem(type);
        m_modemUtilisable = type.utilisable;
    }

    // Terminal 1 is the local one. When it is not configured, the run's copy of PARAMETRE gets
    // local port 0, which ChoisirAcces then hands to non-modem terminals.
    if (m_parametre.TERMINAL[0] != 0)
        m_pointeuseTrouvee = m_detection.ChercherPointeuse(m_parametre.PORTLOCAL, m_parametre.PORTMODEM);
    else
        m_parametre.PORTLOCAL = 0;

    // Terminals reached over the network need no modem.
    const AdressesReseau reseaux = LireReseaux(m_d);
    bool distants = false;
    // Only terminals 2 to 16 can need the modem.
    for (int n = 2; n <= 16; ++n)
        distants = distants || (m_parametre.TERMINAL[n - 1] != 0 && !ParReseau(reseaux, n));
    if (m_modemUtilisable && distants)
        m_modemTrouve = m_detection.ChercherModem(m_parametre.PORTLOCAL, m_parametre.PORTMODEM);
    else
        m_parametre.PORTMODEM = 0;

    // The list is built after detection so that ChoisirAcces sees the ports that detection zeroed.
    construireListe();
    const bool liste = !m_pointeuses.isEmpty();
    if (liste) {
        m_valeurs.SelectionAffichage =
            CalculerSelectionAffichage(m_parametre.AFFICHAGELIGNE1, m_parametre.AFFICHAGELIGNE2);
        m_page = 1;
        m_colonne = 0;
        m_pret = true;
    }
    etapeFaite();
    m_suivi.rechercheTerminee(liste);
    return liste;
}

void CycleTransfert::construireListe() {
    const AdressesReseau reseaux = LireReseaux(m_d);
    // The previous list is kept so that a repeated search carries over terminals already done.
    const QList<PointeuseQT> anciennes = m_pointeuses;
    m_pointeuses.clear();
    for (int n = 1; n <= 16; ++n) {
        if (m_parametre.TERMINAL[n - 1] == 0) continue;
        PointeuseQT t;
        // A search made again forgets nothing of the terminals already done.
        for (const PointeuseQT& a : anciennes)
            if (a.NUM_QT == n && a.TES_QT == 1) t = a;
        t.NUM_QT = static_cast<quint8>(n);
        t.LIB_QT = m_parametre.IDENTIFICATION[n - 1];
        ChoisirAcces(t, m_parametre, reseaux, m_comm);
        t.TEL_QT = m_parametre.TELEPHONE[n - 1];
        t.MES_QT = m_parametre.USEMESSAGEDEFAUT[n - 1] != 0 ? m_parametre.MESSAGEGENERALDEFAUT
                                                            : m_parametre.MESSAGEGENERAL[n - 1];
        m_pointeuses.append(t);
    }
    // Division rounded up, so a last partial page still counts.
    m_nombrePages = static_cast<int>((m_pointeuses.size() + ColonnesParPage - 1) / ColonnesParPage);
    // The page stays 0 until rechercher sets it to 1 on a non-empty list.
    m_page = 0;
    m_colonne = 0;
}

bool CycleTransfert::transferer(const DemandeTransfert& demande, std::stop_token arret) {
    // The run is refused unless a search succeeded and something is reachable: the local terminal,
    // the modem or a network terminal.
    if (!m_pret || !(m_pointeuseTrouvee || m_modemTrouve || UnePointeuseEnReseau(m_pointeuses))) return false;
    m_choixMiseAHeure = demande.choixMiseAHeure;
    m_transfertTotal = demande.transfertTotal;
    m_valeurs.ChoixEteHiver = demande.choixEteHiver;
    m_valeurs.DateEteHiver = demande.dateEteHiver;
    m_valeurs.HeureEteHiver = demande.heureEteHiver;
    m_valeurs.SansReset = demande.sansReset;
    for (int p = 1; p <= m_nombrePages; ++p) {
        m_page = p;
        m_colonne = 0;
        etapeFaite();
        for (int c = 1; c <= ColonnesParPage; ++c) {
            const int i = (p - 1) * ColonnesParPage + c - 1;
            if (i >= m_pointeuses.size()) break;
            // A stop is honoured only between terminals; the terminal in progress finishes its
            // sequence. The run still returns true.
            if (arret.stop_requested()) {
                m_colonne = 0;
                etapeFaite();
                return true;
            }
            PointeuseQT& t = m_pointeuses[i];
            // Terminals already done, or without a usable port, are skipped.
            if (t.TES_QT == 1 || t.POR_QT == 0) continue;
            m_colonne = c;
            m_suivi.pointeuseCommencee(t);
            etapeFaite();
            const IssuePointeuse issue = jouerPointeuse(t);
            // A device server serves one client at a time, and a connection that failed is
            // made again next time: each network terminal has its connection for its turn.
            if (t.parReseau() && m_liaison.portOuvert() != 0) m_liaison.FermerPort();
            m_suivi.pointeuseTerminee(t, issue);
            m_colonne = 0;
            etapeFaite();
        }
    }
    return true;
}

IssuePointeuse CycleTransfert::jouerPointeuse(PointeuseQT& t) {
    Liaison& l = m_liaison;
    // A port already open for the previous terminal is reused, as when several modem terminals
    // share the modem port.
    if (l.portOuvert() != t.POR_QT) {
        if (l.portOuvert() != 0) l.FermerPort();
        l.OuvrirPort(t.POR_QT);
        etapeFaite();
        // A port that did not open abandons this terminal; the following ones are still tried.
        if (l.portOuvert() != t.POR_QT) return IssuePointeuse::Abandonnee;
    }

    const bool modem = parNumerotation(t);
    l.choisirTerminal(modem, t.TEL_QT);
    if (modem) {
        const bool reset = l.ResetModem();
        etapeFaite();
        if (!reset) return IssuePointeuse::Abandonnee;
        const bool numero = l.Numeroter();
        etapeFaite();
        if (!numero) {
            l.Raccrocher();
            etapeFaite();
            return IssuePointeuse::Abandonnee;
        }
        // The modem's time limit is set only after dialling succeeded.
        m_comm.setTempoReceive(TempoModem);
    } else {
        m_comm.setTempoReceive(t.parReseau() ? TempoReseau : TempoLocal);
    }

    // Values are cleared so that nothing read from the previous terminal carries over.
    m_valeurs.Flag = 0;
    m_valeurs.OctetTest1 = 0;
    m_valeurs.OctetTest2 = 0;
    m_valeurs.PointeurMemoire = 0;
    m_valeurs.AncienPointeur = 0;
    m_valeurs.TransfertComplet = false;
    m_valeurs.MemoireEntiere = false;
    m_valeurs.PointeurLu = 0;

    // A new commands object is built for each terminal, bound to its column and the shared values.
    CommandesTerminal c(l, t, m_valeurs);
    c.setFichierOrigine(&m_d.origine);
    c.progression = [this](int pourcent) { m_suivi.progression(pourcent); };
    c.redessiner = [this] { etapeFaite(); };

    // Each step redraws; a step that fails abandons the terminal (and hangs up the modem).
    const auto etape = [&](auto&& operation) {
        operation();
        etapeFaite();
        // A step succeeds only when the link's status is Oui.
        return l.etat() == EtatEtape::Oui;
    };
    const auto abandonner = [&] {
        if (modem) {
            l.Raccrocher();
        } else {
            // Left hooked, the terminal may refuse badges until someone restarts it. The column
            // keeps the status that tells why the terminal was abandoned.
            const EtatEtape etat = l.etat();
            c.LibererTerminal();
            l.noterEtat(etat);
            t.PRE_QT = etat;
        }
        etapeFaite();
        return IssuePointeuse::Abandonnee;
    };
    const auto liberer = [&] {
        c.LibererTerminal();
        if (modem) l.Raccrocher();
        t.TES_QT = 1;
        etapeFaite();
        return IssuePointeuse::Faite;
    };

    if (!etape([&] { c.AccrocherTerminal(); })) return abandonner();
    if (!etape([&] { c.AfficherCommunications(); })) return abandonner();
    if (!etape([&] { c.LireVersion(); })) return abandonner();
    if (!etape([&] { c.LireFlag(); })) return abandonner();
    if (!etape([&] { c.LireOctetsTest(); })) return abandonner();
    // Work interrupted, or a memory that lost its test bytes: set the clocks of this terminal
    // and of the following ones, clear its summer/winter change, and read its memory whole.
    const bool douteux = !MemoireIntacte(m_valeurs);
    if (douteux) {
        m_choixMiseAHeure = MiseAHeure::Mettre;
        if (m_valeurs.ChoixEteHiver == EteHiver::Laisser) m_valeurs.ChoixEteHiver = EteHiver::Sans;
    }

    const bool laisserEteHiver = m_valeurs.ChoixEteHiver == EteHiver::Laisser;
    // The clock block runs when the time is to be set or the summer/winter choice is not Laisser.
    // Its writes are bracketed by PoserFlag and OterFlag. A forced time setting stays in effect
    // for the following terminals.
    if (m_choixMiseAHeure == MiseAHeure::Mettre || !laisserEteHiver) {
        if (!etape([&] { c.AfficherMiseALHeure(); })) return abandonner();
        if (!etape([&] { c.PoserFlag(); })) return abandonner();
        if (m_choixMiseAHeure == MiseAHeure::Mettre && !etape([&] { c.EcrireHeure(); })) return abandonner();
        if (!laisserEteHiver && !etape([&] { c.EcrireEteHiver(); })) return abandonner();
        if (!etape([&] { c.OterFlag(); })) return abandonner();
    }

    if (!etape([&] { c.LireHeure(); })) return abandonner();
    if (!etape([&] { c.LireEteHiver(); })) return abandonner();
    if (!etape([&] { c.AfficherCommunications(); })) return abandonner();
    if (!etape([&] { c.EcrireSelectionAffichage(); })) return abandonner();
    if (!etape([&] { c.EcrireMessageGeneral(); })) return abandonner();
    if (!etape([&] {
            // With SansReset, empty lists are sent instead of the staff messages and names.
            c.EcrireMessagesPersonnels(m_valeurs.SansReset
                                           ? ListeCartes{}
                                           : ListeMessagesDuPersonnel(m_d.personnel, t.NUM_QT, Aujourdhui()));
        }))
        return abandonner();
    if (!etape([&] {
            c.EcrireNoms(m_valeurs.SansReset ? ListeCartes{} : ListeNomsDuPersonnel(m_d.personnel, t.NUM_QT));
        }))
        return abandonner();
    if (!etape([&] { c.LireFlag(); })) return abandonner();
    if (!etape([&] { c.LireOctetsTest(); })) return abandonner();

    // Memory size. The pointer is read in every case: it tells afterwards whether punches came
    // in while the memory was read, even when the memory is read whole.
    if (!etape([&] { c.LireStatistiquesMemoire(); })) return abandonner();
    const qint32 pointeurAvant = m_valeurs.PointeurMemoire;
    // For a whole read, the real pointer is kept in PointeurLu and the read runs up to Fin. TES_QT
    // 2 records this so that the test bytes are written after the reset.
    if (m_transfertTotal || douteux || !MemoireIntacte(m_valeurs)) {
        m_valeurs.MemoireEntiere = true;
        m_valeurs.PointeurLu = pointeurAvant;
        m_valeurs.PointeurMemoire = Memoire::Fin;
        t.TES_QT = 2;
        t.MEM_O_QT = Pourcentage(100);
        t.MEM_T_QT = Pourcentage(0);
    } else {
        t.MEM_O_QT = Occupation(m_valeurs.PointeurMemoire);
        t.MEM_T_QT = Pourcentage(0);
        // A pointer at Debut means an empty memory: there is nothing to read, and the terminal is
        // released as done.
        if (m_valeurs.PointeurMemoire == Memoire::Debut) return liberer();
    }
    etapeFaite();

    if (!etape([&] { c.AfficherTransfert(); })) return abandonner();
    c.TransfererMemoire();
    etapeFaite();
    // The transfer must both leave the status Oui and report itself complete; a partial read
    // abandons the terminal and leaves its memory untouched.
    if (l.etat() != EtatEtape::Oui || !m_valeurs.TransfertComplet) return abandonner();
    if (!etape([&] { c.AccrocherTerminal(); })) return abandonner();
    if (!etape([&] { c.AfficherCommunications(); })) return abandonner();

    // New pointer: punches that came in during the transfer are still only in the terminal,
    // so its memory is left as it is; the next run reads them.
    m_valeurs.AncienPointeur = pointeurAvant;
    if (!etape([&] { c.LireStatistiquesMemoire(); })) return abandonner();
    // The reset happens only when the pointer has not moved since before the transfer; otherwise
    // the newer punches stay for the next run.
    if (m_valeurs.PointeurMemoire == m_valeurs.AncienPointeur) {
        // A reset that failed leaves the punches in the terminal: the column must not say done.
        const auto resetManque = [&] {
            l.Erreur(QStringLiteral(") Reset mémoire non fait : les pointages restent"));
            etapeFaite();
            return abandonner();
        };
        if (!etape([&] { c.EcrireFlagReset(); })) return resetManque();
        if (!etape([&] { c.ResetMemoire(); })) return resetManque();
        const auto finManque = [&] {
            l.Erreur(QStringLiteral(") Fin du reset mémoire non confirmée"));
            etapeFaite();
            return abandonner();
        };
        // The test bytes are written only after a whole read.
        if (t.TES_QT == 2 && !etape([&] { c.EcrireOctetsTest(); })) return finManque();
        if (!etape([&] { c.EcrireFlagFin(); })) return finManque();
    }
    // liberer marks the column done (TES_QT 1), so later pages, runs and searches skip it.
    return liberer();
}

void CycleTransfert::fermerLiaison() {
    // With no port open there is nothing to close and no pause.
    if (m_liaison.portOuvert() == 0) return;
    m_liaison.FermerPort();
    Attendre(PauseFermeture);
}
