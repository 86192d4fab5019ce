/*
 * Models a KT2200: its memory, held as one array indexed by address minus 8193, and its answers to
 * DR, DW, VE, C0/C1, A1/A2 and KM requests. The clock runs as an offset from the host clock, or
 * stands still when frozen. Reads of the clock bytes see it live unless the control byte holds
 * them. Punches are appended at the current pointer, A or B as chosen by flag bit 0. They are read
 * back by decoding the bytes from 10051 up to that pointer.
 */
#include "terminal.h"

#include <QRandomGenerator>

namespace {

// High byte first: 0x27 then 0x3B gives 10043.
int bigEndian(const QByteArray& c, int i) {
    return quint8(c.at(i)) << 8 | quint8(c.at(i + 1));
}

// Both ranges are inclusive: 8 bytes from 16370 cover 16370 to 16377 and so reach the clock at
// 16377.
bool chevauche(int debut, int nombre, int zoneDebut, int zoneFin) {
    return debut <= zoneFin && debut + nombre - 1 >= zoneDebut;
}

} // namespace

Terminal::Terminal()
    : m_memoire(adresse::Taille, '\0') {
    // A terminal as delivered: blank texts, empty card lists, empty punch memory, intact.
    for (int a = adresse::MessageGeneral; a < adresse::CartesMessages; ++a)
        poser(a, ' ');
    for (int a = adresse::Messages; a < adresse::CartesNoms; ++a)
        poser(a, ' ');
    for (int a = adresse::Noms; a < adresse::Noms + 800; ++a)
        poser(a, ' ');
    // Both pointers start at 10051, stored high byte first (0x27, 0x43), so the punch memory reads
    // as empty.
    for (int p : {adresse::PointeurA, adresse::PointeurB}) {
        poser(p, quint8(adresse::Pointages >> 8));
        poser(p + 1, quint8(adresse::Pointages & 0xFF));
    }
    poser(adresse::Test1, 0x99);
    poser(adresse::Test2, 0xAA);
}

bool Terminal::chargerMemoire(const QByteArray& octets) {
    // Only an image of exactly 8191 bytes is taken; any other size leaves the memory as it was.
    if (octets.size() != adresse::Taille) return false;
    m_memoire = octets;
    return true;
}

int Terminal::pointeur(int adresseDuPointeur) const {
    return octet(adresseDuPointeur) << 8 | octet(adresseDuPointeur + 1);
}

int Terminal::adressePointeurCourant() const {
    return octet(adresse::Flag) & 0x01 ? adresse::PointeurA : adresse::PointeurB;
}

QDateTime Terminal::horlogeHote() {
    const QDateTime local = QDateTime::currentDateTime();
    // Relabels the local wall-clock time as UTC, so later arithmetic keeps wall-clock values and
    // applies no zone conversion.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QDateTime Terminal::maintenant() const {
    // A frozen clock ignores decalageMs.
    return horlogeFigee ? *horlogeFigee : horlogeHote().addMSecs(decalageMs);
}

void Terminal::reglerHorloge(const QDateTime& moment) {
    // While frozen, setting moves the frozen moment and leaves the offset alone.
    if (horlogeFigee)
        horlogeFigee = moment;
    else
        decalageMs = horlogeHote().msecsTo(moment);
}

QByteArray Terminal::octetsHorloge(const QDateTime& moment) const {
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Shifts the true weekday by the stored offset: Monday (1) with an offset of 2 gives (0 + 2) %
    // 7 + 1 = 3.
    const int jourSemaine = (d.dayOfWeek() - 1 + decalageJourSemaine) % 7 + 1;
    QByteArray o;
    // Seven bytes in the order seconds, minutes, hours, weekday (plain, not BCD), day, month,
    // two-digit year, filling 16377 to 16383.
    o.append(char(EnBcd(t.second())));
    o.append(char(EnBcd(t.minute())));
    o.append(char(EnBcd(t.hour())));
    o.append(char(jourSemaine));
    o.append(char(EnBcd(d.day())));
    o.append(char(EnBcd(d.month())));
    o.append(char(EnBcd(d.year() % 100)));
    return o;
}

bool Terminal::reglerDepuisMemoire() {
    const int s = DeBcd(octet(adresse::Horloge)), mi = DeBcd(octet(adresse::Horloge + 1)),
              h = DeBcd(octet(adresse::Horloge + 2)), js = octet(adresse::Horloge + 3),
              j = DeBcd(octet(adresse::Horloge + 4)), mo = DeBcd(octet(adresse::Horloge + 5)),
              a = DeBcd(octet(adresse::Horloge + 6));
    const QDate date(2000 + a, mo, j);
    const QTime heure(h, mi, s);
    // A negative year from the BCD decoding, a weekday outside 1 to 7, or a date or time Qt
    // rejects leaves the clock unchanged.
    if (a < 0 || js < 1 || js > 7 || !date.isValid() || !heure.isValid()) return false;
    reglerHorloge(QDateTime(date, heure, Qt::UTC));
    // Keeps the weekday the PC wrote even if it is wrong for the date: 3 written on a true Monday
    // stores 2, so octetsHorloge gives 3 back.
    decalageJourSemaine = ((js - date.dayOfWeek()) % 7 + 7) % 7;
    return true;
}

QByteArray Terminal::lireMemoire(int debut, int nombre) const {
    QByteArray o = m_memoire.mid(debut - adresse::Debut, nombre);
    // The clock bytes run unless the PC holds them for reading (0x40) or setting (0x80).
    const quint8 controle = octet(adresse::ControleHorloge);
    if (controle != 0x40 && controle != 0x80 && chevauche(debut, nombre, adresse::Horloge, adresse::Fin)) {
        const QByteArray vivant = octetsHorloge(maintenant());
        // Only the requested bytes from the clock onward are overlaid. traiter has already kept
        // the range within 16383, so the index into the seven live bytes stays valid.
        for (int a = std::max(debut, int(adresse::Horloge)); a < debut + nombre; ++a)
            o[a - debut] = vivant.at(a - adresse::Horloge);
    }
    return o;
}

void Terminal::ecrireOctet(int a, quint8 valeur) {
    if (a != adresse::ControleHorloge) {
        poser(a, valeur);
        return;
    }
    const quint8 avant = octet(a);
    poser(a, valeur);
    // Writing 0x40 snapshots the current time into memory, so reads made while it is held see
    // stable bytes.
    if (valeur == 0x40) {
        const QByteArray fige = octetsHorloge(maintenant());
        for (int i = 0; i < fige.size(); ++i)
            poser(adresse::Horloge + i, quint8(fige.at(i)));
    }
    // Leaving 0x80 applies the clock bytes written meanwhile; writing 0x80 again keeps the set
    // mode.
    if (avant == 0x80 && valeur != 0x80 && !reglerDepuisMemoire())
        qWarning("kt2200-sim: clock bytes written are no valid date and time; clock unchanged");
}

bool Terminal::designe(const QString& motif, const QByteArray& c) {
    const QStringList parts = motif.split(':');
    if (parts.at(0).toLatin1() != c.left(2)) return false;
    // "DW:16376" matches a request whose first two bytes are DW and whose address bytes give
    // 16376; a pattern without an address matches on the code alone.
    return parts.size() == 1 || (c.size() >= 4 && parts.at(1).toInt() == bigEndian(c, 2));
}

void Terminal::rembobiner() {
    // 02 clears bit 0, so pointer B becomes the current one.
    poser(adresse::Flag, 0x02);
    for (int p : {adresse::PointeurA, adresse::PointeurB}) {
        poser(p, quint8(adresse::Pointages >> 8));
        poser(p + 1, quint8(adresse::Pointages & 0xFF));
    }
}

void Terminal::remplir(quint8 valeur) {
    // The start is clamped to 10051 to 16375, and the loop stops before 16375, so a pointer
    // outside the punch memory never makes it write elsewhere.
    const int debut =
        std::clamp(pointeur(adressePointeurCourant()), int(adresse::Pointages), int(adresse::Test2));
    for (int a = debut; a < adresse::Test2; ++a)
        poser(a, valeur);
}

QByteArray Terminal::traiter(const QByteArray& c, bool* change, bool* lecturePointages) {
    *change = false;
    *lecturePointages = false;
    const QByteArray code = c.left(2);
    const QByteArray refus(1, Refuse);
    // Refusal faults come before every other check, including the hook requirement.
    for (const QString& r : defauts.refus)
        if (designe(r, c)) return refus;
    if (defauts.accrochageExige && !accroche && code != "C1" && code != "C0" && code != "VE") return refus;

    if (code == "VE" && c.size() == 2) {
        QByteArray o(1, version.at(0).toLatin1());
        // "K22" answers the byte 'K' followed by the byte 0x22, read from the two hex digits.
        o.append(char(version.mid(1, 2).toInt(nullptr, 16)));
        return o;
    }
    if ((code == "C1" || code == "C0") && c.size() == 2) {
        *change = accroche != (code == "C1"); // kept, so that a dump tells a terminal left hooked
        accroche = code == "C1";
        return QByteArray(1, Accepte);
    }
    if ((code == "A1" || code == "A2") && c.size() == 18) {
        lignes[code.at(1) - '1'] = c.mid(2);
        *change = true;
        return QByteArray(1, Accepte);
    }
    if (code == "KM" && c.size() == 2) return QByteArray(1, Accepte);
    if (code == "DR" && c.size() == 5) {
        const int debut = bigEndian(c, 2), nombre = quint8(c.at(4));
        // A read takes 1 to 16 bytes inside the memory: 5 bytes from 16380 would end at 16384 and
        // are refused.
        if (nombre < 1 || nombre > 16 || debut < adresse::Debut || debut + nombre - 1 > adresse::Fin)
            return refus;
        *lecturePointages = chevauche(debut, nombre, adresse::Pointages, adresse::Test2 - 1);
        return QByteArray(1, Accepte) + lireMemoire(debut, nombre);
    }
    if (code == "DW" && c.size() >= 5 && c.size() <= 20) {
        // The data follows the 2-byte code and the 2-byte address, so 1 to 16 bytes.
        const int debut = bigEndian(c, 2), nombre = int(c.size()) - 4;
        if (debut < adresse::Debut || debut + nombre - 1 > adresse::Fin) return refus;
        // Goes byte by byte through ecrireOctet, so a write of the clock control byte takes effect
        // in the middle of the write.
        for (int i = 0; i < nombre; ++i)
            ecrireOctet(debut + i, quint8(c.at(4 + i)));
        *change = true;
        return QByteArray(1, Accepte);
    }
    return refus;
}

Decodage Terminal::pointages() const {
    const int fin =
        std::clamp(pointeur(adressePointeurCourant()), int(adresse::Pointages), int(adresse::Test2));
    return DecoderPointages(m_memoire.mid(adresse::Pointages - adresse::Debut, fin - adresse::Pointages));
}

bool Terminal::ajouterPointage(const Pointage& p, QString* pourquoi) {
    const int ap = adressePointeurCourant();
    const int fin = pointeur(ap);
    // The pointer can hold anything the PC wrote with DW, so it is checked before any byte is
    // stored.
    if (fin < adresse::Pointages || fin > adresse::Test2) {
        *pourquoi = QStringLiteral("memory pointer %1 lies outside the punch memory").arg(fin);
        return false;
    }
    // The last decoded punch is passed along, so the new record's encoding can depend on the one
    // before it.
    const QByteArray octets = EncoderPointage(p, pointages().dernier);
    if (fin + octets.size() > adresse::Test2) {
        *pourquoi = QStringLiteral("punch memory full");
        return false;
    }
    for (int i = 0; i < octets.size(); ++i)
        poser(fin + i, quint8(octets.at(i)));
    const int nouveau = fin + int(octets.size());
    // The pointer moves past the new record only after all its bytes are stored, high byte first.
    poser(ap, quint8(nouveau >> 8));
    poser(ap + 1, quint8(nouveau & 0xFF));
    return true;
}

namespace {

// A few cards, half of them sharing one high part so that lone card-low records turn up.
QList<int> cartesAuHasard(QRandomGenerator& g) {
    QList<int> cartes;
    // haut is a multiple of 100 from 0 to 9900. The max keeps card 0 out when haut is 0.
    const int haut = g.bounded(0, 100) * 100;
    for (int i = 0; i < 6; ++i)
        cartes.append(std::max(1, haut + g.bounded(0, 100)));
    for (int i = 0; i < 6; ++i)
        cartes.append(g.bounded(1, 10000));
    return cartes;
}

} // namespace

int Terminal::genererPointages(int n, quint32 graine, QString* pourquoi) {
    QRandomGenerator g(graine);
    const QList<int> cartes = cartesAuHasard(g);
    // The first punch falls at 07:00 on the day before the terminal's date.
    QDateTime moment(maintenant().date().addDays(-1), QTime(7, 0), Qt::UTC);
    for (int i = 0; i < n; ++i) {
        if (i > 0) moment = moment.addSecs(60 * g.bounded(0, 25)); // 0: same minute, compressed records
        const Pointage p{cartes.at(g.bounded(int(cartes.size()))), moment.date(), moment.time().hour(),
                         moment.time().minute()};
        // On failure the count stored so far is returned, and pourquoi holds the reason.
        if (!ajouterPointage(p, pourquoi)) return i;
    }
    return n;
}

int Terminal::pointagesDeMaintenant(int n, quint32 graine, QString* pourquoi) {
    QRandomGenerator g(graine);
    const QList<int> cartes = cartesAuHasard(g);
    // Every punch gets the same minute, so every record after the first follows one of that same
    // minute.
    const QDateTime moment = maintenant();
    for (int i = 0; i < n; ++i) {
        const Pointage p{cartes.at(g.bounded(int(cartes.size()))), moment.date(), moment.time().hour(),
                         moment.time().minute()};
        if (!ajouterPointage(p, pourquoi)) return i;
    }
    return n;
}
