#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

// The serial-link component through which every byte to a terminal or a modem passes.
// Its interface mirrors the properties the transfer window drives: setters for the values it
// writes, and "action" methods that perform the action and return true on success.
// Times are in hundredths of a second. Port COMn opens the device named by the environment
// variable KAD_COMn when set, otherwise /dev/ttyS<n-1>.
// Methods are virtual so that tests can script a peer without a serial line.
class CommLnk {
public:
    CommLnk();
    virtual ~CommLnk();
    CommLnk(const CommLnk&) = delete;
    CommLnk& operator=(const CommLnk&) = delete;

    // Line settings written once when the transfer window opens.
    virtual void setSettings(const QString& settings); // "9600,N,8,1"
    void setEOFEnable(int) {}
    void setHandshaking(int) {}
    void setBreak(int) {}
    void setInBufferSize(int) {}
    void setOutBufferSize(int) {}
    void setInputMode(int) {}
    void setNullDiscard(int) {}
    void setParityReplace(const QString&) {}
    void setRThreshold(int) {}
    void setSThreshold(int) {}
    void setInputLen(int) {}
    void setTempoSend(int hundredths) { m_tempoSend = hundredths; }
    void setTempoReceive(int hundredths) { m_tempoReceive = hundredths; }
    int TempoReceive() const { return m_tempoReceive; }

    void setPort(int n) { m_port = n; }
    int Port() const { return m_port; }
    virtual bool OuvrePort();
    virtual bool FermePort();

    void setEmis(int n) { m_emis = n; }
    void setBufTx(const QByteArray& bytes);
    virtual bool SendData();

    // Receives one terminal answer frame (its third byte gives its length) within TempoReceive.
    virtual bool ReceiveData();
    // Receives modem text until Recu characters (0: whatever comes) or TempoReceive.
    virtual bool ReceiveDataModem();
    void setRecu(int n) { m_recu = n; }
    int Recu() const { return m_recu; }
    QByteArray BufRx() const { return m_bufRx; }

    int NumErreur() const { return m_numErreur; }
    QString StrErreur() const { return m_strErreur; }

    // Device path of COMn: KAD_COMn or /dev/ttyS<n-1>.
    static QString devicePath(int n);

protected:
    void setError(int code, const QString& text);
    int m_tempoSend = 30;
    int m_tempoReceive = 30;
    int m_port = 0;
    int m_emis = 0;
    QByteArray m_bufTx;
    QByteArray m_bufRx;
    int m_recu = -1;
    int m_numErreur = 0;
    QString m_strErreur;

private:
    std::unique_ptr<QSerialPort> m_serial;
};
