/*
 * Reads the command line and applies it to the simulated state. LireOptions stores program-wide
 * settings in Options directly and records each terminal option, with its raw value, in the list
 * chosen by the last --local, --tcp or --remote, or in the common list before any of them.
 * PreparerEtat then creates the terminals the options ask for in the loaded Etat, copies the
 * settings given and runs AppliquerOptions on each terminal, common list first, its own second,
 * where the values are checked and carried out in order.
 */
#include "options.h"

#include <QRegularExpression>

// Printed by main for --help.
const char* const TexteAide = R"(Usage: kt2200-sim [options]
       kt2200-sim --state FILE --dump

Simulates KT2200 badge terminals and a Hayes modem on pseudo-terminals. On start it prints
"LOCAL <pty>" when it simulates the local terminal, "MODEM <pty>" when it simulates the modem,
then "READY". It stops on SIGTERM or SIGINT, saving the state.

General options:
  --state FILE           keep the whole state in FILE (JSON): loaded at start when it exists,
                         saved after every change and on exit (written, then renamed)
  --dump                 print the key bytes and decoded punches of every terminal of the
                         state file, then exit
  --local                simulate the local terminal
  --modem                simulate the modem
  --remote NUMBER        a terminal reached by dialling NUMBER (repeatable; implies --modem)
  --pace                 keep the pace of a 9600-baud line (about 1.04 ms a byte) both ways:
                         what is sent, and when a request received may be taken
  --guard MS             modem escape guard time (default 1000; S12 changes it too)
  --dial-delay MS        time a dialled call takes to connect (default 0)
  --local-link PATH      also make PATH a symbolic link to the local terminal's pty
  --modem-link PATH      the same for the modem's pty
  --trace                write every frame received and sent to standard error
  --tcp PORT             serve the local terminal (implied) behind a serial device server on
                         that TCP port of localhost instead of a pty (0: a free port); prints
                         "TCP <port>" before "READY". One client at a time.
  --rfc2217              the device server speaks Telnet with the RFC 2217 port options
  --tcp-drop-after N     drop the first connection once N bytes have been sent to the PC
  --tcp-stall-after N    after N bytes sent, the first connection stays up but carries
                         nothing more either way
  --tcp-refuse N         close the first N connections as soon as they are accepted
  --echo-without-cr      the modem echoes a command line without its carriage return
  --ignore-echo-off      the modem keeps echoing after ATE0
  --help                 this text

Terminal options apply to the terminal declared last by --local or --remote; given before
any of these they apply to every terminal. They are carried out in the order given.
  --punch CARD,DD/MM/YYYY,HH.MM
                         store a punch (repeatable)
  --punches N            store N made-up punches, from the day before the terminal's date
  --seed S               seed of the made-up punches (default 1)
  --clock DD/MM/YYYY,HH.MM[.SS]
                         set the terminal's clock
  --freeze-clock         the terminal's clock stands still (until the PC sets it, where it
                         stands still again)
  --run-clock            the terminal's clock runs again
  --version-id XNN       version answered to "VE": a character and two hex digits (K22)
  --poke ADDRESS:HEX     write bytes at a decimal address, e.g. --poke 10040:02
  --rewind               flag 02 and both pointers back to 10051, the punch memory left as
                         it is (a reset whose last answer was lost): later punches overwrite
                         the old records from the start
  --fill HEX             fill the punch memory from the current pointer to its end with
                         that byte (00 as delivered, FF, ...)
Fault options (the first one given replaces the faults kept in the state):
  --delay MS             answer MS milliseconds late
  --drop N|all           never send the Nth answer (counted from 1 in this run), or any
  --corrupt N|all        send the Nth answer, or every answer, with a wrong check byte
  --refuse CMD[:ADDRESS] answer 0x15 to that command (VE, C1, C0, A1, A2, DR, DW, KM), or
                         only to DR/DW at that decimal address
  --drop-on CMD[:ADDRESS] carry out that command (or DR/DW at that address) but never send
                         its answer
  --lose CMD[:ADDRESS]   that request never reaches the terminal: not carried out, no answer
  --punches-during-transfer N
                         add N punches of the current minute right after the first read
                         of the punch memory (once a run)
  --require-hook         refuse every command but C1, C0 and VE while not hooked
  --no-faults            clear every fault

Terminal behaviour: requests are 02 01 N payload 03 check; answers 0E 01 N payload 0F check.
Bytes before a 0x02 are skipped; a frame left unfinished for 100 ms is forgotten. A frame
with a wrong second byte, end byte or check byte, an unknown command, a command of the wrong
length, a DR of 0 or more than 16 bytes and any access outside 8193..16383 are answered 0x15.
Writing 0x80 then another value at 16376 sets the clock from 16377..16383; writing 0x40
holds the current time there for reading; otherwise those bytes read the running clock.

Modem behaviour: Hayes commands in command mode, echo on after ATZ, verbose results
("\r\nOK\r\n"); ATE0 turns the echo off; ATDT<number> answers "\r\nCONNECT 9600\r\n" for a
known remote number and "\r\nNO CARRIER\r\n" otherwise; "+++" between two guard times of
silence answers OK and returns to command mode (also when no call is up, so that a hang-up
script runs the same after a failed call); ATH0 or ATZ hang up; ATO goes back on line.
)";

namespace {

// Terminal options that take a value, carried out per terminal by AppliquerOptions.
const QStringList avecValeur = {
    "punch", "punches", "seed",   "clock",   "version-id", "poke", "delay",
    "drop",  "corrupt", "refuse", "drop-on", "lose",       "fill", "punches-during-transfer"};
// Terminal options without a value.
const QStringList sansValeur = {"freeze-clock", "run-clock", "require-hook", "no-faults", "rewind"};
// Fault options: the first one met for a terminal replaces the faults loaded from the state, later
// ones add to the new set.
const QStringList defauts = {"delay",        "drop",    "corrupt", "refuse",   "punches-during-transfer",
                             "require-hook", "drop-on", "lose",    "no-faults"};

// Fails on text that is not a whole number or is below min; *valeur is written either way.
bool entier(const QString& texte, int min, int* valeur) {
    bool ok = false;
    *valeur = texte.toInt(&ok);
    return ok && *valeur >= min;
}

} // namespace

// Index 0, the program name, is skipped. A value is always the next argument, even one starting
// with "--", so "--state --local" makes "--local" the state path.
bool LireOptions(const QStringList& arguments, Options& o, QString* erreur) {
    QList<OptionTerminal>* cible = &o.communes;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString a = arguments.at(i);
        if (!a.startsWith("--")) {
            *erreur = QStringLiteral("unexpected argument \"%1\"").arg(a);
            return false;
        }
        const QString nom = a.mid(2);
        const bool valeurAttendue =
            avecValeur.contains(nom) ||
            QStringList{"state",      "remote", "guard",          "dial-delay",      "local-link",
                        "modem-link", "tcp",    "tcp-drop-after", "tcp-stall-after", "tcp-refuse"}
                .contains(nom);
        QString valeur;
        if (valeurAttendue) {
            if (i + 1 >= arguments.size()) {
                *erreur = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            valeur = arguments.at(++i);
        }
        int n = 0;
        if (nom == "state")
            o.etat = valeur;
        else if (nom == "dump")
            o.dump = true;
        else if (nom == "help")
            o.aide = true;
        else if (nom == "local") {
            o.local = true;
            cible = &o.pourLocal;
        } else if (nom == "modem")
            o.modem = true;
        else if (nom == "remote") {
            if (valeur.trimmed().isEmpty()) {
                *erreur = QStringLiteral("--remote needs a telephone number");
                return false;
            }
            o.modem = true;
            // A repeated --remote is listed once, yet it selects the same list again, so the
            // options after each occurrence accumulate.
            if (!o.distants.contains(valeur)) o.distants.append(valeur);
            // operator[] creates an empty list for a number seen for the first time.
            cible = &o.pourDistant[valeur];
        } else if (nom == "pace")
            o.cadence = true;
        else if (nom == "trace")
            o.trace = true;
        else if (nom == "echo-without-cr")
            o.echoSansCr = true;
        else if (nom == "ignore-echo-off")
            o.ignoreEchoOff = true;
        else if (nom == "local-link")
            o.lienLocal = valeur;
        else if (nom == "modem-link")
            o.lienModem = valeur;
        else if (nom == "rfc2217")
            o.rfc2217 = true;
        else if (nom == "tcp" || nom == "tcp-drop-after" || nom == "tcp-stall-after" || nom == "tcp-refuse") {
            // The port must lie in 0..65535; the three fault counts need only be non-negative.
            if (!entier(valeur, 0, &n) || (nom == "tcp" && n > 65535)) {
                *erreur = QStringLiteral("%1: a number expected").arg(a);
                return false;
            }
            if (nom == "tcp") {
                // --tcp acts like --local as well: the terminal options after it go to the local
                // terminal.
                o.tcp = n;
                o.local = true;
                cible = &o.pourLocal;
            } else {
                (nom == "tcp-drop-after"    ? o.tcpCouperApres
                 : nom == "tcp-stall-after" ? o.tcpBloquerApres
                                            : o.tcpRefuser) = n;
            }
        } else if (nom == "guard" || nom == "dial-delay") {
            if (!entier(valeur, 0, &n)) {
                *erreur = QStringLiteral("%1: a number of milliseconds expected").arg(a);
                return false;
            }
            (nom == "guard" ? o.gardeMs : o.delaiNumerotationMs) = n;
        } else if (avecValeur.contains(nom) || sansValeur.contains(nom))
            cible->append({nom, valeur});
        else {
            *erreur = QStringLiteral("unknown option %1").arg(a);
            return false;
        }
    }
    return true;
}

namespace {

// Takes day/month/year, a comma, then hour and minutes split by '.' or ':', with optional seconds;
// absent seconds give 0. Day, month and hour may have one digit. The date must exist and its year
// lie in 2000..2099; the result is in UTC.
bool lireMoment(const QString& texte, QDateTime* moment) {
    static const QRegularExpression forme(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4}),(\d{1,2})[.:](\d{2})(?:[.:](\d{2}))?$)"));
    const QRegularExpressionMatch m = forme.match(texte.trimmed());
    if (!m.hasMatch()) return false;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid() || d.year() < 2000 || d.year() > 2099) return false;
    *moment = QDateTime(d, t, Qt::UTC);
    return true;
}

// "all" sets the flag and leaves the set untouched; anything else must be a number from 1.
bool numeroOuTout(const QString& valeur, QSet<int>& numeros, bool& tout) {
    if (valeur == "all") {
        tout = true;
        return true;
    }
    int n = 0;
    if (!entier(valeur, 1, &n)) return false;
    numeros.insert(n);
    return true;
}

} // namespace

// defautsRemis is shared by both calls for a terminal, so its faults are replaced at most once.
// The seed starts at 1 on every call: a --seed in the common list does not reach the terminal's
// own list, and it must come before the --punches it is meant for.
bool AppliquerOptions(Terminal& t, const QList<OptionTerminal>& options, bool* defautsRemis,
                      QString* erreur) {
    quint32 graine = 1;
    for (const OptionTerminal& o : options) {
        const auto refus = [&](const char* attendu) {
            *erreur = QStringLiteral("--%1 %2: %3 expected").arg(o.nom, o.valeur, QLatin1String(attendu));
            return false;
        };
        // The reset happens before the first fault option is read, so "--drop 2 --corrupt 3" keeps
        // both while the faults from the state file are gone.
        if (defauts.contains(o.nom) && !*defautsRemis) {
            t.defauts = Defauts();
            *defautsRemis = true;
        }
        int n = 0;
        Defauts& d = t.defauts;
        if (o.nom == "punch") {
            const auto p = LirePointage(o.valeur);
            if (!p)
                return refus("CARD,DD/MM/YYYY,HH.MM with a card from 1 to 9999 and a year from 1951 to 2050");
            QString pourquoi;
            if (!t.ajouterPointage(*p, &pourquoi)) {
                *erreur = QStringLiteral("--punch %1: %2").arg(o.valeur, pourquoi);
                return false;
            }
        } else if (o.nom == "punches") {
            if (!entier(o.valeur, 0, &n)) return refus("a number");
            QString pourquoi;
            // genererPointages returns how many punches it stored; fewer than asked is an error
            // with its reason.
            if (t.genererPointages(n, graine, &pourquoi) < n) {
                *erreur = QStringLiteral("--punches %1: %2").arg(o.valeur, pourquoi);
                return false;
            }
        } else if (o.nom == "seed") {
            if (!entier(o.valeur, 0, &n)) return refus("a number");
            graine = quint32(n);
        } else if (o.nom == "clock") {
            QDateTime moment;
            if (!lireMoment(o.valeur, &moment)) return refus("DD/MM/YYYY,HH.MM[.SS] in 2000..2099");
            t.reglerHorloge(moment);
            t.decalageJourSemaine = 0;
        } else if (o.nom == "freeze-clock") {
            t.horlogeFigee = t.maintenant();
        } else if (o.nom == "run-clock") {
            // The clock restarts from where it stood, so the frozen time is not skipped over.
            if (t.horlogeFigee) {
                const QDateTime moment = *t.horlogeFigee;
                t.horlogeFigee.reset();
                t.reglerHorloge(moment);
            }
        } else if (o.nom == "version-id") {
            bool ok = false;
            o.valeur.mid(1).toInt(&ok, 16);
            // Exactly three characters: the first ASCII, the last two parsed as hexadecimal.
            if (o.valeur.size() != 3 || o.valeur.at(0).unicode() > 0x7F || !ok)
                return refus("a character and two hexadecimal digits");
            t.version = o.valeur;
        } else if (o.nom == "poke") {
            const QStringList parts = o.valeur.split(':');
            const QByteArray octets =
                parts.size() == 2 ? QByteArray::fromHex(parts[1].toLatin1()) : QByteArray();
            // The address starts at adresse::Debut and the last byte written must not pass
            // adresse::Fin: "10040:0203" writes 10040 and 10041.
            if (parts.size() != 2 || !entier(parts[0], adresse::Debut, &n) || octets.isEmpty() ||
                n + octets.size() - 1 > adresse::Fin)
                return refus("ADDRESS:HEX inside 8193..16383");
            for (int i = 0; i < octets.size(); ++i)
                t.poser(n + i, quint8(octets.at(i)));
        } else if (o.nom == "rewind") {
            t.rembobiner();
        } else if (o.nom == "fill") {
            const QByteArray octet = QByteArray::fromHex(o.valeur.toLatin1());
            // Exactly two hexadecimal digits; the size check rejects text that fromHex would
            // accept partly.
            if (o.valeur.size() != 2 || octet.size() != 1) return refus("one byte in two hexadecimal digits");
            t.remplir(quint8(octet.at(0)));
        } else if (o.nom == "delay") {
            // Parsed straight into the fault, so a failed parse leaves a value written there
            // before the error returns.
            if (!entier(o.valeur, 0, &d.delaiMs)) return refus("a number of milliseconds");
        } else if (o.nom == "drop") {
            if (!numeroOuTout(o.valeur, d.perdues, d.toutesPerdues))
                return refus("an answer number from 1, or all");
        } else if (o.nom == "corrupt") {
            if (!numeroOuTout(o.valeur, d.corrompues, d.toutesCorrompues))
                return refus("an answer number from 1, or all");
        } else if (o.nom == "refuse") {
            static const QRegularExpression forme(QStringLiteral("^(VE|C1|C0|A1|A2|DR|DW|KM)(:\\d+)?$"));
            if (!forme.match(o.valeur).hasMatch())
                return refus("a command (VE, C1, C0, A1, A2, DR, DW, KM), optionally :ADDRESS");
            d.refus.append(o.valeur);
        } else if (o.nom == "drop-on") {
            static const QRegularExpression forme(QStringLiteral("^(VE|C1|C0|A1|A2|DR|DW|KM)(:\\d+)?$"));
            if (!forme.match(o.valeur).hasMatch())
                return refus("a command (VE, C1, C0, A1, A2, DR, DW, KM), optionally :ADDRESS");
            d.perduesSur.append(o.valeur);
        } else if (o.nom == "lose") {
            static const QRegularExpression forme(QStringLiteral("^(VE|C1|C0|A1|A2|DR|DW|KM)(:\\d+)?$"));
            if (!forme.match(o.valeur).hasMatch())
                return refus("a command (VE, C1, C0, A1, A2, DR, DW, KM), optionally :ADDRESS");
            d.requetesPerdues.append(o.valeur);
        } else if (o.nom == "punches-during-transfer") {
            if (!entier(o.valeur, 0, &d.pointagesPendantTransfert)) return refus("a number");
        } else if (o.nom == "require-hook") {
            d.accrochageExige = true;
        } else if (o.nom == "no-faults") {
            // Clears every fault set so far, including those from earlier options in the same
            // list; fault options after it still apply.
            d = Defauts();
        }
    }
    return true;
}

// Terminals already in the state are kept and missing ones created; none are removed. The pacing,
// guard and dial delay are copied only when given, while the two echo flags always take the
// command line's value.
bool PreparerEtat(const Options& options, Etat& etat, QString* erreur) {
    if (options.local && !etat.local) etat.local = std::make_unique<Terminal>();
    etat.modem = etat.modem || options.modem;
    for (const QString& numero : options.distants)
        if (!etat.distant(numero)) etat.distants.push_back({numero, std::make_unique<Terminal>()});
    if (options.cadence) etat.cadence = *options.cadence;
    if (options.gardeMs) etat.gardeMs = *options.gardeMs;
    if (options.delaiNumerotationMs) etat.delaiNumerotationMs = *options.delaiNumerotationMs;
    etat.echoSansCr = options.echoSansCr;
    etat.ignoreEchoOff = options.ignoreEchoOff;
    // A state file holding a local terminal or a modem is enough to run without --local, --modem
    // or --remote.
    if (!etat.local && !etat.modem) {
        *erreur = QStringLiteral("nothing to simulate: give --local, --modem or --remote (see --help)");
        return false;
    }

    // Runs the common options, then the terminal's own, sharing one reset mark; an error is
    // prefixed with the terminal's name.
    const auto appliquer = [&](Terminal& t, const QList<OptionTerminal>& propres, const QString& nom) {
        bool remis = false;
        QString pourquoi;
        if (AppliquerOptions(t, options.communes, &remis, &pourquoi) &&
            AppliquerOptions(t, propres, &remis, &pourquoi))
            return true;
        *erreur = QStringLiteral("%1: %2").arg(nom, pourquoi);
        return false;
    };
    if (etat.local && !appliquer(*etat.local, options.pourLocal, QStringLiteral("local terminal")))
        return false;
    for (Etat::Distant& d : etat.distants)
        if (!appliquer(*d.terminal, options.pourDistant.value(d.numero),
                       QStringLiteral("terminal ") + d.numero))
            return false;
    return true;
}
