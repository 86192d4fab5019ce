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
constexpr int TempoLocal = 30;
constexpr int TempoModem = 100;
// Over a network the answer may cross a VPN: the time limit of a modem line.
constexpr int TempoReseau = 100;
constexpr int PauseFermeture = 100;

bool MemoireIntacte(const ValeursTransfert& v) {
    return (v.Flag & 0x02) == 0 && v.OctetTest1 == 0x99 && v.OctetTest2 == 0xAA;
}

bool ParReseau(const AdressesReseau& reseaux, int n) {
    return n != 1 && !reseaux[size_t(n - 1)].HOTE.isEmpty();
}

// How terminal n is reached: over the network when it has an address (its own port, the
// connection to its device server), else terminal 1 on the local port and the others through
// the modem.
void ChoisirAcces(PointeuseQT& t, const PARAMETRE& p, const AdressesReseau& reseaux, CommLnk& comm) {
    const int n = t.NUM_QT;
    if (ParReseau(reseaux, n)) {
        const RESEAU& r = reseaux[size_t(n - 1)];
        t.POR_QT = static_cast<quint8>(CommLnk::VoieReseau(n));
        t.MOD_QT = QStringLiteral("Réseau");
        t.ADR_QT = TexteAdresse(r);
        comm.setAdresseReseau(t.POR_QT, {r.HOTE, quint16(r.PORT), r.PROTOCOLE == RESEAU::Rfc2217});
        return;
    }
    t.ADR_QT.clear();
    t.POR_QT = t.parModem() ? p.PORTMODEM : p.PORTLOCAL;
    t.MOD_QT = (t.parModem() ? QStringLiteral("Modem com ") : QStringLiteral("Local com ")) +
               QString::number(t.POR_QT);
}

QString Occupation(qint32 pointeur) {
    const qint32 octets = qBound(0, pointeur - Memoire::Debut, Memoire::Taille);
    return Pourcentage(octets * 100.0 / Memoire::Taille);
}
} // namespace

CycleTransfert::CycleTransfert(CommLnk& comm, Journal& journal, Donnees& donnees)
    : message([](const MessageBoite& m) { Dialogue::afficher(m); })
    , m_comm(comm)
    , m_journal(journal)
    , m_d(donnees)
    , m_fichiers(donnees, {&donnees.typmodem, &donnees.personnel}, &donnees.origine)
    , m_liaison(comm, journal)
    , m_detection(m_liaison) {
    Valeurs.DateEteHiver = Aujourdhui();
    Valeurs.HeureEteHiver = 60;
    m_detection.message = [this](const MessageBoite& m) {
        if (message) message(m);
    };
}

CycleTransfert::~CycleTransfert() = default;

void CycleTransfert::PreparerComposant() {
    m_comm.setSettings(QStringLiteral("9600,N,8,1"));
    m_comm.setTempoSend(30);
}

void CycleTransfert::EtapeFaite() {
    if (redessiner) redessiner();
}

EtatTransfert CycleTransfert::Etat() const {
    EtatTransfert e;
    e.Pointeuses = Pointeuses;
    e.NombrePages = NombrePages;
    e.Page = Page;
    e.Colonne = Colonne;
    e.Pret = Pret;
    e.PointeuseTrouvee = PointeuseTrouvee;
    e.ModemTrouve = ModemTrouve;
    e.PORTLOCAL = Parametre.PORTLOCAL;
    e.PORTMODEM = Parametre.PORTMODEM;
    e.ChoixEteHiver = Valeurs.ChoixEteHiver;
    e.ChoixMiseAHeure = ChoixMiseAHeure;
    return e;
}

bool CycleTransfert::Rechercher() {
    Pret = false;
    m_modemUtilisable = false;
    Table<TYPMODEM>& typmodem = m_d.typmodem;
    typmodem.effacerTampon();
    typmodem.tampon.TERMINAL = QStringLiteral("KT2200");
    typmodem.tampon.NOM_MODEM = Parametre.NOM_MODEM;
    if (typmodem.lire(TYPMOD::K_TERMINAL_NOM) == FichierOk) {
        const TYPMODEM& t = typmodem.tampon;
        const TypeModemPrepare type = PreparerTypeModem(QStringList(t.COMMANDE.begin(), t.COMMANDE.end()),
                                                        QStringList(t.REPONSE.begin(), t.REPONSE.end()));
        m_liaison.prendreTypeModem(type);
        m_modemUtilisable = type.utilisable;
    }

    if (Parametre.TERMINAL[0] != 0)
        PointeuseTrouvee = m_detection.ChercherPointeuse(Parametre.PORTLOCAL, Parametre.PORTMODEM);
    else
        Parametre.PORTLOCAL = 0;

    // Terminals reached over the network need no modem.
    const AdressesReseau reseaux = LireReseaux(m_d);
    bool distants = false;
    for (int n = 2; n <= 16; ++n)
        distants = distants || (Parametre.TERMINAL[n - 1] != 0 && !ParReseau(reseaux, n));
    if (m_modemUtilisable && distants)
        ModemTrouve = m_detection.ChercherModem(Parametre.PORTLOCAL, Parametre.PORTMODEM);
    else
        Parametre.PORTMODEM = 0;

    ConstruireListe();
    if (Pointeuses.isEmpty()) return false;
    Valeurs.SelectionAffichage =
        CalculerSelectionAffichage(Parametre.AFFICHAGELIGNE1, Parametre.AFFICHAGELIGNE2);
    Page = 1;
    Colonne = 0;
    Pret = true;
    EtapeFaite();
    return true;
}

void CycleTransfert::ConstruireListe() {
    const AdressesReseau reseaux = LireReseaux(m_d);
    const QList<PointeuseQT> anciennes = Pointeuses;
    Pointeuses.clear();
    for (int n = 1; n <= 16; ++n) {
        if (Parametre.TERMINAL[n - 1] == 0) continue;
        PointeuseQT t;
        // A search made again forgets nothing of the terminals already done.
        for (const PointeuseQT& a : anciennes)
            if (a.NUM_QT == n && a.TES_QT == 1) t = a;
        t.NUM_QT = static_cast<quint8>(n);
        t.LIB_QT = Parametre.IDENTIFICATION[n - 1];
        ChoisirAcces(t, Parametre, reseaux, m_comm);
        t.TEL_QT = Parametre.TELEPHONE[n - 1];
        t.MES_QT = Parametre.USEMESSAGEDEFAUT[n - 1] != 0 ? Parametre.MESSAGEGENERALDEFAUT
                                                          : Parametre.MESSAGEGENERAL[n - 1];
        Pointeuses.append(t);
    }
    NombrePages = static_cast<int>((Pointeuses.size() + ColonnesParPage - 1) / ColonnesParPage);
    Page = 0;
    Colonne = 0;
}

bool CycleTransfert::Transferer(int choixMiseAHeure) {
    if (!Pret || !(PointeuseTrouvee || ModemTrouve || UnePointeuseEnReseau(Pointeuses))) return false;
    ChoixMiseAHeure = choixMiseAHeure;
    for (int p = 1; p <= NombrePages; ++p) {
        Page = p;
        Colonne = 0;
        EtapeFaite();
        for (int c = 1; c <= ColonnesParPage; ++c) {
            const int i = (p - 1) * ColonnesParPage + c - 1;
            if (i >= Pointeuses.size()) break;
            if (arret && arret()) {
                Colonne = 0;
                EtapeFaite();
                return true;
            }
            PointeuseQT& t = Pointeuses[i];
            if (t.TES_QT == 1 || t.POR_QT == 0) continue;
            Colonne = c;
            EtapeFaite();
            JouerPointeuse(t);
            // A device server serves one client at a time, and a connection that failed is
            // made again next time: each network terminal has its connection for its turn.
            if (t.parReseau() && m_liaison.portOuvert() != 0) m_liaison.FermerPort();
            Colonne = 0;
            EtapeFaite();
        }
    }
    return true;
}

void CycleTransfert::JouerPointeuse(PointeuseQT& t) {
    Liaison& l = m_liaison;
    if (l.portOuvert() != t.POR_QT) {
        if (l.portOuvert() != 0) l.FermerPort();
        l.OuvrirPort(t.POR_QT);
        EtapeFaite();
        if (l.portOuvert() != t.POR_QT) return;
    }

    const bool modem = t.parModem();
    l.choisirTerminal(modem, t.TEL_QT);
    if (modem) {
        const bool reset = l.ResetModem();
        EtapeFaite();
        if (!reset) return;
        const bool numero = l.Numeroter();
        EtapeFaite();
        if (!numero) {
            l.Raccrocher();
            EtapeFaite();
            return;
        }
        m_comm.setTempoReceive(TempoModem);
    } else {
        m_comm.setTempoReceive(t.parReseau() ? TempoReseau : TempoLocal);
    }

    Valeurs.Flag = 0;
    Valeurs.OctetTest1 = 0;
    Valeurs.OctetTest2 = 0;
    Valeurs.PointeurMemoire = 0;
    Valeurs.AncienPointeur = 0;
    Valeurs.TransfertComplet = false;
    Valeurs.MemoireEntiere = false;
    Valeurs.PointeurLu = 0;

    CommandesTerminal c(l, t, Valeurs);
    c.setFichierOrigine(&m_d.origine);
    c.progression = [this](int pourcent) {
        if (progression) progression(pourcent);
    };
    c.redessiner = [this] { EtapeFaite(); };

    // Each step redraws; a step that fails abandons the terminal (and hangs up the modem).
    const auto etape = [&](auto&& operation) {
        operation();
        EtapeFaite();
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
        EtapeFaite();
    };
    const auto liberer = [&] {
        c.LibererTerminal();
        if (modem) l.Raccrocher();
        t.TES_QT = 1;
        EtapeFaite();
    };

    if (!etape([&] { c.AccrocherTerminal(); })) return abandonner();
    if (!etape([&] { c.AfficherCommunications(); })) return abandonner();
    if (!etape([&] { c.LireVersion(); })) return abandonner();
    if (!etape([&] { c.LireFlag(); })) return abandonner();
    if (!etape([&] { c.LireOctetsTest(); })) return abandonner();
    // Work interrupted, or a memory that lost its test bytes: set the clocks of this terminal
    // and of the following ones, clear its summer/winter change, and read its memory whole.
    const bool douteux = !MemoireIntacte(Valeurs);
    if (douteux) {
        ChoixMiseAHeure = 2;
        if (Valeurs.ChoixEteHiver == EteHiver::Laisser) Valeurs.ChoixEteHiver = EteHiver::Sans;
    }

    const bool laisserEteHiver = Valeurs.ChoixEteHiver == EteHiver::Laisser;
    if (ChoixMiseAHeure == 2 || !laisserEteHiver) {
        if (!etape([&] { c.AfficherMiseALHeure(); })) return abandonner();
        if (!etape([&] { c.PoserFlag(); })) return abandonner();
        if (ChoixMiseAHeure == 2 && !etape([&] { c.EcrireHeure(); })) return abandonner();
        if (!laisserEteHiver && !etape([&] { c.EcrireEteHiver(); })) return abandonner();
        if (!etape([&] { c.OterFlag(); })) return abandonner();
    }

    if (!etape([&] { c.LireHeure(); })) return abandonner();
    if (!etape([&] { c.LireEteHiver(); })) return abandonner();
    if (!etape([&] { c.AfficherCommunications(); })) return abandonner();
    if (!etape([&] { c.EcrireSelectionAffichage(); })) return abandonner();
    if (!etape([&] { c.EcrireMessageGeneral(); })) return abandonner();
    if (!etape([&] {
            c.EcrireMessagesPersonnels(Valeurs.SansReset
                                           ? ListeCartes{}
                                           : ListeMessagesDuPersonnel(m_d.personnel, t.NUM_QT, Aujourdhui()));
        }))
        return abandonner();
    if (!etape([&] {
            c.EcrireNoms(Valeurs.SansReset ? ListeCartes{} : ListeNomsDuPersonnel(m_d.personnel, t.NUM_QT));
        }))
        return abandonner();
    if (!etape([&] { c.LireFlag(); })) return abandonner();
    if (!etape([&] { c.LireOctetsTest(); })) return abandonner();

    // Memory size. The pointer is read in every case: it tells afterwards whether punches came
    // in while the memory was read, even when the memory is read whole.
    if (!etape([&] { c.LireStatistiquesMemoire(); })) return abandonner();
    const qint32 pointeurAvant = Valeurs.PointeurMemoire;
    if (TransfertTotal || douteux || !MemoireIntacte(Valeurs)) {
        Valeurs.MemoireEntiere = true;
        Valeurs.PointeurLu = pointeurAvant;
        Valeurs.PointeurMemoire = Memoire::Fin;
        t.TES_QT = 2;
        t.MEM_O_QT = Pourcentage(100);
        t.MEM_T_QT = Pourcentage(0);
    } else {
        t.MEM_O_QT = Occupation(Valeurs.PointeurMemoire);
        t.MEM_T_QT = Pourcentage(0);
        if (Valeurs.PointeurMemoire == Memoire::Debut) return liberer();
    }
    EtapeFaite();

    if (!etape([&] { c.AfficherTransfert(); })) return abandonner();
    c.TransfererMemoire();
    EtapeFaite();
    if (l.etat() != EtatEtape::Oui || !Valeurs.TransfertComplet) return abandonner();
    if (!etape([&] { c.AccrocherTerminal(); })) return abandonner();
    if (!etape([&] { c.AfficherCommunications(); })) return abandonner();

    // New pointer: punches that came in during the transfer are still only in the terminal,
    // so its memory is left as it is; the next run reads them.
    Valeurs.AncienPointeur = pointeurAvant;
    if (!etape([&] { c.LireStatistiquesMemoire(); })) return abandonner();
    if (Valeurs.PointeurMemoire == Valeurs.AncienPointeur) {
        // A reset that failed leaves the punches in the terminal: the column must not say done.
        const auto resetManque = [&] {
            l.Erreur(QStringLiteral(") Reset mémoire non fait : les pointages restent"));
            EtapeFaite();
            abandonner();
        };
        if (!etape([&] { c.EcrireFlagReset(); })) return resetManque();
        if (!etape([&] { c.ResetMemoire(); })) return resetManque();
        const auto finManque = [&] {
            l.Erreur(QStringLiteral(") Fin du reset mémoire non confirmée"));
            EtapeFaite();
            abandonner();
        };
        if (t.TES_QT == 2 && !etape([&] { c.EcrireOctetsTest(); })) return finManque();
        if (!etape([&] { c.EcrireFlagFin(); })) return finManque();
    }
    liberer();
}

void CycleTransfert::FermerLiaison() {
    if (m_liaison.portOuvert() == 0) return;
    m_liaison.FermerPort();
    Attendre(PauseFermeture);
}
