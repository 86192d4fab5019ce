/*
 * Builds every path of an installation from its root directory: the Data, SaveAuto and SaveManu
 * directories beside each other, and the data files inside Data, each named after its file
 * description's disk name.
 */
#include "store/chemins.h"

#include "store/fichiers.h"
#include "store/horsdates.h"

// Every data path is data + '/' + a name; for example, installation "C:/K" gives data "C:/K/Data"
// and verrou "C:/K/Data/Kad.lck".
Chemins Chemins::depuis(const QString& installation) {
    Chemins c;
    c.installation = installation;
    c.data = installation + QStringLiteral("/Data");
    c.saveAuto = installation + QStringLiteral("/SaveAuto");
    c.saveManu = installation + QStringLiteral("/SaveManu");
    c.parametre = c.data + QLatin1Char('/') + DescriptionParametre().disque;
    c.typmodem = c.data + QLatin1Char('/') + DescriptionTypModem().disque;
    c.personnel = c.data + QLatin1Char('/') + DescriptionPersonnel().disque;
    c.pointval = c.data + QLatin1Char('/') + DescriptionPointVal().disque;
    // Generation 0, the same path origineGeneration(0) gives.
    c.origine = c.data + QLatin1Char('/') + NomOrigine(0);
    c.horsDates = c.data + QLatin1Char('/') + NomHorsDates;
    c.datesave = c.data + QLatin1Char('/') + DescriptionDateSave().disque;
    c.onoff = c.data + QLatin1Char('/') + DescriptionOnOff().disque;
    c.correction = c.data + QLatin1Char('/') + DescriptionCorrection().disque;
    c.reseau = c.data + QLatin1Char('/') + DescriptionReseau().disque;
    c.controle = c.data + QStringLiteral("/Kad.tcf");
    c.verrou = c.data + QStringLiteral("/Kad.lck");
    return c;
}

// Computed from data at each call, passing n to NomOrigine unchanged.
QString Chemins::origineGeneration(int n) const {
    return data + QLatin1Char('/') + NomOrigine(n);
}
