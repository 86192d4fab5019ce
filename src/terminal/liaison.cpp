/*
 * Builds and checks the terminal's frames, prepares modem scripts, and drives every exchange
 * through CommLnk while writing each step to the Journal. Sends go through envoyer, which sets the
 * check byte, pads to the 128-byte buffer and calls SendData; receptions copy CommLnk's buffer and
 * count into m_tamponReception and m_nombreRecu, which VerifierReponse, octetRecu, DonneesLues and
 * TracerReception then read. EnvoyerCommande and LireMemoire set the status to Erreur first and
 * raise it to Oui only on a valid acknowledgement, so any early return leaves a failure. Modem
 * scripts run through JouerScript over slots 1–10, 11–20 and 21–30.
 */
#include "terminal/liaison.h"

#include "store/texte1252.h"
#include "terminal/attente.h"
#include "terminal/commlnk.h"
#include "terminal/journal.h"
#include "terminal/octets.h"

namespace {
constexpr int TailleTampon = 128;

// How the journal names the open port: COMn as n, the connection of terminal n reached over the
// network as Rn.
QString Voie(int port) {
    // A network channel is named by its offset from CommLnk::PremiereVoieReseau, so the terminal's
    // own number follows the R.
    return CommLnk::EstVoieReseau(port) ? QStringLiteral("R%1").arg(port - CommLnk::PremiereVoieReseau)
                                        : QString::number(port);
}

// Trace lines keep the journal width: longer ones end in "...".
QString CouperTrace(const QString& ligne) {
    // 57 characters plus "..." make 60, the journal's width, so the marker survives the journal's
    // own cut.
    return ligne.size() > 57 ? ligne.left(57) + QStringLiteral("...") : ligne;
}

// Modem text as the modem types write it: a control character as its code in brackets.
QString TexteLisible(const QString& texte) {
    QString lisible;
    // A carriage return becomes "[13]" and a space stays a space, matching the "[n]" notation
    // PreparerTexteModem reads back.
    for (const QChar c : texte)
        lisible +=
            c.unicode() < 32 || c.unicode() > 126 ? QStringLiteral("[%1]").arg(c.unicode()) : QString(c);
    return lisible;
}
} // namespace

// The frame is N + 5 bytes long; the length byte is the payload size cast to char, which is why
// callers cut the payload first. For payload 41 42: 02 01 02 41 42 03, then the check 01^02^41^42
// = 00.
QByteArray TrameRequete(const QByteArray& charge) {
    QByteArray trame;
    trame.append('\x02');
    trame.append('\x01');
    trame.append(static_cast<char>(charge.size()));
    trame.append(charge);
    trame.append('\x03');
    // A placeholder is appended so the frame has its final length L; OctetControle stops at byte L
    // - 2, so the placeholder never enters the check.
    trame.append('\0');
    trame[trame.size() - 1] = static_cast<char>(OctetControle(trame, static_cast<int>(trame.size())));
    return trame;
}

quint8 OctetControle(const QByteArray& trame, int longueur) {
    quint8 x = 0;
    // Bytes 2 to L - 2, counted from 1.
    for (int i = 1; i <= longueur - 3 && i < trame.size(); ++i)
        x ^= static_cast<quint8>(trame.at(i));
    return x;
}

bool TrameReponseValide(const QByteArray& recu, int longueur) {
    // Five bytes is the least a frame can be: 0E 01 N, 0F and the check, with N = 0.
    if (longueur < 5 || longueur > recu.size()) return false;
    auto octet = [&](int n) { return static_cast<quint8>(recu.at(n - 1)); };
    // With octet(3) = 1 the frame is 6 bytes, the size of a bare answer; a read of c bytes gives N
    // = c + 1 and L = c + 6, the counts the exchanges below wait for.
    return octet(1) == 0x0E && octet(2) == 0x01 && octet(longueur - 1) == 0x0F && octet(3) + 5 == longueur &&
           octet(longueur) == OctetControle(recu, longueur);
}

QString PreparerTexteModem(const QString& texte, bool* codeTrouve) {
    QString t = texte;
    const int commentaire = static_cast<int>(t.indexOf(QLatin1Char('!')));
    // Everything after the first "!" is dropped, brackets included.
    if (commentaire >= 0) t.truncate(commentaire);
    bool trouve = false;
    // Each pass replaces the first bracketed group; a "[" with no "]" after it ends the loop and
    // stays as written.
    for (;;) {
        const int ouvre = static_cast<int>(t.indexOf(QLatin1Char('[')));
        if (ouvre < 0) break;
        const int ferme = static_cast<int>(t.indexOf(QLatin1Char(']'), ouvre + 1));
        if (ferme < 0) break;
        int code = 0;
        // Digits are read up to the first non-digit, the rest ignored; "[]" gives character 0, and
        // the modulo keeps the code in 0–255, so "[300]" gives 44.
        for (int i = ouvre + 1; i < ferme; ++i) {
            const QChar c = t.at(i);
            if (!c.isDigit()) break;
            code = (code * 10 + c.digitValue()) % 256;
        }
        t.replace(ouvre, ferme - ouvre + 1, QChar(code));
        trouve = true;
    }
    if (codeTrouve) *codeTrouve = trouve;
    return t;
}

TypeModemPrepare PreparerTypeModem(const QStringList& commandes, const QStringList& reponses) {
    TypeModemPrepare type;
    // value() returns an empty string past a list's end, so the result always holds 30 commands
    // and 30 answers; only commands count toward utilisable.
    for (int i = 0; i < 30; ++i) {
        bool code = false;
        type.COMMANDE.append(PreparerTexteModem(commandes.value(i), &code));
        type.utilisable = type.utilisable || code;
        type.REPONSE.append(PreparerTexteModem(reponses.value(i)));
    }
    return type;
}

Liaison::Liaison(CommLnk& comm, Journal& journal)
    : m_comm(comm)
    , m_journal(journal)
    , m_tamponReception(TailleTampon, '\0') {}

void Liaison::choisirTerminal(bool parModem, const QString& telephone) {
    m_parModem = parModem;
    m_telephone = telephone;
}

void Liaison::prendreTypeModem(const TypeModemPrepare& type) {
    m_commandesModem = type.COMMANDE;
    m_reponsesModem = type.REPONSE;
}

void Liaison::Action(const QString& suite) {
    // The prefix opens "(n" and suite closes it, as in "(3) Pas de réception".
    m_journal.AjouterAction(QStringLiteral("(%1").arg(Voie(m_portOuvert)) + suite);
}

void Liaison::Erreur(const QString& suite) {
    m_journal.AjouterErreur(QStringLiteral("(%1").arg(Voie(m_portOuvert)) + suite);
}

void Liaison::ErreurSysteme(int port, const QString& quoi) {
    m_journal.AjouterErreur(QStringLiteral("(%1) ").arg(Voie(port)) + quoi);
    // A second line carries CommLnk's error number and text; the port is passed in because after a
    // failed open m_portOuvert is already 0.
    m_journal.AjouterErreur(QStringLiteral("(%1) ").arg(Voie(port)) +
                            SansBlancsFinaux(QString::number(m_comm.NumErreur())) + QLatin1Char(' ') +
                            SansBlancsFinaux(m_comm.StrErreur()));
}

void Liaison::OuvrirPort(quint8 port) {
    const bool reseau = CommLnk::EstVoieReseau(port);
    const QString adresse = m_comm.adresseReseau(port).texte();
    m_journal.AjouterAction(reseau ? QStringLiteral("Connexion à ") + adresse
                                   : QStringLiteral("Ouverture de com %1").arg(port));
    m_comm.setPort(port);
    if (m_comm.OuvrePort()) {
        // m_portOuvert is set only on success, so later journal lines after a failed open show
        // port 0.
        m_portOuvert = port;
        return;
    }
    m_portOuvert = 0;
    ErreurSysteme(port, reseau ? QStringLiteral("Connexion impossible à ") + adresse
                               : QStringLiteral("Erreur système lors de l'ouverture de com %1").arg(port));
}

void Liaison::FermerPort() {
    // The number is kept before closing because success resets m_portOuvert; on failure the port
    // stays noted as open.
    const int n = m_portOuvert;
    const bool reseau = CommLnk::EstVoieReseau(n);
    m_journal.AjouterAction(reseau ? QStringLiteral("Déconnexion de ") + m_comm.adresseReseau(n).texte()
                                   : QStringLiteral("Fermeture de com %1").arg(n));
    if (m_comm.FermePort()) {
        m_portOuvert = 0;
        return;
    }
    ErreurSysteme(n, QStringLiteral("Erreur système lors de la fermeture de com %1").arg(n));
}

bool Liaison::EnvoyerTrame(const QByteArray& trame) {
    return envoyer(trame, false);
}

bool Liaison::EnvoyerTexte(const QByteArray& texte) {
    return envoyer(texte, true);
}

bool Liaison::envoyer(const QByteArray& octets, bool brut) {
    QByteArray tampon = octets.left(TailleTampon);
    const int longueur = static_cast<int>(tampon.size());
    // Frame mode overwrites the last byte with the check byte computed over the cut buffer; text
    // mode sends the bytes unchanged.
    if (!brut && longueur >= 1) tampon[longueur - 1] = static_cast<char>(OctetControle(tampon, longueur));
    if (m_parModem) Attendre(10);
    m_journal.AjouterAction(CouperTrace(QStringLiteral("(%1) -> ").arg(Voie(m_portOuvert)) + EnHexa(tampon)));
    // setEmis gets the real length while the buffer handed over is always 128 bytes, padded with
    // 'Z'.
    m_comm.setEmis(longueur);
    m_comm.setBufTx(tampon + QByteArray(TailleTampon - longueur, 'Z'));
    const bool envoye = m_comm.SendData();
    // In silent mode a failed send neither changes the status nor writes lines.
    if (!envoye && !m_silence) {
        m_etat = EtatEtape::Erreur;
        ErreurSysteme(m_portOuvert, QStringLiteral("Erreur système lors de l'écriture"));
    }
    return envoye;
}

bool Liaison::RecevoirReponse() {
    const bool recu = m_comm.ReceiveData();
    m_tamponReception = m_comm.BufRx().left(TailleTampon);
    // The copy is padded with zeros back to 128 bytes, so octetRecu up to 128 stays in range
    // however little came.
    m_tamponReception.append(QByteArray(TailleTampon - m_tamponReception.size(), '\0'));
    // The count is kept within -1 to 128; anything above 128 reads as 128, which
    // jugerLongueurInattendue reports as a wrong length.
    m_nombreRecu = qMax(-1, qMin(m_comm.Recu(), TailleTampon));
    if (!recu && !m_silence) {
        m_etat = EtatEtape::Erreur;
        ErreurSysteme(m_portOuvert, QStringLiteral("Erreur système lors de la lecture"));
    }
    return recu;
}

bool Liaison::RecevoirModem(int attendus) {
    m_comm.setRecu(attendus);
    const bool recu = m_comm.ReceiveDataModem();
    m_tamponReception = m_comm.BufRx().left(TailleTampon);
    m_tamponReception.append(QByteArray(TailleTampon - m_tamponReception.size(), '\0'));
    m_nombreRecu = qMax(-1, qMin(m_comm.Recu(), TailleTampon));
    // Unlike RecevoirReponse, a modem read failure writes its lines even when silent and leaves
    // the status unchanged.
    if (!recu) ErreurSysteme(m_portOuvert, QStringLiteral("Erreur système lors de la lecture"));
    return recu;
}

bool Liaison::VerifierReponse() {
    return TrameReponseValide(m_tamponReception, m_nombreRecu);
}

void Liaison::TracerReception() {
    // A count of -1 traces no bytes rather than a negative slice.
    m_journal.AjouterAction(CouperTrace(QStringLiteral("(%1) <- ").arg(Voie(m_portOuvert)) +
                                        EnHexa(m_tamponReception.left(qMax(0, m_nombreRecu)))));
}

void Liaison::jugerLongueurInattendue() {
    // Only the -1 case changes the status; the other cases leave whatever the exchange set, Erreur
    // in both exchanges below.
    if (m_nombreRecu == -1) {
        m_etat = EtatEtape::Non;
        Erreur(QStringLiteral(") Pas de réception"));
    } else if (m_nombreRecu == TailleTampon) {
        Erreur(QStringLiteral(") La longueur reçue n'était pas celle attendue"));
    } else {
        Erreur(QStringLiteral(") Longueur reçue <> longueur codée"));
    }
}

void Liaison::jugerRefus() {
    // Byte 4 is the terminal's answer code; 0x15 in a valid frame is the refusal.
    if (VerifierReponse() && octetRecu(4) == 0x15)
        Erreur(QStringLiteral(") Le terminal n'a pas compris le message"));
    else
        Erreur(QStringLiteral(") Bonne longueur reçue mais contenu mauvais"));
}

void Liaison::EnvoyerCommande(const QByteArray& charge) {
    m_etat = EtatEtape::Erreur;
    // The payload is cut to 20 bytes, so the frame is at most 25 bytes and its length byte cannot
    // wrap.
    if (!EnvoyerTrame(TrameRequete(charge.left(20))) || !RecevoirReponse()) return;
    // A command is answered by a frame with N = 1, 6 bytes in all.
    if (m_nombreRecu != 6) {
        jugerLongueurInattendue();
        return;
    }
    TracerReception();
    if (!VerifierReponse()) {
        Erreur(QStringLiteral(") Bonne longueur reçue mais contenu mauvais"));
        return;
    }
    const quint8 reponse = octetRecu(4);
    // Only 0x06 raises the status to Oui.
    if (reponse == 0x06)
        m_etat = EtatEtape::Oui;
    else if (reponse == 0x15)
        Erreur(QStringLiteral(") Le terminal n'a pas compris le message"));
}

void Liaison::LireMemoire(qint32 adresse, int nombre) {
    // The count is kept within 1 to 15 and remembered for DonneesLues.
    const int c = qBound(1, nombre, 15);
    m_nombreLecture = c;
    m_etat = EtatEtape::Erreur;
    // The payload is "DR", the address on 2 bytes and the count on 1, a 5-byte payload and a
    // 10-byte frame.
    if (!EnvoyerTrame(TrameRequete(QByteArray("DR") + EnOctets(adresse, 2) + EnOctets(c, 1))) ||
        !RecevoirReponse())
        return;
    // Reading 4 bytes expects 10: 0E 01 05, the answer code, 4 data bytes, 0F and the check.
    if (m_nombreRecu == c + 6) {
        TracerReception();
        if (VerifierReponse() && octetRecu(4) == 0x06)
            m_etat = EtatEtape::Oui;
        else
            Erreur(QStringLiteral(") Bonne longueur reçue mais contenu mauvais"));
    } else if (m_nombreRecu == 6) {
        TracerReception();
        jugerRefus();
    } else {
        jugerLongueurInattendue();
    }
}

QByteArray Liaison::DonneesLues() const {
    // Data begin at byte 5, after 0E 01 N and the answer code; the result means something only
    // after a read that reached Oui.
    return m_tamponReception.mid(4, m_nombreLecture);
}

bool Liaison::JouerScript(int premier, int dernier, bool numero, const QString& libelle) {
    bool resultat = false;
    for (int k = premier; k <= dernier; ++k) {
        // Script slots are counted from 1, hence k - 1.
        QString commande = SansBlancsFinaux(m_commandesModem.value(k - 1));
        // The first empty command ends the script; later slots are never played.
        if (commande.isEmpty()) break;
        if (numero) {
            const int ouvre = static_cast<int>(commande.indexOf(QLatin1Char('"')));
            const int ferme =
                ouvre < 0 ? -1 : static_cast<int>(commande.indexOf(QLatin1Char('"'), ouvre + 1));
            // The first quoted part, quotes included, becomes the telephone number, so ATD"x" is
            // sent as ATD followed by the number.
            if (ferme >= 0) commande.replace(ouvre, ferme - ouvre + 1, SansBlancsFinaux(m_telephone));
        }
        const QString reponse = SansBlancsFinaux(m_reponsesModem.value(k - 1));
        // An answer of "*" accepts anything: the modem read then asks for 0 bytes and nothing is
        // compared.
        const bool toutAccepte = reponse == QLatin1String("*");
        // The reset plays its first command three times, each answer checked.
        const int fois = (premier == 1 && k == 1) ? 3 : 1;
        bool echec = false;
        for (int f = 0; f < fois && !echec; ++f) {
            // resultat turns true once a command is played; a mismatched answer sets it back to
            // false and stops the script.
            resultat = true;
            if (!EnvoyerTexte(commande.toLatin1())) continue;
            RecevoirModem(toutAccepte ? 0 : static_cast<int>(reponse.size()));
            if (toutAccepte) continue;
            // Both sides are compared with trailing blanks removed.
            const QString recu = QString::fromLatin1(m_tamponReception.left(qMax(0, m_nombreRecu)));
            if (SansBlancsFinaux(recu) != reponse) {
                resultat = false;
                echec = true;
                // What was awaited and what came, written as the modem type writes its texts.
                Erreur(CouperTrace(QStringLiteral(") Modem, commande ") + TexteLisible(commande)));
                Erreur(CouperTrace(QStringLiteral(") attendu : ") + TexteLisible(reponse)));
                Erreur(
                    CouperTrace(QStringLiteral(") reçu : ") + (SansBlancsFinaux(recu).isEmpty()
                                                                   ? QStringLiteral("rien")
                                                                   : TexteLisible(SansBlancsFinaux(recu)))));
            }
        }
        if (echec) break;
    }
    if (!resultat) {
        // An empty first slot means the loop ended before playing anything, which adds the "no
        // command" line.
        if (SansBlancsFinaux(m_commandesModem.value(premier - 1)).isEmpty())
            Erreur(QStringLiteral(") Aucune commande pour : ") + libelle);
        Erreur(QStringLiteral(") ") + libelle + QStringLiteral(" impossible"));
    }
    return resultat;
}

bool Liaison::ResetModem() {
    m_journal.AjouterAction(QStringLiteral("Reset modem"));
    // Each script sets CommLnk's receive limit before playing; dialling gets 6000, the largest of
    // the three.
    m_comm.setTempoReceive(500);
    return JouerScript(1, 10, false, QStringLiteral("Reset modem"));
}

bool Liaison::Numeroter() {
    m_journal.AjouterAction(QStringLiteral("Numérotation"));
    m_comm.setTempoReceive(6000);
    return JouerScript(11, 20, true, QStringLiteral("Numérotation"));
}

bool Liaison::Raccrocher() {
    Attendre(200, true);
    m_journal.AjouterAction(QStringLiteral("Raccroche"));
    m_comm.setTempoReceive(1000);
    return JouerScript(21, 30, false, QStringLiteral("Raccroche"));
}
