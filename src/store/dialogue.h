#pragma once

#include <QList>
#include <QString>
#include <functional>

// Every message box of Kad goes through here, so that tests can answer in advance and check what
// was shown, and the logic can ask questions without knowing about windows.

enum class Icone { Stop, Exclamation, Question, Avertissement, Information };

enum Bouton : int { BoutonOK = 1, BoutonOui = 2, BoutonNon = 4, BoutonAnnuler = 64 };

struct MessageBoite {
    Icone icone = Icone::Information;
    QString titre;
    QString texte;
    int boutons = BoutonOK; // sum of Bouton values
    int defaut = BoutonOK;
};

class Dialogue {
public:
    using Presentateur = std::function<int(const MessageBoite&)>;

    // Shows the message and returns the button pressed: the next answer given in advance when
    // there is one, else the presenter's, else the default button.
    static int afficher(const MessageBoite& message);
    static int afficher(Icone icone, const QString& titre, const QString& texte, int boutons = BoutonOK,
                        int defaut = 0);

    static void installerPresentateur(Presentateur presentateur);

    // For tests: the next message box answers this button; the messages shown so far.
    static void repondre(int bouton);
    static QList<MessageBoite> montres();
    static void oublier();
};

// Ends the application at once with a halt text: no file is closed, no window is asked to
// close. Tests install a handler that throws instead.
[[noreturn]] void ArreterApplication(const QString& texte);
void InstallerArret(std::function<void(const QString&)> gestionnaire);
