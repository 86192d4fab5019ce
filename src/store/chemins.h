#pragma once

#include <QString>

// The installation's directories and the paths of the data files, built once at start-up.
struct Chemins {
    QString installation;
    QString data;
    QString saveAuto;
    QString saveManu;
    QString parametre;
    QString typmodem;
    QString personnel;
    QString pointval;
    QString origine;
    QString horsDates; // punches dated outside the accepted dates, kept aside
    QString datesave;
    QString onoff;
    QString correction; // the correction log
    QString reseau;     // network addresses of the terminals
    QString controle;   // the engine's transaction-control file
    QString verrou;     // held by the program that works on the installation (Kad or kad-outil)

    static Chemins depuis(const QString& installation);
    // Path of raw punch generation n (0 to 50) in the data directory.
    QString origineGeneration(int n) const;
};
