#pragma once

#include "terminal/commlnk.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

// A KT2200 without a serial line: it answers the requests it is sent from a memory of its own,
// unless the test queued answers of its choosing (nothing, refusals, broken frames). Modem text
// is answered from a queue too. Every request and every modem command is kept for the test.
class FauxTerminal : public CommLnk {
public:
    QByteArray memoire = QByteArray(16384, '\0');
    QByteArray version = QByteArray("K\x21", 2);
    // Answers given instead of the memory's, oldest first; nullopt: nothing comes.
    QList<std::optional<QByteArray>> reponsesForcees;
    // Payload prefixes answered by a refusal (0x15).
    QList<QByteArray> refus;
    // Modem answers, oldest first; nullopt or an empty queue: nothing comes.
    QList<std::optional<QByteArray>> reponsesModem;
    QList<int> attentesModem;
    QList<QByteArray> envois;
    bool ouvertureOk = true;
    bool envoiOk = true;
    int ouvertures = 0;

    bool OuvrePort() override {
        ++ouvertures;
        if (!ouvertureOk) {
            setError(8002, QStringLiteral("Port inexistant"));
            return false;
        }
        return true;
    }
    bool FermePort() override { return true; }
    bool SendData() override {
        envois.append(m_bufTx.left(m_emis));
        if (!envoiOk) setError(8005, QStringLiteral("Port occupé"));
        return envoiOk;
    }
    bool ReceiveData() override {
        std::optional<QByteArray> reponse;
        if (!reponsesForcees.isEmpty())
            reponse = reponsesForcees.takeFirst();
        else
            reponse = repondre(envois.isEmpty() ? QByteArray() : envois.last());
        donner(reponse);
        return true;
    }
    bool ReceiveDataModem() override {
        attentesModem.append(m_recu);
        donner(reponsesModem.isEmpty() ? std::nullopt : reponsesModem.takeFirst());
        return true;
    }

    // Payloads of the terminal requests sent, in order.
    QList<QByteArray> charges() const {
        QList<QByteArray> liste;
        for (const QByteArray& t : envois)
            if (t.size() >= 5 && t.at(0) == '\x02') liste.append(t.mid(3, static_cast<quint8>(t.at(2))));
        return liste;
    }
    // The "DW" payloads, as address and data.
    QList<QPair<int, QByteArray>> ecritures() const {
        QList<QPair<int, QByteArray>> liste;
        for (const QByteArray& c : charges())
            if (c.startsWith("DW")) liste.append({adresse(c), c.mid(4)});
        return liste;
    }
    QList<QPair<int, int>> lectures() const {
        QList<QPair<int, int>> liste;
        for (const QByteArray& c : charges())
            if (c.startsWith("DR")) liste.append({adresse(c), static_cast<quint8>(c.at(4))});
        return liste;
    }

    static QByteArray trameReponse(const QByteArray& charge) {
        QByteArray t("\x0E\x01", 2);
        t.append(static_cast<char>(charge.size()));
        t.append(charge);
        t.append('\x0F');
        quint8 x = 0;
        for (int i = 1; i < t.size() - 1; ++i)
            x ^= static_cast<quint8>(t.at(i));
        t.append(static_cast<char>(x));
        return t;
    }
    static QByteArray accepte() { return trameReponse(QByteArray(1, '\x06')); }
    static QByteArray refuse() { return trameReponse(QByteArray(1, '\x15')); }

private:
    static int adresse(const QByteArray& c) {
        return static_cast<quint8>(c.at(2)) * 256 + static_cast<quint8>(c.at(3));
    }
    void donner(const std::optional<QByteArray>& reponse) {
        if (!reponse) {
            m_bufRx.clear();
            m_recu = -1;
            return;
        }
        m_bufRx = reponse->left(128);
        m_recu = static_cast<int>(m_bufRx.size());
    }
    QByteArray repondre(const QByteArray& requete) {
        if (requete.size() < 5 || requete.at(0) != '\x02') return {};
        const QByteArray charge = requete.mid(3, static_cast<quint8>(requete.at(2)));
        for (const QByteArray& r : refus)
            if (charge.startsWith(r)) return refuse();
        if (charge == "VE") return trameReponse(version);
        if (charge.startsWith("DR") && charge.size() == 5) {
            const int a = adresse(charge);
            return trameReponse(QByteArray(1, '\x06') + memoire.mid(a, static_cast<quint8>(charge.at(4))));
        }
        if (charge.startsWith("DW") && charge.size() >= 5) {
            const QByteArray donnees = charge.mid(4);
            memoire.replace(adresse(charge), donnees.size(), donnees);
            return accepte();
        }
        static const QList<QByteArray> commandes{"C1", "C0", "A1", "A2", "KM"};
        for (const QByteArray& c : commandes)
            if (charge.startsWith(c)) return accepte();
        return refuse();
    }
};
