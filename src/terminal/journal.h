#pragma once

#include <QMutex>
#include <QObject>
#include <QStringList>

// The two lists "Actions" and "Erreurs" of the transfer window: the only trace of the terminal
// dialogue. Each keeps its newest 200 lines of at most 60 characters. The dialogue runs on a
// worker thread; a window follows the lists through the signals (queued across threads).
class Journal : public QObject {
    Q_OBJECT
public:
    static constexpr int LignesMax = 200;
    static constexpr int LargeurLigne = 60;

    explicit Journal(QObject* parent = nullptr);

    // Append a line (cut to 60 characters), dropping the oldest when the list is full; then
    // pause for the log pause.
    void AjouterAction(const QString& ligne);
    void AjouterErreur(const QString& ligne);

    QStringList actions() const;
    QStringList erreurs() const;

    // Pause after each line, in hundredths of a second; normally 10, 0 during bulk transfers.
    int pause() const;
    void setPause(int centiemes);

signals:
    void actionAjoutee(const QString& ligne);
    void erreurAjoutee(const QString& ligne);

private:
    void ajouter(QStringList& liste, const QString& ligne);

    mutable QMutex m_verrou;
    QStringList m_actions;
    QStringList m_erreurs;
    int m_pause = 10;
};
