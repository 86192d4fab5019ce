/*
 * Turns the bytes of a line into request frames and answers each one, applying the terminal's
 * fault options. LecteurTrames buffers bytes until a whole frame is there. Poste then checks the
 * frame, has the Terminal build the payload, and sends, drops, corrupts or queues the answer.
 * Nothing here runs a timer of its own: the owner must call echeance() at the time given by
 * prochaineEcheance(). That time covers both the silence that discards a partial frame and the
 * next queued answer.
 */
#include "poste.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char Stx = 0x02, Etx = 0x03;
constexpr int TailleMaxTrame = 128;

// Both bounds are inclusive.
quint8 ouExclusif(const QByteArray& o, int de, int a) {
    quint8 x = 0;
    for (int i = de; i <= a; ++i)
        x ^= quint8(o.at(i));
    return x;
}

void tracer(const QString& nom, const char* sens, const QByteArray& octets) {
    if (Poste::trace)
        std::fprintf(stderr, "%s %s %s\n", qPrintable(nom), sens, octets.toHex(' ').constData());
}

} // namespace

QByteArray TrameReponse(const QByteArray& charge) {
    QByteArray t;
    t.append(char(0x0E));
    t.append(char(0x01));
    t.append(char(charge.size()));
    t.append(charge);
    t.append(char(0x0F));
    // Example: payload 30 gives 0E 01 01 30 0F 30, the check being 01 ^ 01 ^ 30; the 0F marker is
    // left out of it.
    t.append(char(ouExclusif(t, 1, int(t.size()) - 2)));
    return t;
}

QList<QByteArray> LecteurTrames::ajouter(const QByteArray& octets, qint64 maintenantMs) {
    m_dernierMs = maintenantMs;
    m_tampon.append(octets);
    QList<QByteArray> trames;
    for (;;) {
        const qsizetype debut = m_tampon.indexOf(Stx);
        if (debut < 0) {
            m_tampon.clear();
            break;
        }
        m_tampon.remove(0, debut);
        if (m_tampon.size() < 3) break;
        // STX, 01, length, payload, ETX and check, so a length byte of 3 means an 8-byte frame.
        const int longueur = quint8(m_tampon.at(2)) + 5;
        // A length byte of 124 or more gives over 128 bytes, so that 0x02 is taken as a false
        // start.
        if (longueur > TailleMaxTrame) {
            m_tampon.remove(0, 1); // no such frame: look for the next start
            continue;
        }
        // An incomplete frame stays buffered until more bytes come or echeance() finds the line
        // quiet.
        if (m_tampon.size() < longueur) break;
        trames.append(m_tampon.left(longueur));
        m_tampon.remove(0, longueur);
    }
    return trames;
}

void LecteurTrames::echeance(qint64 maintenantMs) {
    // Clears only after SilenceMs with no new bytes, counted from the last call to ajouter().
    if (!m_tampon.isEmpty() && maintenantMs - m_dernierMs >= SilenceMs) m_tampon.clear();
}

std::optional<qint64> LecteurTrames::prochaineEcheance() const {
    if (m_tampon.isEmpty()) return std::nullopt;
    return m_dernierMs + SilenceMs;
}

Poste::Poste(Terminal& terminal, QString nom, Sortie sortie, std::function<void()> changement)
    : m_terminal(terminal)
    , m_nom(std::move(nom))
    , m_sortie(std::move(sortie))
    , m_changement(std::move(changement)) {}

void Poste::recevoir(const QByteArray& octets, qint64 maintenantMs) {
    for (const QByteArray& trame : m_lecteur.ajouter(octets, maintenantMs))
        repondre(trame, maintenantMs);
}

void Poste::echeance(qint64 maintenantMs) {
    m_lecteur.echeance(maintenantMs);
    while (!m_differees.isEmpty() && m_differees.first().quandMs <= maintenantMs)
        envoyer(m_differees.takeFirst().octets);
}

std::optional<qint64> Poste::prochaineEcheance() const {
    std::optional<qint64> e = m_lecteur.prochaineEcheance();
    // The queue is kept in leaving order, so its first entry is always its earliest.
    if (!m_differees.isEmpty() && (!e || m_differees.first().quandMs < *e)) e = m_differees.first().quandMs;
    return e;
}

void Poste::ligneCoupee() {
    m_lecteur.oublier();
    m_differees.clear();
    m_terminal.accroche = false;
}

void Poste::envoyer(const QByteArray& reponse) {
    tracer(m_nom, "->", reponse);
    m_sortie(reponse);
}

void Poste::repondre(const QByteArray& trame, qint64 maintenantMs) {
    tracer(m_nom, "<-", trame);
    // n is the payload length; the frame reader has already made the size n + 5.
    const int n = int(trame.size()) - 5;
    const bool bonne = trame.at(1) == 0x01 && trame.at(n + 3) == Etx &&
                       quint8(trame.at(n + 4)) == ouExclusif(trame, 1, n + 2);
    for (const QString& motif : m_terminal.defauts.requetesPerdues) {
        // A lost request still takes a response number, so the numbered fault options count it.
        if (bonne && Terminal::designe(motif, trame.mid(3, n))) {
            tracer(m_nom, "-- request lost:", trame);
            ++m_reponses;
            return;
        }
    }
    bool change = false, lecturePointages = false;
    const QByteArray charge =
        bonne ? m_terminal.traiter(trame.mid(3, n), &change, &lecturePointages) : QByteArray(1, Refuse);
    const Defauts& d = m_terminal.defauts;
    // Numbering starts at 1 and counts bad frames and dropped answers alike.
    const int numero = ++m_reponses;
    bool perdueSur = false;
    for (const QString& motif : d.perduesSur)
        perdueSur = perdueSur || (bonne && Terminal::designe(motif, trame.mid(3, n)));
    if (d.toutesPerdues || d.perdues.contains(numero) || perdueSur) {
        tracer(m_nom, "-- answer dropped:", TrameReponse(charge));
    } else {
        QByteArray reponse = TrameReponse(charge);
        // Flipping every bit of the check byte makes the answer fail its check while its payload
        // stays intact.
        if (d.toutesCorrompues || d.corrompues.contains(numero)) reponse.back() = char(reponse.back() ^ 0xFF);
        // A late answer leaves after those before it, whatever their delay was.
        if (d.delaiMs > 0 || !m_differees.isEmpty()) {
            // Example: with a 500 ms delay, answers at 0 and 100 ms leave at 500 and 600 ms. With
            // no delay but a non-empty queue, an answer waits behind the last queued one.
            const qint64 quand = std::max(maintenantMs + d.delaiMs,
                                          m_differees.isEmpty() ? maintenantMs : m_differees.last().quandMs);
            m_differees.append({quand, reponse});
        } else {
            envoyer(reponse);
        }
    }
    // Happens once in the life of this Poste, on the first request that reads the punches, after
    // its answer has been sent or queued.
    if (lecturePointages && d.pointagesPendantTransfert > 0 && !m_pointagesAjoutes) {
        m_pointagesAjoutes = true;
        QString pourquoi;
        // A shortfall is reported on stderr, and the state is reported changed all the same.
        const int ajoutes = m_terminal.pointagesDeMaintenant(d.pointagesPendantTransfert, 99, &pourquoi);
        if (ajoutes < d.pointagesPendantTransfert)
            std::fprintf(stderr, "kt2200-sim: %s: %s\n", qPrintable(m_nom), qPrintable(pourquoi));
        change = true;
    }
    if (change) m_changement();
}
