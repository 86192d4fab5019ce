#pragma once

#include "pointages.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// Addresses of the KT2200 memory map (decimal).
namespace adresse {
constexpr int Debut = 8193; // first address of the memory
constexpr int Fin = 16383;  // last
constexpr int Taille = Fin - Debut + 1;
constexpr int MessageGeneral = 8193;
constexpr int CartesMessages = 8228;
constexpr int Messages = 8328;
constexpr int CartesNoms = 9128;
constexpr int Noms = 9228;
constexpr int Flag = 10040;
constexpr int PointeurA = 10041;
constexpr int PointeurB = 10043;
constexpr int Test1 = 10045;
constexpr int EteHiver = 10046;
constexpr int Selection = 10050;
constexpr int Pointages = 10051;
constexpr int Test2 = 16375; // also the pointer of a full memory
constexpr int ControleHorloge = 16376;
constexpr int Horloge = 16377;
} // namespace adresse

// Faults a terminal can be told to show, to test how the PC copes.
struct Defauts {
    int delaiMs = 0;   // each answer leaves this late
    QSet<int> perdues; // numbers (from 1) of the answers never sent
    bool toutesPerdues = false;
    QSet<int> corrompues; // answers sent with a wrong check byte
    bool toutesCorrompues = false;
    QStringList refus;                 // "DW" or "DW:16376": refused with 0x15
    QStringList perduesSur;            // "KM" or "DW:10041": carried out, the answer never sent
    QStringList requetesPerdues;       // the same, but the request never reaches the terminal
    int pointagesPendantTransfert = 0; // punches added after the first read of the punch memory
    bool accrochageExige = false;      // commands other than C1, C0, VE refused while not hooked
    bool operator==(const Defauts&) const = default;
};

// One KT2200 terminal: its memory, its clock, its display lines and how it answers a request.
class Terminal {
public:
    Terminal();

    // --- memory
    quint8 octet(int adresse) const { return quint8(m_memoire.at(adresse - adresse::Debut)); }
    void poser(int adresse, quint8 valeur) { m_memoire[adresse - adresse::Debut] = char(valeur); }
    const QByteArray& memoire() const { return m_memoire; }
    bool chargerMemoire(const QByteArray& octets);
    int pointeur(int adresseDuPointeur) const;
    // The current pointer: A when bit 0 of the flag is set, B otherwise.
    int adressePointeurCourant() const;

    // --- clock: kept as an offset from the host clock, or standing still when frozen
    QDateTime maintenant() const;
    void reglerHorloge(const QDateTime& moment);
    qint64 decalageMs = 0;
    std::optional<QDateTime> horlogeFigee; // wall-clock time, in UTC
    int decalageJourSemaine = 0;           // weekday written minus the true one, modulo 7

    // --- the rest of the state
    QString version = QStringLiteral("K22"); // a character and the number in two hex digits
    QByteArray lignes[2] = {QByteArray(16, ' '), QByteArray(16, ' ')};
    bool accroche = false;
    Defauts defauts;

    // Answer payload to a request payload; empty when no answer is due. *change tells whether
    // the state to keep changed. *lecturePointages tells whether the punch memory was read.
    QByteArray traiter(const QByteArray& charge, bool* change, bool* lecturePointages);

    // Whether a request payload is the command of a fault option: "DW", or "DW:10041" for a
    // DR/DW at that address.
    static bool designe(const QString& motif, const QByteArray& charge);
    // A reset whose last answer was lost: flag 02, both pointers 10051, the punch memory left
    // as it was, so that the next punches overwrite the old records from its start.
    void rembobiner();
    // Fills the punch memory from the current pointer to its end with one byte.
    void remplir(quint8 valeur);

    // Appends a punch at the current pointer. False, with the reason, when the memory is full
    // or the pointer makes no sense.
    bool ajouterPointage(const Pointage& p, QString* pourquoi);
    // Punches stored between 10051 and the current pointer.
    Decodage pointages() const;
    // n made-up punches from the generator seeded with `graine`, starting the day before the
    // terminal's date; returns how many were stored.
    int genererPointages(int n, quint32 graine, QString* pourquoi);
    // n punches of the current minute, as if employees badged right now.
    int pointagesDeMaintenant(int n, quint32 graine, QString* pourquoi);

    static QDateTime horlogeHote(); // host wall-clock time, in UTC

private:
    QByteArray lireMemoire(int adresse, int nombre) const;
    void ecrireOctet(int adresse, quint8 valeur);
    QByteArray octetsHorloge(const QDateTime& moment) const;
    bool reglerDepuisMemoire();
    QByteArray m_memoire;
};

// 0x06, 0x15: the accepted and refused answers.
constexpr char Accepte = 0x06;
constexpr char Refuse = 0x15;
