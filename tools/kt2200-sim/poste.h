#pragma once

#include "terminal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

using Sortie = std::function<void(const QByteArray&)>;

// Answer frame: 0E 01 N payload 0F check, the check byte being the exclusive or of 01, N and
// the payload.
QByteArray TrameReponse(const QByteArray& charge);

// Puts request frames back together from the bytes of the line: everything before a 0x02 is
// skipped, the third byte gives the length, and a frame left unfinished when the line falls
// quiet is forgotten, as a terminal's receiver would.
class LecteurTrames {
public:
    static constexpr qint64 SilenceMs = 100;
    QList<QByteArray> ajouter(const QByteArray& octets, qint64 maintenantMs);
    void echeance(qint64 maintenantMs);
    std::optional<qint64> prochaineEcheance() const;
    void oublier() { m_tampon.clear(); }

private:
    QByteArray m_tampon;
    qint64 m_dernierMs = 0;
};

// One terminal on its line: reads the requests, answers them through `sortie`, applies the
// fault options, and reports changes of the state to keep. A late answer (--delay) waits in a
// queue until echeance() is called at its time, so that nothing ever sleeps.
class Poste {
public:
    Poste(Terminal& terminal, QString nom, Sortie sortie, std::function<void()> changement);

    void recevoir(const QByteArray& octets, qint64 maintenantMs);
    // Forgets a frame left unfinished and sends the late answers whose time has come.
    void echeance(qint64 maintenantMs);
    std::optional<qint64> prochaineEcheance() const;
    // The line was lost: a frame in progress and the answers not sent yet are forgotten, and the
    // terminal leaves communication.
    void ligneCoupee();
    void setSortie(Sortie sortie) { m_sortie = std::move(sortie); }
    Terminal& terminal() { return m_terminal; }
    static inline bool trace = false;

private:
    struct Differee {
        qint64 quandMs;
        QByteArray octets;
    };
    void repondre(const QByteArray& trame, qint64 maintenantMs);
    void envoyer(const QByteArray& reponse);
    Terminal& m_terminal;
    QString m_nom;
    Sortie m_sortie;
    std::function<void()> m_changement;
    LecteurTrames m_lecteur;
    QList<Differee> m_differees; // in the order they leave
    int m_reponses = 0;
    bool m_pointagesAjoutes = false;
};
