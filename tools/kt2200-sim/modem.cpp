/*
 * Emulates the Hayes modem from the PC's side. Bytes from the PC enter recevoir, which holds back
 * '+' characters that may form the escape sequence and passes the rest to traiterOctets. In
 * command mode traiterOctets builds a line up to each carriage return for executer; in data mode
 * it forwards the bytes to the connected Poste. Timed events (a dial completing, an escape's
 * closing guard time) happen in echeance, whose next time the host reads from prochaineEcheance.
 * Every reply to the PC goes out through m_sortie.
 */
#include "modem.h"

#include <cstdio>
#include <utility>

namespace {

// Longest command line kept; longer input keeps only its last LigneMax bytes, so an "AT" at the
// start of an overlong line is lost.
constexpr int LigneMax = 256;

// Keeps only the characters that count when matching a number, so "555-1234" and "T 5551234" both
// reduce to "5551234" and compare equal.
QByteArray chiffres(const QByteArray& numero) {
    QByteArray c;
    for (const char x : numero)
        if ((x >= '0' && x <= '9') || x == '*' || x == '#') c.append(x);
    return c;
}

} // namespace

// While a call is being dialled, every byte is buffered untouched; echeance replays them once the
// call has connected or failed.
void Modem::recevoir(const QByteArray& octets, qint64 t) {
    if (m_numerotation) {
        m_pendantNumerotation.append(octets);
        return;
    }
    QByteArray suite;
    for (const char b : octets) {
        // The first '+' counts only after at least gardeMs of silence; the second and third only
        // within gardeMs of the byte before. With gardeMs 1000: a byte at 0, then '+' at 1500,
        // 1700 and 1900 gives m_plus 3 and an escape ending at 2900. A fourth '+' is not a
        // candidate, so the three held back are released as data.
        const bool escapePossible =
            b == '+' && m_plus < 3 && (m_plus > 0 ? t - m_dernierMs < gardeMs : t - m_dernierMs >= gardeMs);
        if (escapePossible) {
            // Bytes before this '+' are handled first, so that data and commands keep their order
            // around the held-back characters.
            traiterOctets(suite, t);
            suite.clear();
            ++m_plus;
            if (m_plus == 3) m_finEchappement = t + gardeMs;
        } else {
            if (m_plus > 0) { // they were data after all
                suite.append(QByteArray(m_plus, '+'));
                m_plus = 0;
                m_finEchappement.reset();
            }
            suite.append(b);
        }
        // Every byte, '+' included, restarts the silence measured for the next one.
        m_dernierMs = t;
    }
    traiterOctets(suite, t);
}

// The dial state is cleared before aboutir and the replay, so the replayed bytes are handled in
// the mode the call left rather than buffered again.
void Modem::echeance(qint64 maintenantMs) {
    if (m_numerotation && maintenantMs >= m_numerotation->quandMs) {
        Poste* trouve = m_numerotation->trouve;
        m_numerotation.reset();
        aboutir(trouve, maintenantMs);
        const QByteArray pendant = std::exchange(m_pendantNumerotation, QByteArray());
        if (!pendant.isEmpty()) recevoir(pendant, maintenantMs);
    }
    // The escape completes once a full guard time passed with no byte to cancel it. Only data mode
    // ends: m_enLigne stays set, so ATO can resume the call.
    if (m_finEchappement && maintenantMs >= *m_finEchappement) {
        m_finEchappement.reset();
        m_plus = 0;
        m_donnees = false;
        m_ligne.clear();
        resultat(0, "OK");
    }
    // The remote terminals get their deadlines through the modem, which owns them on this line.
    for (const Distant& d : m_distants)
        d.poste->echeance(maintenantMs);
}

// The earliest of the escape's end, the dial's completion and every remote terminal's own
// deadline; empty when none is pending.
std::optional<qint64> Modem::prochaineEcheance() const {
    std::optional<qint64> e = m_finEchappement;
    if (m_numerotation && (!e || m_numerotation->quandMs < *e)) e = m_numerotation->quandMs;
    for (const Distant& d : m_distants)
        if (const auto p = d.poste->prochaineEcheance(); p && (!e || *p < *e)) e = p;
    return e;
}

// Output of a remote terminal is dropped, not buffered, unless it is the one on line and data mode
// is on.
void Modem::depuisDistant(const Poste* poste, const QByteArray& octets) {
    if (m_donnees && m_enLigne == poste) m_sortie(octets);
}

void Modem::traiterOctets(const QByteArray& octets, qint64 t) {
    for (qsizetype i = 0; i < octets.size(); ++i) {
        if (m_donnees) {
            // The rest goes to the terminal unless a command line could follow: none can
            // in data mode, so hand over everything at once.
            m_enLigne->recevoir(octets.mid(i), t);
            return;
        }
        const char b = octets.at(i);
        if (b == '\r') {
            const QByteArray ligne = m_ligne;
            m_ligne.clear();
            executer(ligne, t);
            // After a delayed ATD the rest of this input waits in the same buffer that recevoir
            // fills during dialling.
            if (m_numerotation) { // the rest waits for the call
                m_pendantNumerotation.append(octets.mid(i + 1));
                return;
            }
        } else if (b == 0x08) {
            m_ligne.chop(1);
        } else if (b != '\n') {
            m_ligne.append(b);
            if (m_ligne.size() > LigneMax) m_ligne.remove(0, m_ligne.size() - LigneMax);
        }
    }
}

// Q1 suppresses every result. Verbose results are framed as "\r\nOK\r\n"; numeric ones are the
// code and a carriage return, such as "0\r".
void Modem::resultat(int numerique, const char* texte) {
    if (m_silencieux) return;
    if (m_verbeux)
        m_sortie(QByteArray("\r\n") + texte + "\r\n");
    else
        m_sortie(QByteArray::number(numerique) + "\r");
}

// The terminal is told the line dropped only when a call was up.
void Modem::raccrocher() {
    if (m_enLigne) m_enLigne->ligneCoupee();
    m_enLigne = nullptr;
    m_donnees = false;
}

// Any call in progress is hung up first. When several remotes share a number the last one matches;
// a number with no digits matches none and ends in NO CARRIER.
void Modem::composer(const QByteArray& numero, qint64 t) {
    raccrocher();
    const QByteArray voulu = chiffres(numero);
    Poste* trouve = nullptr;
    for (const Distant& d : m_distants)
        if (!voulu.isEmpty() && chiffres(d.numero.toLatin1()) == voulu) trouve = d.poste;
    if (delaiNumerotationMs > 0)
        m_numerotation = Numerotation{trouve, t + delaiNumerotationMs};
    else
        aboutir(trouve, t);
}

void Modem::aboutir(Poste* trouve, qint64 t) {
    if (!trouve) {
        resultat(3, "NO CARRIER");
        return;
    }
    m_enLigne = trouve;
    m_donnees = true;
    m_dernierMs = t;
    resultat(1, "CONNECT 9600");
}

void Modem::executer(const QByteArray& ligne, qint64 t) {
    // Whatever came before "AT" is line noise; a line without it is no command at all.
    const qsizetype debut = ligne.toUpper().indexOf("AT");
    if (debut < 0) return;
    // The echo starts at "AT", so the discarded noise before it is not echoed; echoSansCr leaves
    // off the carriage return.
    if (m_echo) m_sortie(echoSansCr ? ligne.mid(debut) : ligne.mid(debut) + "\r");
    // The commands after "AT", uppercased, read by index i from here on.
    const QByteArray c = ligne.mid(debut + 2).toUpper();
    qsizetype i = 0;
    // Reads the decimal digits at i; when none are there it gives 0, so "ATE" acts as E0 and "ATH"
    // as H0.
    const auto nombre = [&] {
        int v = 0;
        while (i < c.size() && c.at(i) >= '0' && c.at(i) <= '9')
            v = v * 10 + (c.at(i++) - '0');
        return v;
    };
    while (i < c.size()) {
        const char x = c.at(i++);
        switch (x) {
        case ' ':
            break;
        case 'Z':
            raccrocher();
            m_echo = m_verbeux = true;
            m_silencieux = false;
            resultat(0, "OK");
            return; // the rest of a line after Z is not read
        case 'E':
            // With ignoreEchoOff even E0 leaves the echo on.
            m_echo = nombre() != 0 || ignoreEchoOff;
            break;
        case 'V':
            m_verbeux = nombre() != 0;
            break;
        case 'Q':
            m_silencieux = nombre() != 0;
            break;
        case 'H':
            nombre();
            raccrocher();
            break;
        case 'D':
            // The whole rest of the line is the number: for "ATDT555" it is "T555", which chiffres
            // reduces to "555".
            composer(c.mid(i), t);
            return;
        case 'O':
            nombre();
            if (m_enLigne) {
                m_donnees = true;
                m_dernierMs = t;
                resultat(1, "CONNECT 9600");
            } else {
                resultat(3, "NO CARRIER");
            }
            return;
        case 'A':
            resultat(3, "NO CARRIER");
            return; // nobody is calling
        case 'S': {
            const int registre = nombre();
            if (i < c.size() && c.at(i) == '=') {
                ++i;
                const int valeur = nombre();
                // S12 is in fiftieths of a second: ATS12=50 gives 1000 ms. Other registers are
                // accepted and ignored, and a query such as ATS12? answers only OK.
                if (registre == 12) gardeMs = valeur * 20;
            } else if (i < c.size() && c.at(i) == '?') {
                ++i;
            }
            break;
        }
        case '&':
            // '&' commands skip their letter and number, as in &F or &C1.
            if (i < c.size()) ++i;
            nombre();
            break;
        default:
            // A character that is neither a letter nor a space, a leading digit for instance, ends
            // the line with ERROR and no OK.
            if (x < 'A' || x > 'Z') {
                resultat(4, "ERROR");
                return;
            }
            nombre(); // settings we have no use for: speaker, result set, ...
            break;
        }
    }
    // OK comes only after every command on the line was read without an early return.
    resultat(0, "OK");
}
