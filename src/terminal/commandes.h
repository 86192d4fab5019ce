#pragma once

#include "store/records.h"
#include "terminal/etatetape.h"
#include "terminal/pointeuseqt.h"

#include <QList>
#include <QString>
#include <functional>

class FichierOrigine;
class Liaison;

// Addresses of the terminal's memory that Kad uses.
namespace Memoire {
constexpr qint32 MessageLigne1 = 8193;
constexpr qint32 MessageLigne2 = 8209;
constexpr qint32 MessageBlancs = 8225;
constexpr qint32 CartesMessages = 8228;
constexpr qint32 CartesNoms = 9128;
constexpr qint32 Flag = 10040;
constexpr qint32 PointeurA = 10041;
constexpr qint32 PointeurB = 10043;
constexpr qint32 OctetTest1 = 10045;
constexpr qint32 EteHiver = 10046;
constexpr qint32 SelectionAffichage = 10050;
constexpr qint32 Debut = 10051;        // first byte of the punch memory
constexpr qint32 Fin = 16375;          // pointer of a full memory; the second test byte
constexpr qint32 Taille = Fin - Debut; // 6324
constexpr qint32 OctetTest2 = 16375;
constexpr qint32 ControleHorloge = 16376;
constexpr qint32 HorlogeTerminal = 16377;
} // namespace Memoire

// A slot of a card list written to a terminal: the card and its 16-character text.
struct EntreeCarte {
    int carte = 0;
    QString texte;
    bool operator==(const EntreeCarte&) const = default;
};
using ListeCartes = QList<EntreeCarte>;

// é è ê ë -> e, û ù -> u, à â -> a, î ï -> i, ç -> c, ô -> o; everything else unchanged.
QString PlierAccents(const QString& texte);
// Clipped surname, a blank and the first name, cut or padded to 16 characters.
QString TexteNom(const QString& nom, const QString& prenom);
// The names and the personal messages for a terminal, from employees given in card order:
// those allowed on the terminal (and, for messages, whose message is set and current today),
// 50 at most.
ListeCartes ListeNoms(const QList<PERSONNEL>& employesParCarte, int terminal);
ListeCartes ListeMessages(const QList<PERSONNEL>& employesParCarte, int terminal, qint32 aujourdhui);

// Display selection byte from PAR:AFFICHAGELIGNE1 and PAR:AFFICHAGELIGNE2.
quint8 CalculerSelectionAffichage(const QString& ligne1, const QString& ligne2);
// A percentage as "%6.2f %": "100.00 %", "  0.00 %".
QString Pourcentage(double valeur);

// The operations of a transfer run on one terminal. Each writes its action line, makes its
// exchanges through the link layer, fills the terminal's column fields and leaves the step
// status in the link and in PRE_QT.
class CommandesTerminal {
public:
    CommandesTerminal(Liaison& liaison, PointeuseQT& pointeuse, ValeursTransfert& valeurs);

    // Raw punch file (Origin00.txt) that TransfererMemoire appends to; not owned.
    void setFichierOrigine(FichierOrigine* fichier) { m_origine = fichier; }
    // Transfer progress, 0 to 100; -1 hides the bar.
    std::function<void(int)> progression;
    // Called after each read of the transfer, so the window can redraw.
    std::function<void()> redessiner;

    void AccrocherTerminal();
    void LibererTerminal();
    void AfficherCommunications();
    void AfficherMiseALHeure();
    void AfficherTransfert();
    void LireVersion();
    void LireFlag();
    void LireOctetsTest();
    void PoserFlag();
    void OterFlag();
    void EcrireHeure();
    void EcrireEteHiver();
    void LireHeure();
    void LireEteHiver();
    void EcrireSelectionAffichage();
    void EcrireMessageGeneral();
    void EcrireMessagesPersonnels(const ListeCartes& messages);
    void EcrireNoms(const ListeCartes& noms);
    void LireStatistiquesMemoire();
    void TransfererMemoire();
    void EcrireFlagReset();
    void ResetMemoire();
    void EcrireOctetsTest();
    void EcrireFlagFin();

private:
    void debut(const QString& libelle);
    void fin();
    void noterEchange();
    void commande(const QByteArray& charge);
    void ecrire(qint32 adresse, const QByteArray& octets);
    bool lire(qint32 adresse, int nombre);
    void afficher(const QByteArray& ligne1, const QByteArray& ligne2);
    void changerFlag(bool poser);
    void ecrireListe(qint32 baseCartes, qint32 baseTextes, const ListeCartes& liste);

    Liaison& m_liaison;
    PointeuseQT& m_pointeuse;
    ValeursTransfert& m_valeurs;
    FichierOrigine* m_origine = nullptr;
    EtatEtape m_premierEchec = EtatEtape::Aucun; // status of the operation's first failed write
};
