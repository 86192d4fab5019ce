#pragma once

#include "terminal/etatetape.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CommLnk;
class Journal;

// Request frame PC -> terminal: 02 01 N payload 03 check.
QByteArray TrameRequete(const QByteArray& charge);
// Exclusive or of bytes 2 to L - 2 of a frame of L bytes (0 when it is shorter than 4).
quint8 OctetControle(const QByteArray& trame, int longueur);
// Answer frame check on the first `longueur` bytes of `recu`: 0E 01 N ... 0F check, N + 5 = L.
// Never reads beyond recu, whatever longueur says.
bool TrameReponseValide(const QByteArray& recu, int longueur);

// Modem text as written in TYPMODEM made ready to send: cut at the first "!", then each
// "[n]" becomes the character of code n. codeTrouve tells whether a bracketed code was seen.
QString PreparerTexteModem(const QString& texte, bool* codeTrouve = nullptr);

// The 30 commands and 30 answers of a modem type, prepared. The modem is usable only when at
// least one command held a bracketed code.
struct TypeModemPrepare {
    QStringList COMMANDE;
    QStringList REPONSE;
    bool utilisable = false;
};
TypeModemPrepare PreparerTypeModem(const QStringList& commandes, const QStringList& reponses);

// The link layer: every exchange between the transfer window's thread and a terminal or the
// modem, through the serial-link component. Each step is written to the journal; a failed step
// leaves the step status other than "Oui" and error lines that say why.
class Liaison {
public:
    Liaison(CommLnk& comm, Journal& journal);

    CommLnk& comm() { return m_comm; }
    Journal& journal() { return m_journal; }

    // The current terminal, set by the transfer run: a modem terminal waits before each send,
    // and its number is dialled.
    void choisirTerminal(bool parModem, const QString& telephone);
    // The modem type in use, prepared.
    void prendreTypeModem(const TypeModemPrepare& type);

    // COMn open, 0 when none.
    quint8 portOuvert() const { return m_portOuvert; }
    // The search opens and closes ports itself, without journal lines: it tells the link which.
    void noterPortOuvert(quint8 port) { m_portOuvert = port; }

    // While silent, a failed send or receive writes no error lines.
    void rendreSilencieuse(bool silencieuse) { m_silence = silencieuse; }
    bool silencieuse() const { return m_silence; }

    // Step status of the current terminal's last step.
    EtatEtape etat() const { return m_etat; }
    void noterEtat(EtatEtape etat) { m_etat = etat; }

    // The last reception: its count (-1 when nothing came) and its byte n counted from 1.
    qint32 nombreRecu() const { return m_nombreRecu; }
    quint8 octetRecu(int n) const { return static_cast<quint8>(m_tamponReception.at(n - 1)); }

    // Journal lines prefixed by the open port: suite begins with ")", as in ") Pas de réception".
    void Action(const QString& suite);
    void Erreur(const QString& suite);

    void OuvrirPort(quint8 port);
    void FermerPort();
    // A terminal frame, its last byte replaced by the check byte; a modem text as it stands.
    bool EnvoyerTrame(const QByteArray& trame);
    bool EnvoyerTexte(const QByteArray& texte);
    bool RecevoirReponse();
    bool RecevoirModem(int attendus);
    bool VerifierReponse();

    // Command exchange with this payload (at most 20 bytes); leaves the step status.
    void EnvoyerCommande(const QByteArray& charge);
    // Read exchange of 1 to 15 bytes; on "Oui" DonneesLues() holds them.
    void LireMemoire(qint32 adresse, int nombre);
    QByteArray DonneesLues() const;

    // Trace of a received frame, ") <- " and its bytes.
    void TracerReception();

    // Error lines of an answer the exchange did not expect. A count of -1 (status "Non", "Pas
    // de réception"), 128 (the whole buffer) or any other count:
    void jugerLongueurInattendue();
    // a 6-byte answer where data was awaited: a refusal, or a frame that is not valid.
    void jugerRefus();

    bool ResetModem();
    bool Numeroter();
    bool Raccrocher();

private:
    bool envoyer(const QByteArray& octets, bool brut);
    void ErreurSysteme(int port, const QString& quoi);
    // A failed script leaves error lines: what was awaited and what came, and which script.
    bool JouerScript(int premier, int dernier, bool numero, const QString& libelle);

    CommLnk& m_comm;
    Journal& m_journal;

    quint8 m_portOuvert = 0;
    bool m_silence = false;
    QByteArray m_tamponReception; // 128 bytes of the last reception
    qint32 m_nombreRecu = -1;
    int m_nombreLecture = 1; // bytes of the last read exchange, 1 to 15
    EtatEtape m_etat = EtatEtape::Erreur;

    bool m_parModem = false;
    QString m_telephone;
    QStringList m_commandesModem;
    QStringList m_reponsesModem;
};
