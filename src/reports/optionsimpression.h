#pragma once

#include <QStringList>

// What the print menu keeps for the life of the application. The frame owns one and hands it to
// the print menu each time it opens, so a choice outlives the window without any global.
struct OptionsImpression {
    // "H et 100e" when set, "H et mn" when clear; clear at program start.
    bool FormatCentiemes = false;
    // Started with "/ST": every report prints a blank title.
    bool sansTitre = false;

    // Whether the command line holds the switch "/ST", in any letter case.
    static bool SansTitreDemande(const QStringList& arguments) {
        for (qsizetype i = 1; i < arguments.size(); ++i)
            if (arguments.at(i).compare(QLatin1String("/ST"), Qt::CaseInsensitive) == 0) return true;
        return false;
    }
};
