/*
 * Saves, loads and prints the simulator's state. Etat becomes a JSON object holding a format
 * number, the modem timings and flags, an optional local terminal, and an array of remotes that
 * pair a number with a terminal. versJson and depuisJson convert each terminal: its clock, display
 * lines, whole memory image as hex, and fault settings. Keys missing on load mostly fall to zero
 * or false, while the version, display, memory and frozen clock keep the terminal's current
 * values. DecrireEtat reads the same terminals back as key bytes and decoded punches for --dump.
 */
#include "etat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Written as "format", and any other value is refused on load.
constexpr int Format = 1;

// The values are sorted, so the saved file does not depend on the set's internal order.
QJsonArray versTableau(const QSet<int>& s) {
    QList<int> l = s.values();
    std::sort(l.begin(), l.end());
    QJsonArray a;
    for (int v : l)
        a.append(v);
    return a;
}

// A missing or non-array value gives an empty set, and non-integer entries are read as 0.
QSet<int> depuisTableau(const QJsonValue& v) {
    QSet<int> s;
    for (const QJsonValue& x : v.toArray())
        s.insert(x.toInt());
    return s;
}

QJsonObject versJson(const Terminal& t) {
    QJsonObject o;
    o["version"] = t.version;
    o["clockOffsetMs"] = double(t.decalageMs);
    // Written only when the clock is frozen; left(19) keeps the date and time and drops any zone
    // suffix.
    if (t.horlogeFigee) o["clockFrozen"] = t.horlogeFigee->toString(Qt::ISODate).left(19);
    o["weekdayShift"] = t.decalageJourSemaine;
    o["hooked"] = t.accroche;
    o["display"] = QJsonArray{QString::fromLatin1(t.lignes[0]), QString::fromLatin1(t.lignes[1])};
    o["memory"] = QString::fromLatin1(t.memoire().toHex());
    const Defauts& d = t.defauts;
    QJsonObject f;
    f["delayMs"] = d.delaiMs;
    f["drop"] = versTableau(d.perdues);
    f["dropAll"] = d.toutesPerdues;
    f["corrupt"] = versTableau(d.corrompues);
    f["corruptAll"] = d.toutesCorrompues;
    f["refuse"] = QJsonArray::fromStringList(d.refus);
    f["dropOn"] = QJsonArray::fromStringList(d.perduesSur);
    f["lose"] = QJsonArray::fromStringList(d.requetesPerdues);
    f["punchesDuringTransfer"] = d.pointagesPendantTransfert;
    f["requireHook"] = d.accrochageExige;
    o["faults"] = f;
    return o;
}

// Returns false with a reason in erreur on the first bad field, leaving the fields already set
// changed.
bool depuisJson(const QJsonObject& o, Terminal& t, QString* erreur) {
    const QString version = o["version"].toString(t.version);
    bool ok = false;
    // The version needs three characters: an ASCII character followed by two hex digits. For
    // example "A1F" passes because "1F" parses in base 16.
    version.mid(1).toInt(&ok, 16);
    if (version.size() != 3 || version.at(0).unicode() > 0x7F || !ok) {
        *erreur =
            QStringLiteral("version \"%1\": a character and two hexadecimal digits expected").arg(version);
        return false;
    }
    t.version = version;
    t.decalageMs = qint64(o["clockOffsetMs"].toDouble());
    if (o.contains("clockFrozen")) {
        QDateTime fige = QDateTime::fromString(o["clockFrozen"].toString(), Qt::ISODate);
        if (!fige.isValid()) {
            *erreur = QStringLiteral("clockFrozen is no date and time");
            return false;
        }
        // The parsed date and time are reattached as UTC, so any zone written in the text is
        // ignored.
        t.horlogeFigee = QDateTime(fige.date(), fige.time(), Qt::UTC);
    }
    // Any shift is brought into 0..6, negative ones included: -1 gives (-1 % 7) = -1, then (-1 +
    // 7) % 7 = 6.
    t.decalageJourSemaine = ((o["weekdayShift"].toInt() % 7) + 7) % 7;
    t.accroche = o["hooked"].toBool();
    const QJsonArray lignes = o["display"].toArray();
    for (int i = 0; i < 2 && i < lignes.size(); ++i)
        t.lignes[i] = lignes.at(i).toString().toLatin1().leftJustified(16, ' ', true);
    // Memory is loaded only when the key is present, and the load fails when the decoded bytes are
    // rejected by chargerMemoire.
    if (o.contains("memory") && !t.chargerMemoire(QByteArray::fromHex(o["memory"].toString().toLatin1()))) {
        *erreur = QStringLiteral("memory must hold %1 bytes in hexadecimal").arg(adresse::Taille);
        return false;
    }
    const QJsonObject f = o["faults"].toObject();
    Defauts& d = t.defauts;
    d.delaiMs = f["delayMs"].toInt();
    d.perdues = depuisTableau(f["drop"]);
    d.toutesPerdues = f["dropAll"].toBool();
    d.corrompues = depuisTableau(f["corrupt"]);
    d.toutesCorrompues = f["corruptAll"].toBool();
    // Each list is cleared before it is refilled, so loading replaces the terminal's fault lists
    // rather than adding to them.
    d.refus.clear();
    for (const QJsonValue& r : f["refuse"].toArray())
        d.refus.append(r.toString());
    d.perduesSur.clear();
    for (const QJsonValue& r : f["dropOn"].toArray())
        d.perduesSur.append(r.toString());
    d.requetesPerdues.clear();
    for (const QJsonValue& r : f["lose"].toArray())
        d.requetesPerdues.append(r.toString());
    d.pointagesPendantTransfert = f["punchesDuringTransfer"].toInt();
    d.accrochageExige = f["requireHook"].toBool();
    return true;
}

QString hexa(const QByteArray& o) {
    return QString::fromLatin1(o.toHex(' ').toUpper());
}

// texte reads n bytes at an absolute address by subtracting adresse::Debut, the start of the
// memory image; bcd4 prints two bytes as four hex digits.
void decrireTerminal(const Terminal& t, QStringList& l) {
    const auto texte = [&t](int a, int n) {
        return QString::fromLatin1(t.memoire().mid(a - adresse::Debut, n));
    };
    const auto bcd4 = [&t](int a) {
        return QStringLiteral("%1%2")
            .arg(t.octet(a), 2, 16, QLatin1Char('0'))
            .arg(t.octet(a + 1), 2, 16, QLatin1Char('0'));
    };
    l << QStringLiteral("version: %1").arg(t.version);
    l << QStringLiteral("clockOffsetMs: %1").arg(t.decalageMs);
    if (t.horlogeFigee)
        l << QStringLiteral("clockFrozen: %1").arg(t.horlogeFigee->toString(Qt::ISODate).left(19));
    l << QStringLiteral("weekdayShift: %1").arg(t.decalageJourSemaine);
    l << QStringLiteral("hooked: %1").arg(t.accroche ? "yes" : "no");
    l << QStringLiteral("display1: \"%1\"").arg(QString::fromLatin1(t.lignes[0]));
    l << QStringLiteral("display2: \"%1\"").arg(QString::fromLatin1(t.lignes[1]));
    l << QStringLiteral("flag: %1").arg(hexa(t.memoire().mid(adresse::Flag - adresse::Debut, 1)));
    l << QStringLiteral("pointerA: %1").arg(t.pointeur(adresse::PointeurA));
    l << QStringLiteral("pointerB: %1").arg(t.pointeur(adresse::PointeurB));
    l << QStringLiteral("current: %1").arg(t.adressePointeurCourant() == adresse::PointeurA ? "A" : "B");
    l << QStringLiteral("test: %1 %2")
             .arg(hexa(QByteArray(1, char(t.octet(adresse::Test1)))))
             .arg(hexa(QByteArray(1, char(t.octet(adresse::Test2)))));
    l << QStringLiteral("summerWinter: %1").arg(hexa(t.memoire().mid(adresse::EteHiver - adresse::Debut, 4)));
    l << QStringLiteral("displaySelection: %1")
             .arg(hexa(t.memoire().mid(adresse::Selection - adresse::Debut, 1)));
    l << QStringLiteral("message: \"%1\"").arg(texte(adresse::MessageGeneral, 32));
    for (const auto& [cartes, textes, nom] :
         {std::tuple{adresse::CartesNoms, adresse::Noms, "name"},
          std::tuple{adresse::CartesMessages, adresse::Messages, "personalMessage"}}) {
        // 50 slots per table, each with a 2-byte card and 16 bytes of text. A slot whose two card
        // bytes are both zero is skipped.
        for (int i = 0; i < 50; ++i) {
            if (t.octet(cartes + 2 * i) == 0 && t.octet(cartes + 2 * i + 1) == 0) continue;
            l << QStringLiteral("%1: %2 \"%3\"").arg(nom, bcd4(cartes + 2 * i), texte(textes + 16 * i, 16));
        }
    }
    const Decodage d = t.pointages();
    l << QStringLiteral("punches: %1").arg(d.pointages.size());
    for (const Pointage& p : d.pointages)
        l << QStringLiteral("punch: %1").arg(TextePointage(p));
}

} // namespace

// Returns the first remote with this number, or nullptr; the terminal stays owned by etat.
Terminal* Etat::distant(const QString& numero) {
    for (Distant& d : distants)
        if (d.numero == numero) return d.terminal.get();
    return nullptr;
}

// Remotes are appended to those already in etat. The "local" terminal is read only when it is an
// object.
bool ChargerEtat(const QString& chemin, Etat& etat, QString* erreur) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        *erreur = f.errorString();
        return false;
    }
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &e);
    if (!doc.isObject()) {
        *erreur = e.errorString();
        return false;
    }
    const QJsonObject o = doc.object();
    if (o["format"].toInt() != Format) {
        *erreur = QStringLiteral("unknown format %1").arg(o["format"].toInt());
        return false;
    }
    etat.cadence = o["pace"].toBool();
    // Defaults to 1000 when the key is missing, matching the struct's own default.
    etat.gardeMs = o["guardMs"].toInt(1000);
    etat.delaiNumerotationMs = o["dialDelayMs"].toInt();
    etat.modem = o["modem"].toBool();
    if (o["local"].isObject()) {
        etat.local = std::make_unique<Terminal>();
        if (!depuisJson(o["local"].toObject(), *etat.local, erreur)) return false;
    }
    for (const QJsonValue& v : o["remotes"].toArray()) {
        auto t = std::make_unique<Terminal>();
        if (!depuisJson(v["terminal"].toObject(), *t, erreur)) return false;
        etat.distants.push_back({v["number"].toString(), std::move(t)});
    }
    return true;
}

// echoSansCr and ignoreEchoOff are not written.
bool SauverEtat(const QString& chemin, const Etat& etat, QString* erreur) {
    QJsonObject o;
    o["format"] = Format;
    o["pace"] = etat.cadence;
    o["guardMs"] = etat.gardeMs;
    o["dialDelayMs"] = etat.delaiNumerotationMs;
    o["modem"] = etat.modem;
    if (etat.local) o["local"] = versJson(*etat.local);
    QJsonArray distants;
    for (const Etat::Distant& d : etat.distants)
        distants.append(QJsonObject{{"number", d.numero}, {"terminal", versJson(*d.terminal)}});
    o["remotes"] = distants;
    // Nothing replaces the file at chemin until commit succeeds.
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) {
        *erreur = f.errorString();
        return false;
    }
    f.write(QJsonDocument(o).toJson(QJsonDocument::Indented));
    if (!f.commit()) {
        *erreur = f.errorString();
        return false;
    }
    return true;
}

QString DecrireEtat(const Etat& etat) {
    QStringList l;
    if (etat.local) {
        l << QStringLiteral("[local]");
        decrireTerminal(*etat.local, l);
    }
    for (const Etat::Distant& d : etat.distants) {
        l << QStringLiteral("[remote %1]").arg(d.numero);
        decrireTerminal(*d.terminal, l);
    }
    // Ends with a newline after the last line.
    return l.join('\n') + '\n';
}
