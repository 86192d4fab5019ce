#pragma once

#include "poste.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A Hayes modem in front of the remote terminals. In command mode it takes "AT" lines ended
// by a carriage return, echoes them (E1, the default) and answers OK; ATDT<number> connects to
// the remote terminal with that number ("CONNECT 9600") or answers "NO CARRIER". Once
// connected the bytes go to that terminal and back; "+++" between two guard times of silence
// returns to command mode with OK, the call kept until ATH or ATZ. A dialled call that takes
// time (delaiNumerotationMs) connects when echeance() is called at its time; what the PC sends
// meanwhile is taken once the call is up.
class Modem {
public:
    explicit Modem(Sortie sortie)
        : m_sortie(std::move(sortie)) {}

    void ajouterDistant(const QString& numero, Poste* poste) { m_distants.append({numero, poste}); }
    void recevoir(const QByteArray& octets, qint64 maintenantMs);
    void echeance(qint64 maintenantMs);
    std::optional<qint64> prochaineEcheance() const;
    // What a remote terminal sends: on the line only while its call is up in data mode.
    void depuisDistant(const Poste* poste, const QByteArray& octets);

    int gardeMs = 1000;          // S12, the escape guard time
    int delaiNumerotationMs = 0; // how long a dialled call takes to connect
    bool echoSansCr = false;     // the echo lacks the line's carriage return
    bool ignoreEchoOff = false;  // ATE0 leaves the echo on
    bool enDonnees() const { return m_donnees; }

private:
    struct Distant {
        QString numero;
        Poste* poste;
    };
    void traiterOctets(const QByteArray& octets, qint64 maintenantMs);
    void executer(const QByteArray& ligne, qint64 maintenantMs);
    void composer(const QByteArray& numero, qint64 maintenantMs);
    // The end of the dialling: CONNECT to the terminal found, or NO CARRIER without one.
    void aboutir(Poste* trouve, qint64 maintenantMs);
    void raccrocher();
    void resultat(int numerique, const char* texte);

    Sortie m_sortie;
    QList<Distant> m_distants;
    bool m_echo = true, m_verbeux = true, m_silencieux = false;
    bool m_donnees = false;
    Poste* m_enLigne = nullptr;
    QByteArray m_ligne;
    // Escape: '+' held back while they may be the escape sequence.
    int m_plus = 0;
    qint64 m_dernierMs = -1'000'000'000;
    std::optional<qint64> m_finEchappement;
    // A call being dialled: the terminal it reaches (none: NO CARRIER) and when.
    struct Numerotation {
        Poste* trouve;
        qint64 quandMs;
    };
    std::optional<Numerotation> m_numerotation;
    QByteArray m_pendantNumerotation;
};
