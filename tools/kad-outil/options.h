#pragma once

#include <QString>
#include <QStringList>

// The command line of kad-outil.
struct OptionsOutil {
    enum class Commande { Aucune, Aide, Collecter, Exporter, Rapport };
    Commande commande = Commande::Aucune;

    // collecter
    bool mettreALHeure = false;
    // exporter and rapport
    qint32 du = 0;
    qint32 au = 0;
    bool centiemes = false;
    QString par = QStringLiteral("jour"); // "jour", "semaine" or "periode"
    QString fichier;                      // exporter: empty for the standard output
    bool corrections = false;             // exporter: the correction log instead of the totals
    // rapport
    int type = 0;
    char tri = 'N';
    bool sansTitre = false;
    QString pdf;
};

// Reads the arguments (without the program's name). False with a French reason when they are
// not understood.
bool LireOptions(const QStringList& arguments, OptionsOutil* options, QString* erreur);

// The text of --help.
QString TexteAide();
