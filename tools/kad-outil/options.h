#pragma once

#include "reports/exportcsv.h"
#include "reports/sortesrapport.h"

#include <QString>
#include <QStringList>

// The command line of kad-outil.
struct OptionsOutil {
    enum class Commande { Aucune, Aide, Collecter, Exporter, Rapport, Cloturer, Migrer };
    Commande commande = Commande::Aucune;

    // collecter
    bool mettreALHeure = false;
    // exporter and rapport
    qint32 du = 0;
    qint32 au = 0;
    bool centiemes = false;
    RegroupementTotaux par = RegroupementTotaux::Jour;
    QString fichier;          // exporter: empty for the standard output
    bool corrections = false; // exporter: the correction log instead of the totals
    // rapport
    SorteRapport type = SorteRapport::ListePersonnel;
    TriRapport tri = TriRapport::Carte;
    bool sansTitre = false;
    QString pdf;
    // cloturer: the period closed up to `au`, or the last closed period reopened with a reason
    bool rouvrir = false;
    QString motif;
    // migrer
    enum class Sens { VersServeur, VersFichiers };
    Sens sens = Sens::VersServeur;
    QString serveur; // vers-serveur: the connection file to use
};

// The command's word on the command line: "collecter", "exporter", "rapport", "cloturer", "migrer";
// empty for the others.
QString Texte(OptionsOutil::Commande commande);
// The words of --par: "jour", "semaine", "periode".
QString MotPar(RegroupementTotaux par);
// The letters of --tri: "N", "A", "M".
QString LettreTri(TriRapport tri);

// Reads the arguments (without the program's name). False with a French reason when they are
// not understood.
bool LireOptions(const QStringList& arguments, OptionsOutil* options, QString* erreur);

// The text of --help.
QString TexteAide();
