/*
 * Drives one terminal through its memory reads and writes over a Liaison, and builds the card
 * lists written to it. Each public operation of CommandesTerminal opens with debut, which logs its
 * label and clears the record of the first failed write. It then runs its reads (lire) and writes
 * (ecrire, commande), and closes with fin, which leaves the step's result in the pointeuse's
 * PRE_QT. Values read go into the PointeuseQT record or into the shared ValeursTransfert;
 * TransfererMemoire reads up to the PointeurMemoire that LireStatistiquesMemoire stores there. The
 * display, message, list and reset operations return at once when SansReset is set.
 */
#include "terminal/commandes.h"

#include "punches/dates.h"
#include "store/horloge.h"
#include "store/horsdates.h"
#include "store/origine.h"
#include "store/texte1252.h"
#include "terminal/choixetehiver.h"
#include "terminal/decodeur.h"
#include "terminal/journal.h"
#include "terminal/liaison.h"
#include "terminal/octets.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Each card list holds 50 slots; further entries are dropped.
constexpr int CartesMax = 50;
constexpr int TailleTexte = 16;

QByteArray Octet(int valeur) {
    return QByteArray(1, static_cast<char>(valeur));
}

// Two hexadecimal digits of a byte: for BCD, its decimal digits.
QString Deux(quint8 octet) {
    return EnHexa(Octet(octet));
}

// The terminal number must be 1 to 16, its authorisation entry must be non-zero, and the card
// number must be 1 to 9999.
bool Autorise(const PERSONNEL& p, int terminal) {
    return terminal >= 1 && terminal <= 16 && p.AUTORISATION[terminal - 1] != 0 && p.CARTE >= 1 &&
           p.CARTE <= 9999;
}

// Restores the journal's pause when an operation that changed it ends.
class PauseJournal {
public:
    // Sets the journal's pause for the lifetime of the object; the destructor puts back the value
    // found at construction, on every return path.
    PauseJournal(Journal& journal, int pause)
        : m_journal(journal)
        , m_avant(journal.pause()) {
        m_journal.setPause(pause);
    }
    ~PauseJournal() { m_journal.setPause(m_avant); }
    PauseJournal(const PauseJournal&) = delete;
    PauseJournal& operator=(const PauseJournal&) = delete;

private:
    Journal& m_journal;
    int m_avant;
};
} // namespace

// Only the lower-case letters listed are folded; every other character, upper-case accented ones
// included, is kept.
QString PlierAccents(const QString& texte) {
    QString t = texte;
    for (QChar& c : t) {
        switch (c.unicode()) {
        case u'é':
        case u'è':
        case u'ê':
        case u'ë':
            c = u'e';
            break;
        case u'û':
        case u'ù':
            c = u'u';
            break;
        case u'à':
        case u'â':
            c = u'a';
            break;
        case u'î':
        case u'ï':
            c = u'i';
            break;
        case u'ç':
            c = u'c';
            break;
        case u'ô':
            c = u'o';
            break;
        default:
            break;
        }
    }
    return t;
}

// Trailing blanks of the name are dropped, then the first name is appended after one space. The
// result is cut or padded with blanks to exactly 16 characters: a 20-character result loses 4, and
// a 10-character one gains 6 blanks.
QString TexteNom(const QString& nom, const QString& prenom) {
    return (SansBlancsFinaux(nom) + QLatin1Char(' ') + prenom)
        .left(TailleTexte)
        .leftJustified(TailleTexte, QLatin1Char(' '));
}

ListeCartes ListeNoms(const QList<PERSONNEL>& employesParCarte, int terminal) {
    ListeCartes liste;
    for (const PERSONNEL& p : employesParCarte) {
        if (liste.size() >= CartesMax) break;
        // Unauthorised employees are skipped, and the list stops at 50 entries, taken in the given
        // order.
        if (Autorise(p, terminal)) liste.append({p.CARTE, TexteNom(p.NOM, p.PRENOM)});
    }
    return liste;
}

ListeCartes ListeMessages(const QList<PERSONNEL>& employesParCarte, int terminal, qint32 aujourdhui) {
    ListeCartes liste;
    for (const PERSONNEL& p : employesParCarte) {
        if (liste.size() >= CartesMax) break;
        // A message is listed only when it is not blank and today falls within PREMIER_JOUR to
        // DERNIER_JOUR, both ends included.
        if (Autorise(p, terminal) && !SansBlancsFinaux(p.MESSAGE).isEmpty() && p.PREMIER_JOUR <= aujourdhui &&
            aujourdhui <= p.DERNIER_JOUR)
            liste.append({p.CARTE, p.MESSAGE.left(TailleTexte).leftJustified(TailleTexte, QLatin1Char(' '))});
    }
    return liste;
}

quint8 CalculerSelectionAffichage(const QString& ligne1, const QString& ligne2) {
    const QString l1 = ligne1.left(1);
    const QString l2 = ligne2.left(1);
    int octet = l1 == QLatin1String("D")   ? 0x10
                : l1 == QLatin1String("C") ? 0x20
                : l1 == QLatin1String("N") ? 0x40
                                           : 0;
    // For example, "C" then "N" gives 0x20 + 4 = 0x24. An empty line or any other first letter
    // adds nothing.
    octet += l2 == QLatin1String("C") ? 2 : l2 == QLatin1String("N") ? 4 : 0;
    return static_cast<quint8>(octet);
}

QString Pourcentage(double valeur) {
    // Six characters with two decimals, then a percent sign: 0.25 gives "  0.25 %".
    return QString::asprintf("%6.2f %%", valeur);
}

CommandesTerminal::CommandesTerminal(Liaison& liaison, PointeuseQT& pointeuse, ValeursTransfert& valeurs)
    : m_liaison(liaison)
    , m_pointeuse(pointeuse)
    , m_valeurs(valeurs) {}

void CommandesTerminal::debut(const QString& libelle) {
    m_premierEchec = EtatEtape::Aucun;
    m_liaison.Action(libelle);
}

// An operation that writes succeeds only when every one of its writes did: a later write that
// succeeds must not hide one the terminal never made (a reset reported as done).
void CommandesTerminal::fin() {
    // For example, when a first write leaves Non and a second leaves Oui, the link is set back to
    // Non and PRE_QT records Non.
    if (m_premierEchec != EtatEtape::Aucun) m_liaison.noterEtat(m_premierEchec);
    m_pointeuse.PRE_QT = m_liaison.etat();
}

void CommandesTerminal::noterEchange() {
    // Only the first non-Oui state of the operation is kept.
    if (m_liaison.etat() != EtatEtape::Oui && m_premierEchec == EtatEtape::Aucun)
        m_premierEchec = m_liaison.etat();
}

void CommandesTerminal::commande(const QByteArray& charge) {
    m_liaison.EnvoyerCommande(charge);
    noterEchange();
}

void CommandesTerminal::ecrire(qint32 adresse, const QByteArray& octets) {
    // The command is "DW", the address as two bytes, and at most 16 data bytes; anything longer is
    // cut.
    commande(QByteArray("DW") + EnOctets(adresse, 2) + octets.left(16));
}

bool CommandesTerminal::lire(qint32 adresse, int nombre) {
    // Reads do not go through noterEchange; a failed read shows only in the link's current state.
    m_liaison.LireMemoire(adresse, nombre);
    return m_liaison.etat() == EtatEtape::Oui;
}

void CommandesTerminal::AccrocherTerminal() {
    debut(QStringLiteral(") Accrochage du terminal"));
    {
        PauseJournal pause(m_liaison.journal(), 10);
        m_liaison.rendreSilencieuse(true);
        // The state is preset to Erreur so the loop runs at least once. Each try then sets its own
        // state, and the loop stops at Oui or after 10 tries.
        m_liaison.noterEtat(EtatEtape::Erreur);
        for (int essai = 0; essai < 10 && m_liaison.etat() != EtatEtape::Oui; ++essai) {
            const bool echange = m_liaison.EnvoyerTrame(TrameRequete("C1")) && m_liaison.RecevoirReponse();
            // -1 stands for a send or receive that failed.
            const int recu = echange ? m_liaison.nombreRecu() : -1;
            if (recu == -1) {
                // Silent: the hook tries again.
                m_liaison.noterEtat(EtatEtape::Non);
            } else if (recu == 6) {
                m_liaison.TracerReception();
                // A 6-byte answer succeeds only when it checks out and byte 4 is 0x06. Other
                // 6-byte answers are judged as a refusal, and other lengths by
                // jugerLongueurInattendue.
                if (m_liaison.VerifierReponse() && m_liaison.octetRecu(4) == 0x06)
                    m_liaison.noterEtat(EtatEtape::Oui);
                else
                    m_liaison.jugerRefus();
            } else {
                m_liaison.jugerLongueurInattendue();
            }
        }
        // Closing the scope restores the journal's pause before the outcome lines are logged.
        m_liaison.rendreSilencieuse(false);
    }
    if (m_liaison.etat() == EtatEtape::Oui)
        m_liaison.Action(QStringLiteral(") Terminal accroché"));
    else
        m_liaison.Erreur(QStringLiteral(") Impossible d'accrocher le terminal"));
    fin();
}

void CommandesTerminal::LibererTerminal() {
    debut(QStringLiteral(") Libère le terminal"));
    // The command is sent with EnvoyerCommande directly, so noterEchange never sees it; fin
    // reports the link's state after it.
    m_liaison.EnvoyerCommande("C0");
    m_liaison.Action(QStringLiteral(") Terminal libéré"));
    fin();
}

void CommandesTerminal::afficher(const QByteArray& ligne1, const QByteArray& ligne2) {
    // As with LibererTerminal, PRE_QT ends with the state left by the second line.
    m_liaison.EnvoyerCommande(ligne1);
    m_liaison.EnvoyerCommande(ligne2);
    fin();
}

void CommandesTerminal::AfficherCommunications() {
    debut(QStringLiteral(") Affiche message de communications"));
    afficher("A1 Communications ", "A2  en cours ...  ");
}

void CommandesTerminal::AfficherMiseALHeure() {
    debut(QStringLiteral(") Affiche message de mise à l'heure"));
    afficher("A1 Mise a l'heure ", "A2  en cours ...  ");
}

void CommandesTerminal::AfficherTransfert() {
    debut(QStringLiteral(") Affiche message de transfert"));
    afficher("A1   Transfert    ", "A2  en cours ...  ");
}

void CommandesTerminal::LireVersion() {
    debut(QStringLiteral(") Lecture version"));
    Liaison& l = m_liaison;
    // Preset to Erreur so a failed send or receive leaves that state.
    l.noterEtat(EtatEtape::Erreur);
    if (l.EnvoyerTrame(TrameRequete("VE")) && l.RecevoirReponse()) {
        if (l.nombreRecu() == 7) {
            l.TracerReception();
            if (l.VerifierReponse()) {
                l.noterEtat(EtatEtape::Oui);
                // For example, byte 4 'B' and byte 5 0x12 give "B 12".
                m_pointeuse.VER_QT = QChar::fromLatin1(static_cast<char>(l.octetRecu(4))) + QLatin1Char(' ') +
                                     Deux(l.octetRecu(5));
            } else {
                l.Erreur(QStringLiteral(") Bonne longueur reçue mais contenu mauvais"));
            }
        } else if (l.nombreRecu() == 6) {
            l.TracerReception();
            l.jugerRefus();
        } else {
            l.jugerLongueurInattendue();
        }
    }
    fin();
}

void CommandesTerminal::LireFlag() {
    debut(QStringLiteral(") Lecture flag"));
    // When the read fails, Flag keeps its previous value.
    if (lire(Memoire::Flag, 1)) m_valeurs.Flag = static_cast<quint8>(m_liaison.DonneesLues().at(0));
    fin();
}

void CommandesTerminal::LireOctetsTest() {
    debut(QStringLiteral(") Lecture octets de test"));
    // A byte that could not be read counts as not intact.
    m_valeurs.OctetTest1 =
        lire(Memoire::OctetTest1, 1) ? static_cast<quint8>(m_liaison.DonneesLues().at(0)) : 0;
    m_valeurs.OctetTest2 =
        lire(Memoire::OctetTest2, 1) ? static_cast<quint8>(m_liaison.DonneesLues().at(0)) : 0;
    fin();
}

void CommandesTerminal::changerFlag(bool poser) {
    debut(QStringLiteral(") Ecriture flag"));
    if (lire(Memoire::Flag, 1)) {
        quint8 flag = static_cast<quint8>(m_liaison.DonneesLues().at(0));
        // Only bit 0x02 changes: 0x01 becomes 0x03 when setting, and 0x03 becomes 0x01 when
        // clearing. Nothing is written when the read failed.
        flag = poser ? (flag | 0x02) : (flag & ~0x02);
        ecrire(Memoire::Flag, Octet(flag));
    }
    fin();
}

void CommandesTerminal::PoserFlag() {
    changerFlag(true);
}

void CommandesTerminal::OterFlag() {
    changerFlag(false);
}

void CommandesTerminal::EcrireHeure() {
    debut(QStringLiteral(") Ecriture heure"));
    // Date and time of the same instant, one second ahead, so that 23:59:59 sets the next day.
    const QDateTime moment = Horloge::courante().maintenant().addSecs(1);
    const QDate date = moment.date();
    const QTime heure = moment.time();
    int jourSemaine = JourSemaine(DateDe(date));
    // JourSemaine gives 0 for one day of the week; it is written as 7, so the byte ranges 1 to 7.
    if (jourSemaine == 0) jourSemaine = 7;
    QByteArray octets;
    // The control byte comes first, then seconds, minutes and hours in BCD: 16:05:09 gives 0x09,
    // 0x05, 0x16. After the weekday come the day, the month and the last two digits of the year.
    octets += Octet(0x80);
    octets += Octet(EnBCD(heure.second()));
    octets += Octet(EnBCD(heure.minute()));
    octets += Octet(EnBCD(heure.hour()));
    octets += Octet(jourSemaine);
    octets += Octet(EnBCD(date.day()));
    octets += Octet(EnBCD(date.month()));
    octets += Octet(EnBCD(date.year() % 100));
    ecrire(Memoire::ControleHorloge, octets);
    // The control byte is cleared only after the time itself was accepted.
    if (m_liaison.etat() == EtatEtape::Oui) ecrire(Memoire::ControleHorloge, Octet(0x00));
    fin();
}

void CommandesTerminal::EcrireEteHiver() {
    debut(QStringLiteral(") Ecriture registres été/hiver"));
    const EteHiver choix = m_valeurs.ChoixEteHiver;
    int jour = 0, mois = 0, annee = 0;
    DateEnJMA(m_valeurs.DateEteHiver, &jour, &mois, &annee);
    const int heure = m_valeurs.HeureEteHiver / 60;
    // HeureEteHiver counts minutes from midnight: 150 gives 02:30.
    const int minute = m_valeurs.HeureEteHiver % 60;
    if (choix == EteHiver::Sans) {
        // Four zero bytes, which LireEteHiver reads back as "Sans". Laisser writes nothing at all.
        ecrire(Memoire::EteHiver, QByteArray(4, '\0'));
    } else if (EteHiverModifiable(choix)) {
        QByteArray octets;
        octets += Octet(EnBCD(minute));
        octets += Octet(EnBCD(heure));
        octets += Octet(EnBCD(jour));
        // Adding 80 before BCD sets the high bit of the month byte (March: 83, byte 0x83), which
        // LireEteHiver reads as summer through mois & 0x80.
        octets += Octet(EnBCD(choix == EteHiver::Ete ? mois + 80 : mois));
        ecrire(Memoire::EteHiver, octets);
    }
    fin();
}

void CommandesTerminal::LireHeure() {
    debut(QStringLiteral(") Lecture heure"));
    ecrire(Memoire::ControleHorloge, Octet(0x40));
    if (m_liaison.etat() == EtatEtape::Oui) {
        // The PC's time is taken right after the control write, next to the terminal's reading.
        const QDateTime pc = Horloge::courante().maintenant();
        m_pointeuse.HEU_P_QT = pc.toString(QStringLiteral("hh:mm:ss"));
        m_pointeuse.DAT_P_QT = pc.toString(QStringLiteral("dd/MM/yy"));
        if (lire(Memoire::HorlogeTerminal, 7)) {
            const QByteArray h = m_liaison.DonneesLues();
            auto b = [&](int n) { return Deux(static_cast<quint8>(h.at(n - 1))); };
            // Bytes 1 to 3 hold seconds, minutes and hours, and bytes 5 to 7 day, month and year;
            // byte 4 is not shown.
            m_pointeuse.HEU_T_QT = b(3) + QLatin1Char(':') + b(2) + QLatin1Char(':') + b(1);
            m_pointeuse.DAT_T_QT = b(5) + QLatin1Char('/') + b(6) + QLatin1Char('/') + b(7);
            ecrire(Memoire::ControleHorloge, Octet(0x00));
        } else {
            // Never leave the terminal's clock held: it would stop counting time.
            const EtatEtape etat = m_liaison.etat();
            ecrire(Memoire::ControleHorloge, Octet(0x00));
            // The failed read's state is put back after the release write, so the step reports the
            // read failure.
            m_liaison.noterEtat(etat);
        }
    }
    fin();
}

void CommandesTerminal::LireEteHiver() {
    debut(QStringLiteral(") Lecture programmation été hiver"));
    if (lire(Memoire::EteHiver, 4)) {
        const QByteArray r = m_liaison.DonneesLues();
        const quint8 minute = static_cast<quint8>(r.at(0));
        const quint8 heure = static_cast<quint8>(r.at(1));
        const quint8 jour = static_cast<quint8>(r.at(2));
        const quint8 mois = static_cast<quint8>(r.at(3));
        if (minute == 0 && heure == 0 && jour == 0 && mois == 0) {
            m_pointeuse.EH_QT = QStringLiteral("Sans");
            m_pointeuse.EH_D_QT = QStringLiteral("----");
            m_pointeuse.EH_H_QT = QStringLiteral("----");
        } else {
            m_pointeuse.EH_QT = (mois & 0x80) ? QStringLiteral("Eté: +1h") : QStringLiteral("Hiv: -1h");
            // The month is shown without its high bit: 0x83 gives "03".
            m_pointeuse.EH_D_QT = Deux(jour) + QLatin1Char('/') + Deux(mois & 0x7F);
            m_pointeuse.EH_H_QT = Deux(heure) + QLatin1Char(':') + Deux(minute);
        }
    }
    fin();
}

void CommandesTerminal::EcrireSelectionAffichage() {
    if (m_valeurs.SansReset) return;
    debut(QStringLiteral(") Ecriture de la sélection de l'affichage"));
    ecrire(Memoire::SelectionAffichage, Octet(m_valeurs.SelectionAffichage));
    fin();
}

void CommandesTerminal::EcrireMessageGeneral() {
    if (m_valeurs.SansReset) return;
    debut(QStringLiteral(") Ecriture du message général"));
    // MES_QT is cut or padded to 32 characters, then written as two 16-byte lines followed by
    // three blanks.
    const QByteArray message = VersCp1252(m_pointeuse.MES_QT.left(32).leftJustified(32, QLatin1Char(' ')));
    ecrire(Memoire::MessageLigne1, message.left(16));
    ecrire(Memoire::MessageLigne2, message.mid(16, 16));
    ecrire(Memoire::MessageBlancs, QByteArray(3, ' '));
    fin();
}

void CommandesTerminal::ecrireListe(qint32 baseCartes, qint32 baseTextes, const ListeCartes& liste) {
    // The pause stays at 0 over up to 57 writes (7 for the cards, 50 for the texts) and is
    // restored on every return.
    PauseJournal pause(m_liaison.journal(), 0);
    QByteArray cartes;
    // Slots beyond the list are written as two zero bytes.
    for (int i = 0; i < CartesMax; ++i)
        cartes += i < liste.size() ? CarteEnBCD(liste.at(i).carte) : QByteArray(2, '\0');
    // Six writes of eight slots, then slots 49 and 50.
    for (int k = 0; k < 6; ++k)
        ecrire(baseCartes + 16 * k, cartes.mid(16 * k, 16));
    ecrire(baseCartes + 96, cartes.mid(96, 4));
    // Texts are written only when the last card write left the link in Oui.
    if (m_liaison.etat() != EtatEtape::Oui) return;
    for (int i = 0; i < liste.size() && i < CartesMax; ++i) {
        // Texts stop at the first card number of 0 or less. Slot i goes to baseTextes + 16 i: slot
        // 3 of the names goes to 9228 + 48 = 9276.
        if (liste.at(i).carte <= 0) break;
        const QString texte =
            PlierAccents(liste.at(i).texte).left(TailleTexte).leftJustified(TailleTexte, QLatin1Char(' '));
        ecrire(baseTextes + TailleTexte * i, VersCp1252(texte));
    }
}

void CommandesTerminal::EcrireMessagesPersonnels(const ListeCartes& messages) {
    if (m_valeurs.SansReset) return;
    debut(QStringLiteral(") Ecriture messages personnels"));
    ecrireListe(Memoire::CartesMessages, 8328, messages);
    fin();
}

void CommandesTerminal::EcrireNoms(const ListeCartes& noms) {
    if (m_valeurs.SansReset) return;
    debut(QStringLiteral(") Ecriture des noms"));
    ecrireListe(Memoire::CartesNoms, 9228, noms);
    fin();
}

void CommandesTerminal::LireStatistiquesMemoire() {
    debut(QStringLiteral(") Lecture statistiques mémoire"));
    if (lire(Memoire::Flag, 1)) {
        const quint8 flag = static_cast<quint8>(m_liaison.DonneesLues().at(0));
        // Bit 0x01 of the flag selects PointeurA or PointeurB, whose two bytes DeOctets turns into
        // the pointer.
        if (lire((flag & 0x01) ? Memoire::PointeurA : Memoire::PointeurB, 2))
            m_valeurs.PointeurMemoire = DeOctets(m_liaison.DonneesLues());
    }
    fin();
}

void CommandesTerminal::TransfererMemoire() {
    debut(QStringLiteral(") Transfert mémoire"));
    m_valeurs.TransfertComplet = false;
    Journal& journal = m_liaison.journal();
    qint32 pointeur = m_valeurs.PointeurMemoire;
    if (pointeur < Memoire::Debut) {
        // A pointer before the punch memory tells nothing of what it holds: leave it untouched
        // (and unreset) rather than guess.
        m_liaison.noterEtat(EtatEtape::Erreur);
        m_liaison.Erreur(QStringLiteral(") Pointeur mémoire invalide : %1").arg(pointeur));
        fin();
        return;
    }
    // For example, a pointer past Memoire::Fin is read only as far as Fin.
    pointeur = qMin(pointeur, Memoire::Fin); // no read beyond the punch memory
    if (progression) progression(0);
    QByteArray tampon;
    {
        PauseJournal pause(journal, 0);
        const int total = pointeur - Memoire::Debut;
        int fait = 0;
        qint32 adresse = Memoire::Debut;
        tampon.reserve(total);
        while (fait != total) {
            // For example, 40 bytes are read as 15, 15 and 10.
            const int nombre = qMin(15, total - fait);
            if (!lire(adresse, nombre)) {
                // -1 closes the progress display on failure too. TransfertComplet stays false.
                if (progression) progression(-1);
                fin();
                return;
            }
            tampon += m_liaison.DonneesLues();
            fait += nombre;
            adresse += nombre;
            // MEM_T_QT counts against the whole memory (Memoire::Taille), while progression counts
            // against the part being read.
            m_pointeuse.MEM_T_QT = Pourcentage(fait * 100.0 / Memoire::Taille);
            if (progression) progression(fait * 100 / total);
            if (redessiner) redessiner();
        }
    }
    if (progression) progression(-1);
    // LibererTerminal runs its own debut and fin inside this operation, which restarts the
    // first-failure record. The terminal is freed before decoding and disk writes.
    LibererTerminal();
    journal.AjouterAction(QStringLiteral("Vérification et écriture des pointages"));
    qsizetype ecrits = JusquAuPointeur;
    // With MemoireEntiere, a PointeurLu inside the punch memory gives its offset from Debut;
    // outside it gives PointeurInconnu. Otherwise the decoder uses JusquAuPointeur.
    if (m_valeurs.MemoireEntiere)
        ecrits = m_valeurs.PointeurLu >= Memoire::Debut && m_valeurs.PointeurLu <= Memoire::Fin
                     ? m_valeurs.PointeurLu - Memoire::Debut
                     : PointeurInconnu;
    const PointagesDecodes decodes =
        DecoderPointages(tampon, m_pointeuse.NUM_QT, Horloge::aujourdhui(), ecrits);
    const QStringList& lignes = decodes.lignes;
    // The punches must be on the disk itself before anything may reset the memory.
    bool ecrit = m_origine != nullptr;
    for (int i = 0; ecrit && i < lignes.size(); ++i)
        ecrit = m_origine->ajouter(lignes.at(i));
    // Every line must be added, and the file then opened and synchronised. A missing origine or
    // any failure stops here with TransfertComplet false.
    ecrit = ecrit && m_origine->ouvrir() && m_origine->synchroniser();
    if (!ecrit) {
        m_liaison.noterEtat(EtatEtape::Erreur);
        m_liaison.Erreur(QStringLiteral(") Ecriture impossible : ") +
                         (m_origine ? m_origine->erreur() : QString()));
        fin();
        return;
    }
    // Punches dated outside the window are not filed, but the reset that follows would lose
    // them: they are kept aside first, and the operator is told.
    if (!decodes.horsFenetre.isEmpty()) {
        // The out-of-date punches go to NomHorsDates in the directory of the origine file.
        const QString chemin = QFileInfo(m_origine->chemin()).dir().filePath(NomHorsDates);
        QString erreur;
        if (!GarderHorsDates(chemin, decodes.horsFenetre, &erreur)) {
            m_liaison.noterEtat(EtatEtape::Erreur);
            m_liaison.Erreur(QStringLiteral(") Ecriture impossible : ") + erreur);
            fin();
            return;
        }
        // The count goes to the error lines even though the step succeeds, so the operator sees
        // it.
        m_liaison.Erreur(QStringLiteral(") %1 pointages hors dates gardés dans %2")
                             .arg(decodes.horsFenetre.size())
                             .arg(NomHorsDates));
    }
    // Set only here, after every punch is on disk.
    m_valeurs.TransfertComplet = true;
    fin();
}

void CommandesTerminal::EcrireFlagReset() {
    debut(QStringLiteral(") Ecriture flag"));
    // The whole flag byte becomes 0x02, clearing the other bits, unlike PoserFlag, which keeps
    // them.
    ecrire(Memoire::Flag, Octet(0x02));
    fin();
}

void CommandesTerminal::ResetMemoire() {
    if (m_valeurs.SansReset) return;
    debut(QStringLiteral(") Reset mémoire"));
    // Four bytes in a single write starting at PointeurA.
    ecrire(Memoire::PointeurA, QByteArray::fromHex("27432743"));
    // KM tells the terminal that its pointers were reset: not when they were not.
    if (m_liaison.etat() == EtatEtape::Oui) commande("KM");
    fin();
}

void CommandesTerminal::EcrireOctetsTest() {
    debut(QStringLiteral(") Ecriture octets de test"));
    // These are the bytes LireOctetsTest reads back. fin reports the first of the two writes that
    // failed.
    ecrire(Memoire::OctetTest1, Octet(0x99));
    ecrire(Memoire::OctetTest2, Octet(0xAA));
    fin();
}

void CommandesTerminal::EcrireFlagFin() {
    debut(QStringLiteral(") Ecriture flag"));
    ecrire(Memoire::Flag, Octet(0x00));
    fin();
}
