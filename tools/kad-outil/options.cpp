/*
 * Turns the tool's arguments into an OptionsOutil and supplies the help text. LireOptions
 * recognises the command word first, then builds a LecteurCommande that gives QCommandLineParser
 * only the rows of OptionsDesCommandes belonging to that command, so an option of another command
 * is refused as unknown. The reader rewrites the parser's refusals as French sentences.
 * LireOptions then converts each value (dates, grouping, report type and order) and checks the
 * combinations each command requires. Each failure returns false with one sentence in *erreur, and
 * help asked anywhere turns the command into Aide.
 */
#include "kad-outil/options.h"

#include "punches/dates.h"
#include "review/journalcorrections.h"

#include <QCommandLineParser>
#include <algorithm>
#include <array>

namespace {

using Commande = OptionsOutil::Commande;

// The commands that can be named on the line. Aucune and Aide are left out, so their empty names
// from Texte are never compared with the typed word.
constexpr Commande Commandes[] = {Commande::Collecter, Commande::Exporter, Commande::Rapport,
                                  Commande::Cloturer, Commande::Migrer};
// The candidates for --par, matched by the word MotPar gives each one.
constexpr RegroupementTotaux Regroupements[] = {RegroupementTotaux::Jour, RegroupementTotaux::Semaine,
                                                RegroupementTotaux::Periode};

// The options of each command: a name, and whether it takes a value ("--du 01/03/2026" or
// "--du=01/03/2026").
struct OptionDeCommande {
    const char* nom;
    bool valeur;
    std::array<Commande, 2> commandes; // Aucune fills the second place
};
// A name may appear in two rows ("au") because a row has only two command slots. Rows are filtered
// by command, so a single parser never receives the same name twice.
const OptionDeCommande OptionsDesCommandes[] = {
    {"mettre-a-l-heure", false, {Commande::Collecter, Commande::Aucune}},
    {"du", true, {Commande::Exporter, Commande::Rapport}},
    {"au", true, {Commande::Exporter, Commande::Rapport}},
    {"centiemes", false, {Commande::Exporter, Commande::Rapport}},
    {"par", true, {Commande::Exporter, Commande::Aucune}},
    {"fichier", true, {Commande::Exporter, Commande::Aucune}},
    {"corrections", false, {Commande::Exporter, Commande::Aucune}},
    {"type", true, {Commande::Rapport, Commande::Aucune}},
    {"tri", true, {Commande::Rapport, Commande::Aucune}},
    {"sans-titre", false, {Commande::Rapport, Commande::Aucune}},
    {"pdf", true, {Commande::Rapport, Commande::Aucune}},
    {"au", true, {Commande::Cloturer, Commande::Aucune}},
    {"rouvrir", false, {Commande::Cloturer, Commande::Aucune}},
    {"motif", true, {Commande::Cloturer, Commande::Aucune}},
    {"serveur", true, {Commande::Migrer, Commande::Aucune}},
};

// Tells whether the row lists the command in either slot.
bool De(const OptionDeCommande& option, Commande commande) {
    return std::find(option.commandes.begin(), option.commandes.end(), commande) != option.commandes.end();
}

// "--du=01/03/2026" gives "--du"; text without '=' is returned whole.
QString NomOption(const QString& a) {
    const qsizetype egal = a.indexOf(QLatin1Char('='));
    return egal < 0 ? a : a.left(egal);
}

// The parser of one command: its own options and the help, nothing else.
class LecteurCommande {
public:
    // Only the help switch and the rows listing this command are added, with the name "valeur" for
    // options that take a value.
    explicit LecteurCommande(Commande commande)
        : m_commande(commande) {
        // "-hx" is read as -h and -x, so a long name written with one dash, such as "-du", is not
        // taken as "--du".
        m_parseur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        m_parseur.addOption(m_aide);
        for (const OptionDeCommande& o : OptionsDesCommandes)
            if (De(o, commande))
                m_parseur.addOption(
                    o.valeur ? QCommandLineOption(QLatin1String(o.nom), QString(), QStringLiteral("valeur"))
                             : QCommandLineOption(QLatin1String(o.nom)));
    }

    // False with the reason in French: the parser's own texts are English.
    bool lire(const QStringList& args, QString* erreur) {
        // parse() treats its first element as the program name, so one is put in front. The
        // command word in args[0] therefore becomes the first positional argument.
        const bool lu = m_parseur.parse(QStringList{QStringLiteral("kad-outil")} + args);
        // Help wins even when parsing failed, so "exporter --help --zzz" still shows the help.
        if (m_parseur.isSet(m_aide)) return true;
        if (!lu) {
            *erreur = raisonDuRefus(args);
            return false;
        }
        // An option where a value is expected: the value was forgotten, never a file named so.
        for (const OptionDeCommande& o : OptionsDesCommandes)
            if (o.valeur && De(o, m_commande))
                for (const QString& v : m_parseur.values(QLatin1String(o.nom)))
                    if (v.startsWith(QLatin1String("--"))) {
                        *erreur = QStringLiteral("l'option --%1 attend une valeur, pas « %2 »")
                                      .arg(QLatin1String(o.nom), v);
                        return false;
                    }
        // The command itself is the only word allowed (migrer takes its direction after it); "--"
        // ends no options here.
        const QStringList mots = m_parseur.positionalArguments();
        // mots[0] is the command word itself. Only migrer allows a second word, its direction.
        // Traced: "exporter extra" gives mots = [exporter, extra], and since 2 > 1 "extra" is
        // refused.
        const qsizetype permis = m_commande == Commande::Migrer ? 2 : 1;
        // "--" is looked for in args because the parser consumes it and turns what follows into
        // positional words.
        const QString enTrop = args.contains(QLatin1String("--")) ? QStringLiteral("--")
                               : mots.size() > permis             ? mots.at(permis)
                                                                  : QString();
        if (!enTrop.isNull()) {
            *erreur = inconnue(enTrop);
            return false;
        }
        return true;
    }

    bool aide() const { return m_parseur.isSet(m_aide); }
    // The word after the command, if any.
    QString mot() const { return m_parseur.positionalArguments().value(1); }
    // Whether the option was given; the parser knows only the command's own options.
    bool donnee(const char* nom) const { return offerte(nom) && m_parseur.isSet(QLatin1String(nom)); }
    // Same guard as donnee: an option not offered to the command yields an empty value.
    QString valeur(const char* nom) const {
        return offerte(nom) ? m_parseur.value(QLatin1String(nom)) : QString();
    }

private:
    // Tells whether a row with this name lists the current command.
    bool offerte(const char* nom) const {
        return std::any_of(
            std::begin(OptionsDesCommandes), std::end(OptionsDesCommandes),
            [&](const OptionDeCommande& o) { return qstrcmp(o.nom, nom) == 0 && De(o, m_commande); });
    }
    // How the arguments are written when the command knows them: "--du", "-h".
    bool connue(const QString& nom) const {
        // A one-letter name gets one dash and a longer one two: "h" gives "-h", "help" gives
        // "--help".
        for (const QString& n : m_aide.names())
            if (nom == (n.size() > 1 ? QLatin1String("--") : QLatin1String("-")) + n) return true;
        for (const OptionDeCommande& o : OptionsDesCommandes)
            if (De(o, m_commande) && nom == QLatin1String("--") + QLatin1String(o.nom)) return true;
        return false;
    }
    // Matches the exact spelling "--du" only; text such as "--du=x" has to be cut by NomOption
    // first.
    bool avecValeur(const QString& nom) const {
        for (const OptionDeCommande& o : OptionsDesCommandes)
            if (o.valeur && De(o, m_commande) && nom == QLatin1String("--") + QLatin1String(o.nom))
                return true;
        return false;
    }
    QString inconnue(const QString& argument) const {
        return QStringLiteral("option inconnue pour %1 : « %2 »").arg(Texte(m_commande), argument);
    }
    // The parser refuses an unknown option, a value missing at the end, or a value given to a
    // switch ("--centiemes=oui").
    QString raisonDuRefus(const QStringList& args) const {
        // The loop starts at 1 because args[0] is the command word.
        for (qsizetype i = 1; i < args.size(); ++i) {
            const QString& a = args.at(i);
            // "exporter --au" with nothing after it ends here with "l'option --au attend une
            // valeur".
            if (avecValeur(a) && i + 1 == args.size())
                return QStringLiteral("l'option %1 attend une valeur").arg(a);
            if (avecValeur(a)) {
                ++i; // its value, whatever it looks like
                continue;
            }
            // "--du=01/03/2026" passes, because its name is known and takes a value.
            // "--centiemes=oui" is refused whole, because the switch takes no value. "-du" is
            // refused because only "--du" is a known spelling.
            if (a.startsWith(QLatin1Char('-')) &&
                (!connue(NomOption(a)) || (a.contains(QLatin1Char('=')) && !avecValeur(NomOption(a)))))
                return inconnue(a);
        }
        // When the scan finds nothing, the parser's first unknown name is reported as it stores
        // it, or an empty string if it lists none.
        return inconnue(m_parseur.unknownOptionNames().value(0));
    }

    Commande m_commande;
    QCommandLineParser m_parseur;
    // Declared after m_parseur, yet only used in the constructor body, which runs once every
    // member is initialised.
    const QCommandLineOption m_aide{{QStringLiteral("h"), QStringLiteral("help")}};
};

// TexteEnDate yields 0 for text it cannot read, as this test relies on. *date is written either
// way, and *erreur only on failure.
bool LireDate(const QString& nom, const QString& texte, qint32* date, QString* erreur) {
    *date = TexteEnDate(texte);
    if (*date == 0)
        *erreur = QStringLiteral("%1 : date incorrecte « %2 » (JJ/MM/AAAA attendu)").arg(nom, texte);
    return *date != 0;
}

} // namespace

// Aucune and Aide fall through to a null string; no command word can produce them.
QString Texte(OptionsOutil::Commande commande) {
    switch (commande) {
    case Commande::Collecter:
        return QStringLiteral("collecter");
    case Commande::Exporter:
        return QStringLiteral("exporter");
    case Commande::Rapport:
        return QStringLiteral("rapport");
    case Commande::Cloturer:
        return QStringLiteral("cloturer");
    case Commande::Migrer:
        return QStringLiteral("migrer");
    case Commande::Aucune:
    case Commande::Aide:
        break;
    }
    return QString();
}

// Jour, and any value outside the listed cases, give "jour", the default grouping.
QString MotPar(RegroupementTotaux par) {
    switch (par) {
    case RegroupementTotaux::Jour:
        break;
    case RegroupementTotaux::Semaine:
        return QStringLiteral("semaine");
    case RegroupementTotaux::Periode:
        return QStringLiteral("periode");
    }
    return QStringLiteral("jour");
}

// Carte, and any value outside the listed cases, give "N", the badge-number order named in the
// help.
QString LettreTri(TriRapport tri) {
    switch (tri) {
    case TriRapport::Carte:
        break;
    case TriRapport::Nom:
        return QStringLiteral("A");
    case TriRapport::Matricule:
        return QStringLiteral("M");
    }
    return QStringLiteral("N");
}

bool LireOptions(const QStringList& args, OptionsOutil* o, QString* erreur) {
    *o = OptionsOutil{};
    if (args.isEmpty()) {
        *erreur = QStringLiteral("commande manquante");
        return false;
    }
    const QString commande = args.first();
    // Help is recognised here only as the first word; later on the line, the reader handles it.
    if (commande == QLatin1String("--help") || commande == QLatin1String("-h") ||
        commande == QLatin1String("aide")) {
        o->commande = Commande::Aide;
        return true;
    }
    // The names are distinct, so at most one entry matches. With no match the command stays
    // Aucune.
    for (const Commande c : Commandes)
        if (commande == Texte(c)) o->commande = c;
    if (o->commande == Commande::Aucune) {
        *erreur = QStringLiteral("commande inconnue « %1 »").arg(commande);
        return false;
    }

    LecteurCommande lecteur(o->commande);
    if (!lecteur.lire(args, erreur)) return false;
    // "rapport --help" asks for the general help, not one specific to the command.
    if (lecteur.aide()) {
        o->commande = Commande::Aide;
        return true;
    }

    if (o->commande == Commande::Migrer) {
        // No direction word gives an empty string, reported as missing rather than as unknown.
        const QString sens = lecteur.mot();
        if (sens == QLatin1String("vers-serveur"))
            o->sens = OptionsOutil::Sens::VersServeur;
        else if (sens == QLatin1String("vers-fichiers"))
            o->sens = OptionsOutil::Sens::VersFichiers;
        else {
            *erreur =
                sens.isEmpty()
                    ? QStringLiteral("migrer : vers-serveur ou vers-fichiers manquant")
                    : QStringLiteral("migrer : « %1 » inconnu (vers-serveur ou vers-fichiers)").arg(sens);
            return false;
        }
        o->serveur = lecteur.valeur("serveur");
        // "--serveur=" with nothing after it yields an empty value, which gets the same "manquant"
        // message as an absent option.
        if (o->sens == OptionsOutil::Sens::VersServeur && o->serveur.isEmpty()) {
            *erreur = QStringLiteral("migrer vers-serveur : --serveur FICHIER manquant");
            return false;
        }
        // donnee is true even when the value is empty, so any spelling of --serveur is refused in
        // this direction.
        if (o->sens == OptionsOutil::Sens::VersFichiers && lecteur.donnee("serveur")) {
            *erreur =
                QStringLiteral("migrer vers-fichiers : --serveur ne s'applique pas (le serveur est celui de "
                               "Data/Serveur.conf)");
            return false;
        }
        return true;
    }

    const bool exporter = o->commande == Commande::Exporter;
    const bool rapport = o->commande == Commande::Rapport;
    // donnee answers false for options not offered to the command, so for instance collecter never
    // sets centiemes or corrections.
    o->mettreALHeure = lecteur.donnee("mettre-a-l-heure");
    o->centiemes = lecteur.donnee("centiemes");
    o->corrections = lecteur.donnee("corrections");
    o->sansTitre = lecteur.donnee("sans-titre");
    const bool duDonne = lecteur.donnee("du"), auDonne = lecteur.donnee("au");
    // A date is read only when its option was given; otherwise it keeps its reset value, which the
    // checks below take into account.
    if (duDonne && !LireDate(QStringLiteral("--du"), lecteur.valeur("du"), &o->du, erreur)) return false;
    if (auDonne && !LireDate(QStringLiteral("--au"), lecteur.valeur("au"), &o->au, erreur)) return false;
    const bool parDonne = lecteur.donnee("par");
    if (parDonne) {
        const QString v = lecteur.valeur("par");
        // The typed word is compared with MotPar for each candidate, so matching is exact and
        // case-sensitive: "Semaine" is refused.
        const auto* par = std::find_if(std::begin(Regroupements), std::end(Regroupements),
                                       [&](RegroupementTotaux r) { return MotPar(r) == v; });
        if (par == std::end(Regroupements)) {
            *erreur = QStringLiteral("--par : « %1 » inconnu (jour, semaine ou periode)").arg(v);
            return false;
        }
        o->par = *par;
    }
    if (lecteur.donnee("fichier")) {
        o->fichier = lecteur.valeur("fichier");
        // "--fichier=" reaches here with an empty name.
        if (o->fichier.isEmpty()) {
            *erreur = QStringLiteral("--fichier : nom de fichier vide");
            return false;
        }
    }
    const bool typeDonne = lecteur.donnee("type");
    if (typeDonne) {
        const QString v = lecteur.valeur("type");
        bool ok = false;
        // SorteDeNumero receives the result of toInt, which is 0 for text that is not a number.
        // The !ok test then rejects such text whatever SorteDeNumero answered.
        if (!SorteDeNumero(v.toInt(&ok), &o->type) || !ok) {
            *erreur = QStringLiteral("--type : « %1 » incorrect (1 à %2)").arg(v).arg(NombreSortesRapport);
            return false;
        }
    }
    if (lecteur.donnee("tri")) {
        const QString v = lecteur.valeur("tri");
        // The typed letter must equal LettreTri exactly, so "n" is refused while "N" is accepted.
        const auto* tri = std::find_if(std::begin(TrisRapport), std::end(TrisRapport),
                                       [&](TriRapport t) { return LettreTri(t) == v; });
        if (tri == std::end(TrisRapport)) {
            *erreur = QStringLiteral("--tri : « %1 » inconnu (N, A ou M)").arg(v);
            return false;
        }
        o->tri = *tri;
    }
    if (lecteur.donnee("pdf")) {
        o->pdf = lecteur.valeur("pdf");
        if (o->pdf.isEmpty()) {
            *erreur = QStringLiteral("--pdf : nom de fichier vide");
            return false;
        }
    }

    if (o->commande == Commande::Cloturer) {
        o->rouvrir = lecteur.donnee("rouvrir");
        // Trimmed first, so a motif made only of spaces counts as empty and the length limit
        // applies to the trimmed text.
        o->motif = lecteur.valeur("motif").trimmed();
        // Exactly one of --au and --rouvrir is required: both given or neither given are refused
        // with the same sentence.
        if (o->rouvrir == auDonne) {
            *erreur =
                QStringLiteral("cloturer : --au DATE pour clôturer, ou --rouvrir --motif TEXTE pour rouvrir");
            return false;
        }
        if (!o->rouvrir && lecteur.donnee("motif")) {
            *erreur = QStringLiteral("cloturer : --motif ne s'applique qu'à --rouvrir");
            return false;
        }
        if (o->rouvrir && o->motif.isEmpty()) {
            *erreur = QStringLiteral("cloturer : --motif TEXTE est obligatoire pour rouvrir");
            return false;
        }
        // size() counts UTF-16 units.
        if (o->motif.size() > LongueurMotif) {
            *erreur =
                QStringLiteral("cloturer : --motif trop long (%1 caractères au plus)").arg(LongueurMotif);
            return false;
        }
        // Returns before the period checks below; cloturer has no --du, and its --au is read as
        // the last closed day.
        return true;
    }
    if (rapport && !typeDonne) {
        *erreur = QStringLiteral("rapport : --type manquant");
        return false;
    }
    if (rapport && o->pdf.isEmpty()) {
        *erreur = QStringLiteral("rapport : --pdf manquant");
        return false;
    }
    if (o->corrections && parDonne) {
        *erreur = QStringLiteral("exporter : --par ne s'applique pas à --corrections");
        return false;
    }
    // The log needs no period: --du and --au, when given, keep the changes made between them.
    const bool periode =
        (exporter && !o->corrections) || (rapport && o->type != SorteRapport::ListePersonnel);
    // The message starts with the command word exactly as typed.
    if (periode && (!duDonne || !auDonne)) {
        *erreur = QStringLiteral("%1 : --du et --au sont obligatoires").arg(commande);
        return false;
    }
    // With only one date given outside a period no order check runs, since the other date keeps
    // its reset value. "exporter --corrections --au 31/03/2026" is therefore accepted.
    if ((periode || (duDonne && auDonne)) && o->au < o->du) {
        *erreur = QStringLiteral("%1 : la date --au précède la date --du").arg(commande);
        return false;
    }
    return true;
}

// Kept by hand in step with OptionsDesCommandes and the checks of LireOptions; nothing here is
// generated from them, so a new option or rule must be written into both.
QString TexteAide() {
    return QStringLiteral(
        "Utilisation : kad-outil COMMANDE [OPTIONS]\n"
        "\n"
        "Outil en ligne de commande de Kad, sans fenêtre. Il se lance depuis le répertoire\n"
        "d'installation de Kad (répertoire nommé Kad), comme Kad lui-même, et refuse de travailler\n"
        "tant que Kad ou un autre kad-outil utilise l'installation ; Kad refuse de démarrer tant\n"
        "que kad-outil travaille. Les messages que Kad montrerait dans une boîte (recherche de\n"
        "la pointeuse, fichiers) sont écrits sur la sortie d'erreur ; une question y reçoit la\n"
        "réponse proposée par défaut, écrite elle aussi, et rien n'attend jamais une personne.\n"
        "\n"
        "Commandes :\n"
        "  collecter    Recherche la pointeuse et le modem, transfère les pointages de toutes les\n"
        "               pointeuses utilisées, puis les intègre aux journées, comme l'écran de\n"
        "               transfert à sa fermeture. Une ligne par pointeuse sur la sortie d'erreur ;\n"
        "               le journal (lignes Actions et Erreurs, intégration, pointages non traités)\n"
        "               est ajouté au fichier Collecte.log du répertoire d'installation.\n"
        "               Les pointages rejetés (badge inconnu, période d'inactivité, hors dates\n"
        "               d'embauche) restent dans le fichier des pointages, qui n'est alors pas\n"
        "               archivé : l'opérateur décide dans Kad.\n"
        "      --mettre-a-l-heure   met aussi les pointeuses à l'heure du PC (par défaut leur\n"
        "                           heure est laissée telle quelle)\n"
        "\n"
        "  exporter     Totaux de la ligne utilisateur (3e ligne) pour un logiciel de paie, en CSV :\n"
        "               UTF-8 avec BOM, champs séparés par « ; », une ligne d'en-tête, dates\n"
        "               JJ/MM/AAAA, virgule décimale, lignes terminées par CR LF. Les journées\n"
        "               inactives sont laissées de côté, comme dans les rapports.\n"
        "               Chaque durée occupe trois colonnes : minutes exactes (2182), heures\n"
        "               décimales arrondies au centième (36,37) et heures:minutes (36:22) ;\n"
        "               les totaux de plusieurs jours sont calculés sur les minutes.\n"
        "      --du JJ/MM/AAAA      premier jour (obligatoire)\n"
        "      --au JJ/MM/AAAA      dernier jour (obligatoire)\n"
        "      --par jour           une ligne par journée (par défaut)\n"
        "      --par semaine        une ligne par employé et semaine ISO, avec le total normal et\n"
        "                           le total arrondi selon l'arrondi de semaine de l'employé\n"
        "                           (les totaux du rapport 6), puis ce total réparti en heures\n"
        "                           normales, 1re et 2e tranches d'heures supplémentaires\n"
        "                           (rapport 9)\n"
        "      --par periode        une ligne par employé, total de la période (rapport 7)\n"
        "      --centiemes          sans effet : les heures décimales sont toujours en centièmes\n"
        "                           d'heure, arrondis au plus près ; accepté pour les commandes\n"
        "                           existantes\n"
        "      --fichier F          écrit dans le fichier F (remplacé en entier ou pas du tout,\n"
        "                           jamais à moitié écrit ; un lien est suivi, mais jamais vers un\n"
        "                           fichier que Kad tient : Data, SaveAuto, SaveManu,\n"
        "                           Collecte.log) ; par défaut sur la sortie standard\n"
        "      --corrections        le journal des corrections à la place des totaux : une ligne\n"
        "                           par changement de la ligne utilisateur (quand, qui, badge,\n"
        "                           jour, ligne et total avant et après) ; --du et --au sont alors\n"
        "                           facultatifs et retiennent les changements faits entre ces dates\n"
        "\n"
        "  rapport      Un rapport du menu d'impression, écrit en PDF.\n"
        "      --type 1..9          1 Liste du personnel, 2 et 3 Pointages Utilisateur (1 à 5\n"
        "                           semaines), 4 et 5 Pointages Origine et Utilisateur,\n"
        "                           6 Totaux semaines, 7 Total de la période, 8 Edition de contrôle\n"
        "                           (1 semaine), 9 Heures normales et supplémentaires par semaine\n"
        "                           (1 à 5 semaines)\n"
        "      --du JJ/MM/AAAA --au JJ/MM/AAAA\n"
        "                           la période (sauf pour le type 1), ramenée aux limites du\n"
        "                           rapport comme dans le menu d'impression ; la période retenue\n"
        "                           est écrite sur la sortie d'erreur\n"
        "      --tri N|A|M          ordre : numéro de badge (par défaut), nom, matricule\n"
        "      --centiemes          heures et centièmes ; par défaut heures et minutes\n"
        "      --sans-titre         titre laissé en blanc (comme /ST pour Kad)\n"
        "      --pdf FICHIER        le fichier PDF à écrire (obligatoire), remplacé en entier ou\n"
        "                           pas du tout, jamais un fichier que Kad tient\n"
        "\n"
        "  cloturer     Clôture la période de paie, comme le bouton « Clôturer... » des utilitaires :\n"
        "               les journées jusqu'à la date ne peuvent plus être modifiées, ni dans la\n"
        "               grille de correction ni par un transfert (les pointages qui arrivent pour\n"
        "               elles restent dans les pointages bruts, signalés « période close »).\n"
        "               Chaque clôture et réouverture est notée dans le journal des corrections.\n"
        "      --au JJ/MM/AAAA      dernier jour clos : après la clôture actuelle, avant aujourd'hui\n"
        "      --rouvrir            rouvre la dernière période close (la clôture revient à la\n"
        "                           précédente) ; --motif est alors obligatoire\n"
        "      --motif TEXTE        la raison de la réouverture (45 caractères au plus)\n"
        "  migrer vers-serveur --serveur FICHIER\n"
        "  migrer vers-fichiers\n"
        "               Déplace les données de l'installation entre les fichiers de Data et un\n"
        "               serveur PostgreSQL. vers-serveur copie les fichiers Data/*.kdb dans le\n"
        "               schéma que nomme FICHIER (un fichier de connexion écrit comme\n"
        "               Data/Serveur.conf), puis met FICHIER en place comme Data/Serveur.conf : Kad\n"
        "               travaille alors sur le serveur ; les anciens fichiers sont rangés dans\n"
        "               Data/Avant-serveur-AAAAMMJJ-HHMMSS. vers-fichiers copie les tables du serveur\n"
        "               de Data/Serveur.conf dans de nouveaux fichiers Data/*.kdb, puis renomme\n"
        "               Data/Serveur.conf en Serveur.conf.AAAAMMJJ-HHMMSS ; les tables restent sur le\n"
        "               serveur. Refusé tant qu'un poste travaille sur l'installation ou sur le\n"
        "               schéma, et si la destination contient déjà des données (rien n'est jamais\n"
        "               remplacé). Nombre d'enregistrements et empreinte de chaque fichier comparés\n"
        "               après la copie ; tout ou rien : en cas d'échec, rien n'est changé.\n"
        "      --serveur FICHIER    le fichier de connexion du serveur (vers-serveur)\n"
        "\n"
        "  --help       Cette aide.\n"
        "\n"
        "Codes de sortie :\n"
        "  0  tout est fait\n"
        "  1  commande ou options incorrectes, fichier de sortie refusé\n"
        "  2  installation refusée (répertoire qui ne s'appelle pas Kad, répertoire inaccessible,\n"
        "     installation utilisée par Kad ou par un autre kad-outil ; migrer : un poste\n"
        "     travaille, destination non vide, installation déjà du côté demandé)\n"
        "  3  travail incomplet : une pointeuse non traitée, des pointages rejetés gardés pour\n"
        "     Kad, aucune donnée à imprimer, clôture refusée (date déjà close ou pas encore\n"
        "     passée, aucune période close à rouvrir)\n"
        "  4  erreur de fichier (lecture, écriture, disque plein) ou message d'erreur des\n"
        "     fichiers de Kad ; le fichier de sortie précédent est alors gardé tel quel\n"
        "\n"
        "Exemples :\n"
        "  cd /srv/Orvak/Kad && kad-outil collecter\n"
        "  kad-outil exporter --du 01/03/2026 --au 31/03/2026 --par periode --centiemes --fichier paie.csv\n"
        "  kad-outil exporter --corrections --fichier corrections.csv\n"
        "  kad-outil rapport --type 6 --du 02/03/2026 --au 15/03/2026 --pdf semaines.pdf\n"
        "  kad-outil cloturer --au 31/03/2026\n"
        "  kad-outil migrer vers-serveur --serveur /root/Serveur.conf\n");
}
