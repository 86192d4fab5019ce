#include "terminal/liaison.h"

#include "store/texte1252.h"
#include "terminal/attente.h"
#include "terminal/commlnk.h"
#include "terminal/journal.h"
#include "terminal/octets.h"

namespace {
constexpr int TailleTampon = 128;

QString Clip(const QString& texte) {
    return SansBlancsFinaux(texte).toString();
}

// Trace lines keep the journal width: longer ones end in "...".
QString CouperTrace(const QString& ligne) {
    return ligne.size() > 57 ? ligne.left(57) + QStringLiteral("...") : ligne;
}

// Modem text as the modem types write it: a control character as its code in brackets.
QString TexteLisible(const QString& texte) {
    QString lisible;
    for (const QChar c : texte)
        lisible +=
            c.unicode() < 32 || c.unicode() > 126 ? QStringLiteral("[%1]").arg(c.unicode()) : QString(c);
    return lisible;
}
} // namespace

QByteArray TrameRequete(const QByteArray& charge) {
    QByteArray trame;
    trame.append('\x02');
    trame.append('\x01');
    trame.append(static_cast<char>(charge.size()));
    trame.append(charge);
    trame.append('\x03');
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
    if (longueur < 5 || longueur > recu.size()) return false;
    auto octet = [&](int n) { return static_cast<quint8>(recu.at(n - 1)); };
    return octet(1) == 0x0E && octet(2) == 0x01 && octet(longueur - 1) == 0x0F && octet(3) + 5 == longueur &&
           octet(longueur) == OctetControle(recu, longueur);
}

QString PreparerTexteModem(const QString& texte, bool* codeTrouve) {
    QString t = texte;
    const int commentaire = static_cast<int>(t.indexOf(QLatin1Char('!')));
    if (commentaire >= 0) t.truncate(commentaire);
    bool trouve = false;
    for (;;) {
        const int ouvre = static_cast<int>(t.indexOf(QLatin1Char('[')));
        if (ouvre < 0) break;
        const int ferme = static_cast<int>(t.indexOf(QLatin1Char(']'), ouvre + 1));
        if (ferme < 0) break;
        int code = 0;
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
    for (int i = 0; i < 30; ++i) {
        bool code = false;
        type.COMMANDE.append(PreparerTexteModem(commandes.value(i), &code));
        type.utilisable = type.utilisable || code;
        type.REPONSE.append(PreparerTexteModem(reponses.value(i)));
    }
    return type;
}

Liaison::Liaison(CommLnk& comm, Journal& journal)
    : TamponReception(TailleTampon, '\0')
    , m_comm(comm)
    , m_journal(journal) {}

void Liaison::Action(const QString& suite) {
    m_journal.AjouterAction(QStringLiteral("(%1").arg(PortOuvert) + suite);
}

void Liaison::Erreur(const QString& suite) {
    m_journal.AjouterErreur(QStringLiteral("(%1").arg(PortOuvert) + suite);
}

void Liaison::ErreurSysteme(int port, const QString& quoi) {
    m_journal.AjouterErreur(QStringLiteral("(%1) ").arg(port) + quoi);
    m_journal.AjouterErreur(QStringLiteral("(%1) ").arg(port) + Clip(QString::number(m_comm.NumErreur())) +
                            QLatin1Char(' ') + Clip(m_comm.StrErreur()));
}

void Liaison::OuvrirPort() {
    const int n = PortVoulu;
    m_journal.AjouterAction(QStringLiteral("Ouverture de com %1").arg(n));
    m_comm.setPort(n);
    DernierResultat = m_comm.OuvrePort();
    if (DernierResultat) {
        PortOuvert = static_cast<quint8>(n);
        return;
    }
    PortOuvert = 0;
    ErreurSysteme(n, QStringLiteral("Erreur système lors de l'ouverture de com %1").arg(n));
}

void Liaison::FermerPort() {
    const int n = PortOuvert;
    m_journal.AjouterAction(QStringLiteral("Fermeture de com %1").arg(n));
    DernierResultat = m_comm.FermePort();
    if (DernierResultat) {
        PortOuvert = 0;
        return;
    }
    ErreurSysteme(n, QStringLiteral("Erreur système lors de la fermeture de com %1").arg(n));
}

bool Liaison::EnvoyerTrame() {
    if (TamponEmission.size() > TailleTampon) TamponEmission.truncate(TailleTampon);
    const int longueur = static_cast<int>(TamponEmission.size());
    if (!ModeBrut && longueur >= 1)
        TamponEmission[longueur - 1] = static_cast<char>(OctetControle(TamponEmission, longueur));
    if (ParModem) Attendre(10);
    m_journal.AjouterAction(CouperTrace(QStringLiteral("(%1) -> ").arg(PortOuvert) + EnHexa(TamponEmission)));
    m_comm.setEmis(longueur);
    m_comm.setBufTx(TamponEmission + QByteArray(TailleTampon - longueur, 'Z'));
    DernierResultat = m_comm.SendData();
    if (!DernierResultat && !Silence) {
        Etat = EtatErreur;
        ErreurSysteme(PortOuvert, QStringLiteral("Erreur système lors de l'écriture"));
    }
    return DernierResultat;
}

bool Liaison::RecevoirReponse() {
    DernierResultat = m_comm.ReceiveData();
    TamponReception = m_comm.BufRx().left(TailleTampon);
    TamponReception.append(QByteArray(TailleTampon - TamponReception.size(), '\0'));
    NombreRecu = qMin(m_comm.Recu(), TailleTampon);
    if (NombreRecu < -1) NombreRecu = -1;
    if (!DernierResultat && !Silence) {
        Etat = EtatErreur;
        ErreurSysteme(PortOuvert, QStringLiteral("Erreur système lors de la lecture"));
    }
    return DernierResultat;
}

bool Liaison::RecevoirModem(int attendus) {
    m_comm.setRecu(attendus);
    DernierResultat = m_comm.ReceiveDataModem();
    TamponReception = m_comm.BufRx().left(TailleTampon);
    TamponReception.append(QByteArray(TailleTampon - TamponReception.size(), '\0'));
    NombreRecu = qMin(m_comm.Recu(), TailleTampon);
    if (NombreRecu < -1) NombreRecu = -1;
    if (!DernierResultat) ErreurSysteme(PortOuvert, QStringLiteral("Erreur système lors de la lecture"));
    return DernierResultat;
}

bool Liaison::VerifierReponse() {
    TrameValide = TrameReponseValide(TamponReception, NombreRecu);
    return TrameValide;
}

void Liaison::TracerReception() {
    m_journal.AjouterAction(CouperTrace(QStringLiteral("(%1) <- ").arg(PortOuvert) +
                                        EnHexa(TamponReception.left(qMax(0, NombreRecu)))));
}

void Liaison::JugerLongueurInattendue() {
    if (NombreRecu == -1) {
        Etat = EtatNon;
        Erreur(QStringLiteral(") Pas de réception"));
    } else if (NombreRecu == TailleTampon) {
        Erreur(QStringLiteral(") La longueur reçue n'était pas celle attendue"));
    } else {
        Erreur(QStringLiteral(") Longueur reçue <> longueur codée"));
    }
}

void Liaison::EnvoyerCommande(const QByteArray& charge) {
    Commande = charge;
    EnvoyerCommande();
}

void Liaison::EnvoyerCommande() {
    TamponEmission = TrameRequete(Commande.left(20));
    Etat = EtatErreur;
    if (!EnvoyerTrame() || !RecevoirReponse()) return;
    if (NombreRecu != 6) {
        JugerLongueurInattendue();
        return;
    }
    TracerReception();
    if (!VerifierReponse()) {
        Erreur(QStringLiteral(") Bonne longueur reçue mais contenu mauvais"));
        return;
    }
    const quint8 reponse = static_cast<quint8>(TamponReception.at(3));
    if (reponse == 0x06)
        Etat = EtatOui;
    else if (reponse == 0x15)
        Erreur(QStringLiteral(") Le terminal n'a pas compris le message"));
}

void Liaison::LireMemoire(qint32 adresse, int nombre) {
    AdresseLecture = adresse;
    NombreLecture = static_cast<quint8>(qBound(1, nombre, 15));
    LireMemoire();
}

void Liaison::LireMemoire() {
    const int c = qBound(1, static_cast<int>(NombreLecture), 15);
    TamponEmission = TrameRequete(QByteArray("DR") + EnOctets(AdresseLecture, 2) + EnOctets(c, 1));
    Etat = EtatErreur;
    if (!EnvoyerTrame() || !RecevoirReponse()) return;
    if (NombreRecu == c + 6) {
        TracerReception();
        if (VerifierReponse() && static_cast<quint8>(TamponReception.at(3)) == 0x06)
            Etat = EtatOui;
        else
            Erreur(QStringLiteral(") Bonne longueur reçue mais contenu mauvais"));
    } else if (NombreRecu == 6) {
        TracerReception();
        if (VerifierReponse() && static_cast<quint8>(TamponReception.at(3)) == 0x15)
            Erreur(QStringLiteral(") Le terminal n'a pas compris le message"));
        else
            Erreur(QStringLiteral(") Bonne longueur reçue mais contenu mauvais"));
    } else {
        JugerLongueurInattendue();
    }
}

QByteArray Liaison::DonneesLues() const {
    const int c = qBound(1, static_cast<int>(NombreLecture), 15);
    return TamponReception.mid(4, c);
}

bool Liaison::JouerScript(int premier, int dernier, bool numero, const QString& libelle) {
    bool resultat = false;
    ModeBrut = true;
    for (int k = premier; k <= dernier; ++k) {
        QString commande = Clip(CommandesModem.value(k - 1));
        if (commande.isEmpty()) break;
        if (numero) {
            const int ouvre = static_cast<int>(commande.indexOf(QLatin1Char('"')));
            const int ferme = ouvre < 0 ? -1 : static_cast<int>(commande.indexOf(QLatin1Char('"'), ouvre + 1));
            if (ferme >= 0) commande.replace(ouvre, ferme - ouvre + 1, Clip(Telephone));
        }
        const QString reponse = Clip(ReponsesModem.value(k - 1));
        const bool toutAccepte = reponse == QLatin1String("*");
        // The reset plays its first command three times, each answer checked.
        const int fois = (premier == 1 && k == 1) ? 3 : 1;
        bool echec = false;
        for (int f = 0; f < fois && !echec; ++f) {
            resultat = true;
            TamponEmission = commande.toLatin1();
            if (!EnvoyerTrame()) continue;
            RecevoirModem(toutAccepte ? 0 : static_cast<int>(reponse.size()));
            if (toutAccepte) continue;
            const QString recu = QString::fromLatin1(TamponReception.left(qMax(0, NombreRecu)));
            if (Clip(recu) != reponse) {
                resultat = false;
                echec = true;
                // What was awaited and what came, written as the modem type writes its texts.
                Erreur(CouperTrace(QStringLiteral(") Modem, commande ") + TexteLisible(commande)));
                Erreur(CouperTrace(QStringLiteral(") attendu : ") + TexteLisible(reponse)));
                Erreur(
                    CouperTrace(QStringLiteral(") reçu : ") +
                                (Clip(recu).isEmpty() ? QStringLiteral("rien") : TexteLisible(Clip(recu)))));
            }
        }
        if (echec) break;
    }
    ModeBrut = false;
    ResultatModem = resultat;
    if (!resultat) {
        if (Clip(CommandesModem.value(premier - 1)).isEmpty())
            Erreur(QStringLiteral(") Aucune commande pour : ") + libelle);
        Erreur(QStringLiteral(") ") + libelle + QStringLiteral(" impossible"));
    }
    return resultat;
}

bool Liaison::ResetModem() {
    m_journal.AjouterAction(QStringLiteral("Reset modem"));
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
