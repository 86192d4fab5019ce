#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class CommLnk;
class Journal;

// Step statuses of a terminal exchange.
inline const QString EtatOui = QStringLiteral("Oui");
inline const QString EtatNon = QStringLiteral("Non");
inline const QString EtatErreur = QStringLiteral("Erreur");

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
// leaves Etat other than "Oui" and error lines that say why.
class Liaison {
public:
    Liaison(CommLnk& comm, Journal& journal);

    CommLnk& comm() { return m_comm; }
    Journal& journal() { return m_journal; }

    // Link state, one per transfer window.
    quint8 PortOuvert = 0;        // COMn open, 0 when none
    quint8 PortVoulu = 0;         // COMn the next OuvrirPort opens
    bool ModeBrut = false;        // send the buffer as it stands (modem text)
    bool Silence = false;         // a failed send or receive writes no error lines
    QByteArray TamponEmission;    // bytes of the next request (at most 128)
    QByteArray Commande;          // payload of the next command exchange (at most 20)
    qint32 AdresseLecture = 0;    // first address of the next read exchange
    quint8 NombreLecture = 1;     // bytes of the next read exchange, 1 to 15
    QByteArray TamponReception;   // 128 bytes of the last reception
    qint32 NombreRecu = -1;       // bytes received, -1 when nothing came
    bool TrameValide = false;     // result of the last answer check
    bool DernierResultat = false; // what the component's last action returned
    QString Etat = EtatErreur;    // step status of the current terminal's last step
    bool ResultatModem = false;   // result of the last modem script

    // The current terminal, set by the transfer run.
    bool ParModem = false;
    QString Telephone;
    // Prepared texts of the modem type in use (30 of each).
    QStringList CommandesModem;
    QStringList ReponsesModem;

    // Journal lines prefixed by the open port: suite begins with ")", as in ") Pas de réception".
    void Action(const QString& suite);
    void Erreur(const QString& suite);

    void OuvrirPort();
    void FermerPort();
    bool EnvoyerTrame();
    bool RecevoirReponse();
    bool RecevoirModem(int attendus);
    bool VerifierReponse();

    // Command exchange with Commande; leaves Etat.
    void EnvoyerCommande();
    void EnvoyerCommande(const QByteArray& charge);
    // Read exchange at AdresseLecture for NombreLecture bytes; on "Oui" DonneesLues() holds them.
    void LireMemoire();
    void LireMemoire(qint32 adresse, int nombre);
    QByteArray DonneesLues() const;

    // Trace of a received frame, ") <- " and its bytes.
    void TracerReception();

    bool ResetModem();
    bool Numeroter();
    bool Raccrocher();

private:
    void ErreurSysteme(int port, const QString& quoi);
    // Outcome lines of a count the exchange did not expect: -1, 128 or another.
    void JugerLongueurInattendue();
    // A failed script leaves error lines: what was awaited and what came, and which script.
    bool JouerScript(int premier, int dernier, bool numero, const QString& libelle);

    CommLnk& m_comm;
    Journal& m_journal;
};
