#pragma once

#include <QDateTime>
#include <QString>

// The one place where Kad reads and sets the PC's date and time. Tests install a fixed clock,
// so nothing else ever reads the system clock.
class Horloge {
public:
    virtual ~Horloge() = default;
    virtual QDateTime maintenant() const;
    // Sets the PC's date and time; on refusal returns false and says why in erreur.
    virtual bool regler(const QDateTime& moment, QString* erreur);

    static Horloge& courante();
    // Installs the clock everybody reads (nullptr: back to the system clock). Not owned.
    static void installer(Horloge* horloge);

    static QDate aujourdhui() { return courante().maintenant().date(); }
};
